/*
 * Blocks a worker thread until the named reader reports a card present, then returns from run()
 * after at most one closing signal, so waiting for another card takes a new start.
 */
#include "cpcscwaittargetdetectionthread.h"

#include "pcscwait.h"

#include <winscard.h>

CPCSCWaitTargetDetectionThread::CPCSCWaitTargetDetectionThread(unsigned long long context,
                                                               const QString &readerName, QObject *parent)
    : QThread(parent), m_context(context), m_readerName(readerName)
{
}

void CPCSCWaitTargetDetectionThread::run()
{
    const auto outcome = PcscWait::waitForState(this, m_context, m_readerName, SCARD_STATE_PRESENT,
                                                [this](long status, QString message) {
                                                    emit printMessage(status, message);
                                                });
    // Any other outcome ends the thread with neither signal; only QThread's own finished() still
    // follows.
    if (outcome == PcscWait::Reached)
        emit targetDetected();
    else if (outcome == PcscWait::Failed)
        emit error();
}
