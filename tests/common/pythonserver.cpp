/*
 * Starts a Python script as a child process and holds the caller until the script's first line of
 * output. After a successful start() the rest of that line is in readyText(); otherwise
 * errorString() has the reason.
 */
#include "pythonserver.h"

#include "testenv.h"

#include <QtTest>

namespace {

constexpr int StopWaitMs = 5000;
const QByteArray ReadyWord = QByteArrayLiteral("READY");

} // namespace

PythonServer::~PythonServer()
{
    stop();
}

bool PythonServer::start(const QString &script, const QStringList &arguments, int timeoutMs)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // With -u Python does not buffer its output; the ready line would otherwise stay in the buffer
    // of a script that writes to a pipe and keeps running.
    process.start(TestEnv::python(), QStringList{QStringLiteral("-u"), script} + arguments);
    if (!process.waitForStarted(timeoutMs)) {
        error = QStringLiteral("%1 did not start: %2").arg(script, process.errorString());
        return false;
    }
    const bool started = QTest::qWaitFor([this] {
        return process.canReadLine() || process.state() == QProcess::NotRunning;
    }, timeoutMs);
    const QByteArray line = process.canReadLine() ? process.readLine().trimmed() : QByteArray();
    if (!started || !line.startsWith(ReadyWord)) {
        error = QStringLiteral("%1 did not get ready (first line \"%2\"): %3")
                    .arg(script, QString::fromUtf8(line),
                         QString::fromUtf8(process.readAllStandardError()));
        stop();
        return false;
    }
    // A line "READY 5020" leaves "5020"; the word alone leaves an empty text.
    ready = QString::fromUtf8(line.mid(ReadyWord.size()).trimmed());
    return true;
}

void PythonServer::stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StopWaitMs)) {
        process.kill();
        process.waitForFinished(StopWaitMs);
    }
}

QString PythonServer::readyText() const
{
    return ready;
}

QString PythonServer::errorString() const
{
    return error;
}
