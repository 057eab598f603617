/*
 * Connects the DT4180 backend and its static front to the host through a shared frame object. The
 * backend is replaced at each setup(), while the front is built on first demand and then reused.
 */
#include "cdt4180plugin.h"

#include "cdt4180backend.h"
#include "cdt4180front.h"
#include "cpluginframe.h"

// Defined above the frame on purpose of order: statics of one source file are initialized top
// down, and the frame's constructor reads this name.
const QString CDT4180Plugin::Name = QStringLiteral("DT 4180");

namespace {
// Nothing passes between front and backend.
CPluginFrame frame(CDT4180Plugin::Name, {QStringLiteral("4180")});
} // namespace

bool CDT4180Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CDT4180Backend>(dataBackend);
    return true;
}

bool CDT4180Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4180Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4180Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CDT4180Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4180Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CDT4180Plugin::pluginWidgets()
{
    return {};
}

CBaseWidget *CDT4180Plugin::deviceFront()
{
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    auto *front = new CDT4180Front(nullptr);
    frame.setFront(front, this);
    return front;
}

// Tells the frame that its front is gone.
void CDT4180Plugin::frontDestroyed()
{
    frame.frontDestroyed();
}
