#include "cdatabackend.h"
#include "cnfcinterface.h"
#include "cnfcmaster.h"
#include "vpcdtag.h"
#include "signalspies.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString FirstReader = QStringLiteral("Virtual PCD 00 00");
// The daemon polls its readers a few times a second; a loaded machine is slower.
constexpr int TagChangeMs = 5000;
constexpr int AnswerMs = 5000;
constexpr int ReaderBackMs = 10000;
// A close from inside the reader's own code is repeated: a reader freed under it does not
// fail every time.
constexpr int CloseRuns = 5;
// Two registers each at 200 and at 300, low byte first, with their CRC on the tag.
constexpr quint16 SentAddress = 200;
constexpr quint16 DroppedAddress = 300;
const QStringList TagAreas{QStringLiteral("--area"), QStringLiteral("200:34127856"), QStringLiteral("--area"),
                           QStringLiteral("300:cdab0100")};

// Replies of the master that start with this big-endian address.
QList<QByteArray> repliesAt(const QSignalSpy &spy, quint16 address)
{
    QList<QByteArray> replies;
    for (const QList<QVariant> &args : spy) {
        const QByteArray data = args.at(0).toByteArray();
        if (data.size() >= 2 && ((uchar(data.at(0)) << 8) | uchar(data.at(1))) == address)
            replies << data;
    }
    return replies;
}

CRequest blockRead(quint16 address)
{
    CRequest request;
    request.type = REQUEST_READ_GENERIC;
    request.functionCode = 0x03;
    request.readAddress = address;
    request.readLength = 4;
    return request;
}

// The daemon comes back when the test ends, however it ends.
struct DaemonBack
{
    ~DaemonBack() { VpcdTag::startDaemon(); }
};

} // namespace

