/*
 * Drives one pass from port check to printed device information, each step started by a signal or
 * callback of the one before. Activation of the device leads to scanFinished, which starts a read
 * of the information model; the read's completion callback is printInfo, which prints the lines
 * and ends the option. Deactivation on the way leads to aborted instead.
 */
#include "cdeviceinfooption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "ctreemodel.h"

CDeviceInfoOption::CDeviceInfoOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CDeviceInfoOption::CDeviceInfoOption(QObject *parent)
    : CBaseOption(parent)
{
}

CDeviceInfoOption::~CDeviceInfoOption() = default;

int CDeviceInfoOption::exec()
{
    if (!checkCom(token(QStringLiteral("com"))) || !openDevice())
        return 1;
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(scanFinished()));
    connect(backend(), SIGNAL(deviceDeactivated()), this, SLOT(aborted()));
    return runOption();
}

void CDeviceInfoOption::started()
{
    startScan();
}

void CDeviceInfoOption::aborted()
{
    // A deactivation that arrives while the option is already ending must not add an abort message
    // to a result already printed.
    if (isEnding())
        return;
    CConsole::err(QStringLiteral("Read device information aborted!"));
    CBaseOption::aborted();
}

void CDeviceInfoOption::finished()
{
    if (isEnding())
        return;
    CConsole::out(QStringLiteral("Read device information finished!"));
    CBaseOption::finished();
}

// The information comes in several blocks; it is printed once all of them have answered,
// not with the first block and the others' values still unread.
void CDeviceInfoOption::scanFinished()
{
    if (isEnding())
        return;
    CConsole::out(foundDeviceLine(false));
    CConsole::out(QStringLiteral("Wait for device information to read..."));
    CTreeModel *model = treeModel(CGlobals::ModelName_DeviceInfo);
    // A repeated activation must not start a second read over one already started.
    if (!model || transferStarted())
        return;
    startTransfer(model, CModelTransfer::Read, [this] { printInfo(); });
}

void CDeviceInfoOption::printInfo()
{
    // Looked up again when the read completes, not captured in scanFinished, so a model that has
    // gone by then ends in an error.
    CTreeModel *model = treeModel(CGlobals::ModelName_DeviceInfo);
    if (!model) {
        CConsole::err(QStringLiteral("Could not find device information of connected device!"));
        aborted();
        return;
    }
    for (const QString &line : dumpLines(model, false))
        CConsole::out(line);
    finished();
}
