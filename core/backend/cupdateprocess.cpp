#include "cupdateprocess.h"

#include "cdatabackend.h"
#include "cflasher.h"
#include "cglobals.h"
#include "citem.h"
#include "cmodbusmaster.h"
#include "cmodeltransfer.h"
#include "cparameterfile.h"
#include "ctreemodel.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>

const QString CUpdateProcess::TEMPORARY_FILE_NAME = QStringLiteral("/KelvaraControls_TempPara");
const int CUpdateProcess::WATCHDOG_TIMEOUT = 10000;
const int CUpdateProcess::FLASH_STEP_TIMEOUT = 60000;
const int CUpdateProcess::START_DELAY = 100;
const int CUpdateProcess::WRITE_BACK_DELAY = 1000;

namespace {

const char *const KeyDevice = "le_device";
const char *const KeyOrderNumber = "le_order_number";
const char *const KeySerialNumber = "le_serial_number";
const char *const KeyVersion = "le_version";
const char *const KeyDate = "le_date";

// The answers to one block come within the master's retries; this bounds a lost one.
constexpr int TRANSFER_TIMEOUT = 10000;

QString title()
{
    return CUpdateProcess::tr("Firmware Update");
}

// A description's own texts, not those of the language shown.
const QString Untranslated;

double divisorOf(double decimalFactor)
{
    return decimalFactor == 0.0 ? 1.0 : decimalFactor;
}

// The groups of a bit field: another layout gives its bits another meaning.
QString bitLayout(const CItem *item)
{
    QStringList groups;
    for (QObject *child : item->children()) {
        const auto *bit = dynamic_cast<const CItem *>(child);
        if (bit && bit->type() == CItem::TYPE_BIT) {
            groups << QStringLiteral("%1:%2:%3:%4")
                          .arg(bit->objectName())
                          .arg(bit->bitPosition())
                          .arg(bit->bitLength())
                          .arg(bit->textList());
        }
    }
    return groups.join(QLatin1Char(';'));
}

// The device bytes of a value in the item's own coding.
QByteArray coded(const CItem *item, const QVariant &value)
{
    CItem scratch(nullptr);
    scratch.setType(item->type());
    scratch.setTextList(item->textList());
    scratch.setValue(value);
    return scratch.data();
}

} // namespace

CUpdateProcess::CUpdateProcess(QObject *parent)
    : CMessageSender(parent)
{
    watchdog = new QTimer(this);
    watchdog->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, three seconds of a flash step.
    watchdog->setTimerType(Qt::PreciseTimer);
    connect(watchdog, SIGNAL(timeout()), this, SLOT(timeout()));
}

CUpdateProcess::~CUpdateProcess()
{
    watchdog->stop();
    stopTransfer();
    delete temporaryFile;
}

int CUpdateProcess::start(QString fileName, bool isBootLoader, bool withChecks)
{
    this->fileName = fileName;
    this->isBootLoader = isBootLoader;
    this->withChecks = withChecks;
    ended = false;
    flashBegun = false;
    flashed = false;
    parametersRestored = false;
    parametersLeftOut = false;
    settled = false;
    readAfterRestart = false;
    bootloaderStarted = false;
    flashFailure.clear();
    readValues.clear();
    notes.clear();
    failure.clear();
    linkNote.clear();
    // An image the device could not address is refused before the device is asked anything.
    const QString tooLarge = CFlasher::sizeProblem(fileName);
    if (!tooLarge.isEmpty()) {
        emit logMessage(tooLarge);
        emit errorMessage(title(), tooLarge);
        return 1;
    }
    QTimer::singleShot(START_DELAY, this, SLOT(started()));
    int result = exec();
    // The application's exit ends every loop with its code; that is no finished update.
    if (!ended) {
        fail(tr("Firmware update aborted!"));
        result = 1;
    }
    if (result == 0) {
        reportSuccess();
        // The parameters are back on the device (or were never read): the copy has done its work.
        delete temporaryFile;
        temporaryFile = nullptr;
    } else {
        reportAbort();
    }
    return result;
}

