#include "cmodbusmaster.h"

#include "cflasher.h"

#include "buildsettings.h"
#include "cglobals.h"
#include "cmodbusrtumode.h"
#include "cmodbustcpmode.h"
#include "cnestedloop.h"

#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int TickMs = 20;
// How long the transport gets to reset itself, and when it is asked to.
constexpr int ResetWaitMs = 1750;
constexpr int ResetStartDelayMs = 20;
// Silence kept on a serial line after a time-out before the next telegram goes out, so
// that a late answer is dropped and not taken for the next request's. An answer already on
// its way when the time-out struck is in well before: a full 256-byte frame takes 25 ms at
// 115200 Bd and 150 ms at 19200 Bd, and the serial interface hands it over 50 ms after its
// last byte. Kept short, since a silent device must still be given up within the
// command-line program's 10 s: three sends of 3000 ms and two guards take about 9.7 s.
constexpr int LineGuardMs = 300;

constexpr uchar ExceptionFlag = 0x80;
// Go to bootloader / application: the device restarts after answering it.
constexpr uchar GotoBootloaderFunction = 0x57;

// Largest writes one telegram carries: 123 registers, 121 with a read-write.
constexpr int MaxWriteMultipleBytes = 246;
constexpr int MaxReadWriteBytes = 242;
constexpr int SingleRegisterBytes = 2;

// Read device identification, basic objects from object 0.
constexpr uchar MeiReadDeviceId = 0x0E;
constexpr uchar ReadDeviceIdBasic = 0x01;
constexpr uchar FirstObjectId = 0x00;
// Bytes of an identification answer before its objects; the count of objects is the last.
constexpr int DidHeaderSize = 6;
constexpr int DidObjectCountOffset = 5;
constexpr int DidRequestBytes = 3;
constexpr int DidFirstObjectOffset = 2;

// Function codes that tell the firmware flasher's telegrams apart.
constexpr uchar ReadHoldingFunction = 0x03;
constexpr uchar ReadInputFunction = 0x04;
constexpr uchar WriteSingleFunction = 0x06;
constexpr uchar WriteMultipleFunction = 0x10;
constexpr uchar ReadWriteFunction = 0x17;
constexpr uchar DeviceIdFunction = 0x2B;
constexpr uchar FirmwareBlockFunction = 0x59;

// A write's answer repeats the register and the value or register count written; a read
// request names its register count behind its first register.
constexpr int EchoBytes = 4;
constexpr int RegisterCountOffset = 2;

// Register count and byte count of the go-to-bootloader / application command.
constexpr quint16 GotoBlRegisters = 3;
constexpr uchar GotoBlBytes = 6;

constexpr int ScanRegisters = 10;
constexpr int ScanOrderLow = 2;
constexpr int ScanOrderHigh = 3;
constexpr int ScanParameterVersion = 9;

enum class WriteCheck { Ok, Empty, ShortData, OddLength, TooLong, NotSingle };

void put16(Modbus::UNION_MODBUS_RD_WR &body, int offset, quint16 value)
{
    qToBigEndian<quint16>(value, body.data + offset);
}

// Bytes one write of this type may carry; 0 for types that write nothing.
int writeLimit(ENUM_REQUEST_TYPE type)
{
    switch (type) {
    case REQUEST_READ_WRITE_SETUP:
        return MaxReadWriteBytes;
    case REQUEST_WRITE_PARA:
    case REQUEST_WRITE_GENERIC:
    case REQUEST_WRITE_DATE_TIME:
    case REQUEST_WRITE_IO_MAPPING:
    case REQUEST_WRITE_PROGRAM:
        return MaxWriteMultipleBytes;
    case REQUEST_WRITE_GENERIC_SINGLE:
    case REQUEST_CLEAR_ERROR_LOG:
    case REQUEST_GOTO_BOOTLOADER:
    case REQUEST_GOTO_APPLICATION:
        return SingleRegisterBytes;
    default:
        return 0;
    }
}

