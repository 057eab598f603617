#pragma once

#include "ckelvaraplugin.h"
#include "picturevariant.h"

#include <QObject>

// A plug-in whose front shows the device's caption and picture: no backend, no item, no
// request, no page.
class PICTURE_PLUGIN : public QObject, public CKelvaraPlugin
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

private slots:
    void frontDestroyed();
};
