/*
 * Runs the command line program against a simulated device and checks exit code, output lines and,
 * where a scan fails, the time taken. Each test makes its own rig directory, starts the device
 * there and, once the start has succeeded, passes the device's pty path to the program as the com
 * token. Data functions vary the options or the device, while the test bodies hold what their rows
 * share. Time tells two kinds of failure apart: a scan decided by an answer must end before 8 s,
 * one with a silent device not before 10 s.
 */
#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QTemporaryDir>
#include <QtTest>

// scan and device_info against the simulated device on a pty pair.
class TestCliScan : public QObject
{
    Q_OBJECT

private:
    // Parent of the rig directories that the tests create with dir.filePath(). It lives as long as
    // the test object, so it outlasts every rig made inside it.
    QTemporaryDir dir{TestEnv::tempPath("scan-XXXXXX")};

private slots:
    // The two lists are placed around the com token: "before" goes in front of it and "after"
    // behind it. A row with an add token also starts the device with the same unit number, so the
    // scan succeeds only if the address was read from that position.
    void scanFindsDevice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::newRow("option word first") << QStringList{"-s"} << QStringList() << QStringList();
        // The listing prints its own lines ahead of the scan's, which is why the test strips
        // leading "Device: '" lines before it compares.
        QTest::newRow("listing first") << QStringList{"-d", "--scan"} << QStringList() << QStringList();
        // Tokens are read from every argument after the program name.
        QTest::newRow("address before the option word")
            << QStringList{"add=5", "-s"} << QStringList() << QStringList{"--unit", "5"};
        QTest::newRow("address after the port") << QStringList{"-s"} << QStringList{"add=17"}
                                                << QStringList{"--unit", "17"};
        // The test appends the real port after this one, giving "-s com=/nonexistent com=<pty>".
        // The scan can only find the device if the later token replaces the earlier.
        QTest::newRow("second com wins") << QStringList{"-s", "com=/nonexistent"} << QStringList() << QStringList();
        // An option word after its tokens takes no value of its own.
        QTest::newRow("option word last") << QStringList() << QStringList{"-s"} << QStringList();
        QTest::newRow("address first, option word last")
            << QStringList{"add=17"} << QStringList{"--scan"} << QStringList{"--unit", "17"};
    }
    void scanFindsDevice()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, deviceOptions);
        // Declared before the device, so that it is destroyed after it: the directory must still
        // exist while the device shuts down.
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        SimulatedDevice device(true, rigDir.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, deviceOptions), qPrintable(device.errorString()));
        const QString com = device.ptyPath();

        const CliRun::Result run = CliRun::run(before + QStringList{"com=" + com} + after);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        QStringList lines = run.outLines();
        // The listing of the "-d" row comes first.
        while (!lines.isEmpty() && lines.first().startsWith("Device: '"))
            lines.removeFirst();
        // The whole remaining output is compared, so a further line, such as a second scan, fails
        // the test as well.
        QCOMPARE(lines, (QStringList{"Scan on Port " + com + "...", CliRun::foundLine(true)}));
    }

    // A device whose identification no description fits ends the scan at once.
    void foreignDeviceAbortsAtOnce_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("abortLine");
        QTest::newRow("scan") << "-s" << "Scan aborted! No valid device found!";
        QTest::newRow("device_info") << "-f" << "Read device information aborted!";
    }
    void foreignDeviceAbortsAtOnce()
    {
        QFETCH(QString, option);
        QFETCH(QString, abortLine);
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        const QString foreign = rigDir.filePath("foreign.xml");
        // Only the device is given the changed description; the program is started without a word
        // about it. The device therefore answers properly, but with an order number that begins
        // 999001 where the unchanged description has 462001.
        QVERIFY(CliRun::writeDescriptionVariant(
            foreign, {{"QZL_PROJECT_ORDER_NUMBER=\"462001XX\"", "QZL_PROJECT_ORDER_NUMBER=\"999001XX\""}}, false));
        SimulatedDevice device(true, rigDir.path());
        QVERIFY2(device.start(foreign), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({option, "com=" + device.ptyPath()});
        QCOMPARE(run.exitCode, 1);
        // The abort line is the only error expected. A "TIMEOUT!!!" in front of it would mean that
        // the watchdog and not the identification had ended the scan.
        QCOMPARE(run.errLines(), QStringList{abortLine});
        QCOMPARE(run.outLines(), QStringList{"Scan on Port " + device.ptyPath() + "..."});
        // Well before the watchdog's 10 s.
        QVERIFY2(run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
    }

    // A device that refuses the scan is told with its refusal at once, not by the watchdog.
    void refusingDeviceNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("abortLine");
        QTest::newRow("scan") << QStringList{"-s"} << "Scan aborted! No valid device found!";
        QTest::newRow("device_info") << QStringList{"-f"} << "Read device information aborted!";
        QTest::newRow("save_para") << QStringList{"-p", "type=prx"} << "Save parameter aborted!";
        // This option is given a file token, and an existing file serves for it. The expected
        // output is still that of a failed scan, so the file's content plays no part in the
        // result.
        QTest::newRow("load_para") << QStringList{"-l", "file=" + QStringLiteral(KELVARA_DESCRIPTION)}
                                   << "Load parameter aborted!";
        QTest::newRow("read_data") << QStringList{"-r"} << "Read prcess data aborted!";
    }
    void refusingDeviceNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, abortLine);
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        SimulatedDevice device(true, rigDir.path());
        // Every read refused.
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--refuse", "3", "--refuse", "4"}),
                 qPrintable(device.errorString()));

        // Every row gets the path token, whether or not its option writes files, so that anything
        // saved by mistake would land in the rig directory, where the last check looks.
        const CliRun::Result run =
            CliRun::run(arguments + QStringList{"com=" + device.ptyPath(), "path=" + rigDir.path()}, 30000);
        QCOMPARE(run.exitCode, 1);
        // The refusal comes first and the option's own abort line second. The order matters
        // because the lists are compared element by element.
        QCOMPARE(run.errLines(), (QStringList{"Scan: Function denied! Function code 3, Register 0x0400, Exception "
                                              "code 1 (Illegal Function)",
                                              abortLine}));
        QCOMPARE(run.outLines(), QStringList{"Scan on Port " + device.ptyPath() + "..."});
        QVERIFY2(run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
        // The rig directory may hold files of the device itself, so only the two kinds of result
        // file are searched for. An aborted option must not leave one behind.
        QVERIFY(QDir(rigDir.path()).entryList({"*.prx", "*.csv"}, QDir::Files).isEmpty());
    }

    void silentDeviceTimesOut_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("abortLine");
        QTest::newRow("scan") << "-s" << "Scan aborted! No valid device found!";
        QTest::newRow("device_info") << "-f" << "Read device information aborted!";
        QTest::newRow("save_para") << "-p" << "Save parameter aborted!";
        QTest::newRow("read_data") << "-r" << "Read prcess data aborted!";
    }
    // Counterpart of the refusing device: here nothing is answered, so the watchdog has to end the
    // scan and "TIMEOUT!!!" precedes the abort line.
    void silentDeviceTimesOut()
    {
        QFETCH(QString, option);
        QFETCH(QString, abortLine);
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        SimulatedDevice device(true, rigDir.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--silent"}), qPrintable(device.errorString()));

        // The type and path tokens are passed in all rows, which lets one command line serve every
        // option of the table.
        const CliRun::Result run =
            CliRun::run({option, "com=" + device.ptyPath(), "type=prx", "path=" + rigDir.path()}, 30000);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{"TIMEOUT!!!", abortLine}));
        QCOMPARE(run.outLines(), QStringList{"Scan on Port " + device.ptyPath() + "..."});
        // A lower bound this time: an abort before the full 10 s would mean that something other
        // than the watchdog gave up.
        QVERIFY2(run.elapsedMs >= 10000, qPrintable(QString::number(run.elapsedMs)));
        QVERIFY(QDir(rigDir.path()).entryList({"*.prx", "*.csv"}, QDir::Files).isEmpty());
    }

    // The dump comes once every block of the device information has answered: the second
    // block's values are the device's, not the description's empty ones.
    void deviceInfoPrintsEveryBlock()
    {
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        const QString served = rigDir.filePath("served.xml");
        // Both replacements add a Default value to an entry in the copy that the device serves.
        // The program is not told of this copy, so 4711 and 123456 can reach the output only by
        // being read from the device.
        QVERIFY(CliRun::writeDescriptionVariant(
            served,
            {{"Text=\"Schaltspiele Relais K1\" ReadOnly=\"true\"/>",
              "Text=\"Schaltspiele Relais K1\" ReadOnly=\"true\" Default=\"4711\"/>"},
             {"Parameter=\"Seriennummer\" DataId=\"2\" Datatype=\"uint32_t\"",
              "Parameter=\"Seriennummer\" DataId=\"2\" Datatype=\"uint32_t\" Default=\"123456\""}},
            false));
        SimulatedDevice device(true, rigDir.path());
        QVERIFY2(device.start(served), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-f", "com=" + device.ptyPath()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QStringList lines = run.outLines();
        // foundLine(false) is what the scan inside device_info prints; foundLine(true) belongs to
        // the scan option itself.
        QCOMPARE(lines.mid(0, 3), (QStringList{"Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(false),
                                               "Wait for device information to read..."}));
        QCOMPARE(lines.at(3), "DeviceInfo:?");
        // Headers stand without a tab, values after one.
        QVERIFY(lines.contains("Identifikation:"));
        // The digits fit the description's order number pattern 462001XX, with 01 in the two open
        // places.
        QVERIFY(lines.contains("\tBestellnummer:46200101"));
        QVERIFY(lines.contains("\tSeriennummer:123456"));
        QVERIFY(lines.contains("\tParameterversion:1.05"));
        QVERIFY(lines.contains("Betriebsdaten:"));
        QVERIFY(lines.contains("\tSchaltspiele Relais K1:4711"));
        QCOMPARE(lines.last(), "Read device information finished!");
    }

    // Every option scans anew; the device activated by an earlier option is not taken as
    // the later option's end.
    void optionsAfterEachOther()
    {
        QTemporaryDir rigDir(dir.filePath("rig-XXXXXX"));
        SimulatedDevice device(true, rigDir.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        const QString com = "com=" + device.ptyPath();

        // The port is given once per option. The device keeps running between the two, so the
        // second scan meets a device that has already been found once.
        const CliRun::Result run = CliRun::run({"-f", com, "-s", com});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QStringList lines = run.outLines();
        // scan runs first, whatever the order on the command line.
        QCOMPARE(lines.mid(0, 4), (QStringList{"Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(true),
                                               "Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(false)}));
        QCOMPARE(lines.last(), "Read device information finished!");
    }
};

// A guiless main creates a QCoreApplication, so the test runs without a display. The moc file has
// to be included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliScan)
#include "tst_cli_scan.moc"
