#include "cparameterfile.h"

#include "citem.h"
#include "ckelvaramodel.h"
#include "ctreemodel.h"

#include <QBrush>
#include <QBuffer>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <cmath>

const QString CParameterFile::PARA_FILE_DOC_TEXT = QStringLiteral("KCP_PARA");
const QString CParameterFile::PARA_FILE_VERSION_TEXT = QStringLiteral("KCP_ParameterfileVersion");
const double CParameterFile::PARA_FILE_VERSION_1_0 = 1.0;
const QString CParameterFile::PARA_NAME_DESCRIPTION = QStringLiteral("description");
const QString CParameterFile::PARA_NAME_ENTRIES = QStringLiteral("entries");
const QString CParameterFile::PARA_FILE_TAG_GROUP = QStringLiteral("group");
const QString CParameterFile::PARA_FILE_TAG_VALUE = QStringLiteral("value");
const QString CParameterFile::PARA_FILE_ATTRIBUTE_NAME = QStringLiteral("name");
const QString CParameterFile::PARA_FILE_ATTRIBUTE_PARAMETER = QStringLiteral("Parameter");
const QString CParameterFile::PARA_FILE_ATTRIBUTE_DATA_ID = QStringLiteral("DataId");
const QString CParameterFile::PARA_FILE_ATTRIBUTE_DATATYPE = QStringLiteral("Datatype");
const QString CParameterFile::PARA_FILE_ATTRIBUTE_DEFAULT = QStringLiteral("Default");

namespace {

const QString IsoDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString DocumentFont = QStringLiteral("Arial");
constexpr int PdfResolution = 300;
constexpr qreal HeaderFrameWidthPercent = 70;
// Doubles hold every integer up to 2^53 exactly; such values are written without exponent.
constexpr double ExactIntegerLimit = 9007199254740992.0;

// The header keys in the order of the printed header block, with their labels. Customer and
// installer lines share one label, written on the first of their lines that is present.
struct HeaderLine
{
    const char *key;
    const char *label;
};

const HeaderLine HeaderLines[] = {
    {"le_device", QT_TRANSLATE_NOOP("CParameterFile", "Device:")},
    {"le_order_number", QT_TRANSLATE_NOOP("CParameterFile", "Order number:")},
    {"le_serial_number", QT_TRANSLATE_NOOP("CParameterFile", "Serial number:")},
    {"le_version", QT_TRANSLATE_NOOP("CParameterFile", "Version:")},
    {"le_device_description", QT_TRANSLATE_NOOP("CParameterFile", "Device name:")},
    {"le_customer", QT_TRANSLATE_NOOP("CParameterFile", "Customer:")},
    {"le_customer_street", QT_TRANSLATE_NOOP("CParameterFile", "Customer:")},
    {"le_customer_postcode", QT_TRANSLATE_NOOP("CParameterFile", "Customer:")},
    {"le_installer", QT_TRANSLATE_NOOP("CParameterFile", "Installer:")},
    {"le_installer_street", QT_TRANSLATE_NOOP("CParameterFile", "Installer:")},
    {"le_installer_postcode", QT_TRANSLATE_NOOP("CParameterFile", "Installer:")},
    {"le_date", QT_TRANSLATE_NOOP("CParameterFile", "Date:")},
};

const char *const TableHeaders[] = {
    QT_TRANSLATE_NOOP("CParameterFile", "Number"),
    QT_TRANSLATE_NOOP("CParameterFile", "Caption"),
    QT_TRANSLATE_NOOP("CParameterFile", "Value"),
    QT_TRANSLATE_NOOP("CParameterFile", "Unit"),
};

QString translated(const char *text)
{
    return QCoreApplication::translate("CParameterFile", text);
}

QString defaultText(const CDataPoint &point)
{
    const QVariant &value = point.value;
    if (point.type == CItem::TYPE_DATETIME) {
        if (value.userType() != QMetaType::QDateTime)
            return QString();
        return value.toDateTime().toString(IsoDateTimeFormat);
    }
    if (value.userType() == QMetaType::QString)
        return value.toString();
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        // Without exponent, so that large integer parameters read as plain numbers.
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < ExactIntegerLimit)
            return QString::number(qint64(number));
    }
    if (!value.canConvert<QString>())
        return QString();
    return value.toString();
}

void writeValue(QXmlStreamWriter &writer, const CDataPoint &point)
{
    writer.writeStartElement(CParameterFile::PARA_FILE_TAG_VALUE);
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_PARAMETER, point.parameter);
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DATA_ID, QString::number(point.id));
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DATATYPE, CItem::dataTypeToText(point.type));
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DEFAULT, defaultText(point));
    writer.writeEndElement();
}

