/*
 * Represents one node in the tree of device data: a class, an element, a typed value or a single
 * field of a bit-field value. setup reads the attributes of a node; after that a value arrives as
 * device bytes through setData, which decodes them with valueFromByteArray, or through setValue,
 * and both normally end in setValueFrom. That method stores the value and signals the change, and
 * data encodes it again in the same byte layout. A bit-field item and its children keep each other
 * in step through signals. The stored value is undivided; the divider is applied when it becomes
 * text.
 */
#include "citem.h"

#include "cfunctionalfeature.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtEndian>
#include <QtMath>

#include <cmath>
#include <limits>

namespace CItemTexts {
// QT_TRANSLATE_NOOP only marks a text for the translation tools; the pointer holds the source
// text, which translatedText looks up at run time in the same context "CItem".
const char *const ItemTextDigital = QT_TRANSLATE_NOOP("CItem", "digital");
const char *const ItemTextAnalog = QT_TRANSLATE_NOOP("CItem", "analog");
const char *const ItemTextAxisRight = QT_TRANSLATE_NOOP("CItem", "right");
const char *const ItemTextAxisLeft = QT_TRANSLATE_NOOP("CItem", "left");
const char *const AxisXDataName = QT_TRANSLATE_NOOP("CItem", "Time of day");
const char *const ItemTextValueOn = QT_TRANSLATE_NOOP("CItem", "On");
const char *const ItemTextValueOff = QT_TRANSLATE_NOOP("CItem", "Off");
const char *const ItemTextModelMarkerDiff = QT_TRANSLATE_NOOP("CItem", "M2 - M1");
const char *const ItemTextModelMarker2 = QT_TRANSLATE_NOOP("CItem", "M 2");
const char *const ItemTextModelMarker1 = QT_TRANSLATE_NOOP("CItem", "M 1");
const char *const ItemTextModelLive = QT_TRANSLATE_NOOP("CItem", "Live");
const char *const ItemTextModelAxis = QT_TRANSLATE_NOOP("CItem", "Axis");
const char *const ItemTextModelColor = QT_TRANSLATE_NOOP("CItem", "Color");
const char *const ItemTextModelUnit = QT_TRANSLATE_NOOP("CItem", "Unit");
const char *const ItemTextModelType = QT_TRANSLATE_NOOP("CItem", "Type");
const char *const ItemTextModelValue = QT_TRANSLATE_NOOP("CItem", "Value");
const char *const ItemTextModelCaption = QT_TRANSLATE_NOOP("CItem", "Caption");
} // namespace CItemTexts

// Keys under which setup looks for the attributes; the match is exact, case included.
const QString CItem::PARA_ATTRIBUTE_DATA_ID = QStringLiteral("DataId");
const QString CItem::PARA_ATTRIBUTE_DATATYPE = QStringLiteral("Datatype");
const QString CItem::PARA_ATTRIBUTE_READ_ONLY = QStringLiteral("ReadOnly");
const QString CItem::PARA_ATTRIBUTE_VISIBILITY = QStringLiteral("Visibility");
const QString CItem::PARA_ATTRIBUTE_DEFAULT = QStringLiteral("Default");
const QString CItem::PARA_ATTRIBUTE_DIVIDER = QStringLiteral("Divider");
const QString CItem::PARA_ATTRIBUTE_MIN = QStringLiteral("Min");
const QString CItem::PARA_ATTRIBUTE_MAX = QStringLiteral("Max");
const QString CItem::PARA_ATTRIBUTE_PARAMETER = QStringLiteral("Parameter");
const QString CItem::PARA_ATTRIBUTE_TEXT = QStringLiteral("Text");
const QString CItem::PARA_ATTRIBUTE_TEXT_OFF = QStringLiteral("TextIfOut");
const QString CItem::PARA_ATTRIBUTE_UNIT = QStringLiteral("Unit");

// Each list holds the accepted spellings of one type in lower case, because setup lowers the text
// before the lookup. dataTypeToText returns the first spelling, so the order within a list
// matters.
const QStringList CItem::DATA_TYPES_TEXT16_T = {QStringLiteral("text"), QStringLiteral("text16_t")};
const QStringList CItem::DATA_TYPES_INT16_T = {QStringLiteral("int16_t"), QStringLiteral("signed short"),
                                               QStringLiteral("short")};
const QStringList CItem::DATA_TYPES_UINT16_T = {QStringLiteral("uint16_t"), QStringLiteral("unsigned short")};
const QStringList CItem::DATA_TYPES_INT8_T = {QStringLiteral("int8_t"), QStringLiteral("signed char"),
                                              QStringLiteral("char")};
const QStringList CItem::DATA_TYPES_UINT8_T = {QStringLiteral("uint8_t"), QStringLiteral("unsigned char")};
const QStringList CItem::DATA_TYPES_INT32_T = {QStringLiteral("int32_t"), QStringLiteral("signed int"),
                                               QStringLiteral("int")};
const QStringList CItem::DATA_TYPES_UINT32_T = {QStringLiteral("uint32_t"), QStringLiteral("unsigned int")};
const QStringList CItem::DATA_TYPES_BOOL = {QStringLiteral("bool")};
const QStringList CItem::DATA_TYPES_REAL = {QStringLiteral("float"), QStringLiteral("double")};
const QStringList CItem::DATA_TYPES_LIST16_T = {QStringLiteral("list16_t"), QStringLiteral("list"),
                                                QStringLiteral("liste")};
const QStringList CItem::DATA_TYPES_LIST32_T = {QStringLiteral("list32_t")};
const QStringList CItem::DATA_TYPES_PASSWORD = {QStringLiteral("password"), QStringLiteral("passwort")};
const QStringList CItem::DATA_TYPES_VERSION16_T = {QStringLiteral("version16_t"), QStringLiteral("version")};
const QStringList CItem::DATA_TYPES_VERSION32_T = {QStringLiteral("version32_t")};
const QStringList CItem::DATA_TYPES_BIT8_T = {QStringLiteral("bit8_t")};
const QStringList CItem::DATA_TYPES_BIT16_T = {QStringLiteral("bit16_t")};
const QStringList CItem::DATA_TYPES_BIT32_T = {QStringLiteral("bit32_t")};
const QStringList CItem::DATA_TYPES_DATETIME = {QStringLiteral("datetime")};
const QStringList CItem::DATA_TYPES_CHAR_TIME15_T = {QStringLiteral("char_time15_t"), QStringLiteral("char_time15")};
const QStringList CItem::DATA_TYPES_SHORT_TIME15_T = {QStringLiteral("short_time15_t"),
                                                      QStringLiteral("short_time15")};
