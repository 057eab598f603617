/*
 * Detects silence with a single-shot timer that start() arms and a completed cycle restarts while
 * it runs; when it runs out, the watch ends and silent carries the last failure. hold() stops the
 * timer but leaves watching set, which is how resume() knows to rearm it.
 */
#include "ccyclewatch.h"

#include <QTimer>

CCycleWatch::CCycleWatch(QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
{
    timer->setSingleShot(true);
    // A coarse timer may end a 10 s wait half a second early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(SilenceMs);
    connect(timer, SIGNAL(timeout()), this, SLOT(expired()));
}

bool CCycleWatch::isWatching() const
{
    return watching;
}

bool CCycleWatch::isSilent() const
{
    return !lastCycle.isValid() || lastCycle.hasExpired(SilenceMs);
}

QString CCycleWatch::failure() const
{
    return lastFailure;
}

void CCycleWatch::start()
{
    watching = true;
    lastFailure.clear();
    timer->start();
}

void CCycleWatch::stop()
{
    watching = false;
    timer->stop();
}

void CCycleWatch::hold()
{
    timer->stop();
}

void CCycleWatch::resume()
{
    if (watching && !timer->isActive())
        timer->start();
}

void CCycleWatch::cycleCompleted()
{
    lastCycle.start();
    lastFailure.clear();
    if (watching && timer->isActive())
        timer->start();
}

void CCycleWatch::cycleFailed(const QString &reason)
{
    lastFailure = reason;
}

void CCycleWatch::expired()
{
    if (!watching)
        return;
    // Cleared before the signal, so that a slot calling start() is not undone afterwards.
    watching = false;
    emit silent(lastFailure);
}
