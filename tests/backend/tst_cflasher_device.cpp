/*
 * Flashes a simulated device through the whole path of master, transport and flasher, over a
 * pseudo-terminal or TCP. MasterRig starts the simulator and connects a master to it;
 * startUpdate() runs the flash, and the master's signals give progress and result. The image file
 * the simulator leaves behind is then compared with the firmware file. The device is stopped
 * before its files are read.
 */
#include "cflasher.h"
#include "cmodbusmaster.h"
#include "simdevice.h"
#include "testenv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Gives the path back only if the script succeeded, otherwise an empty string.
QString makeFirmware(const QString &path, const QStringList &options)
{
    const int rc = TestEnv::run(TestEnv::python(),
                                QStringList{TestEnv::sourcePath("tests/data/make_firmware.py"), path} + options);
    return rc == 0 ? path : QString();
}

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
        // Block 1 is the second of several, so the flash breaks off with part of the image sent.
        QTest::newRow("pty, refused block") << true << QStringList{"--refuse-block", "1"} << true << 0;
    }
    void flash()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, deviceOptions);
        QFETCH(bool, checks);
        QFETCH(int, result);
        QTemporaryDir dir;
        // 700 bytes end in a short block with both sizes: 3 * 224 + 28 and 5 * 128 + 60.
        const QString file = makeFirmware(dir.filePath("fw.bin"), {"--device", "462001", "--size", "700"});
        QVERIFY(!file.isEmpty());
        MasterRig rig(serial, dir.path());
        const QString flashed = dir.filePath("flashed.bin");
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, deviceOptions + QStringList{"--image", flashed}, 150),
                 qPrintable(rig.errorString()));
        QSignalSpy finished(rig.master.get(), SIGNAL(firmwareUpdateFinished(int)));
        QSignalSpy progress(rig.master.get(), SIGNAL(firmwareUpdateProgress(int)));

        rig.master->startUpdate(file, checks);
        // Checked without waiting: startUpdate() returns after the flash has ended, and it must
        // have reported the end exactly once.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), result);
        // Stopped first, so that the simulator no longer writes to the image while it is compared.
        rig.stopDevice();
        if (result == 1) {
            QCOMPARE(TestEnv::readFile(flashed), TestEnv::readFile(file));
            QCOMPARE(progress.last().at(0).toInt(), 100);
        } else {
            // A refused block must not leave a complete image behind.
            QVERIFY(TestEnv::readFile(flashed) != TestEnv::readFile(file));
        }
        for (const auto &args : progress)
            QVERIFY(args.at(0).toInt() <= 100);
    }

    // A damaged file fails before anything is sent: the device sees no frame at all.
    void damagedFileNeverReachesDevice()
    {
        QTemporaryDir dir;
        const QString file = makeFirmware(dir.filePath("bad.bin"), {"--device", "462001", "--bad-crc"});
        MasterRig rig(false, dir.path());
        QVERIFY2(rig.start(KELVARA_DESCRIPTION, {}, 150), qPrintable(rig.errorString()));
        QSignalSpy finished(rig.master.get(), SIGNAL(firmwareUpdateFinished(int)));
        rig.master->startUpdate(file, true);
        QCOMPARE(finished.count(), 1);
        // Result 0 means failed, 1 means done.
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        rig.stopDevice();
        // The simulator's log would hold any frame received, an identification request included.
        QVERIFY(TestEnv::readFile(rig.device.logPath()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCFlasherDevice)
#include "tst_cflasher_device.moc"