const QStringList CItem::DATA_TYPES_LONG_TIME15_T = {QStringLiteral("long_time15_t"), QStringLiteral("long_time15")};
const QStringList CItem::DATA_TYPES_TEXT8_T = {QStringLiteral("text8_t")};

// The lists are copied while the statics of this source are initialised from top to bottom, so the
// table has to stay below them; above them it would copy lists not yet built. The class, element
// and bit types are absent and so cannot come from a datatype text.
const QHash<int, QStringList> CItem::ITEM_DATA_TYPES = {
    {CItem::TYPE_TEXT16_T, CItem::DATA_TYPES_TEXT16_T},
    {CItem::TYPE_INT16_T, CItem::DATA_TYPES_INT16_T},
    {CItem::TYPE_UINT16_T, CItem::DATA_TYPES_UINT16_T},
    {CItem::TYPE_INT8_T, CItem::DATA_TYPES_INT8_T},
    {CItem::TYPE_UINT8_T, CItem::DATA_TYPES_UINT8_T},
    {CItem::TYPE_INT32_T, CItem::DATA_TYPES_INT32_T},
    {CItem::TYPE_UINT32_T, CItem::DATA_TYPES_UINT32_T},
    {CItem::TYPE_BOOL, CItem::DATA_TYPES_BOOL},
    {CItem::TYPE_REAL, CItem::DATA_TYPES_REAL},
    {CItem::TYPE_LIST16_T, CItem::DATA_TYPES_LIST16_T},
    {CItem::TYPE_LIST32_T, CItem::DATA_TYPES_LIST32_T},
    {CItem::TYPE_PASSWORD, CItem::DATA_TYPES_PASSWORD},
    {CItem::TYPE_VERSION16_T, CItem::DATA_TYPES_VERSION16_T},
    {CItem::TYPE_VERSION32_T, CItem::DATA_TYPES_VERSION32_T},
    {CItem::TYPE_BIT8_T, CItem::DATA_TYPES_BIT8_T},
    {CItem::TYPE_BIT16_T, CItem::DATA_TYPES_BIT16_T},
    {CItem::TYPE_BIT32_T, CItem::DATA_TYPES_BIT32_T},
    {CItem::TYPE_DATETIME, CItem::DATA_TYPES_DATETIME},
    {CItem::TYPE_CHAR_TIME15_T, CItem::DATA_TYPES_CHAR_TIME15_T},
    {CItem::TYPE_SHORT_TIME15_T, CItem::DATA_TYPES_SHORT_TIME15_T},
    {CItem::TYPE_LONG_TIME15_T, CItem::DATA_TYPES_LONG_TIME15_T},
    {CItem::TYPE_TEXT8_T, CItem::DATA_TYPES_TEXT8_T},
};

namespace {

// Has to cover the values of ENUM_DATA_TYPES: typeLength gives 0 for a type beyond it, and setData
// ignores a type of length 0.
constexpr int kTypeCount = 26;
// Bytes each type occupies in the device's register image, indexed by type.
constexpr int kTypeLength[kTypeCount] = {
    0, 0, 0, 10, 2, 2, 1, 1, 4, 4, 2, 4, 2, 4, 2, 2, 4, 1, 2, 4, 0, 8, 1, 2, 4, 10,
};
// Texts fill a fixed field of this many bytes; data pads or cuts to it, and valueFromByteArray
// reads no further.
constexpr int kTextLength = 10;

int typeLength(int type)
{
    return (type >= 0 && type < kTypeCount) ? kTypeLength[type] : 0;
}

// Mask of the `length` bits starting at `position`, worked out in 64 bits so that a full
// 32-bit field or a field reaching past bit 31 is well defined.
quint32 bitMask(int position, int length)
{
    if (length <= 0 || position < 0 || position >= 32)
        return 0;
    // A shift by 64 is undefined, hence the separate case. Length 3 at position 4 gives 7 and then
    // 0x70; length 8 at position 28 loses its upper four bits in the cast and gives 0xF0000000.
    const quint64 bits = length >= 64 ? ~quint64(0) : (quint64(1) << length) - 1;
    return static_cast<quint32>(bits << position);
}

quint32 fieldOf(quint32 value, int position, int length)
{
    // bitMask would already give 0 here, but shifting a 32-bit value by 32 or more is undefined.
    // Within the range, 0x5A at position 4 with length 3 gives 0x50 and then 5.
    if (position < 0 || position >= 32)
        return 0;
    return (value & bitMask(position, length)) >> position;
}

quint32 toUInt32(const QVariant &value)
{
    bool ok = false;
    const uint v = value.toUInt(&ok);
    return ok ? v : 0;
}

// The value as an integer for encoding: floating-point values rounded to the nearest
// integer, integers unchanged (their low bits are kept later), texts parsed as numbers.
qint64 toInteger(const QVariant &value)
{
    bool ok = false;
    switch (value.userType()) {
    case QMetaType::ULongLong:
        // The cast keeps the bit pattern of numbers above the signed range, and data uses only the
        // low bits.
        return static_cast<qint64>(value.toULongLong());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return value.toLongLong();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Whole numbers are tried first, so that long ones keep every digit; a text like "2.6"
        // fails here and is rounded to 3 below.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        break;
    }
    default:
        break;
    }
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // The limit lies just inside the 64-bit range, because converting a larger double to an
    // integer is undefined; such values encode as 0.
    if (d >= 9.2e18 || d <= -9.2e18)
        return 0;
    return qRound64(d);
}

// A number that is no index of a list of that many entries.
bool outsideList(const QVariant &value, int entries)
{
    // A value that is no number gives false, so it is not treated as a foreign index.
    bool ok = false;
    const qint64 index = value.toLongLong(&ok);
    return ok && (index < 0 || index >= entries);
}

