/*
 * Ties the Ostra backend and front to the plug-in interface through one CPluginFrame shared by the
 * whole file. setup() replaces the backend, while deviceFront() creates the front on demand and
 * registers it with the frame.
 */
#include "costraplugin.h"

#include "costrabackend.h"
#include "costrafront.h"
#include "cpluginframe.h"

// Must stay above the frame: objects of one source file are initialised in order of definition,
// and the frame's constructor reads this name.
const QString COstraPlugin::Name = QStringLiteral("OSTRA");

namespace {
// The front follows the type the backend reads; a new backend rewires a living front.
CPluginFrame frame(COstraPlugin::Name, {QStringLiteral("9116")},
                   {{CFrontLink::BackendToFront, SIGNAL(displayType(int)), SLOT(setDisplayType(int))}});
} // namespace

bool COstraPlugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<COstraBackend>(dataBackend);
    return true;
}

bool COstraPlugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString COstraPlugin::pluginName()
{
    return frame.pluginName();
}

QString COstraPlugin::deviceType()
{
    return frame.deviceType();
}

QStringList COstraPlugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS COstraPlugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> COstraPlugin::pluginWidgets()
{
    return {};
}

CBaseWidget *COstraPlugin::deviceFront()
{
    // As long as the frame holds a front, that one is returned, so repeated calls do not build a
    // second.
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    auto *front = new COstraFront(nullptr);
    frame.setFront(front, this);
    return front;
}

void COstraPlugin::frontDestroyed()
{
    frame.frontDestroyed();
}
