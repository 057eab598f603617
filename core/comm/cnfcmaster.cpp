#include "cnfcmaster.h"

#include "cglobals.h"
#include "crc16.h"

#include <QMetaType>
#include <QTimer>

namespace {

constexpr int TickMs = 50;
// The block area: 256 blocks of 4 bytes mirror the registers 0 to 1023.
constexpr int MaxAddress = 1024;
constexpr int BlockCount = 256;
constexpr int BlockLength = CNfcMaster::MAX_BLOCK_LENGTH;

constexpr uchar ReadSingleBlockCode = 0x20;
constexpr uchar ReadMultipleBlocksCode = 0x23;
constexpr uchar WriteSingleBlockCode = 0x21;
// Written behind a data area's CRC up to the end of its last block.
constexpr char FillByte = char(0xFF);

constexpr int StatusLength = 2;
constexpr int CrcLength = 2;
constexpr quint16 StatusOk = 0x9000;
constexpr int SingleRegisterLength = 2;

// Scan: the order number lies in the device information record, the parameter version in
// the block area.
constexpr int ScanVersionAddress = 128;
constexpr int OrderNumberOffset = 4;
constexpr int VersionOffset = 4;
constexpr float VersionScale = 100.0f;
const QString DeviceInfoRecordType = QStringLiteral("devinfo");

bool isBlockRead(ENUM_REQUEST_TYPE type)
{
    return type >= REQUEST_READ_PARA && type <= REQUEST_READ_DEVICE_RECORD;
}

bool isRecordRead(ENUM_REQUEST_TYPE type)
{
    return type == REQUEST_SCAN || type == REQUEST_READ_DEVICE_INFO;
}

bool isWrite(ENUM_REQUEST_TYPE type)
{
    return type >= REQUEST_WRITE_PARA && type <= REQUEST_WRITE_PROGRAM;
}

// These carry one register value low byte first, which is already the tag's order.
bool isSingleRegisterWrite(ENUM_REQUEST_TYPE type)
{
    return type == REQUEST_WRITE_GENERIC_SINGLE || type == REQUEST_CLEAR_ERROR_LOG;
}

// Types whose answers carry data of readLength bytes.
bool isAnswerWithData(ENUM_REQUEST_TYPE type)
{
    return type >= REQUEST_SCAN && type <= REQUEST_READ_WRITE_GENERIC;
}

// Blocks of one write are queued together, in block order, each with the same request.
bool sameWrite(const CRequest &a, const CRequest &b)
{
    return isWrite(a.type) && a.type == b.type && a.writeAddress == b.writeAddress && a.data == b.data;
}

// True for a block telegram of the write request other than its first block.
bool isLaterBlockOf(const QPair<CRequest, QByteArray> &pair, const CRequest &request)
{
    const QByteArray &telegram = pair.second;
    return sameWrite(pair.first, request) && telegram.size() > 1 && uchar(telegram.at(0)) == WriteSingleBlockCode
           && uchar(telegram.at(1)) != request.writeAddress / BlockLength;
}

int blocksFor(int bytes)
{
    return (bytes + BlockLength - 1) / BlockLength;
}

// The blocks from address on that hold bytes lie within the block area.
bool fitsBlockArea(int address, int bytes)
{
    return address >= 0 && address < MaxAddress && address / BlockLength + blocksFor(bytes) <= BlockCount;
}

quint16 crcOf(const QByteArray &data)
{
    return CRC16::calc_crc(data);
}

// The CRC behind a data area, high byte of the 16-bit result first.
bool crcMatches(const QByteArray &area)
{
    if (area.size() < CrcLength)
        return false;
    const QByteArray data = area.left(area.size() - CrcLength);
    const quint16 stored = quint16(uchar(area.at(area.size() - 2)) << 8 | uchar(area.at(area.size() - 1)));
    return crcOf(data) == stored;
}

quint32 littleEndianAt(const char *data, int length, int offset, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        if (offset + i < length)
            value |= quint32(uchar(data[offset + i])) << (8 * i);
    }
    return value;
}

