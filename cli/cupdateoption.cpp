#include "cupdateoption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "cflasher.h"

#include <QFile>
#include <QTimer>

namespace {

constexpr int UpdateDone = 1;
constexpr int UpdateNotNeeded = 2;
constexpr int UpdateFailed = 0;

} // namespace

CUpdateOption::CUpdateOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CUpdateOption::CUpdateOption(QObject *parent)
    : CBaseOption(parent)
{
}

int CUpdateOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    const QString fileToken = token(QStringLiteral("file"));
    if (!checkCom(comToken))
        return 1;
    if (fileToken.isEmpty()) {
        CConsole::err(QStringLiteral("No update file specified! Argument has to be <file=file_name>."));
        return 1;
    }
    if (!QFile::exists(fileToken)) {
        CConsole::err(QStringLiteral("File '") + QFile(fileToken).fileName()
                      + QStringLiteral("' does not exist! Select a valid update file."));
        return 1;
    }
    const QString tooLarge = CFlasher::sizeProblem(fileToken);
    if (!tooLarge.isEmpty()) {
        CConsole::err(tooLarge);
        return 1;
    }
    if (!openDevice())
        return 1;
    file = fileToken;
    return runOption();
}

void CUpdateOption::started()
{
    CConsole::out(QStringLiteral("Start firmware update on Port ") + com + QStringLiteral("..."));
    connect(backend(), SIGNAL(firmwareUpdateStarted()), this, SLOT(setupProgress()));
    connect(backend(), SIGNAL(firmwareUpdateProgress(int)), this, SLOT(setProgress(int)));
    connect(backend(), SIGNAL(firmwareUpdateFinished(int)), this, SLOT(updateFinished(int)));
    // Returns when the flash has ended; the signals and the watchdog are served meanwhile.
    updating = true;
    backend()->updateFirmware(file, false);
    updating = false;
}

// A flash that has stopped answering is ended here, so that it cannot report success after
// the time-out has been reported.
void CUpdateOption::aborted()
{
    if (isEnding())
        return;
    // A progress row cut short by a time-out still ends its line.
    if (progressOpen)
        CConsole::out(QString());
    progressOpen = false;
    // A flash that stops (a lost block, a signal, the watchdog) leaves the old firmware partly
    // overwritten: only a new flash brings the device back.
    if (flashing)
        CConsole::err(QStringLiteral("The firmware was not completely written: the device waits in its bootloader. "
                                     "Start the update again."));
    flashing = false;
    CConsole::err(QStringLiteral("Update aborted!"));
    CBaseOption::aborted();
    if (updating)
        backend()->abortUpdateFirmware();
}

void CUpdateOption::finished()
{
    if (isEnding())
        return;
    CConsole::out(QStringLiteral("Update finished!"));
    CBaseOption::finished();
}

void CUpdateOption::setupProgress()
{
    if (isEnding())
        return;
    CConsole::outText(QStringLiteral("["));
    progressOpen = true;
    flashing = true;
}

void CUpdateOption::setProgress(int step)
{
    Q_UNUSED(step)
    if (isEnding())
        return;
    watchdog->start(ProgressWatchdogMs);
    CConsole::outText(QStringLiteral("#"));
}

void CUpdateOption::updateFinished(int result)
{
    if (isEnding())
        return;
    watchdog->stop();
    switch (result) {
    case UpdateDone:
        flashing = false;
        progressOpen = false;
        CConsole::out(QStringLiteral("]"));
        CConsole::out(QString());
        finished();
        break;
    case UpdateNotNeeded:
        flashing = false;
        progressOpen = false;
        CConsole::out(QStringLiteral("Update not needed..."));
        CConsole::out(QString());
        finished();
        break;
    case UpdateFailed:
        progressOpen = false;
        CConsole::out(QString());
        CConsole::out(QString());
        aborted();
        break;
    default:
        aborted();
        break;
    }
}
