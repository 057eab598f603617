/*
 * Declares the DT4590's side of the host's plug-in interface. It stores nothing itself: the device
 * id given to setup() is not kept, and the backend is held by the frame object in the source file.
 */
#pragma once

#include "ckelvaraplugin.h"

#include <QObject>

// The DT4590 temperature device with resistance-thermometer input.
class CDT4590Plugin : public QObject, public CKelvaraPlugin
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
