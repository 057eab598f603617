#include "cflasher.h"
#include "cmodbusmaster.h"
#include "cserialinterface.h"
#include "ctcpinterface.h"
#include "ptypair.h"
#include "pythonserver.h"
#include "testenv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString makeFirmware(const QString &path, const QStringList &options)
{
    const int rc = TestEnv::run(TestEnv::python(),
                                QStringList{TestEnv::sourcePath("tests/data/make_firmware.py"), path} + options);
    return rc == 0 ? path : QString();
}

// A firmware update through the real master and transport, against the simulated device.
class FlashRig
{
public:
    FlashRig(bool serial, const QString &dir)
        : m_serial(serial), m_dir(dir), m_pty(dir + "/pty")
    {
    }

    bool start(const QStringList &deviceOptions)
    {
        QStringList args{KELVARA_DESCRIPTION, "--settings", TestEnv::binaryPath("buildsettings.json"),
                         "--image", imagePath(), "--log", logPath(), "--max-seconds", "150"};
        if (m_serial) {
            if (!m_pty.start())
                return false;
            args << "--serial" << m_pty.simPath();
        } else {
            args << "--tcp";
        }
        if (!m_device.start(TestEnv::sourcePath("tools/devsim/devsim.py"), args + deviceOptions))
            return false;

        master = std::make_unique<CModbusMaster>(m_serial ? PROTOCOL_MODBUS_RTU : PROTOCOL_MODBUS_TCP);
        if (m_serial) {
            auto *port = new CSerialInterface;
            port->setPortName(m_pty.devPath());
            port->setBaudRate(QSerialPort::Baud115200);
            port->setFlowControl(QSerialPort::NoFlowControl);
            port->setParity(QSerialPort::NoParity);
            port->setDataBits(QSerialPort::Data8);
            port->setStopBits(QSerialPort::OneStop);
            m_interface.reset(port);
        } else {
            auto *socket = new CTcpInterface;
            socket->setPortName("127.0.0.1:" + m_device.readyText());
            m_interface.reset(socket);
        }
        QObject::connect(master.get(), SIGNAL(write(const char*,int)), m_interface.get(),
                         SLOT(sendData(const char*,int)));
        QObject::connect(m_interface.get(), SIGNAL(dataRead(const char*,int)), master.get(),
                         SLOT(resolveResponse(const char*,int)));
        // What the backend does for a transport that needs no reset: answer at once.
        QObject::connect(master.get(), SIGNAL(resetInterfaceInitiated()), master.get(),
                         SIGNAL(resetInterfaceFinished()));
        return m_interface->openPort();
    }

    // Ends the device, which writes the flashed image and its frame log.
    void stopDevice()
    {
        m_interface->closePort();
        m_device.stop();
    }

    QString imagePath() const { return m_dir + "/flashed.bin"; }
    QString logPath() const { return m_dir + "/frames.log"; }
    std::unique_ptr<CModbusMaster> master;

private:
    bool m_serial;
    QString m_dir;
    PtyPair m_pty;
    PythonServer m_device;
    std::unique_ptr<CBaseInterface> m_interface;
};

} // namespace

class TestCFlasherDevice : public QObject
{
    Q_OBJECT

private slots:
    void flash_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<bool>("checks");
        QTest::addColumn<int>("result");
        QTest::newRow("pty, word addresses 224") << true << QStringList() << true << 1;
        QTest::newRow("tcp, block addresses 128, starts in bootloader")
            << false << QStringList{"--flash-mode", "1", "--block-size", "128", "--start-in-bootloader"} << true << 1;
        QTest::newRow("tcp, other product after flash, checks off")
            << false << QStringList{"--product-after-flash", "777777X01"} << false << 1;
        QTest::newRow("pty, refused block") << true << QStringList{"--refuse-block", "1"} << true << 0;
    }
    void flash()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, deviceOptions);
        QFETCH(bool, checks);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString file = makeFirmware(dir.filePath("fw.bin"), {"--device", "462001", "--size", "700"});
        QVERIFY(!file.isEmpty());
        FlashRig rig(serial, dir.path());
        QVERIFY(rig.start(deviceOptions));
        QSignalSpy finished(rig.master.get(), SIGNAL(firmwareUpdateFinished(int)));
        QSignalSpy progress(rig.master.get(), SIGNAL(firmwareUpdateProgress(int)));

        rig.master->startUpdate(file, checks);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), result);
        rig.stopDevice();
        if (result == 1) {
            QCOMPARE(readFile(rig.imagePath()), readFile(file));
            QCOMPARE(progress.last().at(0).toInt(), 100);
        } else {
            QVERIFY(readFile(rig.imagePath()) != readFile(file));
        }
        for (const auto &args : progress)
            QVERIFY(args.at(0).toInt() <= 100);
    }

    // A damaged file fails before anything is sent: the device sees no frame at all.
    void damagedFileNeverReachesDevice()
    {
        QTemporaryDir dir;
        const QString file = makeFirmware(dir.filePath("bad.bin"), {"--device", "462001", "--bad-crc"});
        FlashRig rig(false, dir.path());
        QVERIFY(rig.start({}));
        QSignalSpy finished(rig.master.get(), SIGNAL(firmwareUpdateFinished(int)));
        rig.master->startUpdate(file, true);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        rig.stopDevice();
        QVERIFY(readFile(rig.logPath()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCFlasherDevice)
#include "tst_cflasher_device.moc"
