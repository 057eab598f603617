/*
 * Answers the plug-in interface with the default name and id from CGlobals, without backend, pages
 * or front. As nothing has to be kept between calls, it uses only static helpers of CPluginFrame.
 */
#include "cdefaultplugin.h"

#include "cglobals.h"
#include "cpluginframe.h"

bool CDefaultPlugin::setup(QObject *, const QString &)
{
    return true;
}

bool CDefaultPlugin::supportsDevice(const QString &deviceId)
{
    return CPluginFrame::matchesPrefix(deviceId, {CGlobals::PluginIdDefault});
}

QString CDefaultPlugin::pluginName()
{
    return CGlobals::PluginNameDefault;
}

QString CDefaultPlugin::deviceType()
{
    // The same id that supportsDevice() matches against.
    return CGlobals::PluginIdDefault;
}

QStringList CDefaultPlugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDefaultPlugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CDefaultPlugin::pluginWidgets()
{
    return {};
}

CBaseWidget *CDefaultPlugin::deviceFront()
{
    return nullptr;
}
