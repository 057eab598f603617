#pragma once

#include "kelvara_global.h"

#include <QString>
#include <QThread>

// Waits in a thread of its own for the connected tag to leave. It uses the adapter's PC/SC context and its
// own copy of the reader name; its signals reach the adapter through queued connections.
class KELVARA_EXPORT CPCSCWaitTargetLostThread : public QThread
{
    Q_OBJECT

public:
    CPCSCWaitTargetLostThread(unsigned long long context, const QString &readerName,
                              QObject *parent = nullptr);

signals:
    void targetLost();
    void error();
    void printMessage(long status, QString message);

protected:
    void run() override;

private:
    const unsigned long long m_context;
    const QString m_readerName;
};
