#pragma once

#include <QString>
#include <QVariant>

class CItem;
class QWidget;

// What the suites of the device plug-ins share. Each suite runs from a staged application
// directory (xml/ with the trailered fixtures, xml/translations/, plugins/ with the plug-in
// under test and plugin_standard) and drives the plug-in through the real core.
namespace PluginHarness {

// Activates the fixture device of that name and order number through the core's data
// backend, the way a scan result is activated; false when the core refuses.
bool activate(const QString &name, const QString &orderNumber, const QString &paraVersion = QStringLiteral("1.00"));
// The item of the active device with exactly that object name; null when missing.
CItem *item(const QString &objectName);
// What the GUI's editor does: the new value as the user's, then the notice that the user edited it.
void userEdit(CItem *item, const QVariant &value);
// Renders the widget offscreen into <build>/review/plugins/<name>.png for review.
bool grabToPng(QWidget *widget, const QString &name);
QString pngPath(const QString &name);

} // namespace PluginHarness