int CUpdateProcess::exec()
{
    QEventLoop eventLoop;
    loop = &eventLoop;
    watchdog->start(WATCHDOG_TIMEOUT);
    const int code = eventLoop.exec();
    loop = nullptr;
    return code;
}

void CUpdateProcess::abort()
{
    if (!ended)
        fail(tr("Firmware update aborted!"));
}

void CUpdateProcess::noteLinkLost(const QString &portName)
{
    if (!ended && linkNote.isEmpty())
        linkNote = tr("The connection to %1 was lost during the update.").arg(portName);
}

void CUpdateProcess::started()
{
    if (ended)
        return;
    CDataBackend *backend = CDataBackend::instance();
    CTreeModel *parameter = findModel(CGlobals::ModelName_Parameter);
    if (isBootLoader || !backend->isDeviceActive() || !parameter) {
        startUpdate();
        return;
    }
    // Every block of the model must have answered before the parameters are saved.
    startTransfer(parameter, false, &CUpdateProcess::parameterRead);
}

void CUpdateProcess::parameterRead(bool success)
{
    const QString reason = transfer ? transfer->failure() : QString();
    stopTransfer();
    if (ended)
        return;
    if (success) {
        saveTemporaryParameter();
        return;
    }
    fail(tr("Could not read parameter of connected device!"), reason);
}

void CUpdateProcess::saveTemporaryParameter()
{
    if (ended)
        return;
    CDataBackend *backend = CDataBackend::instance();
    if (!backend->isDeviceActive()) {
        startUpdate();
        return;
    }
    CTreeModel *parameter = findModel(CGlobals::ModelName_Parameter);
    if (!parameter) {
        fail(tr("Could not find parameter of connected device!"));
        return;
    }

    CTreeModel *deviceInfo = findModel(CGlobals::ModelName_DeviceInfo);
    QMap<QString, QString> header;
    header.insert(KeyDevice, backend->currentDescription().name);
    header.insert(KeyOrderNumber, CParameterFile::parameter(CGlobals::Item_Bestellnummer, deviceInfo));
    header.insert(KeySerialNumber, CParameterFile::parameter(CGlobals::Item_Seriennummer, deviceInfo));
    header.insert(KeyVersion, CParameterFile::parameter(CGlobals::Item_Parameterversion, deviceInfo));
    header.insert(KeyDate, QDateTime::currentDateTime().toString(CItem::dateTimeFormat(false)));

    const QString fileTemplate = QDir::tempPath() + TEMPORARY_FILE_NAME;
    delete temporaryFile;
    temporaryFile = CParameterFile::saveTemporary(fileTemplate, header, CParameterFile::parameterData(parameter));
    if (temporaryFile) {
        // The file holds the values as numbers for loading by hand; the write-back takes the
        // device's own bytes, which no list or range of the description has judged.
        readValues.clear();
        readDescriptionFile = backend->currentDescription().fileName;
        for (const CItem *item : parameter->findChildren<CItem *>()) {
            const QByteArray bytes = item->type() > CItem::TYPE_ELEMENT ? item->data() : QByteArray();
            if (bytes.isEmpty() || readValues.contains(item->objectName()))
                continue;
            ReadValue read;
            read.bytes = bytes;
            read.caption = item->extendedCaption();
            read.valueText = item->toValueString();
            // Kept on one line with its number where the message wraps the list of names.
            if (!item->unit().isEmpty())
                read.valueText += QChar(QChar::Nbsp) + item->unit();
            read.type = item->type();
            read.decimalFactor = item->decimalFactor();
            read.precision = item->precision();
            read.min = item->min();
            read.max = item->max();
            read.unit = item->unit(Untranslated);
            read.textList = item->textList();
            read.specialValueText = item->specialValueText(Untranslated);
            read.bits = bitLayout(item);
            readValues.insert(item->objectName(), read);
        }
        // Told at once: should the program end before the update, the file is where the log says.
        emit logMessage(tr("The parameters read before the update were saved in '%1'.")
                            .arg(QDir::toNativeSeparators(temporaryFile->fileName())));
        startUpdate();
        return;
    }
    fail(tr("Could not save parameter file '%1'!").arg(fileTemplate));
}

