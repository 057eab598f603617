/*
 * Runs a CNfcInterface against a virtual reader whose daemon and tag the tests control through
 * VpcdTag. Tags are laid and removed, and the daemon is stopped and started, while signal spies
 * and one event log record what the interface reports and in which order. Most results arrive
 * through the event loop, so the tests wait for an expected change or let a quiet period pass to
 * show that nothing comes. The daemon is shared by all tests, so a test that stops it must leave
 * it running.
 */
#include "cnfcinterface.h"
#include "vpcdtag.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

const QString FirstReader = QStringLiteral("Virtual PCD 00 00");
const QString Ready = QStringLiteral("NFC interface is ready!");
const QString NotRunning = QStringLiteral("The Smart card resource manager is not running.");
constexpr int TagChangeMs = 5000;
// Several retries' worth of time: long enough for any message they would show.
constexpr int QuietMs = 600;

// Log lines, presence changes and answers of an interface, in the order they came.
class EventLog : public QObject
{
public:
    explicit EventLog(CNfcInterface *nfc)
    {
        // Log lines and presence changes go into one list, because the tests compare their order
        // against each other. Passing this as context ends the connections together with the log.
        connect(nfc, &CMessageSender::logMessage, this, [this](const QString &line) { events << "log " + line; });
        // The bool is formatted as a number, so the entries read "connected 1" and "connected 0".
        connect(nfc, &CNfcInterface::targetConnectionChanged, this,
                [this](bool connected) { events << QStringLiteral("connected %1").arg(connected); });
        // The bytes are copied here, since the list is read long after the signal's pointer was
        // handed over.
        connect(nfc, &CBaseInterface::dataRead, this,
                [this](const char *data, int size) { answers << QByteArray(data, size); });
    }
    int count(const QString &event) const { return events.count(event); }

    QStringList events;
    QList<QByteArray> answers;
};

// The daemon comes back when the test ends, however it ends.
struct DaemonBack
{
    // A failing QVERIFY or QCOMPARE leaves the test function at once; a destructor still runs
    // then, where a last statement would be skipped.
    ~DaemonBack() { VpcdTag::startDaemon(); }
};

} // namespace

class TestCNfcInterface : public QObject
{
    Q_OBJECT

private slots:
    void contract()
    {
        CNfcInterface nfc;
        QSignalSpy errors(&nfc, &CMessageSender::errorMessage);
        QCOMPARE(nfc.type, INTERFACE_NFC);
        QCOMPARE(nfc.configurePort(), 0);
        nfc.setPortName(QStringLiteral("/dev/ttyUSB0"));
        // The name set before is not taken over: the port name stays empty until a reader is open,
        // and is then the reader's own.
        QCOMPARE(nfc.portName(), QString());
        QVERIFY(!nfc.isPortOpen());
        QVERIFY(!nfc.isTargetConnected());
        QVERIFY(!nfc.closePort());
        QCOMPARE(errors.count(), 0);
        const QMetaObject *meta = nfc.metaObject();
        // The signatures are looked up as text, as string-based connects do it. A renamed argument
        // type would still compile but give -1 here.
        QVERIFY(meta->indexOfSignal("ndefRecordsRead(NdefRecordList)") >= 0);
        QVERIFY(meta->indexOfSignal("targetConnectionChanged(bool)") >= 0);
        QVERIFY(meta->indexOfSignal("adapterError()") >= 0);
        QVERIFY(meta->indexOfSlot("readNdefMessages()") >= 0);
        QVERIFY(meta->indexOfSlot("sendData(const char*,int)") >= 0);
    }

    void openAndClose()
    {
        CNfcInterface nfc;
        QSignalSpy infos(&nfc, &CMessageSender::infoMessage);
        QVERIFY(nfc.openPort());
        QVERIFY(nfc.isPortOpen());
        QCOMPARE(nfc.portName(), FirstReader);
        // Open at once: no retry follows.
        QVERIFY(!infos.wait(QuietMs));
        QVERIFY(!nfc.closePort());
        QVERIFY(!nfc.isPortOpen());
        QCOMPARE(nfc.portName(), QString());
        QVERIFY(nfc.findChildren<QThread *>().isEmpty());
    }

    void tagArrivesAndLeaves()
    {
        auto nfc = std::make_unique<CNfcInterface>();
        EventLog log(nfc.get());
        // The spies are in place before openPort, so that nothing reported during opening is
        // missed.
        QSignalSpy serials(nfc.get(), &CNfcInterface::targetSerialNumberChanged);
        QSignalSpy records(nfc.get(), &CNfcInterface::ndefRecordsRead);
        QSignalSpy written(nfc.get(), &CBaseInterface::dataWritten);
        QVERIFY(nfc->openPort());

        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        // On arrival the log line comes before the presence signal, on departure after it. The
        // parentheses around the list keep the macro from splitting it at its comma.
        QTRY_COMPARE_WITH_TIMEOUT(log.events, (QStringList{"log Device connected.", "connected 1"}), TagChangeMs);
        QVERIFY(nfc->isTargetConnected());
        QCOMPARE(serials.count(), 1);
        QCOMPARE(serials.at(0).at(0).toString(), QStringLiteral("e004010012345678"));

        // One tag command, answered before sendData returns.
        const QByteArray command = hex("232001");
        // The command names block 0x20 and one block beyond it, so the answer is the status word
        // 9000 and two blocks of 4 bytes.
        nfc->sendData(command.constData(), command.size());
        QCOMPARE(written.count(), 1);
        QCOMPARE(log.answers, QList<QByteArray>{hex("9000 000000006900 2e4b")});
        nfc->readNdefMessages();
        QCOMPARE(records.count(), 1);
        QCOMPARE(records.at(0).at(0).value<NdefRecordList>().size(), 1);

        // Emptied so that the next comparison sees the departure alone, and the count of "Device
        // connected." further down starts at zero again.
        log.events.clear();
        tag.remove();
        QTRY_COMPARE_WITH_TIMEOUT(log.events, (QStringList{"connected 0", "log Device removed."}), TagChangeMs);
        QVERIFY(nfc->isPortOpen());

        // Sending while closed drops the bytes.
        QVERIFY(!nfc->closePort());
        nfc->sendData(command.constData(), command.size());
        QCOMPARE(written.count(), 1);
        QCOMPARE(log.answers.size(), 1);

        // Destroyed open, with a tag on the reader: the adapter stops itself first.
        VpcdTag again;
        QVERIFY2(again.lay(), qPrintable(again.errorString()));
        QVERIFY(nfc->openPort());
        QTRY_COMPARE_WITH_TIMEOUT(log.count("log Device connected."), 1, TagChangeMs);
        // Without this reset the tag object would go first at the end of the scope, being declared
        // later, and the case would not be tested.
        nfc.reset();
    }

