/*
 * Writes a firmware image to a device over Modbus, as a state machine moved on by two events:
 * replies passed to handleResponse and the one single-shot timer. exec starts it and blocks in a
 * local event loop until finish is called. Entering a state sends its telegram through
 * buildTelegram, starts a wait or picks the next state, so the sender must be connected before
 * exec. A running application is first sent to its boot loader; then blocks go out one at a time,
 * and the device is identified again at the end. The static helpers choose and check image files
 * without a device.
 */
#include "cflasher.h"

#include "buildsettings.h"
#include "cmodbusmaster.h"
#include "crc16.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>

const QString CFlasher::FIRMWARE_PATH = QStringLiteral("/firmware");
const int CFlasher::MAX_RETRY_COUNT = 3;
const int CFlasher::FLASHER_TIMOUT = 10;
const int CFlasher::DEFAULT_FLASH_LENGTH = 224;

namespace {

constexpr uchar FC_READ_HOLDING = 0x03;
constexpr uchar FC_DEVICE_ID = 0x2B;
constexpr uchar FC_GOTO = 0x57;
constexpr uchar FC_WRITE_BLOCK = 0x59;
constexpr quint16 GOTO_REGISTER = 0x5000;
constexpr quint16 GOTO_BOOTLOADER = 1;
constexpr quint16 GOTO_APPLICATION = 2;
// Same number as GOTO_REGISTER, but the function code differs: this one is read with
// FC_READ_HOLDING, the other written with FC_GOTO.
constexpr quint16 FLASH_CONFIG_REGISTER = 0x5000;
constexpr quint16 BOOTLOADER_POLL_REGISTER = 0x0200;

constexpr int ANSWER_TIMEOUT_MS = 3000;
constexpr int RESTART_PAUSE_MS = 1000;
// Limits the wait for a block's answer and is also the fixed wait after the jump back to the
// application.
constexpr int BLOCK_TIMEOUT_MS = 10000;
constexpr int BLOCK_PAUSE_MS = 250;

constexpr int HEADER_SIZE = 16;
// A block travels in one write: five bytes of header and the block must stay within the
// 246 data bytes a Modbus write may carry.
constexpr int MAX_BLOCK_SIZE = 246;
// A block address travels in a 16-bit field; beyond it the address would go back to 0.
constexpr qint64 MAX_BLOCK_ADDRESS = 0xFFFF;

// High byte first, as Modbus registers travel: 0x1234 becomes 0x12, 0x34. getWord is the inverse.
void putWord(uchar *p, quint16 value)
{
    p[0] = uchar(value >> 8);
    p[1] = uchar(value & 0xFF);
}

quint16 getWord(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

Modbus::UNION_MODBUS_RD_WR emptyBody()
{
    Modbus::UNION_MODBUS_RD_WR body;
    std::memset(body.data, 0, sizeof body.data);
    return body;
}

// Size and CRC of an image: the CRC of bytes 4 to the end, low byte first, leads the file.
bool imageIsSound(const QByteArray &image)
{
    // The size check also covers versionText and deviceNumber, which read up to byte 15 without a
    // check of their own; call them only on an image that passed here.
    if (image.size() < HEADER_SIZE)
        return false;
    const quint16 stored = quint16((uchar(image.at(0)) << 8) | uchar(image.at(1)));
    return stored == CRC16::calc_crc(image.constData() + 4, uint(image.size() - 4));
}

QString versionText(const QByteArray &image)
{
    // The minor number is padded to two digits because getLatestFirmwareFile compares the text as
    // a decimal number: bytes 1 and 5 give 1.05, which stays below 1.10, while an unpadded 1.5
    // would rank above it.
    return QStringLiteral("%1.%2").arg(uchar(image.at(15))).arg(uchar(image.at(14)), 2, 10, QLatin1Char('0'));
}

quint32 deviceNumber(const QByteArray &image)
{
    // Bytes 8 to 11, lowest first, so the loop starts at the highest: 39 30 00 00 (hex) gives
    // 0x3039, which is 12345.
    quint32 n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | uchar(image.at(8 + i));
    return n;
}

QStringList firmwareFilesIn(const QString &folder)
{
    QDir dir(folder);
    QStringList paths;
    const QStringList names = dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        paths.append(dir.absoluteFilePath(name));
    return paths;
}

} // namespace

CFlasher::CFlasher(const QString &fileName, QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
    , fileName(fileName)
{
    // Qt needs the type registered under this name to carry it through a queued connection.
    qRegisterMetaType<Modbus::UNION_MODBUS_RD_WR>("Modbus::UNION_MODBUS_RD_WR");
    timer->setSingleShot(true);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeout()));
}

