/*
 * Reverses the byte order of 16-bit and 32-bit values: 0x1234 becomes 0x3412.
 */
#include "modbus.h"

#include <QtEndian>

namespace Modbus {

ushort swap_short(ushort value)
{
    return qbswap(value);
}

uint swap_long(uint value)
{
    return qbswap(value);
}

} // namespace Modbus
