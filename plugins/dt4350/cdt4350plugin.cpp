/*
 * Plugs the DT4350 into the host with a backend alone; the frame object answers the identity
 * questions and holds the backend.
 */
#include "cdt4350plugin.h"

#include "cdt4350backend.h"
#include "cpluginframe.h"

// Must stay above the frame, whose constructor uses it during static initialization.
const QString CDT4350Plugin::Name = QStringLiteral("DT 4350");

namespace {
CPluginFrame frame(CDT4350Plugin::Name, {QStringLiteral("4350")});
}

bool CDT4350Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CDT4350Backend>(dataBackend);
    return true;
}

bool CDT4350Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4350Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4350Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CDT4350Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4350Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CDT4350Plugin::pluginWidgets()
{
    return {};
}

// This device has no front picture, so callers get null.
CBaseWidget *CDT4350Plugin::deviceFront()
{
    return nullptr;
}
