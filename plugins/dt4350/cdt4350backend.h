#pragma once

#include "cgrouprule.h"

// Shows and unlocks the DT4350's I/O and differential-pressure groups by its device type.
class CDT4350Backend : public CGroupRuleBackend
{
    Q_OBJECT

public:
    explicit CDT4350Backend(QObject *dataBackend);

private slots:
    void setDeviceType(QVariant value);
};
