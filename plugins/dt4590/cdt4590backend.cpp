/*
 * Supplies the DT4590's item names and sensor ranges to the temperature base class, which does the
 * work with them.
 */
#include "cdt4590backend.h"

namespace {

const QString PluginName = QStringLiteral("DT 4590");

} // namespace

// Static, so that the constructor can call it before the base class exists. The table is built on
// the first call and lives until the program ends, which keeps the returned reference valid.
const CTemperatureRuleTable &CDT4590Backend::ruleTable()
{
    // Thermocouple keys are not in this device's table: they give [0, 0].
    static const CTemperatureRuleTable table{
        QStringLiteral("RTD100_Input_Type"),
        QStringLiteral("TemperatureUnit_Type"),
        {QStringLiteral("FaultValue"), QStringLiteral("Offset")},
        {QStringLiteral("Offset"), QStringLiteral("FV_MIN"), QStringLiteral("FV_MAX"), QStringLiteral("PV_MIN"),
         QStringLiteral("PV_MAX"), QStringLiteral("FilterBandbreite")},
        {QStringLiteral("Offset"), QStringLiteral("FilterBandbreite")},
        QStringLiteral("Temperature_Value"),
        {{QStringLiteral("InputType_Pt100"), -200, 850},
         {QStringLiteral("InputType_Pt1000"), -200, 850},
         {QStringLiteral("InputType_Ni100"), -600, 300},
         {QStringLiteral("InputType_Ni1000"), -600, 300}}};
    return table;
}

CDT4590Backend::CDT4590Backend(QObject *dataBackend)
    : CTemperatureBackend(dataBackend, PluginName, ruleTable())
{
}
