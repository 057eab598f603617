#include "cmodbusmaster.h"
#include "modbusframes.h"
#include "signalspies.h"
#include "simdevice.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The master on a pty pair against a simulated device that answers late: an answer that
// comes after its request was given up must never be taken for another request's.
namespace {

const QString Dropped = QStringLiteral("Answer to another telegram dropped.");

quint16 addressOf(const QByteArray &payload)
{
    return qFromBigEndian<quint16>(payload.constData());
}

quint16 firstRegisterOf(const QByteArray &payload)
{
    return qFromBigEndian<quint16>(payload.constData() + 2);
}

int countOf(const QSignalSpy &logs, const QString &line)
{
    return texts(logs).count(line);
}

} // namespace

class TestCModbusMasterLateAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Every answer comes 3.2 s after its request, behind the 3 s time-out: each of the two
    // reads is sent three times and given up, and all six answers are dropped. The user
    // hears of both reads in one message.
    void lateAnswersReachNoOtherRead()
    {
        QTemporaryDir dir;
        MasterRig rig(true, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, {"--delay-ms", "3200"}), qPrintable(rig.errorString()));
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);
        QSignalSpy warnings(rig.master.get(), &CMessageSender::warningMessage);
        QSignalSpy logs(rig.master.get(), &CMessageSender::logMessage);
        QSignalSpy resets(rig.master.get(), &CModbusMaster::resetInterfaceInitiated);

        rig.master->buildRequests(
            {ModbusFrames::holdingRead(REQUEST_READ_PARA, 0x0400, 2), ModbusFrames::holdingRead(REQUEST_READ_PARA, 0x0409, 2)});

        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(logs, Dropped), 6, 5000);
        QCOMPARE(data.count(), 0);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(rig.sent.size(), 6);
        QCOMPARE(rig.receivedSent(), 6);
        QCOMPARE(warnings.at(0).at(1).toString(),
                 QStringLiteral("The device did not carry out 2 requests:\n"
                                "Read Para: No answer from device (device address: 1)! "
                                "Function code 3, Register 0x0400\n"
                                "Read Para: No answer from device (device address: 1)! "
                                "Function code 3, Register 0x0409"));
        QCOMPARE(warnings.count(), 1);
    }

    // Reads of one register each at addresses of different values, answered at random
    // 850 to 1100 ms after the request, around the 1000 ms time-out of the cyclic read: some
    // answers are in time, the others are dropped, and every value delivered is the
    // register's at its own address. An answer later than the time-out and the silence
    // behind it (300 ms) cannot be told from the next one of equal length on RTU.
    void randomDelaysNeverShowAnotherAddress()
    {
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        MasterRig rig(true, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION,
                           {"--delay-ms", "975", "--delay-jitter-ms", "125", "--seed", "17", "--dump", dump}),
                 qPrintable(rig.errorString()));
        QSignalSpy data(rig.master.get(), &CProtocolMaster::dataResponse);
        QSignalSpy logs(rig.master.get(), &CMessageSender::logMessage);
        QSignalSpy resets(rig.master.get(), &CModbusMaster::resetInterfaceInitiated);
        // Order number low and high word, software and parameter version.
        const QList<int> addresses{0x0402, 0x0403, 0x0406, 0x0409};
        constexpr int Reads = 50;
        QList<CRequest> requests;
        for (int i = 0; i < Reads; ++i)
            requests << ModbusFrames::holdingRead(REQUEST_READ_PAB, addresses.at(i % addresses.size()), 2);

        rig.master->buildRequests(requests);
        const auto finished = [&] {
            return data.count() + texts(logs).filter(QStringLiteral("No answer")).size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(finished(), Reads, Reads * 1700);
        rig.stopDevice();

        const QJsonObject image =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QVERIFY(!image.isEmpty());
        for (const QList<QVariant> &emission : qAsConst(data)) {
            const QByteArray payload = emission.at(0).toByteArray();
            QCOMPARE(payload.size(), 4);
            const int address = addressOf(payload);
            QVERIFY(addresses.contains(address));
            QCOMPARE(int(firstRegisterOf(payload)), image.value(QString::number(address)).toInt(-1));
        }
        qInfo("%d of %d reads answered in time, %d late answers dropped", data.count(), Reads,
              countOf(logs, Dropped));
        QVERIFY(data.count() >= 5);
        QVERIFY(countOf(logs, Dropped) >= 5);
        QCOMPARE(resets.count(), 0);
    }

    // The command-line program gives a scan 10 s, from 100 ms before the scan starts; a
    // silent device must have been given up, three sends later, well within that.
    void silentDeviceIsGivenUpWithinTheScanWatchdog()
    {
        QTemporaryDir dir;
        MasterRig rig(true, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, {"--silent"}), qPrintable(rig.errorString()));
        QSignalSpy warnings(rig.master.get(), &CMessageSender::warningMessage);
        QElapsedTimer clock;
        clock.start();

        rig.master->buildRequest(ModbusFrames::holdingRead(REQUEST_SCAN, 0x0400, 20));
        QVERIFY(warnings.wait(12000));

        const qint64 elapsed = clock.elapsed();
        qInfo("silent device given up after %lld ms", elapsed);
        QCOMPARE(rig.sent.size(), 3);
        QVERIFY2(elapsed < 9850, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestCModbusMasterLateAnswers)
#include "tst_cmodbusmaster_lateanswers.moc"
