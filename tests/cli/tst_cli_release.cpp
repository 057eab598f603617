#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <unistd.h>

// Every end of the program gives the serial line back: Qt's lock file does not stay in the
// system lock folder, the line is not left in exclusive mode, and a user without root rights
// opens it again, with the program and without.
namespace {

const QStringList LockFolders = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};

// Qt's lock files of a line: "LCK.." and the port name ("/dev/" cut off, "/" made "_").
QStringList lockFiles(const QString &line)
{
    QString name = line;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    for (const QString &folder : LockFolders) {
        const QString path = folder + QStringLiteral("/LCK..") + name;
        if (QFileInfo::exists(path))
            found.append(path);
    }
    return found;
}

// A lock of an ended process that a pty of the same number left earlier goes, as Qt's own
// lock file would remove it; a lock held by a running process stays.
void removeStaleLocks(const QString &line)
{
    for (const QString &path : lockFiles(line)) {
        QLockFile lock(path);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

CliRun::Result runAsNobody(const QString &program, const QStringList &arguments)
{
    const QString runuser =
        QStandardPaths::findExecutable(QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return CliRun::run(QStringList{"-u", "nobody", "--", program} + arguments, 30000, CliRun::environment(), runuser);
}

// A plain open of the line, as any other program of that user makes it.
int openAsNobody(const QString &line)
{
    return runAsNobody(TestEnv::python(), {"-c", "import os, sys; os.close(os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY))",
                                           line})
        .exitCode;
}

// A signal number for the rows in which standard output's reader goes away instead.
constexpr int ReaderGone = SIGPIPE;

} // namespace

class TestCliRelease : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir{TestEnv::tempPath("release-XXXXXX")};
    QString firmware;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        firmware = dir.filePath("fw.bin");
        QCOMPARE(TestEnv::run(TestEnv::python(), {TestEnv::sourcePath("tests/data/make_firmware.py"), firmware,
                                                  "--device", "462001", "--size", "1500"}),
                 0);
    }

    void everyEndReleasesLine_data()
    {
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("stopSignal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("errLines");
        QTest::addColumn<QString>("outLine");
        const QStringList readData{"-r", "cycle=200"};
        const QStringList watchdog{"TIMEOUT!!!", "Read prcess data aborted!"};
        QTest::newRow("success") << QStringList() << QStringList{"-s"} << 0 << 0 << QStringList()
                                 << CliRun::foundLine(true);
        QTest::newRow("scan time-out") << QStringList{"--silent"} << QStringList{"-s"} << 0 << 1
                                       << QStringList{"TIMEOUT!!!", "Scan aborted! No valid device found!"}
                                       << QString();
        // The second block of the process data is never answered.
        QTest::newRow("watchdog during read_data") << QStringList{"--ignore-address", "16"} << readData << 0 << 1
                                                   << watchdog << CliRun::foundLine(false);
        QTest::newRow("SIGTERM during read_data") << QStringList() << readData << int(SIGTERM) << 0 << QStringList()
                                                  << CliRun::foundLine(false);
        QTest::newRow("SIGINT during read_data") << QStringList() << readData << int(SIGINT) << 0 << QStringList()
                                                 << CliRun::foundLine(false);
    }
    void everyEndReleasesLine()
    {
        QFETCH(QStringList, deviceOptions);
        QFETCH(QStringList, arguments);
        QFETCH(int, stopSignal);
        QFETCH(int, exitCode);
        QFETCH(QStringList, errLines);
        QFETCH(QString, outLine);
        if (::geteuid() != 0)
            QSKIP("The runs as another user need root rights.");
        if (QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin"}).isEmpty())
            QSKIP("runuser is not installed.");
        QTemporaryDir rig(dir.filePath("rig-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, deviceOptions), qPrintable(device.errorString()));
        // The line as the system names it (the link's folder is closed to other users), open
        // to every user as a serial port of the dialout group would be to its members.
        const QString line = QFileInfo(device.ptyPath()).canonicalFilePath();
        QVERIFY2(line.startsWith("/dev/pts/"), qPrintable(line));
        QVERIFY(QFile::setPermissions(line, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        removeStaleLocks(line);
        QCOMPARE(lockFiles(line), QStringList());

        CliRun::Recording run(arguments + QStringList{"com=" + line, "path=" + rig.path()});
        if (stopSignal != 0) {
            QVERIFY(run.waitForSamples(2, 15000));
            // While the program holds the line, the lock file names it.
            QVERIFY(!lockFiles(line).isEmpty());
            QCOMPARE(::kill(pid_t(run.process.processId()), stopSignal), 0);
        }
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), exitCode);
        QCOMPARE(run.errLines(), errLines);
        if (outLine.isEmpty())
            QVERIFY(!run.output().contains("Scan finished!"));
        else
            QVERIFY2(run.output().contains(outLine), qPrintable(run.output()));
        QCOMPARE(lockFiles(line), QStringList());

        if (!deviceOptions.isEmpty())
            QVERIFY2(device.restart(), qPrintable(device.errorString()));
        QCOMPARE(openAsNobody(line), 0);
        for (int i = 0; i < 2; ++i) {
            const CliRun::Result scan = runAsNobody(CliRun::program(), {"-s", "com=" + line});
            QVERIFY2(scan.exitCode == 0, scan.err.constData());
            QVERIFY(scan.err.isEmpty());
            QCOMPARE(scan.outLines().last(), CliRun::foundLine(true));
            QCOMPARE(lockFiles(line), QStringList());
        }
        QCOMPARE(openAsNobody(line), 0);
    }

    // A signal while the option waits for the device, or a reader of its output that has gone
    // (from the start; read_data's after a sample), ends it with a line, exit code 1 and the
    // line given back. read_data's stop by SIGINT and SIGTERM (exit code 0) is a row above.
    void signalEndsEveryOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("deviceOptions");
        QTest::addColumn<int>("stopSignal");
        QTest::addColumn<QStringList>("errLines");
        const QStringList held{"--delay-ms", "1000"};
        const QString outputLost = "Could not write to standard output: Broken pipe";
        const struct
        {
            const char *name;
            QStringList arguments;
            QStringList deviceOptions;
            QStringList abortLines;
        } options[] = {
            {"scan", {"-s"}, held, {"Scan aborted! No valid device found!"}},
            {"device_info", {"-f"}, held, {"Read device information aborted!"}},
            {"save_para", {"-p", "type=prx"}, held, {"Save parameter aborted!"}},
            {"load_para", {"-l", "file=" + firmware}, held, {"Load parameter aborted!"}},
            // Held in the flash by a block that is never answered.
            {"update",
             {"-u", "file=" + firmware},
             {"--drop-block", "1"},
             {"The firmware was not completely written: the device waits in its bootloader. Start the update again.",
              "Update aborted!"}},
        };
        for (const auto &option : options) {
            for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
                QTest::addRow("%s, %s", option.name, strsignal(signalNumber))
                    << option.arguments << option.deviceOptions << signalNumber << option.abortLines;
            }
        }
        QTest::newRow("scan, reader gone") << QStringList{"-s"} << QStringList() << ReaderGone
                                           << QStringList{outputLost};
        QTest::newRow("device_info, reader gone") << QStringList{"-f"} << QStringList() << ReaderGone
                                                  << QStringList{outputLost};
        QTest::newRow("save_para, reader gone") << QStringList{"-p", "type=prx"} << QStringList() << ReaderGone
                                                << QStringList{outputLost};
        // The file is no parameter file: the option fails on its own, and says so as well.
        QTest::newRow("load_para, reader gone")
            << QStringList{"-l", "file=" + firmware} << QStringList() << ReaderGone
            << QStringList{"Could not load parameter file '" + firmware + "'!", "Load parameter aborted!", outputLost};
        // The flash is not broken off for its progress row.
        QTest::newRow("update, reader gone") << QStringList{"-u", "file=" + firmware} << QStringList() << ReaderGone
                                             << QStringList{outputLost};
        QTest::newRow("read_data, Hangup") << QStringList{"-r", "cycle=200"} << QStringList() << int(SIGHUP)
                                           << QStringList{"Read prcess data aborted!"};
        QTest::newRow("read_data, reader gone") << QStringList{"-r", "cycle=200"} << QStringList() << ReaderGone
                                                << QStringList{outputLost};
    }
    void signalEndsEveryOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, deviceOptions);
        QFETCH(int, stopSignal);
        QFETCH(QStringList, errLines);
        QTemporaryDir rig(dir.filePath("signal-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, deviceOptions, 60), qPrintable(device.errorString()));
        const QString line = QFileInfo(device.ptyPath()).canonicalFilePath();
        removeStaleLocks(line);
        QCOMPARE(lockFiles(line), QStringList());

        const bool recording = arguments.first() == "-r";
        const bool update = arguments.first() == "-u";
        CliRun::Process process;
        process.closedOutput = stopSignal == ReaderGone && !recording;
        process.setProcessEnvironment(CliRun::environment());
        const QStringList programArguments = arguments + QStringList{"com=" + line, "path=" + rig.path()};
        if (recording && stopSignal == ReaderGone) {
            // The reader takes the three lines of the scan and the first sample's time stamp.
            process.start("bash", QStringList{"-c", "\"$0\" \"$@\" | head -n 4; exit ${PIPESTATUS[0]}",
                                              CliRun::program()}
                                      + programArguments);
        } else {
            process.start(CliRun::program(), programArguments);
        }
        QByteArray out;
        if (!process.closedOutput && stopSignal != ReaderGone) {
            // Under way: recording, flashing, or waiting for the device's first answer.
            const QByteArray underWay = recording ? "Wait for parameter to read...\n" : update ? "[" : "...\n";
            QVERIFY(QTest::qWaitFor(
                [&] {
                    out += process.readAllStandardOutput();
                    return recording ? CliRun::timeStamps(QString::fromLocal8Bit(out)).size() >= 1
                                     : out.contains(underWay);
                },
                20000));
            // Looked for until it shows: one look at the instant of the output row once missed it.
            QTRY_VERIFY_WITH_TIMEOUT(!lockFiles(line).isEmpty(), 10000);
            QCOMPARE(::kill(pid_t(process.processId()), stopSignal), 0);
        }
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QString err = QString::fromLocal8Bit(process.readAllStandardError());
        if (err.endsWith('\n'))
            err.chop(1);
        QCOMPARE(err.split('\n'), errLines);
        QCOMPARE(lockFiles(line), QStringList());
    }

    // A script's background job starts with SIGINT ignored, and a caller may leave SIGTERM
    // ignored too: either still ends a recording as its own end, with exit code 0, the file
    // closed with every printed row and the line given back. A hang-up that the caller ignores
    // (nohup) stays ignored: the recording runs on until SIGINT ends it.
    void ignoredSignalAtStart_data()
    {
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<int>("stopSignal");
        QTest::newRow("SIGINT ignored, SIGINT") << "INT" << int(SIGINT);
        QTest::newRow("SIGTERM ignored, SIGTERM") << "TERM" << int(SIGTERM);
        QTest::newRow("all three ignored, SIGINT") << "INT TERM HUP" << int(SIGINT);
        QTest::newRow("SIGHUP ignored (nohup), SIGHUP") << "HUP" << int(SIGHUP);
    }
    void ignoredSignalAtStart()
    {
        QFETCH(QString, ignored);
        QFETCH(int, stopSignal);
        QTemporaryDir rig(dir.filePath("ignored-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {}, 60), qPrintable(device.errorString()));
        const QString line = QFileInfo(device.ptyPath()).canonicalFilePath();
        removeStaleLocks(line);

        // The shell leaves the signals ignored for the program it becomes, as for a background job.
        QProcess process;
        process.setProcessEnvironment(CliRun::environment());
        process.start("/bin/sh", {"-c", "trap '' " + ignored + "; exec \"$0\" \"$@\"", CliRun::program(), "-r",
                                  "cycle=200", "com=" + line, "path=" + rig.path()});
        QByteArray out;
        const auto samplesAtLeast = [&](int count) {
            return QTest::qWaitFor(
                [&] {
                    out += process.readAllStandardOutput();
                    return CliRun::timeStamps(QString::fromLocal8Bit(out)).size() >= count;
                },
                20000);
        };
        QVERIFY2(samplesAtLeast(2), out.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!lockFiles(line).isEmpty(), 10000);
        QCOMPARE(::kill(pid_t(process.processId()), stopSignal), 0);
        if (stopSignal == SIGHUP) {
            const int before = CliRun::timeStamps(QString::fromLocal8Bit(out)).size();
            QVERIFY2(samplesAtLeast(before + 2), out.constData());
            QCOMPARE(process.state(), QProcess::Running);
            QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
        }
        QVERIFY(process.waitForFinished(30000));
        out += process.readAllStandardOutput();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        const QStringList files = QDir(rig.path()).entryList({"DT 4620_*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = QDir(rig.path()).filePath(files.first());
        const QString finishedLine = "Read process data finished! Recorded process data in file '" + file + "'.";
        QVERIFY2(out.contains(finishedLine.toLocal8Bit()), out.constData());
        QStringList lines = QString::fromUtf8(TestEnv::readFile(file)).split('\n');
        QCOMPARE(lines.takeLast(), QString());
        // The header's six lines, then one row for every sample printed.
        QCOMPARE(lines.size() - 6, CliRun::timeStamps(QString::fromLocal8Bit(out)).size());
        QCOMPARE(lockFiles(line), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliRelease)
#include "tst_cli_release.moc"
