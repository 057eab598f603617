/*
 * Builds requests with a transaction identifier and cuts answers out of a byte stream. Received
 * segments collect in one buffer; takeFrame() removes a frame from its front once the length field
 * is satisfied and leaves the rest for the next call, so a caller repeats it until it stops
 * returning FRAME_READY. resolveResponse() then checks the size, and matchesTelegram() compares
 * the identifier with that of the telegram sent.
 */
#include "cmodbustcpmode.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int UnitOffset = 6;
constexpr int FunctionOffset = 7;
constexpr int HeaderSize = 8;
// The length field counts the unit address and everything behind it.
constexpr int LengthFieldStart = 6;
// MBAP header, function code and one body byte (an exception code at least).
constexpr int MinFrameSize = HeaderSize + 1;
constexpr int ProtocolOffset = 2;
constexpr int LengthOffset = 4;
// Unit address and a protocol data unit of at most 253 bytes.
constexpr int MaxLength = 254;

} // namespace

uchar CModbusTCPMode::identifier(const char *frame) const
{
    return uchar(frame[UnitOffset]);
}

uchar CModbusTCPMode::functionCode(const char *frame) const
{
    return uchar(frame[FunctionOffset]);
}

int CModbusTCPMode::exceptionByteCount(int size) const
{
    return size - 8;
}

int CModbusTCPMode::userByteCount(int size) const
{
    // Header and byte-count byte go off: a 13-byte answer with two registers leaves 4.
    return size - 9;
}

const char *CModbusTCPMode::userData(const char *frame) const
{
    return frame + HeaderSize;
}

QByteArray CModbusTCPMode::buildTelegram(uchar functionCode, uint byteCount,
                                         const Modbus::UNION_MODBUS_RD_WR &body)
{
    if (byteCount > uint(Modbus::BodySize))
        return QByteArray();
    // Counted only after the size check, so a refused body uses up no identifier; after 65535 it
    // goes on with 0.
    ++transactionId;
    QByteArray telegram(HeaderSize + int(byteCount), '\0');
    auto *bytes = reinterpret_cast<uchar *>(telegram.data());
    qToBigEndian<quint16>(transactionId, bytes);
    qToBigEndian<quint16>(0, bytes + 2);
    // Unit address and function code count too: a 4-byte body gives length 6 in a 12-byte
    // telegram.
    qToBigEndian<quint16>(quint16(byteCount + 2), bytes + 4);
    bytes[UnitOffset] = deviceAddress;
    bytes[FunctionOffset] = functionCode;
    std::copy(body.data, body.data + byteCount, bytes + HeaderSize);
    return telegram;
}

bool CModbusTCPMode::resolveResponse(const char *frame, int size) const
{
    if (!frame || size < MinFrameSize)
        return false;
    const quint16 length = qFromBigEndian<quint16>(frame + LengthOffset);
    return size - LengthFieldStart == int(length);
}

bool CModbusTCPMode::matchesTelegram(const char *frame, const QByteArray &telegram) const
{
    return telegram.size() >= 2 && frame[0] == telegram.at(0) && frame[1] == telegram.at(1);
}

void CModbusTCPMode::appendReceived(const char *bytes, int size)
{
    if (bytes && size > 0)
        received.append(bytes, size);
}

CModbusMode::ENUM_ASSEMBLY CModbusTCPMode::takeFrame(QByteArray *frame)
{
    const auto *bytes = reinterpret_cast<const uchar *>(received.constData());
    // Judged as soon as the field is in: a wrong protocol needs no length to be refused.
    if (received.size() >= ProtocolOffset + 2 && qFromBigEndian<quint16>(bytes + ProtocolOffset) != 0) {
        // The stream has no start mark to search for, so with the frame boundary lost the whole
        // buffer goes.
        received.clear();
        return FRAME_GARBAGE;
    }
    if (received.size() < LengthFieldStart)
        return FRAME_INCOMPLETE;
    const int length = qFromBigEndian<quint16>(bytes + LengthOffset);
    // A length of 1 or 2 passes here; resolveResponse() refuses the resulting 7 or 8 bytes as too
    // short.
    if (length == 0 || length > MaxLength) {
        received.clear();
        return FRAME_GARBAGE;
    }
    if (received.size() < LengthFieldStart + length)
        return FRAME_INCOMPLETE;
    *frame = received.left(LengthFieldStart + length);
    received.remove(0, LengthFieldStart + length);
    return FRAME_READY;
}

void CModbusTCPMode::clearReceived()
{
    received.clear();
}
