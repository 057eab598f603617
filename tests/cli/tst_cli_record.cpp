#include "citem.h"
#include "clirun.h"
#include "crecordfilereader.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// read_data against the simulated device on a pty pair: the printed samples, the CSV record
// file, the end by a signal and by a silent device.
namespace {

// The record file's header: four "#" lines, an empty line and the captions.
constexpr int HeaderLines = 6;

QStringList recordRows(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({"DT 4620_*.csv"}, QDir::Files);
    if (files.size() != 1)
        return QStringList();
    QFile file(QDir(folder).filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines.mid(HeaderLines);
}

// Field 2 of header line n (0-based) of a record file.
QString headerField(const QString &path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).split('\n').value(n).split(';').value(2);
}

// Sends the signal again and again until the process has ended (without reaping it, which
// is QProcess's business), as a terminal or `timeout` does by signalling the process group
// after the process itself; false when it has not ended within the bound.
bool repeatSignalUntilEnded(pid_t pid, int signalNumber, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(boundMs)) {
        siginfo_t info = {};
        const int waited = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        // ECHILD: Qt has reaped it already.
        if ((waited == 0 && info.si_pid == pid) || (waited != 0 && errno == ECHILD))
            return true;
        ::kill(pid, signalNumber);
        ::usleep(200);
    }
    return false;
}

} // namespace

class TestCliRecord : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir{TestEnv::tempPath("record-XXXXXX")};

