#include "cglobals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

const QString CGlobals::ModelName_DeviceInfo = QStringLiteral("DeviceInfo");
const QString CGlobals::ModelName_Parameter = QStringLiteral("Parameter");
const QString CGlobals::ModelName_Pab = QStringLiteral("PabOut");
const QString CGlobals::ModelName_Data = QStringLiteral("_Data");
const QString CGlobals::ModelName_Setup = QStringLiteral("Setup");
const QString CGlobals::ModbusMaster = QStringLiteral("ModbusMaster");
const QString CGlobals::NfcMaster = QStringLiteral("NfcMaster");
const QString CGlobals::Item_Bestellnummer = QStringLiteral("Bestellnummer");
const QString CGlobals::Item_Seriennummer = QStringLiteral("Seriennummer");
const QString CGlobals::Item_SoftwareVersion = QStringLiteral("SoftwareVersion");
const QString CGlobals::Item_Parameterversion = QStringLiteral("ParameterVersion");
const QString CGlobals::PluginNameDefault = QStringLiteral("Default");
const QString CGlobals::PluginIdDefault = QStringLiteral("00000000");

QString CGlobals::orderNumberMask(const QString &orderNumber)
{
    if (orderNumber.isEmpty())
        return QString();
    // Placeholders "X" stand for the variable digits; the mask is what precedes them.
    static const QRegularExpression placeholders(QStringLiteral("[Xx].+"));
    QString mask = orderNumber;
    return mask.remove(placeholders);
}

QString CGlobals::createDeviceIdString(const QString &name, const QString &orderNumber,
                                       const QString &paraVersion)
{
    return QStringLiteral("%1 (%2 %3, %4 %5)")
        .arg(name,
             QCoreApplication::translate("CGlobals", "Parameter version:"),
             paraVersion.isEmpty() ? QStringLiteral("0.00") : paraVersion,
             QCoreApplication::translate("CGlobals", "Order number:"),
             orderNumber.isEmpty() ? QStringLiteral("0") : orderNumber);
}

QStringList CGlobals::splitDeviceIdString(const QString &deviceId)
{
    const QString open = QStringLiteral(" (");
    const QString tail = deviceId.split(open).last().remove(QLatin1Char(')'));
    const QString head = deviceId.split(open).first();
    const QStringList fields = tail.split(QLatin1Char(','));
    const QString paraVersion = fields.first().split(QLatin1Char(' ')).last();
    const QString orderNumber = fields.last().split(QLatin1Char(' ')).last();
    return {head, paraVersion, orderNumber};
}

QString CGlobals::fileSafeName(const QString &name)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\*/\\\\!\\|:?<>\\x{0}-\\x{1f}\\x{7f}]"));
    QString safe = name;
    return safe.replace(unsafe, QStringLiteral("_"));
}

bool CGlobals::saveWholeFile(const QString &path, const QByteArray &bytes, bool text)
{
    QSaveFile file(path);
    const std::optional<QByteArray> earlier = prepareWholeFile(&file);
    if (!file.open(text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly))
        return false;
    // The commit alone would keep a copy that a full disk cut short: it ignores a failed flush.
    if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    restoreWholeFile(&file, earlier);
    return false;
}

std::optional<QByteArray> CGlobals::prepareWholeFile(QSaveFile *file)
{
    file->setDirectWriteFallback(true);
    // The save file empties a target that it writes itself as it opens it: what was there is
    // kept first, as far as the folder already tells that no file may be created in it.
    const QFileInfo target(file->fileName());
    if (!target.isFile() || QFileInfo(target.absolutePath()).isWritable())
        return std::nullopt;
    QFile present(target.filePath());
    if (!present.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = present.readAll();
    if (present.error() != QFileDevice::NoError)
        return std::nullopt;
    return std::optional<QByteArray>(std::move(bytes));
}

void CGlobals::restoreWholeFile(QSaveFile *file, const std::optional<QByteArray> &earlier)
{
    if (file->isOpen()) {
        // A cancelled commit removes a file written beside the target and closes the target.
        file->cancelWriting();
        file->commit();
    }
    if (!earlier)
        return;
    QFile target(file->fileName());
    if (target.open(QIODevice::WriteOnly))
        target.write(*earlier);
}
