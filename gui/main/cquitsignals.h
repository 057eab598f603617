#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Turns the system's requests to end the program (SIGTERM, SIGHUP, SIGINT) into the signal
// received() in the event loop: the handler itself only writes a byte to a socket pair.
// The handlers are installed while the object lives; the ones before come back with its end.
class CQuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit CQuitSignals(QObject *parent = nullptr);
    ~CQuitSignals() override;

signals:
    void received(int signalNumber);

private slots:
    void readSignal();

private:
    int sockets[2] = {-1, -1};
    int previousWriter = -1;
    QSocketNotifier *notifier = nullptr;
    struct sigaction previous[3] = {};
};