void CUpdateProcess::startUpdate()
{
    if (ended)
        return;
    if (fileName.isEmpty()) {
        aborted();
        return;
    }
    CDataBackend *backend = CDataBackend::instance();
    connect(backend, SIGNAL(firmwareUpdateProgress(int)), this, SLOT(updateProgress(int)));
    connect(backend, SIGNAL(firmwareUpdateFinished(int)), this, SLOT(updateFinished(int)));
    connect(backend, SIGNAL(firmwareUpdateStarted()), this, SLOT(flashStarted()));
    connect(backend, &CDataBackend::requestFailed, this, &CUpdateProcess::flashRequestFailed);
    // A flash that runs switches the device between its application and its bootloader,
    // which takes longer than the steps before; the watchdog then follows the flash's steps.
    // Without a flash (no Modbus master) the first watchdog time stays.
    if (backend->isConnected() && modbusMaster())
        watchdog->start(FLASH_STEP_TIMEOUT);
    flashBegun = true;
    flash();
}

void CUpdateProcess::flashStarted()
{
    bootloaderStarted = true;
    watchdog->start(FLASH_STEP_TIMEOUT);
}

void CUpdateProcess::flashRequestFailed(const CRequest &request, const QString &text)
{
    if (request.type == REQUEST_FIRMWARE_UPDATE)
        flashFailure = text;
}

void CUpdateProcess::updateProgress(int)
{
    // A block goes out once the one before was acknowledged: what went unanswered before
    // did not stop the flash.
    flashFailure.clear();
    watchdog->start(FLASH_STEP_TIMEOUT);
}

void CUpdateProcess::updateFinished(int result)
{
    watchdog->stop();
    disconnectFlash();
    if (ended)
        return;
    if (result == 1) {
        // The update is reported once the parameters are back; a box here would hold the
        // write-back until somebody answers it.
        flashed = true;
        emit logMessage(tr("Firmware flashed; the device restarts."));
        restartDevice();
    } else if (result == 0) {
        fail(tr("Firmware update aborted!"), flashFailure);
    } else {
        aborted();
    }
}

void CUpdateProcess::restartDevice()
{
    CDataBackend *backend = CDataBackend::instance();
    if (backend->isDeviceActive())
        backend->deactivateDevice();
    watchdog->start(WATCHDOG_TIMEOUT);
    connect(backend, SIGNAL(deviceChecked(bool)), this, SLOT(continueAfterScan()));
    // After the backend's own handling of the answer: a device it could not activate is told
    // at once, not by the watchdog as one that does not answer.
    if (CModbusMaster *master = modbusMaster())
        connect(master, SIGNAL(scanResponse(QStringList)), this, SLOT(rescanned(QStringList)));
    backend->scanDevice();
}

void CUpdateProcess::rescanned(const QStringList &entries)
{
    CDataBackend *backend = CDataBackend::instance();
    if (ended || entries.isEmpty() || backend->isDeviceActive())
        return;
    disconnectRescan();
    const QString orderNumber = entries.value(0);
    const QString version = entries.value(1);
    bool sameDevice = false;
    bool versionKnown = false;
    for (const QString &id : backend->availableDevices()) {
        const QStringList parts = CGlobals::splitDeviceIdString(id);
        if (!orderNumber.startsWith(CGlobals::orderNumberMask(parts.value(2))))
            continue;
        sameDevice = true;
        versionKnown = versionKnown || parts.value(1) == version;
    }
    if (sameDevice && !versionKnown) {
        fail(tr("After the update the device reports parameter version %1; no device description of this "
                "version is installed.")
                 .arg(version));
        return;
    }
    fail(tr("After the update no device description could be used for the device (order number %1, parameter "
            "version %2).")
             .arg(orderNumber, version));
}

