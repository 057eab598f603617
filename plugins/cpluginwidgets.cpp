#include "cpluginwidgets.h"

#include "cpluginbackend.h"

#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTimer>

void CWaitLoopEnd::end(EWaitResult r)
{
    // The first event decides; a signal that follows the release changes nothing.
    if (m_ended)
        return;
    m_ended = true;
    result = r;
    emit done();
}

EWaitResult waitFor(CPluginBackend *backend, QObject *sender, const char *signal, int timeoutMs,
                    QDialog *dialog)
{
    if (backend && backend->isReleased())
        return EWaitResult::Released;
    QEventLoop loop;
    CWaitLoopEnd end;
    QObject::connect(&end, &CWaitLoopEnd::done, &loop, &QEventLoop::quit);
    if (sender && signal)
        QObject::connect(sender, signal, &end, SLOT(signalled()));
    if (dialog)
        QObject::connect(dialog, SIGNAL(finished(int)), &end, SLOT(dialogFinished()));
    // A backend deleted under the wait (its data backend went) counts as released too.
    QPointer<CPluginBackend> guard(backend);
    if (backend) {
        QObject::connect(backend, SIGNAL(released()), &end, SLOT(released()));
        QObject::connect(backend, SIGNAL(destroyed()), &end, SLOT(released()));
    }
    // A coarse timer may end up to 5 % early: a device's settling time would be cut short.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, SIGNAL(timeout()), &end, SLOT(timedOut()));
    timer.start(timeoutMs);
    if (backend)
        backend->beginWait();
    loop.exec();
    // The backend may be deleted from here on when it was released: only its verdict counts.
    if (backend && (!guard || guard->endWait()))
        return EWaitResult::Released;
    return end.result;
}

void fitSevenSegment(QLabel *label, const QString &sample)
{
    QFont font = label->font();
    while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(sample) >= label->width() - 9)
        font.setPointSize(font.pointSize() - 1);
    label->setFont(font);
}