void openGroup(QXmlStreamWriter &writer, const QString &name)
{
    writer.writeStartElement(CParameterFile::PARA_FILE_TAG_GROUP);
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_NAME, name);
}

// Writes the entries as nested groups: a class group holds the element groups and values up
// to the next class, an element group the values up to the next element or class.
void writeEntries(QXmlStreamWriter &writer, const QList<CDataPoint> &points)
{
    bool classOpen = false;
    bool elementOpen = false;
    for (const CDataPoint &point : points) {
        switch (point.type) {
        case CItem::TYPE_NONE:
        case CItem::TYPE_BIT:
            break;
        case CItem::TYPE_CLASS:
            if (classOpen) {
                if (elementOpen)
                    writer.writeEndElement();
                writer.writeEndElement();
            }
            openGroup(writer, point.parameter);
            classOpen = true;
            elementOpen = false;
            break;
        case CItem::TYPE_ELEMENT:
            if (elementOpen)
                writer.writeEndElement();
            openGroup(writer, point.parameter);
            elementOpen = true;
            break;
        default:
            writeValue(writer, point);
            break;
        }
    }
    if (elementOpen)
        writer.writeEndElement();
    if (classOpen)
        writer.writeEndElement();
}

// Replaces the target with the bytes only when all of them reached the disk. QSaveFile alone
// would commit a copy that a full disk cut short: it ignores a failed flush on commit.
bool writeComplete(QSaveFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

bool parseDocument(QIODevice *device, QDomDocument *document)
{
    return document->setContent(device, false);
}

bool isParameterDocument(const QDomDocument &document)
{
    return document.documentElement().tagName() == CParameterFile::PARA_FILE_DOC_TEXT;
}

QVariant defaultValue(const QString &text, CItem::ENUM_DATA_TYPES type)
{
    switch (type) {
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T:
        return text;
    case CItem::TYPE_DATETIME:
        return QDateTime::fromString(text, Qt::ISODate);
    default: {
        // Double precision: every 32-bit value comes back exactly. Infinity and NaN are no
        // parameter values a device can take.
        bool ok = false;
        const double number = text.toDouble(&ok);
        return (ok && std::isfinite(number)) ? number : 0.0;
    }
    }
}

QTextCharFormat charFormat(int pointSize, int weight)
{
    QTextCharFormat format;
    format.setFontFamily(DocumentFont);
    format.setFontPointSize(pointSize);
    format.setFontWeight(weight);
    return format;
}

QTextTableFormat tableFormat()
{
    QTextTableFormat format;
    format.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    format.setCellPadding(2);
    format.setCellSpacing(4);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Groove);
    format.setBorderBrush(QBrush(Qt::black, Qt::SolidPattern));
    return format;
}

void insertHeaderBlock(QTextCursor &cursor, const QMap<QString, QString> &header,
                       const QTextCharFormat &textFormat)
{
    QTextFrameFormat frameFormat;
    frameFormat.setPosition(QTextFrameFormat::FloatRight);
    frameFormat.setWidth(QTextLength(QTextLength::PercentageLength, HeaderFrameWidthPercent));
    cursor.insertFrame(frameFormat);
    for (const HeaderLine &line : HeaderLines) {
        const auto value = header.constFind(QString::fromLatin1(line.key));
        if (value == header.cend())
            continue;
        cursor.insertText(value.value(), textFormat);
        cursor.insertBlock();
    }

    cursor.movePosition(QTextCursor::End);
    const char *lastLabel = nullptr;
    for (const HeaderLine &line : HeaderLines) {
        if (!header.contains(QString::fromLatin1(line.key)))
            continue;
        if (!lastLabel || qstrcmp(lastLabel, line.label) != 0)
            cursor.insertText(translated(line.label), textFormat);
        lastLabel = line.label;
        cursor.insertBlock();
    }
}

void fillCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format)
{
    QTextCursor cellCursor = table->cellAt(row, column).firstCursorPosition();
    cellCursor.insertText(text, format);
}

