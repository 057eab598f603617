#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

// The GUI program's page base class; the core only passes its pointers on.
class CBaseWidget;

// The serial line settings of a device, as QSerialPort enumeration values. Plug-ins return
// it, so the field order is a contract.
struct STRUCT_SERIAL_SETTINGS
{
    qint32 baudRate;
    qint32 parity;
    qint32 flowControl;
    qint32 dataBits;
    qint32 stopBits;
};

// What every device plug-in offers the core. The virtual order is a contract between
// separately built libraries: append, never reorder.
class CKelvaraPlugin
{
public:
    // Plug-ins are never unloaded or deleted by the core.
    virtual ~CKelvaraPlugin() = default;

    virtual bool setup(QObject *dataBackend, const QString &deviceId) = 0;
    virtual bool supportsDevice(const QString &deviceId) = 0;
    virtual QString pluginName() = 0;
    virtual QString deviceType() = 0;
    virtual QStringList deviceFlashNames(const QString &name) = 0;
    virtual STRUCT_SERIAL_SETTINGS serialSettings() = 0;
    // Newly created at every call; the caller owns them.
    virtual QList<CBaseWidget *> pluginWidgets() = 0;
    // Created once by the plug-in; the same widget until it is destroyed.
    virtual CBaseWidget *deviceFront() = 0;
};

#define CKelvaraPlugin_iid "org.morvane.kelvara.plugin/1.0"
// The metadata of a plug-in names the interface without its version.
#define CKelvaraPlugin_metadata_iid "org.morvane.kelvara.plugin"
Q_DECLARE_INTERFACE(CKelvaraPlugin, CKelvaraPlugin_iid)
