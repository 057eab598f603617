/*
 * Queues requests with their telegrams and lets one exchange run at a time. buildRequests() hands
 * each request to the virtual buildRequest(), where a derived master fills the queue; each tick
 * then runs statemachine(), which sends the queue's head when idle or prepares a resend. After a
 * send the state stays at waiting until an answer or time-out handler of the derived master
 * changes it, with scheduleResend() counting the unanswered sends. Failure texts gather in a
 * shared list and go out as one message once no user request is in flight or queued.
 */
#include "cprotocolmaster.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr int ShortTimeoutMs = 1000;
constexpr int BootloaderTimeoutMs = 2000;
constexpr int DefaultTimeoutMs = 3000;
constexpr int MaxSends = 3;

// Time the device gets to answer a telegram of this type.
int answerTimeout(ENUM_REQUEST_TYPE type)
{
    switch (type) {
    case REQUEST_READ_PAB:
    case REQUEST_READ_WRITE_SETUP:
        return ShortTimeoutMs;
    case REQUEST_GOTO_BOOTLOADER:
    case REQUEST_GOTO_APPLICATION:
    case REQUEST_FIRMWARE_UPDATE:
        return BootloaderTimeoutMs;
    // Parameter reads, writes and scans land here, as does a value outside the enumeration, so a
    // wait always has a finite limit.
    default:
        return DefaultTimeoutMs;
    }
}

// Reads are asked again after a time-out; writes and cyclic reads never are.
bool isRebuiltOnResend(ENUM_REQUEST_TYPE type)
{
    switch (type) {
    case REQUEST_SCAN:
    case REQUEST_READ_DEVICE_INFO:
    case REQUEST_READ_DEVICE_ID:
    case REQUEST_READ_PARA:
    case REQUEST_READ_GENERIC:
    case REQUEST_READ_DATE_TIME:
    case REQUEST_READ_ERROR_LOG:
    case REQUEST_READ_IO_MAPPING:
    case REQUEST_READ_PROGRAM:
    case REQUEST_READ_DEVICE_RECORD:
        return true;
    // REQUEST_READ_WRITE_GENERIC and REQUEST_READ_WRITE_SETUP end up here as well, in spite of the
    // READ in their names.
    default:
        return false;
    }
}

} // namespace

CProtocolMaster::CProtocolMaster(ENUM_PROTOCOL_TYPE type, QObject *parent)
    : CMessageSender(parent),
      protocolType(type),
      tickTimer(new QTimer(this)),
      responseTimer(new QTimer(this))
{
    // A coarse timer may end the wait for an answer 5 % early.
    responseTimer->setTimerType(Qt::PreciseTimer);
    connect(responseTimer, &QTimer::timeout, this, &CProtocolMaster::timeout);
    // Nothing in this class sends before tickTimer runs: queued requests stay where they are until
    // a tick reaches statemachine().
    connect(tickTimer, &QTimer::timeout, this, &CProtocolMaster::statemachine);
}

void CProtocolMaster::setDeviceAddress(uchar)
{
}

// Drops the queue and the request in flight without emitting requestFailed, and discards failure
// texts not yet reported. Claims survive, so whoever made them still has to release them.
void CProtocolMaster::reset()
{
    responseTimer->stop();
    queue.clear();
    answered = true;
    state = STATE_IDLE;
    currentRequest.type = ENUM_REQUEST_TYPE(-1);
    scanResult.clear();
    lastScanResult.clear();
    failures.clear();
}

// Goes by the state, because currentRequest keeps its old type after an exchange has ended, until
// the next idle tick or send overwrites it.
ENUM_REQUEST_TYPE CProtocolMaster::currentRequestType() const
{
    return state == STATE_IDLE ? ENUM_REQUEST_TYPE(-1) : currentRequest.type;
}

// The lower bound also rejects -1, the mark for no request; the upper one leaves out types 20 to
// 22.
bool CProtocolMaster::isUserRequest(ENUM_REQUEST_TYPE type)
{
    return type >= REQUEST_SCAN && type < REQUEST_GOTO_BOOTLOADER && type != REQUEST_READ_PAB
           && type != REQUEST_READ_WRITE_SETUP;
}

