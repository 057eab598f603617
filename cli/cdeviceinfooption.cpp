#include "cdeviceinfooption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "cmodeltransfer.h"
#include "ctreemodel.h"

CDeviceInfoOption::CDeviceInfoOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CDeviceInfoOption::CDeviceInfoOption(QObject *parent)
    : CBaseOption(parent)
{
}

CDeviceInfoOption::~CDeviceInfoOption()
{
    delete transfer;
}

int CDeviceInfoOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    if (!checkCom(comToken))
        return 1;
    if (!openDevice(comToken, token(QStringLiteral("add"))))
        return 1;
    com = comToken;
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(scanFinished()));
    connect(backend(), SIGNAL(deviceDeactivated()), this, SLOT(aborted()));
    return runOption();
}

void CDeviceInfoOption::started()
{
    CConsole::out(QStringLiteral("Scan on Port ") + com + QStringLiteral("..."));
    backend()->scanDevice();
}

void CDeviceInfoOption::aborted()
{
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
    if (!model || transfer)
        return;
    // A child of the model: it goes when the backend drops the device.
    transfer = new CModelTransfer(model, CModelTransfer::Read, model);
    connect(transfer, SIGNAL(finished(bool)), this, SLOT(readFinished(bool)));
    if (!transfer->start(WatchdogMs)) {
        CConsole::err(transfer->failure());
        aborted();
    }
}

void CDeviceInfoOption::readFinished(bool success)
{
    if (isEnding())
        return;
    if (!success) {
        CConsole::err(transfer ? transfer->failure() : QString());
        aborted();
        return;
    }
    printInfo();
}

void CDeviceInfoOption::printInfo()
{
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
