#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Paths and tools of the test environment that the CTest helper sets up.
namespace TestEnv {

// A file below the source tree, e.g. "tests/data/x.xml".
QString sourcePath(const QString &relative);
// A file below the build tree.
QString binaryPath(const QString &relative);
// The test's own temporary folder (created by the build, emptied by nobody).
QString tempPath(const QString &relative = QString());
// Debian's Python, which sees the packaged pymodbus and pyserial.
QString python();
// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Replaces a file's content; false when that failed.
bool writeFile(const QString &path, const QByteArray &bytes);
// Runs a program to its end within timeoutMs; returns its exit code, -1 when it could not
// run or did not finish. Standard output goes to *out when given.
int run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr,
        int timeoutMs = 30000);

// Puts the process into a zone with summer time (Europe/Berlin, as CTest does), so that
// 29.03.2026 02:30 is a local time the clocks skip; false when the system does not know it.
bool summerTimeZone();

} // namespace TestEnv
