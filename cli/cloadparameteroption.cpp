#include "cloadparameteroption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "cparameterfile.h"
#include "ctreemodel.h"

#include <QFile>
#include <QMap>

CLoadParameterOption::CLoadParameterOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CLoadParameterOption::CLoadParameterOption(QObject *parent)
    : CBaseOption(parent)
{
}

CLoadParameterOption::~CLoadParameterOption() = default;

int CLoadParameterOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    const QString fileToken = token(QStringLiteral("file"));
    if (!checkCom(comToken))
        return 1;
    if (fileToken.isEmpty()) {
        CConsole::err(QStringLiteral("No parameter file specified! Argument has to be <file=file_name>."));
        return 1;
    }
    if (!QFile::exists(fileToken)) {
        CConsole::err(QStringLiteral("File '") + QFile(fileToken).fileName()
                      + QStringLiteral("' does not exist! Select a valid parameter file."));
        return 1;
    }
    if (!openDevice())
        return 1;
    file = fileToken;
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(scanFinished()));
    connect(backend(), SIGNAL(deviceChecked(bool)), this, SLOT(deviceChecked(bool)));
    return runOption();
}

void CLoadParameterOption::started()
{
    startScan();
}

void CLoadParameterOption::aborted()
{
    if (isEnding())
        return;
    CConsole::err(QStringLiteral("Load parameter aborted!"));
    CBaseOption::aborted();
}

void CLoadParameterOption::finished()
{
    if (isEnding())
        return;
    CConsole::out(QStringLiteral("Load parameter successful finished!"));
    CBaseOption::finished();
}

void CLoadParameterOption::scanFinished()
{
    if (isEnding())
        return;
    CConsole::out(foundDeviceLine(false));
    CConsole::out(QStringLiteral("Wait for parameter to read..."));
}

// Every parameter block is read before the file's values go in: a block is written as a
// whole, and the values the file does not carry must be the device's own.
void CLoadParameterOption::deviceChecked(bool state)
{
    if (!state || isEnding() || transferStarted() || !backend()->isDeviceActive())
        return;
    CTreeModel *model = treeModel(CGlobals::ModelName_Parameter);
    // A description without parameters: nothing would ever be read, the watchdog would end it.
    if (!model) {
        CConsole::err(QStringLiteral("Could not find parameter of connected device!"));
        aborted();
        return;
    }
    startTransfer(model, CModelTransfer::Read, [this] { loadParameter(); });
}

void CLoadParameterOption::loadParameter()
{
    QMap<QString, QString> header;
    QList<CDataPoint> points;
    if (!CParameterFile::loadFile(file, &header, &points)) {
        CConsole::err(QStringLiteral("Could not load parameter file '") + file + QStringLiteral("'!"));
        aborted();
        return;
    }

    const QString device = backend()->currentDescription().name;
    const QString fileDevice = header.value(QStringLiteral("le_device"));
    if (!CParameterFile::deviceMatches(backend(), fileDevice)) {
        CConsole::err(QStringLiteral("Parameter file '") + file + QStringLiteral("' does not match to device '")
                      + device + QStringLiteral("'! (<") + device + QStringLiteral("> != <") + fileDevice
                      + QStringLiteral(">)"));
        aborted();
        return;
    }

    // The GUI's page judges the version by the same rule (it only warns, and applies).
    const QString deviceVersion = CParameterFile::deviceValue(backend(), CGlobals::Item_Parameterversion);
    const QString fileVersion = header.value(QStringLiteral("le_version"));
    if (!CParameterFile::versionMatches(backend(), fileVersion)) {
        CConsole::err(QStringLiteral("Parameter version missmatch with parameter version from file '") + file
                      + QStringLiteral("'! (<") + deviceVersion + QStringLiteral("> != <") + fileVersion
                      + QStringLiteral(">)"));
        aborted();
        return;
    }

    CTreeModel *parameterModel = treeModel(CGlobals::ModelName_Parameter);
    if (!parameterModel) {
        CConsole::err(QStringLiteral("Could not find parameter of connected device!"));
        aborted();
        return;
    }

    // Without a review before the write, a file with values its parameters cannot take is
    // refused as a whole: the device gets no part of it.
    const QList<CDataPoint> refused = CParameterFile::applyValues(points, parameterModel);
    if (!refused.isEmpty()) {
        for (const CDataPoint &point : refused) {
            CConsole::err(QStringLiteral("Value '") + CParameterFile::defaultText(point)
                          + QStringLiteral("' of parameter '") + point.parameter
                          + QStringLiteral("' is outside its range or data type!"));
        }
        CConsole::err(QStringLiteral("Parameter file '") + file + QStringLiteral("' not loaded, nothing written!"));
        aborted();
        return;
    }

    // The option ends when the device has acknowledged every write, or at its first refusal.
    startTransfer(parameterModel, CModelTransfer::Write, [this] { finished(); });
}
