/*
 * Checks how a generic control record is put together from a target, an action and a data record,
 * and how these are read back out of its payload. The payload is a configuration byte followed by
 * complete NDEF records of the types "t", "a" and "d", which in turn embed the caller's records.
 * Creation is compared with exact bytes, while the reading tests feed handmade payloads that are
 * doubled, cut short or filled with other types. Two results must be kept apart: creation answers
 * an unsuitable target with a record of type Invalid, and a getter that finds nothing returns a
 * default record.
 */
#include "cndefgenericcontrolrecord.h"
#include "cndefmessage.h"
#include "cndefrecord.h"

#include <QtTest>

// QtTest stores table values in a QVariant, so the type has to be known to the meta-type system
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(CNdefRecord)

namespace {

// fromHex() skips the blanks, so the byte strings can be grouped for reading.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Wraps a raw payload in a generic control record without going through
// createGenericControlRecord(), which is how payloads that function would not produce reach the
// getters.
CNdefRecord gcWith(const QByteArray &payload)
{
    return CNdefRecord(CNdefRecordType::genericControlRecordType(), QByteArray(), payload, false,
                       false);
}

const CNdefRecord Uri = CNdefRecord::createUriRecord(QStringLiteral("http://www.a"));
const CNdefRecord Text = CNdefRecord::createTextRecord(QStringLiteral("hi"), QStringLiteral("en"),
                                                       CNdefRecord::Utf8);
// The expected result when creation refuses a target. It is not the default record, which stands
// for a part that is left out or not found.
const CNdefRecord Invalid(CNdefRecordType(CNdefRecordType::Invalid, QByteArray()), QByteArray(),
                          QByteArray(), false, false);

// Configuration 00, target "http://www.a", numeric action 01, data text "hi" in "en".
const char *const FullPayload = "00 D1 01 06 74 D1 01 02 55 01 61"
                                " D1 01 02 61 01 01"
                                " D1 01 09 64 D1 01 05 54 02 65 6E 68 69";

} // namespace

class TestCNdefGenericControlRecord : public QObject
{
    Q_OBJECT

private slots:
    void create()
    {
        const CNdefRecord gc = CNdefRecord::createGenericControlRecord(0x00, Uri,
                                                                       CNdefRecord::ActionSave, Text);
        QCOMPARE(gc.type(), CNdefRecordType::genericControlRecordType());
        QCOMPARE(gc.payload(), hex(FullPayload));
        QCOMPARE(CNdefRecord::getGcTargetRecord(gc), Uri);
        // The numeric action comes back as the whole action record, type "a" with payload 01 01,
        // and not as the bare number.
        QCOMPARE(CNdefRecord::getGcActionRecord(gc),
                 CNdefRecord::createGcActionRecord(CNdefRecord::ActionSave));
        QCOMPARE(CNdefRecord::getGcDataRecord(gc), Text);
    }

    void createWithActionRecord()
    {
        // This overload takes a record as action. The flag byte 00 in front of it says that a
        // record follows, where 01 announces a numeric code, so the action payload has 1 + 6 = 7
        // bytes. Here the action comes back as the embedded record itself.
        const CNdefRecord gc = CNdefRecord::createGenericControlRecord(0x05, Text, Uri, CNdefRecord());
        QCOMPARE(gc.payload(), hex("05 D1 01 09 74 D1 01 05 54 02 65 6E 68 69"
                                   " D1 01 07 61 00 D1 01 02 55 01 61"));
        QCOMPARE(CNdefRecord::getGcTargetRecord(gc), Text);
        QCOMPARE(CNdefRecord::getGcActionRecord(gc), Uri);
        QCOMPARE(CNdefRecord::getGcDataRecord(gc), CNdefRecord());
    }

    void optionalPartsLeftOut()
    {
        // A default record as action or data means that the part is not written at all: the
        // payload ends after the target, with no empty "a" or "d" record.
        const CNdefRecord gc = CNdefRecord::createGenericControlRecord(0x01, Uri, CNdefRecord(),
                                                                       CNdefRecord());
        QCOMPARE(gc.payload(), hex("01 D1 01 06 74 D1 01 02 55 01 61"));
        QCOMPARE(CNdefRecord::getGcActionRecord(gc), CNdefRecord());
    }

