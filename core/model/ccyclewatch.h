#pragma once

#include "kelvara_global.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

// When a cyclic reading has gone silent: SilenceMs without a complete read cycle while the
// device can be reached. Answers lost within that time are gaps; the reason told is the last
// failure since the last complete cycle. Readers feed it where a cycle's end is known.
class KELVARA_EXPORT CCycleWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int SilenceMs = 10000;

    explicit CCycleWatch(QObject *parent = nullptr);

    bool isWatching() const;
    // No cycle completed within SilenceMs, or none at all so far: for a reader that judges
    // at a failure rather than by the clock.
    bool isSilent() const;
    QString failure() const;

signals:
    // The reading has been silent for SilenceMs; told once, the watch has stopped then.
    void silent(QString reason);

public slots:
    // Counts SilenceMs from now; an earlier failure is forgotten.
    void start();
    void stop();
    // The device cannot be reached for a while: no silence counts until resume(), which
    // gives the reading its whole time again.
    void hold();
    void resume();
    void cycleCompleted();
    void cycleFailed(const QString &reason);

private slots:
    void expired();

private:
    QTimer *timer = nullptr;
    QElapsedTimer lastCycle;
    QString lastFailure;
    bool watching = false;
};
