#include "cpcscwaittargetlostthread.h"

#include "cpcscadapter.h"

#include <winscard.h>

namespace {

// Each wait is short, so an interruption is seen within this time.
constexpr DWORD WaitMs = 30;
constexpr quint32 TimeoutStatus = 0x8010000A;
const QString StatusCall = QStringLiteral("SCardGetStatusChange");

} // namespace

CPCSCWaitTargetLostThread::CPCSCWaitTargetLostThread(unsigned long long context,
                                                     const QString &readerName, QObject *parent)
    : QThread(parent), m_context(context), m_readerName(readerName)
{
}

void CPCSCWaitTargetLostThread::run()
{
    const QByteArray reader = m_readerName.toUtf8();
    SCARD_READERSTATE state {};
    state.szReader = reader.constData();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    // The first wait returns at once with the reader's present state.
    LONG result = SCardGetStatusChange(SCARDCONTEXT(m_context), WaitMs, &state, 1);
    // A stop cancels the wait; what the cancelled wait answers is no failure.
    if (isInterruptionRequested())
        return;
    // On a busy machine even the first wait can run out; that is no failure to show either.
    if (quint32(result) != TimeoutStatus)
        emit printMessage(result, CPCSCAdapter::printStatus(result, StatusCall));
    for (;;) {
        if (isInterruptionRequested())
            return;
        const quint32 status = quint32(result);
        if (status == 0 && (state.dwEventState & SCARD_STATE_EMPTY)) {
            emit targetLost();
            return;
        }
        if (status != 0 && status != TimeoutStatus)
            break;
        if (status == 0)
            state.dwCurrentState = state.dwEventState & ~DWORD(SCARD_STATE_CHANGED);
        result = SCardGetStatusChange(SCARDCONTEXT(m_context), WaitMs, &state, 1);
    }
    emit printMessage(result, CPCSCAdapter::printStatus(result, StatusCall));
    emit error();
}