CFlasher::CFlasher(QObject *parent)
    : CFlasher(QString(), parent)
{
}

CFlasher::~CFlasher()
{
    // Stops the timer only; no result is reported and finish is not called.
    setState(STATE_IDLE);
}

void CFlasher::setFileName(const QString &fileName)
{
    this->fileName = fileName;
}

void CFlasher::enableChecks(bool enabled)
{
    // Affects only the last identification: with checks on, the product code must begin with the
    // name read at the start. A device still in its boot loader fails either way.
    checks = enabled;
}

int CFlasher::exec()
{
    // Clears a result left by a finish outside the loop, which would otherwise end this run at
    // once. The value returned is 0 for success, -1 for failure, or the code given to exit.
    m_hasPendingExit = false;
    setState(STATE_START);
    // A flash can end before its loop runs (an unreadable or damaged file).
    if (m_hasPendingExit) {
        m_hasPendingExit = false;
        return m_pendingExit;
    }
    return loop.exec();
}

void CFlasher::exit(int code)
{
    // Going idle first stops the timer, so no further step follows. updateDone is not emitted on
    // this path.
    setState(STATE_IDLE);
    finish(code);
}

void CFlasher::finish(int code)
{
    // QEventLoop::exit has no effect on a loop that is not running, so an early result is kept for
    // exec to pick up.
    if (loop.isRunning()) {
        loop.exit(code);
    } else {
        m_pendingExit = code;
        m_hasPendingExit = true;
    }
}

bool CFlasher::startFlash(const QString &file, bool isApplication)
{
    QFile image(file);
    if (!image.open(QIODevice::ReadOnly)) {
        setState(STATE_FAILED);
        return false;
    }
    // The whole image stays in memory from here on; sendBlock cuts its blocks from it. A true
    // result means only that the flash has started.
    firmware = image.readAll();
    this->isApplication = isApplication;
    // A device already in its boot loader skips the jump, the restart pause and the check after
    // it.
    setState(isApplication ? STATE_GOTO_BOOTLOADER : STATE_START_BOOTLOADER);
    return true;
}

void CFlasher::setDefaultFlashConfig()
{
    config = STRUCT_FLASH_CONFIG();
}

bool CFlasher::handleReadFlashConfigResponse(const Modbus::UNION_MODBUS_RD_WR &userData)
{
    // The first byte is the byte count of the reply; two registers make 4. With another count the
    // defaults apply, and true reports that.
    if (userData.data[0] != 4) {
        setDefaultFlashConfig();
        return true;
    }
    config.mode = getWord(userData.data + 1);
    config.blockSize = getWord(userData.data + 3);
    return false;
}

int CFlasher::calculateNextAddress(const STRUCT_FLASH_CONFIG &config, int offset)
{
    // Mode 1 numbers the blocks, other modes count 16-bit words. At offset 448 with 224-byte
    // blocks the address is 2 in mode 1 and 224 otherwise.
    if (config.mode == 1)
        return config.blockSize ? offset / config.blockSize : 0;
    return offset / 2;
}

bool CFlasher::imageFits(const STRUCT_FLASH_CONFIG &config, qint64 size)
{
    if (size <= 0)
        return true;
    if (config.mode == 1)
        return config.blockSize == 0 || (size - 1) / config.blockSize <= MAX_BLOCK_ADDRESS;
    // Tests the address of the last byte: 131072 bytes end at word 65535 and fit, one byte more
    // needs 65536 and does not.
    return (size - 1) / 2 <= MAX_BLOCK_ADDRESS;
}

QString CFlasher::sizeProblem(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    // The device's own configuration is not known yet, so the default one is used;
    // STATE_NEXT_BLOCK repeats the test with the values in force.
    if (imageFits(STRUCT_FLASH_CONFIG(), size))
        return QString();
    return tr("The firmware file '%1' is too large (%2 bytes); a device takes at most %3 bytes. The update was not "
              "started.")
        .arg(QDir::toNativeSeparators(path))
        .arg(size)
        .arg((MAX_BLOCK_ADDRESS + 1) * 2);
}

