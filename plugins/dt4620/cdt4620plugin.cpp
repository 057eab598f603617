#include "cdt4620plugin.h"

#include "cdt4620backend.h"
#include "cdt4620errortablewidget.h"
#include "cdt4620front.h"
#include "cpluginframe.h"

#include <QApplication>

namespace {
// The front's reset button reaches the current backend, also after a new setup.
CPluginFrame frame(QStringLiteral("DT 4620"), {QStringLiteral("4620")},
                   {{CFrontLink::FrontToBackend, SIGNAL(reset()), SLOT(resetDevice())}});
}

bool CDT4620Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CDT4620Backend>(dataBackend);
    return true;
}

bool CDT4620Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CDT4620Plugin::pluginName()
{
    return frame.pluginName();
}

QString CDT4620Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CDT4620Plugin::deviceFlashNames(const QString &name)
{
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CDT4620Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

namespace {
// Widgets need a widget application; the command-line program has none.
bool widgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

QList<CBaseWidget *> CDT4620Plugin::pluginWidgets()
{
    if (!widgetApplication())
        return {};
    auto *page = new CDT4620ErrorTableWidget(nullptr);
    if (CPluginBackend *backend = frame.backend()) {
        // Links of the backend: they go when it is released, so a page never reaches an old one.
        backend->link(page, SIGNAL(read()), backend, SLOT(startReadErrorLog()));
        backend->link(page, SIGNAL(write()), backend, SLOT(clearErrorLog()));
        backend->link(backend, SIGNAL(errorLogResponse(int, QByteArray)), page, SLOT(decodeData(int, QByteArray)));
        backend->link(backend, SIGNAL(errorLogCleared()), page, SLOT(clearTable()));
    }
    return {page};
}

CBaseWidget *CDT4620Plugin::deviceFront()
{
    if (auto *front = static_cast<CBaseWidget *>(frame.front()))
        return front;
    if (!widgetApplication())
        return nullptr;
    auto *front = new CDT4620Front(nullptr);
    frame.setFront(front, this);
    return front;
}

void CDT4620Plugin::frontDestroyed()
{
    frame.frontDestroyed();
}