WriteCheck checkWrite(const CRequest &request)
{
    const int limit = writeLimit(request.type);
    if (limit == 0)
        return WriteCheck::Ok;
    if (request.writeLength == 0)
        return WriteCheck::Empty;
    if (limit == SingleRegisterBytes) {
        return request.writeLength == SingleRegisterBytes && request.data.size() == SingleRegisterBytes
                   ? WriteCheck::Ok
                   : WriteCheck::NotSingle;
    }
    if (request.data.size() < request.writeLength)
        return WriteCheck::ShortData;
    if (request.writeLength % 2 != 0)
        return WriteCheck::OddLength;
    if (request.writeLength > limit)
        return WriteCheck::TooLong;
    return WriteCheck::Ok;
}

QString writeCheckText(WriteCheck check, const CRequest &request)
{
    switch (check) {
    case WriteCheck::Ok:
    case WriteCheck::Empty:
        return QString();
    case WriteCheck::ShortData:
        return CModbusMaster::tr("%1 bytes to write, but only %2 bytes of data")
            .arg(request.writeLength)
            .arg(request.data.size());
    case WriteCheck::OddLength:
        return CModbusMaster::tr("odd number of bytes to write (%1)").arg(request.writeLength);
    case WriteCheck::TooLong:
        return CModbusMaster::tr("%1 bytes to write exceed the limit of %2 bytes")
            .arg(request.writeLength)
            .arg(writeLimit(request.type));
    case WriteCheck::NotSingle:
        return CModbusMaster::tr("one register takes 2 bytes to write and 2 bytes of data, not %1 and %2")
            .arg(request.writeLength)
            .arg(request.data.size());
    }
    return QString();
}

QString addressText(ushort address)
{
    return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0'));
}

QString exceptionName(int code)
{
    switch (code) {
    case 1: return CModbusMaster::tr("Illegal Function");
    case 2: return CModbusMaster::tr("Illegal Data Address");
    case 3: return CModbusMaster::tr("Illegal Data Value");
    case 4: return CModbusMaster::tr("Slave Device Failure");
    case 5: return CModbusMaster::tr("Acknowledge");
    case 6: return CModbusMaster::tr("Slave Device Busy");
    case 7: return CModbusMaster::tr("Negative Acknowledge");
    case 10: return CModbusMaster::tr("Gateway Path Unavailable");
    case 11: return CModbusMaster::tr("Gateway Target Device Failed to Respond");
    default: return QStringLiteral("-");
    }
}

// Types whose time-out ends them at once: cyclic and combined reads, writes, bootloader
// control and firmware blocks. Only reads are worth asking again.
bool isSentOnce(ENUM_REQUEST_TYPE type)
{
    return type == REQUEST_READ_PAB || type >= REQUEST_READ_WRITE_SETUP;
}

// What an answer holds of its request, by the telegram that was built for it.
enum class AnswerLayout { Read, ReadWrite, Echo, DeviceId, Unchecked };

// The flasher's telegrams are told apart by their function code alone.
AnswerLayout flasherAnswerLayout(uchar functionCode)
{
    switch (functionCode) {
    case ReadHoldingFunction:
    case ReadInputFunction:
        return AnswerLayout::Read;
    case ReadWriteFunction:
        return AnswerLayout::ReadWrite;
    case DeviceIdFunction:
        return AnswerLayout::DeviceId;
    case WriteSingleFunction:
    case WriteMultipleFunction:
    case GotoBootloaderFunction:
    case FirmwareBlockFunction:
        return AnswerLayout::Echo;
    default:
        return AnswerLayout::Unchecked;
    }
}

AnswerLayout answerLayout(ENUM_REQUEST_TYPE type, uchar functionCode)
{
    if (type == REQUEST_READ_DEVICE_ID)
        return AnswerLayout::DeviceId;
    if (type >= REQUEST_SCAN && type <= REQUEST_READ_DEVICE_RECORD)
        return AnswerLayout::Read;
    if (type == REQUEST_READ_WRITE_SETUP)
        return AnswerLayout::ReadWrite;
    // Writes of one or several registers and the bootloader switch echo what they wrote.
    if (type >= REQUEST_WRITE_PARA && type <= REQUEST_GOTO_APPLICATION)
        return AnswerLayout::Echo;
    if (type == REQUEST_FIRMWARE_UPDATE)
        return flasherAnswerLayout(functionCode);
    return AnswerLayout::Unchecked;
}

