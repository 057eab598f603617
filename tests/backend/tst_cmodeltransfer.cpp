#include "cdatabackend.h"
#include "citem.h"
#include "cmodeltransfer.h"
#include "ctreemodel.h"
#include "simdevice.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int PARAMETER_BLOCKS = 5;

// The simulated device behind the backend, over a pty pair (Modbus RTU) or loopback TCP,
// scanned and activated.
class DeviceRig
{
public:
    DeviceRig(bool serial, const QString &dir) : m_dir(dir), m_device(serial, dir) {}
    ~DeviceRig() { stop(); }

    bool start(const QStringList &options)
    {
        return m_device.start(KELVARA_DESCRIPTION, QStringList{"--dump", dumpPath()} + options, 100)
               && BackendRig::connect(m_device);
    }
    bool activate() { return BackendRig::activate(PARAMETER_BLOCKS); }
    void stop()
    {
        BackendRig::disconnect();
        m_device.stop();
    }

    static CTreeModel *parameter() { return CDataBackend::instance()->findChild<CTreeModel *>("Parameter"); }
    QJsonObject registers() const
    {
        return QJsonDocument::fromJson(TestEnv::readFile(dumpPath())).object().value("registers").toObject();
    }
    QString errorString() const { return m_device.errorString(); }

private:
    QString dumpPath() const { return m_dir + "/dump.json"; }

    QString m_dir;
    SimulatedDevice m_device;
};

CItem *item(CTreeModel *model, const QString &name)
{
    return model->findChild<CItem *>(name);
}

} // namespace