QStringList CFlasher::handleDidResponse(const Modbus::UNION_MODBUS_RD_WR &userData)
{
    // Objects from offset 6, their number at offset 5; never past the end of the body.
    constexpr int objectsOffset = 6;
    return CModbusMaster::handleDidResponse(userData.data + objectsOffset, userData.data[5],
                                            Modbus::BodySize - objectsOffset);
}

bool CFlasher::isBootLoader(const QString &productCode)
{
    return productCode.startsWith(QLatin1String("BL-"));
}

QString CFlasher::adjustDeviceName(const QString &productCode)
{
    // Cuts from the first X or x that has something after it, then drops the boot loader prefix:
    // BL-1234X56 becomes 1234. Boot loader and application thus give the same name for the final
    // comparison.
    static const QRegularExpression variant(QStringLiteral("[Xx].+"));
    QString name = productCode;
    name.remove(variant);
    if (name.startsWith(QLatin1String("BL-")))
        name.remove(0, 3);
    return name;
}

bool CFlasher::isFirmwareFileValid(const QStringList &names, const QString &path, QString *version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray image = file.readAll();
    if (!imageIsSound(image))
        return false;
    const QString number = QString::number(deviceNumber(image));
    for (const QString &name : names) {
        // An empty name would match every device.
        if (!name.isEmpty() && number.contains(name)) {
            if (version)
                *version = versionText(image);
            return true;
        }
    }
    return false;
}

QHash<QString, QString> CFlasher::getFirmwareFiles(const QStringList &names, const QString &folder)
{
    QHash<QString, QString> files;
    for (const QString &path : firmwareFilesIn(folder)) {
        QString version;
        if (isFirmwareFileValid(names, path, &version))
            files.insert(path, version);
    }
    return files;
}

QPair<QString, QString> CFlasher::getLatestFirmwareFile(const QStringList &names, const QString &folder)
{
    // Files in name order, so that of equal versions always the same one is chosen.
    QPair<QString, QString> latest;
    double highest = 0.0;
    for (const QString &path : firmwareFilesIn(folder)) {
        QString version;
        if (!isFirmwareFileValid(names, path, &version))
            continue;
        const double v = version.toDouble();
        // Strictly greater, so the first of equal versions stays. The pair is empty when no file
        // qualifies.
        if (v > highest) {
            highest = v;
            latest = qMakePair(version, path);
        }
    }
    return latest;
}

// ---- the state machine ----

void CFlasher::setState(CFlasher::ENUM_STATES newState)
{
    // Entering the current state again runs its action but leaves the timer alone; a real change
    // stops it, so a wait of the old state cannot fire in the new one.
    if (newState != state) {
        state = newState;
        timer->stop();
    }
    enterState();
}

