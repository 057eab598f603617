/*
 * Checks that a MIME type and a byte array become one media-type record, with the type coded in
 * Latin-1 and the data left untouched. Table rows spell out the whole coded message, which is
 * compared byte for byte and then read back into an equal message. Two more cases cover a payload
 * too long for the one-byte length and a type too long to code at all.
 */
#include "cndefmessage.h"
#include "cndefmimerecord.h"
#include "cndefrecord.h"

#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestCNdefMimeRecord : public QObject
{
    Q_OBJECT

private slots:
    void create_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text/plain") << "text/plain" << QByteArray("hi")
                                    << hex("D2 0A 02") + "text/plain" + "hi";
        QTest::newRow("binary data unchanged") << "application/octet-stream" << hex("00 80 FF C3")
                                               << hex("D2 18 04") + "application/octet-stream"
                                                      + hex("00 80 FF C3");
        QTest::newRow("no data") << "a/b" << QByteArray() << hex("D2 03 00") + "a/b";
        // In Latin-1 the umlaut is the single byte E4, so the type length is 3; in UTF-8 it would
        // be 4.
        QTest::newRow("latin-1 type") << QString::fromUtf8("x/\xC3\xA4") << QByteArray("d")
                                      << hex("D2 03 01 78 2F E4 64");
    }
    void create()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, bytes);
        const CNdefRecord r = CNdefRecord::createMimeRecord(type, data);
        QCOMPARE(r.tnf(), CNdefRecordType::MediaType);
        QCOMPARE(r.typeName(), type.toLatin1());
        QCOMPARE(r.payload(), data);
        const CNdefMessage message(r);
        QCOMPARE(message.toByteArray(), bytes);
        QCOMPARE(CNdefMessage::fromByteArray(bytes, 0), message);
    }

    void longDataUsesTheLongForm()
    {
        const QByteArray data(70000, char(0xA5));
        const CNdefRecord r = CNdefRecord::createMimeRecord(QStringLiteral("a/b"), data);
        const QByteArray bytes = r.toByteArray(0xC0);
        // 70000 is 0x00011170, written as four bytes, and the header is C2 rather than D2 because
        // the short-record bit is clear.
        QCOMPARE(bytes.left(6), hex("C2 03 00 01 11 70"));
        QCOMPARE(CNdefRecord::fromByteArray(bytes, 0), r);
    }

    void tooLongTypeIsRefused()
    {
        // The type length field is one byte, so 255 is the longest name it can state.
        const CNdefRecord r = CNdefRecord::createMimeRecord(QString(256, QLatin1Char('m')), "x");
        QCOMPARE(r.tnf(), CNdefRecordType::Invalid);
        QVERIFY(r.toByteArray(0xC0).isEmpty());
        QVERIFY(!CNdefMessage(r).isValid());
    }
};

QTEST_GUILESS_MAIN(TestCNdefMimeRecord)
#include "tst_cndefmimerecord.moc"
