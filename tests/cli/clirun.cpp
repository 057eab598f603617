/*
 * Starts the command-line program as a child process and hands back its output, exit code and run
 * time. The run functions all go through runProcess, which puts the limits into a Process before
 * the start, since setupChildProcess applies them in the child. Recording instead leaves its
 * process running and gathers the output piece by piece. The other functions prepare application
 * directories and description files, or give and pick out expected lines.
 */
#include "clirun.h"

#include "filesizelimit.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

// Only one line end is dropped: "a\n\n" gives "a" and an empty line, while no output and a lone
// "\n" both give an empty list.
QStringList linesOf(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

const QRegularExpression TimeStampLine(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d,\\d{3}$"));

// CRC-16/MODBUS bit by bit, apart from the table of the code under test.
quint16 crc16(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        // Low bit first, so the polynomial 0x8005 is used with its bits reversed, as 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// A program that does not start, hangs or crashes leaves exitCode at -1; finished is true for the
// crash alone.
CliRun::Result runProcess(const QStringList &arguments, int timeoutMs, const QProcessEnvironment &env,
                          const QString &executable, qint64 fileSizeLimit, bool closedOutput = false)
{
    CliRun::Result result;
    CliRun::Process process;
    process.fileSizeLimit = fileSizeLimit;
    process.closedOutput = closedOutput;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(executable, arguments);
    result.finished = process.waitForFinished(timeoutMs);
    result.elapsedMs = clock.elapsed();
    if (!result.finished) {
        // The second wait lets the killed process end before its output is read and the object
        // destroyed.
        process.kill();
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace

namespace CliRun {

void Process::setupChildProcess()
{
    // Runs in the child between fork and exec, so the limit binds the program and not the test.
    if (fileSizeLimit > 0)
        FileSizeLimit::apply(fileSizeLimit);
    int ends[2];
    // With the read end closed, the pipe has no reader from the first write on. It replaces the
    // pipe QProcess had set up, so Result::out stays empty.
    if (closedOutput && ::pipe(ends) == 0) {
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
    }
}

QStringList Result::outLines() const
{
    return linesOf(out);
}

QStringList Result::errLines() const
{
    return linesOf(err);
}

QString program()
{
    return TestEnv::binaryPath(QStringLiteral("KelvaraControlsCli"));
}

QProcessEnvironment environment(const QString &appDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // appDir only switches this on; the path set is that of the build tree, in place of an
    // inherited one.
    if (!appDir.isEmpty())
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), TestEnv::binaryPath(QString()));
    return env;
}

Result run(const QStringList &arguments, int timeoutMs, const QProcessEnvironment &env, const QString &executable)
{
    return runProcess(arguments, timeoutMs, env, executable, 0);
}

Result runWithFileSizeLimit(const QStringList &arguments, qint64 bytes, int timeoutMs)
{
    return runProcess(arguments, timeoutMs, environment(), program(), bytes);
}

Result runWithoutReader(const QStringList &arguments, int timeoutMs)
{
    return runProcess(arguments, timeoutMs, environment(), program(), 0, true);
}

QString stageAppDir(const QString &dir, const QStringList &descriptions)
{
    QDir root(dir);
    if (!root.mkpath(QStringLiteral("xml")) || !root.mkpath(QStringLiteral("plugins")))
        return QString();
    const QString copy = root.filePath(QStringLiteral("KelvaraControlsCli"));
    // QFile::copy does not overwrite, so an older copy has to go first.
    QFile::remove(copy);
    if (!QFile::copy(program(), copy))
        return QString();
    for (const QString &description : descriptions) {
        const QString target = root.filePath(QStringLiteral("xml/") + QFileInfo(description).fileName());
        QFile::remove(target);
        if (!QFile::copy(description, target))
            return QString();
    }
    return copy;
}

bool writeDescriptionVariant(const QString &path, const QList<QPair<QByteArray, QByteArray>> &replacements,
                             bool trailer)
{
    QFile source(TestEnv::sourcePath(QStringLiteral("tests/data/descriptions/Morvane_DT4620_P105.xml")));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = source.readAll();
    for (const auto &replacement : replacements) {
        // Each text must occur exactly once, counted after the earlier replacements, so the order
        // of the pairs can matter.
        if (text.count(replacement.first) != 1)
            return false;
        text.replace(replacement.first, replacement.second);
    }
    if (trailer) {
        const quint16 crc = crc16(text);
        // The CRC covers the replaced text and goes low byte first: 0x1234 is appended as 0x34,
        // 0x12.
        text.append(char(crc & 0xFF)).append(char(crc >> 8));
    }
    QFile target(path);
    return target.open(QIODevice::WriteOnly | QIODevice::Truncate) && target.write(text) == text.size();
}

QString foundLine(bool scanEnding)
{
    return QStringLiteral("Scan finished! Found device 'DT 4620 (Parameter version: 1.05, Order number: 462001XX)'")
        + (scanEnding ? QStringLiteral(". ") : QStringLiteral("."));
}

QStringList timeStamps(const QString &output)
{
    QStringList stamps;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (TimeStampLine.match(line).hasMatch())
            stamps.append(line);
    }
    return stamps;
}

Recording::Recording(const QStringList &arguments)
{
    process.setProcessEnvironment(environment());
    process.start(program(), arguments);
}

Recording::~Recording()
{
    // A process that has ended by itself needs no signal.
    if (process.state() == QProcess::NotRunning)
        return;
    // Ended as a user ends it, so that it gives the line back; killed only when it hangs.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString Recording::output()
{
    // Reading empties the process's buffer, so the bytes are kept in out and decoded as a whole; a
    // character split between two reads stays intact.
    out += process.readAllStandardOutput();
    return QString::fromLocal8Bit(out);
}

QStringList Recording::errLines()
{
    err += process.readAllStandardError();
    return linesOf(err);
}

bool Recording::waitForSamples(int count, int timeoutMs)
{
    // qWaitFor keeps events running while it waits, and more samples than asked for also count.
    return QTest::qWaitFor([&] { return timeStamps(output()).size() >= count; }, timeoutMs);
}

} // namespace CliRun
