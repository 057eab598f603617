/*
 * Declares a small backend and front that the plug-in frame links, and the plug-in that offers
 * them through the device interface and through FrameProbe. A changed item reaches the backend's
 * slot and goes on to the front as display(); the front's requestRead() comes back as a register
 * read.
 */
#pragma once

#include "ckelvaraplugin.h"
#include "cbasewidget.h"
#include "cpluginbackend.h"
#include "frameprobe.h"

// A backend on the frame: one item pattern with a slot, the master's replies, a read for
// the front and a slot that waits for the master's acknowledgement.
class CFrameTestBackend : public CPluginBackend
{
    Q_OBJECT

public:
    explicit CFrameTestBackend(QObject *dataBackend);
    void connectItems() override;
    // Returns an EWaitResult as int. After Released the object may no longer exist, so a caller
    // must not use it again.
    int waitForAck(int timeoutMs);

signals:
    // Linked to the front by its signature text, so a changed name or parameter type shows at run
    // time, not when compiling.
    void display(QVariant value);

public slots:
    void onLimit(QVariant value);
    void decodeData(QByteArray data);
    void readDisplay();
};

// A front with one request signal and one display slot.
class CFrameTestFront : public CBaseWidget
{
    Q_OBJECT

public:
    using CBaseWidget::CBaseWidget;

signals:
    void requestRead();

public slots:
    void showValue(QVariant value) { setProperty("shown", value); }
};

// Neither interface is a QObject, so both must stand in Q_INTERFACES for qobject_cast to find
// them.
class CFrameTestPlugin : public QObject, public CKelvaraPlugin, public FrameProbe
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CKelvaraPlugin_metadata_iid)
    Q_INTERFACES(CKelvaraPlugin FrameProbe)

public:
    bool setup(QObject *dataBackend, const QString &deviceId) override;
    bool supportsDevice(const QString &deviceId) override;
    QString pluginName() override;
    QString deviceType() override;
    QStringList deviceFlashNames(const QString &name) override;
    STRUCT_SERIAL_SETTINGS serialSettings() override;
    QList<CBaseWidget *> pluginWidgets() override;
    CBaseWidget *deviceFront() override;

    QStringList findItemNames(QObject *root, const QString &pattern) override;
    QString findItemName(QObject *root, const QString &pattern) override;
    QList<QStringList> itemRows(const QString &pattern) override;
    int connectTable(const QList<QStringList> &table, bool byName) override;
    void readRegisters(quint16 address, quint16 byteCount) override;
    void writeRegisters(quint16 address, const QByteArray &data) override;
    int itemSlotCalls() override;
    QList<quint16> decodedAddresses() override;
    int waitForAck(int timeoutMs) override;
    int waitForDialog(int timeoutMs) override;
    int fittedPointSize(const QString &family, int pointSize, int width, const QString &sample) override;
    QString listEntry(QObject *item) override;

private slots:
    void frontDestroyed();
};
