#pragma once

#include "kelvara_global.h"

#include <QObject>

class QEventLoop;

// The local event loops that transports, masters and the backend run while they wait. Code
// of the waiting object (and of whoever called it) stays on the stack until the loop ends, so
// an object released meanwhile may only be deleted once no such loop runs any more.
class KELVARA_EXPORT CNestedLoop : public QObject
{
    Q_OBJECT

public:
    // Runs loop as a wait of owner and returns its exit code.
    static int exec(QEventLoop &loop, const QObject *owner);
    // Whether owner runs a wait now; for null, whether any object does.
    static bool isRunning(const QObject *owner = nullptr);
    // Emits allEnded() when the last running wait has ended.
    static CNestedLoop *notifier();

signals:
    void allEnded();

private:
    CNestedLoop() = default;
};