void insertParameterTable(QTextCursor &cursor, const QList<CDataPoint> &points,
                          const QTextCharFormat &textFormat, const QTextCharFormat &headerFormat)
{
    cursor.insertBlock();
    QTextTable *table = cursor.insertTable(1, 4, tableFormat());
    for (int column = 0; column < 4; ++column)
        fillCell(table, 0, column, translated(TableHeaders[column]), headerFormat);

    QTextCharFormat captionBackground;
    captionBackground.setBackground(QBrush(CKelvaraModel::TABLE_CAPTION_COLOR, Qt::SolidPattern));
    int number = 1;
    for (const CDataPoint &point : points) {
        if (!point.visible || point.type == CItem::TYPE_NONE)
            continue;
        table->appendRows(1);
        const int row = table->rows() - 1;
        const bool heading = point.type == CItem::TYPE_CLASS || point.type == CItem::TYPE_ELEMENT;
        if (!heading && point.type != CItem::TYPE_BIT)
            fillCell(table, row, 0, QString::number(number++), textFormat);
        if (heading) {
            for (int column = 0; column < 4; ++column)
                table->cellAt(row, column).setFormat(captionBackground);
        }
        fillCell(table, row, 1, point.caption, textFormat);
        fillCell(table, row, 2, point.valueText, textFormat);
        fillCell(table, row, 3, point.unit, textFormat);
    }
}

} // namespace

QList<CDataPoint> CParameterFile::parameterData(CTreeModel *model)
{
    QList<CDataPoint> points;
    if (!model)
        return points;
    // findChildren walks depth first, each object before its children.
    const QList<QObject *> objects = model->findChildren<QObject *>(QString(), Qt::FindChildrenRecursively);
    for (QObject *object : objects) {
        const CItem *item = dynamic_cast<const CItem *>(object);
        if (!item)
            continue;
        CDataPoint point;
        point.parameter = item->objectName();
        point.caption = item->caption();
        point.unit = item->unit();
        point.id = item->id();
        point.type = item->type();
        point.value = item->value();
        point.valueText = item->toValueString();
        point.visible = item->isVisible();
        points.append(point);
    }
    return points;
}

QString CParameterFile::parameter(const QString &pattern, CTreeModel *model)
{
    if (!model)
        return QString();
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return QString();
    const QList<QObject *> objects = model->findChildren<QObject *>(QString(), Qt::FindChildrenRecursively);
    for (QObject *object : objects) {
        if (!expression.match(object->objectName()).hasMatch())
            continue;
        const CItem *item = dynamic_cast<const CItem *>(object);
        return item ? item->toValueString() : QString();
    }
    return QString();
}

QByteArray CParameterFile::createContent(const QMap<QString, QString> &header, const QList<CDataPoint> &points)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setCodec("UTF-8");
    writer.writeStartDocument();
    writer.writeStartElement(PARA_FILE_DOC_TEXT);

    writer.writeStartElement(PARA_FILE_TAG_VALUE);
    writer.writeAttribute(PARA_FILE_ATTRIBUTE_PARAMETER, PARA_FILE_VERSION_TEXT);
    writer.writeAttribute(PARA_FILE_ATTRIBUTE_DEFAULT, QString::number(PARA_FILE_VERSION_1_0));
    writer.writeEndElement();

    openGroup(writer, PARA_NAME_DESCRIPTION);
    for (auto it = header.cbegin(); it != header.cend(); ++it) {
        writer.writeStartElement(PARA_FILE_TAG_VALUE);
        writer.writeAttribute(PARA_FILE_ATTRIBUTE_PARAMETER, it.key());
        writer.writeAttribute(PARA_FILE_ATTRIBUTE_DEFAULT, it.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();

    openGroup(writer, PARA_NAME_ENTRIES);
    writeEntries(writer, points);
    writer.writeEndElement();

    writer.writeEndElement();
    writer.writeEndDocument();
    // A text with characters that XML cannot carry (control characters from a device text)
    // makes the writer drop the attribute's value: such content is no copy of the list.
    if (writer.hasError())
        return QByteArray();
    return bytes;
}

bool CParameterFile::saveFile(const QString &path, const QMap<QString, QString> &header,
                              const QList<CDataPoint> &points)
{
    const QByteArray content = createContent(header, points);
    if (content.isEmpty())
        return false;
    // Written beside the target and renamed over it only when complete: a failed save leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    return writeComplete(file, content);
}

bool CParameterFile::loadFile(const QString &path, QMap<QString, QString> *header, QList<CDataPoint> *points)
{
    header->clear();
    points->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    const bool parsed = parseDocument(&file, &document);
    file.close();
    if (!parsed || !isParameterDocument(document))
        return false;
    loadContent(document.documentElement(), header, points);
    return true;
}

QTemporaryFile *CParameterFile::saveTemporary(const QString &fileTemplate, const QMap<QString, QString> &header,
                                              const QList<CDataPoint> &points)
{
    const QByteArray content = createContent(header, points);
    if (content.isEmpty())
        return nullptr;
    auto *file = new QTemporaryFile(fileTemplate);
    if (!file->open()) {
        delete file;
        return nullptr;
    }
    // The firmware update relies on this copy after the flash: an incomplete one is no copy.
    const bool written = file->write(content) == content.size() && file->flush();
    file->close();
    if (!written || file->error() != QFileDevice::NoError) {
        delete file;
        return nullptr;
    }
    return file;
}

bool CParameterFile::loadTemporary(QTemporaryFile *file, QMap<QString, QString> *header, QList<CDataPoint> *points)
{
    header->clear();
    points->clear();
    if (!file || !file->open())
        return false;
    file->seek(0);
    QDomDocument document;
    const bool parsed = parseDocument(file, &document);
    file->close();
    if (!parsed || !isParameterDocument(document))
        return false;
    loadContent(document.documentElement(), header, points);
    return true;
}

void CParameterFile::loadContent(const QDomElement &root, QMap<QString, QString> *header, QList<CDataPoint> *points)
{
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != PARA_FILE_TAG_GROUP)
            continue;
        const QString name = child.attribute(PARA_FILE_ATTRIBUTE_NAME);
        if (name == PARA_NAME_DESCRIPTION) {
            for (QDomElement value = child.firstChildElement(PARA_FILE_TAG_VALUE); !value.isNull();
                 value = value.nextSiblingElement(PARA_FILE_TAG_VALUE))
                header->insert(value.attribute(PARA_FILE_ATTRIBUTE_PARAMETER),
                               value.attribute(PARA_FILE_ATTRIBUTE_DEFAULT));
        } else if (name == PARA_NAME_ENTRIES) {
            for (QDomElement entry = child.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement())
                parseGroup(entry, points);
        }
    }
}

