#include "cgm2500plugin.h"

#include "cgm2500backend.h"
#include "cgm2500factorywidget.h"
#include "cpluginframe.h"

namespace {

CPluginFrame frame(QStringLiteral("GM 2500 WP"), {QStringLiteral("71908")});

// The device reports itself under this name; its firmware files carry one of the article
// numbers instead.
const QString DeviceName = QStringLiteral("GM2500_WP");
const QStringList ArticleNumbers{QStringLiteral("30275810"), QStringLiteral("580247")};

} // namespace

bool CGM2500Plugin::setup(QObject *dataBackend, const QString &)
{
    frame.replaceBackend<CGM2500Backend>(dataBackend);
    return true;
}

bool CGM2500Plugin::supportsDevice(const QString &deviceId)
{
    return frame.supportsDevice(deviceId);
}

QString CGM2500Plugin::pluginName()
{
    return frame.pluginName();
}

QString CGM2500Plugin::deviceType()
{
    return frame.deviceType();
}

QStringList CGM2500Plugin::deviceFlashNames(const QString &name)
{
    if (name == DeviceName)
        return ArticleNumbers;
    return CPluginFrame::usualFlashNames(name);
}

STRUCT_SERIAL_SETTINGS CGM2500Plugin::serialSettings()
{
    return CPluginFrame::usualSerialSettings();
}

QList<CBaseWidget *> CGM2500Plugin::pluginWidgets()
{
    auto *page = new CGM2500FactoryWidget(nullptr);
    // The page's links belong to the backend of this activation and go with it.
    if (CPluginBackend *backend = frame.backend()) {
        backend->link(page, SIGNAL(load()), backend, SLOT(loadFactoryDefaults()));
        backend->link(page, SIGNAL(save()), backend, SLOT(saveFactoryDefaults()));
    }
    return {page};
}

CBaseWidget *CGM2500Plugin::deviceFront()
{
    return nullptr;
}
