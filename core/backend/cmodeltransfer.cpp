/*
 * Collects the requests a tree model builds during start() and pairs them with what the master and
 * the backend report until none is open. A read checks off start addresses in a list; a write
 * keeps two parallel lists, its blocks and their outcomes, which settle() fills in. Counted
 * answers restart one timer, and a running transfer ends in finish(), which drops the connections
 * before it tells the owner. An end reached while start() is still running is held back by the
 * starting flag and announced from the event loop. A process-wide list names the writes under way.
 */
#include "cmodeltransfer.h"

#include "cdatabackend.h"
#include "cfunctionalfeature.h"
#include "citem.h"
#include "cprotocolmaster.h"
#include "ctreemodel.h"

#include <QTimer>

namespace {

// The master the backend talks through now. A master replaced a moment ago may still wait
// for its deletion among the children; the current one was added last.
CProtocolMaster *currentMaster(CDataBackend *backend)
{
    const QList<CProtocolMaster *> masters =
        backend->findChildren<CProtocolMaster *>(QString(), Qt::FindDirectChildrenOnly);
    return masters.isEmpty() ? nullptr : masters.last();
}

// Joins the first two bytes, high byte first: 0x01 0x2C gives 0x012C, which is 300. The casts to
// uchar keep a byte from 0x80 on from turning negative. The caller must have checked that two
// bytes are there.
quint16 startAddress(const QByteArray &reply)
{
    return quint16((uchar(reply.at(0)) << 8) | uchar(reply.at(1)));
}

// Holds plain pointers it does not own, so a write has to leave the list when it ends and, at the
// latest, in its destructor.
QList<CModelTransfer *> &writesUnderWay()
{
    static QList<CModelTransfer *> writes;
    return writes;
}

} // namespace

CModelTransfer::CModelTransfer(CTreeModel *model, Direction direction, QObject *parent)
    : CMessageSender(parent), model(model), direction(direction)
{
    // The timer and the model's destroyed signal stay connected for the object's whole life,
    // outside the connections list, so disconnectAll() leaves them alone. The precise type matters
    // because Qt's coarse timers may be off by five percent, about 100 ms in 2000.
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &CModelTransfer::timedOut);
    if (model)
        connect(model, &QObject::destroyed, this, &CModelTransfer::modelDestroyed);
}

CModelTransfer::~CModelTransfer()
{
    writesUnderWay().removeAll(this);
    // Deleted in the middle of a write, the transfer still gives its claim back. The guarded
    // pointer is null when the master went first.
    if (claimedAt)
        claimedAt->releaseFailures(blocks);
    disconnectAll();
}

QList<CModelTransfer *> CModelTransfer::runningWrites()
{
    return writesUnderWay();
}

