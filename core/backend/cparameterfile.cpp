#include "cparameterfile.h"

#include "cdatabackend.h"
#include "cglobals.h"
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
#include <QTemporaryFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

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
const QString CParameterFile::PARA_FILE_ATTRIBUTE_CODING = QStringLiteral("Coding");
const QString CParameterFile::PARA_FILE_CODING_PERCENT = QStringLiteral("percent");

namespace {

const QString IsoDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString DocumentFont = QStringLiteral("Arial");
constexpr int PdfResolution = 300;
constexpr qreal HeaderFrameWidthPercent = 70;
// Doubles hold every integer up to 2^53 exactly; such values are written without exponent.
constexpr double ExactIntegerLimit = 9007199254740992.0;
// Characters of the device's text types.
constexpr int TextLength = 10;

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

// XML 1.0 carries tab, line feed, carriage return and the characters from U+0020 on, except
// lone surrogates, U+FFFE and U+FFFF.
bool xmlCarries(const QString &text, int i)
{
    const ushort c = text.at(i).unicode();
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i > 0 && text.at(i - 1).isHighSurrogate();
    return true;
}

bool needsCoding(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!xmlCarries(text, i))
            return true;
    }
    return false;
}

// "%" and every character XML cannot carry as %XX, or %uXXXX above U+00FF; the rest stays.
QString percentCoded(const QString &text)
{
    QString coded;
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c != '%' && xmlCarries(text, i))
            coded += text.at(i);
        else if (c < 0x100)
            coded += QLatin1Char('%') + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        else
            coded += QStringLiteral("%u") + QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    }
    return coded;
}

// The number of `digits` hexadecimal digits at `from`; -1 when they are not all there.
int hexAt(const QString &text, int from, int digits)
{
    if (from + digits > text.size())
        return -1;
    int number = 0;
    for (int i = from; i < from + digits; ++i) {
        const ushort c = text.at(i).unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return -1;
        number = number * 16 + digit;
    }
    return number;
}

// A "%" not followed by a code stands for itself.
QString percentDecoded(const QString &text)
{
    QString decoded;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%')) {
            const int wide = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('u') ? hexAt(text, i + 2, 4) : -1;
            if (wide >= 0) {
                decoded += QChar(ushort(wide));
                i += 5;
                continue;
            }
            const int narrow = hexAt(text, i + 1, 2);
            if (narrow >= 0) {
                decoded += QChar(ushort(narrow));
                i += 2;
                continue;
            }
        }
        decoded += text.at(i);
    }
    return decoded;
}

// A text that XML can carry is written as it is, as files have always held it; another one
// is written coded, and the mark tells the reader to decode it.
void writeDefault(QXmlStreamWriter &writer, const QString &text)
{
    if (!needsCoding(text)) {
        writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DEFAULT, text);
        return;
    }
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DEFAULT, percentCoded(text));
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_CODING, CParameterFile::PARA_FILE_CODING_PERCENT);
}

QString readDefault(const QDomElement &element)
{
    const QString text = element.attribute(CParameterFile::PARA_FILE_ATTRIBUTE_DEFAULT);
    if (element.attribute(CParameterFile::PARA_FILE_ATTRIBUTE_CODING) == CParameterFile::PARA_FILE_CODING_PERCENT)
        return percentDecoded(text);
    return text;
}

void writeValue(QXmlStreamWriter &writer, const CDataPoint &point)
{
    writer.writeStartElement(CParameterFile::PARA_FILE_TAG_VALUE);
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_PARAMETER, point.parameter);
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DATA_ID, QString::number(point.id));
    writer.writeAttribute(CParameterFile::PARA_FILE_ATTRIBUTE_DATATYPE, CItem::dataTypeToText(point.type));
    writeDefault(writer, CParameterFile::defaultText(point));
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
    case CItem::TYPE_DATETIME: {
        // The fields as written, whatever the PC's summer time makes of them.
        const QDateTime written = QDateTime::fromString(text, Qt::ISODate);
        return CItem::deviceDateTime(written.date(), written.time());
    }
    case CItem::TYPE_BOOL:
        // Switches toggled in the tree were written as words.
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return text == QLatin1String("true") ? 1.0 : 0.0;
        Q_FALLTHROUGH();
    default: {
        // Double precision: every 32-bit value comes back exactly. Another text (infinity and
        // NaN among them) is kept as it stands, so that loading refuses it instead of taking 0.
        bool ok = false;
        const double number = text.toDouble(&ok);
        return (ok && std::isfinite(number)) ? QVariant(number) : QVariant(text);
    }
    }
}

