#include "cdatabackend.h"

#include "cflasher.h"
#include "cglobals.h"
#include "clog.h"
#include "cmodbusmaster.h"
#include "cnfcinterface.h"
#include "cnfcmaster.h"
#include "cserialinterface.h"
#include "ctcpinterface.h"
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPluginLoader>
#include <QSerialPort>
#include <QTimer>

namespace {

constexpr quint8 FunctionReadDeviceId = 0x2B;
constexpr quint8 FunctionGotoBootloader = 0x57;
constexpr quint16 GotoBootloaderRegister = 0x5000;
constexpr quint16 GotoBootloaderLength = 2;
constexpr ushort GotoBootloader = 1;
constexpr ushort GotoApplication = 2;
// The serial port stays closed this long on a reset; it lies within the master's wait.
constexpr int SerialResetPauseMs = 1500;

// Every Qt plug-in of the folder that matches the filter, in file-name order regardless of
// case; files that cannot be loaded are skipped without a message.
QList<QObject *> loadLibraries(const QString &folder, const QString &filter, QObject *parent)
{
    QList<QObject *> instances;
    const QDir dir(QCoreApplication::applicationDirPath() + folder);
    const QStringList files = dir.entryList(QStringList{filter}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        auto *loader = new QPluginLoader(dir.absolutePath() + QLatin1Char('/') + file, parent);
        if (QObject *instance = loader->instance())
            instances.append(instance);
    }
    return instances;
}

} // namespace

const QString CDataBackend::SYSPLUGIN_PATH = QStringLiteral("/libs");
const QString CDataBackend::PLUGIN_PATH = QStringLiteral("/plugins");
const QString CDataBackend::XML_PATH = QStringLiteral("/xml");
const QString CDataBackend::XML_TRANSLATIONS_PATH = CDataBackend::XML_PATH + QStringLiteral("/translations");
const QString CDataBackend::XML_SUFFIX = QStringLiteral(".xml");
const QString CDataBackend::PLUGIN_PREFIX = QString();
const QString CDataBackend::PLUGIN_EXTENSION = QStringLiteral("so");

CDataBackend *CDataBackend::Instance = nullptr;

CDataBackend *CDataBackend::instance()
{
    if (!Instance)
        Instance = new CDataBackend;
    return Instance;
}

