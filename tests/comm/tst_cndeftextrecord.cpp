/*
 * Checks text records, whose payload is a status byte, a locale and the text in UTF-8 or UTF-16.
 * The first table fixes the payload bytes for given text, locale and codec. The round trip then
 * sends difficult texts through a whole coded message and takes text and locale out again. The
 * last table hands hand-made payloads, many of them cut short, directly to the two reading
 * functions.
 */
#include "cndefmessage.h"
#include "cndefrecord.h"
#include "cndeftextrecord.h"

#include <QtTest>

// Lets the codec enum be a test column.
Q_DECLARE_METATYPE(CNdefRecord::NdefRecordTextCodec)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestCNdefTextRecord : public QObject
{
    Q_OBJECT

private slots:
    void create_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<CNdefRecord::NdefRecordTextCodec>("codec");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("utf-8") << "hi" << "en" << CNdefRecord::Utf8 << hex("02 65 6E 68 69");
        // The status byte 82 is 0x80 for UTF-16 plus the locale length 2. The text is written high
        // byte first and without a byte-order mark.
        QTest::newRow("utf-16") << "hi" << "en" << CNdefRecord::Utf16
                                << hex("82 65 6E 00 68 00 69");
        // "de-DE-1" is cut to "de-DE", and the status byte must state the cut length: 0x80 + 5 =
        // 85.
        QTest::newRow("locale cut to five") << "x" << "de-DE-1" << CNdefRecord::Utf16
                                            << hex("85 64 65 2D 44 45 00 78");
        QTest::newRow("no locale") << "x" << "" << CNdefRecord::Utf8 << hex("00 78");
        QTest::newRow("empty text") << "" << "en" << CNdefRecord::Utf8 << hex("02 65 6E");
        QTest::newRow("umlaut utf-8") << QString::fromUtf8("\xC3\xBC") << "de" << CNdefRecord::Utf8
                                      << hex("02 64 65 C3 BC");
        QTest::newRow("umlaut utf-16") << QString::fromUtf8("\xC3\xBC") << "de" << CNdefRecord::Utf16
                                       << hex("82 64 65 00 FC");
    }
    void create()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(CNdefRecord::NdefRecordTextCodec, codec);
        QFETCH(QByteArray, payload);
        const CNdefRecord r = CNdefRecord::createTextRecord(text, locale, codec);
        QCOMPARE(r.type(), CNdefRecordType::textRecordType());
        QCOMPARE(r.payload(), payload);
        QVERIFY(r.id().isEmpty());
        // Both ways of creating the record must agree.
        QCOMPARE(CNdefTextRecord::create(text, locale, codec), r);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<CNdefRecord::NdefRecordTextCodec>("codec");
        // These cover text that is easily damaged: characters of two and three UTF-8 bytes, one
        // that needs a surrogate pair in UTF-16, a leading byte-order mark that must not be
        // stripped, a zero that must not end the text, and no text at all.
        const QString samples[] = {
            QStringLiteral("Pressure sensor"),
            QString::fromUtf8("Druck \xC3\xBC\xC3\x9F \xE2\x82\xAC"),
            QString::fromUtf8("\xF0\x9F\x94\xA7 wrench"),
            QString(QChar(0xFEFF)) + QStringLiteral("starts with a byte-order mark"),
            QStringLiteral("zero") + QChar(0) + QStringLiteral("inside"),
            QString(),
        };
        // The bound is the number of samples and has to change with the array.
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("utf-8 %d", i) << samples[i] << "de" << CNdefRecord::Utf8;
            // "en-US" has exactly five characters, the longest locale that is kept whole; a longer
            // one would fail the locale comparison.
            QTest::addRow("utf-16 %d", i) << samples[i] << "en-US" << CNdefRecord::Utf16;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(CNdefRecord::NdefRecordTextCodec, codec);
        const CNdefRecord r = CNdefRecord::createTextRecord(text, locale, codec);
        const CNdefRecord read = CNdefMessage::fromByteArray(CNdefMessage(r).toByteArray(), 0).record(0);
        QCOMPARE(read, r);
        QCOMPARE(CNdefRecord::textText(read.payload()), text);
        QCOMPARE(CNdefRecord::textLocale(read.payload()), locale.toLatin1());
    }

    // Payloads that end early give what is there and nothing beyond.
    void shortPayloads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
        QTest::newRow("status only") << hex("05") << QByteArray() << QString();
        // The status byte claims 63 locale bytes but two follow, so those two are the locale and
        // no text is left.
        QTest::newRow("locale cut off") << hex("3F 65 6E") << QByteArray("en") << QString();
        QTest::newRow("exactly the locale") << hex("02 65 6E") << QByteArray("en") << QString();
        // Of 00 41 00 the first two bytes give "A"; the last is half a character and is ignored.
        QTest::newRow("odd utf-16 byte dropped") << hex("80 00 41 00") << QByteArray() << "A";
        // E2 82 begins a three-byte character. The two bytes together give one replacement
        // character, not two.
        QTest::newRow("utf-8 sequence cut off") << hex("00 41 E2 82") << QByteArray()
                                                << QLatin1Char('A') + QString(QChar(0xFFFD));
        // Both marks are kept as characters, so the decoder may not swallow even the first.
        QTest::newRow("two byte-order marks") << hex("00 EF BB BF EF BB BF") << QByteArray()
                                              << QString(2, QChar(0xFEFF));
        QTest::newRow("invalid utf-8") << hex("00 FF 41") << QByteArray()
                                       << QString(QChar(0xFFFD)) + QLatin1Char('A');
    }
    void shortPayloads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QCOMPARE(CNdefRecord::textLocale(payload), locale);
        QCOMPARE(CNdefRecord::textText(payload), text);
    }
};

QTEST_GUILESS_MAIN(TestCNdefTextRecord)
#include "tst_cndeftextrecord.moc"