// The byte count a read answer may carry for the bytes asked: the scan and the device
// information take longer answers, the I/O mapping shorter ones.
bool byteCountFits(ENUM_REQUEST_TYPE type, int count, int asked)
{
    switch (type) {
    case REQUEST_SCAN:
    case REQUEST_READ_DEVICE_INFO:
        return count >= asked;
    case REQUEST_READ_IO_MAPPING:
        return count <= asked;
    default:
        return count == asked;
    }
}

// Exception answers to these are expected in normal operation and only logged.
bool isQuietOnException(ENUM_REQUEST_TYPE type)
{
    return type == REQUEST_READ_PAB || type == REQUEST_READ_WRITE_SETUP || type == REQUEST_FIRMWARE_UPDATE;
}

} // namespace

CModbusMaster::CModbusMaster(ENUM_PROTOCOL_TYPE type, QObject *parent)
    : CProtocolMaster(type, parent)
{
    setObjectName(CGlobals::ModbusMaster);
    flasher = new CFlasher(this);
    connect(this, SIGNAL(updateAck(Modbus::UNION_MODBUS_RD_WR)), flasher,
            SLOT(handleResponse(Modbus::UNION_MODBUS_RD_WR)));
    connect(flasher, SIGNAL(buildTelegram(uchar,uint,Modbus::UNION_MODBUS_RD_WR)), this,
            SLOT(buildUpdateRequest(uchar,uint,Modbus::UNION_MODBUS_RD_WR)));
    connect(flasher, SIGNAL(updateDone(int)), this, SIGNAL(firmwareUpdateFinished(int)));
    connect(flasher, SIGNAL(updateStarted()), this, SIGNAL(firmwareUpdateStarted()));
    connect(flasher, SIGNAL(updateProgress(int)), this, SIGNAL(firmwareUpdateProgress(int)));
    if (type == PROTOCOL_MODBUS_TCP)
        mode = std::make_unique<CModbusTCPMode>();
    else
        mode = std::make_unique<CModbusRTUMode>();
    serialLine = type != PROTOCOL_MODBUS_TCP;
    lineGuard = new QTimer(this);
    lineGuard->setSingleShot(true);
    lineGuard->setTimerType(Qt::PreciseTimer);
    lineGuard->setInterval(LineGuardMs);
    connect(lineGuard, &QTimer::timeout, this, [this] { enabled = true; });
    // Connected before any transport, so the telegram is noted before it can be answered.
    connect(this, &CProtocolMaster::write, this,
            [this](const char *data, int size) { sentTelegram = QByteArray(data, size); });
    tickTimer->start(TickMs);
}

CModbusMaster::CModbusMaster(QObject *parent)
    : CModbusMaster(PROTOCOL_MODBUS_RTU, parent)
{
}

CModbusMaster::~CModbusMaster() = default;

void CModbusMaster::startUpdate(const QString &fileName, bool withChecks)
{
    stopUpdate();
    emit logMessage(tr("Start Firmware Update..."));
    flasher->setFileName(fileName);
    flasher->enableChecks(withChecks);
    flasher->exec();
}

void CModbusMaster::stopUpdate()
{
    if (flasher->isRunning()) {
        emit logMessage(tr("Abort Firmware Update..."));
        flasher->exit(-1);
        emit firmwareUpdateFinished(0);
    }
    state = STATE_IDLE;
}

void CModbusMaster::buildUpdateRequest(uchar functionCode, uint byteCount, Modbus::UNION_MODBUS_RD_WR userData)
{
    if (byteCount == 0)
        return;
    const QByteArray telegram = mode->buildTelegram(functionCode, byteCount, userData);
    if (telegram.isEmpty())
        return;
    CRequest request;
    request.type = REQUEST_FIRMWARE_UPDATE;
    request.retries = 0;
    request.functionCode = functionCode;
    queue.append(qMakePair(request, telegram));
}

void CModbusMaster::setDeviceAddress(uchar address)
{
    if (address != mode->deviceAddress)
        mode->setIdentifier(address);
}

