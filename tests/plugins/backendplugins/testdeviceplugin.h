#pragma once

#include "ckelvaraplugin.h"

#include <QObject>

// A device plug-in for the backend's tests: it accepts the order numbers that begin with the
// prefix it was built with, and its setup leaves a child "<name>_Backend" under the backend.
class TestDevicePlugin : public QObject, public CKelvaraPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CKelvaraPlugin_metadata_iid)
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
};
