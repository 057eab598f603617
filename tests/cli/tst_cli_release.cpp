#include "clirun.h"
#include "simdevice.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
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

} // namespace

class TestCliRelease : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir{TestEnv::tempPath("release-XXXXXX")};

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("The runs as another user need root rights.");
        if (QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin"}).isEmpty())
            QSKIP("runuser is not installed.");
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
};

QTEST_GUILESS_MAIN(TestCliRelease)
#include "tst_cli_release.moc"
