/*
 * Brings a single KitTestPage and nothing else of a device: setup does no work, no order number is
 * supported and there is no front.
 */
#include "kitpageplugin.h"

#include "kittestpage.h"

bool KitPagePlugin::setup(QObject *, const QString &)
{
    return true;
}

bool KitPagePlugin::supportsDevice(const QString &)
{
    return false;
}

QString KitPagePlugin::pluginName()
{
    return QStringLiteral("KitPage");
}

QString KitPagePlugin::deviceType()
{
    return QString();
}

QStringList KitPagePlugin::deviceFlashNames(const QString &name)
{
    return {name};
}

STRUCT_SERIAL_SETTINGS KitPagePlugin::serialSettings()
{
    return {115200, 2, 0, 8, 1};
}

QList<CBaseWidget *> KitPagePlugin::pluginWidgets()
{
    // Each call builds another page without a parent.
    return {new KitTestPage};
}

CBaseWidget *KitPagePlugin::deviceFront()
{
    return nullptr;
}