void CUpdateProcess::disconnectRescan()
{
    if (CModbusMaster *master = modbusMaster())
        disconnect(master, SIGNAL(scanResponse(QStringList)), this, SLOT(rescanned(QStringList)));
}

void CUpdateProcess::continueAfterScan()
{
    // The check repeats whenever the device's parameter version is read again; the
    // write-back follows the first one only.
    disconnect(CDataBackend::instance(), SIGNAL(deviceChecked(bool)), this, SLOT(continueAfterScan()));
    disconnectRescan();
    if (ended)
        return;
    if (temporaryFile) {
        // The write-back sends whole blocks: an item it does not restore goes with the value the
        // model holds, which must be the restarted device's own, not the description's default.
        settled = false;
        readAfterRestart = false;
        CTreeModel *parameter = findModel(CGlobals::ModelName_Parameter);
        if (CDataBackend::instance()->isDeviceActive() && parameter) {
            // The backend has just asked for them; only a read of the process's own tells when
            // all have come. Its requests wait in the queue and would answer into the write-back.
            if (CModbusMaster *master = modbusMaster())
                master->clearRequests(REQUEST_READ_PARA);
            // Each answer is bounded by the transfer; a slow device may take longer in all.
            watchdog->stop();
            startTransfer(parameter, false, &CUpdateProcess::parameterReadAfterRestart);
        } else {
            // Nothing to wait for: the write-back names the missing parameters.
            readAfterRestart = true;
        }
        QTimer::singleShot(WRITE_BACK_DELAY, this, [this] {
            settled = true;
            if (readAfterRestart)
                loadTemporaryParameter();
        });
        return;
    }
    ended = true;
    watchdog->stop();
    if (loop)
        loop->exit(0);
}

