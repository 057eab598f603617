#pragma once

#include "kelvara_global.h"

#include <QMetaType>
#include <QtGlobal>

namespace Modbus {

// Room for a protocol data unit after its function code.
constexpr int BodySize = 520;

// The body of a Modbus protocol data unit, without its function code. Every 16-bit field in
// it is big-endian; the layouts are byte offsets, named next to the code that builds or
// decodes them.
union UNION_MODBUS_RD_WR {
    uchar data[BodySize];
};

KELVARA_EXPORT ushort swap_short(ushort value);
KELVARA_EXPORT uint swap_long(uint value);

} // namespace Modbus

// Passed by value through signal strings between the master and the firmware flasher.
Q_DECLARE_METATYPE(Modbus::UNION_MODBUS_RD_WR)