QString addressText(int address)
{
    return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0'));
}

} // namespace

CNfcMaster::CNfcMaster(QObject *parent)
    : CProtocolMaster(PROTOCOL_NFC, parent)
{
    qRegisterMetaType<NdefRecordList>("NdefRecordList");
    setObjectName(CGlobals::NfcMaster);
    enabled = false;
    tickTimer->start(TickMs);
}

void CNfcMaster::reset()
{
    CProtocolMaster::reset();
}

int CNfcMaster::maxAddress()
{
    return MaxAddress;
}

unsigned short CNfcMaster::convertAddressToBlockNumber(unsigned short address)
{
    return address / BlockLength;
}

unsigned char CNfcMaster::convertDataLengthToBlockNumbers(unsigned short length)
{
    return static_cast<unsigned char>(blocksFor(length) - 1);
}

int CNfcMaster::chopResponseLength(int responseLength, int requestedLength)
{
    if (requestedLength < responseLength && requestedLength % BlockLength != 0)
        return responseLength - (BlockLength - requestedLength % BlockLength);
    return responseLength;
}

QByteArray CNfcMaster::add_crc(const QByteArray &data)
{
    QByteArray framed;
    framed.reserve(data.size() + 1 + CrcLength);
    for (int i = 0; i < data.size(); i += 2) {
        if (i + 1 < data.size())
            framed.append(data.at(i + 1)).append(data.at(i));
        else
            framed.append('\0').append('\0');
    }
    const quint16 crc = crcOf(framed);
    framed.append(char(crc >> 8)).append(char(crc & 0xFF));
    return framed;
}

bool CNfcMaster::resolveResponse(QByteArray answer)
{
    if (answer.size() == StatusLength)
        return true;
    if (answer.size() < StatusLength)
        return false;
    return crcMatches(answer.mid(StatusLength));
}

bool CNfcMaster::resolveNdefRecord(const QByteArray &payload)
{
    return payload.size() > CrcLength && crcMatches(payload);
}

QString CNfcMaster::handleScanDataResponse(const char *data, int length)
{
    return QString::number(littleEndianAt(data, length, OrderNumberOffset, 4));
}

QString CNfcMaster::handleScanVersionResponse(const char *data, int length)
{
    const quint32 version = littleEndianAt(data, length, VersionOffset, 2);
    return QString::number(float(version) / VersionScale, 'f', 2);
}

QByteArray CNfcMaster::handleReadResponse(const char *data, int length, unsigned short address)
{
    QByteArray registers;
    registers.reserve(2 + length);
    registers.append(char(address >> 8)).append(char(address & 0xFF));
    for (int i = 0; i + 1 < length; i += 2)
        registers.append(data[i + 1]).append(data[i]);
    return registers;
}

QByteArray CNfcMaster::readSingleBlock(unsigned char block)
{
    QByteArray telegram;
    telegram.append(char(ReadSingleBlockCode)).append(char(block));
    return telegram;
}

QByteArray CNfcMaster::readMultipleBlocks(unsigned char firstBlock, unsigned char blockCountMinusOne)
{
    QByteArray telegram;
    telegram.append(char(ReadMultipleBlocksCode)).append(char(firstBlock)).append(char(blockCountMinusOne));
    return telegram;
}

QByteArray CNfcMaster::writeSingleBlock(unsigned char block, const QByteArray &data)
{
    QByteArray telegram;
    telegram.append(char(WriteSingleBlockCode)).append(char(block)).append(data.left(BlockLength));
    while (telegram.size() < 2 + BlockLength)
        telegram.append(FillByte);
    return telegram;
}