double toDouble(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

QString number(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

QString withComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// High byte first: 0x1234 becomes 12 34.
void appendWord(QByteArray &bytes, quint16 word)
{
    bytes.append(static_cast<char>(word >> 8));
    bytes.append(static_cast<char>(word & 0xFF));
}

// Low word first, each word with its high byte first: 0x12345678 becomes 56 78 12 34, the order in
// which longValue reads it back.
void appendLong(QByteArray &bytes, quint32 value)
{
    appendWord(bytes, static_cast<quint16>(value & 0xFFFF));
    appendWord(bytes, static_cast<quint16>(value >> 16));
}

// Reads the quantities of a reply share in order. A quantity that is not completely present
// reads as 0, and so does everything after it.
class ByteReader
{
public:
    // Keeps a reference, so the byte array has to outlive the reader.
    explicit ByteReader(const QByteArray &bytes) : m_bytes(bytes) {}

    quint8 byte()
    {
        if (!take(1))
            return 0;
        // take has already moved the position on, so the byte just claimed lies behind it.
        return static_cast<quint8>(m_bytes.at(m_pos - 1));
    }
    quint16 word()
    {
        if (!take(2))
            return 0;
        return qFromBigEndian<quint16>(m_bytes.constData() + m_pos - 2);
    }
    // Low word first.
    quint32 longValue()
    {
        if (!take(4))
            return 0;
        const char *p = m_bytes.constData() + m_pos - 4;
        return quint32(qFromBigEndian<quint16>(p)) | (quint32(qFromBigEndian<quint16>(p + 2)) << 16);
    }

private:
    bool take(int n)
    {
        // Once a read fails the reader stays exhausted, even where a smaller quantity would still
        // fit: with 3 bytes, longValue gives 0 and a call of byte after it gives 0 too.
        if (m_exhausted || m_pos + n > m_bytes.size()) {
            m_exhausted = true;
            return false;
        }
        m_pos += n;
        return true;
    }

    const QByteArray &m_bytes;
    int m_pos = 0;
    bool m_exhausted = false;
};

// Without a zero byte the whole array is the text, as a text may fill its field completely.
QString latin1UpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

// Swapping twice restores the bytes, so encoding and decoding share this function. An odd last
// byte stays where it is.
void swapWordBytes(QByteArray &bytes)
{
    char *p = bytes.data();
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(p[i], p[i + 1]);
}

// The eight bytes are consumed strictly in order, one statement each, since the position lives in
// the reader; a changed order would shift the later quantities. encodeDateTime writes the same
// layout.
QDateTime decodeDateTime(ByteReader &reader)
{
    const int second = reader.byte();
    reader.byte(); // day of the week, not used when reading
    const int hour = reader.byte();
    const int minute = reader.byte();
    const int month = reader.byte();
    const int day = reader.byte();
    const int year = reader.word();
    return CItem::deviceDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QByteArray encodeDateTime(const QDateTime &dateTime)
{
    // Eight zeros stand for no date: month 0 and day 0 decode to an invalid date-time again.
    if (!dateTime.isValid())
        return QByteArray(8, '\0');
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QByteArray bytes;
    bytes.append(static_cast<char>(time.second()));
    // Qt counts the day of the week from 1 for Monday to 7 for Sunday.
    bytes.append(static_cast<char>(date.dayOfWeek()));
    bytes.append(static_cast<char>(time.hour()));
    bytes.append(static_cast<char>(time.minute()));
    bytes.append(static_cast<char>(date.month()));
    bytes.append(static_cast<char>(date.day()));
    appendWord(bytes, static_cast<quint16>(date.year()));
    return bytes;
}

QString translatedText(const char *text)
{
    return QCoreApplication::translate("CItem", text);
}

} // namespace

CItem::CItem(QObject *parent)
    : QObject(parent)
{
}

bool idLessThen(const CItem *a, const CItem *b)
{
    return a->id() < b->id();
}

// Returns direct children only, in QObject's child order; children that are no CItem are skipped.
QList<CItem *> CItem::childItems() const
{
    QList<CItem *> items;
    for (QObject *child : children()) {
        if (auto *item = dynamic_cast<CItem *>(child))
            items.append(item);
    }
    return items;
}

double CItem::divisor() const
{
    // A factor of 0 would divide by zero, so it counts as 1.
    return m_decimalFactor == 0.0 ? 1.0 : m_decimalFactor;
}

int CItem::decimals() const
{
    // Precision is a whole number held as double; keep it to what QString::number can show.
    if (!(m_precision > 0.0))
        return 0;
    // The negated test above also catches NaN, and the cap applies before the cast, so a huge
    // precision cannot overflow the int.
    return m_precision > 99.0 ? 99 : static_cast<int>(m_precision);
}

// ---- slots ----

void CItem::setUnit(QVariant unit)
{
    m_unit = unit.toString();
    emit unitChanged(m_unit);
}

// Passed on to the descendants because each item looks its texts up with its own language id. No
// signal tells of the change.
void CItem::setLanguageId(QString languageId)
{
    m_languageId = languageId;
    for (CItem *child : childItems())
        child->setLanguageId(languageId);
}

void CItem::setCaption(QString caption)
{
    m_caption = caption;
}

// Set the type before the value: setValueFrom, data and valueToString all branch on it, and a
// value already stored is not converted.
void CItem::setType(CItem::ENUM_DATA_TYPES type)
{
    m_type = type;
}

void CItem::setReadOnly(bool state)
{
    // An unchanged flag ends the call here, without a look at the descendants.
    if (m_readOnly == state)
        return;
    m_readOnly = state;
    // Every descendant at every depth; each acts only when its own flag differs.
    QList<CItem *> pending = childItems();
    // A child whose flag already matches returns early from setReadOnly and would not pass the
    // state on, so this walk goes down itself: when this item changes to true, a child is already
    // true and a grandchild is false, the grandchild is still reached.
    while (!pending.isEmpty()) {
        CItem *item = pending.takeFirst();
        const QList<CItem *> below = item->childItems();
        item->setReadOnly(state);
        // Prepending from the last to the first keeps the children in order and visits them before
        // the next sibling.
        for (int i = below.size() - 1; i >= 0; --i)
            pending.prepend(below.at(i));
    }
    emit readOnlyChanged(state);
}

void CItem::setVisible(bool state)
{
    if (m_visible == state)
        return;
    m_visible = state;
    emit visibleChanged(state);
}

// Only stores the limits; setValueFrom does not compare values with them, so keeping to them is up
// to the caller.
void CItem::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void CItem::setDecimalFactor(double factor)
{
    if (m_decimalFactor == factor)
        return;
    m_decimalFactor = factor;
    emit decimalFactorChanged(factor);
}

void CItem::setPrecision(double precision)
{
    if (m_precision == precision)
        return;
    m_precision = precision;
    emit precisionChanged(precision);
}

// Values set this way count as read; a caller with another origin uses setValueFrom.
void CItem::setValue(QVariant value)
{
    setValueFrom(value, ORIGIN_READ);
}

void CItem::setValueFrom(const QVariant &value, ENUM_VALUE_ORIGIN origin)
{
    // Recorded before any early return, so that a repeated equal value still updates its origin.
    m_valueOrigin = origin;
    if (m_type != TYPE_NONE && m_type != TYPE_CLASS && m_type != TYPE_ELEMENT) {
        // Sent for equal values too, and for a list index that is refused below, whereas
        // valueChanged follows only when the stored value has changed.
        emit newValue(value);

        if (m_type == TYPE_LIST16_T || m_type == TYPE_LIST32_T) {
            if (m_value == value)
                return;
            bool ok = false;
            int index = value.toInt(&ok);
            if (!ok)
                index = 0;
            // An index without a text is refused and the old value stays. The list is never empty,
            // as splitting an empty text still gives one entry, so index 0 always fits.
            if (index < 0 || index >= texte().size())
                return;
            m_value = value;
            // List items signal the entry's text in the current language, not the index.
            emit valueChanged(QVariant(texte().at(m_value.toInt())));
            return;
        }

        if (m_type == TYPE_BIT8_T || m_type == TYPE_BIT16_T || m_type == TYPE_BIT32_T) {
            // The children come before this item's own value. Each child that changes reports back
            // through childValueChanged, which merges its bits into m_value at once: going from 0
            // to 3 with two one-bit fields signals 1 and then 3. Unchanged children send no
            // valueChanged, which ends the recursion.
            const quint32 v = toUInt32(value);
            for (CItem *child : childItems())
                child->setValueFrom(QVariant(uint(fieldOf(v, child->bitPosition(), child->bitLength()))), origin);
        }
    }

    // For a bit field the children may already have brought m_value to this value, and then
    // nothing more is signalled.
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

// Replaces the current value as well, so it belongs before the loading of device values.
void CItem::setDefaultValue(QVariant value)
{
    m_defaultValue = value;
    setValue(value);
}

void CItem::setSpecialValueText(QString text)
{
    m_specialValueText = text;
}

void CItem::setTextList(QString texte)
{
    m_textList = texte;
    // A default index may have been refused while the texts were missing, so it is applied again:
    // index 2 fits only once there are three entries. A current value is replaced by the default.
    setValue(m_defaultValue);
}

void CItem::setColor(QColor color)
{
    m_color = color;
    emit colorChanged(color);
}

void CItem::setId(int id)
{
    m_id = id;
}

// Creates one child per entry, keyed by its lowest bit and owned by this item. The object name and
// the default value have to be set before, since the children take theirs from them: with a
// default of 0x35, the field at bit 4 with length 2 starts at 3. A second call adds further
// children to the existing ones.
void CItem::setBitfieldEntries(BitfieldDescription bitfield)
{
    for (auto it = bitfield.cbegin(); it != bitfield.cend(); ++it) {
        const CBitDescription &entry = it.value();
        auto *child = new CItem(this);
        child->setType(TYPE_BIT);
        child->setObjectName(objectName() + QLatin1Char('_') + entry.name);
        child->setCaption(entry.text);
        child->setTextList(entry.list);
        // Each field starts from its own bits of the default, as setValue would hand them on.
        child->setValue(QVariant(uint(fieldOf(toUInt32(m_defaultValue), it.key(), entry.bitLength))));
        child->setBitPosition(it.key());
        child->setBitLength(entry.bitLength);
        child->setVisible(entry.visible);
        // Connected last, so that the child's initial value and visibility do not come back to
        // this item as changes.
        connect(child, SIGNAL(valueChanged(QVariant)), this, SLOT(childValueChanged(QVariant)));
        connect(child, SIGNAL(visibleChanged(bool)), this, SLOT(childVisibilityChanged(bool)));
    }
}

void CItem::setYAxis(int index)
{
    // An index of 1 is kept and every other one becomes 0, so m_yAxis needs no range check later.
    const int axis = index == 1 ? 1 : 0;
    if (m_yAxis == axis)
        return;
    m_yAxis = axis;
    emit yAxisChanged(axis);
}

void CItem::setFeatures(QList<FeatureElement> data)
{
    m_features = data;
}

void CItem::setChartVisible(bool state)
{
    if (m_chartVisible == state)
        return;
    m_chartVisible = state;
    emit chartVisibleChanged(state);
}

// A child that appears makes its parent visible too, and the parent is hidden only when no
// descendant is visible any more.
void CItem::childVisibilityChanged(bool state)
{
    if (state && !m_visible) {
        m_visible = true;
        emit visibleChanged(true);
    } else if (!state && m_visible && !hasVisibleChildren()) {
        m_visible = false;
        emit visibleChanged(false);
    }
}

void CItem::childValueChanged(QVariant newValue)
{
    // sender() names the child only while its signal is calling this slot; a plain call finds no
    // child and returns.
    auto *child = dynamic_cast<CItem *>(sender());
    if (!child)
        return;
    const int p = child->bitPosition();
    const int n = child->bitLength();
    const quint32 m = bitMask(p, n);
    // The mask cuts off what exceeds the field: 5 in two bits at position 4 gives 0x50 & 0x30 =
    // 0x10.
    const quint32 field = (p >= 0 && p < 32) ? (toUInt32(newValue) << p) & m : 0;
    quint32 e = toUInt32(m_value);
    if (field != (e & m)) {
        // The field's old bits are cleared first, so the addition cannot carry into its
        // neighbours: 0x0F with field 0x20 under mask 0x30 becomes 0x2F.
        e = (e & ~m) + field;
        // This hands the fields down to the children again; those that already match send no
        // valueChanged, so the call does not come back here for them.
        setValue(QVariant(uint(e)));
    }
    // Sent even when the value already held these bits.
    emit childChanged(QVariant(uint(e)));
}

// ---- configuration ----

bool CItem::setup(const QHash<QString, QString> &attributes)
{
    // Attributes that are absent change nothing, so their former values stay. The result is true
    // when the datatype is unknown, and the type then remains as it was.
    const auto present = [&attributes](const QString &key) { return attributes.contains(key); };
    const auto text = [&attributes](const QString &key) { return attributes.value(key); };
    const QString falseText = QStringLiteral("false");
    bool unknownType = false;

    if (present(PARA_ATTRIBUTE_DATA_ID))
        m_id = text(PARA_ATTRIBUTE_DATA_ID).toInt();
    // Anything except exactly "false" counts as true, for the visibility as well.
    if (present(PARA_ATTRIBUTE_READ_ONLY))
        setReadOnly(text(PARA_ATTRIBUTE_READ_ONLY) != falseText);
    if (present(PARA_ATTRIBUTE_VISIBILITY))
        setVisible(text(PARA_ATTRIBUTE_VISIBILITY) != falseText);
    if (present(PARA_ATTRIBUTE_TEXT))
        m_caption = text(PARA_ATTRIBUTE_TEXT);
    if (present(PARA_ATTRIBUTE_UNIT))
        setUnit(QVariant(text(PARA_ATTRIBUTE_UNIT)));
    // Limits and defaults in double precision: every 32-bit integer stays exact.
    if (present(PARA_ATTRIBUTE_MIN) && present(PARA_ATTRIBUTE_MAX)) {
        // A single limit is ignored, so the pair never mixes an old limit with a new one.
        m_min = text(PARA_ATTRIBUTE_MIN).toDouble();
        m_max = text(PARA_ATTRIBUTE_MAX).toDouble();
    }
    if (present(PARA_ATTRIBUTE_DIVIDER)) {
        const QString divider = text(PARA_ATTRIBUTE_DIVIDER);
        const float factor = divider.toFloat();
        // A divider that is 0 or no number leaves the values undivided.
        setDecimalFactor(factor == 0.0f ? 1.0 : double(factor));
        // The number of decimals follows from the divider's text: "100" gives a factor of 100 and
        // two decimals.
        setPrecision(precisionFromDivider(divider));
    }
    if (present(PARA_ATTRIBUTE_TEXT_OFF))
        m_specialValueText = text(PARA_ATTRIBUTE_TEXT_OFF);
    if (present(PARA_ATTRIBUTE_DATATYPE)) {
        const ENUM_DATA_TYPES t = dataTypeFromText(text(PARA_ATTRIBUTE_DATATYPE).toLower());
        if (t != TYPE_NONE)
            m_type = t;
        else
            unknownType = true;
    }
    // Comes after the datatype, because setValue branches on it. A list index may be refused here
    // while its texts are missing, but m_defaultValue keeps it for setTextList.
    if (present(PARA_ATTRIBUTE_DEFAULT)) {
        const QVariant v(text(PARA_ATTRIBUTE_DEFAULT).toDouble());
        m_defaultValue = v;
        setValue(v);
    }
    return unknownType;
}

// Keeps only the translations of this item's own texts, looked up by the source text. It has to
// run after these are set, since a text changed later may find no entry and then shows
// untranslated.
void CItem::setupTranslations(const QHash<QString, QHash<QString, QString>> &translations)
{
    for (auto it = translations.cbegin(); it != translations.cend(); ++it) {
        const QHash<QString, QString> &table = it.value();
        QHash<QString, QString> own;
        // The comma-separated list is one key, so it is translated as a whole and not entry by
        // entry.
        for (const QString &text : {m_caption, m_unit, m_specialValueText, m_textList}) {
            const auto found = table.constFind(text);
            if (found != table.cend())
                own.insert(text, found.value());
        }
        if (!own.isEmpty())
            m_translations.insert(it.key(), own);
    }
    for (CItem *child : childItems())
        child->setupTranslations(translations);
}

void CItem::setBitPosition(int position)
{
    m_bitPosition = position;
}

void CItem::setBitLength(int length)
{
    m_bitLength = length;
}

// ---- texts ----

QString CItem::translated(const QString &text, const QString &languageId) const
{
    // An unknown language or a text without a translation falls back to the source text.
    const auto language = m_translations.constFind(languageId);
    if (language == m_translations.cend())
        return text;
    const auto found = language->constFind(text);
    return found == language->cend() ? text : found.value();
}

QString CItem::caption() const { return caption(m_languageId); }
QString CItem::caption(const QString &languageId) const { return translated(m_caption, languageId); }
QString CItem::unit() const { return unit(m_languageId); }
QString CItem::unit(const QString &languageId) const { return translated(m_unit, languageId); }
QString CItem::specialValueText() const { return specialValueText(m_languageId); }

QString CItem::specialValueText(const QString &languageId) const
{
    return translated(m_specialValueText, languageId);
}

QStringList CItem::texte() const { return texte(m_languageId); }

QStringList CItem::texte(const QString &languageId) const
{
    // Split after the translation, so the number of entries, and with it the range of accepted
    // list indexes, follows the translated text.
    return translated(m_textList, languageId).split(QLatin1Char(','));
}

QString CItem::parentText() const { return parentText(m_languageId); }

QString CItem::parentText(const QString &languageId) const
{
    // The path starts below the class: for a class holding Pump, Pump holding Motor and this item
    // below Motor it gives "Pump - Motor", to which extendedCaption adds the item's own caption.
    const auto *p = dynamic_cast<const CItem *>(parent());
    if (!p || p->type() == TYPE_CLASS)
        return QString();
    const QString above = p->parentText(languageId);
    if (above.isEmpty())
        return p->caption(languageId);
    // Both texts go into one arg call, so a "%1" inside a caption is not taken for a placeholder.
    return QStringLiteral("%1 - %2").arg(above, p->caption(languageId));
}

QString CItem::extendedCaption() const { return extendedCaption(m_languageId); }

QString CItem::extendedCaption(const QString &languageId) const
{
    const QString above = parentText(languageId);
    if (above.isEmpty())
        return caption(languageId);
    return QStringLiteral("%1 - %2").arg(above, caption(languageId));
}

// ---- formatting ----

QString CItem::valueToString(const QVariant &value) const
{
    switch (m_type) {
    case TYPE_CLASS:
    case TYPE_ELEMENT:
        return QString();
    case TYPE_TEXT16_T:
    case TYPE_TEXT8_T:
        return value.toString();
    case TYPE_INT16_T:
    case TYPE_UINT16_T:
    case TYPE_INT8_T:
    case TYPE_UINT8_T:
    case TYPE_INT32_T:
    case TYPE_UINT32_T:
    case TYPE_BIT8_T:
    case TYPE_BIT16_T:
    case TYPE_BIT32_T:
        // 125 with a divider of 10 and one decimal gives "12,5"; the version types further down
        // keep the point.
        return withComma(number(toDouble(value) / divisor(), decimals()));
    case TYPE_BOOL:
        return translatedText(value.toBool() ? CItemTexts::ItemTextValueOn : CItemTexts::ItemTextValueOff);
    case TYPE_REAL:
        return withComma(number(toDouble(value), decimals()));
    case TYPE_LIST16_T:
    case TYPE_LIST32_T: {
        // A number the list has no text for shows as the device's number, never as an entry.
        const QStringList entries = texte();
        // With three entries, index 7 gives "? (7)".
        if (outsideList(value, entries.size()))
            return QStringLiteral("? (%1)").arg(value.toLongLong());
        return entries.value(value.toInt(), QStringLiteral("?"));
    }
    case TYPE_BIT:
        return texte().value(value.toInt(), QStringLiteral("?"));
    case TYPE_PASSWORD:
        // The precision serves as the width here: 42 with a precision of 4 gives "0042".
        return number(toDouble(value), 0).rightJustified(decimals(), QLatin1Char('0'));
    case TYPE_VERSION16_T:
    case TYPE_VERSION32_T:
        return number(toDouble(value) / divisor(), decimals());
    case TYPE_DATETIME: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? dateTime.toString(dateTimeFormat(false)) : QStringLiteral("?");
    }
    case TYPE_CHAR_TIME15_T:
    case TYPE_SHORT_TIME15_T:
    case TYPE_LONG_TIME15_T: {
        // The number counts quarters of an hour: 37 is 9 hours and one quarter, so "09:15".
        const double quarters = std::trunc(toDouble(value) / divisor());
        // The cast to an integer is only defined within its range; anything beyond shows as
        // "00:00".
        const qint64 q = std::isfinite(quarters) && std::fabs(quarters) < 9e18 ? qint64(quarters) : 0;
        return QStringLiteral("%1:%2")
            .arg(q / 4, 2, 10, QLatin1Char('0'))
            .arg((q % 4) * 15, 2, 10, QLatin1Char('0'));
    }
    default:
        return QStringLiteral("?");
    }
}

QString CItem::toValueString() const
{
    return valueToString(m_value);
}

// Differs from valueToString in two ways: a bit shows as a number padded with zeros instead of its
// text, and the divider can be left out for a value that is already divided. 125 with a divider of
// 10 and one decimal gives "12,5" with applyDivider and "125,0" without it.
QString CItem::valueFormatedToString(const QVariant &value, bool applyDivider) const
{
    switch (m_type) {
    case TYPE_INT16_T:
    case TYPE_UINT16_T:
    case TYPE_INT8_T:
    case TYPE_UINT8_T:
    case TYPE_INT32_T:
    case TYPE_UINT32_T:
    case TYPE_REAL:
    case TYPE_BIT8_T:
    case TYPE_BIT16_T:
    case TYPE_BIT32_T: {
        // A REAL value is not divided in either case, which agrees with valueToString.
        const double d = (applyDivider && m_type != TYPE_REAL) ? divisor() : 1.0;
        return withComma(number(toDouble(value) / d, decimals()));
    }
    case TYPE_BIT:
        return number(toDouble(value), 0).rightJustified(decimals(), QLatin1Char('0'));
    case TYPE_VERSION16_T:
    case TYPE_VERSION32_T:
        return number(toDouble(value) / (applyDivider ? divisor() : 1.0), decimals());
    default:
        return valueToString(value);
    }
}

// ---- features ----

QVariant CItem::feature(const QString &name) const
{
    // The first entry of that name decides. Four names return their text as it is, Enabled gives a
    // bool, and the others are read as decimal numbers, with 0 for a text that is none. An invalid
    // result means that the feature is missing.
    for (const FeatureElement &element : m_features) {
        if (element.first != name)
            continue;
        if (name == QLatin1String("Access") || name == QLatin1String("Function_RD")
            || name == QLatin1String("Function_WR") || name == QLatin1String("Function_RW"))
            return QVariant(element.second);
        if (name == QLatin1String("Enabled"))
            return QVariant(element.second == QLatin1String("true"));
        bool ok = false;
        const uint number = element.second.toUInt(&ok, 10);
        return QVariant(ok ? number : 0u);
    }
    return QVariant();
}

bool CItem::hasFeature(const QString &name) const
{
    for (const FeatureElement &element : m_features) {
        if (element.first == name)
            return true;
    }
    return false;
}

// ---- tree queries ----

bool CItem::hasVisibleChildren() const
{
    for (const CItem *child : childItems()) {
        // A hidden child still counts when something below it is visible.
        if (child->isVisible() || child->hasVisibleChildren())
            return true;
    }
    return false;
}

QObjectList CItem::visibleChildren() const
{
    QObjectList visible;
    for (CItem *child : childItems()) {
        if (child->isVisible())
            visible.append(child);
    }
    return visible;
}

// Gives the position among the visible siblings: behind one visible and one hidden sibling it is
// 1. A hidden item, or one whose parent is no CItem, also gives 0, so 0 does not prove a first
// place.
int CItem::childNumber() const
{
    const auto *p = dynamic_cast<const CItem *>(parent());
    if (!p || !m_visible)
        return 0;
    return qMax(0, p->visibleChildren().indexOf(const_cast<CItem *>(this)));
}

// A value item with children, such as a bit field, does not count: a class or element with
// children of its own has to lie somewhere below this item.
bool CItem::isExpandable() const
{
    for (const CItem *child : childItems()) {
        if ((child->type() == TYPE_CLASS || child->type() == TYPE_ELEMENT) && !child->childItems().isEmpty())
            return true;
        if (child->isExpandable())
            return true;
    }
    return false;
}

// ---- device bytes ----

QByteArray CItem::data() const
{
    // Encodes this item alone, whereas dataLength adds up the descendants as well. Types without a
    // byte form give an empty array.
    QByteArray bytes;
    switch (m_type) {
    case TYPE_INT16_T:
    case TYPE_UINT16_T:
    case TYPE_BOOL:
    case TYPE_LIST16_T:
    case TYPE_PASSWORD:
    case TYPE_VERSION16_T:
    case TYPE_BIT16_T:
    case TYPE_SHORT_TIME15_T:
        // The cast keeps the low 16 bits: -1 goes out as FF FF, the same bytes as 65535.
        appendWord(bytes, static_cast<quint16>(toInteger(m_value)));
        break;
    case TYPE_INT8_T:
    case TYPE_UINT8_T:
    case TYPE_BIT8_T:
    case TYPE_CHAR_TIME15_T:
        bytes.append(static_cast<char>(static_cast<quint8>(toInteger(m_value))));
        break;
    case TYPE_INT32_T:
    case TYPE_UINT32_T:
    case TYPE_LIST32_T:
    case TYPE_VERSION32_T:
    case TYPE_BIT32_T:
    case TYPE_LONG_TIME15_T:
        appendLong(bytes, static_cast<quint32>(toInteger(m_value)));
        break;
    case TYPE_REAL: {
        // The bits of the float are copied, not its number: 1.0 is 0x3F800000 and goes out as 00
        // 00 3F 80.
        const float f = static_cast<float>(toDouble(m_value));
        quint32 bits = 0;
        memcpy(&bits, &f, sizeof bits);
        appendLong(bytes, bits);
        break;
    }
    case TYPE_TEXT16_T:
        // Cut or filled with zeros to the fixed length before the characters of each word are
        // swapped, so "ABC" starts with the bytes B, A, 0, C.
        bytes = m_value.toString().toLatin1().leftJustified(kTextLength, '\0', true);
        swapWordBytes(bytes);
        break;
    case TYPE_TEXT8_T:
        bytes = m_value.toString().toLatin1().leftJustified(kTextLength, '\0', true);
        break;
    case TYPE_DATETIME:
        // Bytes the device held without a date in them go back as they came.
        if (m_value.userType() == QMetaType::QByteArray && m_value.toByteArray().size() == typeLength(m_type))
            bytes = m_value.toByteArray();
        else
            bytes = encodeDateTime(m_value.toDateTime());
        break;
    default:
        break;
    }
    return bytes;
}

void CItem::setData(QByteArray bytes)
{
    // Without a length there is nothing to decode, and an invalid value would replace the present
    // one.
    if (typeLength(m_type) == 0)
        return;
    // A block that is too short still gives a value, with 0 for a number that is cut off, and is
    // not reported.
    const QVariant value = valueFromByteArray(bytes, m_type);
    // A list index the device holds without a text is kept as it came, so that it is shown,
    // saved and written back as the device's number and never as another entry. Editors and
    // files still choose entries of the list only (setValue).
    if ((m_type == TYPE_LIST16_T || m_type == TYPE_LIST32_T) && outsideList(value, texte().size())) {
        // setValueFrom would refuse this index, so its steps are repeated here in the same order:
        // origin, newValue, comparison, storing and valueChanged with the text.
        m_valueOrigin = ORIGIN_READ;
        emit newValue(value);
        if (m_value == value)
            return;
        m_value = value;
        emit valueChanged(QVariant(valueToString(m_value)));
        return;
    }
    // Date-time bytes that give no date are kept as they came (shown as "?"), so that the
    // next write of the block does not put zeros over what the device holds.
    if (m_type == TYPE_DATETIME && !value.toDateTime().isValid() && bytes.size() >= typeLength(m_type)) {
        // Stored as raw bytes, which data recognises by their type and exact size and returns
        // unchanged.
        setValueFrom(QVariant(bytes.left(typeLength(m_type))), ORIGIN_READ);
        return;
    }
    setValueFrom(value, ORIGIN_READ);
}

// Adds up the whole subtree, so a class or element gives the size of everything below it.
int CItem::dataLength() const
{
    int length = typeLength(m_type);
    for (const CItem *child : childItems())
        length += child->dataLength();
    return length;
}

// ---- static conversions ----

CItem::ENUM_DATA_TYPES CItem::dataTypeFromText(const QString &text)
{
    // The hash has no fixed order, which does not matter while each spelling belongs to one type
    // only; a new spelling has to keep to that.
    for (auto it = ITEM_DATA_TYPES.cbegin(); it != ITEM_DATA_TYPES.cend(); ++it) {
        if (it.value().contains(text))
            return static_cast<ENUM_DATA_TYPES>(it.key());
    }
    return TYPE_NONE;
}

QString CItem::dataTypeToText(int type)
{
    const QStringList texts = ITEM_DATA_TYPES.value(type);
    return texts.isEmpty() ? QString() : texts.first();
}

QVariant CItem::valueFromByteArray(QByteArray bytes, CItem::ENUM_DATA_TYPES type)
{
    ByteReader reader(bytes);
    switch (type) {
    case TYPE_INT16_T:
        // The cast to qint16 restores the sign: FF FE gives -2 here and 65534 for the unsigned
        // types.
        return QVariant(int(qint16(reader.word())));
    case TYPE_UINT16_T:
    case TYPE_BOOL:
    case TYPE_LIST16_T:
    case TYPE_PASSWORD:
    case TYPE_VERSION16_T:
    case TYPE_BIT16_T:
    case TYPE_SHORT_TIME15_T:
        return QVariant(int(reader.word()));
    case TYPE_INT8_T:
        return QVariant(int(qint8(reader.byte())));
    case TYPE_UINT8_T:
    case TYPE_BIT8_T:
    case TYPE_CHAR_TIME15_T:
        return QVariant(int(reader.byte()));
    case TYPE_INT32_T:
        return QVariant(int(qint32(reader.longValue())));
    case TYPE_UINT32_T:
    case TYPE_LIST32_T:
    case TYPE_VERSION32_T:
    case TYPE_BIT32_T:
    case TYPE_LONG_TIME15_T:
        // Stays unsigned, since an int could not hold values above 2147483647.
        return QVariant(uint(reader.longValue()));
    case TYPE_REAL: {
        const quint32 bits = reader.longValue();
        float f = 0.0f;
        memcpy(&f, &bits, sizeof f);
        return QVariant(f);
    }
    case TYPE_TEXT16_T: {
        // Whole words only: a word that is cut short reads as zero.
        QByteArray text = bytes.left(kTextLength);
        // Clears the lowest bit of the length: 7 bytes become 6.
        text.truncate(text.size() & ~1);
        swapWordBytes(text);
        return QVariant(latin1UpToZero(text));
    }
    case TYPE_TEXT8_T:
        return QVariant(latin1UpToZero(bytes.left(kTextLength)));
    case TYPE_DATETIME:
        return QVariant(decodeDateTime(reader));
    default:
        return QVariant();
    }
}

// Applies the divider to a register number: 125 with a divider of 10 gives 12.5, and a divider of
// 0 counts as 1. Floating-point values, lists, passwords and single bits are left undivided; texts
// and date-times give an invalid value.
QVariant CItem::rawValue(const QVariant &value, CItem::ENUM_DATA_TYPES type, double divider)
{
    const double v = toDouble(value);
    switch (type) {
    case TYPE_INT16_T:
    case TYPE_UINT16_T:
    case TYPE_INT8_T:
    case TYPE_UINT8_T:
    case TYPE_INT32_T:
    case TYPE_UINT32_T:
    case TYPE_VERSION16_T:
    case TYPE_VERSION32_T:
    case TYPE_BIT8_T:
    case TYPE_BIT16_T:
    case TYPE_BIT32_T:
    case TYPE_CHAR_TIME15_T:
    case TYPE_SHORT_TIME15_T:
    case TYPE_LONG_TIME15_T:
        return QVariant(v / (divider == 0.0 ? 1.0 : divider));
    case TYPE_REAL:
    case TYPE_LIST16_T:
    case TYPE_LIST32_T:
    case TYPE_PASSWORD:
    case TYPE_BIT:
        return QVariant(v);
    case TYPE_BOOL:
        return QVariant(v != 0.0);
    default:
        return QVariant();
    }
}

QVariant CItem::bitValue(const QVariant &value, CItem::ENUM_DATA_TYPES type, int position, int length)
{
    if (type != TYPE_BIT)
        return QVariant();
    return QVariant(uint(fieldOf(toUInt32(value), position, length)));
}

// Counts the digits before a decimal mark, less one, and ignores a minus sign: "100" gives 2,
// "10,0" and "-10" give 1, "1" and "0.5" give 0.
int CItem::precisionFromDivider(const QString &divider)
{
    QString text = divider;
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('-')}) {
        if (!text.contains(c))
            continue;
        if (c == QLatin1Char('-'))
            text.remove(c);
        else
            text = text.left(text.indexOf(c));
    }
    return text.isEmpty() ? 0 : text.size() - 1;
}

