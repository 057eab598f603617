/*
 * Lets the plug-in suites act on the one CDataBackend instance and save pictures of widgets.
 * item() searches below that backend, so a device has to be activated first.
 */
#include "pluginharness.h"

#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "guitest.h"

#include <QDir>
#include <QWidget>

namespace PluginHarness {

bool activate(const QString &name, const QString &orderNumber, const QString &paraVersion)
{
    return CDataBackend::instance()->activateDeviceByName(
        CGlobals::createDeviceIdString(name, orderNumber, paraVersion));
}

CItem *item(const QString &objectName)
{
    return CDataBackend::instance()->findChild<CItem *>(objectName);
}

void userEdit(CItem *item, const QVariant &value)
{
    item->setValueFrom(value, CItem::ORIGIN_EDIT);
    // The signal carries no value, so the item must already hold the new one when listeners read
    // it.
    emit item->valueEdited();
}

QString pngPath(const QString &name)
{
    // Beside the GUI suites' screenshots, in a folder of its own.
    return QDir::cleanPath(GuiTest::screenshotPath(QStringLiteral("../plugins/") + name));
}

bool grabToPng(QWidget *widget, const QString &name)
{
    return GuiTest::saveScreenshot(widget, QStringLiteral("../plugins/") + name);
}

} // namespace PluginHarness
