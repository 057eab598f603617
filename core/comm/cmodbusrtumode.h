#pragma once

#include "cmodbusmode.h"
#include "kelvara_global.h"

// Modbus RTU: [unit address][function code][body][CRC low byte][CRC high byte].
class KELVARA_EXPORT CModbusRTUMode : public CModbusMode
{
public:
    // Image of a frame; the CRC goes behind the last body byte used.
    struct STRUCT_MODBUS_RTU
    {
        uchar address;
        uchar functionCode;
        Modbus::UNION_MODBUS_RD_WR body;
    };

    uchar identifier(const char *frame) const override;
    uchar functionCode(const char *frame) const override;
    int exceptionByteCount(int size) const override;
    int userByteCount(int size) const override;
    const char *userData(const char *frame) const override;
    QByteArray buildTelegram(uchar functionCode, uint byteCount,
                             const Modbus::UNION_MODBUS_RD_WR &body) override;
    bool resolveResponse(const char *frame, int size) const override;
    // The serial line delimits frames by a pause: every delivery is one frame.
    void appendReceived(const char *bytes, int size) override;
    ENUM_ASSEMBLY takeFrame(QByteArray *frame) override;
    void clearReceived() override;

    // Writes the CRC of the first index bytes at offset index and returns index + 2; returns
    // 0 and writes nothing when the CRC would not fit into the image.
    static int add_crc(STRUCT_MODBUS_RTU &frame, int index);
    // The CRC of the first size - 2 bytes of the image (of none for a size below 2).
    static quint16 calc_crc(const STRUCT_MODBUS_RTU &frame, int size);

private:
    QList<QByteArray> received;
};
