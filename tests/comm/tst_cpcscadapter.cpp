/*
 * Tests CPCSCAdapter against a virtual reader and tag. The table-driven checks feed status codes,
 * ATRs, answers and NDEF messages straight into an adapter that is never started. The remaining
 * tests mostly start the adapter against the PC/SC service, lay or remove a VpcdTag and follow the
 * signals. Spies and the answer log are set up before the step they observe, because they hold
 * nothing emitted earlier. Tag changes arrive through the event loop, whereas writeData and
 * readNdefMessages have delivered their result by the time they return. The daemon is shared, so
 * the test that stops it has to bring it back.
 */
#include "cndefmessage.h"
#include "cndefrecord.h"
#include "cpcscadapter.h"
#include "vpcdtag.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// Lets polledRecords carry a CNdefMessage as a column of its data table, which stores its cells as
// QVariant.
Q_DECLARE_METATYPE(CNdefMessage)

namespace {

// fromHex skips characters that are not hex digits, so literals may group their bytes with spaces:
// "9000 2e4b" gives four bytes. A mistyped character is skipped just as silently.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Reaches the adapter's ATR and NDEF handling without a reader.
class ProbeAdapter : public CPCSCAdapter
{
public:
    using CPCSCAdapter::handlePolledNdefMessage;
    using CPCSCAdapter::parseAtr;
};

// The order matters: the adapter is expected to list this reader at index 0 and to take it,
// although the second is there too.
const QString FirstReader = QStringLiteral("Virtual PCD 00 00");
const QString SecondReader = QStringLiteral("Virtual PCD 00 01");
// A tag arrives or leaves within the reader driver's polling and the 30 ms waits.
constexpr int TagChangeMs = 5000;
// Long enough for a wait thread to have reported anything it had to report.
constexpr int QuietMs = 500;
// Laying and removing a tag run the event loop, so a change can be seen before they return:
// the tests count the signals instead of waiting for the next one.

// A contactless card's ATR without its check byte; the standard byte is the 0B.
const QByteArray Iso15693Atr = hex("3B8F8001804F0CA0000003060B001400000000");

// Puts the standard byte at index 12, behind four leading bytes and eight historical ones. The low
// digit of 8F announces 15 historical bytes: 4 + 15 plus the closing 77 makes 20 bytes. With "0B"
// the result equals Iso15693Atr + 77.
QByteArray atrWithStandard(const char *standard)
{
    return hex("3B8F8001804F0CA000000306") + hex(standard) + hex("001400000000") + hex("77");
}

// Every answer the adapter hands on, copied while its pointer is valid.
class AnswerLog : public QObject
{
public:
    // A QSignalSpy would keep just the pointer, which may dangle once the signal has returned.
    // Passing this as the context ends the connection when the log is destroyed.
    explicit AnswerLog(CNfcAdapter *adapter)
    {
        connect(adapter, &CNfcAdapter::dataRead, this,
                [this](const char *data, int size) { answers << QByteArray(data, size); });
    }
    QList<QByteArray> answers;
};
// The payload a tag laid without arguments carries: tagOnReader expects exactly these 18 bytes
// back from the reader.
const QByteArray DevInfoPayload = hex("0000000042100f00000000000000000022f8");

// The type is the whole "domain:name" string, and the record's id stays empty.
CNdefRecord externalRecord(const QByteArray &type, const QByteArray &payload)
{
    return CNdefRecord(CNdefRecordType(CNdefRecordType::ExternalType, type), QByteArray(), payload, false,
                       false);
}

// Counts threads at work, leaving out finished ones that still exist as objects. The checks after
// stop() use findChildren directly, which is stricter: there the thread objects must be gone as
// well.
QList<QThread *> runningThreads(const QObject &adapter)
{
    QList<QThread *> running;
    for (QThread *thread : adapter.findChildren<QThread *>()) {
        if (thread->isRunning())
            running << thread;
    }
    return running;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once per row
// of its _data slot. serviceOutage stands last, so no other test follows the one that takes the
// daemon down.
class TestCPCSCAdapter : public QObject
{
    Q_OBJECT

private slots:
    // The rows sit on the edges of two ranges, 0x80100001 to 0x80100031 and 0x80100065 to
    // 0x8010006F, and just behind each, where the text is empty. The column is qint64 because
    // these codes do not fit a signed 32-bit int, and long differs in size between platforms.
    void statusTexts_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << qint64(0) << "No error was encountered.";
        QTest::newRow("first error") << qint64(0x80100001) << "An internal consistency check failed.";
        QTest::newRow("no service") << qint64(0x8010001D) << "The Smart card resource manager is not running.";
        QTest::newRow("no reader") << qint64(0x8010002E) << "Cannot find a smart card reader.";
        QTest::newRow("last error") << qint64(0x80100031)
                                    << "The Smart Card Resource Manager is too busy to complete this operation.";
        QTest::newRow("first warning") << qint64(0x80100065)
                                       << "The reader cannot communicate with the card, due to ATR string "
                                          "configuration conflicts.";
        QTest::newRow("cancelled by user") << qint64(0x8010006E)
                                           << "The user pressed \"Cancel\" on a Smart Card Selection Dialog.";
        QTest::newRow("last warning") << qint64(0x8010006F) << "No PIN was presented to the smart card.";
        QTest::newRow("between the ranges") << qint64(0x80100032) << "";
        QTest::newRow("behind the warnings") << qint64(0x80100070) << "";
        // pcsc-lite's results are 64-bit longs; only their 32 bits count.
        QTest::newRow("sign-extended") << qint64(qint32(0x8010002E)) << "Cannot find a smart card reader.";
    }
    void statusTexts()
    {
        QFETCH(qint64, status);
        QFETCH(QString, text);
        // Success logs nothing. For other codes the expected line holds the low 32 bits in
        // lower-case hex, so the sign-extended 0xffffffff8010002e appears as 0x8010002e.
        // ignoreMessage also fails the test if the line never comes.
        if (status != 0) {
            QTest::ignoreMessage(QtWarningMsg, QStringLiteral("SCardTest: Error 0x%1 %2")
                                                   .arg(quint32(status), 0, 16)
                                                   .arg(text)
                                                   .toLatin1()
                                                   .constData());
        }
        QCOMPARE(CPCSCAdapter::printStatus(long(status), QStringLiteral("SCardTest")), text);
    }

    // The lower range is shown as an error and the upper one as a warning; success and codes
    // outside both ranges show no box. The sign-extended rows make sure the range check also works
    // on a negative long.
    void statusBoxes_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("success") << qint64(0) << "";
        QTest::newRow("no reader") << qint64(0x8010002E) << "error";
        QTest::newRow("first error") << qint64(0x80100001) << "error";
        QTest::newRow("last error") << qint64(0x80100031) << "error";
        QTest::newRow("first warning") << qint64(0x80100065) << "warning";
        QTest::newRow("card removed") << qint64(0x80100069) << "warning";
        QTest::newRow("card removed, sign-extended") << qint64(qint32(0x80100069)) << "warning";
        QTest::newRow("no reader, sign-extended") << qint64(qint32(0x8010002E)) << "error";
        QTest::newRow("unknown code") << qint64(0x80100040) << "";
    }
    void statusBoxes()
    {
        QFETCH(qint64, status);
        QFETCH(QString, box);
        CPCSCAdapter adapter;
        QSignalSpy errors(&adapter, &CMessageSender::errorMessage);
        QSignalSpy warnings(&adapter, &CMessageSender::warningMessage);
        if (status != 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^SCardTest: Error")));
        const QString text = CPCSCAdapter::printStatus(long(status), QStringLiteral("SCardTest"));
        // The slot is called by name, so a changed name or signature shows up here as a failed
        // call, not as a compile error. The direct connection has it finished before the spies are
        // counted.
        QVERIFY(QMetaObject::invokeMethod(&adapter, "statusMessage", Qt::DirectConnection,
                                          Q_ARG(long, long(status)), Q_ARG(QString, text)));
        QCOMPARE(errors.count(), box == QLatin1String("error") ? 1 : 0);
        QCOMPARE(warnings.count(), box == QLatin1String("warning") ? 1 : 0);
        // At most one spy has an entry by now. In the rows without a box both are empty and the
        // text check is skipped.
        const QSignalSpy &shown = errors.isEmpty() ? warnings : errors;
        if (!shown.isEmpty()) {
            QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("NFC Adapter"));
            QCOMPARE(shown.at(0).at(1).toString(), text);
        }
    }

