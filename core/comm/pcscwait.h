#pragma once

#include <QString>

#include <functional>

class QThread;

namespace PcscWait {

enum Outcome { Reached, Interrupted, Failed };

// Waits in short steps until the reader's state holds one of the wanted SCARD_STATE_* flags,
// so that an interruption request of the calling thread is seen within one step. Failures
// of the PC/SC call are handed to report with their status and text.
Outcome waitForState(const QThread *thread, unsigned long long context, const QString &readerName,
                     unsigned long wantedFlags, const std::function<void(long, QString)> &report);

} // namespace PcscWait
