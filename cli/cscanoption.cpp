/*
 * Ends at the first answer to a scan: activation of the device is wired straight to finished,
 * deactivation to aborted. No model is read in between.
 */
#include "cscanoption.h"

#include "cconsole.h"
#include "cdatabackend.h"

CScanOption::CScanOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CScanOption::CScanOption(QObject *parent)
    : CBaseOption(parent)
{
}

int CScanOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    if (!checkCom(comToken))
        return 1;
    if (!openDevice())
        return 1;
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(finished()));
    connect(backend(), SIGNAL(deviceDeactivated()), this, SLOT(aborted()));
    return runOption();
}

void CScanOption::started()
{
    startScan();
}

void CScanOption::aborted()
{
    if (isEnding())
        return;
    CConsole::err(QStringLiteral("Scan aborted! No valid device found!"));
    CBaseOption::aborted();
}

void CScanOption::finished()
{
    // Whichever of the two slots ends the option first decides the result; a signal arriving after
    // that prints nothing.
    if (isEnding())
        return;
    CConsole::out(foundDeviceLine(true));
    CBaseOption::finished();
}
