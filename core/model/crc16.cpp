#include "crc16.h"

#include <array>

namespace {

// Slicing by eight: table k holds the reflected CRC-16 (polynomial 0xA001) register after one
// byte followed by k zero bytes, so eight bytes are folded in with eight independent lookups.
// Description files are checked whole at every start, hundreds of kilobytes each.
constexpr int Slices = 8;
using CrcTables = std::array<std::array<quint16, 256>, Slices>;

constexpr CrcTables makeTables()
{
    CrcTables t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t[0][i] = static_cast<quint16>(crc);
    }
    for (int k = 1; k < Slices; ++k) {
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned previous = t[k - 1][i];
            t[k][i] = static_cast<quint16>((previous >> 8) ^ t[0][previous & 0xFFu]);
        }
    }
    return t;
}

constexpr CrcTables kTables = makeTables();
static_assert(kTables[0][1] == 0xC0C1, "Modbus CRC table");

} // namespace

quint16 CRC16::calc_crc(const char *data, uint length)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(data);
    quint16 crc = 0xFFFF;
    uint n = 0;
    for (; n + Slices <= length; n += Slices) {
        const quint8 *b = bytes + n;
        const unsigned low = (crc ^ b[0]) & 0xFFu;
        const unsigned high = ((crc >> 8) ^ b[1]) & 0xFFu;
        crc = static_cast<quint16>(kTables[7][low] ^ kTables[6][high] ^ kTables[5][b[2]] ^ kTables[4][b[3]]
                                   ^ kTables[3][b[4]] ^ kTables[2][b[5]] ^ kTables[1][b[6]] ^ kTables[0][b[7]]);
    }
    for (; n < length; ++n)
        crc = static_cast<quint16>((crc >> 8) ^ kTables[0][(crc ^ bytes[n]) & 0xFFu]);
    // Low byte of the register first, as the frame carries it.
    return static_cast<quint16>((crc << 8) | (crc >> 8));
}

quint16 CRC16::calc_crc(const QByteArray &data)
{
    return calc_crc(data.constData(), static_cast<uint>(data.size()));
}
