/*
 * Applies the group rules once at construction and again through its slot.
 */
#include "cdt4350backend.h"

#include "cdt4350plugin.h"

CDT4350Backend::CDT4350Backend(QObject *dataBackend)
    : CGroupRuleBackend(dataBackend, CDT4350Plugin::Name)
{
    setDeviceType(currentType());
}

void CDT4350Backend::setDeviceType(QVariant value)
{
    applyDeviceType(value);
}
