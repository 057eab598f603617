#pragma once

#include "cmodbusmode.h"
#include "kelvara_global.h"

// Modbus TCP: MBAP header (transaction identifier, protocol identifier 0, length, unit
// address), function code, body; every header field big-endian.
class KELVARA_EXPORT CModbusTCPMode : public CModbusMode
{
public:
    uchar identifier(const char *frame) const override;
    uchar functionCode(const char *frame) const override;
    int exceptionByteCount(int size) const override;
    int userByteCount(int size) const override;
    const char *userData(const char *frame) const override;
    // Counts the transaction identifier up first: the first telegram carries 1.
    QByteArray buildTelegram(uchar functionCode, uint byteCount,
                             const Modbus::UNION_MODBUS_RD_WR &body) override;
    bool resolveResponse(const char *frame, int size) const override;
    // The answer carries the transaction identifier of the telegram it answers.
    bool matchesTelegram(const char *frame, const QByteArray &telegram) const override;
    // TCP may cut an answer into several segments or join several answers in one: frames
    // are cut from the byte stream by the length field of their MBAP header.
    void appendReceived(const char *bytes, int size) override;
    ENUM_ASSEMBLY takeFrame(QByteArray *frame) override;
    void clearReceived() override;

    quint16 transactionId = 0;

private:
    QByteArray received;
};
