#include "cdt4350backend.h"

#include "cdt4350plugin.h"

CDT4350Backend::CDT4350Backend(QObject *dataBackend)
    : CGroupRuleBackend(dataBackend, CDT4350Plugin::Name)
{
    // Both groups start hidden and locked until the device tells its type.
    setDeviceType(QVariant(0));
}

void CDT4350Backend::setDeviceType(QVariant value)
{
    applyDeviceType(value);
}
