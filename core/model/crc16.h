#pragma once

#include "kelvara_global.h"

#include <QByteArray>

// Modbus CRC-16. The result carries the CRC's low byte in its high byte, so writing it most
// significant byte first gives the two bytes in the order a Modbus RTU frame carries them.
class KELVARA_EXPORT CRC16
{
public:
    static quint16 calc_crc(const char *data, uint length);
    static quint16 calc_crc(const QByteArray &data);
};
