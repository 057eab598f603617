/*
 * Saves the parameters of a connected device to a file in one of two formats. exec checks the
 * arguments and keeps path and type for later; after the scan, deviceChecked starts the read, and
 * its completion callback saveParameter builds the file name, writes the file and ends the option.
 * Each failure on that way prints its own reason before aborted adds the general line.
 */
#include "csaveparameteroption.h"

#include "cconsole.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "cparameterfile.h"
#include "ctreemodel.h"

#include <QDateTime>
#include <QDir>
#include <QMap>

namespace {

const QString TypePrx = QStringLiteral("prx");
const QString TypePdf = QStringLiteral("pdf");

} // namespace

CSaveParameterOption::CSaveParameterOption(const QStringList &arguments, QObject *parent)
    : CBaseOption(arguments, parent)
{
}

CSaveParameterOption::CSaveParameterOption(QObject *parent)
    : CBaseOption(parent)
{
}

CSaveParameterOption::~CSaveParameterOption() = default;

int CSaveParameterOption::exec()
{
    const QString comToken = token(QStringLiteral("com"));
    // Lower-cased before the comparison and later used as the file extension: "type=PDF" passes
    // the check and gives a name ending in ".pdf".
    const QString typeToken = token(QStringLiteral("type")).toLower();
    if (!checkCom(comToken))
        return 1;
    if (typeToken.isEmpty()) {
        CConsole::err(QStringLiteral(
            "No file type set! Argument has to be <type=file_type>. Valid file types are 'prx' or 'pdf'!"));
        return 1;
    }
    if (typeToken != TypePrx && typeToken != TypePdf) {
        CConsole::err(QStringLiteral("Wrong file type '") + typeToken
                      + QStringLiteral("' set! Valid file types are 'prx' or 'pdf'!"));
        return 1;
    }
    // Opened only after the type has passed, so a mistyped argument ends with 1 before the device
    // is opened.
    if (!openDevice())
        return 1;
    path = token(QStringLiteral("path"));
    if (path.isEmpty())
        path = QDir::homePath();
    type = typeToken;
    // Activation only prints progress here; the read waits for the separate deviceChecked signal.
    connect(backend(), SIGNAL(deviceActivated(QString)), this, SLOT(scanFinished()));
    connect(backend(), SIGNAL(deviceChecked(bool)), this, SLOT(deviceChecked(bool)));
    return runOption();
}

void CSaveParameterOption::started()
{
    startScan();
}

void CSaveParameterOption::aborted()
{
    if (isEnding())
        return;
    CConsole::err(QStringLiteral("Save parameter aborted!"));
    CBaseOption::aborted();
}

void CSaveParameterOption::finished()
{
    // The message names the member file, so saveParameter has to set it before calling this.
    if (isEnding())
        return;
    CConsole::out(QStringLiteral("Save parameter finished! Stored parameter successful in file '") + file
                  + QStringLiteral("'. "));
    CBaseOption::finished();
}

void CSaveParameterOption::scanFinished()
{
    if (isEnding())
        return;
    CConsole::out(foundDeviceLine(false));
    CConsole::out(QStringLiteral("Wait for parameter to read..."));
}

// The parameters are read once the backend has accepted the device; the file is written
// only when every block of them has answered.
void CSaveParameterOption::deviceChecked(bool state)
{
    // A negative check result is ignored, not treated as a failure: the option keeps waiting. A
    // repeated positive one starts no second read.
    if (!state || isEnding() || transferStarted() || !backend()->isDeviceActive())
        return;
    CTreeModel *model = treeModel(CGlobals::ModelName_Parameter);
    // A description without parameters: nothing would ever be read, the watchdog would end it.
    if (!model) {
        CConsole::err(QStringLiteral("Could not find parameter of connected device!"));
        aborted();
        return;
    }
    startTransfer(model, CModelTransfer::Read, [this] { saveParameter(); });
}

void CSaveParameterOption::saveParameter()
{
    CTreeModel *parameterModel = treeModel(CGlobals::ModelName_Parameter);
    if (!parameterModel) {
        CConsole::err(QStringLiteral("Could not find parameter of connected device!"));
        aborted();
        return;
    }
    const QList<CDataPoint> points = CParameterFile::parameterData(parameterModel);

    const QString deviceName = backend()->currentDescription().name;
    // What the GUI's page writes of the device, so that either program loads the other's file.
    QMap<QString, QString> header = CParameterFile::deviceHeader(backend());
    // Added after deviceHeader has filled the map; insert replaces a value already held under this
    // key.
    header.insert(QStringLiteral("le_date"), QDateTime::currentDateTime().toString(CItem::dateTimeFormat(false)));

    // With path "/tmp", type "prx" and a safe name of "abc" this gives "/tmp/abc.prx". The device
    // name goes through fileSafeName because it becomes part of a path.
    file = path + QLatin1Char('/') + CGlobals::fileSafeName(deviceName) + QLatin1Char('.') + type;
    // exec admits two types only, so whatever is not "pdf" here is "prx".
    if (type == TypePdf) {
        if (!CParameterFile::savePdf(file, header, points)) {
            CConsole::err(QStringLiteral("Could not save pdf file '") + file + QStringLiteral("'!"));
            aborted();
            return;
        }
    } else if (!CParameterFile::saveFile(file, header, points)) {
        CConsole::err(QStringLiteral("Could not save parameter file '") + file + QStringLiteral("'!"));
        aborted();
        return;
    }
    finished();
}