void CModbusMaster::buildRequest(const CRequest &request)
{
    const WriteCheck check = checkWrite(request);
    if (check != WriteCheck::Ok) {
        if (check != WriteCheck::Empty) {
            emit logMessage(tr("%1: Request not sent! Function code %2, Register %3, %4")
                                .arg(requestTypeText(request.type),
                                     QString::number(request.functionCode),
                                     addressText(request.writeAddress),
                                     writeCheckText(check, request)));
        }
        return;
    }

    QByteArray telegram;
    switch (request.type) {
    case REQUEST_SCAN:
    case REQUEST_READ_DEVICE_INFO:
    case REQUEST_READ_PARA:
    case REQUEST_READ_PAB:
    case REQUEST_READ_GENERIC:
    case REQUEST_READ_DATE_TIME:
    case REQUEST_READ_ERROR_LOG:
    case REQUEST_READ_IO_MAPPING:
    case REQUEST_READ_PROGRAM:
    case REQUEST_READ_DEVICE_RECORD:
        telegram = buildReadRequest(request);
        break;
    case REQUEST_READ_DEVICE_ID:
        telegram = buildReadDidRequest(request);
        break;
    case REQUEST_READ_WRITE_SETUP:
        telegram = buildReadWriteRequest(request);
        break;
    case REQUEST_WRITE_PARA:
    case REQUEST_WRITE_GENERIC:
    case REQUEST_WRITE_DATE_TIME:
    case REQUEST_WRITE_IO_MAPPING:
    case REQUEST_WRITE_PROGRAM:
        telegram = buildWriteMultipleRequest(request);
        break;
    case REQUEST_WRITE_GENERIC_SINGLE:
    case REQUEST_CLEAR_ERROR_LOG:
        telegram = buildWriteSingleRequest(request);
        break;
    case REQUEST_GOTO_BOOTLOADER:
    case REQUEST_GOTO_APPLICATION:
        telegram = buildWriteGotoBlRequest(request);
        break;
    case REQUEST_READ_WRITE_GENERIC:
    case REQUEST_FIRMWARE_UPDATE:
        break;
    }
    if (!telegram.isEmpty())
        queue.append(qMakePair(request, telegram));
}

// Body: first register, register count.
QByteArray CModbusMaster::buildReadRequest(const CRequest &request) const
{
    if (request.readLength == 0)
        return QByteArray();
    Modbus::UNION_MODBUS_RD_WR body{};
    put16(body, 0, request.readAddress);
    put16(body, 2, request.readLength / 2);
    return mode->buildTelegram(request.functionCode, 4, body);
}

// Body: register, value.
QByteArray CModbusMaster::buildWriteSingleRequest(const CRequest &request) const
{
    if (checkWrite(request) != WriteCheck::Ok)
        return QByteArray();
    Modbus::UNION_MODBUS_RD_WR body{};
    put16(body, 0, request.writeAddress);
    // The request holds the value low byte first.
    body.data[2] = uchar(request.data.at(1));
    body.data[3] = uchar(request.data.at(0));
    return mode->buildTelegram(request.functionCode, 4, body);
}

// Body: first register, register count, byte count, values.
QByteArray CModbusMaster::buildWriteMultipleRequest(const CRequest &request) const
{
    if (checkWrite(request) != WriteCheck::Ok)
        return QByteArray();
    Modbus::UNION_MODBUS_RD_WR body{};
    put16(body, 0, request.writeAddress);
    put16(body, 2, request.writeLength / 2);
    body.data[4] = uchar(request.writeLength);
    std::memcpy(body.data + 5, request.data.constData(), request.writeLength);
    return mode->buildTelegram(request.functionCode, request.writeLength + 5u, body);
}

// Body: first read register, read count, first write register, write count, byte count,
// values.
QByteArray CModbusMaster::buildReadWriteRequest(const CRequest &request) const
{
    if (checkWrite(request) != WriteCheck::Ok)
        return QByteArray();
    Modbus::UNION_MODBUS_RD_WR body{};
    put16(body, 0, request.readAddress);
    put16(body, 2, request.readLength / 2);
    put16(body, 4, request.writeAddress);
    put16(body, 6, request.writeLength / 2);
    body.data[8] = uchar(request.writeLength);
    std::memcpy(body.data + 9, request.data.constData(), request.writeLength);
    return mode->buildTelegram(request.functionCode, request.writeLength + 9u, body);
}

