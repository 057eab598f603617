/*
 * Turns hex text into complete RTU and TCP frames, and builds the requests and bodies that go with
 * them. Both frame builders parse through bytes() before they add their own framing.
 */
#include "modbusframes.h"

#include <cstring>

namespace ModbusFrames {

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', QByteArray()));
}

QByteArray rtu(const char *hex)
{
    QByteArray frame = bytes(hex);
    // The register starts at all ones and is shifted right, which takes each byte low bit first;
    // 0xA001 is the polynomial 0x8005 with its bits reversed.
    quint16 crc = 0xFFFF;
    for (char c : frame) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QByteArray tcp(quint16 transactionId, const char *hex)
{
    const QByteArray pdu = bytes(hex);
    QByteArray frame;
    frame.append(char(transactionId >> 8)).append(char(transactionId & 0xFF));
    frame.append('\0').append('\0');
    // The length covers the unit address as well, since the hex text starts with it: "01 03 00 00
    // 00 02" gives 00 06.
    frame.append(char(pdu.size() >> 8)).append(char(pdu.size() & 0xFF));
    return frame + pdu;
}

// An empty frame still allocates one byte, while size() stays 0.
ExactBuffer::ExactBuffer(const QByteArray &frame)
    : buffer(new char[size_t(qMax(1, frame.size()))]), length(frame.size())
{
    if (length > 0)
        std::memcpy(buffer.get(), frame.constData(), size_t(length));
}

CRequest holdingRead(ENUM_REQUEST_TYPE type, int address, int length)
{
    CRequest request;
    request.type = type;
    request.functionCode = 3;
    request.readAddress = quint16(address);
    request.readLength = quint16(length);
    return request;
}

Modbus::UNION_MODBUS_RD_WR bodyOf(const QByteArray &data)
{
    Modbus::UNION_MODBUS_RD_WR body{};
    std::memcpy(body.data, data.constData(), size_t(qMin(data.size(), Modbus::BodySize)));
    return body;
}

} // namespace ModbusFrames
