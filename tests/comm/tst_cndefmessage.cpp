/*
 * Checks CNdefMessage as a list of records and as a byte string. Writing must set the begin and
 * end flags by position in the list, and reading must step from record to record through complete,
 * damaged and cut data. The round trip joins the two directions, and the remaining tests cover
 * lookup, iteration and changes to the list. An index outside the list is not an error here:
 * depending on the call it gives a default record, appends or does nothing.
 */
#include "cndefmessage.h"

#include <QtTest>

Q_DECLARE_METATYPE(CNdefRecord)
Q_DECLARE_METATYPE(CNdefMessage)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Takes the TNF as a plain number, so the tests can also build records with the reserved value 7
// or with flags that do not match their content.
CNdefRecord record(int tnf, const QByteArray &name, const QByteArray &id,
                   const QByteArray &payload, bool chunked = false, bool idFlag = false)
{
    return CNdefRecord(CNdefRecordType(CNdefRecordType::NdefRecordTypeId(tnf), name), id, payload,
                       chunked, idFlag);
}

const CNdefRecord Uri = record(1, "U", QByteArray(), hex("01 61"));
const CNdefRecord Text = record(1, "T", QByteArray(), hex("02 65 6E 68 69"));
const CNdefRecord Unknown = record(5, QByteArray(), QByteArray(), hex("AA BB"));

} // namespace

class TestCNdefMessage : public QObject
{
    Q_OBJECT

private slots:
    void toByteArray_data()
    {
        QTest::addColumn<CNdefMessage>("message");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no records") << CNdefMessage() << QByteArray();
        // D1 is 80 (message begin) + 40 (message end) + 10 (one-byte payload length) + TNF 1. A
        // single record is first and last at once.
        QTest::newRow("one uri record") << CNdefMessage(Uri) << hex("D1 01 02 55 01 61");
        // The same record is written with 91 in first place and 51 in last place, so the flags
        // come from the position and not from the record.
        QTest::newRow("two uri records") << CNdefMessage({Uri, Uri})
                                         << hex("91 01 02 55 01 61 51 01 02 55 01 61");
        // The middle record has neither flag: 15 is just 10 + TNF 5. Its type length is 00, and
        // the payload follows the lengths directly.
        QTest::newRow("three records") << CNdefMessage({Uri, Unknown, Uri})
                                        << hex("91 01 02 55 01 61 15 00 02 AA BB 51 01 02 55 01 61");
        QTest::newRow("unknown alone") << CNdefMessage(Unknown) << hex("D5 00 02 AA BB");
        // The last argument is an offset: the payload starts at byte 1, so FF is not part of the
        // record.
        QTest::newRow("from bytes") << CNdefMessage(hex("FF 01 61"), CNdefRecordType::uriRecordType(), 1)
                                    << hex("D1 01 02 55 01 61");
    }
    void toByteArray()
    {
        QFETCH(CNdefMessage, message);
        QFETCH(QByteArray, bytes);
        QCOMPARE(message.toByteArray(), bytes);
    }

