/*
 * Defaults for the framings: a stored unit address and a telegram match that accepts any frame.
 */
#include "cmodbusmode.h"

CModbusMode::~CModbusMode() = default;

void CModbusMode::setIdentifier(uchar address)
{
    deviceAddress = address;
}

bool CModbusMode::matchesTelegram(const char *, const QByteArray &) const
{
    return true;
}
