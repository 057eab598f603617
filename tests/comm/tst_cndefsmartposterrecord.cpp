/*
 * Checks the Smart Poster, a record whose payload is itself a coded NDEF message. The tests build
 * posters from a URI alone, with a title or with a list of records, and look at the embedded
 * bytes, where the URI record comes last. Reading the payload back as a message must give the same
 * records in the same order. The small action, size and type records that can go inside are
 * checked on their own at the end.
 */
#include "cndefmessage.h"
#include "cndefrecord.h"

#include <QtTest>

Q_DECLARE_METATYPE(CNdefRecord)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Collects the first byte of each record by stepping through the message with the byte count that
// reading reports. The top two bits of these bytes show which record is marked first and which
// last.
QList<int> headers(const QByteArray &message)
{
    QList<int> result;
    int pos = 0;
    while (pos < message.size()) {
        int consumed = 0;
        CNdefRecord::fromByteArray(message, pos, &consumed);
        // A count of 0 would leave the position where it is and the loop would never end.
        if (consumed <= 0)
            break;
        result.append(quint8(message.at(pos)));
        pos += consumed;
    }
    return result;
}

const QString Uri = QStringLiteral("http://www.a");

} // namespace

class TestCNdefSmartPosterRecord : public QObject
{
    Q_OBJECT

private slots:
    void uriOnly()
    {
        const CNdefRecord r = CNdefRecord::createSmartPosterRecord(Uri);
        QCOMPARE(r.type(), CNdefRecordType::smartPosterRecordType());
        QCOMPARE(r.payload(), hex("D1 01 02 55 01 61"));
        // An empty list must give the same poster as no list.
        QCOMPARE(CNdefRecord::createSmartPosterRecord(Uri, QList<CNdefRecord>()), r);
    }

    void withTitle()
    {
        const CNdefRecord r = CNdefRecord::createSmartPosterRecord(Uri, QStringLiteral("hi"),
                                                                   QStringLiteral("en"),
                                                                   CNdefRecord::Utf8);
        // The title comes first with only the begin bit (91), the URI last with only the end bit
        // (51). The title's payload length 05 is one status byte, two for "en" and two for "hi".
        QCOMPARE(r.payload(), hex("91 01 05 54 02 65 6E 68 69 51 01 02 55 01 61"));
    }

    void withRecords()
    {
        // The "e" stands in a literal of its own because a hex escape takes every hex digit after
        // it, and \x9Fe would be read as one number.
        const QList<CNdefRecord> records{
            CNdefRecord::createTextRecord(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"),
                                          QStringLiteral("de"), CNdefRecord::Utf16),
            CNdefRecord::createSpActionRecord(CNdefRecord::ActionSave),
            CNdefRecord::createSpSizeRecord(0x01020304),
            CNdefRecord::createSpTypeRecord(QStringLiteral("text/html")),
        };
        const CNdefRecord r = CNdefRecord::createSmartPosterRecord(Uri, records);
        // Five records: 91 opens the message, 11 has neither bit set, and 51 closes it with the
        // URI.
        QCOMPARE(headers(r.payload()), (QList<int>{0x91, 0x11, 0x11, 0x11, 0x51}));

        // The payload reads back as a message: the given records, then the URI record.
        const CNdefMessage embedded = CNdefMessage::fromByteArray(r.payload(), 0);
        QCOMPARE(embedded.records(), records + QList<CNdefRecord>{CNdefRecord::createUriRecord(Uri)});
        QCOMPARE(CNdefRecord::textText(embedded.record(0).payload()),
                 QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));

        // And the poster itself survives a message round trip.
        const CNdefMessage message(r);
        QCOMPARE(CNdefMessage::fromByteArray(message.toByteArray(), 0), message);
    }

    void parts_data()
    {
        QTest::addColumn<CNdefRecord>("r");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("action") << CNdefRecord::createSpActionRecord(CNdefRecord::ActionEdit)
                                << QByteArray("act") << hex("02");
        // The action byte is written as given, even when it is no named action.
        QTest::newRow("any action byte") << CNdefRecord::createSpActionRecord(
            CNdefRecord::NdefRecordAction(0xFF)) << QByteArray("act") << hex("FF");
        // Four bytes, high byte first. The value is above 2^31, so a signed conversion on the way
        // would show.
        QTest::newRow("size") << CNdefRecord::createSpSizeRecord(0xA1B2C3D4) << QByteArray("s")
                              << hex("A1 B2 C3 D4");
        QTest::newRow("zero size") << CNdefRecord::createSpSizeRecord(0) << QByteArray("s")
                                   << hex("00 00 00 00");
        // The type text is coded in UTF-8, two bytes for the umlaut, whereas a MIME record's type
        // name is Latin-1.
        QTest::newRow("type") << CNdefRecord::createSpTypeRecord(QString::fromUtf8("text/\xC3\xA4"))
                              << QByteArray("t") << hex("74 65 78 74 2F C3 A4");
    }
    void parts()
    {
        QFETCH(CNdefRecord, r);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, payload);
        QCOMPARE(r.tnf(), CNdefRecordType::WellKnown);
        QCOMPARE(r.typeName(), name);
        QCOMPARE(r.payload(), payload);
    }
};

QTEST_GUILESS_MAIN(TestCNdefSmartPosterRecord)
#include "tst_cndefsmartposterrecord.moc"