CDataBackend::CDataBackend(QObject *parent)
    : CMessageSender(parent)
{
    setObjectName(QStringLiteral("Kelvara_Backend"));
    parser = new CXmlParser;
    logRelay = new CLog(this);
    serialSettings.baudRate = QSerialPort::Baud115200;
    serialSettings.parity = QSerialPort::EvenParity;
    serialSettings.flowControl = QSerialPort::NoFlowControl;
    serialSettings.dataBits = QSerialPort::Data8;
    serialSettings.stopBits = QSerialPort::OneStop;
    loadDeviceFileNames();
    loadSysPlugins();
    loadPlugins();
    connect(this, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    connect(logRelay, SIGNAL(logMessage(QString)), this, SIGNAL(log(QString)));
    connect(this, SIGNAL(deviceIdCheck(QString,QString)), this, SIGNAL(deviceIdRead(QString,QString)));
}

CDataBackend::~CDataBackend()
{
    delete parser;
}

bool CDataBackend::setComProtocol(ENUM_PROTOCOL_TYPE protocol)
{
    if (master && masterProtocol == protocol)
        return true;
    // The flasher's loop runs inside the master; the master must outlive it.
    if (updateRunning())
        return false;
    if (master) {
        CProtocolMaster *old = master;
        master = nullptr;
        release(old);
    }
    closeInterface();

    switch (protocol) {
    case PROTOCOL_MODBUS_RTU:
    case PROTOCOL_MODBUS_TCP: {
        auto *modbus = new CModbusMaster(protocol, this);
        connect(modbus, SIGNAL(firmwareUpdateStarted()), this, SIGNAL(firmwareUpdateStarted()));
        connect(modbus, SIGNAL(firmwareUpdateFinished(int)), this, SIGNAL(firmwareUpdateFinished(int)));
        connect(modbus, SIGNAL(firmwareUpdateProgress(int)), this, SIGNAL(firmwareUpdateProgress(int)));
        connect(modbus, SIGNAL(resetInterfaceInitiated()), this, SLOT(resetInterface()));
        connect(this, SIGNAL(interfaceReseted()), modbus, SIGNAL(resetInterfaceFinished()));
        master = modbus;
        break;
    }
    case PROTOCOL_NFC:
        master = new CNfcMaster(this);
        break;
    default:
        return false;
    }
    masterProtocol = protocol;

    connect(master, SIGNAL(warningMessage(QString,QString)), this, SIGNAL(warningMessage(QString,QString)));
    connect(master, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    connect(master, SIGNAL(dataResponse(QByteArray)), this, SLOT(dataResponse(QByteArray)));
    connect(master, SIGNAL(programDataResponse(QByteArray)), this, SIGNAL(programDataResponse(QByteArray)));
    connect(master, SIGNAL(recordResponse(QByteArray)), this, SIGNAL(recordResponse(QByteArray)));
    connect(master, SIGNAL(ack()), this, SIGNAL(deviceAckResponse()));
    connect(master, SIGNAL(nack()), this, SIGNAL(deviceNackResponse()));
    return true;
}

void CDataBackend::setInterfaceSettings(const STRUCT_SERIAL_SETTINGS &settings)
{
    serialSettings = settings;
}

bool CDataBackend::openInterface(ENUM_INTERFACE_TYPE type, const QString &portName, uchar address)
{
    if (commInterface && commInterface->type == type) {
        if (isConnected())
            return true;
        // A reopen goes to the port asked for now, not to the one of the first opening.
        if (!portName.isEmpty())
            commInterface->setPortName(portName);
        return openInterface(address);
    }
    if (commInterface)
        closeInterface();
    if (!createInterface(type, portName))
        return false;
    wireInterface();
    return openInterface(address);
}

bool CDataBackend::openInterface(uchar address)
{
    if (master)
        master->reset();
    if (!commInterface)
        return false;

    QPointer<CBaseInterface> opening = commInterface;
    beginNestedWait();
    const bool opened = opening->openPort();
    endNestedWait();
    // The wait for the connection runs the event loop: the interface may have been closed.
    if (!opening || opening != commInterface)
        return false;

    const bool nfc = opening->type == INTERFACE_NFC;
    if (!opened) {
        if (nfc) {
            emit logMessage(tr("Could not connect nfc interface."));
            return false;
        }
        emit logMessage(tr("Could not connect interface %1.").arg(opening->portName()));
        closeInterface();
        return false;
    }
    if (nfc)
        emit logMessage(tr("Interface activated. Wait for device."));
    else
        emit logMessage(tr("Interface %1 connected.").arg(opening->portName()));
    if (master)
        master->setDeviceAddress(address);
    return true;
}

bool CDataBackend::closeInterface()
{
    if (commInterface) {
        if (commInterface->isPortOpen()) {
            if (commInterface->type == INTERFACE_NFC) {
                emit logMessage(tr("NFC interface deactivated."));
                emit deviceConnected(false);
            } else {
                emit logMessage(tr("Interface %1 disconnected.").arg(commInterface->portName()));
            }
        }
        CBaseInterface *old = commInterface;
        commInterface = nullptr;
        release(old);
    }
    if (master)
        master->reset();
    return true;
}

bool CDataBackend::isConnected() const
{
    if (!commInterface || !commInterface->isPortOpen())
        return false;
    if (commInterface->type == INTERFACE_NFC)
        return static_cast<CNfcInterface *>(commInterface)->isTargetConnected();
    return true;
}

QString CDataBackend::portName() const
{
    return commInterface ? commInterface->portName() : QString();
}

int CDataBackend::currentInterfaceType() const
{
    return commInterface ? commInterface->type : INTERFACE_NONE;
}

CFunctionalFeature CDataBackend::feature(int type) const
{
    for (const CFunctionalFeature &candidate : deviceFeatures) {
        if (candidate.type == type)
            return candidate;
    }
    return CFunctionalFeature();
}

void CDataBackend::loadDeviceFileNames()
{
    const QDir dir(QCoreApplication::applicationDirPath() + XML_PATH);
    const QStringList files = dir.entryList(QStringList{QLatin1Char('*') + XML_SUFFIX}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        if (parser->readFileDeviceId(dir.absoluteFilePath(file)))
            knownDevices.append(parser->description);
    }
}

QStringList CDataBackend::availableDevices() const
{
    QStringList ids;
    for (const CDeviceDescription &known : knownDevices) {
        if (!known.name.isEmpty())
            ids.append(CGlobals::createDeviceIdString(known.name, known.orderNumber, known.paraVersion));
    }
    return ids;
}

void CDataBackend::loadPlugins()
{
    devicePlugins = loadLibraries(PLUGIN_PATH, PLUGIN_PREFIX + QStringLiteral("plugin_*.") + PLUGIN_EXTENSION, this);
}

void CDataBackend::loadSysPlugins()
{
    sysPlugins = loadLibraries(SYSPLUGIN_PATH, QStringLiteral("*.") + PLUGIN_EXTENSION, this);
}

bool CDataBackend::activatePlugin(QString deviceId)
{
    // The fallback plug-in only answers for the default id, so it is asked in a pass of its own.
    for (const QString &id : {deviceId, CGlobals::PluginIdDefault}) {
        for (QObject *instance : qAsConst(devicePlugins)) {
            auto *plugin = qobject_cast<CKelvaraPlugin *>(instance);
            if (plugin && plugin->supportsDevice(id)) {
                boundPlugin = plugin;
                return true;
            }
        }
    }
    return false;
}

void CDataBackend::setupPlugin(QString deviceId)
{
    if (boundPlugin)
        boundPlugin->setup(this, deviceId);
}

QString CDataBackend::pluginName() const
{
    return boundPlugin ? boundPlugin->pluginName() : QString();
}

CBaseWidget *CDataBackend::deviceFront() const
{
    return boundPlugin ? boundPlugin->deviceFront() : nullptr;
}

QList<CBaseWidget *> CDataBackend::pluginWidgets() const
{
    return boundPlugin ? boundPlugin->pluginWidgets() : QList<CBaseWidget *>();
}

QStringList CDataBackend::getDeviceFlashNames(QString name) const
{
    return boundPlugin ? boundPlugin->deviceFlashNames(name) : QStringList{name};
}

void CDataBackend::resetInterface()
{
    if (!commInterface)
        return;
    QPointer<CBaseInterface> resetting = commInterface;
    beginNestedWait();
    switch (resetting->type) {
    case INTERFACE_SERIAL: {
        if (resetting->isPortOpen())
            resetting->closePort();
        QEventLoop pause;
        QTimer::singleShot(SerialResetPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
        // Anything may have run during the pause, a close of the interface included.
        if (resetting && resetting == commInterface && !resetting->isPortOpen())
            resetting->openPort();
        break;
    }
    case INTERFACE_NFC:
        resetting->closePort();
        resetting->openPort();
        break;
    default:
        break;
    }
    emit interfaceReseted();
    endNestedWait();
}

void CDataBackend::interfaceError()
{
    if (isConnected())
        closeInterface();
}

void CDataBackend::readDid()
{
    CRequest request;
    request.type = REQUEST_READ_DEVICE_ID;
    request.functionCode = FunctionReadDeviceId;
    buildRequest(request);
}

void CDataBackend::writeGotoBl(ushort modus)
{
    CRequest request;
    if (modus == GotoBootloader)
        request.type = REQUEST_GOTO_BOOTLOADER;
    else if (modus == GotoApplication)
        request.type = REQUEST_GOTO_APPLICATION;
    request.functionCode = FunctionGotoBootloader;
    request.writeAddress = GotoBootloaderRegister;
    request.writeLength = GotoBootloaderLength;
    request.data.append(char(modus & 0xFF));
    request.data.append(char(modus >> 8));
    buildRequest(request);
}

void CDataBackend::cyclicReadPabChanged(bool state)
{
    if (state || !master || !isConnected())
        return;
    master->clearRequests(REQUEST_READ_PAB);
}

void CDataBackend::buildRequests(QList<CRequest> requests)
{
    if (master && isConnected())
        master->buildRequests(requests);
}

void CDataBackend::buildRequest(CRequest request)
{
    if (master && isConnected())
        master->buildRequest(request);
}

void CDataBackend::setDeviceAddress(uchar address)
{
    if (master)
        master->setDeviceAddress(address);
}

void CDataBackend::dataResponse(QByteArray data)
{
    if (data.size() < 2)
        return;
    const uint address = (uint(uchar(data.at(0))) << 8) | uchar(data.at(1));
    data.remove(0, 2);

    using Relay = void (CDataBackend::*)(QByteArray);
    const struct {
        CFunctionalFeature::ENUM_FEATURE_TYPE type;
        Relay relay;
    } routes[] = {
        {CFunctionalFeature::FEATURE_IO_MAPPING, &CDataBackend::ioMappingResponse},
        {CFunctionalFeature::FEATURE_RTC, &CDataBackend::dateTimeResponse},
        {CFunctionalFeature::FEATURE_ERROR_LOG, &CDataBackend::errorLogResponse},
    };
    for (const auto &route : routes) {
        const CFunctionalFeature candidate = feature(route.type);
        if (candidate.type != route.type)
            continue;
        QVariant value = candidate.value(CFunctionalFeature::Feature_Attribute_Addr_RD,
                                         CFunctionalFeature::Feature_Base_Key);
        if (!value.isValid())
            value = candidate.value(CFunctionalFeature::Feature_Attribute_Addr_RW,
                                    CFunctionalFeature::Feature_Base_Key);
        if (!value.isValid())
            continue;
        if (value.toUInt() == address) {
            emit(this->*route.relay)(data);
            return;
        }
    }
}

bool CDataBackend::createInterface(ENUM_INTERFACE_TYPE type, const QString &portName)
{
    switch (type) {
    case INTERFACE_SERIAL: {
        auto *serial = new CSerialInterface(this);
        const STRUCT_SERIAL_SETTINGS settings = boundPlugin ? boundPlugin->serialSettings() : serialSettings;
        serial->setPortName(portName);
        serial->setBaudRate(QSerialPort::BaudRate(settings.baudRate));
        serial->setFlowControl(QSerialPort::FlowControl(settings.flowControl));
        serial->setParity(QSerialPort::Parity(settings.parity));
        serial->setDataBits(QSerialPort::DataBits(settings.dataBits));
        serial->setStopBits(QSerialPort::StopBits(settings.stopBits));
        commInterface = serial;
        return true;
    }
    case INTERFACE_TCP:
        commInterface = new CTcpInterface(this);
        commInterface->setPortName(portName);
        return true;
    case INTERFACE_NFC: {
        auto *nfc = new CNfcInterface(this);
        connect(nfc, SIGNAL(adapterError()), this, SLOT(resetInterface()));
        connect(nfc, SIGNAL(targetConnectionChanged(bool)), this, SIGNAL(deviceConnected(bool)));
        if (master) {
            connect(nfc, SIGNAL(targetConnectionChanged(bool)), master, SLOT(targetConnected(bool)));
            connect(nfc, SIGNAL(ndefRecordsRead(NdefRecordList)), master, SLOT(ndefRecordsRead(NdefRecordList)));
            connect(master, SIGNAL(readNdefMessages()), nfc, SLOT(readNdefMessages()));
        }
        commInterface = nfc;
        return true;
    }
    default:
        return false;
    }
}

void CDataBackend::wireInterface()
{
    // Both carry pointers valid only during the emission: direct connections.
    if (master) {
        connect(commInterface, SIGNAL(dataRead(const char*,int)), master,
                SLOT(resolveResponse(const char*,int)), Qt::DirectConnection);
        connect(master, SIGNAL(write(const char*,int)), commInterface, SLOT(sendData(const char*,int)),
                Qt::DirectConnection);
    }
    connect(commInterface, SIGNAL(dataRead(const char*,int)), this, SIGNAL(dataRead()));
    connect(commInterface, SIGNAL(dataWritten()), this, SIGNAL(dataWritten()));
    connect(commInterface, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    connect(commInterface, SIGNAL(errorMessage(QString,QString)), this, SIGNAL(errorMessage(QString,QString)));
    connect(commInterface, SIGNAL(warningMessage(QString,QString)), this, SIGNAL(warningMessage(QString,QString)));
    connect(commInterface, SIGNAL(infoMessage(QString,QString)), this, SIGNAL(infoMessage(QString,QString)));
}

bool CDataBackend::updateRunning() const
{
    const CFlasher *flasher = master ? master->findChild<CFlasher *>() : nullptr;
    return flasher && flasher->isRunning();
}

void CDataBackend::release(QObject *object)
{
    // End the object's own waits first, so that none of them is on the stack when it goes.
    if (auto *transport = qobject_cast<CBaseInterface *>(object))
        transport->closePort();
    if (auto *modbus = qobject_cast<CModbusMaster *>(object))
        emit modbus->resetInterfaceFinished();
    if (auto *protocol = qobject_cast<CProtocolMaster *>(object))
        protocol->reset();
    object->disconnect();
    disconnect(this, nullptr, object, nullptr);
    if (master)
        disconnect(master, nullptr, object, nullptr);
    if (commInterface)
        disconnect(commInterface, nullptr, object, nullptr);
    if (nestedWaits > 0)
        pendingRelease.append(object);
    else
        object->deleteLater();
}

void CDataBackend::beginNestedWait()
{
    ++nestedWaits;
}

void CDataBackend::endNestedWait()
{
    if (--nestedWaits > 0)
        return;
    const QList<QPointer<QObject>> released = pendingRelease;
    pendingRelease.clear();
    for (const QPointer<QObject> &object : released) {
        if (object)
            object->deleteLater();
    }
}
