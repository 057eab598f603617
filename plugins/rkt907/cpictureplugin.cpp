/*
 * Offers a front and the identification of one device, both chosen by the build's macros. The
 * frame keeps the front between calls, so deviceFront() builds one only when none is held.
 */
#include "cpictureplugin.h"

#include "cpicturefront.h"
#include "cpluginframe.h"

namespace {
CPluginFrame frame(QStringLiteral(PICTURE_PLUGIN_NAME), {QStringLiteral(PICTURE_PREFIX)});
}

bool PICTURE_PLUGIN::setup(QObject *, const QString &)
{
    // There is no backend to create, so the arguments are ignored and setup succeeds.
    return true;
}

bool PICTURE_PLUGIN::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString PICTURE_PLUGIN::pluginName()
{
    return frame.pluginName();
}

QString PICTURE_PLUGIN::deviceType()
{
    return frame.deviceType();
}

QStringList PICTURE_PLUGIN::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS PICTURE_PLUGIN::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> PICTURE_PLUGIN::pluginWidgets()
{
    return {};
}

CBaseWidget *PICTURE_PLUGIN::deviceFront()
{
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    auto *front = new PICTURE_FRONT(nullptr);
    frame.setFront(front, this);
    return front;
}

void PICTURE_PLUGIN::frontDestroyed()
{
    // Tells the frame that its front is gone, so that deviceFront() does not hand out a dead
    // pointer.
    frame.frontDestroyed();
}
