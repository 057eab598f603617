#pragma once

#include "kelvara_global.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// One bit group of a bit-field item.
struct CBitDescription
{
    QString name;
    int bitLength = 0;
    bool visible = true;
    QString text;
    QString list;
};

// First bit position of a group to the group, in ascending order.
typedef QMap<int, CBitDescription> BitfieldDescription;
// Feature name and value.
typedef QPair<QString, QString> FeatureElement;

// Fixed user-interface texts of items and item models, translated in the context "CItem".
namespace CItemTexts {
KELVARA_EXPORT extern const char *const ItemTextDigital;
KELVARA_EXPORT extern const char *const ItemTextAnalog;
KELVARA_EXPORT extern const char *const ItemTextAxisRight;
KELVARA_EXPORT extern const char *const ItemTextAxisLeft;
KELVARA_EXPORT extern const char *const AxisXDataName;
KELVARA_EXPORT extern const char *const ItemTextValueOn;
KELVARA_EXPORT extern const char *const ItemTextValueOff;
KELVARA_EXPORT extern const char *const ItemTextModelMarkerDiff;
KELVARA_EXPORT extern const char *const ItemTextModelMarker2;
KELVARA_EXPORT extern const char *const ItemTextModelMarker1;
KELVARA_EXPORT extern const char *const ItemTextModelLive;
KELVARA_EXPORT extern const char *const ItemTextModelAxis;
KELVARA_EXPORT extern const char *const ItemTextModelColor;
KELVARA_EXPORT extern const char *const ItemTextModelUnit;
KELVARA_EXPORT extern const char *const ItemTextModelType;
KELVARA_EXPORT extern const char *const ItemTextModelValue;
KELVARA_EXPORT extern const char *const ItemTextModelCaption;
} // namespace CItemTexts

// One datum of a device: parameter, process value, information field, bit field of a bit
// set, or a class or element header. Items form a tree by QObject parenthood.
//
// The device plug-ins compile their own copy of this class and call it on items the core
// created: the field order and the order and signatures of signals and slots must not
// change, and the code must not rely on qobject_cast (it fails across the copies).
class KELVARA_EXPORT CItem : public QObject
{
    Q_OBJECT

public:
    // Fixed underlying type: any number may reach an item (it then has no bytes and no texts).
    enum ENUM_DATA_TYPES : int {
        TYPE_NONE = 0,
        TYPE_CLASS = 1,
        TYPE_ELEMENT = 2,
        TYPE_TEXT16_T = 3,
        TYPE_INT16_T = 4,
        TYPE_UINT16_T = 5,
        TYPE_INT8_T = 6,
        TYPE_UINT8_T = 7,
        TYPE_INT32_T = 8,
        TYPE_UINT32_T = 9,
        TYPE_BOOL = 10,
        TYPE_REAL = 11,
        TYPE_LIST16_T = 12,
        TYPE_LIST32_T = 13,
        TYPE_PASSWORD = 14,
        TYPE_VERSION16_T = 15,
        TYPE_VERSION32_T = 16,
        TYPE_BIT8_T = 17,
        TYPE_BIT16_T = 18,
        TYPE_BIT32_T = 19,
        TYPE_BIT = 20,
        TYPE_DATETIME = 21,
        TYPE_CHAR_TIME15_T = 22,
        TYPE_SHORT_TIME15_T = 23,
        TYPE_LONG_TIME15_T = 24,
        TYPE_TEXT8_T = 25
    };
    Q_ENUM(ENUM_DATA_TYPES)

    // Where a value comes from, as the code that hands it to the item says: the device's
    // answer (and whatever does not say), a parameter file, or the user's editor. The
    // plug-ins' rules read it while the item tells of its new value.
    enum ENUM_VALUE_ORIGIN : int { ORIGIN_READ = 0, ORIGIN_FILE = 1, ORIGIN_EDIT = 2 };
    Q_ENUM(ENUM_VALUE_ORIGIN)

