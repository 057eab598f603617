#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A helper script run with the test environment's Python that prints a line starting with
// "READY" once it serves. Stopped (SIGTERM, then SIGKILL) by the destructor.
class PythonServer
{
public:
    PythonServer() = default;
    ~PythonServer();
    PythonServer(const PythonServer &) = delete;
    PythonServer &operator=(const PythonServer &) = delete;

    // Starts the script and waits at most timeoutMs for its "READY" line.
    bool start(const QString &script, const QStringList &arguments, int timeoutMs = 15000);
    void stop();

    // What the "READY" line carried after the word, e.g. a port number.
    QString readyText() const;
    // Why start() failed, with what the script wrote to its error output.
    QString errorString() const;

private:
    QProcess process;
    QString ready;
    QString error;
};
