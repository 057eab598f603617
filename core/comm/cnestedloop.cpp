#include "cnestedloop.h"

#include <QEventLoop>
#include <QHash>

namespace {

// Everything that waits runs in the thread of the backend, so no lock is needed.
QHash<const QObject *, int> &runningWaits()
{
    static QHash<const QObject *, int> waits;
    return waits;
}

} // namespace

int CNestedLoop::exec(QEventLoop &loop, const QObject *owner)
{
    QHash<const QObject *, int> &waits = runningWaits();
    ++waits[owner];
    const int code = loop.exec();
    // Keyed by address only: the owner is never reached through its entry.
    if (--waits[owner] == 0)
        waits.remove(owner);
    if (waits.isEmpty())
        emit notifier()->allEnded();
    return code;
}

bool CNestedLoop::isRunning(const QObject *owner)
{
    const QHash<const QObject *, int> &waits = runningWaits();
    return owner ? waits.contains(owner) : !waits.isEmpty();
}

CNestedLoop *CNestedLoop::notifier()
{
    static CNestedLoop instance;
    return &instance;
}