// Works in a fixed order: clear the last run, check model and connection, connect, let the model
// build its requests, then judge what was built. False means that finished() will not come for
// this call.
bool CModelTransfer::start(int timeoutMs)
{
    if (running) {
        reason = tr("A transfer is already running.");
        return false;
    }
    // The object may be started again after an end, so everything the last run left has to go.
    // Clearing failedBlock also makes a settleFailedBlock() still queued from that run do nothing.
    reason.clear();
    stopped = false;
    succeeded = false;
    pending.clear();
    expected = 0;
    received = 0;
    blocks.clear();
    outcomes.clear();
    answers.clear();
    ackNamed = false;
    failureNamed = false;
    failedBlock = -1;
    refusalSeen = false;
    blockUnanswered = false;
    acknowledgedMeanwhile.clear();
    pluginSent = false;
    pluginOutcome = -1;
    this->timeoutMs = timeoutMs;

    if (!model) {
        reason = tr("No model to transfer.");
        return false;
    }
    CDataBackend *backend = CDataBackend::instance();
    CProtocolMaster *master = currentMaster(backend);
    if (!master || !backend->isConnected()) {
        reason = tr("No connection to the device.");
        return false;
    }

    // Has to be known before the connections are made, since it decides whose word ends the write:
    // the plug-in's or that of the single blocks.
    takenOver = direction == Write && writeTakenOver();
    if (direction == Read) {
        connections << connect(model, &CTreeModel::buildReadRequests, this, &CModelTransfer::requestsBuilt)
                    << connect(model, &CTreeModel::buildReadRequest, this, &CModelTransfer::requestBuilt)
                    << connect(master, &CProtocolMaster::dataResponse, this, &CModelTransfer::dataAnswered)
                    << connect(backend, &CDataBackend::deviceNackResponse, this, &CModelTransfer::refused);
    } else {
        connections << connect(model, &CTreeModel::buildWriteRequests, this, &CModelTransfer::requestsBuilt)
                    << connect(model, &CTreeModel::buildWriteRequest, this, &CModelTransfer::requestBuilt)
                    << connect(master, &CProtocolMaster::requestAcknowledged, this,
                               &CModelTransfer::blockAcknowledged)
                    << connect(master, &CProtocolMaster::requestFailed, this, &CModelTransfer::blockFailed)
                    << connect(master, &CProtocolMaster::requestRefused, this, &CModelTransfer::blockRefused);
        // A plug-in that takes the write over answers its own requests (a PIN, read-backs) and
        // may let the user try again after a refusal: only its outcome counts.
        if (takenOver) {
            connections << connect(model, &CTreeModel::writeFinished, this, &CModelTransfer::pluginWriteFinished);
        } else {
            connections << connect(backend, &CDataBackend::deviceAckResponse, this, &CModelTransfer::acknowledged)
                        << connect(backend, &CDataBackend::deviceNackResponse, this, &CModelTransfer::refused);
        }
    }

    // The model hands its requests to the backend over direct connections; they only go out
    // on the master's next tick, so no answer can arrive before the count is complete.
    running = true;
    starting = true;
    if (direction == Write)
        writesUnderWay().append(this);
    // The local guard becomes null if this object is deleted during the model's call; members may
    // be touched again only after it has been checked.
    QPointer<CModelTransfer> alive(this);
    if (direction == Read)
        model->readData();
    else
        model->writeData();
    // A plug-in's procedure runs nested event loops, in which the owner may have let go.
    if (!alive)
        return false;
    // Runs while starting is still set, so an end found here stays silent until the caller has its
    // return value. The blocks are settled before the outcome is taken, so that writtenBlocks() is
    // complete when the end is announced.
    if (takenOver) {
        for (const CRequest &request : qAsConst(acknowledgedMeanwhile))
            settle(pendingBlock(request), BlockWritten);
        acknowledgedMeanwhile.clear();
        if (pluginOutcome >= 0)
            pluginWriteFinished(pluginOutcome == 1);
    }
    starting = false;

    if (!running) {
        // Ended inside the model's write; the caller hears of it once start() has returned.
        QTimer::singleShot(0, this, [this] { emit finished(succeeded); });
        // True even when the write failed inside the call: the result comes with finished(). This
        // check stands before the one for an empty transfer, so a plug-in that ended without
        // building a block is still reported by its own outcome.
        return true;
    }
    if (expected == 0) {
        running = false;
        writesUnderWay().removeAll(this);
        disconnectAll();
        reason = direction == Read ? tr("The model '%1' has nothing to read.").arg(model->objectName())
                                   : tr("The model '%1' has nothing to write.").arg(model->objectName());
        return false;
    }
    // Setting setTellsFailures() has to happen before start() for the claim to be made.
    if (direction == Write && !takenOver && tellsFailures) {
        // Queued, not sent: the first can fail no earlier than the master's next tick.
        master->claimFailures(blocks);
        claimedAt = master;
    }
    timer->start(timeoutMs);
    return true;
}

