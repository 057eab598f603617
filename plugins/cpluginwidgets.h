#pragma once

#include <QObject>

class CPluginBackend;
class QDialog;
class QLabel;
class QString;

// How a local wait of a plug-in slot ended.
enum class EWaitResult { Signalled, DialogFinished, TimedOut, Released };

// Runs a local event loop until the sender emits the signal (SIGNAL() form), the dialog
// (optional) finishes, the time-out passes or the backend is released by a newer one. A
// released backend must send nothing more: the caller ends its procedure.
EWaitResult waitFor(CPluginBackend *backend, QObject *sender, const char *signal, int timeoutMs,
                    QDialog *dialog = nullptr);

// Lowers the label's point size, down to 1 pt, while the sample text's horizontal advance is
// at least the label's width minus 9 pixels.
void fitSevenSegment(QLabel *label, const QString &sample);

// The receiver of the events that end a wait; an implementation detail of waitFor.
class CWaitLoopEnd : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    EWaitResult result = EWaitResult::TimedOut;

signals:
    void done();

public slots:
    void signalled() { end(EWaitResult::Signalled); }
    void dialogFinished() { end(EWaitResult::DialogFinished); }
    void timedOut() { end(EWaitResult::TimedOut); }
    void released() { end(EWaitResult::Released); }

private:
    void end(EWaitResult r);
    bool m_ended = false;
};
