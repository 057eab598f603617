#pragma once

#include <QProcess>
#include <QString>

// Two connected pseudo terminals made by socat, reached through the links DIR/dev (the side
// the code under test opens) and DIR/sim (the side of the peer). Stopped by the destructor.
class PtyPair
{
public:
    explicit PtyPair(const QString &dir);
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // Starts socat and waits at most timeoutMs for both links.
    bool start(int timeoutMs = 5000);
    void stop();

    QString devPath() const;
    QString simPath() const;
    QString errorString() const;

private:
    QString dir;
    QProcess process;
    QString error;
};