void CUpdateProcess::loadTemporaryParameter()
{
    if (ended)
        return;
    QMap<QString, QString> header;
    QList<CDataPoint> entries;
    if (!CParameterFile::loadTemporary(temporaryFile, &header, &entries)) {
        fail(tr("Could not load temporary parameter!"));
        return;
    }

    CDataBackend *backend = CDataBackend::instance();
    CTreeModel *parameter = findModel(CGlobals::ModelName_Parameter);
    // A device that failed its check after the restart has been deactivated; its empty name
    // would otherwise be reported as another device.
    if (!backend->isDeviceActive() || !parameter) {
        fail(tr("Could not find parameter of connected device!"));
        return;
    }

    const QString stored = header.value(KeyDevice);
    const QString current = backend->currentDescription().name;
    const QString cleaned = CGlobals::fileSafeName(current);
    if (current != stored && cleaned != stored) {
        fail(tr("Temporary stored parameter do not match to device '%1'! (<%1> != <%2>)").arg(current, stored));
        return;
    }

    const QString storedVersion = header.value(KeyVersion);
    const QString deviceVersion =
        CParameterFile::parameter(CGlobals::Item_Parameterversion, findModel(CGlobals::ModelName_DeviceInfo));
    if (deviceVersion != storedVersion) {
        const QString note = tr("Parameter version has changed! (<%1> != <%2>)").arg(deviceVersion, storedVersion);
        emit logMessage(note);
        notes << note;
    }

    // Another description (a new parameter version) may give the same bytes another meaning.
    const bool sameDescription = backend->currentDescription().fileName == readDescriptionFile;
    QStringList notRestored;
    QList<QPair<ReadValue, CItem *>> numbers;
    for (const CDataPoint &entry : qAsConst(entries)) {
        // Bits travel with their bit-set value.
        if (entry.type <= CItem::TYPE_ELEMENT || entry.type == CItem::TYPE_BIT)
            continue;
        const ReadValue read = readValues.value(entry.parameter);
        CItem *item = parameter->findChild<CItem *>(entry.parameter);
        if (!item || item->type() != entry.type || item->id() != entry.id) {
            notRestored << (read.caption.isEmpty() ? entry.parameter : read.caption);
            continue;
        }
        const QByteArray &bytes = read.bytes;
        if (bytes.isEmpty()) {
            item->setValue(entry.value);
            continue;
        }
        // What the new firmware reports of itself (its data set version) stays.
        if (!sameDescription && item->isReadOnly())
            continue;
        if (sameDescription || sameDefinition(read, item)) {
            // As the device sent them before the flash: setValue would refuse a list index
            // the description does not name and leave the value the flash put there.
            item->setData(bytes);
            if (item->data() != bytes)
                notRestored << item->extendedCaption();
            continue;
        }
        // The choices first: a device's plug-in may set the ranges of numbers by them.
        if (item->type() == CItem::TYPE_LIST16_T || item->type() == CItem::TYPE_LIST32_T) {
            if (!restoreByMeaning(read, item))
                notRestored << QStringLiteral("%1 (%2)").arg(read.caption, read.valueText);
        } else {
            numbers.append({read, item});
        }
    }
    for (const auto &number : qAsConst(numbers)) {
        if (!restoreByMeaning(number.first, number.second))
            notRestored << QStringLiteral("%1 (%2)").arg(number.first.caption, number.first.valueText);
    }
    parametersLeftOut = !notRestored.isEmpty();
    if (parametersLeftOut) {
        const QString note =
            tr("These parameters could not be written back: %1").arg(notRestored.join(QStringLiteral(", ")));
        emit logMessage(note);
        notes << note;
    }

    // The write-back is complete only when every block of the model was acknowledged (and
    // verified, where a device plug-in takes the write over). The transfer bounds each answer
    // itself; a plug-in's procedure may wait for the user's PIN, which no watchdog cuts short.
    watchdog->stop();
    startTransfer(parameter, true, &CUpdateProcess::parameterWritten);
}

void CUpdateProcess::parameterWritten(bool success)
{
    const QString reason = transfer ? transfer->failure() : QString();
    stopTransfer();
    if (ended)
        return;
    if (success) {
        parametersRestored = true;
        finished();
        return;
    }
    fail(tr("Could not write parameter back to device!"), reason);
}

void CUpdateProcess::parameterReadAfterRestart(bool success)
{
    const QString reason = transfer ? transfer->failure() : QString();
    stopTransfer();
    if (ended)
        return;
    if (!success) {
        fail(tr("After its restart the parameters of the device could not be read."), reason);
        return;
    }
    readAfterRestart = true;
    if (settled)
        loadTemporaryParameter();
}

bool CUpdateProcess::sameDefinition(const ReadValue &read, const CItem *item)
{
    return read.type == item->type() && read.decimalFactor == item->decimalFactor()
           && read.precision == item->precision() && read.min == item->min() && read.max == item->max()
           && read.unit == item->unit(Untranslated) && read.textList == item->textList()
           && read.specialValueText == item->specialValueText(Untranslated) && read.bits == bitLayout(item);
}

