#pragma once

#include "cbaseinterface.h"
#include "ckelvaraplugin.h"
#include "cdevicedescription.h"
#include "cfunctionalfeature.h"
#include "cmessagesender.h"
#include "cprotocolmaster.h"
#include "crequest.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CLog;
class CTreeModel;
class CUpdateProcess;
class CXmlParser;

// The one object through which the programs and the device plug-ins reach a device: it owns
// the protocol master, the transport, the log relay, the known descriptions and the loaded
// plug-ins. Plug-ins find it and its children by the object name "Kelvara_Backend".
class KELVARA_EXPORT CDataBackend : public CMessageSender
{
    Q_OBJECT

    friend class TestCDataBackendLinks;

public:
    static const QString SYSPLUGIN_PATH;
    static const QString PLUGIN_PATH;
    static const QString XML_PATH;
    static const QString XML_TRANSLATIONS_PATH;
    static const QString XML_SUFFIX;
    static const QString PLUGIN_PREFIX;
    static const QString PLUGIN_EXTENSION;

    static CDataBackend *instance();
    ~CDataBackend() override;

    CKelvaraPlugin *activePlugin() const { return boundPlugin; }
    QList<CTreeModel *> models() const { return deviceModels; }
    QList<CFunctionalFeature> features() const { return deviceFeatures; }
    CDeviceDescription currentDescription() const { return description; }
    bool isDeviceActive() const { return deviceActive; }
    // The order number and parameter version the active device gave in the scan that found
    // it; empty for a device chosen by name.
    QString scannedOrderNumber() const { return scannedIdentification.value(0); }
    QString scannedParaVersion() const { return scannedIdentification.value(1); }

    // False when no master for the protocol exists afterwards, also when the change was
    // refused because the current master runs a firmware update.
    bool setComProtocol(ENUM_PROTOCOL_TYPE protocol);
    void setInterfaceSettings(const STRUCT_SERIAL_SETTINGS &settings);
    bool openInterface(ENUM_INTERFACE_TYPE type, const QString &portName, uchar address);
    bool openInterface(uchar address);
    bool closeInterface();
    bool isConnected() const;
    // The connection dropped without being closed and is being restored (TCP); this lasts
    // until a device that was active has been identified again on the returned connection.
    bool isLinkLost() const;
    QString portName() const;
    int currentInterfaceType() const;
    // Writes to the device still under way: one for each block not yet answered.
    int pendingWrites() const;

    CFunctionalFeature feature(int type) const;

    void loadDeviceFileNames();
    QStringList availableDevices() const;
    QString currentDevice() const;
    // Language to (text to translation) for the active description.
    QHash<QString, QHash<QString, QString>> translations() const;

    bool activateDeviceById(QString orderNumber, QString paraVersion, bool selected);
    bool activateDeviceByName(QString deviceId);
    // The known description that fits; an empty one, after a message, when none does.
    CDeviceDescription setupXmlData(QString orderNumber, QString paraVersion, QString name);
    bool activateDevice(QString orderNumber, QString paraVersion, bool selected);
    void setupFeatures();
    bool setupModels(QString fileName);
    bool deactivateDevice();
    void resetModels();

