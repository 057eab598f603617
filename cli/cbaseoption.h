#pragma once

#include "cmodeltransfer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CDataBackend;
class CTreeModel;
class QEventLoop;
class QTimer;

// One device operation of the command-line program: reads its key=value tokens, opens the
// serial port through the backend and runs in a nested event loop until it finishes, aborts
// or its watchdog fires. exec() returns the exit code: 0 finished, 1 aborted or timed out.
// From the first opened port on, SIGINT, SIGTERM and SIGHUP end the running option through
// its own end, so that the port is closed before the process ends.
class CBaseOption : public QObject
{
    Q_OBJECT

public:
    explicit CBaseOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CBaseOption(QObject *parent = nullptr);
    ~CBaseOption() override;

    virtual int exec() = 0;
    virtual int exec(const QStringList &arguments);

    void setArguments(const QStringList &arguments);

    // Closes the port that the options of this call kept open, if any; the program's end
    // must not leave the line locked.
    static void closeDevice();

protected slots:
    virtual void started() = 0;
    virtual void aborted();
    virtual void finished();
    virtual void timeout();

protected:
    static constexpr int WatchdogMs = 10000;
    static constexpr int StartDelayMs = 100;

    int runLoop();
    // Schedules started() and runs the loop.
    int runOption();
    // True once finished() or aborted() has ended the running loop: later results of the
    // device are no longer reported, so that the output agrees with the exit code.
    bool isEnding() const { return ending; }

    // The value of the last token with this key (case-sensitive), everything after its first
    // "="; a null text when none.
    QString token(const QString &key) const;
    // The checks and the connection every option shares; each writes its own message and
    // returns false when it fails.
    static bool checkCom(const QString &com);
    // Opens the port of the "com" token for the device at the "add" token's address.
    bool openDevice();
    // "Scan on Port ..." and the backend's scan.
    void startScan();
    // Reads or writes every block of the model; done runs once all of them have answered.
    // A transfer that cannot start or fails prints why and aborts the option.
    void startTransfer(CTreeModel *model, CModelTransfer::Direction direction, std::function<void()> done,
                       int timeoutMs = WatchdogMs);
    bool transferStarted() const { return transfer; }
    // Gives the running transfer up without reporting its end; false when none runs.
    bool dropTransfer();
    // Called when a transfer failed because an answer did not come in time; an option that
    // carries on returns true, otherwise the failure is printed and the option aborts.
    virtual bool transferUnanswered() { return false; }
    // SIGINT, SIGTERM or SIGHUP while the option runs: by default its abort.
    virtual void endRequested(int signalNumber);
    // Standard output's reader has gone: an option that ends by itself runs on to its end
    // (the program then ends with 1); one that would print on for ever overrides this.
    virtual void outputClosed() {}

    static CDataBackend *backend();
    static CTreeModel *treeModel(const QString &name);
    // The first model whose name carries the process-data mark.
    static CTreeModel *processDataModel();
    // "Scan finished! Found device '...'" with the scan's ending "'. " or the others' "'.".
    static QString foundDeviceLine(bool scanEnding);
    // Caption and value of every item of the model, one per line, tab-indented below headers.
    static QStringList dumpLines(CTreeModel *model, bool withUnits);

    QEventLoop *loop = nullptr;
    QTimer *watchdog = nullptr;
    QStringList arguments;
    // The port of the "com" token, once opened.
    QString com;

private slots:
    void transferFinished(bool success);
    void endSignalled();
    void requestRefused();

private:
    bool ending = false;
    // Why the last request ended without its answer; a refusal is told right after it.
    QString failedText;
    QPointer<CModelTransfer> transfer;
    bool transferRunning = false;
    std::function<void()> transferDone;
};
