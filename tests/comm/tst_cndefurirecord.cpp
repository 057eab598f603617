/*
 * Checks both directions of the abbreviation that shortens a URI record: the first payload byte is
 * a code for a known beginning, and the rest of the URI follows as UTF-8. One table sends URIs
 * through record creation and message encoding and then rebuilds them from the payload. A second
 * asks for the beginning that belongs to valid, unknown and absent codes. The last test walks
 * codes 1 to 35, so that creation and lookup are held to the same table.
 */
#include "cndefmessage.h"
#include "cndefrecord.h"
#include "cndefurirecord.h"

#include <QSet>
#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces in the literals only group
    // the bytes.
    return QByteArray::fromHex(text);
}

} // namespace

class TestCNdefUriRecord : public QObject
{
    Q_OBJECT

private slots:
    void create_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("http://www.") << "http://www.a" << hex("01 61");
        QTest::newRow("longer abbreviation wins") << "https://www.x.org" << hex("02") + "x.org";
        QTest::newRow("https://") << "https://x.org" << hex("04") + "x.org";
        QTest::newRow("capital scheme") << "HTTP://WWW.X" << hex("00") + "HTTP://WWW.X";
        QTest::newRow("no known beginning") << "device" << hex("00") + "device";
        QTest::newRow("empty") << "" << hex("00");
        QTest::newRow("abbreviation only") << "tel:" << hex("05");
        QTest::newRow("urn:epc:id: beats urn:epc: and urn:") << "urn:epc:id:1" << hex("1E 31");
        QTest::newRow("urn:epc:") << "urn:epc:x" << hex("22 78");
        QTest::newRow("urn:nfc:") << "urn:nfc:sn" << hex("23 73 6E");
        QTest::newRow("ftp://anonymous") << "ftp://anonymous:anonymous@h" << hex("07 68");
        QTest::newRow("non-ascii rest") << QString::fromUtf8("mailto:j\xC3\xBC") << hex("06 6A C3 BC");
    }
    void create()
    {
        QFETCH(QString, uri);
        QFETCH(QByteArray, payload);
        const CNdefRecord r = CNdefRecord::createUriRecord(uri);
        QCOMPARE(r.type(), CNdefRecordType::uriRecordType());
        QCOMPARE(r.payload(), payload);
        // Header byte, type length 1, payload length, type "U", payload. The length is a single
        // byte here, so a new row must keep its payload below 256 bytes.
        QCOMPARE(CNdefMessage(r).toByteArray(), hex("D1 01") + char(payload.size()) + "U" + payload);
        // The abbreviation and the rest give back the whole URI.
        QCOMPARE(QString::fromLatin1(CNdefRecord::uriProtocol(payload))
                     + QString::fromUtf8(payload.mid(1)),
                 uri);
    }

    void protocol_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("abbreviation");
        QTest::newRow("0x00") << hex("00 61") << QByteArray();
        QTest::newRow("0x01") << hex("01 61") << QByteArray("http://www.");
        QTest::newRow("0x23") << hex("23") << QByteArray("urn:nfc:");
        // 0x24 is 36, the first code behind the table. 0x80 and 0xFF are negative where char is
        // signed and must not become a negative index.
        QTest::newRow("0x24") << hex("24") << QByteArray();
        QTest::newRow("0x80") << hex("80") << QByteArray();
        QTest::newRow("0xFF") << hex("FF") << QByteArray();
        QTest::newRow("empty payload") << QByteArray() << QByteArray();
    }
    void protocol()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, abbreviation);
        QCOMPARE(CNdefRecord::uriProtocol(payload), abbreviation);
    }

    // Every abbreviation is distinct and chosen for a URI that begins with it.
    void abbreviationTable()
    {
        QSet<QByteArray> seen;
        for (int code = 1; code <= 35; ++code) {
            const QByteArray abbreviation = CNdefUriRecord::abbreviation(code);
            QVERIFY(!abbreviation.isEmpty());
            QVERIFY(!seen.contains(abbreviation));
            seen.insert(abbreviation);
            // A beginning may itself start with a shorter one, as "urn:epc:id:" does with "urn:",
            // so this also proves that the longest match is taken for each code.
            const CNdefRecord r = CNdefRecord::createUriRecord(QString::fromLatin1(abbreviation)
                                                               + QStringLiteral("rest"));
            QCOMPARE(int(quint8(r.payload().at(0))), code);
            QCOMPARE(r.payload().mid(1), QByteArray("rest"));
        }
        QVERIFY(CNdefUriRecord::abbreviation(0).isEmpty());
        QVERIFY(CNdefUriRecord::abbreviation(36).isEmpty());
        QCOMPARE(CNdefUriRecord::abbreviation(35), QByteArray("urn:nfc:"));
        QCOMPARE(CNdefUriRecord::abbreviation(7), QByteArray("ftp://anonymous:anonymous@"));
    }
};

QTEST_GUILESS_MAIN(TestCNdefUriRecord)
#include "tst_cndefurirecord.moc"