private slots:
    // Ending the recording from outside closes the file with every sample printed so far; the
    // same signal repeated while the program ends does not change its clean end.
    void stopSignalClosesFile_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void stopSignalClosesFile()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir rig(dir.filePath("signal-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        // Relay K1 (a Boolean, register 3) on.
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--set", "3=1"}), qPrintable(device.errorString()));
        const QString folder = rig.filePath("records");
        QVERIFY(QDir().mkpath(folder));

        CliRun::Recording recording({"-r", "com=" + device.ptyPath(), "cycle=200", "path=" + folder});
        QVERIFY(recording.waitForSamples(4, 15000));
        const auto pid = pid_t(recording.process.processId());
        QCOMPARE(::kill(pid, signalNumber), 0);
        QVERIFY(repeatSignalUntilEnded(pid, signalNumber, 10000));
        QVERIFY(recording.process.waitForFinished(10000));
        QCOMPARE(recording.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(recording.process.exitCode(), 0);

        const QStringList lines = recording.output().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 3), (QStringList{"Scan on Port " + device.ptyPath() + "...", CliRun::foundLine(false),
                                               "Wait for parameter to read..."}));
        const QStringList files = QDir(folder).entryList({"DT 4620_*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(lines.last(), "Read process data finished! Recorded process data in file '"
                                   + QDir(folder).filePath(files.first()) + "'.");
        // One row per printed sample, each with the time of day and the 17 values.
        const QStringList rows = recordRows(folder);
        QCOMPARE(rows.size(), CliRun::timeStamps(recording.output()).size());
        for (const QString &row : rows)
            QCOMPARE(row.count(';'), 18);
        // Each sample prints the process values with their units after a tab.
        QVERIFY(lines.contains("PabOut_Prozessdaten:?"));
        QVERIFY(lines.contains("\tIstwert:0,0°C"));
        QVERIFY(lines.contains("\tBetriebsstunden:0h"));

        // The relay, written as its word, reads back as 1 in every row.
        const QString file = QDir(folder).filePath(files.first());
        const QString languages = QStringLiteral(KELVARA_LANGUAGES);
        const RecordFileResult result = RecordFileReader::readRecordFile(
            file, {"DT 4620", headerField(file, 3), {{"deutsch", languages + "/lang_de.qm"}}});
        QVERIFY2(result.isValid(), qPrintable(result.message));
        const QVector<QVariant> relay = result.record.value("Messwerte - Relais K1");
        QCOMPARE(relay.size(), rows.size());
        QCOMPARE(relay, QVector<QVariant>(rows.size(), 1.0f));
    }

    // A device that takes 400 ms for each answer: every read cycle printed is a row in the
    // file, however slowly its two answers come. Stopped before its first cycle ended, the
    // recording holds no row and is no finished one.
    void slowDevice_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("three samples") << 3;
        QTest::newRow("stopped before the first") << 0;
    }
    void slowDevice()
    {
        QFETCH(int, samples);
        QTemporaryDir rig(dir.filePath("slow-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--live-values", "--delay-ms", "400"}),
                 qPrintable(device.errorString()));

        CliRun::Recording recording({"-r", "com=" + device.ptyPath(), "cycle=200", "path=" + rig.path()});
        if (samples > 0)
            QVERIFY2(recording.waitForSamples(samples, 30000), qPrintable(recording.output()));
        else
            QTRY_VERIFY_WITH_TIMEOUT(recording.output().contains("Wait for parameter to read..."), 20000);
        QCOMPARE(::kill(pid_t(recording.process.processId()), SIGINT), 0);
        QVERIFY(recording.process.waitForFinished(10000));
        const QStringList files = QDir(rig.path()).entryList({"DT 4620_*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = QDir(rig.path()).filePath(files.first());
        const int printed = CliRun::timeStamps(recording.output()).size();
        QCOMPARE(recordRows(rig.path()).size(), printed);
        QCOMPARE(printed > 0, samples > 0);
        if (printed > 0) {
            QCOMPARE(recording.errLines(), QStringList());
            QVERIFY(recording.output().contains("Read process data finished! Recorded process data in file '" + file));
            QCOMPARE(recording.process.exitCode(), 0);
        } else {
            QCOMPARE(recording.errLines(), (QStringList{"No process data recorded in file '" + file + "'!",
                                                        "Read prcess data aborted!"}));
            QVERIFY(!recording.output().contains("Read process data finished!"));
            QCOMPARE(recording.process.exitCode(), 1);
        }
    }

    // The pause after each answer; a cycle that is no positive number is 1000 ms.
    void cyclePause_data()
    {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("300") << "cycle=300" << 300;
        QTest::newRow("0") << "cycle=0" << 1000;
        QTest::newRow("abc") << "cycle=abc" << 1000;
        QTest::newRow("negative") << "cycle=-5" << 1000;
        QTest::newRow("none") << "add=1" << 1000;
    }
    void cyclePause()
    {
        QFETCH(QString, cycle);
        QFETCH(int, pauseMs);
        QTemporaryDir rig(dir.filePath("cycle-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));

        CliRun::Recording recording({"-r", "com=" + device.ptyPath(), cycle, "path=" + rig.path()});
        QVERIFY(recording.waitForSamples(3, 20000));
        const QStringList stamps = CliRun::timeStamps(recording.output());
        const QString format = "dd.MM.yyyy hh:mm:ss,zzz";
        for (int i = 1; i < stamps.size(); ++i) {
            const qint64 gap = QDateTime::fromString(stamps.at(i - 1), format)
                                   .msecsTo(QDateTime::fromString(stamps.at(i), format));
            QVERIFY2(gap >= pauseMs && gap < pauseMs + 2000, qPrintable(QString::number(gap)));
        }
    }

    void missingFolder()
    {
        QTemporaryDir rig(dir.filePath("folder-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));
        const QString folder = rig.filePath("no/such/folder");

        const CliRun::Result run = CliRun::run({"-r", "com=" + device.ptyPath(), "path=" + folder});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{"Could not create record file in folder '" + folder + "'!",
                                              "Read prcess data aborted!"}));
        QVERIFY2(run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
    }

    // A garbled answer (its CRC spoiled) costs one sample, not the recording: neither a
    // single one nor every fifth answer to the process-data reads ends it.
    void garbledAnswersKeepRecording_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("samples");
        QTest::newRow("one answer") << QStringList{"--bad-crc-function", "4", "--bad-crc-answer", "3"} << 4;
        QTest::newRow("every fifth") << QStringList{"--bad-crc-function", "4", "--bad-crc-every", "5"} << 6;
    }
    void garbledAnswersKeepRecording()
    {
        QFETCH(QStringList, faults);
        QFETCH(int, samples);
        QTemporaryDir rig(dir.filePath("garbled-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, faults), qPrintable(device.errorString()));

        CliRun::Recording recording({"-r", "com=" + device.ptyPath(), "cycle=200", "path=" + rig.path()});
        QVERIFY2(recording.waitForSamples(samples, 40000), qPrintable(recording.output()));
        QCOMPARE(recording.process.state(), QProcess::Running);
        QCOMPARE(recording.errLines(), QStringList());
        // The garbled answer did cost a sample: one pause far longer than the cycle.
        const QStringList stamps = CliRun::timeStamps(recording.output());
        const QString format = "dd.MM.yyyy hh:mm:ss,zzz";
        qint64 longest = 0;
        for (int i = 1; i < stamps.size(); ++i)
            longest = qMax(longest, QDateTime::fromString(stamps.at(i - 1), format)
                                        .msecsTo(QDateTime::fromString(stamps.at(i), format)));
        QVERIFY2(longest > 1500, qPrintable(QString::number(longest)));

        QCOMPARE(::kill(pid_t(recording.process.processId()), SIGTERM), 0);
        QVERIFY(recording.process.waitForFinished(10000));
        QCOMPARE(recording.process.exitCode(), 0);
        QCOMPARE(recordRows(rig.path()).size(), CliRun::timeStamps(recording.output()).size());
    }

    // An answer lost on the way costs its sample and the master's wait for it, no more: the
    // next cycle starts on its cycle once the master has given the read up, whichever block of
    // the cycle was lost.
    void lostAnswerCostsTheMastersWait_data()
    {
        QTest::addColumn<QString>("dropped");
        // In the fourth cycle: the first ones share the line with the activation's reads.
        QTest::newRow("first block") << "7";
        QTest::newRow("second block") << "8";
    }
    void lostAnswerCostsTheMastersWait()
    {
        // The master's time-out of a process-data read and the silence it keeps on the line
        // after one.
        constexpr int MasterWaitMs = 1000 + 300;
        QFETCH(QString, dropped);
        QTemporaryDir rig(dir.filePath("lost-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {"--bad-crc-function", "4", "--drop-answer", dropped}),
                 qPrintable(device.errorString()));

        CliRun::Recording recording({"-r", "com=" + device.ptyPath(), "cycle=200", "path=" + rig.path()});
        QVERIFY2(recording.waitForSamples(6, 30000), qPrintable(recording.output()));
        QCOMPARE(recording.errLines(), QStringList());
        const QStringList stamps = CliRun::timeStamps(recording.output());
        const QString format = "dd.MM.yyyy hh:mm:ss,zzz";
        QList<qint64> gaps;
        for (int i = 1; i < stamps.size(); ++i)
            gaps << QDateTime::fromString(stamps.at(i - 1), format)
                        .msecsTo(QDateTime::fromString(stamps.at(i), format));
        QList<qint64> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        const qint64 usual = sorted.at(sorted.size() / 2);
        const qint64 longest = sorted.last();
        const QString figures = QStringLiteral("usual %1 ms, longest %2 ms").arg(usual).arg(longest);
        qInfo("%s", qPrintable(figures));
        // The lost sample is there: one pause of about a cycle more.
        QVERIFY2(longest > usual + MasterWaitMs / 2, qPrintable(figures));
        // Scheduling slack of a loaded machine on top of the master's wait.
        QVERIFY2(longest <= usual + MasterWaitMs + 400, qPrintable(figures));

        QCOMPARE(::kill(pid_t(recording.process.processId()), SIGTERM), 0);
        QVERIFY(recording.process.waitForFinished(10000));
        QCOMPARE(recording.process.exitCode(), 0);
        QCOMPARE(recordRows(rig.path()).size(), CliRun::timeStamps(recording.output()).size());
    }

    // On a full disk the recording ends with the file's message and the abort line, exit
    // code 1; the rows written before stay whole, and the file loads.
    void diskFull()
    {
        QTemporaryDir rig(dir.filePath("full-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::runWithFileSizeLimit(
            {"-r", "com=" + device.ptyPath(), "cycle=100", "path=" + rig.path()}, 1500, 40000);
        QCOMPARE(run.exitCode, 1);
        const QStringList files = QDir(rig.path()).entryList({"DT 4620_*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = QDir(rig.path()).filePath(files.first());
        QCOMPARE(run.errLines(), (QStringList{"Could not write file '" + file + "'! File too large",
                                              "Read prcess data aborted!"}));
        QVERIFY(!run.out.contains("Read process data finished!"));
        const QStringList rows = recordRows(rig.path());
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() < CliRun::timeStamps(QString::fromLocal8Bit(run.out)).size() + 1);
        for (const QString &row : rows)
            QCOMPARE(row.count(';'), 18);
        const RecordFileResult result = RecordFileReader::readRecordFile(
            file, {"DT 4620", headerField(file, 3), {{"deutsch", QStringLiteral(KELVARA_LANGUAGES) + "/lang_de.qm"}}});
        QVERIFY2(result.isValid(), qPrintable(result.message));
        QCOMPARE(result.record.value("Messwerte - Relais K1").size(), rows.size());
    }

    // A disk that takes the file but not its header: the file's own message says that it
    // could not be written, not that it could not be made.
    void diskFullAtHeader()
    {
        QTemporaryDir rig(dir.filePath("header-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION), qPrintable(device.errorString()));

        const CliRun::Result run =
            CliRun::runWithFileSizeLimit({"-r", "com=" + device.ptyPath(), "path=" + rig.path()}, 100, 20000);
        QCOMPARE(run.exitCode, 1);
        const QStringList files = QDir(rig.path()).entryList({"DT 4620_*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(run.errLines(), (QStringList{"Could not write file '" + QDir(rig.path()).filePath(files.first())
                                                  + "'! File too large",
                                              "Read prcess data aborted!"}));
        QVERIFY(CliRun::timeStamps(QString::fromLocal8Bit(run.out)).isEmpty());
    }

    // A device that goes quiet ends the recording 10 s after the unanswered request; the
    // file keeps every sample.
    void deviceGoesQuiet()
    {
        QTemporaryDir rig(dir.filePath("quiet-XXXXXX"));
        SimulatedDevice device(true, rig.path());
        QVERIFY2(device.start(KELVARA_DESCRIPTION, {}, 4), qPrintable(device.errorString()));

        const CliRun::Result run = CliRun::run({"-r", "com=" + device.ptyPath(), "cycle=500", "path=" + rig.path()},
                                               40000);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), (QStringList{"TIMEOUT!!!", "Read prcess data aborted!"}));
        const int samples = CliRun::timeStamps(QString::fromLocal8Bit(run.out)).size();
        QVERIFY(samples >= 2);
        QCOMPARE(recordRows(rig.path()).size(), samples);
    }
};

QTEST_GUILESS_MAIN(TestCliRecord)
#include "tst_cli_record.moc"
