#pragma once

#include "kelvara_global.h"

#include <QObject>
#include <QString>

class QEventLoop;
class QTimer;

// Reads how the connected device identifies itself in its bootloader: switches it into the
// bootloader, reads the identification there and switches it back into its application.
// Works only through the backend singleton; start() blocks in a nested event loop.
class KELVARA_EXPORT CCheckDidProcess : public QObject
{
    Q_OBJECT

public:
    static const int STEP_TIMEOUT;
    static const int START_DELAY;

    explicit CCheckDidProcess(QObject *parent = nullptr);
    ~CCheckDidProcess() override;

    // 0 when the check completed, 1 after a time-out or an abort.
    int start();
    int exec();

private slots:
    void started();
    void aborted();
    void finished();
    void timeout();
    void readDID_BL();
    void writeGotoApp(QString deviceId, QString version);

private:
    void fail();

    QEventLoop *loop = nullptr;
    QTimer *timer = nullptr;

public:
    // Product code and version received in the bootloader; valid after start() returned 0.
    QString deviceId;
    QString version;

private:
    // Set once the device acknowledged the switch into its bootloader: a failure after that
    // still asks it back into its application.
    bool inBootLoader = false;
};