    static const QString PARA_ATTRIBUTE_DATA_ID;
    static const QString PARA_ATTRIBUTE_DATATYPE;
    static const QString PARA_ATTRIBUTE_READ_ONLY;
    static const QString PARA_ATTRIBUTE_VISIBILITY;
    static const QString PARA_ATTRIBUTE_DEFAULT;
    static const QString PARA_ATTRIBUTE_DIVIDER;
    static const QString PARA_ATTRIBUTE_MIN;
    static const QString PARA_ATTRIBUTE_MAX;
    static const QString PARA_ATTRIBUTE_PARAMETER;
    static const QString PARA_ATTRIBUTE_TEXT;
    static const QString PARA_ATTRIBUTE_TEXT_OFF;
    static const QString PARA_ATTRIBUTE_UNIT;

    // The "Datatype" texts of each type, canonical text first.
    static const QStringList DATA_TYPES_TEXT16_T;
    static const QStringList DATA_TYPES_INT16_T;
    static const QStringList DATA_TYPES_UINT16_T;
    static const QStringList DATA_TYPES_INT8_T;
    static const QStringList DATA_TYPES_UINT8_T;
    static const QStringList DATA_TYPES_INT32_T;
    static const QStringList DATA_TYPES_UINT32_T;
    static const QStringList DATA_TYPES_BOOL;
    static const QStringList DATA_TYPES_REAL;
    static const QStringList DATA_TYPES_LIST16_T;
    static const QStringList DATA_TYPES_LIST32_T;
    static const QStringList DATA_TYPES_PASSWORD;
    static const QStringList DATA_TYPES_VERSION16_T;
    static const QStringList DATA_TYPES_VERSION32_T;
    static const QStringList DATA_TYPES_BIT8_T;
    static const QStringList DATA_TYPES_BIT16_T;
    static const QStringList DATA_TYPES_BIT32_T;
    static const QStringList DATA_TYPES_DATETIME;
    static const QStringList DATA_TYPES_CHAR_TIME15_T;
    static const QStringList DATA_TYPES_SHORT_TIME15_T;
    static const QStringList DATA_TYPES_LONG_TIME15_T;
    static const QStringList DATA_TYPES_TEXT8_T;
    static const QHash<int, QStringList> ITEM_DATA_TYPES;

    explicit CItem(QObject *parent);

