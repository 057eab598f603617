/*
 * Pins how an NDEF record is built, coded to bytes and read back, with the expected bytes written
 * out in hex. Helpers build records from plain numbers and byte arrays, and the tables feed them
 * to tests that compare flags, coded bytes, or the fields and byte count read back. The round trip
 * joins both directions and passes the message-begin and message-end bits separately, since a
 * record does not know its place in a message. Other cases hold the limits: lengths around 255 and
 * 256, input that ends early, and fields too long to code.
 */
#include "cndefrecord.h"

#include <QtTest>

// Test columns store their values through Qt's meta-type system, so a record needs this
// declaration before it can be used in addColumn and QFETCH.
Q_DECLARE_METATYPE(CNdefRecord)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The bytes climb from 0x80 to 0xE3 and start again after 100, so a payload shifted by a few bytes
// does not compare equal. Each has its top bit set, which would also show up a wrong signed
// conversion.
QByteArray filled(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0x80 + i % 100);
    return bytes;
}

// The cast lets tables and loops give the TNF as a plain int, including 7 for Invalid.
CNdefRecordType type(int id, const QByteArray &name)
{
    return CNdefRecordType(CNdefRecordType::NdefRecordTypeId(id), name);
}

CNdefRecord record(int tnf, const QByteArray &name, const QByteArray &id,
                   const QByteArray &payload, bool chunked = false, bool idFlag = false)
{
    return CNdefRecord(type(tnf, name), id, payload, chunked, idFlag);
}

// Codes to six bytes when alone in a message: header D1, type length 01, payload length 02, then
// 55 for the name and 01 61 for the payload.
const CNdefRecord Uri = record(1, "U", QByteArray(), hex("01 61"));

} // namespace

