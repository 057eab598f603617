#pragma once

#include "crequest.h"
#include "modbus.h"

#include <QByteArray>

#include <memory>

// Modbus frames for the tests, built apart from the code under test.
namespace ModbusFrames {

// Unit address, function code and body given as hex, followed by a bitwise CRC-16/MODBUS,
// low byte first.
QByteArray rtu(const char *hex);
// MBAP header with this transaction identifier, protocol 0 and the length, followed by the
// unit address, function code and body given as hex.
QByteArray tcp(quint16 transactionId, const char *hex);
// Plain hex bytes, blanks allowed.
QByteArray bytes(const char *hex);

// A request to read holding registers (function code 3); length in bytes.
CRequest holdingRead(ENUM_REQUEST_TYPE type, int address, int length);

// A telegram body as the modes take it: the bytes, zero-filled or cut to the body's size.
Modbus::UNION_MODBUS_RD_WR bodyOf(const QByteArray &data);

// A heap copy of exactly the bytes of a frame, so that AddressSanitizer sees any read
// behind its end (a QByteArray keeps spare room behind its data).
class ExactBuffer
{
public:
    explicit ExactBuffer(const QByteArray &frame);
    const char *data() const { return buffer.get(); }
    int size() const { return length; }

private:
    std::unique_ptr<char[]> buffer;
    int length;
};

} // namespace ModbusFrames
