#pragma once

#include "ckelvaraplugin.h"

#include <QObject>
#include <QPointer>

// A device plug-in for the main window's tests, on its own copy of the kit: it takes the
// realistic description, brings one page and (unless built without) a front, each with a
// cyclic-read bar, and names a second flash name for its devices.
class MainWindowPlugin : public QObject, public CKelvaraPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CKelvaraPlugin_iid)
    Q_INTERFACES(CKelvaraPlugin)

public:
    bool setup(QObject *dataBackend, const QString &deviceId) override;
    bool supportsDevice(const QString &deviceId) override;
    QString pluginName() override;
    QString deviceType() override;
    QStringList deviceFlashNames(const QString &name) override;
    STRUCT_SERIAL_SETTINGS serialSettings() override;
    QList<CBaseWidget *> pluginWidgets() override;
    CBaseWidget *deviceFront() override;

private:
    QPointer<CBaseWidget> front;
};
