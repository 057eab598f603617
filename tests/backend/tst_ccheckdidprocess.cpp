/*
 * Runs the identification check against a simulated device and compares its result, the go-to
 * commands the device received and the state it was left in. Each connected test starts a
 * DeviceRig, runs the check, stops the rig and only then reads the dump, which the device writes
 * as it ends. A successful check returns 0 and fills deviceId and version; a failed one returns 1
 * and leaves them empty.
 */
#include "ccheckdidprocess.h"
#include "cdatabackend.h"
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

// The simulated device behind the backend, over a pty pair (Modbus RTU) or loopback TCP.
class DeviceRig
{
public:
    DeviceRig(bool serial, const QString &dir) : m_dir(dir), m_device(serial, dir) {}
    // Also cleans up when a failed check leaves the test early. After an explicit stop() it runs a
    // second time.
    ~DeviceRig() { stop(); }

    bool start(const QStringList &options)
    {
        // The backend connects only if the device has started.
        return m_device.start(KELVARA_DESCRIPTION, QStringList{"--dump", dumpPath()} + options, 100)
               && BackendRig::connect(m_device);
    }

    // Ends the device, which then writes its registers and state.
    void stop()
    {
        // The backend is a singleton shared by all tests, so its interface is closed here before
        // the device behind it goes away.
        CDataBackend::instance()->closeInterface();
        m_device.stop();
    }

    // Meaningful only after stop(), since the file is written when the device ends.
    QJsonObject dump() const { return QJsonDocument::fromJson(TestEnv::readFile(dumpPath())).object(); }

    // The modes of the go-to commands the device received, in order.
    QList<int> gotoModes() const
    {
        QList<int> modes;
        const QByteArray command = QByteArray::fromHex("575000000306");
        for (const QByteArray &line : m_device.receivedFrames()) {
            const QByteArray frame = QByteArray::fromHex(line);
            // The command is searched for within the frame because its offset may differ between
            // serial and TCP framing.
            const int at = frame.indexOf(command);
            // The mode is the big-endian pair at offsets 10 and 11 from the command, so 00 02
            // gives 2. The length check covers offset 11, and uchar keeps bytes from 0x80 up from
            // turning negative.
            if (at >= 0 && frame.size() >= at + 12)
                modes << ((uchar(frame.at(at + 10)) << 8) | uchar(frame.at(at + 11)));
        }
        return modes;
    }

    QString errorString() const { return m_device.errorString(); }

private:
    QString dumpPath() const { return m_dir + "/dump.json"; }

    QString m_dir;
    SimulatedDevice m_device;
};

} // namespace

class TestCCheckDidProcess : public QObject
{
    Q_OBJECT

private slots:
    void completeRun_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("pty") << true;
        QTest::newRow("tcp") << false;
    }
    void completeRun()
    {
        QFETCH(bool, serial);
        // Declared before the rig and so destroyed after it: the device may still write its dump
        // while the rig is being destroyed.
        QTemporaryDir dir;
        DeviceRig rig(serial, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));

        CCheckDidProcess process;
        QCOMPARE(process.start(), 0);
        QCOMPARE(process.deviceId, QStringLiteral("BL-462001X01"));
        QCOMPARE(process.version, QStringLiteral("0.0"));

        rig.stop();
        // Mode 1 takes the device into the bootloader and mode 2 brings it back, so a complete run
        // sends exactly one of each, in this order.
        QCOMPARE(rig.gotoModes(), (QList<int>{1, 2}));
        QCOMPARE(rig.dump().value("bootloader").toBool(), false);
    }

    // The backend's entry point runs the check and reports the bootloader's identification
    // once; the application's own identification is not passed on meanwhile.
    void backendReadsIdentification()
    {
        QTemporaryDir dir;
        DeviceRig rig(false, dir.path());
        QVERIFY2(rig.start({}), qPrintable(rig.errorString()));
        CDataBackend *backend = CDataBackend::instance();
        // Set up before the process starts, as the signal is expected by the time
        // startReadDidProcess() returns.
        QSignalSpy read(backend, SIGNAL(deviceIdRead(QString,QString)));

        backend->startReadDidProcess();
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.at(0).at(0).toString(), QStringLiteral("BL-462001X01"));
        QCOMPARE(read.at(0).at(1).toString(), QStringLiteral("0.0"));

        rig.stop();
        QCOMPARE(rig.dump().value("bootloader").toBool(), false);
    }

    void failure_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<QList<int>>("modes");
        // Expected state at the end: true where only mode 1 was sent, false where mode 2 followed.
        QTest::addColumn<bool>("leftInBootLoader");
        // The device switched but never said so: without an acknowledgement nothing is sent.
        QTest::newRow("go-to-bootloader never answered")
            << false << QStringList{"--silent"} << QList<int>{1} << true;
        // In the bootloader the identification is refused: the device is asked back.
        QTest::newRow("identification refused, pty")
            << true << QStringList{"--refuse", "0x2b"} << QList<int>{1, 2} << false;
        QTest::newRow("identification refused, tcp")
            << false << QStringList{"--refuse", "0x2b"} << QList<int>{1, 2} << false;
    }
    void failure()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, deviceOptions);
        QFETCH(QList<int>, modes);
        QFETCH(bool, leftInBootLoader);
        QTemporaryDir dir;
        DeviceRig rig(serial, dir.path());
        QVERIFY2(rig.start(deviceOptions), qPrintable(rig.errorString()));

        CCheckDidProcess process;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(process.start(), 1);
        // The first step alone has its full time.
        QVERIFY2(clock.elapsed() >= 4990, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(process.deviceId.isEmpty());
        QVERIFY(process.version.isEmpty());

        rig.stop();
        QCOMPARE(rig.gotoModes(), modes);
        QCOMPARE(rig.dump().value("bootloader").toBool(), leftInBootLoader);
    }

    void notConnected()
    {
        // Closes the interface in case another test left the shared backend connected.
        CDataBackend::instance()->closeInterface();
        CCheckDidProcess process;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(process.start(), 1);
        // Even without a connection the check fails only after waiting out its first step, not at
        // once.
        QVERIFY2(clock.elapsed() >= 4990, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(process.deviceId.isEmpty());
    }
};

// Provides a main() with an event loop but no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestCCheckDidProcess)
#include "tst_ccheckdidprocess.moc"
