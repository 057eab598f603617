/*
 * Reads arguments out of recorded signals in the order of emission, and turns a signal carrying a
 * raw pointer into one carrying a copy that a spy can keep.
 */
#include "signalspies.h"

QStringList texts(const QSignalSpy &spy, int argument)
{
    QStringList found;
    for (const QList<QVariant> &args : spy)
        found << args.at(argument).toString();
    return found;
}

QList<bool> flags(const QSignalSpy &spy, int argument)
{
    QList<bool> found;
    for (const QList<QVariant> &args : spy)
        found << args.at(argument).toBool();
    return found;
}

bool logged(const QSignalSpy &spy, const QString &text)
{
    for (const QList<QVariant> &args : spy) {
        const QString line = args.at(0).toString();
        // With the text "opened", the line "12:00:01, opened" matches and "port reopened" does
        // not.
        if (line == text || line.endsWith(QStringLiteral(", ") + text))
            return true;
    }
    return false;
}

bool loggedContaining(const QSignalSpy &spy, const QString &text)
{
    for (const QList<QVariant> &args : spy) {
        if (args.at(0).toString().contains(text))
            return true;
    }
    return false;
}

WriteProbe::WriteProbe(QObject *master)
{
    // The direct connection runs seen() within the emission, so the bytes are copied before the
    // sender can reuse its buffer.
    connect(master, SIGNAL(write(const char*,int)), this, SLOT(seen(const char*,int)), Qt::DirectConnection);
}

void WriteProbe::seen(const char *data, int size)
{
    emit written(QByteArray(data, size));
}
