#pragma once

#include "cmessagesender.h"
#include "crequest.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CItem;
class CProtocolMaster;
class CTreeModel;
class QTimer;

// Reads or writes a whole tree model and tells when every request the model built has been
// answered. The model may split its items into several blocks; a read only succeeds when
// every block was answered, and fails on the first refusal or when the answers stop coming.
// A write ends when the master has settled every block (taken, refused or given up), so its
// end also says which blocks the device holds. A write that a device plug-in takes over is
// decided by the plug-in's outcome alone.
class KELVARA_EXPORT CModelTransfer : public CMessageSender
{
    Q_OBJECT

public:
    enum Direction { Read, Write };

    CModelTransfer(CTreeModel *model, Direction direction, QObject *parent = nullptr);
    ~CModelTransfer() override;

    // Starts the model's readData()/writeData() and counts the requests the model built
    // (its buildRead.../buildWrite... signals) against the answers (the backend master's
    // dataResponse for the model's start addresses, or the acknowledgement and failure of
    // each write). Returns false at once when the model built no request (or no connection
    // exists). Each answer must follow the previous one (or the start) within timeoutMs.
    // A plug-in's write may run its whole procedure (and its waits for the user) inside
    // start(); its end is then reported after start() has returned.
    bool start(int timeoutMs);
    QString failure() const;   // why it failed, empty on success
    // True when it failed because an answer did not come in time (not refused, not removed).
    bool answersStopped() const { return stopped; }
    bool isRunning() const { return running; }
    // A running write whose blocks go to the device: a plug-in's write only once its first
    // block has gone out, not while it waits for the user (its PIN, for one).
    bool isWriting() const;
    Direction transferDirection() const { return direction; }

    // The blocks of a write in the order the model built them: those the device acknowledged,
    // and the others (refused, given up, never sent or still unanswered at the end).
    QList<CRequest> writtenBlocks() const;
    QList<CRequest> unwrittenBlocks() const;
    // The model's block a write request writes, and the parameters it carries.
    CItem *blockOf(const CRequest &request) const;
    QList<CItem *> blockItems(const CRequest &request) const;
    QStringList itemNames(const QList<CRequest> &requests) const;
    // What a write that ended short left on the device: the parameters written and not, with
    // the device's answers. Empty for a write that succeeded.
    QString writeReport() const;
    // The owner shows this write's failures: the master leaves them out of its notice, and the
    // write's end brings one warningMessage with writeReport(). Not for a plug-in's write,
    // whose procedure tells its own outcome.
    void setTellsFailures(bool state) { tellsFailures = state; }
    // The writes under way now, whoever started them.
    static QList<CModelTransfer *> runningWrites();

signals:
    void finished(bool success);   // once, at the end

private slots:
    void requestBuilt(CRequest request);
    void requestsBuilt(QList<CRequest> requests);
    void dataAnswered(QByteArray data);
    void acknowledged();
    void refused();
    void blockAcknowledged(CRequest request);
    void blockFailed(CRequest request, QString text);
    void blockRefused(CRequest request, QString text);
    void settleFailedBlock();
    void pluginWriteFinished(bool success);
    void timedOut();
    void modelDestroyed();

private:
    enum BlockOutcome { BlockPending, BlockWritten, BlockNotWritten };

    void answered();
    void settle(int block, BlockOutcome outcome);
    int pendingBlock(const CRequest &request) const;
    int firstPendingBlock() const;
    bool allSettled() const;
    void fail(const QString &reason);
    void finish(bool success);
    void disconnectAll();
    bool writeTakenOver() const;
    QString refusalText() const;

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
    bool takenOver = false;
    bool tellsFailures = false;
    QString reason;
    QList<QMetaObject::Connection> connections;
    // A write's blocks and what became of each; the device's words on those that failed.
    QList<CRequest> blocks;
    QList<BlockOutcome> outcomes;
    QStringList answers;
    // The master named the request of the acknowledgement or refusal that follows.
    bool ackNamed = false;
    bool failureNamed = false;
    // A block the master reported failed: settled once it is known whether it was refused.
    int failedBlock = -1;
    bool failedRefused = false;
    bool refusalSeen = false;
    bool blockUnanswered = false;
    // A plug-in runs its whole write inside the model's signal, before the blocks reach this
    // transfer: the writes the master settled meanwhile are matched to them afterwards.
    QList<CRequest> acknowledgedMeanwhile;
    bool pluginSent = false;
    int pluginOutcome = -1;
    QPointer<CProtocolMaster> claimedAt;
};
