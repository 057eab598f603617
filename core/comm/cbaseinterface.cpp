/*
 * Fixes the transport's type at construction; without one it is INTERFACE_NONE.
 */
#include "cbaseinterface.h"

CBaseInterface::CBaseInterface(ENUM_INTERFACE_TYPE type, QObject *parent)
    : CMessageSender(parent), type(type)
{
}

CBaseInterface::CBaseInterface(QObject *parent)
    : CBaseInterface(INTERFACE_NONE, parent)
{
}