// Body: register, register count 3, byte count 6, guard value, mode (1 bootloader,
// 2 application).
QByteArray CModbusMaster::buildWriteGotoBlRequest(const CRequest &request) const
{
    if (checkWrite(request) != WriteCheck::Ok)
        return QByteArray();
    Modbus::UNION_MODBUS_RD_WR body{};
    put16(body, 0, request.writeAddress);
    put16(body, 2, GotoBlRegisters);
    body.data[4] = GotoBlBytes;
    qToBigEndian<quint32>(BuildSettings::BootloaderGuard, body.data + 5);
    // The request holds the mode low byte first.
    body.data[9] = uchar(request.data.at(1));
    body.data[10] = uchar(request.data.at(0));
    return mode->buildTelegram(request.functionCode, 11, body);
}

QByteArray CModbusMaster::buildReadDidRequest(const CRequest &request) const
{
    Modbus::UNION_MODBUS_RD_WR body{};
    body.data[0] = MeiReadDeviceId;
    body.data[1] = ReadDeviceIdBasic;
    body.data[2] = FirstObjectId;
    return mode->buildTelegram(request.functionCode, 3, body);
}

void CModbusMaster::resolveResponse(const char *buffer, int byteCount)
{
    if (!buffer || byteCount < 0)
        return;
    emit logMessage(telegramToString(QByteArray(buffer, byteCount), LOG_RX));
    if (lineGuard->isActive()) {
        // Still the answer to a telegram given up: the line is not quiet yet.
        lineGuard->start();
        emit logMessage(tr("Answer to another telegram dropped."));
        return;
    }
    mode->appendReceived(buffer, byteCount);
    QByteArray frame;
    for (;;) {
        switch (mode->takeFrame(&frame)) {
        case CModbusMode::FRAME_INCOMPLETE:
            return;
        case CModbusMode::FRAME_GARBAGE:
            resetInterface();
            return;
        case CModbusMode::FRAME_READY:
            resolveFrame(frame.constData(), frame.size());
            break;
        }
    }
}

void CModbusMaster::resolveFrame(const char *frame, int size)
{
    if (!mode->resolveResponse(frame, size)) {
        resetInterface();
        return;
    }
    // A late answer to a telegram given up earlier would be taken for the current one.
    if (!mode->matchesTelegram(frame, sentTelegram)) {
        emit logMessage(tr("Answer to another telegram dropped."));
        return;
    }
    const uchar function = mode->functionCode(frame);
    if (mode->identifier(frame) != mode->deviceAddress
        || uchar(function & ~ExceptionFlag) != currentRequest.functionCode) {
        resetInterface();
        return;
    }
    if (serialLine && !answerFitsRequest(frame, size)) {
        emit logMessage(tr("Answer to another telegram dropped."));
        return;
    }
    if (function == GotoBootloaderFunction) {
        // The device restarts; its answer counts once the transport has been reset, and the
        // wait must not run into the answer time-out.
        responseTimer->stop();
        resetInterface();
        if (state != STATE_WAITING)
            return;
    }
    responseTimer->stop();
    answered = true;
    state = STATE_IDLE;

    Modbus::UNION_MODBUS_RD_WR body{};
    const char *user = mode->userData(frame);
    const int received = qBound(0, int(frame + size - user), Modbus::BodySize);
    std::memcpy(body.data, user, size_t(received));
    if (function & ExceptionFlag)
        handleErrorResponse(body, mode->exceptionByteCount(size));
    else
        handleResponse(body, mode->userByteCount(size));
    // The answer may end a user action whose earlier requests failed.
    reportFailures();
}