QList<QByteArray> CNfcMaster::writeMultipleBlocks(unsigned char firstBlock, const QByteArray &data)
{
    QByteArray filled = data;
    while (filled.size() % BlockLength != 0)
        filled.append(FillByte);
    const int blocks = filled.size() / BlockLength;
    // Block numbers are 8 bits: a write that would wrap onto block 0 is no write at all.
    if (firstBlock + blocks > BlockCount)
        return {};
    QList<QByteArray> telegrams;
    for (int k = 0; k < blocks; ++k)
        telegrams << writeSingleBlock(uchar(firstBlock + k), filled.mid(k * BlockLength, BlockLength));
    return telegrams;
}

QByteArray CNfcMaster::buildReadRequest(unsigned short address, unsigned short length)
{
    // The data are followed by their CRC.
    const int bytes = length + CrcLength;
    if (!fitsBlockArea(address, bytes))
        return QByteArray();
    const uchar block = uchar(convertAddressToBlockNumber(address));
    if (bytes <= BlockLength)
        return readSingleBlock(block);
    return readMultipleBlocks(block, convertDataLengthToBlockNumbers(quint16(bytes)));
}

QList<QByteArray> CNfcMaster::buildWriteRequest(unsigned short address, const QByteArray &data)
{
    if (data.size() % 2 != 0 || !fitsBlockArea(address, data.size() + CrcLength))
        return {};
    const QByteArray framed = add_crc(data);
    const uchar block = uchar(convertAddressToBlockNumber(address));
    if (framed.size() <= BlockLength)
        return {writeSingleBlock(block, framed)};
    return writeMultipleBlocks(block, framed);
}

QString CNfcMaster::refusal(const CRequest &request) const
{
    if (isWrite(request.type)) {
        const int size = request.data.size();
        if (size == 0)
            return tr("no data to write");
        if (isSingleRegisterWrite(request.type) && size != SingleRegisterLength)
            return tr("one register takes 2 bytes of data, not %1").arg(size);
        if (size % 2 != 0)
            return tr("odd number of bytes to write (%1)").arg(size);
        if (!fitsBlockArea(request.writeAddress, size + CrcLength))
            return tr("%1 bytes and their CRC run past the last block").arg(size);
        return QString();
    }
    const int bytes = request.readLength + CrcLength;
    if (!fitsBlockArea(request.readAddress, bytes))
        return tr("%1 bytes and their CRC run past the last block").arg(request.readLength);
    if (StatusLength + blocksFor(bytes) * BlockLength > CNfcAdapter::MaxResponseLength) {
        return tr("%1 bytes to read exceed the reader's answer of at most %2 bytes")
            .arg(request.readLength)
            .arg(CNfcAdapter::MaxResponseLength);
    }
    return QString();
}

void CNfcMaster::buildRequest(const CRequest &request)
{
    const bool read = isBlockRead(request.type) || isRecordRead(request.type);
    if (!read && !isWrite(request.type))
        return;
    const int address = read ? request.readAddress : request.writeAddress;
    if (address >= MaxAddress) {
        // Beyond the block area only the device information record answers.
        if (isRecordRead(request.type))
            buildNdefRequest(request);
        return;
    }
    const QString why = refusal(request);
    if (!why.isEmpty()) {
        emit logMessage(tr("%1: Request not sent! Register %2, %3")
                            .arg(requestTypeText(request.type), addressText(address), why));
        return;
    }

    QList<QByteArray> telegrams;
    if (read) {
        telegrams << buildReadRequest(request.readAddress, request.readLength);
    } else {
        // Low byte first already: turned into a word high byte first, as every write takes it.
        const QByteArray words = isSingleRegisterWrite(request.type)
                                     ? QByteArray().append(request.data.at(1)).append(request.data.at(0))
                                     : request.data;
        telegrams = buildWriteRequest(request.writeAddress, words);
    }
    for (const QByteArray &telegram : qAsConst(telegrams)) {
        if (!telegram.isEmpty())
            queue.append(qMakePair(request, telegram));
    }
}

