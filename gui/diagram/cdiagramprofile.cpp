/*
 * Turns a diagram's chart settings into a small XML document and back, and checks a document
 * against the connected device before handing out a profile. Loading goes from the file's bytes
 * through fromXml, which collects into a local profile and returns it only when no check has
 * refused it; the caller then puts the item settings into its selection models with
 * applySelectedItems and takes the ranges itself. Saving runs the other way: selectedItemsMap
 * gathers the settings from the models, toXml serialises them and write stores the bytes. Items
 * are matched by object name in both directions.
 */
#include "cdiagramprofile.h"

#include "cglobals.h"
#include "citem.h"
#include "cselecttablemodel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Has to equal the context given to QT_TRANSLATE_NOOP below; with another name localized would
// find no translation and return the source text.
const char *const Context = "CDiagramProfile";
const char *const SaveTitle = QT_TRANSLATE_NOOP("CDiagramProfile", "Save diagram settings");
const char *const LoadTitle = QT_TRANSLATE_NOOP("CDiagramProfile", "Load diagram settings");
const char *const Unreadable =
    QT_TRANSLATE_NOOP("CDiagramProfile", "Could not load diagram settings file '%1'!");
const char *const OldVersion =
    QT_TRANSLATE_NOOP("CDiagramProfile", "Could not load diagram settings! File version does not match! ('%1' < '%2')");
const char *const OtherDevice =
    QT_TRANSLATE_NOOP("CDiagramProfile", "Could not load diagram settings! Wrong device selected! ('%1' != '%2')");
const char *const OtherPabVersion =
    QT_TRANSLATE_NOOP("CDiagramProfile", "Could not load diagram settings! Wrong pab version! ('%1' != '%2')");
// Tag and attribute names are the file format, shared by toXml and fromXml. Renaming one makes
// existing files refused or their settings ignored.
const QString RootTag = QStringLiteral("KCP_DIAGRAM_PROFILE");
const QString SettingsVersionKey = QStringLiteral("SettingsVersion");
const QString DeviceKey = QStringLiteral("Device");
const QString PabVersionKey = QStringLiteral("PabVersion");
const QString VisibilityKey = QStringLiteral("visibility");
const QString ColorKey = QStringLiteral("color");
const QString AxisKey = QStringLiteral("axis");
const QString NameKey = QStringLiteral("name");
// A float, so that the text "1.2" read with toFloat compares equal to it; as a double, 1.2 would
// be slightly below the float 1.2000000476837158.
constexpr float ProfileVersion = 1.2f;

// Columns of the selection tables that a profile sets.
constexpr int AxisColumn = 2;
// The same columns as ColumnColor and ColumnVisible of the diagram page, so the two sets have to
// change together.
constexpr int ColorColumn = 4;
constexpr int ShownColumn = 5;

QString localized(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

QString numberText(double value)
{
    // Gives the fewest digits that read back as the same double, 0.1 as "0.1". The decimal
    // separator is a point in every locale, which toFloat in readRange relies on.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A limit as the profile keeps it: single precision; a missing or unreadable one leaves the
// range out, as does a range whose minimum is not below its maximum.
CDiagramProfile::Range readRange(const QDomElement &element)
{
    CDiagramProfile::Range range;
    bool minimumOk = false;
    bool maximumOk = false;
    // A missing attribute reads as an empty text, which toFloat rejects through its flag just like
    // a text that is no number.
    const float minimum = element.attribute(QStringLiteral("minimum")).toFloat(&minimumOk);
    const float maximum = element.attribute(QStringLiteral("maximum")).toFloat(&maximumOk);
    // The finite check is needed because toFloat accepts "inf". Single precision can also close a
    // range: 100000001 and 100000002 both become 100000000, so that range is left out.
    if (minimumOk && maximumOk && std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum) {
        range.valid = true;
        range.minimum = minimum;
        range.maximum = maximum;
    }
    return range;
}

void writeRange(QXmlStreamWriter &writer, const QString &name, const QPair<double, double> &range)
{
    writer.writeStartElement(QStringLiteral("value"));
    writer.writeAttribute(NameKey, name);
    writer.writeAttribute(QStringLiteral("minimum"), numberText(range.first));
    writer.writeAttribute(QStringLiteral("maximum"), numberText(range.second));
    writer.writeEndElement();
}

} // namespace

QString CDiagramProfile::proposedFileName(const QString &folder, const QString &deviceName)
{
    return folder + QLatin1Char('/') + CGlobals::fileSafeName(deviceName) + QStringLiteral(" DiagramSettings.dgx");
}

QString CDiagramProfile::saveTitle()
{
    return localized(SaveTitle);
}

QString CDiagramProfile::loadTitle()
{
    return localized(LoadTitle);
}

CDiagramProfile CDiagramProfile::read(const QString &fileName, const QString &deviceName,
                                      const QString &processDataVersion, QString *message)
{
    QFile file(fileName);
    // Opened without text mode: the XML parser gets the raw bytes and finds the encoding itself.
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = localized(Unreadable).arg(fileName);
        return CDiagramProfile();
    }
    return fromXml(file.readAll(), fileName, deviceName, processDataVersion, message);
}

