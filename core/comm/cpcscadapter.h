#pragma once

#include "cnfcadapter.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QString>

class CNdefMessage;
class CPCSCWaitTargetDetectionThread;
class CPCSCWaitTargetLostThread;
class QThread;

// The NFC reader driven through PC/SC: takes the first reader the platform lists, waits in
// two threads for a tag to arrive and to leave, connects to the tag, names its type from the
// ATR and its serial number from the UID, sends tag commands wrapped into the reader's
// pseudo-APDU and polls the tag's NDEF data for the records of the configured domain.
// PC/SC results are 32-bit codes, carried as long and always compared as 32-bit values.
class KELVARA_EXPORT CPCSCAdapter : public CNfcAdapter
{
    Q_OBJECT

public:
    explicit CPCSCAdapter(QObject *parent = nullptr);
    // Stops first, so that no wait thread runs when the threads are deleted.
    ~CPCSCAdapter() override;

    bool start() override;
    bool stop() override;
    void readNdefMessages() override;
    bool isActive() const override;
    bool isTargetConnected() const override;
    QString readerName() const override;
    QString targetType() const override;
    QString targetSNr() const override;
    // An answer ending in the status word 90 00 gets it moved to the front.
    QByteArray resolveResponse(const QByteArray &answer) const override;

    // The text of a PC/SC result (empty for unknown codes); failures also go to the log.
    static QString printStatus(long status, const QString &functionName);

public slots:
    void writeData(const char *data, int length) override;
    void writeData(const QByteArray &data) override;

private slots:
    void targetDetected();
    void targetRemoved();
    void adapterError();
    void statusMessage(long status, QString message);

protected:
    // The target type from the standard byte of a contactless card's ATR.
    void parseAtr(const QByteArray &atr);
    void handlePolledNdefMessage(const CNdefMessage &message);

private:
    void startTargetDetection();
    // Also after a tag that could not be taken (one that left during the connect, say):
    // detection starts again once it is gone, instead of never.
    void waitTargetLost();
    long connectReader();
    // Logs the platform's reader list and takes its first reader.
    void takeFirstReader(const char *list, unsigned long length);
    long disconnectReader();
    long activateTarget();
    long readAtr(unsigned char *atr, int *length);
    long exchange(const unsigned char *send, unsigned long sendLength, unsigned char *receive,
                  unsigned long *receiveLength);
    void report(long status, const QString &functionName);
    void releaseTarget();
    void clearTarget();
    void endWaitThreads();
    void endWaitThread(QThread *thread);

    CPCSCWaitTargetDetectionThread *detectionThread = nullptr;
    CPCSCWaitTargetLostThread *lostThread = nullptr;
    unsigned long long context = 0;
    unsigned long long card = 0;
    quint32 activeProtocol = 0;
    // A start succeeded and no stop followed; a failed start may still hold a context.
    bool started = false;
};