// A description without Min and Max leaves both at 0: such an item has no range of its own.
bool hasRange(const CItem *item)
{
    return item->min() != 0.0 || item->max() != 0.0;
}

// Within the range, or the value just below it that stands for the special value text.
bool inRange(const CItem *item, double number)
{
    if (!hasRange(item))
        return true;
    if (number >= item->min() && number <= item->max())
        return true;
    return !item->specialValueText().isEmpty() && item->min() <= item->max() && number == item->min() - 1.0;
}

bool textFits(const QString &text)
{
    if (text.size() > TextLength)
        return false;
    for (const QChar c : text) {
        // A zero would end the device's text; other characters would arrive as "?".
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool realFits(const CItem *item, double number)
{
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return false;
    if (!hasRange(item))
        return true;
    // The register holds single precision: a limit like 0.1 is compared as the device holds it.
    const float value = float(number);
    return value >= float(item->min()) && value <= float(item->max());
}

// The coding rounds to the nearest whole number (an editor's value may carry a fraction):
// what the register would get is judged.
bool integerFits(const CItem *item, double number, double low, double high)
{
    if (!std::isfinite(number))
        return false;
    const double whole = std::round(number);
    if (whole < low || whole > high)
        return false;
    if ((item->type() == CItem::TYPE_LIST16_T || item->type() == CItem::TYPE_LIST32_T)
        && whole >= item->texte().size())
        return false;
    return inRange(item, whole);
}

// Also a date and time that is none where the item holds none either: both are sent as zeros.
bool holds(const CItem *item, const QVariant &value)
{
    if (item->type() == CItem::TYPE_DATETIME && !value.toDateTime().isValid())
        return !item->value().toDateTime().isValid();
    return item->value() == value;
}

bool isChoice(const CItem *item)
{
    return item->type() == CItem::TYPE_LIST16_T || item->type() == CItem::TYPE_LIST32_T;
}

bool numberOf(const QVariant &value, double *number)
{
    bool ok = false;
    *number = value.toDouble(&ok);
    return ok;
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

using Entries = QList<QPair<CDataPoint, CItem *>>;

// Puts the fitting values into their items; returns the entries left out. One refused by a
// range that a later value of the list changes gets a second try.
Entries applyEntries(Entries pending)
{
    for (int pass = 0; pass < 2 && !pending.isEmpty(); ++pass) {
        Entries again;
        for (const auto &entry : qAsConst(pending)) {
            CItem *item = entry.second;
            QVariant value = entry.first.value;
            // The value the item holds already, as the device gave it, changes nothing: a file
            // saved from a device goes back into it even where the device holds an odd value.
            if (!CParameterFile::valueFits(item, value)) {
                if (!holds(item, value))
                    again.append(entry);
                continue;
            }
            double low = 0.0;
            double high = 0.0;
            // What the page shows is what the coding sends: whole numbers for integer registers
            // (adding 0 turns a rounded -0 into 0, which shows without a sign).
            if (CItem::registerBounds(item->type(), &low, &high))
                value = std::round(value.toDouble()) + 0.0;
            item->setValueFrom(value, CItem::ORIGIN_FILE);
        }
        pending = again;
    }
    return pending;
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
        writeDefault(writer, it.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();

    openGroup(writer, PARA_NAME_ENTRIES);
    writeEntries(writer, points);
    writer.writeEndElement();

    writer.writeEndElement();
    writer.writeEndDocument();
    // Texts are coded where XML cannot carry them; a name that XML cannot carry still makes
    // the writer drop it, and such content is no copy of the list.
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
    return CGlobals::saveWholeFile(path, content, true);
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
    // Asking for the name links the file into the folder at once (Qt may create it unnamed);
    // an unnamed copy would vanish with a program that is ended before it reports the file.
    if (!file->open() || file->fileName().isEmpty()) {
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
                header->insert(value.attribute(PARA_FILE_ATTRIBUTE_PARAMETER), readDefault(value));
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
        point.value = defaultValue(readDefault(element), point.type);
    points->append(point);
}

QString CParameterFile::defaultText(const CDataPoint &point)
{
    const QVariant &value = point.value;
    if (point.type == CItem::TYPE_DATETIME) {
        if (value.userType() != QMetaType::QDateTime)
            return QString();
        return value.toDateTime().toString(IsoDateTimeFormat);
    }
    if (value.userType() == QMetaType::QString)
        return value.toString();
    // A switch toggled in the tree holds a bool: written as the register's number.
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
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

bool CParameterFile::valueFits(const CItem *item, const QVariant &value)
{
    if (!item)
        return false;
    double number = 0.0;
    double low = 0.0;
    double high = 0.0;
    switch (item->type()) {
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T:
        return textFits(value.toString());
    case CItem::TYPE_DATETIME:
        return value.toDateTime().isValid();
    case CItem::TYPE_REAL:
        return numberOf(value, &number) && realFits(item, number);
    default:
        return CItem::registerBounds(item->type(), &low, &high) && numberOf(value, &number)
               && integerFits(item, number, low, high);
    }
}

namespace {

CTreeModel *deviceInfoModel(CDataBackend *backend)
{
    return backend ? backend->findChild<CTreeModel *>(CGlobals::ModelName_DeviceInfo) : nullptr;
}

// An order number or version of 0 is the value of an item the device has not filled.
bool namesSomething(const QString &text)
{
    bool number = false;
    const double value = text.toDouble(&number);
    return !text.isEmpty() && (!number || value != 0.0);
}

} // namespace

QString CParameterFile::deviceValue(CDataBackend *backend, const QString &itemName)
{
    CTreeModel *model = deviceInfoModel(backend);
    const QString read = model ? parameter(itemName, model) : QString();
    if (model && model->isValid() && namesSomething(read))
        return read;
    QString scanned;
    if (backend && itemName == CGlobals::Item_Bestellnummer)
        scanned = backend->scannedOrderNumber();
    else if (backend && itemName == CGlobals::Item_Parameterversion)
        scanned = backend->scannedParaVersion();
    return namesSomething(scanned) ? scanned : read;
}

QMap<QString, QString> CParameterFile::deviceHeader(CDataBackend *backend)
{
    QMap<QString, QString> header;
    header.insert(QStringLiteral("le_device"), backend ? backend->currentDescription().name : QString());
    header.insert(QStringLiteral("le_order_number"), deviceValue(backend, CGlobals::Item_Bestellnummer));
    header.insert(QStringLiteral("le_serial_number"), deviceValue(backend, CGlobals::Item_Seriennummer));
    header.insert(QStringLiteral("le_version"), deviceValue(backend, CGlobals::Item_Parameterversion));
    return header;
}

bool CParameterFile::deviceMatches(CDataBackend *backend, const QString &fileDevice)
{
    const QString name = backend ? backend->currentDescription().name : QString();
    return fileDevice == name || fileDevice == CGlobals::fileSafeName(name);
}

bool CParameterFile::versionMatches(CDataBackend *backend, const QString &fileVersion)
{
    if (fileVersion == deviceValue(backend, CGlobals::Item_Parameterversion))
        return true;
    CTreeModel *model = deviceInfoModel(backend);
    return fileVersion == (model ? parameter(CGlobals::Item_Parameterversion, model) : QString());
}

QList<CDataPoint> CParameterFile::applyValues(const QList<CDataPoint> &points, CTreeModel *model)
{
    QList<CDataPoint> refused;
    if (!model)
        return refused;
    const QList<CItem *> items = model->findChildren<CItem *>();
    Entries choices;
    Entries others;
    for (const CDataPoint &point : points) {
        if (point.type <= CItem::TYPE_ELEMENT)
            continue;
        for (CItem *item : items) {
            if (item->objectName() == point.parameter && item->type() == point.type && item->id() == point.id)
                (isChoice(item) ? choices : others).append({point, item});
        }
    }
    // The file's choices come first: a unit, sensor type or curve decides the ranges (and,
    // through the device's plug-in, the meaning) of the numbers that follow, which are then
    // judged against what the file itself chose, not against the device's former choice.
    Entries pending = applyEntries(choices);
    emit model->choicesLoaded();
    pending += applyEntries(others);
    for (const auto &entry : qAsConst(pending)) {
        const CItem *item = entry.second;
        CDataPoint point = entry.first;
        point.caption = item->extendedCaption();
        point.unit = item->unit();
        double number = 0.0;
        const bool plain = item->type() == CItem::TYPE_LIST16_T || item->type() == CItem::TYPE_LIST32_T
                           || item->type() == CItem::TYPE_BOOL
                           || (item->type() != CItem::TYPE_TEXT16_T && item->type() != CItem::TYPE_TEXT8_T
                               && item->type() != CItem::TYPE_DATETIME && !numberOf(point.value, &number));
        // A list shows an index outside its texts as "?", a switch any number as "On" and a
        // number field a text as 0: the file's own text tells what it holds.
        point.valueText = plain ? defaultText(point) : item->valueToString(point.value);
        point.visible = item->isVisible();
        refused.append(point);
    }
    return refused;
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
    return CGlobals::saveWholeFile(path, pdf.data(), false);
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
