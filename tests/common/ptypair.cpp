/*
 * Runs socat as a child process that joins two pseudo terminals and publishes them as links in one
 * folder. start() returns true once both links lead to a device; stop() ends the process and
 * removes the links, and also cleans up when the links do not appear in time.
 */
#include "ptypair.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

constexpr int StopWaitMs = 3000;

bool linkReady(const QString &path)
{
    // The target has to exist too, so a dangling link does not count as ready.
    const QFileInfo info(path);
    return info.isSymLink() && QFileInfo::exists(info.symLinkTarget());
}

} // namespace

PtyPair::PtyPair(const QString &dir)
    : dir(dir)
{
}

PtyPair::~PtyPair()
{
    stop();
}

bool PtyPair::start(int timeoutMs)
{
    QDir().mkpath(dir);
    // Links left over from an earlier run could otherwise pass for those of the new process.
    QFile::remove(devPath());
    QFile::remove(simPath());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=%1").arg(devPath()),
                   QStringLiteral("pty,raw,echo=0,link=%1").arg(simPath())});
    if (!process.waitForStarted(timeoutMs)) {
        error = QStringLiteral("socat did not start: %1").arg(process.errorString());
        return false;
    }
    // An early exit of socat ends the wait as well, so the state is checked again afterwards.
    const bool ready = QTest::qWaitFor([this] {
        return (linkReady(devPath()) && linkReady(simPath()))
               || process.state() == QProcess::NotRunning;
    }, timeoutMs);
    if (!ready || process.state() == QProcess::NotRunning) {
        error = QStringLiteral("socat made no pty pair in %1").arg(dir);
        stop();
        return false;
    }
    return true;
}

void PtyPair::stop()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(StopWaitMs)) {
            process.kill();
            process.waitForFinished(StopWaitMs);
        }
    }
    QFile::remove(devPath());
    QFile::remove(simPath());
}

QString PtyPair::devPath() const
{
    return QDir(dir).filePath(QStringLiteral("dev"));
}

QString PtyPair::simPath() const
{
    return QDir(dir).filePath(QStringLiteral("sim"));
}

QString PtyPair::errorString() const
{
    return error;
}