    void fromByteArray_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<CNdefRecord>>("records");
        QTest::newRow("one record") << hex("D1 01 02 55 01 61") << 0 << QList<CNdefRecord>{Uri};
        QTest::newRow("two records") << hex("91 01 02 55 01 61 51 01 02 55 01 61") << 0
                                     << QList<CNdefRecord>{Uri, Uri};
        QTest::newRow("at an offset") << hex("00 00 D1 01 02 55 01 61") << 2
                                      << QList<CNdefRecord>{Uri};
        QTest::newRow("two bytes") << hex("D1 01") << 0 << QList<CNdefRecord>();
        QTest::newRow("empty") << QByteArray() << 0 << QList<CNdefRecord>();
        // Two bytes cannot hold flags, type length and payload length. The fragment is left out,
        // and the record before it stays.
        QTest::newRow("2-byte fragment at the end") << hex("91 01 02 55 01 61 51 01") << 0
                                                    << QList<CNdefRecord>{Uri};
        // Each record is left by the bytes it occupies, not by the length of its own coding.
        QTest::newRow("long form, short payload") << hex("81 01 00 00 00 02 55 01 61 51 01 02 55 01 61")
                                                  << 0 << QList<CNdefRecord>{Uri, Uri};
        QTest::newRow("unknown with a type") << hex("95 02 02 78 79 AA BB 51 01 02 55 01 61") << 0
                                             << QList<CNdefRecord>{record(5, "xy", QByteArray(),
                                                                          hex("AA BB")),
                                                                   Uri};
        // D1 in the first record already says message end, yet reading goes on as long as bytes
        // follow.
        QTest::newRow("records after ME") << hex("D1 01 02 55 01 61 D1 01 02 55 01 61") << 0
                                          << QList<CNdefRecord>{Uri, Uri};
        // B1 has the chunk flag 20 set, and 56 is the closing chunk with TNF 6 and no type. They
        // stay two records with the payloads 01 and 61 and are not joined to 01 61.
        QTest::newRow("chunks stay apart") << hex("B1 01 01 55 01 56 00 01 61") << 0
                                           << QList<CNdefRecord>{record(1, "U", QByteArray(),
                                                                        hex("01"), true),
                                                                 record(6, QByteArray(),
                                                                        QByteArray(), hex("61"))};
        // 17 holds TNF 7. Reading ends there, so the well-formed record behind it is lost too,
        // while the one before it is kept.
        QTest::newRow("TNF 7 stops") << hex("91 01 02 55 01 61 17 00 00 51 01 02 55 01 61") << 0
                                     << QList<CNdefRecord>{Uri};
        // The length says 9, but one payload byte is left. The record is kept with that byte,
        // unlike a fragment too short for its header.
        QTest::newRow("last record cut off") << hex("91 01 02 55 01 61 51 01 09 55 01") << 0
                                             << QList<CNdefRecord>{Uri, record(1, "U", QByteArray(),
                                                                               hex("01"))};
        QTest::newRow("negative offset") << hex("D1 01 02 55 01 61") << -1 << QList<CNdefRecord>();
        QTest::newRow("offset beyond the end") << hex("D1 01 02 55 01 61") << 9
                                               << QList<CNdefRecord>();
    }
    void fromByteArray()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, offset);
        QFETCH(QList<CNdefRecord>, records);
        const CNdefMessage message = CNdefMessage::fromByteArray(data, offset);
        QCOMPARE(message.records(), records);
        // A message without records is not valid, so isValid() also tells whether anything could
        // be read.
        QCOMPARE(message.isValid(), !records.isEmpty());
    }

    void roundTrip()
    {
        // The records differ in what decides their coding: 300 payload bytes need the four-byte
        // length, FF 80 must survive unchanged, one payload is empty, and one record has the ID
        // flag set with an empty ID.
        const CNdefMessage message({Uri, record(2, "text/plain", "id", QByteArray(300, 'x'), false, true),
                                    record(4, "morvane.org:devinfo", QByteArray(), hex("00 FF 80")),
                                    Unknown, record(3, "http://a", QByteArray(), QByteArray(), true),
                                    record(1, "T", QByteArray(), hex("02"), false, true), Text});
        QCOMPARE(CNdefMessage::fromByteArray(message.toByteArray(), 0), message);
    }

    void iteration()
    {
        const CNdefMessage message({Uri, Text});
        QList<CNdefRecord> seen;
        for (const CNdefRecord &r : message)
            seen.append(r);
        // The extra parentheses are needed because the preprocessor would take the comma inside
        // the braces as separating macro arguments.
        QCOMPARE(seen, (QList<CNdefRecord>{Uri, Text}));
        QCOMPARE(message.count(), 2);
    }

    void lookups()
    {
        const CNdefRecord withId = record(1, "U", "second", hex("01 62"), false, true);
        const CNdefMessage message({Uri, withId, Text, record(1, "U", "second", hex("01 63"))});
        // The argument type selects the lookup: an int is a position, a QByteArray is an ID and a
        // record type gives a list of all matches.
        QCOMPARE(message.record(1), withId);
        QCOMPARE(message.record(5).tnf(), CNdefRecordType::Empty);
        QCOMPARE(message.record(-1), CNdefRecord());
        // Two records have the ID "second", and the earlier one is returned. Both also count in
        // the search for URI records, which makes 3 together with Uri.
        QCOMPARE(message.record(QByteArray("second")), withId);
        QCOMPARE(message.record(QByteArray("none")), CNdefRecord());
        QCOMPARE(message.record(CNdefRecordType::uriRecordType()).size(), 3);
        QCOMPARE(message.record(CNdefRecordType::textRecordType()), QList<CNdefRecord>{Text});
        QVERIFY(message.record(CNdefRecordType::smartPosterRecordType()).isEmpty());
    }

    void insertRecord_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("position");
        QTest::newRow("front") << 0 << 0;
        QTest::newRow("middle") << 1 << 1;
        // The message starts with two records, so 0 and 1 are the positions in front of one. Any
        // other index tested, negative ones included, puts the record at the end, at position 2.
        QTest::newRow("count appends") << 2 << 2;
        QTest::newRow("-1 appends") << -1 << 2;
        QTest::newRow("far appends") << 99 << 2;
    }
    void insertRecord()
    {
        QFETCH(int, index);
        QFETCH(int, position);
        CNdefMessage message({Uri, Uri});
        message.insertRecord(Text, index);
        QCOMPARE(message.count(), 3);
        QCOMPARE(message.record(position), Text);
    }

    void changesOutsideTheListDoNothing()
    {
        const CNdefMessage original({Uri, Text});
        CNdefMessage message = original;
        message.removeRecord(5);
        message.removeRecord(-1);
        // Index 2 equals the count. insertRecord() would append there, but setRecord() only
        // replaces a record that exists.
        message.setRecord(Unknown, 2);
        message.setRecord(Unknown, -1);
        QCOMPARE(message, original);

        // The same calls with valid indexes do take effect: Uri, Text becomes Uri, Unknown, and
        // removing index 0 moves Unknown to the front.
        message.setRecord(Unknown, 1);
        QCOMPARE(message.record(1), Unknown);
        message.removeRecord(0);
        QCOMPARE(message.records(), QList<CNdefRecord>{Unknown});
        message.appendRecord(Uri);
        QCOMPARE(message.records(), (QList<CNdefRecord>{Unknown, Uri}));
    }

    void isValid()
    {
        QVERIFY(!CNdefMessage().isValid());
        QVERIFY(CNdefMessage(Uri).isValid());
        // A default record has the TNF Empty and still counts as a record, so the message is
        // valid. In the next check a single record with TNF 7 makes the whole message invalid.
        QVERIFY(CNdefMessage(CNdefRecord()).isValid());
        QVERIFY(!CNdefMessage({Uri, record(7, QByteArray(), QByteArray(), QByteArray())}).isValid());
    }
};

QTEST_GUILESS_MAIN(TestCNdefMessage)
#include "tst_cndefmessage.moc"