QDateTime CItem::deviceDateTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // UTC keeps the device's clock reading as it is; in local time, an hour skipped by the change
    // to summer time would not exist.
    return QDateTime(date, time, Qt::UTC);
}

QString CItem::dateTimeFormat(bool withMilliseconds)
{
    // The pattern itself is translatable, so a language can change its order and separators.
    return withMilliseconds ? QCoreApplication::translate("CItem", "dd.MM.yyyy hh:mm:ss,zzz")
                            : QCoreApplication::translate("CItem", "dd.MM.yyyy hh:mm:ss");
}

QString CItem::timeFormat(bool withMilliseconds)
{
    return withMilliseconds ? QCoreApplication::translate("CItem", "hh:mm:ss,zzz")
                            : QCoreApplication::translate("CItem", "hh:mm:ss");
}

QString CItem::dateFormat()
{
    return QCoreApplication::translate("CItem", "dd.MM.yyyy");
}

// Bit fields, versions, times, lists and passwords are held as numbers too but give false here.
bool CItem::isNumber() const
{
    switch (m_type) {
    case TYPE_INT8_T:
    case TYPE_UINT8_T:
    case TYPE_INT16_T:
    case TYPE_UINT16_T:
    case TYPE_INT32_T:
    case TYPE_UINT32_T:
    case TYPE_REAL:
        return true;
    default:
        return false;
    }
}

