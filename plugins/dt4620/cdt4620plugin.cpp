#include "cdt4620plugin.h"

#include "cdt4620backend.h"
#include "cpluginframe.h"

namespace {
CPluginFrame frame(QStringLiteral("DT 4620"), {QStringLiteral("4620")});
}

bool CDT4620Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CDT4620Backend>(dataBackend);
    return true;
}

bool CDT4620Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4620Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4620Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CDT4620Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4620Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CDT4620Plugin::pluginWidgets()
{
    return {};
}

CBaseWidget *CDT4620Plugin::deviceFront()
{
    return nullptr;
}

void CDT4620Plugin::frontDestroyed()
{
    frame.frontDestroyed();
}