// Compares the answer's own fields with the telegram that went out; called for a frame of
// the awaited unit and function code.
bool CModbusMaster::answerFitsRequest(const char *frame, int size) const
{
    // An exception answer names nothing of its request.
    if (mode->functionCode(frame) & ExceptionFlag || sentTelegram.isEmpty())
        return true;
    const auto *answer = reinterpret_cast<const uchar *>(mode->userData(frame));
    const auto *asked = reinterpret_cast<const uchar *>(mode->userData(sentTelegram.constData()));
    // Body bytes behind the function code, whatever the frame holds.
    const int answerBytes = mode->exceptionByteCount(size);
    const int askedBytes = mode->exceptionByteCount(sentTelegram.size());
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    switch (answerLayout(type, mode->functionCode(sentTelegram.constData()))) {
    case AnswerLayout::Read:
        return askedBytes >= EchoBytes && answerBytes >= 1
               && byteCountFits(type, answer[0], 2 * qFromBigEndian<quint16>(asked + RegisterCountOffset));
    case AnswerLayout::ReadWrite:
        return askedBytes >= EchoBytes && answerBytes >= 1
               && answer[0] == 2 * qFromBigEndian<quint16>(asked + RegisterCountOffset);
    case AnswerLayout::Echo:
        return askedBytes >= EchoBytes && answerBytes >= EchoBytes
               && std::memcmp(answer, asked, EchoBytes) == 0;
    case AnswerLayout::DeviceId:
        if (askedBytes < DidRequestBytes || answerBytes < 2 || answer[0] != asked[0] || answer[1] != asked[1])
            return false;
        return answerBytes <= DidHeaderSize || answer[DidHeaderSize] == asked[DidFirstObjectOffset];
    case AnswerLayout::Unchecked:
        break;
    }
    return true;
}

void CModbusMaster::handleResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount)
{
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    if (type == REQUEST_FIRMWARE_UPDATE) {
        emit updateAck(body);
        return;
    }
    if (type >= REQUEST_WRITE_PARA && type <= REQUEST_GOTO_APPLICATION) {
        handleWriteResponse();
        return;
    }
    if (type < REQUEST_SCAN || type > REQUEST_READ_WRITE_GENERIC)
        return;
    if (!handleReadResponse(body, byteCount)) {
        const QString text = tr("%1: No valid answer from device!").arg(requestTypeText(type));
        emit logMessage(text);
        emit requestFailed(currentRequest, text);
        noteFailure(text);
    }
}

bool CModbusMaster::handleReadResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount)
{
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    const int expected = currentRequest.readLength;
    const ushort address = currentRequest.readAddress;
    // The data follow the byte-count byte; a count that does not fit the body is garbage.
    const uchar *data = body.data + 1;
    const int n = byteCount;
    if (n < 0 || n > Modbus::BodySize - 1)
        return type == REQUEST_READ_PAB || type == REQUEST_READ_WRITE_SETUP;

    switch (type) {
    case REQUEST_SCAN:
        if (n < expected)
            return false;
        emit scanResponse(handleScanResponse(data, n));
        return true;
    case REQUEST_READ_DEVICE_INFO:
        if (n < expected)
            return false;
        emit dataResponse(handleReadResponse(data, n, address));
        return true;
    case REQUEST_READ_DEVICE_ID:
        if (n + 1 < DidHeaderSize)
            return false;
        emit didResponse(handleDidResponse(body.data + DidHeaderSize, body.data[DidObjectCountOffset],
                                           n + 1 - DidHeaderSize));
        return true;
    case REQUEST_READ_PAB:
    case REQUEST_READ_WRITE_SETUP:
        // Cyclic reads come again soon; a short one is dropped without a word.
        if (n == expected)
            emit dataResponse(handleReadResponse(data, n, address));
        return true;
    case REQUEST_READ_IO_MAPPING:
        if (n > expected)
            return false;
        emit dataResponse(handleReadResponse(data, n, address));
        return true;
    case REQUEST_READ_PROGRAM:
        if (n != expected)
            return false;
        emit programDataResponse(handleReadResponse(data, n, address));
        return true;
    case REQUEST_READ_DEVICE_RECORD:
        if (n != expected)
            return false;
        emit recordResponse(handleReadResponse(data, n, address));
        return true;
    case REQUEST_READ_PARA:
    case REQUEST_READ_GENERIC:
    case REQUEST_READ_DATE_TIME:
    case REQUEST_READ_ERROR_LOG:
    case REQUEST_READ_WRITE_GENERIC:
        if (n != expected)
            return false;
        emit dataResponse(handleReadResponse(data, n, address));
        return true;
    default:
        return true;
    }
}

void CModbusMaster::handleWriteResponse()
{
    emit requestAcknowledged(currentRequest);
    emit ack();
}