bool CItem::registerBounds(ENUM_DATA_TYPES type, double *low, double *high)
{
    // The limits are those of the raw register, before any divider, and a double holds each of
    // them exactly. For a type without such limits the result is false and both targets stay
    // untouched, so the caller has to check it first.
    switch (type) {
    case TYPE_INT8_T:
        *low = -128.0;
        *high = 127.0;
        return true;
    case TYPE_UINT8_T:
    case TYPE_BIT8_T:
    case TYPE_CHAR_TIME15_T:
        *low = 0.0;
        *high = 255.0;
        return true;
    case TYPE_INT16_T:
        *low = -32768.0;
        *high = 32767.0;
        return true;
    case TYPE_UINT16_T:
    case TYPE_BOOL:
    case TYPE_LIST16_T:
    case TYPE_PASSWORD:
    case TYPE_VERSION16_T:
    case TYPE_BIT16_T:
    case TYPE_SHORT_TIME15_T:
        *low = 0.0;
        *high = 65535.0;
        return true;
    case TYPE_INT32_T:
        *low = -2147483648.0;
        *high = 2147483647.0;
        return true;
    case TYPE_UINT32_T:
    case TYPE_LIST32_T:
    case TYPE_VERSION32_T:
    case TYPE_BIT32_T:
    case TYPE_LONG_TIME15_T:
        *low = 0.0;
        *high = 4294967295.0;
        return true;
    default:
        return false;
    }
}

