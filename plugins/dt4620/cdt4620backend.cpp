#include "cdt4620backend.h"

#include <QTimer>

namespace {

const QString PluginName = QStringLiteral("DT 4620");

} // namespace

const CTemperatureRuleTable &CDT4620Backend::ruleTable()
{
    static const CTemperatureRuleTable table{
        QStringLiteral("InputType"),
        QStringLiteral("Unit"),
        {QStringLiteral("GrenzwertMin"), QStringLiteral("GrenzwertMax"), QStringLiteral("Grenzwert")},
        {QStringLiteral("GrenzwertMin"), QStringLiteral("GrenzwertMax"), QStringLiteral("Grenzwert"),
         QStringLiteral("Hysterese"), QStringLiteral("DeltaTheta"), QStringLiteral("MesswertOffset_T1"),
         QStringLiteral("MesswertOffset_T2"), QStringLiteral("FilterBandbreite")},
        {QStringLiteral("Hysterese"), QStringLiteral("DeltaTheta"), QStringLiteral("MesswertOffset_T1"),
         QStringLiteral("MesswertOffset_T2"), QStringLiteral("FilterBandbreite")},
        QStringLiteral("Temperature_Value"),
        {{QStringLiteral("InputType_Pt100"), -200, 850},
         {QStringLiteral("InputType_Pt1000"), -200, 850},
         {QStringLiteral("InputType_Ni100"), -600, 300},
         {QStringLiteral("InputType_Ni1000"), -600, 300},
         {QStringLiteral("InputType_TypJ"), -210, 1200},
         {QStringLiteral("InputType_TypK"), -270, 1370},
         {QStringLiteral("InputType_TypL"), -200, 900},
         {QStringLiteral("InputType_TypR"), -50, 1760},
         {QStringLiteral("InputType_TypS"), -50, 1760},
         {QStringLiteral("InputType_TypT"), -270, 400}}};
    return table;
}

CDT4620Backend::CDT4620Backend(QObject *parent)
    : CTemperatureBackend(parent, PluginName, ruleTable())
{
    m_errorLogTimer = new QTimer(this);
    m_errorLogTimer->setSingleShot(true);
}

void CDT4620Backend::startReadErrorLog()
{
}

void CDT4620Backend::clearErrorLog()
{
}

void CDT4620Backend::resetDevice()
{
}

void CDT4620Backend::writeParameter(QList<CRequest>)
{
}

void CDT4620Backend::setReadData(QByteArray)
{
}

void CDT4620Backend::readErrorLogFinished(int)
{
}

void CDT4620Backend::clearParameterDialog()
{
}

void CDT4620Backend::clearPinDialog()
{
}

void CDT4620Backend::decodeData(QByteArray)
{
}