void CFlasher::enterState()
{
    switch (state) {
    case STATE_IDLE:
        timer->stop();
        break;
    case STATE_NOT_NEEDED:
        // The flash counts as ended before its result goes out: what the result starts
        // (a re-scan, a message box) must not find it running and abort it.
        finish(0);
        emit updateDone(2);
        break;
    case STATE_START: {
        // The misses are counted in one variable shared by several states; it is also reset in
        // STATE_START_BOOTLOADER and STATE_NEXT_BLOCK.
        count = 0;
        // A damaged file, or one too large to address, fails here, before the device is asked
        // to leave its application.
        QFile file(fileName);
        const bool refused = !fileName.isEmpty()
            && (!file.open(QIODevice::ReadOnly) || !imageIsSound(file.readAll()) || !sizeProblem(fileName).isEmpty());
        if (refused) {
            setState(STATE_FAILED);
            break;
        }
        setState(STATE_READ_DID);
        break;
    }
    case STATE_READ_DID:
    case STATE_CHECK_BOOTLOADER:
    case STATE_CHECK_APPLICATION:
        sendReadDid();
        startTimer(ANSWER_TIMEOUT_MS);
        break;
    case STATE_GOTO_BOOTLOADER:
        sendGoto(GOTO_BOOTLOADER);
        startTimer(ANSWER_TIMEOUT_MS);
        break;
    case STATE_WAIT_RESTART:
        startTimer(RESTART_PAUSE_MS);
        break;
    case STATE_START_BOOTLOADER:
        count = 0;
        total = 0;
        emit updateStarted();
        sendGoto(GOTO_BOOTLOADER);
        startTimer(ANSWER_TIMEOUT_MS);
        break;
    case STATE_READ_FLASH_CONFIG:
        sendRead(FLASH_CONFIG_REGISTER, 2);
        startTimer(ANSWER_TIMEOUT_MS);
        break;
    case STATE_NEXT_BLOCK:
        // Leaves the final check of the application its full number of tries, since no state
        // between here and there counts.
        count = 0;
        // A block size of 0 makes no progress; a larger one than a write can carry is refused,
        // and so is an image whose last block would be written over the first ones.
        if (config.blockSize == 0 || config.blockSize > MAX_BLOCK_SIZE || !imageFits(config, firmware.size()))
            setState(STATE_FAILED);
        else if (total >= firmware.size())
            setState(STATE_GOTO_APPLICATION);
        else
            setState(STATE_WRITE_BLOCK);
        break;
    case STATE_WRITE_BLOCK:
        // Must be cleared before sending: timeout uses it to tell the pause after an answer from a
        // missing answer.
        m_blockAcknowledged = false;
        sendBlock();
        startTimer(BLOCK_TIMEOUT_MS);
        break;
    case STATE_GOTO_APPLICATION:
        sendGoto(GOTO_APPLICATION);
        startTimer(BLOCK_TIMEOUT_MS);
        break;
    case STATE_DONE:
        // 100 is reported only here, after the application has answered; sendBlock stops at 99.
        // updateDone carries 1 for success, 0 for failure and 2 for not needed.
        emit updateProgress(100);
        finish(0);
        emit updateDone(1);
        break;
    case STATE_FAILED:
        finish(-1);
        emit updateDone(0);
        break;
    }
}

void CFlasher::handleResponse(Modbus::UNION_MODBUS_RD_WR userData)
{
    switch (state) {
    case STATE_READ_DID: {
        const QStringList objects = handleDidResponse(userData);
        // An incomplete or foreign identification is ignored; the timer keeps running, and its end
        // counts as a miss.
        if (objects.size() < 3 || objects.at(0) != QLatin1String(BuildSettings::DeviceVendor))
            break;
        isApplication = !isBootLoader(objects.at(1));
        deviceName = adjustDeviceName(objects.at(1));
        if (!fileName.isEmpty())
            startFlash(fileName, isApplication);
        break;
    }
    case STATE_GOTO_BOOTLOADER:
        // An answer and a timeout lead to the same pause; whether the jump worked is decided by
        // the identification that follows.
        setState(STATE_WAIT_RESTART);
        break;
    case STATE_CHECK_BOOTLOADER: {
        const QStringList objects = handleDidResponse(userData);
        if (objects.size() >= 2 && isBootLoader(objects.at(1))) {
            setState(STATE_START_BOOTLOADER);
        } else if (++count >= MAX_RETRY_COUNT) {
            setState(STATE_FAILED);
        } else {
            setState(STATE_WAIT_RESTART);
        }
        break;
    }
    case STATE_START_BOOTLOADER:
        setState(STATE_READ_FLASH_CONFIG);
        break;
    case STATE_READ_FLASH_CONFIG:
        handleReadFlashConfigResponse(userData);
        setState(STATE_NEXT_BLOCK);
        break;
    case STATE_WRITE_BLOCK:
        // A repeated answer must not advance total twice, or a block would be left out.
        if (m_blockAcknowledged)
            break;
        m_blockAcknowledged = true;
        // Adds the full block size even for a short last block: 500 bytes in blocks of 224 give
        // 224, 448, 672, and the end test is therefore "at least", not "equal".
        total += config.blockSize;
        // Replaces the running answer timeout with the short pause; its end starts the next block.
        startTimer(BLOCK_PAUSE_MS);
        break;
    case STATE_GOTO_APPLICATION:
        // The answer is not acted on; the timer runs its full time before the application is
        // identified.
        break;
    case STATE_CHECK_APPLICATION: {
        const QStringList objects = handleDidResponse(userData);
        const QString productCode = objects.value(1);
        if (isBootLoader(productCode) || (checks && !productCode.startsWith(deviceName)))
            setState(STATE_FAILED);
        else
            setState(STATE_DONE);
        break;
    }
    case STATE_IDLE:
    case STATE_NOT_NEEDED:
    case STATE_START:
    case STATE_WAIT_RESTART:
    case STATE_NEXT_BLOCK:
    case STATE_DONE:
    case STATE_FAILED:
        setState(STATE_FAILED);
        break;
    }
}

