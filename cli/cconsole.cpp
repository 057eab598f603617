#include "cconsole.h"

#include <QByteArray>

#include <cstdio>

namespace {

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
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
