/*
 * Tests the pair of TNF value and type name that says what an NDEF record holds. The ready-made
 * types are checked by id and name, equality is shown to need both parts, and ids out of range
 * must turn Invalid. The reading tests take the pair straight from a record's coded bytes, where
 * the header flags decide how far into the record the name starts. Input too short for a header
 * gives Invalid with an empty name.
 */
#include "cndefrecordtype.h"

#include <QtTest>

Q_DECLARE_METATYPE(CNdefRecordType)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

CNdefRecordType type(int id, const QByteArray &name)
{
    return CNdefRecordType(CNdefRecordType::NdefRecordTypeId(id), name);
}

} // namespace

class TestCNdefRecordType : public QObject
{
    Q_OBJECT

private slots:
    void wellKnownTypes_data()
    {
        QTest::addColumn<CNdefRecordType>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("text") << CNdefRecordType::textRecordType() << QByteArray("T");
        QTest::newRow("uri") << CNdefRecordType::uriRecordType() << QByteArray("U");
        QTest::newRow("smart poster") << CNdefRecordType::smartPosterRecordType() << QByteArray("Sp");
        QTest::newRow("generic control") << CNdefRecordType::genericControlRecordType()
                                         << QByteArray("Gc");
        QTest::newRow("sp action") << CNdefRecordType::spActionRecordType() << QByteArray("act");
        QTest::newRow("sp size") << CNdefRecordType::spSizeRecordType() << QByteArray("s");
        QTest::newRow("sp type") << CNdefRecordType::spTypeRecordType() << QByteArray("t");
        // The same name as the Smart Poster type record above, so the two types are equal. Only
        // the record they are embedded in tells them apart.
        QTest::newRow("gc target") << CNdefRecordType::gcTargetRecordType() << QByteArray("t");
        QTest::newRow("gc action") << CNdefRecordType::gcActionRecordType() << QByteArray("a");
        QTest::newRow("gc data") << CNdefRecordType::gcDataRecordType() << QByteArray("d");
    }
    void wellKnownTypes()
    {
        QFETCH(CNdefRecordType, type);
        QFETCH(QByteArray, name);
        QCOMPARE(type.id(), CNdefRecordType::WellKnown);
        QCOMPARE(type.name(), name);
    }

    void equality()
    {
        QVERIFY(type(1, "U") == type(1, "U"));
        // Names are compared byte for byte, so case matters.
        QVERIFY(type(1, "U") != type(1, "u"));
        QVERIFY(type(1, "U") != type(2, "U"));
        QVERIFY(CNdefRecordType::gcTargetRecordType() == CNdefRecordType::spTypeRecordType());
        // An Empty type never has a name.
        QCOMPARE(type(0, "abc").name(), QByteArray());
        QVERIFY(type(0, "abc") == type(0, QByteArray()));
        QVERIFY(CNdefRecordType() == type(0, QByteArray()));
    }

    void idOutsideRangeIsInvalid_data()
    {
        QTest::addColumn<int>("id");
        // The TNF has three bits, and cutting 8 down to them would give 0, a valid Empty type.
        // Values outside 0 to 7 must be turned to Invalid instead.
        QTest::newRow("8") << 8;
        QTest::newRow("-1") << -1;
        QTest::newRow("255") << 255;
    }
    void idOutsideRangeIsInvalid()
    {
        QFETCH(int, id);
        QCOMPARE(type(id, "x").id(), CNdefRecordType::Invalid);
    }

    void fromByteArray_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("offset");
        QTest::addColumn<CNdefRecordType>("type");
        QTest::newRow("uri record") << hex("D1 01 02 55 01 61") << 0 << type(1, "U");
        // Without the short-record bit the payload length takes four bytes, so the name starts at
        // byte 6 instead of byte 3.
        QTest::newRow("long form") << hex("C1 01 00 00 00 02 55 01 61") << 0 << type(1, "U");
        // The id length byte moves the name one further, to byte 4; reading at byte 3 would give
        // 01.
        QTest::newRow("with id") << hex("D9 01 02 01 55 69 01 61") << 0 << type(1, "U");
        QTest::newRow("external type") << hex("D4 03 00 61 62 63") << 0 << type(4, "abc");
        QTest::newRow("at an offset") << hex("00 00 D2 01 00 54") << 2 << type(2, "T");
        // The name keeps its stated length of 3 and the two absent bytes are filled with zeros.
        // The expected value needs an explicit size because a plain literal would end at the first
        // zero.
        QTest::newRow("name cut off") << hex("D1 03 00 41") << 0 << type(1, QByteArray("A\0\0", 3));
        QTest::newRow("name beyond the end") << hex("C1 02 00") << 0 << type(1, QByteArray(2, '\0'));
        QTest::newRow("Empty drops the name") << hex("D0 02 00 41 42") << 0 << type(0, QByteArray());
        // TNF 7 in a complete header still gives its name, unlike the rows below where there is no
        // full header to read.
        QTest::newRow("TNF 7 header") << hex("D7 01 00 41") << 0 << type(7, "A");
        QTest::newRow("two bytes") << hex("D1 01") << 0 << type(7, QByteArray());
        // Four bytes are present but only two from the offset on, so the length check must count
        // from there.
        QTest::newRow("two bytes from offset") << hex("D1 01 00 55") << 2 << type(7, QByteArray());
        QTest::newRow("empty") << QByteArray() << 0 << type(7, QByteArray());
        QTest::newRow("negative offset") << hex("D1 01 02 55 01 61") << -1 << type(7, QByteArray());
        QTest::newRow("offset beyond the end") << hex("D1 01 02 55 01 61") << 10
                                               << type(7, QByteArray());
    }
    void fromByteArray()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, offset);
        QFETCH(CNdefRecordType, type);
        const CNdefRecordType read = CNdefRecordType::fromByteArray(data, offset);
        QCOMPARE(read.id(), type.id());
        QCOMPARE(read.name(), type.name());
    }
};

QTEST_GUILESS_MAIN(TestCNdefRecordType)
#include "tst_cndefrecordtype.moc"
