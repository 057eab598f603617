/*
 * Applies the device type and emits the applied value for the front.
 */
#include "costrabackend.h"

#include "costraplugin.h"

COstraBackend::COstraBackend(QObject *dataBackend)
    : CGroupRuleBackend(dataBackend, COstraPlugin::Name)
{
    setDeviceType(currentType());
}

void COstraBackend::frontWired()
{
    // Repeated here because a front wired only now missed the signal sent during construction.
    setDeviceType(currentType());
}

void COstraBackend::setDeviceType(QVariant value)
{
    const qint32 type = applyDeviceType(value);
    emit displayType(type);
}