    void parts_data()
    {
        QTest::addColumn<CNdefRecord>("r");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("target") << CNdefRecord::createGcTargetRecord(Uri) << QByteArray("t")
                                << hex("D1 01 02 55 01 61");
        // The flag 01 is followed by the action code, 02 for ActionEdit. The row below has the
        // flag 00 and a complete record instead.
        QTest::newRow("numeric action") << CNdefRecord::createGcActionRecord(CNdefRecord::ActionEdit)
                                        << QByteArray("a") << hex("01 02");
        QTest::newRow("record action") << CNdefRecord::createGcActionRecord(Uri) << QByteArray("a")
                                       << hex("00 D1 01 02 55 01 61");
        QTest::newRow("data") << CNdefRecord::createGcDataRecord(Text) << QByteArray("d")
                              << hex("D1 01 05 54 02 65 6E 68 69");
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

    void targetMustBeTextOrUri_data()
    {
        QTest::addColumn<CNdefRecord>("target");
        QTest::newRow("mime") << CNdefRecord::createMimeRecord(QStringLiteral("text/plain"), "x");
        // A smart poster holds a URI but has a type of its own, so it is refused as a target like
        // the MIME record.
        QTest::newRow("smart poster") << CNdefRecord::createSmartPosterRecord(QStringLiteral("tel:1"));
        QTest::newRow("default") << CNdefRecord();
    }
    void targetMustBeTextOrUri()
    {
        QFETCH(CNdefRecord, target);
        QCOMPARE(CNdefRecord::createGcTargetRecord(target), Invalid);
        // Both overloads, with a numeric action and with an action record, must pass the refusal
        // on instead of building a record without a target.
        QCOMPARE(CNdefRecord::createGenericControlRecord(0, target, CNdefRecord::ActionDo, Text),
                 Invalid);
        QCOMPARE(CNdefRecord::createGenericControlRecord(0, target, Uri, Text), Invalid);
    }

    // Embedded payloads are copied byte for byte, whatever their values.
    void bytesAboveAsciiAreKept_data()
    {
        QTest::addColumn<CNdefRecord>("embedded");
        // The payload includes 00 and FF, so a copy that stops at a zero byte or goes through a
        // text conversion would change it.
        QTest::newRow("uri bytes") << CNdefRecord(CNdefRecordType::uriRecordType(), QByteArray(),
                                                  hex("04 C3 BC 80 FF 00 7F"), false, false);
        // The literal is split before "e" because a hex escape takes in every hex digit that
        // follows: \x9F and e would otherwise be read as one number.
        QTest::newRow("utf-16 text") << CNdefRecord::createTextRecord(
            QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), QStringLiteral("de"),
            CNdefRecord::Utf16);
        QTest::newRow("utf-8 text") << CNdefRecord::createTextRecord(
            QString::fromUtf8("\xC3\xBC\xE2\x82\xAC"), QStringLiteral("de"), CNdefRecord::Utf8);
    }
    void bytesAboveAsciiAreKept()
    {
        QFETCH(CNdefRecord, embedded);
        // The record passes once through each role, as target, data and action, because each
        // getter finds its part separately. Parts that are not under test are default records,
        // apart from the target, which creation requires.
        const CNdefRecord target = CNdefRecord::getGcTargetRecord(
            CNdefRecord::createGenericControlRecord(0, embedded, CNdefRecord(), CNdefRecord()));
        QCOMPARE(target, embedded);
        const CNdefRecord data = CNdefRecord::getGcDataRecord(
            CNdefRecord::createGenericControlRecord(0, Uri, CNdefRecord(), embedded));
        QCOMPARE(data, embedded);
        const CNdefRecord action = CNdefRecord::getGcActionRecord(
            CNdefRecord::createGenericControlRecord(0, Uri, embedded, CNdefRecord()));
        QCOMPARE(action, embedded);
        // The text is decoded only for text records, since the URI payload has no language code to
        // split off.
        if (embedded.type() == CNdefRecordType::textRecordType())
            QCOMPARE(CNdefRecord::textText(target.payload()), CNdefRecord::textText(embedded.payload()));
    }

    void nothingToFind_data()
    {
        QTest::addColumn<CNdefRecord>("gc");
        const QByteArray full = hex(FullPayload);
        // The payload is complete and well formed, so it can only be the record type that makes
        // the getters refuse it.
        QTest::newRow("not Gc") << CNdefRecord(CNdefRecordType::smartPosterRecordType(), QByteArray(),
                                               full, false, false);
        QTest::newRow("empty payload") << gcWith(QByteArray());
        // mid(1) leaves out the second configuration byte, so the payload holds two targets, two
        // actions and two data records. A part that occurs twice counts as not found; neither the
        // first nor the last is chosen.
        QTest::newRow("twice") << gcWith(full + full.mid(1));
        // D2 marks the embedded records as MIME (TNF 2). All lengths fit, 5 bytes in "t" and "d"
        // and 1 + 5 in "a", so the records are turned down for their type alone.
        QTest::newRow("embedded mime") << gcWith(hex("00 D1 01 05 74 D2 01 01 78 41"
                                                     " D1 01 05 64 D2 01 01 78 41"
                                                     " D1 01 06 61 00 D2 01 01 78 41"));
    }
    void nothingToFind()
    {
        QFETCH(CNdefRecord, gc);
        QCOMPARE(CNdefRecord::getGcTargetRecord(gc), CNdefRecord());
        QCOMPARE(CNdefRecord::getGcActionRecord(gc), CNdefRecord());
        QCOMPARE(CNdefRecord::getGcDataRecord(gc), CNdefRecord());
    }

