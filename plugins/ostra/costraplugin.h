#pragma once

#include "ckelvaraplugin.h"

#include <QObject>

// The Ostra 04/10 plug-in: parameter groups by device type and a front that shows the
// model's picture.
class COstraPlugin : public QObject, public CKelvaraPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CKelvaraPlugin_metadata_iid)
    Q_INTERFACES(CKelvaraPlugin)

public:
    static const QString Name;

    bool setup(QObject *dataBackend, const QString &deviceId) override;
    bool supportsDevice(const QString &deviceId) override;
    QString pluginName() override;
    QString deviceType() override;
    QStringList deviceFlashNames(const QString &name) override;
    STRUCT_SERIAL_SETTINGS serialSettings() override;
    QList<CBaseWidget *> pluginWidgets() override;
    CBaseWidget *deviceFront() override;

private slots:
    void frontDestroyed();
};
