#include "crc16.h"

#include <array>

namespace {

// The two lookup tables of Modbus over Serial Line: for each index the low and the high
// byte of the reflected CRC-16 (polynomial 0xA001) of that one byte.
struct CrcTables
{
    std::array<quint8, 256> hi {};
    std::array<quint8, 256> lo {};
};

constexpr CrcTables makeTables()
{
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.hi[i] = static_cast<quint8>(crc & 0xFFu);
        t.lo[i] = static_cast<quint8>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kTables = makeTables();
static_assert(kTables.hi[1] == 0xC1 && kTables.lo[1] == 0xC0, "Modbus CRC table");

} // namespace

quint16 CRC16::calc_crc(const char *data, uint length)
{
    quint8 hi = 0xFF;
    quint8 lo = 0xFF;
    for (uint n = 0; n < length; ++n) {
        const quint8 i = hi ^ static_cast<quint8>(data[n]);
        hi = lo ^ kTables.hi[i];
        lo = kTables.lo[i];
    }
    return static_cast<quint16>((hi << 8) | lo);
}

quint16 CRC16::calc_crc(const QByteArray &data)
{
    return calc_crc(data.constData(), static_cast<uint>(data.size()));
}