void CModbusMaster::handleErrorResponse(const Modbus::UNION_MODBUS_RD_WR &body, int byteCount)
{
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    const QString text = tr("%1: Function denied! Function code %2, Register %3, %4")
                             .arg(requestTypeText(type), QString::number(currentRequest.functionCode),
                                  registerText(), exceptionCode(byteCount, body));
    emit logMessage(text);
    emit requestFailed(currentRequest, text);
    emit requestRefused(currentRequest, text);
    if (!isQuietOnException(type))
        noteFailure(text);
    reportFailures();
    emit nack();
}

QString CModbusMaster::registerText() const
{
    return addressText(currentRequest.type > REQUEST_READ_WRITE_GENERIC ? currentRequest.writeAddress
                                                                        : currentRequest.readAddress);
}

QString CModbusMaster::exceptionCode(int byteCount, const Modbus::UNION_MODBUS_RD_WR &body)
{
    switch (byteCount) {
    case 1:
        return tr("Exception code %1 (%2)").arg(body.data[0]).arg(exceptionName(body.data[0]));
    case 2:
        return tr("MEI Type %3, Exception code %1 (%2)")
            .arg(body.data[1])
            .arg(exceptionName(body.data[1]))
            .arg(body.data[0]);
    default:
        return tr("Exception code %1 (%2)").arg(0).arg(exceptionName(0));
    }
}

QByteArray CModbusMaster::handleReadResponse(const uchar *data, int byteCount, ushort address)
{
    const int registerBytes = qMax(0, byteCount) / 2 * 2;
    QByteArray result(2, '\0');
    qToBigEndian<quint16>(address, result.data());
    result.append(reinterpret_cast<const char *>(data), registerBytes);
    return result;
}

QStringList CModbusMaster::handleScanResponse(const uchar *data, int byteCount)
{
    quint16 registers[ScanRegisters] = {};
    const int count = qBound(0, byteCount / 2, ScanRegisters);
    for (int i = 0; i < count; ++i)
        registers[i] = qFromBigEndian<quint16>(data + 2 * i);
    const quint32 orderNumber = quint32(registers[ScanOrderLow]) | quint32(registers[ScanOrderHigh]) << 16;
    const int version = registers[ScanParameterVersion];
    return {QString::number(orderNumber),
            QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'))};
}

QStringList CModbusMaster::handleDidResponse(const uchar *objects, int count, int size)
{
    QStringList texts;
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        if (offset + 2 > size)
            break;
        const int length = objects[offset + 1];
        if (offset + 2 + length > size)
            break;
        texts << QString::fromLatin1(reinterpret_cast<const char *>(objects + offset + 2), length);
        offset += 2 + length;
    }
    return texts;
}

void CModbusMaster::timeout()
{
    if (state != STATE_WAITING)
        return;
    // Part of an answer is no start for the next one.
    mode->clearReceived();
    if (serialLine)
        startLineGuard();
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    const QString text = tr("%1: No answer from device (device address: %2)! Function code %3, Register %4")
                             .arg(requestTypeText(type), QString::number(mode->deviceAddress),
                                  QString::number(currentRequest.functionCode), registerText());
    if (isSentOnce(type)) {
        // Writes are neither acknowledged nor refused; the user hears what was lost.
        responseTimer->stop();
        state = STATE_IDLE;
        emit logMessage(text);
        emit requestFailed(currentRequest, text);
        if (isWriteRequest(type))
            noteFailure(text);
        reportFailures();
        return;
    }
    if (scheduleResend())
        return;
    if (type <= REQUEST_READ_WRITE_GENERIC) {
        emit logMessage(text);
        emit requestFailed(currentRequest, text);
        noteFailure(text);
    }
    reportFailures();
}

void CModbusMaster::startLineGuard()
{
    // The tick sends nothing until the guard has run out.
    enabled = false;
    lineGuard->start();
}

void CModbusMaster::resetInterface()
{
    // A garbled frame during the wait needs no second reset.
    if (interfaceResetRunning)
        return;
    interfaceResetRunning = true;
    // Bytes of the connection being reset belong to no later frame.
    mode->clearReceived();
    QEventLoop loop;
    connect(this, &CModbusMaster::resetInterfaceFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(ResetWaitMs, &loop, &QEventLoop::quit);
    QTimer::singleShot(ResetStartDelayMs, &loop, [this] { emit resetInterfaceInitiated(); });
    CNestedLoop::exec(loop, this);
    interfaceResetRunning = false;
}
