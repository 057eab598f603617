/*
 * Checks how CItem turns the bytes of a device into values and back. Decoding and encoding share
 * one table of vectors from a JSON file: addRows turns its entries into test rows and leaves out
 * those marked for the other direction, and expectedValue builds the value each row should give.
 * The remaining tests set up items by hand for what the table does not show, such as dates around
 * a change of summer time, signals, lengths, limits and the texts of the data types.
 */
#include "citem.h"
#include "testenv.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>

namespace {

// A file that cannot be opened or parsed gives an empty array and no error. The tests fed from it
// would then have no rows to check, which is why vectorsPresent asks for more than 50 entries.
QJsonArray loadVectors()
{
    QFile file(QStringLiteral(ITEMCODING_VECTORS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// An unknown or absent kind ends in an invalid QVariant, which decode understands as bytes that
// must give no value.
QVariant expectedValue(const QString &kind, const QJsonValue &value)
{
    if (kind == QLatin1String("int"))
        return QVariant(int(value.toDouble()));
    // Goes through double because toInt() returns its default of 0 for numbers beyond the range of
    // int, such as 4294967295. A double holds every 32-bit integer exactly.
    if (kind == QLatin1String("uint"))
        return QVariant(uint(value.toDouble()));
    if (kind == QLatin1String("double"))
        return QVariant(value.toDouble());
    // Floats are stored in the vectors as the integer of their bit pattern: 1065353216 is
    // 0x3F800000 and gives 1.0. That way no decimal text can round them, and memcpy moves the bits
    // without converting the number.
    if (kind == QLatin1String("float")) {
        const quint32 bits = quint32(value.toDouble());
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return QVariant(f);
    }
    if (kind == QLatin1String("text"))
        return QVariant(value.toString());
    if (kind == QLatin1String("datetime")) {
        const QDateTime fields = QDateTime::fromString(value.toString(), Qt::ISODate);
        return QVariant(CItem::deviceDateTime(fields.date(), fields.time()));
    }
    return QVariant();
}

// Comparing bits is stricter than QCOMPARE on floats, which allows a small tolerance. It also
// tells 0.0 from -0.0 and lets a NaN match itself.
quint32 floatBits(float f)
{
    quint32 bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

class TestItemCoding : public QObject
{
    Q_OBJECT

private slots:
    void vectorsPresent()
    {
        QVERIFY(loadVectors().size() > 50);
    }

    // The argument names the direction to leave out, so decode runs all entries except those meant
    // for encoding only.
    void decode_data() { addRows(QStringLiteral("encode")); }
    void decode()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, value);
        const QVariant decoded = CItem::valueFromByteArray(bytes, CItem::ENUM_DATA_TYPES(type));
        if (!value.isValid()) {
            // For a date the result may be a valid QVariant that holds an invalid QDateTime, so
            // the check has to look at the date inside.
            if (type == CItem::TYPE_DATETIME) {
                QVERIFY(!decoded.toDateTime().isValid());
            } else {
                QVERIFY(!decoded.isValid());
            }
            return;
        }
        // The type is compared first because equality of QVariants can convert between number
        // types, and an int would then pass for a uint.
        QCOMPARE(decoded.userType(), value.userType());
        if (value.userType() == QMetaType::Float)
            QCOMPARE(floatBits(decoded.toFloat()), floatBits(value.toFloat()));
        else if (value.userType() == QMetaType::QDateTime)
            QCOMPARE(decoded.toDateTime(), value.toDateTime());
        else
            QCOMPARE(decoded, value);
    }

    void encode_data() { addRows(QStringLiteral("decode")); }
    void encode()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, value);
        CItem item(nullptr);
        item.setType(CItem::ENUM_DATA_TYPES(type));
        // List items accept only indexes that have a text.
        item.setTextList(QStringLiteral("a,b,c"));
        // An entry without a value is written as an invalid date, the counterpart to what decode
        // expects for it.
        item.setValue(value.isValid() ? value : QVariant(QDateTime()));
        QCOMPARE(item.data().toHex(), bytes.toHex());
        QCOMPARE(item.data().size(), item.dataLength());
    }

    void deviceDateTimeWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Read from the third byte on, 02 1e is 02:30, 03 1d is 29 March and 07ea is 2026. In the
        // last row the fifth byte, the month, is 0d and so 13, which is no date.
        QTest::newRow("hour summer time skips") << QByteArray::fromHex("0007021e031d07ea") << "29.03.2026 02:30:00";
        QTest::newRow("hour summer time repeats") << QByteArray::fromHex("0007021e0a1907ea") << "25.10.2026 02:30:00";
        QTest::newRow("never set") << QByteArray::fromHex("ffffffffffffffff") << "?";
        QTest::newRow("month 13") << QByteArray::fromHex("0102030d0d0107e4") << "?";
    }
    // A date and time from the device goes back as the device holds it, whatever the PC's
    // summer time: fields the PC skips or repeats, and bytes that give no date at all.
    void deviceDateTimeWrittenBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Without a zone that has summer time, the first two rows would hold ordinary times and
        // prove nothing.
        QVERIFY(TestEnv::summerTimeZone());
        CItem item(nullptr);
        item.setType(CItem::TYPE_DATETIME);
        item.setData(bytes);
        QCOMPARE(item.toValueString(), shown);
        // Holds for the rows shown as "?" too: the item must return the bytes it was given even
        // though they yield no valid date.
        QCOMPARE(item.data().toHex(), bytes.toHex());
        QCOMPARE(item.value().toDateTime().isValid(), shown != QLatin1String("?"));
    }

    // setData decodes and goes through setValue, so a reply fills the item and signals once.
    void setDataGoesThroughSetValue()
    {
        CItem item(nullptr);
        item.setType(CItem::TYPE_INT32_T);
        QSignalSpy changed(&item, SIGNAL(valueChanged(QVariant)));
        item.setData(QByteArray::fromHex("00010002"));
        // The low word comes first, with the high byte first in each word: 0001 and 0002 make
        // 0x00020001, which is 131073.
        QCOMPARE(item.value(), QVariant(131073));
        // Two surplus bytes after the same four must not cause a second signal.
        item.setData(QByteArray::fromHex("00010002ffff"));
        QCOMPARE(changed.count(), 1);

        // An item whose type was never set has no way to read the bytes and must stay silent.
        CItem none(nullptr);
        QSignalSpy noneSpy(&none, SIGNAL(newValue(QVariant)));
        none.setData(QByteArray::fromHex("0001"));
        QCOMPARE(noneSpy.count(), 0);
    }

    void dataLengthOfGroups()
    {
        CItem group(nullptr);
        group.setType(CItem::TYPE_CLASS);
        for (auto type : {CItem::TYPE_INT16_T, CItem::TYPE_UINT32_T, CItem::TYPE_TEXT16_T}) {
            // The parent passed here is the only link between the item and the group, so the group
            // has to find its length through it.
            auto *item = new CItem(&group);
            item->setType(type);
        }
        QCOMPARE(group.dataLength(), 16);

        CItem bits(nullptr);
        bits.setType(CItem::TYPE_BIT16_T);
        BitfieldDescription fields;
        fields.insert(0, CBitDescription{QStringLiteral("low"), 4, true, QString(), QString()});
        fields.insert(4, CBitDescription{QStringLiteral("high"), 4, true, QString(), QString()});
        bits.setBitfieldEntries(fields);
        // The two fields of four bits add nothing to the length, which remains that of the 16-bit
        // word they lie in.
        QCOMPARE(bits.dataLength(), 2);
    }

    // Limits and defaults keep every 32-bit integer exactly.
    void defaultsInDoublePrecision_data()
    {
        QTest::addColumn<QString>("datatype");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("uint32 max") << "uint32_t" << "4294967295" << QByteArray::fromHex("ffffffff");
        // 16777217 is 2^24 + 1, the first integer a float cannot hold; it would become 16777216.
        // As 0x01000001 it is sent low word first, 0001 and then 0100.
        QTest::newRow("above 2^24") << "uint32_t" << "16777217" << QByteArray::fromHex("00010100");
        QTest::newRow("int32 min") << "int32_t" << "-2147483648" << QByteArray::fromHex("00008000");
    }
    void defaultsInDoublePrecision()
    {
        QFETCH(QString, datatype);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        CItem item(nullptr);
        QVERIFY(!item.setup({{"Datatype", datatype}, {"Default", text}, {"Min", text}, {"Max", text}}));
        // No value was set, so these bytes come from the default alone.
        QCOMPARE(item.data().toHex(), bytes.toHex());
        QCOMPARE(item.min(), text.toDouble());
        QCOMPARE(item.max(), text.toDouble());
        QCOMPARE(item.defaultValue().toDouble(), text.toDouble());
        QCOMPARE(item.toValueString(), text);
    }

    void rawAndBitValues()
    {
        // The divider applies to the integer, 1234 / 10 = 123.4, but not to the REAL below it. A
        // text type gives no value, and a divider of 0 leaves the number undivided.
        QCOMPARE(CItem::rawValue(1234, CItem::TYPE_UINT16_T, 10), QVariant(123.4));
        QCOMPARE(CItem::rawValue(1234, CItem::TYPE_REAL, 10), QVariant(1234.0));
        QVERIFY(!CItem::rawValue(1234, CItem::TYPE_TEXT8_T, 10).isValid());
        QCOMPARE(CItem::rawValue(0, CItem::TYPE_BOOL, 1), QVariant(false));
        QCOMPARE(CItem::rawValue(1234, CItem::TYPE_UINT16_T, 0), QVariant(1234.0));
        // Shifting 0xA5 right by 4 and keeping four bits leaves 0xA, which is 10. The later lines
        // cover the edges: a full width of 32, where a plain 32-bit shift by the width would be
        // undefined, a field reaching past the top bit, and a width of 0.
        QCOMPARE(CItem::bitValue(0xA5, CItem::TYPE_BIT, 4, 4), QVariant(10u));
        QVERIFY(!CItem::bitValue(0xA5, CItem::TYPE_BIT16_T, 4, 4).isValid());
        QCOMPARE(CItem::bitValue(0xFFFFFFFFu, CItem::TYPE_BIT, 0, 32), QVariant(0xFFFFFFFFu));
        QCOMPARE(CItem::bitValue(0xF0000000u, CItem::TYPE_BIT, 28, 8), QVariant(0xFu));
        QCOMPARE(CItem::bitValue(0xA5, CItem::TYPE_BIT, 4, 0), QVariant(0u));
    }

    void dataTypeTexts()
    {
        QCOMPARE(CItem::dataTypeFromText("list"), CItem::TYPE_LIST16_T);
        QCOMPARE(CItem::dataTypeFromText("List"), CItem::TYPE_NONE);
        QCOMPARE(CItem::dataTypeToText(CItem::TYPE_TEXT16_T), QStringLiteral("text"));
        QCOMPARE(CItem::dataTypeToText(CItem::TYPE_BIT), QString());
        // A new data type has to be counted here as well.
        QCOMPARE(CItem::ITEM_DATA_TYPES.size(), 22);
        QSet<QString> seen;
        // A type may have several texts, and the first is the one written back. A text listed
        // under two types could be read as only one of them, so duplicates are refused.
        for (const QStringList &texts : CItem::ITEM_DATA_TYPES) {
            for (const QString &text : texts) {
                QVERIFY2(!seen.contains(text), qPrintable(text));
                seen.insert(text);
                QCOMPARE(CItem::dataTypeToText(CItem::dataTypeFromText(text)), texts.first());
            }
        }
    }

    void precisionFromDivider_data()
    {
        QTest::addColumn<QString>("divider");
        QTest::addColumn<int>("precision");
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("10") << "10" << 1;
        QTest::newRow("100") << "100" << 2;
        QTest::newRow("1000") << "1000" << 3;
        // Dividers below 1 need no decimals, the sign does not matter, and an empty text counts as
        // no divider.
        QTest::newRow("0.1") << "0.1" << 0;
        QTest::newRow("-100") << "-100" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("comma") << "10,5" << 1;
    }
    void precisionFromDivider()
    {
        QFETCH(QString, divider);
        QFETCH(int, precision);
        QCOMPARE(CItem::precisionFromDivider(divider), precision);
    }

private:
    // Stays outside the private slots, because QtTest would run it as a test there.
    void addRows(const QString &skipDirection)
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariant>("value");
        for (const QJsonValue &entry : loadVectors()) {
            const QJsonObject c = entry.toObject();
            // An entry without a direction does not match either word and therefore serves both
            // tests.
            if (c.value("direction").toString() == skipDirection)
                continue;
            QTest::newRow(qPrintable(c.value("name").toString()))
                << c.value("type").toInt()
                << QByteArray::fromHex(c.value("bytes").toString().toLatin1())
                << expectedValue(c.value("kind").toString(), c.value("value"));
        }
    }
};

QTEST_GUILESS_MAIN(TestItemCoding)
#include "tst_itemcoding.moc"
