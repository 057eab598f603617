// Wall time of the command-line program's scan and device information against the simulated
// device on a pty pair (115200 baud), mean of ten runs each, split into the start-up (process
// start to the first telegram the device receives) and the device time (first telegram to the
// end of the process).

#include "ptypair.h"
#include "pythonserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <time.h>

namespace {

// The longest possible total is 2 options x 10 runs x 30 s = 600 s, the same figure main passes to
// the device as --max-seconds, so raising either constant affects that balance.
constexpr int Runs = 10;
constexpr int RunWaitMs = 30000;

// The clock the simulated device stamps its frame log with (--log-monotonic).
double monotonicSeconds()
{
    timespec now;
    // Processes on one machine share this clock and changes of the system time don't make it jump,
    // so values taken here can be compared with stamps written by the device process.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The first frame the device received at or after the given time.
double firstReceivedAfter(const QString &logPath, double since)
{
    // The log is read afresh on each call, and one log serves all runs of both options; the since
    // limit is what skips the frames of earlier runs.
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : log.readAll().split('\n')) {
        // simplified() collapses runs of blanks, so the split gives no empty fields: the stamp
        // comes first, the direction second. Lines with fewer than three fields are passed over.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 2 && fields.at(1) == "rx") {
            const double at = fields.at(0).toDouble();
            if (at >= since)
                return at;
        }
    }
    return -1;
}

// Sums while measure runs, means once it has succeeded; startupMs and deviceMs add up to wallMs.
struct Figures
{
    double wallMs = 0;
    double startupMs = 0;
    double deviceMs = 0;
};

// Stops at the first failed run and returns false; mean is written only after all runs succeeded.
bool measure(const QString &option, const QString &port, const QString &logPath, const QString &runtimeDir,
             Figures *mean)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    Figures sum;
    for (int run = 0; run < Runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        // Taken before the process starts, so that its first telegram can't be stamped earlier
        // than this and be filtered out.
        const double start = monotonicSeconds();
        process.start(QStringLiteral(BENCH_CLI), {option, QStringLiteral("com=") + port});
        // waitForFinished also returns false when the program could not be started or ran past the
        // limit.
        if (!process.waitForFinished(RunWaitMs) || process.exitCode() != 0) {
            QTextStream(stderr) << option << " failed: " << process.readAllStandardError() << "\n";
            return false;
        }
        // Taken before the log is read, which keeps the reading out of the figures.
        const double end = monotonicSeconds();
        const double firstFrame = firstReceivedAfter(logPath, start);
        if (firstFrame < 0)
            return false;
        // With start 100.0, first frame 100.2 and end 101.0 this adds 1000 ms wall, 200 ms
        // start-up and 800 ms device time.
        sum.wallMs += (end - start) * 1000.0;
        sum.startupMs += (firstFrame - start) * 1000.0;
        sum.deviceMs += (end - firstFrame) * 1000.0;
    }
    mean->wallMs = sum.wallMs / Runs;
    mean->startupMs = sum.startupMs / Runs;
    mean->deviceMs = sum.deviceMs / Runs;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Declared before pty and device, so it is destroyed after them and their paths exist as long
    // as they do.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    // XDG_RUNTIME_DIR has to be accessible to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PtyPair pty(dir.filePath(QStringLiteral("pty")));
    if (!pty.start()) {
        QTextStream(stderr) << "no pty pair: " << pty.errorString() << "\n";
        return 1;
    }
    const QString logPath = dir.filePath(QStringLiteral("frames.log"));
    PythonServer device;
    // One device process serves both options and all their runs.
    if (!device.start(QStringLiteral(BENCH_DEVSIM),
                      {QStringLiteral(BENCH_DESCRIPTION), QStringLiteral("--serial"), pty.simPath(),
                       QStringLiteral("--settings"), QStringLiteral(BENCH_SETTINGS), QStringLiteral("--log"), logPath,
                       QStringLiteral("--log-monotonic"), QStringLiteral("--max-seconds"), QStringLiteral("600")})) {
        QTextStream(stderr) << device.errorString() << "\n";
        return 1;
    }

    QTextStream out(stdout);
    const QList<QPair<QString, QString>> options = {{QStringLiteral("-s"), QStringLiteral("cli_scan")},
                                                     {QStringLiteral("-f"), QStringLiteral("cli_device_info")}};
    for (const auto &option : options) {
        Figures mean;
        if (!measure(option.first, pty.devPath(), logPath, dir.filePath(QStringLiteral("runtime")), &mean))
            return 1;
        out << option.second << "_wall: " << QString::number(mean.wallMs, 'f', 1) << " ms\n"
            << option.second << "_startup: " << QString::number(mean.startupMs, 'f', 1) << " ms\n"
            << option.second << "_device: " << QString::number(mean.deviceMs, 'f', 1) << " ms\n";
        out.flush();
    }
    return 0;
}
