#pragma once

#include "ckelvaraplugin.h"

#include <QObject>
#include <QString>

// The plug-in of the DT4170 and DT4190 differential-pressure devices.
class CDT4170Plugin : public QObject, public CKelvaraPlugin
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

private:
    // The order number of the bound device; the front's type is made from it.
    QString deviceId;
};