class TestCDataBackendNfc : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    // A master of its own for every test. The one replaced may not be deleted yet, so the
    // newest child is taken.
    CNfcMaster *freshMaster()
    {
        backend->setComProtocol(PROTOCOL_MODBUS_RTU);
        backend->setComProtocol(PROTOCOL_NFC);
        const QList<CNfcMaster *> masters = backend->findChildren<CNfcMaster *>(QString(), Qt::FindDirectChildrenOnly);
        return masters.isEmpty() ? nullptr : masters.last();
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend);
    }

    void cleanup() { backend->closeInterface(); }

    // The reader opens without a tag; only a tag on it makes the backend connected, starts
    // the scan and lets requests through.
    void tagOnReader()
    {
        CNfcMaster *master = freshMaster();
        QVERIFY(master);
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QSignalSpy scans(master, SIGNAL(scanResponse(QStringList)));
        QSignalSpy replies(master, SIGNAL(dataResponse(QByteArray)));

        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        QVERIFY(logged(log, "Interface activated. Wait for device."));
        QVERIFY(!loggedContaining(log, "Interface " + FirstReader));
        QCOMPARE(backend->portName(), FirstReader);
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));
        QVERIFY(!backend->isConnected());
        backend->buildRequest(blockRead(DroppedAddress));

        VpcdTag tag;
        QVERIFY2(tag.lay(TagAreas), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(flags(presence), QList<bool>{true}, TagChangeMs);
        QVERIFY(backend->isConnected());
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, AnswerMs);
        QCOMPARE(scans.at(0).at(0).toStringList(), (QStringList{"987202", "1.05"}));

        backend->buildRequest(blockRead(SentAddress));
        QTRY_COMPARE_WITH_TIMEOUT(repliesAt(replies, SentAddress).size(), 1, AnswerMs);
        QCOMPARE(repliesAt(replies, SentAddress).first(), QByteArray::fromHex("00c8 1234 5678"));
        // Queued before it, the request made without a tag would have been answered first.
        QVERIFY(repliesAt(replies, DroppedAddress).isEmpty());

        // Taken away: the reader stays open, the backend is no longer connected.
        tag.remove();
        QTRY_COMPARE_WITH_TIMEOUT(flags(presence), (QList<bool>{true, false}), TagChangeMs);
        QVERIFY(!backend->isConnected());
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));
        QCOMPARE(backend->portName(), FirstReader);
    }

    // A write cut off by the departing tag is refused once through the backend, and the next
    // tag hears its own scan first.
    void tagLeavesDuringWrite()
    {
        CNfcMaster *master = freshMaster();
        QVERIFY(master);
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QSignalSpy scans(master, SIGNAL(scanResponse(QStringList)));
        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        VpcdTag tag;
        // The second of the write's three blocks is written, but the tag is gone before it answers.
        QVERIFY2(tag.lay({QStringLiteral("--leave"), QStringLiteral("during:211a")}), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, TagChangeMs);

        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy acks(backend, SIGNAL(deviceAckResponse()));
        QSignalSpy nacks(backend, SIGNAL(deviceNackResponse()));
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        CRequest write;
        write.type = REQUEST_WRITE_PARA;
        write.functionCode = 0x10;
        write.writeAddress = 100;
        write.data = QByteArray::fromHex("1234567800010002");
        write.writeLength = quint16(write.data.size());
        backend->buildRequest(write);
        QTRY_COMPARE_WITH_TIMEOUT(flags(presence), (QList<bool>{true, false}), TagChangeMs);
        QTRY_COMPARE_WITH_TIMEOUT(nacks.count(), 1, AnswerMs);
        QCOMPARE(acks.count(), 0);
        QVERIFY(logged(log, "Write Para: No answer from device!"));
        tag.remove();

        VpcdTag next;
        QVERIFY2(next.lay({QStringLiteral("--order-number"), QStringLiteral("4242")}), qPrintable(next.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 2, TagChangeMs);
        QCOMPARE(scans.at(1).at(0).toStringList(), (QStringList{"4242", "1.05"}));
        QCOMPARE(next.commandLog(), VpcdTag::arrivalScan());
        QCOMPARE(acks.count() + nacks.count(), 1);
        QVERIFY(!texts(warnings, 0).contains(QStringLiteral("Device communication")));
    }

    // Closing with a tag on the reader tells of the lost device once.
    void closeWithTag()
    {
        QVERIFY(freshMaster());
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(flags(presence), QList<bool>{true}, TagChangeMs);

        QSignalSpy log(backend, SIGNAL(log(QString)));
        presence.clear();
        QVERIFY(backend->closeInterface());
        QVERIFY(logged(log, "NFC interface deactivated."));
        QVERIFY(!loggedContaining(log, "disconnected."));
        QCOMPARE(flags(presence), QList<bool>{false});
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(!backend->isConnected());
    }

    // The news of a tag comes from inside the reader, its wait threads just ended. A close
    // made right there stops the reader from inside its own code; the reader is deleted only
    // once that code has returned, and the user hears of the lost device once.
    void closeFromTagNews()
    {
        for (int run = 0; run < CloseRuns; ++run) {
            QVERIFY(freshMaster());
            QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
            QPointer<QObject> reader = backend->findChild<CNfcInterface *>();
            QVERIFY(reader);
            QSignalSpy log(backend, SIGNAL(log(QString)));
            QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
            QObject context;
            connect(backend, &CDataBackend::deviceConnected, &context, [this](bool present) {
                if (present)
                    backend->closeInterface();
            });

            VpcdTag tag;
            QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT(reader.isNull(), TagChangeMs);
            QCOMPARE(flags(presence), (QList<bool>{true, false}));
            QCOMPARE(texts(log).filter(QStringLiteral("NFC interface deactivated.")).size(), 1);
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        }
    }

    // Without the reader service the interface stays and opens by itself once it is back.
    void readerComesBack()
    {
        DaemonBack daemonBack;
        QVERIFY(VpcdTag::stopDaemon());
        QVERIFY(freshMaster());
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));

        QVERIFY(!backend->openInterface(INTERFACE_NFC, QString(), 1));
        QVERIFY(logged(log, "Could not connect nfc interface."));
        QVERIFY(!loggedContaining(log, "Could not connect interface"));
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));
        QVERIFY(!backend->isConnected());

        QVERIFY(VpcdTag::startDaemon());
        QTRY_VERIFY_WITH_TIMEOUT(logged(log, "NFC interface is ready!"), ReaderBackMs);
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(flags(presence), QList<bool>{true}, TagChangeMs);
        QVERIFY(backend->isConnected());
        // Closed while the daemon still runs, before it is started afresh.
        QVERIFY(backend->closeInterface());
    }
};

QTEST_GUILESS_MAIN(TestCDataBackendNfc)
#include "tst_cdatabackend_nfc.moc"
