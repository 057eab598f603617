/*
 * Gives the main window a page and a front that barWidget() builds alike, apart from their names.
 * The page is new on each request, while the front is kept and handed out again.
 */
#include "mainwindowplugin.h"

#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cpushbutton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A widget with a bar holding one cyclic-read button, as plug-in pages and fronts have.
CBaseWidget *barWidget(const QString &name)
{
    auto *widget = new CBaseWidget;
    widget->setObjectName(name);
    auto *bar = new CButtonBar(widget);
    // Derived from the widget's name, so TestPluginPage holds TestPluginPageBar, and a search by
    // name tells the page's bar from the front's.
    bar->setObjectName(name + QStringLiteral("Bar"));
    auto *button = new CPushButton;
    button->setType(CPushButton::BUTTON_READ_CYCLIC);
    button->setCheckable(true);
    bar->addButton(button);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(name, widget));
    layout->addWidget(bar);
    layout->addStretch();
    return widget;
}

} // namespace

bool MainWindowPlugin::setup(QObject *, const QString &)
{
    return true;
}

bool MainWindowPlugin::supportsDevice(const QString &deviceId)
{
    return deviceId.startsWith(QStringLiteral("4620"));
}

QString MainWindowPlugin::pluginName()
{
    return QStringLiteral(MAINWINDOWPLUGIN_NAME);
}

QString MainWindowPlugin::deviceType()
{
    return QStringLiteral("test");
}

QStringList MainWindowPlugin::deviceFlashNames(const QString &name)
{
    // The second name does not depend on the device.
    return {name, QStringLiteral("alias")};
}

STRUCT_SERIAL_SETTINGS MainWindowPlugin::serialSettings()
{
    return {115200, 0, 0, 8, 1};
}

QList<CBaseWidget *> MainWindowPlugin::pluginWidgets()
{
    return {barWidget(QStringLiteral("TestPluginPage"))};
}

CBaseWidget *MainWindowPlugin::deviceFront()
{
#ifdef MAINWINDOWPLUGIN_NO_FRONT
    return nullptr;
#else
    // A QPointer turns null when its widget is deleted, so this covers the first call as well as a
    // front deleted elsewhere.
    if (!front)
        front = barWidget(QStringLiteral("TestPluginFront"));
    return front;
#endif
}
