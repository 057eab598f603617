#pragma once

#include "cmessagesender.h"
#include "crequest.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

class QTimer;

enum ENUM_PROTOCOL_TYPE : qint32 {
    PROTOCOL_MODBUS_RTU = 0,
    PROTOCOL_MODBUS_TCP = 1,
    PROTOCOL_NFC = 2
};

// Base of the protocol masters: queue of (request, telegram) pairs, one telegram in flight
// at a time, sent on a periodic tick, with an answer time-out per request type. Framing,
// answer checks and the retry policy belong to the derived masters.
class KELVARA_EXPORT CProtocolMaster : public CMessageSender
{
    Q_OBJECT

public:
    enum ENUM_LOG_TYPES { LOG_RX = 0, LOG_TX = 1 };
    enum ENUM_STATE : qint32 { STATE_IDLE = 0, STATE_RESEND = 1, STATE_WAITING = 2 };

    explicit CProtocolMaster(ENUM_PROTOCOL_TYPE type, QObject *parent = nullptr);

    virtual void setDeviceAddress(uchar address);
    virtual void reset();

    void setType(ENUM_PROTOCOL_TYPE type);
    void clearRequests(ENUM_REQUEST_TYPE type);

    // The request whose answer is awaited; -1 when none is.
    ENUM_REQUEST_TYPE currentRequestType() const;
    // A request or one of its answers is still to come for something the user asked for
    // (not a cyclic read, not a firmware update).
    bool hasPendingUserRequest() const;
    // Writes of the user's (parameters, data, clock, mapping, programme) in flight or queued.
    int pendingWrites() const;
    static bool isUserRequest(ENUM_REQUEST_TYPE type);
    static bool isWriteRequest(ENUM_REQUEST_TYPE type);
    // The same telegram would go out for both (the retry count aside).
    static bool sameRequest(const CRequest &a, const CRequest &b);
    // The sender of these requests tells their failures itself, with what depends on them:
    // the master logs them but leaves them out of its own notice until they are released.
    void claimFailures(const QList<CRequest> &requests);
    void releaseFailures(const QList<CRequest> &requests);

    static QString requestTypeText(ENUM_REQUEST_TYPE type);
    static QString requestToString(ENUM_REQUEST_TYPE type);
    static QString telegramToString(const QByteArray &telegram, ENUM_LOG_TYPES direction);
    // The same with every byte from maskFrom on shown as "0x** "; a negative maskFrom masks nothing.
    static QString telegramToString(const QByteArray &telegram, ENUM_LOG_TYPES direction, int maskFrom);
    // Where the trace of a request's telegram starts to hide bytes: at the first place its
    // data stands (never after the data), the whole telegram when the data cannot be found,
    // -1 for a request that is not sensitive or has no data.
    static int maskStart(const CRequest &request, const QByteArray &telegram);

signals:
    void ack();
    void nack();
    void dataResponse(QByteArray data);
    void scanResponse(QStringList entries);
    void didResponse(QStringList entries);
    void programDataResponse(QByteArray data);
    void recordResponse(QByteArray data);
    void write(const char *data, int size);
    // A request ended without its answer (refused, unanswered or not valid), also one whose
    // failure is only logged: who sent it may stop what depends on it. Emitted before the
    // failure is told.
    void requestFailed(CRequest request, QString text);
    // The device answered a request with an exception: it refused it, where a failed request
    // may also be an answer lost or garbled on the way. Emitted right after requestFailed.
    void requestRefused(CRequest request, QString text);
    // The device took a write: emitted right before ack(), so who sent several writes knows
    // which one it was.
    void requestAcknowledged(CRequest request);

public slots:
    void buildRequests(QList<CRequest> requests);
    virtual void buildRequest(const CRequest &request);
    virtual void resolveResponse(const char *buffer, int byteCount);

protected slots:
    virtual void timeout();

private slots:
    void statemachine();

protected:
    // Counts a send of the current request that went unanswered. True when it is sent once
    // more with the next tick; false when it has been sent three times and is given up.
    bool scheduleResend();
    // Failures of one user action are told once, when its last request has ended: a read or
    // write of a page that the device refuses or leaves unanswered block by block gives
    // one message, not one per block.
    void noteFailure(const QString &text);
    void reportFailures();

    ENUM_STATE state = STATE_IDLE;
    bool answered = true;
    bool enabled = true;
    ENUM_PROTOCOL_TYPE protocolType;
    QTimer *tickTimer;
    QTimer *responseTimer;
    QList<QPair<CRequest, QByteArray>> queue;
    CRequest currentRequest;
    QStringList scanResult;
    QStringList lastScanResult;
    QStringList failures;

private:
    bool isClaimed(const CRequest &request) const;

    QList<CRequest> claimed;

    // A cyclic read of the same registers waits in the queue, not yet sent.
    bool isCyclicReadQueued(const CRequest &request) const;
    void sendNext();
    void resendCurrent();
};