bool CModelTransfer::isWriting() const
{
    if (!running || direction != Write)
        return false;
    // For a plug-in's write, pluginSent is set when the master first reports a block write as
    // acknowledged or failed.
    return !takenOver || pluginSent;
}

QString CModelTransfer::failure() const
{
    return reason;
}

QList<CRequest> CModelTransfer::writtenBlocks() const
{
    QList<CRequest> written;
    for (int i = 0; i < blocks.size(); ++i) {
        if (outcomes.at(i) == BlockWritten)
            written << blocks.at(i);
    }
    return written;
}

QList<CRequest> CModelTransfer::unwrittenBlocks() const
{
    QList<CRequest> unwritten;
    for (int i = 0; i < blocks.size(); ++i) {
        if (outcomes.at(i) != BlockWritten)
            unwritten << blocks.at(i);
    }
    return unwritten;
}

// Searches by write address among the items that carry one of the three write address features and
// takes the first that covers it. Returns null when none does or when the model is gone.
CItem *CModelTransfer::blockOf(const CRequest &request) const
{
    if (!model)
        return nullptr;
    const QList<CItem *> blocks = model->itemsWithFeatures(
        {CFunctionalFeature::Feature_Attribute_Addr_WR, CFunctionalFeature::Feature_Attribute_Addr_WRS,
         CFunctionalFeature::Feature_Attribute_Addr_RW});
    for (CItem *block : blocks) {
        if (block->writesAt(request.writeAddress))
            return block;
    }
    return nullptr;
}

QList<CItem *> CModelTransfer::blockItems(const CRequest &request) const
{
    return CItem::blockValues(blockOf(request));
}

QStringList CModelTransfer::itemNames(const QList<CRequest> &requests) const
{
    QStringList names;
    for (const CRequest &request : requests)
        names << CItem::groupedCaptions(blockOf(request));
    return names;
}

QString CModelTransfer::writeReport() const
{
    if (direction != Write || succeeded)
        return QString();
    const QList<CRequest> written = writtenBlocks();
    const QStringList writtenNames = itemNames(written);
    const QStringList unwrittenNames = itemNames(unwrittenBlocks());
    QString text = tr("The device did not take the whole write (%1 of %2 blocks written).")
                       .arg(written.size())
                       .arg(blocks.size());
    text += QLatin1Char('\n') + tr("Written to the device: %1")
                                    .arg(writtenNames.isEmpty() ? tr("none") : writtenNames.join(QStringLiteral(", ")));
    text += QLatin1Char('\n') + tr("Not written to the device: %1")
                                    .arg(unwrittenNames.isEmpty() ? tr("none")
                                                                  : unwrittenNames.join(QStringLiteral(", ")));
    // The device's own words replace the general reason where there are some; a write that ended
    // by timeout or by a lost model without such words falls back on the reason.
    const QStringList why = answers.isEmpty() ? QStringList(reason) : answers;
    if (!why.join(QString()).isEmpty())
        text += QLatin1Char('\n') + why.join(QLatin1Char('\n'));
    return text;
}

void CModelTransfer::requestBuilt(CRequest request)
{
    // The count grows only through this method, so it must see each request the model builds. For
    // a write, blocks and outcomes grow together and keep the same index.
    ++expected;
    pending.append(request.readAddress);
    if (direction == Write) {
        blocks.append(request);
        outcomes.append(BlockPending);
    }
}

void CModelTransfer::requestsBuilt(QList<CRequest> requests)
{
    for (const CRequest &request : requests)
        requestBuilt(request);
}

void CModelTransfer::dataAnswered(QByteArray data)
{
    // Two bytes are needed for the start address. Removing a single entry lets two requests for
    // the same address wait for two replies, and replies may come in another order than the
    // requests.
    if (!running || data.size() < 2)
        return;
    // Replies to other readers (cyclic process data, device information) pass by.
    if (!pending.removeOne(startAddress(data)))
        return;
    answered();
}