    bool isVisible() const { return m_visible; }
    bool isReadOnly() const { return m_readOnly; }
    QString languageId() const { return m_languageId; }
    int id() const { return m_id; }
    ENUM_DATA_TYPES type() const { return m_type; }
    // A plain number: an integer of 8 to 32 bits or a float (no list, bit field, text or time).
    bool isNumber() const;
    // The numbers a register of an integer-coded type holds; false for the other types.
    static bool registerBounds(ENUM_DATA_TYPES type, double *low, double *high);
    QColor color() const { return m_color; }
    QVariant value() const { return m_value; }
    QVariant defaultValue() const { return m_defaultValue; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    double decimalFactor() const { return m_decimalFactor; }
    double precision() const { return m_precision; }
    QString textList() const { return m_textList; }
    int bitPosition() const { return m_bitPosition; }
    int bitLength() const { return m_bitLength; }
    int yAxis() const { return m_yAxis; }
    QList<FeatureElement> features() const { return m_features; }
    bool isChartVisible() const { return m_chartVisible; }
    // The origin of the last value handed to the item.
    ENUM_VALUE_ORIGIN valueOrigin() const { return m_valueOrigin; }
    // setValue with the value's origin; setValue itself hands on a value of ORIGIN_READ.
    void setValueFrom(const QVariant &value, ENUM_VALUE_ORIGIN origin);

    // The device writes this block at the address: one of its write-address attributes names it.
    bool writesAt(quint16 address) const;
    // The values a block of the device carries: members of a bit field go with their field.
    // Found through QObject, so that it also serves a plug-in's copy of the class.
    static QList<CItem *> blockValues(const CItem *block);
    // The captions of a block's visible values by group, as the pages show them ("Group (a,
    // b)"): the same caption stands in several groups.
    static QStringList groupedCaptions(const CItem *block);

    // Configures the item from the attribute table of its description element. Returns true
    // only when "Datatype" names no data type.
    bool setup(const QHash<QString, QString> &attributes);
    void setupTranslations(const QHash<QString, QHash<QString, QString>> &translations);
    void setBitPosition(int position);
    void setBitLength(int length);

    QString caption() const;
    QString caption(const QString &languageId) const;
    QString unit() const;
    QString unit(const QString &languageId) const;
    QString specialValueText() const;
    QString specialValueText(const QString &languageId) const;
    QStringList texte() const;
    QStringList texte(const QString &languageId) const;
    QString parentText() const;
    QString parentText(const QString &languageId) const;
    QString extendedCaption() const;
    QString extendedCaption(const QString &languageId) const;

    QString valueToString(const QVariant &value) const;
    QString toValueString() const;
    QString valueFormatedToString(const QVariant &value, bool applyDivider) const;

    QVariant feature(const QString &name) const;
    bool hasFeature(const QString &name) const;

    bool hasVisibleChildren() const;
    QObjectList visibleChildren() const;
    int childNumber() const;
    bool isExpandable() const;

    // Device bytes: the value encoded by the type, decoding of a reply share, and the size
    // of the item with everything below it.
    QByteArray data() const;
    void setData(QByteArray bytes);
    int dataLength() const;

    static ENUM_DATA_TYPES dataTypeFromText(const QString &text);
    static QString dataTypeToText(int type);
    static QVariant valueFromByteArray(QByteArray bytes, ENUM_DATA_TYPES type);
    static QVariant rawValue(const QVariant &value, ENUM_DATA_TYPES type, double divider);
    static QVariant bitValue(const QVariant &value, ENUM_DATA_TYPES type, int position, int length);
    static int precisionFromDivider(const QString &divider);
    // A device's date and time as the fields it holds, kept apart from the PC's summer time
    // (in the hour the clocks skip, a local time is none); invalid when the fields are.
    static QDateTime deviceDateTime(const QDate &date, const QTime &time);
    static QString dateTimeFormat(bool withMilliseconds);
    static QString timeFormat(bool withMilliseconds);
    static QString dateFormat();

signals:
    void valueChanged(QVariant value);
    void valueEdited();
    void newValue(QVariant value);
    void visibleChanged(bool state);
    void unitChanged(QString unit);
    void colorChanged(QColor color);
    void decimalFactorChanged(double factor);
    void precisionChanged(double precision);
    void yAxisChanged(int index);
    void childChanged(QVariant value);
    void chartVisibleChanged(bool state);
    void readOnlyChanged(bool state);

public slots:
    void setUnit(QVariant unit);
    void setLanguageId(QString languageId);
    void setCaption(QString caption);
    void setType(CItem::ENUM_DATA_TYPES type);
    void setReadOnly(bool state);
    void setVisible(bool state);
    void setRange(double min, double max);
    void setDecimalFactor(double factor);
    void setPrecision(double precision);
    void setValue(QVariant value);
    void setDefaultValue(QVariant value);
    void setSpecialValueText(QString text);
    void setTextList(QString texte);
    void setColor(QColor color);
    void setId(int id);
    void setBitfieldEntries(BitfieldDescription bitfield);
    void setYAxis(int index);
    void setFeatures(QList<FeatureElement> data);
    void setChartVisible(bool state);
    void childVisibilityChanged(bool state);

private slots:
    void childValueChanged(QVariant newValue);

private:
    QString translated(const QString &text, const QString &languageId) const;
    QList<CItem *> childItems() const;
    // The decimal factor as a divisor: a factor of 0 divides by 1.
    double divisor() const;
    int decimals() const;

    bool m_visible = true;
    bool m_readOnly = false;
    QString m_languageId;
    QString m_caption;
    QHash<QString, QHash<QString, QString>> m_translations;
    int m_id = -1;
    ENUM_DATA_TYPES m_type = TYPE_NONE;
    QColor m_color;
    QString m_unit;
    QVariant m_value = QVariant(0);
    QVariant m_defaultValue = QVariant(0);
    double m_min = 0.0;
    double m_max = 0.0;
    double m_decimalFactor = 1.0;
    double m_precision = 0.0;
    QString m_specialValueText;
    QString m_textList;
    int m_bitPosition = 0;
    int m_bitLength = 0;
    int m_yAxis = 0;
    QList<FeatureElement> m_features;
    bool m_chartVisible = false;
    ENUM_VALUE_ORIGIN m_valueOrigin = ORIGIN_READ;
};

// Sort order of items by data id.
KELVARA_EXPORT bool idLessThen(const CItem *a, const CItem *b);
