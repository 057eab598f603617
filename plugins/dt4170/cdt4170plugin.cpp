/*
 * Binds the DT4170/DT4190 backend and front to the host through one frame object, to which most
 * calls are passed on. setup() stores the device id and replaces the backend; deviceFront() builds
 * the front on first demand from that id and hands it to the frame.
 */
#include "cdt4170plugin.h"

#include "cdt4170backend.h"
#include "cdt4170front.h"
#include "cpluginframe.h"
#include "dt4170names.h"

namespace {

// The signatures are plain strings matched at run time, so renaming a signal or slot in either
// class must be repeated here.
CPluginFrame frame(DT4170::PluginName, {QStringLiteral("4170"), QStringLiteral("4190")},
                   {{CFrontLink::BackendToFront, SIGNAL(displayText(QString)), SLOT(setDisplayText(QString))},
                    {CFrontLink::BackendToFront, SIGNAL(displayLed(int)), SLOT(setDisplayLed(int))},
                    {CFrontLink::BackendToFront, SIGNAL(displayType(int)), SLOT(setDisplayType(int))},
                    {CFrontLink::BackendToFront, SIGNAL(displayFailed()), SLOT(stopRead())},
                    {CFrontLink::FrontToBackend, SIGNAL(read()), SLOT(cyclicTimeout())}});

} // namespace

bool CDT4170Plugin::setup(QObject *dataBackend, const QString &deviceId)
{
    this->deviceId = deviceId;
    frame.replaceBackend<CDT4170Backend>(dataBackend);
    return true;
}

bool CDT4170Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4170Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4170Plugin::deviceType()
{
    // Before setup() has stored an id, the frame's type answers.
    return deviceId.isEmpty() ? frame.deviceType() : deviceId;
}

QStringList CDT4170Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4170Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CDT4170Plugin::pluginWidgets()
{
    return {};
}

CBaseWidget *CDT4170Plugin::deviceFront()
{
    // The cast relies on deviceFront() being the place where the front is set, with a CBaseWidget.
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    // Four characters: longer ids are cut, shorter ones padded with "X".
    QString type = deviceId.left(4);
    // An id "41" becomes "41XX", for which the front falls back to the base caption.
    type = type.leftJustified(4, QLatin1Char('X'));
    auto *front = new CDT4170Front(type, nullptr);
    frame.setFront(front, this);
    return front;
}

void CDT4170Plugin::frontDestroyed()
{
    frame.frontDestroyed();
}