// Finds the first open block equal to the request, so two identical requests are settled one after
// the other. A block waiting in failedBlock is passed over because its fate is already being
// decided. The result -1 means a request that is not part of this write, which settle() ignores.
int CModelTransfer::pendingBlock(const CRequest &request) const
{
    for (int i = 0; i < blocks.size(); ++i) {
        if (outcomes.at(i) == BlockPending && i != failedBlock && CProtocolMaster::sameRequest(blocks.at(i), request))
            return i;
    }
    return -1;
}

int CModelTransfer::firstPendingBlock() const
{
    for (int i = 0; i < outcomes.size(); ++i) {
        if (outcomes.at(i) == BlockPending && i != failedBlock)
            return i;
    }
    return -1;
}

bool CModelTransfer::allSettled() const
{
    return !outcomes.contains(BlockPending);
}

// A master that does not name its requests: the acknowledgement is the next block's.
void CModelTransfer::acknowledged()
{
    // The master has already named this acknowledgement's request and blockAcknowledged() has
    // dealt with it. Counting it again would mark the next open block as written.
    if (ackNamed) {
        ackNamed = false;
        return;
    }
    if (running)
        settle(firstPendingBlock(), BlockWritten);
}

void CModelTransfer::refused()
{
    if (!running)
        return;
    if (direction == Read) {
        fail(refusalText());
        return;
    }
    if (failureNamed) {
        failureNamed = false;
        return;
    }
    // Only the first refusal sets the reason, before its block is settled: with two of five blocks
    // written by then, the text says 2 of 5, whatever follows.
    if (!refusalSeen) {
        refusalSeen = true;
        reason = refusalText();
    }
    settle(firstPendingBlock(), BlockNotWritten);
}

QString CModelTransfer::refusalText() const
{
    return tr("The device refused a request of model '%1' (%2 of %3 requests answered).")
        .arg(model ? model->objectName() : QString())
        .arg(direction == Write ? outcomes.count(BlockWritten) : received)
        .arg(expected);
}

// The requests a parameter model builds for its blocks, not a plug-in's own (its PIN).
static bool isBlockWrite(const CRequest &request)
{
    return request.type == REQUEST_WRITE_PARA || request.type == REQUEST_WRITE_GENERIC_SINGLE;
}

void CModelTransfer::blockAcknowledged(CRequest request)
{
    // Set for a request of another sender too: the unnamed acknowledgement that follows must not
    // settle a block of this write.
    ackNamed = true;
    // A failure without a refusal leaves its mark standing; cleared here, it cannot swallow a
    // later refusal that the master does not name.
    failureNamed = false;
    if (!running)
        return;
    if (takenOver && isBlockWrite(request)) {
        pluginSent = true;
        if (starting) {
            acknowledgedMeanwhile << request;
            return;
        }
    }
    settle(pendingBlock(request), BlockWritten);
}

void CModelTransfer::blockFailed(CRequest request, QString text)
{
    failureNamed = true;
    if (!running)
        return;
    if (takenOver && isBlockWrite(request))
        pluginSent = true;
    const int block = pendingBlock(request);
    if (block < 0)
        return;
    answers << text;
    // A refusal follows at once; the block is settled after the master's handling.
    failedBlock = block;
    failedRefused = false;
    QMetaObject::invokeMethod(this, &CModelTransfer::settleFailedBlock, Qt::QueuedConnection);
}

void CModelTransfer::blockRefused(CRequest request, QString)
{
    if (failedBlock >= 0 && CProtocolMaster::sameRequest(blocks.at(failedBlock), request))
        failedRefused = true;
}

void CModelTransfer::settleFailedBlock()
{
    const int block = failedBlock;
    // Cleared before the check for running, so that a transfer that ended meanwhile keeps no block
    // set aside.
    failedBlock = -1;
    if (!running || block < 0)
        return;
    if (failedRefused) {
        if (!refusalSeen) {
            refusalSeen = true;
            reason = refusalText();
        }
    } else {
        blockUnanswered = true;
    }
    settle(block, BlockNotWritten);
}

