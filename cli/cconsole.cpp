/*
 * Sends all console text through one helper, which encodes it, writes it and flushes it. The first
 * failure on standard output is kept in outFailure, from which reportOutputFailure later builds
 * its error line. A handler for a closed pipe has to be set before that first failure, as later
 * ones return early.
 */
#include "cconsole.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The reason of the first failed write to standard output; empty while none failed.
QString outFailure;
std::function<void()> outputClosedHandler;

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    const bool flushed = std::fflush(stream) == 0;
    // Failures on standard error are not recorded, so reportOutputFailure can call err without
    // changing outFailure.
    if (stream != stdout || (written == size_t(bytes.size()) && flushed) || !outFailure.isEmpty())
        return;
    // With errno still 0, EIO supplies a reason, as an empty outFailure would read as success.
    const int error = errno ? errno : EIO;
    outFailure = QString::fromLocal8Bit(std::strerror(error));
    if (error == EPIPE && outputClosedHandler)
        outputClosedHandler();
}

} // namespace

void CConsole::out(const QString &line)
{
    write(stdout, line + QLatin1Char('\n'));
}

void CConsole::err(const QString &line)
{
    write(stderr, line + QLatin1Char('\n'));
}

void CConsole::outText(const QString &text)
{
    write(stdout, text);
}

void CConsole::errText(const QString &text)
{
    write(stderr, text);
}

void CConsole::setOutputClosedHandler(std::function<void()> handler)
{
    outputClosedHandler = std::move(handler);
}

bool CConsole::reportOutputFailure()
{
    if (outFailure.isEmpty())
        return false;
    err(QStringLiteral("Could not write to standard output: ") + outFailure);
    return true;
}