void CFlasher::timeout()
{
    switch (state) {
    case STATE_READ_DID:
    case STATE_CHECK_BOOTLOADER:
    case STATE_CHECK_APPLICATION:
        miss();
        break;
    case STATE_GOTO_BOOTLOADER:
        setState(STATE_WAIT_RESTART);
        break;
    case STATE_WAIT_RESTART:
        setState(STATE_CHECK_BOOTLOADER);
        break;
    case STATE_START_BOOTLOADER:
        if (++count >= MAX_RETRY_COUNT) {
            setState(STATE_FAILED);
        } else {
            // Polls with a read instead of entering the state again, which would reset count and
            // repeat the jump without end. Any answer to the poll moves on to the flash
            // configuration.
            sendRead(BOOTLOADER_POLL_REGISTER, 3);
            startTimer(ANSWER_TIMEOUT_MS);
        }
        break;
    case STATE_READ_FLASH_CONFIG:
        setDefaultFlashConfig();
        setState(STATE_NEXT_BLOCK);
        break;
    case STATE_WRITE_BLOCK:
        // The same timer serves both waits: after an answer it was the pause, without one the
        // device stayed silent and the block is not repeated.
        setState(m_blockAcknowledged ? STATE_NEXT_BLOCK : STATE_FAILED);
        break;
    case STATE_GOTO_APPLICATION:
        setState(STATE_CHECK_APPLICATION);
        break;
    default:
        break;
    }
}

void CFlasher::miss()
{
    // Entering the state again sends the request once more and restarts its timer. Starting from
    // 0, a request goes out three times before the flash fails.
    if (++count >= MAX_RETRY_COUNT)
        setState(STATE_FAILED);
    else
        enterState();
}

void CFlasher::startTimer(int ms)
{
    timer->start(ms);
}

void CFlasher::sendReadDid()
{
    Modbus::UNION_MODBUS_RD_WR body = emptyBody();
    // The standard Modbus request for the basic device identification, starting at object 0.
    body.data[0] = 0x0E;
    body.data[1] = 0x01;
    body.data[2] = 0x00;
    emit buildTelegram(FC_DEVICE_ID, 3, body);
}

void CFlasher::sendGoto(quint16 mode)
{
    Modbus::UNION_MODBUS_RD_WR body = emptyBody();
    putWord(body.data, GOTO_REGISTER);
    // Three registers, six bytes: the guard takes two, high word first, and the mode one. With the
    // five bytes before them that makes the length of 11.
    putWord(body.data + 2, 3);
    body.data[4] = 6;
    const quint32 guard = BuildSettings::BootloaderGuard;
    putWord(body.data + 5, quint16(guard >> 16));
    putWord(body.data + 7, quint16(guard & 0xFFFF));
    putWord(body.data + 9, mode);
    emit buildTelegram(FC_GOTO, 11, body);
}

void CFlasher::sendRead(quint16 address, quint16 registers)
{
    Modbus::UNION_MODBUS_RD_WR body = emptyBody();
    putWord(body.data, address);
    putWord(body.data + 2, registers);
    emit buildTelegram(FC_READ_HOLDING, 4, body);
}

void CFlasher::sendBlock()
{
    // The last block carries only what is left: with 500 bytes and 224 per block, the third has
    // 52.
    const int length = qMin(int(config.blockSize), firmware.size() - total);
    Modbus::UNION_MODBUS_RD_WR body = emptyBody();
    putWord(body.data, quint16(calculateNextAddress(config, total)));
    putWord(body.data + 2, quint16(length / 2));
    body.data[4] = uchar(length & 0xFF);
    std::memcpy(body.data + 5, firmware.constData() + total, size_t(length));
    emit buildTelegram(FC_WRITE_BLOCK, uint((length & 0xFF) + 5), body);
    // Never above 100, also for a short last block.
    const int done = qMin(total + int(config.blockSize), firmware.size());
    // Counts the block being sent as done: 500 bytes in blocks of 224 report 44, 88 and 99. The
    // 64-bit product avoids an overflow with large images.
    emit updateProgress(firmware.isEmpty() ? 100 : int(qint64(done) * 99 / firmware.size()));
}