// Enters one outcome and ends the write when none is open. Of three blocks settled as written, not
// written, written, the first two only restart the timer; the third ends the write as failed, with
// two blocks on the device.
void CModelTransfer::settle(int block, BlockOutcome outcome)
{
    if (block < 0 || block >= outcomes.size())
        return;
    outcomes[block] = outcome;
    // For a plug-in's write the outcome is only recorded: it neither counts as an answer nor
    // restarts the timer nor ends the write.
    if (takenOver)
        return;
    ++received;
    if (!allSettled()) {
        timer->start(timeoutMs);
        return;
    }
    if (!outcomes.contains(BlockNotWritten)) {
        finish(true);
        return;
    }
    // A refusal outweighs missing answers: with one block refused and another unanswered, the
    // refusal text stays and answersStopped() remains false.
    if (!refusalSeen && blockUnanswered) {
        stopped = true;
        reason = tr("No answer from the device for %1 of the %2 requests of model '%3'.")
                     .arg(outcomes.count(BlockNotWritten))
                     .arg(expected)
                     .arg(model ? model->objectName() : QString());
    }
    finish(false);
}

void CModelTransfer::pluginWriteFinished(bool success)
{
    if (!running)
        return;
    // Ended inside the model's signal: its blocks come after, then the end is taken.
    if (starting && pluginOutcome < 0) {
        pluginOutcome = success ? 1 : 0;
        return;
    }
    if (success) {
        finish(true);
        return;
    }
    fail(tr("The device plug-in could not write model '%1' completely, or its write was cancelled.")
             .arg(model ? model->objectName() : QString()));
}

void CModelTransfer::timedOut()
{
    if (!running)
        return;
    // Set before fail(), because a receiver of finished() may ask answersStopped() at once.
    stopped = true;
    fail(tr("No answer from the device within %1 ms for model '%2' (%3 of %4 requests answered).")
             .arg(timeoutMs)
             .arg(model ? model->objectName() : QString())
             .arg(received)
             .arg(expected));
}

void CModelTransfer::modelDestroyed()
{
    // The destroyed signal comes from the QObject destructor, when the tree model part no longer
    // exists. The pointer has to be cleared first, since the report made on the way out looks up
    // blocks through it.
    model = nullptr;
    if (running)
        fail(tr("The model was removed before the transfer ended."));
}

void CModelTransfer::answered()
{
    ++received;
    if (received >= expected) {
        finish(true);
        return;
    }
    timer->start(timeoutMs);
}

void CModelTransfer::fail(const QString &why)
{
    reason = why;
    finish(false);
}

// State, timer, connections and claim are put in order before any signal goes out, so a receiver
// finds the transfer at rest and may start it again. The outcome is stored first as well, because
// writeReport() returns an empty text for a write that succeeded.
void CModelTransfer::finish(bool success)
{
    running = false;
    succeeded = success;
    timer->stop();
    disconnectAll();
    writesUnderWay().removeAll(this);
    if (claimedAt) {
        claimedAt->releaseFailures(blocks);
        claimedAt = nullptr;
    }
    // start() is still on the stack and announces this end itself once control is back in the
    // event loop.
    if (starting)
        return;
    if (!success && tellsFailures && direction == Write && !takenOver)
        emit warningMessage(tr("Write parameter"), writeReport());
    emit finished(success);
}

bool CModelTransfer::writeTakenOver() const
{
    const QString &function = CFunctionalFeature::Feature_Attribute_Function_WR;
    return model && model->hasFeature(function)
           && model->feature(function).toString() == CFunctionalFeature::Feature_Attribute_Function_Special;
}

void CModelTransfer::disconnectAll()
{
    for (const QMetaObject::Connection &connection : qAsConst(connections))
        disconnect(connection);
    connections.clear();
}