bool CProtocolMaster::isWriteRequest(ENUM_REQUEST_TYPE type)
{
    return type >= REQUEST_WRITE_PARA && type <= REQUEST_WRITE_PROGRAM;
}

// Any state but idle counts, so a request waiting for its resend is still pending although it is
// not in the queue.
bool CProtocolMaster::hasPendingUserRequest() const
{
    if (state != STATE_IDLE && isUserRequest(currentRequest.type))
        return true;
    for (const auto &entry : queue) {
        if (isUserRequest(entry.first.type))
            return true;
    }
    return false;
}

int CProtocolMaster::pendingWrites() const
{
    int count = state != STATE_IDLE && isWriteRequest(currentRequest.type) ? 1 : 0;
    for (const auto &entry : queue) {
        if (isWriteRequest(entry.first.type))
            ++count;
    }
    return count;
}

// Leaves out retries, so a request sent for the second time still matches the claim made before
// its first send. The sensitive flag is not compared either.
bool CProtocolMaster::sameRequest(const CRequest &a, const CRequest &b)
{
    return a.type == b.type && a.functionCode == b.functionCode && a.readAddress == b.readAddress
           && a.readLength == b.readLength && a.writeAddress == b.writeAddress && a.writeLength == b.writeLength
           && a.data == b.data;
}

// Claims are kept as a plain list with duplicates: the same request claimed twice has to be
// released twice before its failures are noted again.
void CProtocolMaster::claimFailures(const QList<CRequest> &requests)
{
    claimed += requests;
}

void CProtocolMaster::releaseFailures(const QList<CRequest> &requests)
{
    for (const CRequest &request : requests) {
        for (int i = 0; i < claimed.size(); ++i) {
            if (sameRequest(claimed.at(i), request)) {
                claimed.removeAt(i);
                // One release takes back one claim; going on would also remove the claim of
                // another sender waiting for an equal request.
                break;
            }
        }
    }
}

bool CProtocolMaster::isClaimed(const CRequest &request) const
{
    return std::any_of(claimed.cbegin(), claimed.cend(),
                       [&request](const CRequest &entry) { return sameRequest(entry, request); });
}

void CProtocolMaster::noteFailure(const QString &text)
{
    // Every failure is noted while its request is the current one.
    if (isClaimed(currentRequest))
        return;
    failures << text;
}

// Call it after the state has left the failed request: while that user request still counts as in
// flight, nothing is told and the texts stay for a later call.
void CProtocolMaster::reportFailures()
{
    if (failures.isEmpty() || hasPendingUserRequest())
        return;
    const QString text = failures.size() == 1
                             ? failures.first()
                             : tr("The device did not carry out %1 requests:").arg(failures.size())
                                   + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    // Cleared before the signal, since a receiver may run an event loop and come back here; it
    // then finds no texts to tell a second time.
    failures.clear();
    emit warningMessage(tr("Device communication"), text);
}

void CProtocolMaster::setType(ENUM_PROTOCOL_TYPE type)
{
    protocolType = type;
    // The queued telegrams were framed for the previous protocol, so they go. The call is virtual
    // and runs a derived master's own reset as well.
    reset();
}

// Touches only the queue: a request of this type already sent still waits for its answer.
void CProtocolMaster::clearRequests(ENUM_REQUEST_TYPE type)
{
    // Runs from the end so that a removal does not shift the entries still to be checked.
    for (int i = queue.size() - 1; i >= 0; --i) {
        if (queue.at(i).first.type == type)
            queue.removeAt(i);
    }
}