bool CItem::writesAt(quint16 address) const
{
    for (const QString *name : {&CFunctionalFeature::Feature_Attribute_Addr_WR, &CFunctionalFeature::Feature_Attribute_Addr_WRS,
                                &CFunctionalFeature::Feature_Attribute_Addr_RW}) {
        // hasFeature comes first, because a missing feature converts to 0 and would match address
        // 0.
        if (hasFeature(*name) && feature(*name).toUInt() == address)
            return true;
    }
    return false;
}

QList<CItem *> CItem::blockValues(const CItem *block)
{
    QList<CItem *> values;
    if (!block)
        return values;
    for (QObject *below : block->findChildren<QObject *>(QString(), Qt::FindChildrenRecursively)) {
        auto *item = dynamic_cast<CItem *>(below);
        const auto *owner = item ? dynamic_cast<const CItem *>(item->parent()) : nullptr;
        // Relies on the enum placing the types without a value no higher than TYPE_ELEMENT. An
        // item whose parent holds a value itself, such as a single field of a bit-field value, is
        // left out, as its bits are part of the parent's value.
        if (item && item->type() > TYPE_ELEMENT && (!owner || owner->type() <= TYPE_ELEMENT))
            values << item;
    }
    return values;
}

QStringList CItem::groupedCaptions(const CItem *block)
{
    QStringList names;
    const CItem *group = nullptr;
    QStringList members;
    // Has to run before group changes, since it puts the old group's caption in front of the
    // collected members.
    const auto flush = [&] {
        if (!members.isEmpty())
            names << (group ? QStringLiteral("%1 (%2)").arg(group->caption(), members.join(QStringLiteral(", ")))
                            : members.join(QStringLiteral(", ")));
        members.clear();
    };
    // Only neighbours are joined: Flow and Level directly in the block, followed by Speed and
    // Torque in the group Motor, give "Flow, Level" and "Motor (Speed, Torque)". A group met again
    // later gets a second entry.
    for (const CItem *item : blockValues(block)) {
        if (!item->isVisible())
            continue;
        const auto *owner = dynamic_cast<const CItem *>(item->parent());
        // Null stands for values directly in the block, which get no group caption.
        const CItem *itemGroup = owner == block ? nullptr : owner;
        if (itemGroup != group) {
            flush();
            group = itemGroup;
        }
        members << item->caption();
    }
    // The last group has no successor that would close it.
    flush();
    return names;
}
