#pragma once

#include "cmessagesender.h"
#include "crequest.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class CItem;
class CModbusMaster;
class CModelTransfer;
class CTreeModel;
class QEventLoop;
class QTemporaryFile;
class QTimer;

// A firmware update that keeps the device's parameters: reads them into a temporary
// parameter file, flashes the firmware, scans the restarted device and writes them back.
// start() blocks in a nested event loop until the sequence has ended.
class KELVARA_EXPORT CUpdateProcess : public CMessageSender
{
    Q_OBJECT

public:
    static const QString TEMPORARY_FILE_NAME;
    static const int WATCHDOG_TIMEOUT;
    static const int FLASH_STEP_TIMEOUT;
    static const int START_DELAY;
    static const int WRITE_BACK_DELAY;

    explicit CUpdateProcess(QObject *parent = nullptr);
    ~CUpdateProcess() override;

    // 0 when the sequence ended normally, 1 when it was aborted.
    int start(QString fileName, bool isBootLoader, bool withChecks);
    int exec();
    // Ends a running sequence from outside, in whatever step it is.
    void abort();
    // The link to the device went during the sequence; its end names that as the cause.
    void noteLinkLost(const QString &portName);

private slots:
    void started();
    void aborted();
    void finished();
    void timeout();
    void saveTemporaryParameter();
    void loadTemporaryParameter();
    void updateProgress(int step);
    void updateFinished(int result);
    void continueAfterScan();
    void flashStarted();
    void flashRequestFailed(const CRequest &request, const QString &text);
    void parameterRead(bool success);
    void parameterWritten(bool success);
    void parameterReadAfterRestart(bool success);
    void rescanned(const QStringList &entries);

private:
    void startUpdate();
    void restartDevice();
    void startTransfer(CTreeModel *model, bool write, void (CUpdateProcess::*slot)(bool));
    void stopTransfer();
    void flash();
    void stopFlash();
    void disconnectFlash();
    void disconnectRescan();
    // Ends the sequence; its one final message starts with the text and the reason below it.
    void fail(const QString &text, const QString &reason = QString());
    void reportSuccess();
    void reportAbort();
    // Puts the value read before the flash into the item of the description the device has now.
    // False when it cannot keep its meaning there; the item is then left as it is.
    struct ReadValue;
    bool restoreByMeaning(const ReadValue &read, CItem *item);
    // The item means by the same bytes what the item they were read from meant.
    static bool sameDefinition(const ReadValue &read, const CItem *item);
    CModbusMaster *modbusMaster() const;
    bool flashRunning() const;
    static CTreeModel *findModel(const QString &name);

    QEventLoop *loop = nullptr;
    QTimer *watchdog = nullptr;
    QTemporaryFile *temporaryFile = nullptr;
    QString fileName;
    bool isBootLoader = false;
    bool withChecks = true;

    // The read before the flash and the write-back after it.
    CModelTransfer *transfer = nullptr;
    // Set once the sequence has ended; steps scheduled before do nothing then.
    bool ended = false;
    // The flash was started; the new firmware is on the device; the saved parameters are back on it.
    bool flashBegun = false;
    bool flashed = false;
    bool parametersRestored = false;
    // Some parameters could not be written back; the final message names them.
    bool parametersLeftOut = false;
    // After the restart the write-back waits for both: the device's settling time and the read
    // of all its parameters, whose values go with the items it does not restore.
    bool settled = false;
    bool readAfterRestart = false;
    // The device's bytes of each parameter as read before the flash, by item name, with what
    // gave them their meaning. Under an item described as before they go back as they were,
    // also a value the description's list or range does not name; under a changed one the
    // value goes back by its meaning. The caption names one that cannot be written back.
    struct ReadValue
    {
        QByteArray bytes;
        QString caption;
        QString valueText;
        int type = 0;
        double decimalFactor = 1.0;
        double precision = 0.0;
        double min = 0.0;
        double max = 0.0;
        QString unit;
        QString textList;
        QString specialValueText;
        QString bits;
    };
    QHash<QString, ReadValue> readValues;
    // The description the parameters were read with.
    QString readDescriptionFile;
    // The device runs its bootloader for the flash: from then on its old firmware is not to be
    // relied on until the flash has completed.
    bool bootloaderStarted = false;
    // Why the flash stopped: the last of its telegrams that went without an answer.
    QString flashFailure;
    // Said at the end with the outcome, so no box stops the sequence on its way.
    QStringList notes;
    // What ended the sequence first, and the link lost meanwhile: both go into its one message.
    QString failure;
    QString linkNote;
};