void CNfcMaster::buildNdefRequest(const CRequest &request)
{
    // The poll answers at once, through direct connections. A block telegram may still be
    // waiting for its answer meanwhile, so its request is put back afterwards.
    const CRequest waiting = currentRequest;
    const bool wasPolling = ndefPolling;
    currentRequest = request;
    const QString text = requestToString(request.type);
    if (!text.isEmpty())
        emit logMessage(text);
    ndefPolling = true;
    emit readNdefMessages();
    ndefPolling = wasPolling;
    currentRequest = waiting;
}

void CNfcMaster::targetConnected(bool state)
{
    if (state == enabled)
        return;
    enabled = state;
    if (!state) {
        // Nothing meant for this tag may reach the next one, which may belong to another
        // device.
        dropTagRequests();
        emit targetConnectionChanged(false);
        return;
    }
    // The arrival scan tells which device this is, so it goes before the requests made while
    // no tag was there.
    const QList<QPair<CRequest, QByteArray>> madeWithoutTag = queue;
    queue.clear();
    emit targetConnectionChanged(true);
    queue += madeWithoutTag;
}

void CNfcMaster::dropTagRequests()
{
    QList<CRequest> dropped;
    CRequest previous;
    // The answer to a telegram in flight cannot come any more, nor may a read be sent again.
    if (state != STATE_IDLE) {
        dropped << currentRequest;
        previous = currentRequest;
    }
    for (const auto &pair : qAsConst(queue)) {
        if (!isLaterBlockOf(pair, previous))
            dropped << pair.first;
        previous = pair.first;
    }
    responseTimer->stop();
    state = STATE_IDLE;
    queue.clear();
    scanResult.clear();
    currentRequest.type = ENUM_REQUEST_TYPE(-1);
    for (const CRequest &request : qAsConst(dropped))
        giveUp(request);
}

void CNfcMaster::dropRestOfWrite()
{
    while (!queue.isEmpty() && isLaterBlockOf(queue.first(), currentRequest))
        queue.removeFirst();
}

void CNfcMaster::giveUp(const CRequest &request)
{
    // Cyclic reads come again by themselves; a line for each would flood the log.
    if (request.type == REQUEST_READ_PAB)
        return;
    emit logMessage(tr("%1: No answer from device!").arg(requestTypeText(request.type)));
    if (isWrite(request.type))
        emit nack();
}

void CNfcMaster::resolveResponse(const char *buffer, int byteCount)
{
    if (!buffer || byteCount < 0)
        return;
    QByteArray bytes(buffer, byteCount);
    // Status word, data and CRC; the rest fills the last block.
    if (bytes.size() > StatusLength && isAnswerWithData(currentRequest.type))
        bytes.truncate(StatusLength + currentRequest.readLength + CrcLength);
    emit logMessage(telegramToString(bytes, LOG_RX));
    if (!resolveResponse(bytes))
        return;

    responseTimer->stop();
    state = STATE_IDLE;
    answered = true;
    const quint16 status = quint16(uchar(bytes.at(0)) << 8 | uchar(bytes.at(1)));
    if (status != StatusOk) {
        handleErrorResponse(bytes.left(StatusLength));
        return;
    }
    if (bytes.size() == StatusLength)
        handleResponse(bytes.constData() + StatusLength, 0);
    else
        handleResponse(bytes.constData() + StatusLength, bytes.size() - StatusLength - CrcLength);
}

void CNfcMaster::handleResponse(const char *data, int length)
{
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    if (isAnswerWithData(type)) {
        if (handleReadResponse(data, length)) {
            const QString text = tr("%1: No valid answer from device!").arg(requestTypeText(type));
            emit logMessage(text);
            emit warningMessage(tr("Device communication"), text);
        }
    } else if (type >= REQUEST_WRITE_PARA && type <= REQUEST_FIRMWARE_UPDATE) {
        // A write is accepted once its last block is: the caller hears of it as one request.
        if (queue.isEmpty() || !isLaterBlockOf(queue.first(), currentRequest))
            handleWriteResponse();
    }
}

