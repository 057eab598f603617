/*
 * Plugs the DT4590 into the host with a backend but no front, and departs from the usual serial
 * settings in the baud rate.
 */
#include "cdt4590plugin.h"

#include "cdt4590backend.h"
#include "cpluginframe.h"

namespace {
// One frame per library, shared by all instances of the plug-in class.
CPluginFrame frame(QStringLiteral("DT 4590"), {QStringLiteral("4590")});
}

bool CDT4590Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CDT4590Backend>(dataBackend);
    return true;
}

bool CDT4590Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4590Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4590Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CDT4590Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4590Plugin::serialSettings()
{
    // This device's line runs at 9600 baud; the rest are the usual settings.
    STRUCT_SERIAL_SETTINGS settings = CPluginFrame::usualSerialSettings();
    // Changes the local copy, so the frame's usual settings stay as they are for other callers.
    settings.baudRate = 9600;
    return settings;
}

QList<CBaseWidget *> CDT4590Plugin::pluginWidgets()
{
    return {};
}

// Null tells the caller that there is no front.
CBaseWidget *CDT4590Plugin::deviceFront()
{
    return nullptr;
}