bool CUpdateProcess::restoreByMeaning(const ReadValue &read, CItem *item)
{
    const auto readType = static_cast<CItem::ENUM_DATA_TYPES>(read.type);
    const QVariant before = CItem::valueFromByteArray(read.bytes, readType);
    QByteArray bytes = read.bytes;
    switch (item->type()) {
    case CItem::TYPE_LIST16_T:
    case CItem::TYPE_LIST32_T: {
        // An entry by its text; a number the old list did not name has no meaning to keep.
        const QStringList entries = read.textList.split(QLatin1Char(','));
        bool ok = false;
        const qint64 index = before.toLongLong(&ok);
        if (!ok || index < 0 || index >= entries.size())
            return false;
        const int now = item->textList().split(QLatin1Char(',')).indexOf(entries.at(int(index)));
        if (now < 0)
            return false;
        bytes = coded(item, QVariant(now));
        break;
    }
    case CItem::TYPE_BIT8_T:
    case CItem::TYPE_BIT16_T:
    case CItem::TYPE_BIT32_T:
        if (read.bits != bitLayout(item))
            return false;
        break;
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T:
    case CItem::TYPE_DATETIME:
    case CItem::TYPE_BOOL:
        break;
    case CItem::TYPE_PASSWORD:
        if (!CParameterFile::valueFits(item, before))
            return false;
        break;
    case CItem::TYPE_REAL:
        // The divider only sets the decimals shown; the number itself is sent.
        if (read.unit != item->unit(Untranslated) || !CParameterFile::valueFits(item, before))
            return false;
        break;
    default: {
        // The number with its unit, through the new divider, without rounding.
        if (read.unit != item->unit(Untranslated))
            return false;
        const double number = before.toDouble();
        double raw = 0.0;
        const bool hadRange = read.min != 0.0 || read.max != 0.0;
        if (!read.specialValueText.isEmpty() && hadRange && number == read.min - 1.0) {
            // The value below the range that stands for the special text ("off").
            if (item->specialValueText(Untranslated) != read.specialValueText)
                return false;
            raw = item->min() - 1.0;
        } else {
            raw = number / divisorOf(read.decimalFactor) * divisorOf(item->decimalFactor());
            const double whole = std::round(raw);
            if (!std::isfinite(raw) || std::fabs(raw - whole) > 1e-6 * std::max(1.0, std::fabs(raw)))
                return false;
            raw = whole;
        }
        if (!CParameterFile::valueFits(item, QVariant(raw)))
            return false;
        bytes = coded(item, QVariant(raw));
        break;
    }
    }
    if (bytes.isEmpty())
        return false;
    item->setData(bytes);
    return item->data() == bytes;
}

void CUpdateProcess::finished()
{
    ended = true;
    watchdog->stop();
    if (loop)
        loop->exit(0);
}

void CUpdateProcess::aborted()
{
    ended = true;
    watchdog->stop();
    stopTransfer();
    disconnect(CDataBackend::instance(), SIGNAL(deviceChecked(bool)), this, SLOT(continueAfterScan()));
    disconnectRescan();
    // The flasher first: deactivating empties the master's queue under a running flash.
    disconnectFlash();
    CDataBackend *backend = CDataBackend::instance();
    if (flashRunning())
        stopFlash();
    if (backend->isDeviceActive())
        backend->deactivateDevice();
    if (loop)
        loop->exit(1);
}

void CUpdateProcess::timeout()
{
    const QString late = tr("The device did not answer within %1 s.").arg(watchdog->interval() / 1000);
    // The write-back runs without the watchdog: a transfer under way is the read before the flash.
    if (transfer)
        fail(tr("Could not read parameter of connected device!"), late);
    else
        fail(late);
}

void CUpdateProcess::fail(const QString &text, const QString &reason)
{
    if (ended)
        return;
    emit logMessage(reason.isEmpty() ? text : text + QLatin1Char(' ') + reason);
    // On a line of its own, so the message stays narrower than a small screen.
    failure = reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
    aborted();
}

void CUpdateProcess::startTransfer(CTreeModel *model, bool write, void (CUpdateProcess::*slot)(bool))
{
    stopTransfer();
    auto *started = new CModelTransfer(model, write ? CModelTransfer::Write : CModelTransfer::Read, this);
    transfer = started;
    // Queued: the transfer reports from inside the master's reply signals.
    connect(started, &CModelTransfer::finished, this, slot, Qt::QueuedConnection);
    QPointer<CModelTransfer> alive(started);
    const bool running = started->start(TRANSFER_TIMEOUT);
    // A plug-in's write runs its procedure inside start(); the sequence may have ended there.
    if (!alive || transfer != started)
        return;
    if (!running) {
        // Reported the same way as a transfer that failed later.
        QTimer::singleShot(0, started, [this, slot] { (this->*slot)(false); });
    }
}

