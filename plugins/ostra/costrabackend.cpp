#include "costrabackend.h"

#include "costraplugin.h"

COstraBackend::COstraBackend(QObject *dataBackend)
    : CGroupRuleBackend(dataBackend, COstraPlugin::Name)
{
    // Both groups start hidden and locked; no front can hear this first type yet.
    setDeviceType(QVariant(0));
}

void COstraBackend::setDeviceType(QVariant value)
{
    const qint32 type = applyDeviceType(value);
    emit displayType(type);
}