    void loadPlugins();
    void loadSysPlugins();
    bool activatePlugin(QString deviceId);
    void setupPlugin(QString deviceId);
    QString pluginName() const;
    CBaseWidget *deviceFront() const;
    QList<CBaseWidget *> pluginWidgets() const;
    QStringList getDeviceFlashNames(QString name) const;

signals:
    void interfaceReseted();
    void deviceActivated(QString name);
    void deviceDeactivated();
    void deviceChecked(bool state);
    void deviceConnected(bool state);
    void log(QString message);
    void dateTimeResponse(QByteArray data);
    void programDataResponse(QByteArray data);
    void errorLogResponse(QByteArray data);
    void ioMappingResponse(QByteArray data);
    void recordResponse(QByteArray data);
    void deviceAckResponse();
    void deviceNackResponse();
    void deviceIdCheck(QString productCode, QString firmwareVersion);
    void deviceIdRead(QString productCode, QString firmwareVersion);
    void firmwareUpdateStarted();
    void firmwareUpdateFinished(int result);
    void firmwareUpdateProgress(int percent);
    void dataRead();
    void dataWritten();
    // A TCP connection dropped (true) and came back or was closed (false).
    void linkLost(bool lost);
    // The master's: a request ended without its answer.
    void requestFailed(CRequest request, QString text);
    // The master's: the device refused a request.
    void requestRefused(CRequest request, QString text);

public slots:
    void scanDevice();
    void scanResponse(QStringList entries);
    void didResponse(QStringList entries);
    void startReadDidProcess();
    // The firmware update that keeps the parameters; returns when it has ended.
    void startUpdateFirmware(QString fileName, bool isBootLoader, bool withChecks);
    // The flash alone; returns when it has ended. Only a Modbus master flashes.
    void updateFirmware(QString fileName, bool withChecks);
    void abortUpdateFirmware();
    void resetInterface();
    void interfaceError();
    void readDid();
    void writeGotoBl(ushort modus);
    void cyclicReadPabChanged(bool state);
    void buildRequests(QList<CRequest> requests);
    void buildRequest(CRequest request);
    void setDeviceAddress(uchar address);

private slots:
    void dataResponse(QByteArray data);
    void checkDevice();
    void initializeDevice(bool state);
    void setupDevice();
    void parameterVersionRead();
    void deviceInfoRead();
    void interfaceLinkLost();
    void interfaceLinkRestored();
    void masterWarning(QString caption, QString message);
    void telegramWritten();
    void writeAcknowledged();

private:
    explicit CDataBackend(QObject *parent = nullptr);

    bool createInterface(ENUM_INTERFACE_TYPE type, const QString &portName);
    // Test seam: when set, it makes the transport of the type asked for; an object of the
    // type's own class (or a subclass) is expected, and a null result gives the real one.
    std::function<CBaseInterface *(ENUM_INTERFACE_TYPE type, QObject *parent)> interfaceFactory;
    void wireInterface();
    bool updateRunning() const;
    // Cuts the object off and deletes it later, once no nested wait of the backend that it
    // may lie under is on the stack any more.
    void release(QObject *object);
    void beginNestedWait();
    void endNestedWait();
    void deletePending();

    void readDeviceInfo();
    // Logs that a request made while the link is down is not sent.
    void refuseRequest(const CRequest &request);
    // Sends the scan's read of the identification registers, bypassing the connection check.
    void sendScanRequest();
    void endLinkLoss();
    // The transport's line is gone: a TCP link is being restored, any other is closed; told.
    void loseLink(CBaseInterface *lost);
    // A closed or newly opened connection is no lost one any more.
    void forgetLinkLoss();
    // The device on a returned connection is the active one, or its pages close.
    void identityChecked(const QStringList &entries);
    CTreeModel *deviceModel(const QString &name) const;
    // Hands the master's replies to a model (or chart model) of the device, now and from
    // every master made later while the device stays active.
    void connectReplies(QObject *model);
    void connectModelRequests(CTreeModel *model);

    static CDataBackend *Instance;

    CKelvaraPlugin *boundPlugin = nullptr;
    CProtocolMaster *master = nullptr;
    CBaseInterface *commInterface = nullptr;
    CXmlParser *parser = nullptr;
    CLog *logRelay = nullptr;
    QList<QObject *> sysPlugins;
    QList<QObject *> devicePlugins;
    QList<CTreeModel *> deviceModels;
    QList<CFunctionalFeature> deviceFeatures;
    QList<CDeviceDescription> knownDevices;
    STRUCT_SERIAL_SETTINGS serialSettings;
    CDeviceDescription description;
    QStringList scannedIdentification;
    bool deviceActive = false;
    // The interface reported its link lost, and it is not back or its device not yet identified.
    bool linkDown = false;
    // The connection is back and the active device's identification has been asked for.
    bool identityCheck = false;
    // The firmware update running in startUpdateFirmware; its one message covers a lost link.
    CUpdateProcess *updateProcess = nullptr;

    // The protocol the current master was made for; the master does not tell it.
    ENUM_PROTOCOL_TYPE masterProtocol = PROTOCOL_MODBUS_RTU;
    int nestedWaits = 0;
    QList<QPointer<QObject>> pendingRelease;
    // The device's parameter version arrived in a reply; the check follows once the reply
    // has been handed out, also when the value did not change.
    bool parameterVersionPending = false;
    QList<QPointer<QObject>> replyReceivers;
};
