#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// update against the simulated device on a pty pair, with firmware files made by the
// generator of the test data.
namespace {

QString makeFirmware(const QString &path, const QStringList &options)
{
    const int rc = TestEnv::run(TestEnv::python(),
                                QStringList{TestEnv::sourcePath("tests/data/make_firmware.py"), path} + options);
    return rc == 0 ? path : QString();
}

int blockFrames(const SimulatedDevice &device)
{
    int count = 0;
    for (const QByteArray &frame : device.receivedFrames())
        count += frame.startsWith("01 59 ") ? 1 : 0;
    return count;
}

} // namespace

class TestCliUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir{TestEnv::tempPath("update-XXXXXX")};

private slots:
    void flash()
    {
        QTemporaryDir rig(dir.filePath("flash-XXXXXX"));
        const QString file = makeFirmware(rig.filePath("fw.bin"), {"--device", "462001", "--size", "1500"});
        QVERIFY(!file.isEmpty());
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--image", rig.filePath("flashed.bin")}),
                 qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-u", "com=" + device.ptyPath(), "file=" + file}, 120000);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.err.isEmpty());
        const QStringList lines = run.outLines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), "Start firmware update on Port " + device.ptyPath() + "...");
        // One "#" per progress step: one per block and the closing 100 %.
        QCOMPARE(lines.at(1), "[" + QString(blockFrames(device) + 1, '#') + "]");
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), "Update finished!");
        device.stop();
        QCOMPARE(TestEnv::readFile(rig.filePath("flashed.bin")), TestEnv::readFile(file));
    }

    void refusedBlock()
    {
        QTemporaryDir rig(dir.filePath("refused-XXXXXX"));
        const QString file = makeFirmware(rig.filePath("fw.bin"), {"--device", "462001", "--size", "1500"});
        QVERIFY(!file.isEmpty());
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--refuse-block", "2"}), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-u", "com=" + device.ptyPath(), "file=" + file}, 120000);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{"The firmware was not completely written: the device waits in its "
                                              "bootloader. Start the update again.",
                                              "Update aborted!"}));
        const QStringList lines = run.outLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith("["));
        QVERIFY(!lines.at(1).contains("]"));
        QCOMPARE(lines.at(2), QString());
    }

    // An image beyond the device's word addresses would wrap its block addresses to 0 and
    // overwrite the start of the flash: it is refused before the device is asked anything.
    void oversizedImageRefused()
    {
        QTemporaryDir rig(dir.filePath("large-XXXXXX"));
        const QString file = makeFirmware(rig.filePath("fw.bin"), {"--device", "462001", "--size", "140000"});
        QVERIFY(!file.isEmpty());
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--block-size", "246"}), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-u", "com=" + device.ptyPath(), "file=" + file});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), QStringList{"The firmware file '" + file
                                             + "' is too large (140000 bytes); a device takes at most 131072 "
                                               "bytes. The update was not started."});
        QVERIFY(run.out.isEmpty());
        device.stop();
        QVERIFY(device.receivedFrames().isEmpty());
    }

    // A flash that goes wrong ends with one abort line and exit code 1. A device too slow for
    // the watchdog (10 s to the first block: go-to commands left unanswered, every answer
    // 900 ms late) has its flash ended there, so that it cannot report success after the
    // abort has been written; left alone it would end well some 20 s later.
    void failedFlash_data()
    {
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<QStringList>("errors");
        // Ended in its bootloader, which the abort says.
        QTest::newRow("block never answered")
            << QStringList{"--drop-block", "1"}
            << QStringList{"The firmware was not completely written: the device waits in its bootloader. Start the "
                           "update again.",
                           "Update aborted!"};
        QTest::newRow("slow device") << QStringList{"--no-goto-answer", "--delay-ms", "900"}
                                     << QStringList{"TIMEOUT!!!",
                                                    "The firmware was not completely written: the device waits in "
                                                    "its bootloader. Start the update again.",
                                                    "Update aborted!"};
    }
    void failedFlash()
    {
        QFETCH(QStringList, deviceOptions);
        QFETCH(QStringList, errors);
        QTemporaryDir rig(dir.filePath("failed-XXXXXX"));
        const QString file = makeFirmware(rig.filePath("fw.bin"), {"--device", "462001", "--size", "1500"});
        QVERIFY(!file.isEmpty());
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, deviceOptions), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-u", "com=" + device.ptyPath(), "file=" + file}, 120000);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), errors);
        QVERIFY(!run.out.contains("Update finished!"));
        QVERIFY(!run.out.contains("]"));
        QVERIFY2(run.elapsedMs < 20000, qPrintable(QString::number(run.elapsedMs)));
    }
};

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cli_update.moc"