void CUpdateProcess::stopTransfer()
{
    if (!transfer)
        return;
    transfer->disconnect(this);
    transfer->deleteLater();
    transfer = nullptr;
}

void CUpdateProcess::disconnectFlash()
{
    CDataBackend *backend = CDataBackend::instance();
    disconnect(backend, SIGNAL(firmwareUpdateProgress(int)), this, SLOT(updateProgress(int)));
    disconnect(backend, SIGNAL(firmwareUpdateFinished(int)), this, SLOT(updateFinished(int)));
    disconnect(backend, SIGNAL(firmwareUpdateStarted()), this, SLOT(flashStarted()));
    disconnect(backend, &CDataBackend::requestFailed, this, &CUpdateProcess::flashRequestFailed);
}

void CUpdateProcess::reportSuccess()
{
    QStringList lines{tr("Firmware update successfull.")};
    QStringList restored;
    if (parametersRestored) {
        restored << (parametersLeftOut ? tr("The other parameters were written back to the device.")
                                       : tr("The parameters were written back to the device."));
    }
    // What could not be written back comes before the rest and makes the message a warning.
    const QString text = (lines + notes + restored).join(QLatin1Char('\n'));
    emit logMessage((lines + restored).join(QLatin1Char(' ')));
    if (parametersLeftOut)
        emit warningMessage(title(), text);
    else
        emit infoMessage(title(), text);
}

void CUpdateProcess::reportAbort()
{
    // One message for the whole failure: its cause (logged when it happened), what became of
    // the firmware and where the parameters are.
    QStringList lines;
    if (!linkNote.isEmpty())
        lines << linkNote;
    if (flashed) {
        lines << (temporaryFile ? tr("The firmware was flashed, but the parameters were not written back.")
                                : tr("The firmware was flashed, but the device did not answer after its restart."));
    } else if (bootloaderStarted) {
        lines << tr("The firmware was not completely written: the device waits in its bootloader. "
                    "Start the update again.");
    } else if (!flashBegun) {
        lines << tr("Nothing was flashed.");
    }
    // Whatever went wrong after the parameters were saved, the device may have lost them:
    // the file stays for loading by hand.
    if (temporaryFile) {
        temporaryFile->setAutoRemove(false);
        lines << tr("The parameters read before the update are kept in:\n'%1'")
                     .arg(QDir::toNativeSeparators(temporaryFile->fileName()));
    }
    if (!lines.isEmpty())
        emit logMessage(lines.join(QLatin1Char(' ')));
    if (!failure.isEmpty())
        lines.prepend(failure);
    if (lines.isEmpty())
        lines << tr("Firmware update aborted!");
    emit errorMessage(title(), lines.join(QLatin1Char('\n')));
}

void CUpdateProcess::flash()
{
    // Returns when the flash has ended; its progress and result arrive meanwhile.
    CDataBackend::instance()->updateFirmware(fileName, withChecks);
}

void CUpdateProcess::stopFlash()
{
    CDataBackend::instance()->abortUpdateFirmware();
}

CModbusMaster *CUpdateProcess::modbusMaster() const
{
    const QList<CModbusMaster *> masters =
        CDataBackend::instance()->findChildren<CModbusMaster *>(QString(), Qt::FindDirectChildrenOnly);
    return masters.isEmpty() ? nullptr : masters.last();
}

bool CUpdateProcess::flashRunning() const
{
    const CModbusMaster *master = modbusMaster();
    const CFlasher *flasher = master ? master->findChild<CFlasher *>() : nullptr;
    return flasher && flasher->isRunning();
}

CTreeModel *CUpdateProcess::findModel(const QString &name)
{
    return CDataBackend::instance()->findChild<CTreeModel *>(name);
}
