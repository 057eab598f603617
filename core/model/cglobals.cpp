#include "cglobals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The file a save of path writes, as the save file finds it: the end of a chain of links, so
// that a link stays a link and what it names gets the content.
QString wholeFileTarget(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

std::optional<QByteArray> presentContent(const QString &target)
{
    QFile present(target);
    if (!present.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = present.readAll();
    if (present.error() != QFileDevice::NoError)
        return std::nullopt;
    return std::optional<QByteArray>(std::move(bytes));
}

// A folder with the sticky bit lets only the owner of a file, or of the folder, replace it.
bool replacementRefused(const QString &target)
{
    struct stat file = {};
    struct stat folder = {};
    if (::stat(QFile::encodeName(target).constData(), &file) != 0 || !S_ISREG(file.st_mode)
        || ::stat(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), &folder) != 0)
        return false;
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) && user != 0 && file.st_uid != user && folder.st_uid != user;
}

// Not created: such a folder may refuse to open a file of another owner for creation.
bool writeExisting(const QString &target, const QByteArray &bytes, bool text)
{
    QFile file(target);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly;
    if (!file.open(text ? mode | QIODevice::Text : mode))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool saveInPlace(const QString &target, const QByteArray &bytes, bool text, const QByteArray &earlier)
{
    if (writeExisting(target, bytes, text))
        return true;
    writeExisting(target, earlier, false);
    return false;
}

} // namespace

bool CGlobals::saveWholeFile(const QString &path, const QByteArray &bytes, bool text)
{
    if (const std::optional<QByteArray> earlier = prepareInPlace(path))
        return saveInPlace(wholeFileTarget(path), bytes, text, *earlier);
    QSaveFile file(path);
    const std::optional<QByteArray> earlier = prepareWholeFile(&file);
    if (!file.open(text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly))
        return false;
    // The commit alone would keep a copy that a full disk cut short: it ignores a failed flush.
    if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    const bool replacementFailed = file.error() == QFileDevice::RenameError;
    restoreWholeFile(&file, earlier);
    if (!replacementFailed)
        return false;
    // Refused for a reason the folder does not show (an access list): a writable target is
    // written itself all the same.
    const QString target = wholeFileTarget(path);
    const std::optional<QByteArray> present = QFileInfo(target).isWritable() ? presentContent(target) : std::nullopt;
    return present && saveInPlace(target, bytes, text, *present);
}

std::optional<QByteArray> CGlobals::prepareWholeFile(QSaveFile *file)
{
    file->setDirectWriteFallback(true);
    // The save file empties a target that it writes itself as it opens it: what was there is
    // kept first, as far as the target's folder already tells that no file may be created in
    // it (behind a link, the folder of the file it names, where the save file writes).
    const QFileInfo target(wholeFileTarget(file->fileName()));
    if (!target.isFile() || QFileInfo(target.absolutePath()).isWritable())
        return std::nullopt;
    return presentContent(target.filePath());
}

std::optional<QByteArray> CGlobals::prepareInPlace(const QString &path)
{
    const QString target = wholeFileTarget(path);
    if (!replacementRefused(target) || !QFileInfo(target).isWritable())
        return std::nullopt;
    return presentContent(target);
}

void CGlobals::restoreWholeFile(QFileDevice *file, const std::optional<QByteArray> &earlier)
{
    auto *save = qobject_cast<QSaveFile *>(file);
    if (save && save->isOpen()) {
        // A cancelled commit removes a file written beside the target and closes the target.
        save->cancelWriting();
        save->commit();
    } else if (file->isOpen()) {
        file->close();
    }
    if (earlier)
        writeExisting(wholeFileTarget(file->fileName()), *earlier, false);
}