void CParameterFile::parseGroup(const QDomElement &element, QList<CDataPoint> *points)
{
    if (element.tagName() == PARA_FILE_TAG_VALUE) {
        parseValue(element, points);
        return;
    }
    if (element.tagName() != PARA_FILE_TAG_GROUP)
        return;
    CDataPoint group;
    group.parameter = element.attribute(PARA_FILE_ATTRIBUTE_NAME);
    group.id = 0;
    group.type = CItem::TYPE_ELEMENT;
    points->append(group);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        parseGroup(child, points);
}

void CParameterFile::parseValue(const QDomElement &element, QList<CDataPoint> *points)
{
    CDataPoint point;
    point.id = -1;
    point.type = CItem::TYPE_NONE;
    point.value = 0;
    point.parameter = element.attribute(PARA_FILE_ATTRIBUTE_PARAMETER);
    if (element.hasAttribute(PARA_FILE_ATTRIBUTE_DATA_ID))
        point.id = element.attribute(PARA_FILE_ATTRIBUTE_DATA_ID).toInt();
    if (element.hasAttribute(PARA_FILE_ATTRIBUTE_DATATYPE))
        point.type = CItem::dataTypeFromText(element.attribute(PARA_FILE_ATTRIBUTE_DATATYPE).toLower());
    if (element.hasAttribute(PARA_FILE_ATTRIBUTE_DEFAULT))
        point.value = defaultValue(element.attribute(PARA_FILE_ATTRIBUTE_DEFAULT), point.type);
    points->append(point);
}

QTextDocument *CParameterFile::content(const QMap<QString, QString> &header, const QList<CDataPoint> &points)
{
    const QTextCharFormat titleFormat = charFormat(20, QFont::Normal);
    const QTextCharFormat textFormat = charFormat(12, QFont::Normal);
    const QTextCharFormat headerFormat = charFormat(12, QFont::Bold);

    auto *document = new QTextDocument;
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("%1 - %2").arg(header.value(QStringLiteral("le_device")), tr("Parameter")),
                      titleFormat);
    cursor.insertBlock();
    insertHeaderBlock(cursor, header, textFormat);
    insertParameterTable(cursor, points, textFormat, headerFormat);
    return document;
}

bool CParameterFile::savePdf(const QString &path, const QMap<QString, QString> &header,
                             const QList<CDataPoint> &points)
{
    // Fonts and painting need the GUI application; without it Qt would abort the process.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The PDF writer does not look at write results, so the document is rendered in memory
    // and written in one checked step.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(PdfResolution);
        QScopedPointer<QTextDocument> document(content(header, points));
        document->print(&writer);
    }
    return writeComplete(file, pdf.data());
}

bool CParameterFile::printPdf(QPrinter *printer, const QMap<QString, QString> &header,
                              const QList<CDataPoint> &points)
{
    if (!printer)
        return false;
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setResolution(PdfResolution);
    QScopedPointer<QTextDocument> document(content(header, points));
    document->print(printer);
    return true;
}