    // A payload cut anywhere is never read beyond its end: the getters give a default record
    // or the embedded record with the bytes that are there.
    void cutPayloads()
    {
        const QByteArray full = hex(FullPayload);
        // The sizes run from 0 to the full 30 bytes, so the cut falls once at each position,
        // within headers as well as payloads.
        for (int size = 0; size <= full.size(); ++size) {
            const CNdefRecord gc = gcWith(full.left(size));
            const CNdefRecord target = CNdefRecord::getGcTargetRecord(gc);
            const CNdefRecord action = CNdefRecord::getGcActionRecord(gc);
            const CNdefRecord data = CNdefRecord::getGcDataRecord(gc);
            // A cut after 10 bytes ends behind the prefix byte 01 of the URI. A target with the
            // payload 01 is accepted there, because it is the start of 01 61, but a different byte
            // or type is not.
            QVERIFY(target == CNdefRecord()
                    || (target.type() == Uri.type() && Uri.payload().startsWith(target.payload())));
            // A numeric action has no partial form: it is either the complete record or the
            // default one.
            QVERIFY(action == CNdefRecord()
                    || action == CNdefRecord::createGcActionRecord(CNdefRecord::ActionSave));
            QVERIFY(data == CNdefRecord()
                    || (data.type() == Text.type() && Text.payload().startsWith(data.payload())));
        }
    }

    void actionNearTheEnd_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<CNdefRecord>("action");
        // The rows add one field after the other behind the type 61. The outer length stays 02
        // throughout, even where more bytes follow, so the expected action depends on the bytes
        // that are present.
        QTest::newRow("no flag") << hex("00 D1 01 02 61") << CNdefRecord();
        QTest::newRow("no action code") << hex("00 D1 01 02 61 01") << CNdefRecord();
        QTest::newRow("action code") << hex("00 D1 01 02 61 01 07")
                                     << CNdefRecord::createGcActionRecord(
                                            CNdefRecord::NdefRecordAction(7));
        QTest::newRow("no embedded length") << hex("00 D1 01 02 61 00 D1") << CNdefRecord();
        QTest::newRow("no embedded type") << hex("00 D1 01 02 61 00 D1 01 05") << CNdefRecord();
        // From the type byte on there is an embedded record to return. Its length says 5, but no
        // payload byte is there, so the payload is empty; in the next row it is the 2 bytes
        // present.
        QTest::newRow("no embedded payload") << hex("00 D1 01 02 61 00 D1 01 05 55")
                                             << CNdefRecord(CNdefRecordType::uriRecordType(),
                                                            QByteArray(), QByteArray(), false, false);
        QTest::newRow("embedded payload cut") << hex("00 D1 01 02 61 00 D1 01 05 55 01 61")
                                              << CNdefRecord(CNdefRecordType::uriRecordType(),
                                                             QByteArray(), hex("01 61"), false,
                                                             false);
    }
    void actionNearTheEnd()
    {
        QFETCH(QByteArray, payload);
        QFETCH(CNdefRecord, action);
        QCOMPARE(CNdefRecord::getGcActionRecord(gcWith(payload)), action);
    }

    void kindClassAgrees()
    {
        // The other tests read through CNdefRecord only. This comparison ties the functions of
        // CNdefGenericControlRecord to the same results for a payload with all three parts.
        const CNdefRecord gc = gcWith(hex(FullPayload));
        QCOMPARE(CNdefGenericControlRecord::target(gc), CNdefRecord::getGcTargetRecord(gc));
        QCOMPARE(CNdefGenericControlRecord::action(gc), CNdefRecord::getGcActionRecord(gc));
        QCOMPARE(CNdefGenericControlRecord::data(gc), CNdefRecord::getGcDataRecord(gc));
    }
};

QTEST_GUILESS_MAIN(TestCNdefGenericControlRecord)
#include "tst_cndefgenericcontrolrecord.moc"
