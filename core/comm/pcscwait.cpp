#include "pcscwait.h"

#include "cpcscadapter.h"

#include <QThread>

#include <winscard.h>

namespace {

// Each wait is short, so an interruption is seen within this time.
constexpr DWORD WaitMs = 30;
constexpr quint32 TimeoutStatus = 0x8010000A;
const QString StatusCall = QStringLiteral("SCardGetStatusChange");

} // namespace

PcscWait::Outcome PcscWait::waitForState(const QThread *thread, unsigned long long context,
                                         const QString &readerName, unsigned long wantedFlags,
                                         const std::function<void(long, QString)> &report)
{
    const QByteArray reader = readerName.toUtf8();
    SCARD_READERSTATE state {};
    state.szReader = reader.constData();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    // The first wait returns at once with the reader's present state.
    LONG result = SCardGetStatusChange(SCARDCONTEXT(context), WaitMs, &state, 1);
    // A stop cancels the wait; what the cancelled wait answers is no failure.
    if (thread->isInterruptionRequested())
        return Interrupted;
    // On a busy machine even the first wait can run out; that is no failure to show either.
    if (quint32(result) != TimeoutStatus)
        report(result, CPCSCAdapter::printStatus(result, StatusCall));
    for (;;) {
        if (thread->isInterruptionRequested())
            return Interrupted;
        const quint32 status = quint32(result);
        if (status == 0 && (state.dwEventState & wantedFlags))
            return Reached;
        if (status != 0 && status != TimeoutStatus)
            break;
        if (status == 0)
            state.dwCurrentState = state.dwEventState & ~DWORD(SCARD_STATE_CHANGED);
        result = SCardGetStatusChange(SCARDCONTEXT(context), WaitMs, &state, 1);
    }
    report(result, CPCSCAdapter::printStatus(result, StatusCall));
    return Failed;
}