class TestCModelTransfer : public QObject
{
    Q_OBJECT

private slots:
    // The read ends only after the last of the model's blocks has answered.
    void readAllBlocks_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("pty") << true;
        QTest::newRow("tcp") << false;
    }
    void readAllBlocks()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        DeviceRig rig(serial, dir.path());
        QVERIFY2(rig.start({"--set", "4176=40"}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CTreeModel *model = DeviceRig::parameter();
        CItem *last = item(model, "Selbsttest_Testzeitpunkt");
        QVERIFY(last);
        last->setValue(7);

        CModelTransfer transfer(model, CModelTransfer::Read);
        QSignalSpy blocks(model, SIGNAL(dataFinished(QByteArray)));
        int blocksAtEnd = -1;
        QVariant lastAtEnd;
        connect(&transfer, &CModelTransfer::finished, this, [&] {
            blocksAtEnd = blocks.count();
            lastAtEnd = last->value();
        });
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QVERIFY(transfer.start(5000));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(transfer.failure().isEmpty());
        QCOMPARE(blocksAtEnd, PARAMETER_BLOCKS);
        QCOMPARE(lastAtEnd.toInt(), 40);
    }

    void write_data()
    {
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<bool>("success");
        QTest::newRow("all acknowledged") << QStringList() << true;
        QTest::newRow("third block refused") << QStringList{"--refuse-write", "4128"} << false;
    }
    void write()
    {
        QFETCH(QStringList, deviceOptions);
        QFETCH(bool, success);
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start(deviceOptions), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CTreeModel *model = DeviceRig::parameter();
        CItem *first = item(model, "Grenzwert1_Grenzwert");
        CItem *last = item(model, "Selbsttest_Testzeitpunkt");
        QVERIFY(first && last);
        first->setValue(1450);
        last->setValue(44);

        CDataBackend *backend = CDataBackend::instance();
        QSignalSpy acks(backend, SIGNAL(deviceAckResponse()));
        CModelTransfer transfer(model, CModelTransfer::Write);
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QVERIFY(transfer.start(5000));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toBool(), success);
        // The blocks after a refused one are still written; their answers end nothing twice.
        QTRY_COMPARE_WITH_TIMEOUT(acks.count(), success ? PARAMETER_BLOCKS : PARAMETER_BLOCKS - 1, 10000);
        QCOMPARE(finished.count(), 1);
        if (success) {
            QVERIFY(transfer.failure().isEmpty());
        } else {
            QVERIFY2(transfer.failure().contains("refused"), qPrintable(transfer.failure()));
            QVERIFY2(transfer.failure().contains("2 of 5"), qPrintable(transfer.failure()));
        }

        rig.stop();
        const QJsonObject registers = rig.registers();
        QCOMPARE(registers.value("4096").toInt(), 1450);
        QCOMPARE(registers.value("4176").toInt(), 44);
    }

    // The device leaves the second block of a write unanswered: the write ends once the master
    // has given that block up and written the rest, and it says which blocks, and which
    // parameters, the device took. Its owner tells that in place of the master's notice.
    void writeStoppedPartWay()
    {
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({"--drop-write", "4112"}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CTreeModel *model = DeviceRig::parameter();
        CDataBackend *backend = CDataBackend::instance();
        QSignalSpy notices(backend, SIGNAL(warningMessage(QString,QString)));
        CModelTransfer transfer(model, CModelTransfer::Write);
        transfer.setTellsFailures(true);
        QSignalSpy told(&transfer, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QVERIFY(transfer.start(10000));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(transfer.answersStopped());
        QList<int> written;
        for (const CRequest &request : transfer.writtenBlocks())
            written << request.writeAddress;
        QList<int> unwritten;
        for (const CRequest &request : transfer.unwrittenBlocks())
            unwritten << request.writeAddress;
        QCOMPARE(written, (QList<int>{4096, 4128, 4144, 4176}));
        QCOMPARE(unwritten, QList<int>{4112});

        QCOMPARE(told.count(), 1);
        const QStringList lines = told.at(0).at(1).toString().split('\n');
        QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
        QVERIFY2(lines.at(0).contains("4 of 5"), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains("Grenzwert 1 (Grenzwert, Hysterese"), qPrintable(lines.at(1)));
        QVERIFY2(!lines.at(1).contains("Fühler"), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains("Fühler (Fühlertyp, Anschlussart, Leitungswiderstand)"), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(2).contains("Messbereich (Messbereichsanfang"), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).contains("0x1010"), qPrintable(lines.at(3)));
        // One notice: the master left this write's failure to its owner.
        QCOMPARE(notices.count(), 0);
    }

    // The device stops answering at the third block: the transfer gives up after the time
    // without an answer, counting what came.
    void timeout()
    {
        QTemporaryDir dir;
        DeviceRig rig(true, dir.path());
        QVERIFY2(rig.start({"--ignore-address", "4128"}), qPrintable(rig.errorString()));
        CDataBackend *backend = CDataBackend::instance();
        QSignalSpy checked(backend, SIGNAL(deviceChecked(bool)));
        backend->scanDevice();
        QVERIFY(checked.wait(15000));
        CTreeModel *model = DeviceRig::parameter();
        QVERIFY(model);
        // The backend's own read of the parameters runs into the silent block too; the
        // master warns once it has given that one up after its retries.
        QSignalSpy blocks(model, SIGNAL(dataFinished(QByteArray)));
        QSignalSpy warning(backend, SIGNAL(warningMessage(QString,QString)));
        QTRY_VERIFY_WITH_TIMEOUT(warning.count() > 0, 20000);
        QCOMPARE(blocks.count(), PARAMETER_BLOCKS - 1);

        CModelTransfer transfer(model, CModelTransfer::Read);
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(transfer.start(1500));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY2(transfer.failure().contains("No answer"), qPrintable(transfer.failure()));
        QVERIFY2(transfer.failure().contains("2 of 5"), qPrintable(transfer.failure()));
        QVERIFY2(clock.elapsed() >= 1490, qPrintable(QString::number(clock.elapsed())));
    }

    void nothingToTransfer()
    {
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CTreeModel *model = DeviceRig::parameter();

        // A read-only model builds no write.
        model->setReadOnly(true);
        CModelTransfer write(model, CModelTransfer::Write);
        QSignalSpy writeFinished(&write, SIGNAL(finished(bool)));
        QVERIFY(!write.start(1000));
        QVERIFY(write.failure().contains("nothing to write"));

        // Without a connection nothing could be answered.
        CDataBackend::instance()->closeInterface();
        CModelTransfer read(model, CModelTransfer::Read);
        QSignalSpy readFinished(&read, SIGNAL(finished(bool)));
        QVERIFY(!read.start(1000));
        QVERIFY(!read.failure().isEmpty());

        QTest::qWait(1200);
        QCOMPARE(writeFinished.count(), 0);
        QCOMPARE(readFinished.count(), 0);
    }

    // A model removed under a running transfer ends it as a failure.
    void modelRemoved()
    {
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({"--delay-ms", "300"}), qPrintable(rig.errorString()));
        QVERIFY(rig.activate());
        CModelTransfer transfer(DeviceRig::parameter(), CModelTransfer::Read);
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QVERIFY(transfer.start(5000));
        CDataBackend::instance()->deactivateDevice();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCModelTransfer)
#include "tst_cmodeltransfer.moc"
