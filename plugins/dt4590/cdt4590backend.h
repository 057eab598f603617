#pragma once

#include "ctemperaturerule.h"

// The DT4590 temperature device with resistance-thermometer input: "FaultValue" and
// "Offset" follow the sensor's range, temperature parameters follow the °C/°F unit.
class CDT4590Backend : public CTemperatureBackend
{
    Q_OBJECT

public:
    explicit CDT4590Backend(QObject *dataBackend);

    static const CTemperatureRuleTable &ruleTable();
};