class TestCNdefRecord : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord()
    {
        const CNdefRecord r;
        QCOMPARE(r.tnf(), CNdefRecordType::Empty);
        QVERIFY(r.typeName().isEmpty());
        QVERIFY(r.id().isEmpty());
        QVERIFY(r.payload().isEmpty());
        QVERIFY(!r.isChunked());
        QVERIFY(!r.idFlag());
        // D0 is message begin, message end and short record over TNF 0; the two zero bytes are the
        // type length and the payload length, which are written even when nothing follows.
        QCOMPARE(r.toByteArray(0xC0), hex("D0 00 00"));
    }

    // An Empty record cannot hold a payload, so each way of giving it one (setter, append,
    // constructor) must move the TNF to 5, Unknown, instead of dropping the bytes.
    void emptyWithPayloadBecomesUnknown()
    {
        CNdefRecord r;
        r.setPayload(hex("AA"));
        QCOMPARE(r.type(), type(5, QByteArray()));
        CNdefRecord appended;
        appended.appendPayload(hex("AA"));
        QCOMPARE(appended.tnf(), CNdefRecordType::Unknown);
        QCOMPARE(record(0, QByteArray(), QByteArray(), hex("AA")).tnf(), CNdefRecordType::Unknown);
        // Setting an Empty type on a record with payload goes the same way.
        CNdefRecord retyped = Uri;
        retyped.setType(CNdefRecordType());
        QCOMPARE(retyped.type(), type(5, QByteArray()));
        QCOMPARE(retyped.payload(), hex("01 61"));
    }

    void flags_data()
    {
        // The expected values add up from 0x20 for chunked, 0x10 for short record and 0x08 for an
        // id length field. The begin and end bits are not part of flags(), nor is the TNF.
        QTest::addColumn<CNdefRecord>("r");
        QTest::addColumn<int>("flags");
        QTest::newRow("short") << Uri << 0x10;
        // 255 is the largest payload length that fits in one byte, so this row and the next stand
        // on either side of the switch to the long form.
        QTest::newRow("255 bytes") << record(1, "U", QByteArray(), filled(255)) << 0x10;
        QTest::newRow("256 bytes") << record(1, "U", QByteArray(), filled(256)) << 0x00;
        QTest::newRow("chunked") << record(1, "U", QByteArray(), hex("01"), true) << 0x30;
        // The id alone is enough to set 0x08, though the id flag was left false.
        QTest::newRow("id") << record(1, "U", "i", hex("01")) << 0x18;
        QTest::newRow("id flag, empty id") << record(1, "U", QByteArray(), hex("01"), false, true)
                                           << 0x18;
        // 0x20 + 0x08 without 0x10, since 300 bytes need the long form.
        QTest::newRow("all") << record(1, "U", "i", filled(300), true, true) << 0x28;
    }
    void flags()
    {
        QFETCH(CNdefRecord, r);
        QFETCH(int, flags);
        QCOMPARE(r.flags(), flags);
    }

    void toByteArray_data()
    {
        QTest::addColumn<CNdefRecord>("r");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("bytes");
        // D1 is 0x80 + 0x40 + 0x10 + TNF 1. With only the begin bit it becomes 91, with only the
        // end bit 51; the other five bytes stay the same.
        QTest::newRow("uri alone") << Uri << 0xC0 << hex("D1 01 02 55 01 61");
        QTest::newRow("uri first") << Uri << 0x80 << hex("91 01 02 55 01 61");
        QTest::newRow("uri last") << Uri << 0x40 << hex("51 01 02 55 01 61");
        QTest::newRow("unknown") << record(5, QByteArray(), QByteArray(), hex("AA BB")) << 0
                                 << hex("15 00 02 AA BB");
        QTest::newRow("unknown alone") << record(5, QByteArray(), QByteArray(), hex("AA BB"))
                                       << 0xC0 << hex("D5 00 02 AA BB");
        // The type length must be 0 here even though the record was given a name, so "xy" appears
        // nowhere in the bytes.
        QTest::newRow("unchanged drops its name") << record(6, "xy", QByteArray(), hex("AA")) << 0
                                                  << hex("16 00 01 AA");
        // The long form has a four-byte payload length, high byte first: 00 00 01 00 is 256. The
        // header loses 0x10 and becomes C2.
        QTest::newRow("256-byte payload") << record(2, "a", QByteArray(), filled(256)) << 0xC0
                                          << hex("C2 01 00 00 01 00 61") + filled(256);
        QTest::newRow("255-byte payload") << record(2, "a", QByteArray(), filled(255)) << 0xC0
                                          << hex("D2 01 FF 61") + filled(255);
        // The id length comes after the payload length, and the id itself sits between the name
        // and the payload: 01 02 02, then 55, 69 64, 01 61.
        QTest::newRow("id with flag") << record(1, "U", "id", hex("01 61"), false, true) << 0xC0
                                      << hex("D9 01 02 02 55 69 64 01 61");
        // The id is never written without its length field and the IL bit.
        QTest::newRow("id without flag") << record(1, "U", "id", hex("01 61")) << 0xC0
                                         << hex("D9 01 02 02 55 69 64 01 61");
        QTest::newRow("flag without id") << record(1, "U", QByteArray(), hex("01 61"), false, true)
                                         << 0xC0 << hex("D9 01 02 00 55 01 61");
        // D8 instead of D0, and the fourth byte is the id length, present because of the flag
        // although it is zero.
        QTest::newRow("empty with id flag") << record(0, QByteArray(), QByteArray(), QByteArray(),
                                                      false, true)
                                            << 0xC0 << hex("D8 00 00 00");
        QTest::newRow("unknown with id") << record(5, QByteArray(), "i", hex("AA")) << 0
                                         << hex("1D 00 01 01 69 AA");
        QTest::newRow("chunked") << record(4, "x", QByteArray(), hex("AA"), true) << 0x80
                                 << hex("B4 01 01 78 AA");
        // Only MB and ME are taken from the flags; SR, IL, CF and TNF are the record's own.
        QTest::newRow("foreign flag bits") << record(2, "a", QByteArray(), filled(300)) << 0xFF
                                           << hex("C2 01 00 00 01 2C 61") + filled(300);
        // An Invalid record codes to no bytes at all, whatever name, id or payload it was given.
        QTest::newRow("invalid") << record(7, "x", "i", hex("AA")) << 0xC0 << QByteArray();
    }
    void toByteArray()
    {
        QFETCH(CNdefRecord, r);
        QFETCH(int, flags);
        QFETCH(QByteArray, bytes);
        QCOMPARE(r.toByteArray(flags), bytes);
    }

    void fromByteArray_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("offset");
        QTest::addColumn<CNdefRecord>("r");
        QTest::addColumn<int>("consumed");
        QTest::newRow("uri") << hex("D1 01 02 55 01 61") << 0 << Uri << 6;
        QTest::newRow("at an offset") << hex("AA D1 01 02 55 01 61 FF") << 1 << Uri << 6;
        // Nine bytes are one header byte, one type length, four payload length bytes, the name and
        // two payload bytes. The last D1 belongs to whatever follows and must not be counted.
        QTest::newRow("long form, short payload") << hex("C1 01 00 00 00 02 55 01 61 D1") << 0
                                                  << Uri << 9;
        // Read unsigned: a length above 2^31 is not negative but cut to the bytes present.
        QTest::newRow("huge payload length") << hex("C1 01 FF FF FF FF 55 01 61") << 0 << Uri << 9;
        // The header claims five payload bytes but one is there. The record keeps that one, and
        // the count stops at the end of the input rather than at the claimed length.
        QTest::newRow("payload cut off") << hex("D1 01 05 55 01") << 0
                                         << record(1, "U", QByteArray(), hex("01")) << 5;
        QTest::newRow("id") << hex("D9 01 02 02 55 69 64 01 61") << 0
                            << record(1, "U", "id", hex("01 61"), false, true) << 9;
        QTest::newRow("IL with empty id") << hex("D9 01 02 00 55 01 61") << 0
                                          << record(1, "U", QByteArray(), hex("01 61"), false, true)
                                          << 7;
        // Five id bytes are claimed and only 69 is left, so the id becomes "i" and nothing remains
        // for the payload.
        QTest::newRow("id cut off") << hex("D9 01 02 05 55 69") << 0
                                    << record(1, "U", "i", QByteArray(), false, true) << 6;
        QTest::newRow("chunked") << hex("B4 01 01 78 AA") << 0
                                 << record(4, "x", QByteArray(), hex("AA"), true) << 5;
        // The same rule as for building records: TNF 0 with payload bytes comes back as TNF 5.
        QTest::newRow("empty with payload") << hex("D0 00 02 AA BB") << 0
                                            << record(5, QByteArray(), QByteArray(), hex("AA BB"))
                                            << 5;
        // The two name bytes must be stepped over although TNF 5 has no use for a name; otherwise
        // 78 79 would end up in the payload.
        QTest::newRow("unknown with a type") << hex("15 02 01 78 79 AA") << 0
                                             << record(5, "xy", QByteArray(), hex("AA")) << 6;
        // A count of 0 tells a caller that no record was read, so a loop adding up counts can stop
        // here.
        QTest::newRow("TNF 7") << hex("D7 01 01 78 AA") << 0 << record(7, "x", QByteArray(),
                                                                       QByteArray())
                               << 0;
        // A header needs at least three bytes: flags, type length and payload length.
        QTest::newRow("two bytes") << hex("D1 01") << 0 << record(7, QByteArray(), QByteArray(),
                                                                  QByteArray())
                                   << 0;
        QTest::newRow("negative offset") << hex("D1 01 02 55 01 61") << -2
                                         << record(7, QByteArray(), QByteArray(), QByteArray()) << 0;
    }
    void fromByteArray()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, offset);
        QFETCH(CNdefRecord, r);
        QFETCH(int, consumed);
        // Starts at a value that no row expects, so a read that leaves the count unset fails.
        int used = -1;
        const CNdefRecord read = CNdefRecord::fromByteArray(data, offset, &used);
        // Compared field by field so that a failure shows which one differs.
        QCOMPARE(read.type(), r.type());
        QCOMPARE(read.id(), r.id());
        QCOMPARE(read.payload(), r.payload());
        QCOMPARE(read.isChunked(), r.isChunked());
        QCOMPARE(read.idFlag(), r.idFlag());
        QCOMPARE(used, consumed);
        // The count pointer may be left out, and the record read must not depend on it.
        QCOMPARE(CNdefRecord::fromByteArray(data, offset), read);
    }

    void roundTrip_data()
    {
        QTest::addColumn<CNdefRecord>("r");
        QTest::newRow("empty") << CNdefRecord();
        QTest::newRow("empty with id flag") << record(0, QByteArray(), QByteArray(), QByteArray(),
                                                      false, true);
        QTest::newRow("empty with id") << record(0, QByteArray(), "i", QByteArray(), false, true);
        for (int tnf = 1; tnf <= 6; ++tnf) {
            // Coding an Unchanged record drops its name, so a named one could not come back equal.
            // TNF 5 and 6 therefore get an empty name.
            const QByteArray name = tnf <= 4 ? QByteArray("type") : QByteArray();
            QTest::addRow("TNF %d", tnf) << record(tnf, name, QByteArray(), hex("01 02"));
            // The id flag is set along with the id because reading sets it from the header bit,
            // and the record must compare equal afterwards.
            QTest::addRow("TNF %d, id", tnf) << record(tnf, name, "id", hex("01"), false, true);
            QTest::addRow("TNF %d, IL, empty id", tnf)
                << record(tnf, name, QByteArray(), hex("01"), false, true);
            QTest::addRow("TNF %d, chunked, long", tnf)
                << record(tnf, name, "id", filled(1000), true, true);
        }
        QTest::newRow("255-byte name and id") << record(4, QByteArray(255, 'n'),
                                                        QByteArray(255, 'i'), filled(70), false, true);
    }
    void roundTrip()
    {
        QFETCH(CNdefRecord, r);
        for (int flags : {0x00, 0x80, 0x40, 0xC0}) {
            const QByteArray bytes = r.toByteArray(flags);
            int consumed = 0;
            QCOMPARE(CNdefRecord::fromByteArray(bytes, 0, &consumed), r);
            QCOMPARE(consumed, bytes.size());
            // The top two bits of the first byte must be exactly the ones passed in, while the
            // record read back is the same for all four combinations.
            QCOMPARE(quint8(bytes.at(0)) & 0xC0, flags);
        }
    }

    void ilWithEmptyIdCodesBack()
    {
        // Here the id flag has to carry the information: with an empty id, nothing else would
        // bring back the 0x08 bit and the zero length byte.
        const QByteArray bytes = hex("D9 01 02 00 55 01 61");
        QCOMPARE(CNdefRecord::fromByteArray(bytes, 0).toByteArray(0xC0), bytes);
    }

    void tooLongFieldsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("name") << QByteArray(256, 'n') << QByteArray();
        QTest::newRow("id") << QByteArray("U") << QByteArray(256, 'i');
        // Both lengths also pass 255 when cut to a byte, 1000 to 232 and 300 to 44, so a
        // truncating write would give a plausible but wrong record.
        QTest::newRow("both") << QByteArray(1000, 'n') << QByteArray(300, 'i');
    }
    void tooLongFieldsAreRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, id);
        const CNdefRecord refused(type(1, name), id, hex("01 61"), false, !id.isEmpty());
        // The constructor keeps nothing of a refused record; name, id and payload are all empty,
        // not just the TNF changed.
        QCOMPARE(refused, record(7, QByteArray(), QByteArray(), QByteArray()));
        QVERIFY(refused.toByteArray(0xC0).isEmpty());

        CNdefRecord viaSetters = Uri;
        viaSetters.setType(type(1, name));
        // In the "name" row this sets an empty id after the type was refused, and the record must
        // stay Invalid. In the "id" row the type is fine and this call does the refusing.
        viaSetters.setId(id);
        QCOMPARE(viaSetters.tnf(), CNdefRecordType::Invalid);
        QVERIFY(viaSetters.toByteArray(0xC0).isEmpty());
    }

    void longestFieldsAreKept()
    {
        const CNdefRecord r(type(4, QByteArray(255, 'n')), QByteArray(255, 'i'), hex("AA"), false,
                            true);
        QCOMPARE(r.tnf(), CNdefRecordType::ExternalType);
        const QByteArray bytes = r.toByteArray(0xC0);
        // DC is 0xC0 + 0x10 + 0x08 + TNF 4. The lengths follow as name FF, payload 01 and id FF,
        // so the total below is 4 + 255 + 255 + 1 = 515 bytes.
        QCOMPARE(bytes.left(4), hex("DC FF 01 FF"));
        QCOMPARE(bytes.size(), 4 + 255 + 255 + 1);
    }

    void payloadFromOffset_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("whole") << 0 << hex("01 02 03");
        QTest::newRow("tail") << 1 << hex("02 03");
        QTest::newRow("end") << 3 << QByteArray();
        QTest::newRow("beyond the end") << 7 << QByteArray();
        // A negative offset gives an empty payload, not the whole array.
        QTest::newRow("negative") << -1 << QByteArray();
    }
    void payloadFromOffset()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, payload);
        // This constructor takes the payload from the offset to the end of the array and has no id
        // argument, so the id flag can be true while the id is empty.
        const CNdefRecord r(hex("01 02 03"), CNdefRecordType::uriRecordType(), offset, true, true);
        QCOMPARE(r.payload(), payload);
        QCOMPARE(r.type(), CNdefRecordType::uriRecordType());
        QVERIFY(r.id().isEmpty());
        QVERIFY(r.isChunked());
        QVERIFY(r.idFlag());
    }

    void setters()
    {
        CNdefRecord r = Uri;
        r.setId("x");
        r.setIdFlag(true);
        r.setChuncked(true);
        r.appendPayload(hex("62"));
        QCOMPARE(r, record(1, "U", "x", hex("01 61 62"), true, true));
        // F9 is 0xC0 + 0x20 + 0x10 + 0x08 + TNF 1. The payload length is 3, which shows that the
        // appended byte is counted.
        QCOMPARE(r.toByteArray(0xC0), hex("F9 01 03 01 55 78 01 61 62"));
    }
};

QTEST_GUILESS_MAIN(TestCNdefRecord)
#include "tst_cndefrecord.moc"
