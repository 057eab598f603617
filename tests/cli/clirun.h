#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The command-line program run as a process, as a user runs it from a shell.
namespace CliRun {

struct Result
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;

    // The lines of the output; a last line end does not make an extra empty line.
    QStringList outLines() const;
    QStringList errLines() const;
};

// A process whose files may not grow beyond a limit (when one is given), and whose standard
// output is a pipe that nobody reads (closedOutput), as in `... | (exec 0<&-; sleep 1)`.
class Process : public QProcess
{
public:
    qint64 fileSizeLimit = 0;
    bool closedOutput = false;

protected:
    void setupChildProcess() override;
};

// The program in the application directory at the top of the build tree.
QString program();
// The test environment, optionally for a program copied into another application directory
// (it finds the core library of the build tree through the library path).
QProcessEnvironment environment(const QString &appDir = QString());
// Runs the program to its end, at most timeoutMs.
Result run(const QStringList &arguments, int timeoutMs = 30000,
           const QProcessEnvironment &env = environment(), const QString &executable = program());
// The same on a disk that takes files of at most the given size (a write beyond fails).
Result runWithFileSizeLimit(const QStringList &arguments, qint64 bytes, int timeoutMs = 30000);
// The same with standard output a pipe whose reader has gone before the program starts.
Result runWithoutReader(const QStringList &arguments, int timeoutMs = 30000);

// An application directory of its own in dir: a copy of the program and these descriptions
// in its xml folder. Returns the program's path, empty when it could not be made.
QString stageAppDir(const QString &dir, const QStringList &descriptions);

// The readable realistic description with texts replaced, written to path; with the CRC
// trailer that the program's reader demands when trailer is true.
bool writeDescriptionVariant(const QString &path, const QList<QPair<QByteArray, QByteArray>> &replacements,
                             bool trailer);

// The "Scan finished!" line of the realistic description's device.
QString foundLine(bool scanEnding);

// The time-stamp lines that start each sample read_data prints.
QStringList timeStamps(const QString &output);

// The program while it runs, read as it goes; ended by the destructor if still running.
class Recording
{
public:
    explicit Recording(const QStringList &arguments);
    ~Recording();
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

    // Standard output so far.
    QString output();
    // Standard error so far, as lines.
    QStringList errLines();
    bool waitForSamples(int count, int timeoutMs);

    QProcess process;

private:
    QByteArray out;
    QByteArray err;
};

} // namespace CliRun
