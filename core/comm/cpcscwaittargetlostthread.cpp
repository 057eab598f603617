/*
 * Blocks a worker thread until the named reader reports itself empty; one run covers one
 * departure.
 */
#include "cpcscwaittargetlostthread.h"

#include "pcscwait.h"

#include <winscard.h>

CPCSCWaitTargetLostThread::CPCSCWaitTargetLostThread(unsigned long long context,
                                                     const QString &readerName, QObject *parent)
    : QThread(parent), m_context(context), m_readerName(readerName)
{
}

void CPCSCWaitTargetLostThread::run()
{
    const auto outcome = PcscWait::waitForState(this, m_context, m_readerName, SCARD_STATE_EMPTY,
                                                [this](long status, QString message) {
                                                    // This emit happens on the wait thread, not the one
                                                    // this object lives in, so a direct connection would
                                                    // run the receiver's slot here.
                                                    emit printMessage(status, message);
                                                });
    if (outcome == PcscWait::Reached)
        emit targetLost();
    else if (outcome == PcscWait::Failed)
        emit error();
}