    // An accepted ATR has to match the length its second byte announces: 4 + 15 historical bytes +
    // 1 check byte = 20 for 8F. Well-formed ATRs with an unlisted standard give "Unknown",
    // malformed ones leave the type empty. The check byte must be present, but its value does not
    // matter.
    void parseAtr_data()
    {
        QTest::addColumn<QByteArray>("atr");
        QTest::addColumn<QString>("type");
        QTest::newRow("ISO 15693") << Iso15693Atr + hex("00") << "ISO 15693";
        QTest::newRow("other check byte") << Iso15693Atr + hex("77") << "ISO 15693";
        // 3F is the other valid first byte of an ATR; the remaining bytes are read in the same
        // way.
        QTest::newRow("inverse convention") << hex("3F") + Iso15693Atr.mid(1) + hex("77") << "ISO 15693";
        QTest::newRow("ISO 14443 A, level 3") << atrWithStandard("03") << "ISO 14443 A, Level 3 or 4 (and Mifare)";
        QTest::newRow("ISO 14443 B, level 1") << atrWithStandard("05") << "ISO 14443 B, Level 1";
        QTest::newRow("ICODE 1") << atrWithStandard("09") << "ICODE 1";
        QTest::newRow("standard byte 0x0C") << atrWithStandard("0C") << "Unknown";
        QTest::newRow("standard byte 4") << atrWithStandard("04") << "Unknown";
        // The shortest accepted form, 4 + 8 + 1 = 13 bytes. It ends before a standard byte, as
        // index 12 already holds the check byte, so the type is unknown.
        QTest::newRow("exactly 8 historical bytes") << hex("3B88 8001 804F0CA000000306 00") << "Unknown";
        QTest::newRow("starts with 0x3C") << hex("3C") + Iso15693Atr.mid(1) + hex("00") << "";
        QTest::newRow("without check byte") << Iso15693Atr << "";
        QTest::newRow("two bytes after the historical bytes") << Iso15693Atr + hex("0000") << "";
        // Announces 15 historical bytes but brings one and a check byte; reading the standard at
        // index 12 would run past the end.
        QTest::newRow("too few historical bytes") << hex("3B8F80018000") << "";
        // Its length is consistent, 4 + 7 + 1 = 12, yet it is one historical byte short of the
        // accepted minimum.
        QTest::newRow("7 historical bytes") << hex("3B87 8001 804F0CA0000003 00") << "";
        QTest::newRow("TS alone") << hex("3B") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void parseAtr()
    {
        QFETCH(QByteArray, atr);
        QFETCH(QString, type);
        ProbeAdapter adapter;
        QSignalSpy changes(&adapter, &CNfcAdapter::targetTypeChanged);
        adapter.parseAtr(atr);
        QCOMPARE(adapter.targetType(), type);
        // A rejected ATR leaves the type of a new adapter empty as it was, so there is no change
        // to signal.
        QCOMPARE(changes.count(), type.isEmpty() ? 0 : 1);
        // The same type again is no change.
        adapter.parseAtr(atr);
        QCOMPARE(changes.count(), type.isEmpty() ? 0 : 1);
    }

    // Only a trailing 90 00 moves to the front: 12 34 90 00 becomes 90 00 12 34. Other answers
    // keep their order, so a receiver can tell success by the first two bytes. Answers shorter
    // than a status word must pass through unharmed.
    void resolveResponse_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("resolved");
        QTest::newRow("status word to the front") << hex("12349000") << hex("90001234");
        QTest::newRow("status word alone") << hex("9000") << hex("9000");
        QTest::newRow("other status") << hex("01026300") << hex("01026300");
        QTest::newRow("denied") << hex("6a82") << hex("6a82");
        QTest::newRow("one byte") << hex("90") << hex("90");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void resolveResponse()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, resolved);
        QCOMPARE(CPCSCAdapter().resolveResponse(answer), resolved);
    }

    // Of the three records in the first row just one survives: the text record has the wrong kind
    // of type and the last one a foreign domain.
    void polledRecords_data()
    {
        const QByteArray devinfo = QByteArrayLiteral("morvane.org:devinfo");
        QTest::addColumn<CNdefMessage>("message");
        QTest::addColumn<NdefRecordList>("records");
        QTest::newRow("device information")
            << CNdefMessage(QList<CNdefRecord>{CNdefRecord::createTextRecord("x", "en", CNdefRecord::Utf8),
                                               externalRecord(devinfo, DevInfoPayload),
                                               externalRecord("example.com:devinfo", "1")})
            << NdefRecordList{{QString::fromLatin1(devinfo), DevInfoPayload}};
        // The type is cut at its first zero byte, so the "x" behind it must not show up in the
        // reported name.
        QTest::newRow("type up to its zero byte")
            << CNdefMessage(externalRecord(devinfo + QByteArray(1, '\0') + "x", "2"))
            << NdefRecordList{{QString::fromLatin1(devinfo), "2"}};
        // The same type string, but as a media type: the domain alone is not enough, the record
        // has to be of external type.
        QTest::newRow("domain as a media type")
            << CNdefMessage(CNdefRecord(CNdefRecordType(CNdefRecordType::MediaType, devinfo), QByteArray(), "3",
                                        false, false))
            << NdefRecordList();
        QTest::newRow("invalid message") << CNdefMessage() << NdefRecordList();
    }
    void polledRecords()
    {
        QFETCH(CNdefMessage, message);
        QFETCH(NdefRecordList, records);
        ProbeAdapter adapter;
        QSignalSpy read(&adapter, &CNfcAdapter::ndefRecordsRead);
        adapter.handlePolledNdefMessage(message);
        // One signal per message, even when no record is left or the message is invalid. The empty
        // list is itself the answer.
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.at(0).at(0).value<NdefRecordList>(), records);
    }

    // Without a tag nothing is transmitted, yet a command gets its (empty) answer.
    void withoutTag()
    {
        CPCSCAdapter adapter;
        QSignalSpy written(&adapter, &CNfcAdapter::dataWritten);
        AnswerLog read(&adapter);
        QSignalSpy records(&adapter, &CNfcAdapter::ndefRecordsRead);
        QSignalSpy names(&adapter, &CNfcAdapter::readerNameChanged);
        // An empty command is dropped: no dataWritten here, and no answer either, since the log
        // below holds just the one for 2005.
        adapter.writeData(QByteArray());
        QCOMPARE(written.count(), 0);
        adapter.writeData(hex("2005"));
        QCOMPARE(written.count(), 1);
        // One empty answer, which differs from no answer: the list has one element.
        QCOMPARE(read.answers, QList<QByteArray>{QByteArray()});
        adapter.readNdefMessages();
        QCOMPARE(records.count(), 0);
        QVERIFY(!adapter.isTargetConnected());
        // Stopping what never started holds nothing to release and reports nothing.
        QVERIFY(adapter.stop());
        // The name was empty before and still is, so there is no change to signal.
        QCOMPARE(names.count(), 0);
    }

    void readers()
    {
        CPCSCAdapter adapter;
        QSignalSpy names(&adapter, &CNfcAdapter::readerNameChanged);
        QSignalSpy errors(&adapter, &CMessageSender::errorMessage);
        // Both lines must appear, and since start() is called twice below, they are expected for
        // the first call alone.
        QTest::ignoreMessage(QtInfoMsg, QStringLiteral("Reader [0] %1").arg(FirstReader).toUtf8().constData());
        QTest::ignoreMessage(QtInfoMsg, QStringLiteral("Reader [1] %1").arg(SecondReader).toUtf8().constData());
        QVERIFY(adapter.start());
        QCOMPARE(adapter.readerName(), FirstReader);
        QVERIFY(adapter.isActive());
        QCOMPARE(names.count(), 1);
        // One thread waits for the card; a second start() must not add another beside it.
        QCOMPARE(runningThreads(adapter).size(), 1);

        // Started already: no further context, no new reader list.
        QVERIFY(adapter.start());
        QCOMPARE(names.count(), 1);
        QCOMPARE(runningThreads(adapter).size(), 1);

        QVERIFY(adapter.stop());
        // The first signal named the reader, the second reports the name as empty again.
        QCOMPARE(names.count(), 2);
        QCOMPARE(names.at(1).at(0).toString(), QString());
        QVERIFY(!adapter.isActive());
        QVERIFY(adapter.findChildren<QThread *>().isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    void tagOnReader()
    {
        CPCSCAdapter adapter;
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        QSignalSpy lost(&adapter, &CNfcAdapter::targetLost);
        QSignalSpy serials(&adapter, &CNfcAdapter::targetSNrChanged);
        QSignalSpy types(&adapter, &CNfcAdapter::targetTypeChanged);
        QSignalSpy failures(&adapter, &CNfcAdapter::error);
        QSignalSpy errors(&adapter, &CMessageSender::errorMessage);
        QSignalSpy warnings(&adapter, &CMessageSender::warningMessage);
        QVERIFY(adapter.start());
        // On an empty reader the adapter must stay silent; wait() returns false when its time runs
        // out without a signal.
        QVERIFY(!connected.wait(QuietMs));

        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, TagChangeMs);
        QVERIFY(adapter.isTargetConnected());
        QCOMPARE(adapter.targetSNr(), QStringLiteral("e004010012345678"));
        QCOMPARE(serials.count(), 1);
        QCOMPARE(serials.at(0).at(0).toString(), QStringLiteral("e004010012345678"));
        QCOMPARE(adapter.targetType(), QStringLiteral("ISO 15693"));
        QCOMPARE(types.count(), 1);

        // Blocks 32 and 33, the parameter version area, status word first.
        AnswerLog read(&adapter);
        // Reads from block 0x20 = 32; the last byte is the number of blocks less one, so 01 means
        // two blocks of four bytes. The ten bytes expected below are the status word and these
        // eight.
        adapter.writeData(hex("232001"));
        // No waiting: the answer is delivered within writeData.
        QCOMPARE(read.answers, QList<QByteArray>{hex("9000 000000006900 2e4b")});

        QSignalSpy records(&adapter, &CNfcAdapter::ndefRecordsRead);
        adapter.readNdefMessages();
        QCOMPARE(records.count(), 1);
        QCOMPARE(records.at(0).at(0).value<NdefRecordList>(),
                 (NdefRecordList{{QStringLiteral("morvane.org:devinfo"), DevInfoPayload}}));

        tag.remove();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, TagChangeMs);
        QVERIFY(!adapter.isTargetConnected());
        // Serial number and type belong to the tag and must not outlive it.
        QVERIFY(adapter.targetSNr().isEmpty());
        QVERIFY(adapter.targetType().isEmpty());

        // The next tag is taken as well: the reader was let go when the first one left.
        VpcdTag second;
        // A different UID shows that the serial number was read anew and not kept from the first
        // tag.
        QVERIFY2(second.lay({QStringLiteral("--uid"), QStringLiteral("e0040100aabbccdd")}),
                 qPrintable(second.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, TagChangeMs);
        QCOMPARE(adapter.targetSNr(), QStringLiteral("e0040100aabbccdd"));

        QVERIFY(adapter.stop());
        // The second tag still lies on the reader, so stop() itself has to report it as lost.
        QCOMPARE(lost.count(), 2);
        QVERIFY(adapter.findChildren<QThread *>().isEmpty());
        QVERIFY(!failures.wait(QuietMs));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(warnings.count(), 0);
    }

    void tagAlreadyThere()
    {
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        CPCSCAdapter adapter;
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        QVERIFY(adapter.start());
        // Waiting works here because the tag is reported from the event loop and not from within
        // start(): wait() takes no notice of a signal emitted before it.
        QVERIFY(connected.wait(TagChangeMs));
        QCOMPARE(adapter.targetSNr(), QStringLiteral("e004010012345678"));
    }

    // Only answers that end in 90 00 are data; a denied read is handed on as it came.
    void deniedTagCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("recordLists");
        // The tag refuses reads in general, so the NDEF poll fails too and emits no record list,
        // not even an empty one.
        QTest::newRow("read denied") << QStringList{"--read-sw", "6A82"} << hex("2005") << hex("6a82") << 0;
        // Here only writing is refused. The command addresses block 7 with four data bytes, and
        // the poll that follows can still read the tag.
        QTest::newRow("write denied") << QStringList{"--write-sw", "6581"} << hex("210701020304") << hex("6581")
                                      << 1;
        // This overwrites bytes 28 to 31 of the tag. The poll still delivers a list, whose
        // contents are not compared.
        QTest::newRow("write") << QStringList() << hex("210701020304") << hex("9000") << 1;
    }
    void deniedTagCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        QFETCH(int, recordLists);
        VpcdTag tag;
        QVERIFY2(tag.lay(arguments), qPrintable(tag.errorString()));
        CPCSCAdapter adapter;
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        AnswerLog read(&adapter);
        QSignalSpy records(&adapter, &CNfcAdapter::ndefRecordsRead);
        QVERIFY(adapter.start());
        QVERIFY(connected.wait(TagChangeMs));
        adapter.writeData(command);
        QCOMPARE(read.answers, QList<QByteArray>{answer});
        adapter.readNdefMessages();
        QCOMPARE(records.count(), recordLists);
    }

    void foreignDomain()
    {
        VpcdTag tag;
        QVERIFY2(tag.lay({QStringLiteral("--domain"), QStringLiteral("example.com")}), qPrintable(tag.errorString()));
        CPCSCAdapter adapter;
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        QSignalSpy records(&adapter, &CNfcAdapter::ndefRecordsRead);
        QVERIFY(adapter.start());
        QVERIFY(connected.wait(TagChangeMs));
        adapter.readNdefMessages();
        // The tag could be read, so a list comes, though an empty one. A refused read would give
        // no signal at all, as in deniedTagCommands.
        QCOMPARE(records.count(), 1);
        QCOMPARE(records.at(0).at(0).value<NdefRecordList>(), NdefRecordList());
    }

    // A stop ends the waits at once and quietly; a new start works as the first.
    void stopAndStartAgain()
    {
        CPCSCAdapter adapter;
        QSignalSpy failures(&adapter, &CNfcAdapter::error);
        QSignalSpy errors(&adapter, &CMessageSender::errorMessage);
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        // Repeated so that anything a round leaves behind, such as a context or a thread, gets in
        // the way of the next.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(adapter.start());
            QElapsedTimer clock;
            clock.start();
            QVERIFY(adapter.stop());
            // The wait thread may be blocked in the service when stop() comes, so the wait has to
            // be cancelled and not sat out.
            QVERIFY(clock.elapsed() < 1000);
            QVERIFY(adapter.findChildren<QThread *>().isEmpty());
        }
        // A cancelled wait must not be reported as a failure, nor arrive late after stop() has
        // returned.
        QVERIFY(!failures.wait(QuietMs));
        QCOMPARE(errors.count(), 0);

        QVERIFY(adapter.start());
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, TagChangeMs);
        QVERIFY(adapter.stop());
        QVERIFY(!adapter.isTargetConnected());
        QVERIFY(!failures.wait(QuietMs));
    }

    // The adapter that still holds a reader and a tag stops itself when it goes.
    void destroyedWhileConnected()
    {
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        // Held by pointer so that the adapter can be destroyed at a chosen point while the tag
        // stays on the reader.
        auto adapter = std::make_unique<CPCSCAdapter>();
        QSignalSpy connected(adapter.get(), &CNfcAdapter::targetConnected);
        QVERIFY(adapter->start());
        QVERIFY(connected.wait(TagChangeMs));
        QCOMPARE(runningThreads(*adapter).size(), 1);
        // The destructor has to end the running wait thread before the QThread object goes:
        // destroying a QThread that still runs aborts the program.
        adapter.reset();

        // The reader is free again for the next adapter.
        CPCSCAdapter next;
        QSignalSpy nextConnected(&next, &CNfcAdapter::targetConnected);
        QVERIFY(next.start());
        // The same tag was never lifted, so the new adapter must find it as one already present.
        QVERIFY(nextConnected.wait(TagChangeMs));
    }

    // Takes the shared daemon away and brings it back.
    void serviceOutage()
    {
        // A failing QVERIFY returns from the test at once, so the restart sits in a destructor.
        // Declared first, it is destroyed last, after the adapter and the tag.
        struct DaemonBack
        {
            ~DaemonBack() { VpcdTag::startDaemon(); }
        } daemonBack;

        CPCSCAdapter adapter;
        QSignalSpy failures(&adapter, &CNfcAdapter::error);
        QSignalSpy errors(&adapter, &CMessageSender::errorMessage);
        QSignalSpy warnings(&adapter, &CMessageSender::warningMessage);
        QVERIFY(adapter.start());
        QVERIFY(VpcdTag::stopDaemon());
        // The wait thread finds the service gone and reports it. Which code the library
        // hands back depends on how far the daemon got in going away: mostly "not running",
        // at times "access denied", which lies in the warning range.
        const QString notRunning = QStringLiteral("The Smart card resource manager is not running.");
        QVERIFY(failures.wait(TagChangeMs));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty() || !warnings.isEmpty(), 2000);
        // Takes whichever box was shown. Only its title is checked, as the text varies with the
        // code.
        const QList<QVariant> report = errors.isEmpty() ? warnings.first() : errors.first();
        QCOMPARE(report.at(0).toString(), QStringLiteral("NFC Adapter"));
        QVERIFY(adapter.stop());
        QVERIFY(adapter.findChildren<QThread *>().isEmpty());
        // Stopping after the outage must not report the same loss again; the count below stays at
        // one.
        QVERIFY(!failures.wait(QuietMs));
        QCOMPARE(failures.count(), 1);

        // Drops what the outage reported, so that the counts below start with the failed start().
        errors.clear();
        QTest::ignoreMessage(QtWarningMsg, "SCardEstablishContext: Error 0x8010001d The Smart card resource "
                                           "manager is not running.");
        QTest::ignoreMessage(QtWarningMsg, "Connect Reader failed! Error 0x8010001d");
        // With the service gone, start() has to return false, log both lines above and show
        // exactly one error box.
        QVERIFY(!adapter.start());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("NFC Adapter"));
        QCOMPARE(errors.at(0).at(1).toString(), notRunning);
        QVERIFY(!adapter.isActive());

        // The failed start held no context, so the next one has nothing to release.
        QVERIFY(VpcdTag::startDaemon());
        QVERIFY(adapter.start());
        QCOMPARE(adapter.readerName(), FirstReader);
        // Still the one from the failed start: the successful one added none.
        QCOMPARE(errors.count(), 1);
        VpcdTag tag;
        QSignalSpy connected(&adapter, &CNfcAdapter::targetConnected);
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        // A tag seen after the restart shows that the wait thread works with the new daemon, not
        // merely that start() succeeded.
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, TagChangeMs);
    }
};

// Runs the tests under a QCoreApplication: the spies and the queued signals need an event loop,
// but no display.
QTEST_GUILESS_MAIN(TestCPCSCAdapter)
#include "tst_cpcscadapter.moc"
