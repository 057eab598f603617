#pragma once

#include "crequest.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

class CTreeModel;
class QTimer;

// Reads or writes a whole tree model and tells when every request the model built has been
// answered. The model may split its items into several blocks; a transfer only succeeds when
// every block was answered, and fails on the first refusal or when the answers stop coming.
// A write that a device plug-in takes over is decided by the plug-in's outcome alone.
class KELVARA_EXPORT CModelTransfer : public QObject
{
    Q_OBJECT

public:
    enum Direction { Read, Write };

    CModelTransfer(CTreeModel *model, Direction direction, QObject *parent = nullptr);
    ~CModelTransfer() override;

    // Starts the model's readData()/writeData() and counts the requests the model built
    // (its buildRead.../buildWrite... signals) against the answers (the backend master's
    // dataResponse for the model's start addresses, or deviceAckResponse/deviceNackResponse).
    // Returns false at once when the model built no request (or no connection exists).
    // Each answer must follow the previous one (or the start) within timeoutMs.
    // A plug-in's write may run its whole procedure (and its waits for the user) inside
    // start(); its end is then reported after start() has returned.
    bool start(int timeoutMs);
    QString failure() const;   // why it failed, empty on success
    // True when it failed because an answer did not come in time (not refused, not removed).
    bool answersStopped() const { return stopped; }

signals:
    void finished(bool success);   // once, when all answered, or on the first refusal/time-out

private slots:
    void requestBuilt(CRequest request);
    void requestsBuilt(QList<CRequest> requests);
    void dataAnswered(QByteArray data);
    void acknowledged();
    void refused();
    void pluginWriteFinished(bool success);
    void timedOut();
    void modelDestroyed();

private:
    void answered();
    void fail(const QString &reason);
    void finish(bool success);
    void disconnectAll();
    bool writeTakenOver() const;

    CTreeModel *model = nullptr;
    Direction direction;
    QTimer *timer = nullptr;
    int timeoutMs = 0;
    QList<quint16> pending;
    int expected = 0;
    int received = 0;
    bool running = false;
    bool stopped = false;
    // Inside the model's readData()/writeData(): an end found there is announced afterwards.
    bool starting = false;
    bool succeeded = false;
    QString reason;
    QList<QMetaObject::Connection> connections;
};