bool CNfcMaster::handleReadResponse(const char *data, int length)
{
    const CRequest &request = currentRequest;
    const int requested = request.readLength;
    switch (request.type) {
    case REQUEST_SCAN:
        if (length < requested)
            return true;
        if (request.readAddress >= MaxAddress) {
            scanResult = QStringList{handleScanDataResponse(data, length)};
        } else if (request.readAddress == ScanVersionAddress) {
            const QString version = handleScanVersionResponse(data, length);
            if (scanResult.size() == 1)
                scanResult << version;
            if (scanResult.size() == 2) {
                if (scanResult != lastScanResult) {
                    emit scanResponse(scanResult);
                    lastScanResult = scanResult;
                }
            } else {
                const QString text = tr("%1: Scan for NFC device went wrong!").arg(requestTypeText(request.type));
                emit logMessage(text);
                emit warningMessage(tr("Device communication"), text);
            }
            scanResult.clear();
        }
        return false;
    case REQUEST_READ_DEVICE_INFO:
        if (length != requested)
            return true;
        emit dataResponse(handleReadResponse(data, length, request.readAddress));
        return false;
    case REQUEST_READ_PARA:
    case REQUEST_READ_PAB:
    case REQUEST_READ_GENERIC:
    case REQUEST_READ_DATE_TIME:
    case REQUEST_READ_ERROR_LOG:
    case REQUEST_READ_IO_MAPPING:
    case REQUEST_READ_PROGRAM:
    case REQUEST_READ_DEVICE_RECORD: {
        if (length > requested) {
            if (requested % BlockLength == 0)
                return true;
            length = chopResponseLength(length, requested);
        }
        if (length != requested)
            return true;
        const QByteArray registers = handleReadResponse(data, requested, request.readAddress);
        if (request.type == REQUEST_READ_PROGRAM)
            emit programDataResponse(registers);
        else if (request.type == REQUEST_READ_DEVICE_RECORD)
            emit recordResponse(registers);
        else
            emit dataResponse(registers);
        return false;
    }
    default:
        return false;
    }
}

void CNfcMaster::handleWriteResponse()
{
    emit ack();
}

void CNfcMaster::handleErrorResponse(const QByteArray &status)
{
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    const QString text = tr("%1: Function denied! Error code %2")
                             .arg(requestTypeText(type), QStringLiteral("0x") + QString::fromLatin1(status.toHex()));
    emit logMessage(text);
    // Cyclic reads are denied in normal operation; the log is enough.
    if (type != REQUEST_READ_PAB)
        emit warningMessage(tr("Device communication"), text);
    // The blocks behind a refused one would leave a data area half written.
    dropRestOfWrite();
    emit nack();
}

void CNfcMaster::ndefRecordsRead(NdefRecordList records)
{
    if (!ndefPolling)
        return;
    for (const auto &record : qAsConst(records))
        handleNdefRecord(record.first, record.second);
}

void CNfcMaster::handleNdefRecord(const QString &type, const QByteArray &payload)
{
    if (!type.contains(DeviceInfoRecordType))
        return;
    emit logMessage(telegramToString(payload, LOG_RX));
    // The payload is a data area: its data and their CRC.
    if (resolveNdefRecord(payload))
        handleResponse(payload.constData(), payload.size() - CrcLength);
}

void CNfcMaster::timeout()
{
    if (state != STATE_WAITING)
        return;
    const ENUM_REQUEST_TYPE type = currentRequest.type;
    const QString text = tr("%1: No answer from device!").arg(requestTypeText(type));
    if (type == REQUEST_READ_PAB) {
        state = STATE_IDLE;
        if (!answered)
            emit logMessage(text);
        return;
    }
    if (isWrite(type)) {
        // A block that got no answer may or may not be on the tag; the rest stays unsent.
        responseTimer->stop();
        state = STATE_IDLE;
        dropRestOfWrite();
        giveUp(currentRequest);
        return;
    }
    if (scheduleResend())
        return;
    if (type >= REQUEST_SCAN && type <= REQUEST_READ_WRITE_GENERIC && !answered) {
        emit logMessage(text);
        emit warningMessage(tr("Device communication"), text);
    }
}
