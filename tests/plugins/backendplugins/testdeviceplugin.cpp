/*
 * Answers the device plug-in interface with values fixed by the build's TESTPLUGIN_NAME and
 * TESTPLUGIN_PREFIX, so the same source can yield plug-ins that a test tells apart.
 */
#include "testdeviceplugin.h"

#include "cglobals.h"

bool TestDevicePlugin::setup(QObject *dataBackend, const QString &deviceId)
{
    // The backend owns the anchor as its parent; a second setup adds a second one.
    auto *anchor = new QObject(dataBackend);
    anchor->setObjectName(QStringLiteral(TESTPLUGIN_NAME "_Backend"));
    anchor->setProperty("deviceId", deviceId);
    return true;
}

bool TestDevicePlugin::supportsDevice(const QString &deviceId)
{
    // The shared constant comes from the plug-in's own copy of the model classes.
    const QString prefix = QStringLiteral(TESTPLUGIN_PREFIX);
    // An empty prefix would match whatever order number comes, so the shared default takes its
    // place.
    return deviceId.startsWith(prefix.isEmpty() ? CGlobals::PluginIdDefault : prefix);
}

QString TestDevicePlugin::pluginName()
{
    return QStringLiteral(TESTPLUGIN_NAME);
}

QString TestDevicePlugin::deviceType()
{
    return QStringLiteral("test");
}

QStringList TestDevicePlugin::deviceFlashNames(const QString &name)
{
    return QStringList{name, QStringLiteral(TESTPLUGIN_NAME)};
}

STRUCT_SERIAL_SETTINGS TestDevicePlugin::serialSettings()
{
    return STRUCT_SERIAL_SETTINGS{9600, 0, 0, 8, 1};
}

QList<CBaseWidget *> TestDevicePlugin::pluginWidgets()
{
    return QList<CBaseWidget *>();
}

CBaseWidget *TestDevicePlugin::deviceFront()
{
    return nullptr;
}