CDiagramProfile CDiagramProfile::fromXml(const QByteArray &bytes, const QString &fileName,
                                         const QString &deviceName, const QString &processDataVersion,
                                         QString *message)
{
    CDiagramProfile profile;
    // Doubles as the error flag: the loop below runs only while it is empty, so the first refusal
    // is the one reported.
    QString refusal;
    const QString unreadable = localized(Unreadable).arg(fileName);
    QDomDocument document;
    if (!document.setContent(bytes) || document.documentElement().tagName() != RootTag)
        refusal = unreadable;

    // Every element is checked before anything is taken, so a refused file changes nothing,
    // whatever the order of its elements.
    bool hasVersion = false;
    bool hasDevice = false;
    const QDomElement root = document.documentElement();
    for (QDomElement element = root.firstChildElement(); refusal.isEmpty() && !element.isNull();
         element = element.nextSiblingElement()) {
        // The attributes are tested independently, so it does not matter whether they share one
        // element or, as toXml writes them, are spread over two.
        if (element.tagName() == QLatin1String("value")) {
            if (element.hasAttribute(SettingsVersionKey)) {
                hasVersion = true;
                const float version = element.attribute(SettingsVersionKey).toFloat();
                // Written as a negated comparison so that "nan" is refused too. A text that is no
                // number reads as 0 and gives '0.00' < '1.20'; a later version such as 1.3 is
                // accepted.
                if (!(version >= ProfileVersion)) {
                    refusal = localized(OldVersion)
                                  .arg(double(version), 0, 'f', 2)
                                  .arg(double(ProfileVersion), 0, 'f', 2);
                    break;
                }
            }
            if (element.hasAttribute(DeviceKey)) {
                hasDevice = true;
                const QString device = element.attribute(DeviceKey);
                if (device != deviceName) {
                    // Both names go in with one arg call, so a "%2" inside a device name is not
                    // taken for a placeholder.
                    refusal = localized(OtherDevice)
                                  .arg(deviceName, device);
                    break;
                }
            }
            if (element.hasAttribute(PabVersionKey)) {
                const QString version = element.attribute(PabVersionKey);
                if (version != processDataVersion) {
                    refusal = localized(OtherPabVersion)
                                  .arg(processDataVersion, version);
                    break;
                }
            }
        } else if (element.tagName() == QLatin1String("group")) {
            const QString group = element.attribute(NameKey);
            if (group == QLatin1String("SelectedItems")) {
                profile.m_hasSelectedItems = true;
                // A second group of the same name replaces the first instead of being merged with
                // it.
                profile.m_selectedItems.clear();
                for (QDomElement value = element.firstChildElement(QStringLiteral("value")); !value.isNull();
                     value = value.nextSiblingElement(QStringLiteral("value"))) {
                    QHash<QString, QString> settings;
                    const QDomNamedNodeMap attributes = value.attributes();
                    // Takes every attribute but the name, unknown ones included;
                    // applySelectedItems passes over keys it does not know.
                    for (int i = 0; i < attributes.count(); ++i) {
                        const QDomAttr attribute = attributes.item(i).toAttr();
                        if (attribute.name() != NameKey)
                            settings.insert(attribute.name(), attribute.value());
                    }
                    profile.m_selectedItems.insert(value.attribute(NameKey), settings);
                }
            } else if (group == QLatin1String("Ranges")) {
                for (QDomElement value = element.firstChildElement(QStringLiteral("value")); !value.isNull();
                     value = value.nextSiblingElement(QStringLiteral("value"))) {
                    const QString name = value.attribute(NameKey);
                    if (name == QLatin1String("axisY1"))
                        profile.m_axisY1 = readRange(value);
                    else if (name == QLatin1String("axisY2"))
                        profile.m_axisY2 = readRange(value);
                }
            }
        }
    }
    // Version and device are mandatory, whereas a file without PabVersion passes: that attribute
    // is compared only when present.
    if (refusal.isEmpty() && (!hasVersion || !hasDevice))
        refusal = unreadable;
    if (!refusal.isEmpty()) {
        if (message)
            *message = refusal;
        return CDiagramProfile();
    }
    profile.m_valid = true;
    // Clears a text left from an earlier call, so the caller may reuse the same string.
    if (message)
        message->clear();
    return profile;
}

