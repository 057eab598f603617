/*
 * Finds the paths and the Python interpreter through environment variables with fixed fallbacks,
 * and offers small helpers for files, child programs and the time zone.
 */
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <time.h>

namespace {

QString fromEnv(const char *name, const QString &fallback)
{
    // A variable that is set but empty counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

namespace TestEnv {

QString sourcePath(const QString &relative)
{
    // QDir::filePath() returns an absolute path unchanged, so such an argument bypasses the
    // folder.
    return QDir(fromEnv("KELVARA_SOURCE_DIR", QStringLiteral("."))).filePath(relative);
}

QString binaryPath(const QString &relative)
{
    return QDir(fromEnv("KELVARA_BINARY_DIR", QStringLiteral("."))).filePath(relative);
}

QString tempPath(const QString &relative)
{
    const QDir dir(fromEnv("KELVARA_TEST_TMP", QDir::tempPath()));
    return relative.isEmpty() ? dir.path() : dir.filePath(relative);
}

QString python()
{
    return fromEnv("KELVARA_PYTHON", QStringLiteral("/usr/bin/python3"));
}

int run(const QString &program, const QStringList &arguments, QByteArray *out, int timeoutMs)
{
    QProcess process;
    // With out given, standard error stays apart from the result; otherwise the program writes
    // straight to the test's own output.
    process.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started, so both cases return -1 and leave *out
    // untouched.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool summerTimeZone()
{
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take over the changed TZ variable.
    tzset();
    return !QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::LocalTime).isValid();
}

} // namespace TestEnv
