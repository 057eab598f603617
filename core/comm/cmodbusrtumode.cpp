/*
 * Builds and checks serial frames that are closed by a CRC. buildTelegram() fills a zeroed frame
 * image, lets add_crc() close it and returns the bytes used. On the way back appendReceived()
 * queues the deliveries, takeFrame() hands them out oldest first without judging them, and
 * resolveResponse() checks size and CRC. The field accessors read at fixed offsets and rely on
 * that check having passed.
 */
#include "cmodbusrtumode.h"

#include "crc16.h"

#include <cstring>

namespace {

constexpr int HeaderSize = 2;
constexpr int CrcSize = 2;
// Address, function code, one body byte (an exception code at least) and the CRC.
constexpr int MinFrameSize = HeaderSize + 1 + CrcSize;
constexpr int ImageSize = int(sizeof(CModbusRTUMode::STRUCT_MODBUS_RTU));

static_assert(ImageSize == HeaderSize + Modbus::BodySize, "the frame image must be unpadded");

const char *imageBytes(const CModbusRTUMode::STRUCT_MODBUS_RTU &frame)
{
    return reinterpret_cast<const char *>(&frame);
}

} // namespace

uchar CModbusRTUMode::identifier(const char *frame) const
{
    return uchar(frame[0]);
}

uchar CModbusRTUMode::functionCode(const char *frame) const
{
    return uchar(frame[1]);
}

int CModbusRTUMode::exceptionByteCount(int size) const
{
    // Address, function code and CRC take four bytes: a 5-byte exception answer leaves 1.
    return size - 4;
}

int CModbusRTUMode::userByteCount(int size) const
{
    // The byte-count byte goes off as well: a 9-byte answer with two registers leaves 4.
    return size - 5;
}

const char *CModbusRTUMode::userData(const char *frame) const
{
    return frame + HeaderSize;
}

QByteArray CModbusRTUMode::buildTelegram(uchar functionCode, uint byteCount,
                                         const Modbus::UNION_MODBUS_RD_WR &body)
{
    // Leaves room for the CRC in the image, so add_crc() below cannot return 0.
    if (byteCount > uint(ImageSize - HeaderSize - CrcSize))
        return QByteArray();
    STRUCT_MODBUS_RTU frame{};
    frame.address = deviceAddress;
    frame.functionCode = functionCode;
    std::memcpy(frame.body.data, body.data, byteCount);
    const int size = add_crc(frame, HeaderSize + int(byteCount));
    return QByteArray(imageBytes(frame), size);
}

bool CModbusRTUMode::resolveResponse(const char *frame, int size) const
{
    if (!frame || size < MinFrameSize)
        return false;
    const quint16 crc = CRC16::calc_crc(frame, uint(size - CrcSize));
    // The upper byte of the computed value comes first, the order in which add_crc() writes it.
    return uchar(frame[size - 2]) == uchar(crc >> 8) && uchar(frame[size - 1]) == uchar(crc);
}

void CModbusRTUMode::appendReceived(const char *bytes, int size)
{
    // QByteArray takes a negative length as a request to read up to a NUL, hence the lower bound
    // of 0.
    received.append(QByteArray(bytes, qMax(0, size)));
}

CModbusMode::ENUM_ASSEMBLY CModbusRTUMode::takeFrame(QByteArray *frame)
{
    if (received.isEmpty())
        return FRAME_INCOMPLETE;
    *frame = received.takeFirst();
    return FRAME_READY;
}

void CModbusRTUMode::clearReceived()
{
    received.clear();
}

int CModbusRTUMode::add_crc(STRUCT_MODBUS_RTU &frame, int index)
{
    if (index < 0 || index > ImageSize - CrcSize)
        return 0;
    const quint16 crc = CRC16::calc_crc(imageBytes(frame), uint(index));
    auto *bytes = reinterpret_cast<uchar *>(&frame);
    bytes[index] = uchar(crc >> 8);
    bytes[index + 1] = uchar(crc);
    return index + CrcSize;
}

quint16 CModbusRTUMode::calc_crc(const STRUCT_MODBUS_RTU &frame, int size)
{
    const int count = qBound(0, size - CrcSize, ImageSize);
    return CRC16::calc_crc(imageBytes(frame), uint(count));
}