QString CProtocolMaster::requestTypeText(ENUM_REQUEST_TYPE type)
{
    switch (type) {
    case REQUEST_SCAN: return tr("Scan");
    case REQUEST_READ_DEVICE_INFO: return tr("Read DeviceInfo");
    case REQUEST_READ_DEVICE_ID: return tr("Read DeviceId");
    case REQUEST_READ_PARA: return tr("Read Para");
    case REQUEST_READ_PAB: return tr("Read Process Data");
    case REQUEST_READ_GENERIC: return tr("Read Generic");
    case REQUEST_READ_DATE_TIME: return tr("Read DateTime");
    case REQUEST_READ_ERROR_LOG: return tr("Read ErrorLog");
    case REQUEST_READ_IO_MAPPING: return tr("Read IO Mapping");
    case REQUEST_READ_PROGRAM: return tr("Read Program");
    case REQUEST_READ_DEVICE_RECORD: return tr("Read Device Record");
    case REQUEST_READ_WRITE_SETUP: return QString();
    case REQUEST_READ_WRITE_GENERIC: return tr("Read Write Generic");
    case REQUEST_WRITE_PARA: return tr("Write Para");
    case REQUEST_WRITE_GENERIC_SINGLE: return tr("Write Generic");
    case REQUEST_WRITE_GENERIC: return tr("Write Generic");
    case REQUEST_WRITE_DATE_TIME: return tr("Write DateTime");
    case REQUEST_CLEAR_ERROR_LOG: return tr("Clear ErrorLog");
    case REQUEST_WRITE_IO_MAPPING: return tr("Write IO Mapping");
    case REQUEST_WRITE_PROGRAM: return tr("Write Program");
    case REQUEST_GOTO_BOOTLOADER: return tr("Go to Bootloader");
    case REQUEST_GOTO_APPLICATION: return tr("Go to Application");
    case REQUEST_FIRMWARE_UPDATE: return tr("Firmware update");
    }
    // Reached for values outside the enumeration, such as -1. With no default label above, a
    // compiler that warns about switches can point out an enumerator added without a text.
    return QString();
}

// An empty result means no progress line: sendNext() then logs the telegram alone, which keeps
// cyclic reads from adding a line each.
QString CProtocolMaster::requestToString(ENUM_REQUEST_TYPE type)
{
    switch (type) {
    case REQUEST_SCAN: return tr("Scan for Device...");
    case REQUEST_READ_DEVICE_INFO: return tr("Read Device Info...");
    case REQUEST_READ_DEVICE_ID: return tr("Read Device Identification...");
    case REQUEST_READ_PARA: return tr("Read Parameter...");
    case REQUEST_READ_DATE_TIME: return tr("Read DateTime...");
    case REQUEST_READ_ERROR_LOG: return tr("Read ErrorLog...");
    case REQUEST_READ_IO_MAPPING: return tr("Read IO Mapping...");
    case REQUEST_READ_PROGRAM: return tr("Read Program...");
    case REQUEST_READ_WRITE_SETUP: return tr("Read Write Inbetriebnahmedaten...");
    case REQUEST_WRITE_PARA: return tr("Write Parameter...");
    case REQUEST_WRITE_DATE_TIME: return tr("Write DateTime...");
    case REQUEST_CLEAR_ERROR_LOG: return tr("Clear ErrorLog...");
    case REQUEST_WRITE_IO_MAPPING: return tr("Write IO Mapping...");
    case REQUEST_WRITE_PROGRAM: return tr("Write Program...");
    case REQUEST_GOTO_BOOTLOADER: return tr("Go to Bootloader...");
    case REQUEST_GOTO_APPLICATION: return tr("Go to Application...");
    case REQUEST_READ_PAB:
    case REQUEST_READ_GENERIC:
    case REQUEST_READ_DEVICE_RECORD:
    case REQUEST_READ_WRITE_GENERIC:
    case REQUEST_WRITE_GENERIC_SINGLE:
    case REQUEST_WRITE_GENERIC:
    case REQUEST_FIRMWARE_UPDATE:
        return QString();
    }
    return QString();
}

QString CProtocolMaster::telegramToString(const QByteArray &telegram, ENUM_LOG_TYPES direction)
{
    return telegramToString(telegram, direction, -1);
}

int CProtocolMaster::maskStart(const CRequest &request, const QByteArray &telegram)
{
    if (!request.sensitive || request.data.isEmpty())
        return -1;
    const int at = telegram.indexOf(request.data);
    // Not found must become 0, because telegramToString() takes a negative start as nothing to
    // hide and would print the secret in full.
    return at < 0 ? 0 : at;
}

QString CProtocolMaster::telegramToString(const QByteArray &telegram, ENUM_LOG_TYPES direction, int maskFrom)
{
    QString text;
    switch (direction) {
    case LOG_RX:
        text = QStringLiteral("Rx: ");
        break;
    case LOG_TX:
        text = QStringLiteral("Tx: ");
        break;
    default:
        return QString();
    }
    for (int i = 0; i < telegram.size(); ++i) {
        if (maskFrom >= 0 && i >= maskFrom)
            text += QStringLiteral("0x** ");
        else
            text += QStringLiteral("0x%1 ").arg(uint(uchar(telegram.at(i))), 2, 16, QLatin1Char('0'));
    }
    return text;
}