QByteArray CDiagramProfile::toXml(const QString &deviceName, const QString &processDataVersion,
                                  const QPair<double, double> &axisY1, const QPair<double, double> &axisY2,
                                  const SelectedItemsMap &items)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    // Set before writeStartDocument, which writes the encoding into the XML declaration.
    writer.setCodec("UTF-8");
    writer.writeStartDocument();
    writer.writeStartElement(RootTag);
    writer.writeStartElement(QStringLiteral("value"));
    // Has to be raised together with ProfileVersion, or files written here would be refused on
    // loading. It is a literal because the float would come out of numberText as
    // 1.2000000476837158.
    writer.writeAttribute(SettingsVersionKey, QStringLiteral("1.2"));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("value"));
    writer.writeAttribute(DeviceKey, deviceName);
    writer.writeAttribute(PabVersionKey, processDataVersion);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("group"));
    writer.writeAttribute(NameKey, QStringLiteral("Ranges"));
    writeRange(writer, QStringLiteral("axisY1"), axisY1);
    writeRange(writer, QStringLiteral("axisY2"), axisY2);
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("group"));
    writer.writeAttribute(NameKey, QStringLiteral("SelectedItems"));
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        writer.writeStartElement(QStringLiteral("value"));
        writer.writeAttribute(NameKey, it.key());
        // A fixed key order, since QHash has none. With the items sorted by QMap, equal settings
        // give equal bytes.
        for (const QString &key : {VisibilityKey, ColorKey, AxisKey}) {
            if (it.value().contains(key))
                writer.writeAttribute(key, it.value().value(key));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

bool CDiagramProfile::write(const QString &fileName, const QString &deviceName, const QString &processDataVersion,
                            const QPair<double, double> &axisY1, const QPair<double, double> &axisY2,
                            const SelectedItemsMap &items)
{
    // A save that fails leaves an existing profile as it was, loadable.
    return CGlobals::saveWholeFile(fileName, toXml(deviceName, processDataVersion, axisY1, axisY2, items), true);
}

SelectedItemsMap selectedItemsMap(const QList<CTableModel *> &models)
{
    SelectedItemsMap items;
    for (const CTableModel *model : models) {
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const CItem *item = model->itemAt(row);
            if (!item)
                continue;
            QHash<QString, QString> settings;
            settings.insert(VisibilityKey, item->isChartVisible() ? QStringLiteral("true") : QStringLiteral("false"));
            // "0" marks an item without a valid colour; applySelectedItems skips it, so the item
            // keeps the colour it has.
            settings.insert(ColorKey, item->color().isValid() ? item->color().name() : QStringLiteral("0"));
            settings.insert(AxisKey, item->yAxis() == 1 ? QStringLiteral("right") : QStringLiteral("left"));
            items.insert(item->objectName(), settings);
        }
    }
    return items;
}

void applySelectedItems(const QList<CSelectTableModel *> &models, const SelectedItemsMap &items,
                        const std::function<void(CSelectTableModel *)> &hide)
{
    for (CSelectTableModel *model : models) {
        if (!model)
            continue;
        // Hiding comes before the settings, which would otherwise be undone. It also runs for an
        // empty map, so an empty group in the file ends with nothing shown.
        if (hide)
            hide(model);
        if (items.isEmpty())
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const CItem *item = model->itemAt(row);
            if (!item)
                continue;
            const auto entry = items.constFind(item->objectName());
            // An item the profile does not name stays as hide left it and keeps its colour and
            // axis.
            if (entry == items.cend())
                continue;
            for (auto it = entry->cbegin(); it != entry->cend(); ++it) {
                QModelIndex index;
                QVariant value;
                if (it.key() == VisibilityKey) {
                    index = model->index(row, ShownColumn);
                    // Anything but "true" hides the item, as anything but "right" below means the
                    // left axis.
                    value = it.value() == QLatin1String("true");
                } else if (it.key() == ColorKey && it.value() != QLatin1String("0")) {
                    index = model->index(row, ColorColumn);
                    value = it.value();
                } else if (it.key() == AxisKey) {
                    index = model->index(row, AxisColumn);
                    value = it.value() == QLatin1String("right") ? 1 : 0;
                } else {
                    // Unknown keys end here, and so does the colour "0", which fails both the
                    // colour and the axis branch.
                    continue;
                }
                if (model->setData(index, value, Qt::EditRole))
                    model->itemValueAtIndexChanged(index);
            }
        }
    }
}