    // One box for the missing service, quiet retries, and one "ready" when it is back.
    void readerComesBack()
    {
        // Declared before the interface and therefore destroyed after it: the daemon starts again
        // when nothing is left that could react to it.
        DaemonBack daemonBack;
        QVERIFY(VpcdTag::stopDaemon());
        CNfcInterface nfc;
        EventLog log(&nfc);
        QSignalSpy errors(&nfc, &CMessageSender::errorMessage);
        QSignalSpy warnings(&nfc, &CMessageSender::warningMessage);
        QSignalSpy infos(&nfc, &CMessageSender::infoMessage);
        // A failed open returns false but leaves the retries running; the "ready" message below
        // comes without a second call.
        QVERIFY(!nfc.openPort());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("NFC Adapter"));
        QCOMPARE(errors.at(0).at(1).toString(), NotRunning);
        QVERIFY(!errors.wait(QuietMs));
        QVERIFY(!nfc.isPortOpen());

        QVERIFY(VpcdTag::startDaemon());
        QVERIFY(infos.wait(TagChangeMs));
        QVERIFY(nfc.isPortOpen());
        QCOMPARE(nfc.portName(), FirstReader);
        QVERIFY(!infos.wait(QuietMs));
        QCOMPARE(infos.count(), 1);
        QCOMPARE(infos.at(0).at(0).toString(), QStringLiteral("NFC interface"));
        QCOMPARE(infos.at(0).at(1).toString(), Ready);
        QCOMPARE(log.count("log " + Ready), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(warnings.count(), 0);

        // The adapter's messages reach the user again.
        QVERIFY(VpcdTag::stopDaemon());
        // The silence lasts only while retrying. Once the interface was ready again, the next loss
        // of the service gives a new error, the second in this test.
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 2, TagChangeMs);
    }

    void closeEndsRetrying()
    {
        DaemonBack daemonBack;
        QVERIFY(VpcdTag::stopDaemon());
        CNfcInterface nfc;
        QSignalSpy infos(&nfc, &CMessageSender::infoMessage);
        QVERIFY(!nfc.openPort());
        QVERIFY(!nfc.closePort());
        QVERIFY(VpcdTag::startDaemon());
        // The service is back by now, so a retry still running would open the port and report
        // "ready" within this time.
        QVERIFY(!infos.wait(QuietMs));
        QVERIFY(!nfc.isPortOpen());
        QCOMPARE(nfc.portName(), QString());

        // Opened again, it starts as the first time.
        QVERIFY(nfc.openPort());
        // An open that succeeds at once gives no "ready" message; that one belongs to a recovery
        // after failure.
        QCOMPARE(infos.count(), 0);
    }

    // The backend answers an adapter error with close and open; that must not loop.
    void adapterErrorReopens()
    {
        DaemonBack daemonBack;
        CNfcInterface nfc;
        connect(&nfc, &CNfcInterface::adapterError, &nfc, [&nfc] {
            nfc.closePort();
            nfc.openPort();
        });
        // Connected after the handler above, so the handler's close and open have already run when
        // this spy counts the signal.
        QSignalSpy failures(&nfc, &CNfcInterface::adapterError);
        QSignalSpy infos(&nfc, &CMessageSender::infoMessage);
        QSignalSpy presence(&nfc, &CNfcInterface::targetConnectionChanged);
        QVERIFY(nfc.openPort());

        QVERIFY(VpcdTag::stopDaemon());
        QVERIFY(failures.wait(TagChangeMs));
        QVERIFY(!nfc.isPortOpen());
        // The handler's own openPort fails while the daemon is down. If that failure raised
        // adapterError too, handler and signal would call each other without end.
        QVERIFY(!failures.wait(QuietMs));
        QCOMPARE(failures.count(), 1);

        QVERIFY(VpcdTag::startDaemon());
        QVERIFY(infos.wait(TagChangeMs));
        QCOMPARE(infos.at(0).at(1).toString(), Ready);
        VpcdTag tag;
        // Laying the tag runs the event loop: the change may come before it returns.
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(presence.count(), 1, TagChangeMs);
        QCOMPARE(failures.count(), 1);
        // The reopened interface delivers one presence change for the tag, with neither a further
        // failure nor a second "ready", so closing and opening left no doubled connections behind.
        QCOMPARE(infos.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCNfcInterface)
#include "tst_cnfcinterface.moc"