void CProtocolMaster::buildRequests(QList<CRequest> requests)
{
    // A device slower than the cycle would let cyclic reads pile up behind each other, and
    // every request of the user behind them: a cycle still waiting is not asked for again.
    const bool cycleWaiting = std::any_of(requests.cbegin(), requests.cend(),
                                          [this](const CRequest &request) { return isCyclicReadQueued(request); });
    for (const CRequest &request : qAsConst(requests)) {
        // Checked once for the whole list, before anything is added: if one of three cyclic reads
        // still waits, all three are skipped, while other types in the list go through.
        if (cycleWaiting && request.type == REQUEST_READ_PAB)
            continue;
        buildRequest(request);
    }
}

// Looks only at the queue. A cyclic read in flight has already left it, so one more may line up
// behind it.
bool CProtocolMaster::isCyclicReadQueued(const CRequest &request) const
{
    if (request.type != REQUEST_READ_PAB)
        return false;
    return std::any_of(queue.cbegin(), queue.cend(), [&request](const QPair<CRequest, QByteArray> &entry) {
        const CRequest &queued = entry.first;
        return queued.type == REQUEST_READ_PAB && queued.functionCode == request.functionCode
               && queued.readAddress == request.readAddress && queued.readLength == request.readLength;
    });
}

// An override has to append the request and its telegram to the queue; the base adds nothing.
void CProtocolMaster::buildRequest(const CRequest &)
{
}

void CProtocolMaster::resolveResponse(const char *, int)
{
}

// An override has to end the wait, for example through scheduleResend(); as long as the state is
// waiting, ticks send nothing.
void CProtocolMaster::timeout()
{
}

void CProtocolMaster::statemachine()
{
    switch (state) {
    case STATE_IDLE:
        sendNext();
        break;
    case STATE_RESEND:
        resendCurrent();
        break;
    case STATE_WAITING:
        // The answer or the time-out ends the wait.
        break;
    }
}

void CProtocolMaster::sendNext()
{
    // While disabled the queue is kept, and sending resumes with the first tick after enabling.
    if (queue.isEmpty() || !enabled) {
        currentRequest.type = ENUM_REQUEST_TYPE(-1);
        return;
    }
    // Set before any signal goes out, so a receiver that answers or asks for the state at once
    // sees this request as the current one.
    state = STATE_WAITING;
    answered = false;
    // Taken out as a local copy: the bytes passed to write() stay valid if a receiver changes the
    // queue, but are only guaranteed until the emission returns.
    const QPair<CRequest, QByteArray> next = queue.takeFirst();
    currentRequest = next.first;
    const QString text = requestToString(currentRequest.type);
    if (!text.isEmpty())
        emit logMessage(text);
    emit logMessage(telegramToString(next.second, LOG_TX, maskStart(currentRequest, next.second)));
    // Started before the telegram leaves: a transport may deliver the answer inside the
    // emission, and the answer stops the timer.
    responseTimer->start(answerTimeout(currentRequest.type));
    emit write(next.second.constData(), next.second.size());
}

bool CProtocolMaster::scheduleResend()
{
    // With MaxSends at 3, the first and second time-outs raise the count to 1 and 2 and ask for a
    // resend; the third reaches 3 and gives up.
    ++currentRequest.retries;
    if (currentRequest.retries < MaxSends) {
        state = STATE_RESEND;
        return true;
    }
    responseTimer->stop();
    // currentRequest is left as it is, so the caller can still note the failure against it, while
    // reportFailures() no longer sees it as pending.
    state = STATE_IDLE;
    return false;
}

void CProtocolMaster::resendCurrent()
{
    // Building appends the request, retries included, behind whatever was queued meanwhile.
    if (isRebuiltOnResend(currentRequest.type))
        buildRequest(currentRequest);
    // Set after building, so a rebuilt request is in the queue before it stops being the current
    // one. Sending waits for a later tick; a type that is not rebuilt ends here.
    state = STATE_IDLE;
}
