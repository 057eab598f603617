/*
 * Joins one protocol master, one transport and one device description into a session: requests
 * from the data models go to the master, which writes them through the transport, and the answers
 * come back to the models as signals. The protocol has to be set before an interface is opened,
 * because the two are wired together when the interface is created. A scan or a selection then
 * picks a description, builds its models and binds a plug-in. Several calls run a nested event
 * loop, during which members such as commInterface can change; a wait counter and a list of
 * released objects put off deletion until those loops have returned. A lost TCP link keeps the
 * session and identifies the device again on return, while a loss on another transport closes the
 * interface.
 */
#include "cdatabackend.h"

#include "buildsettings.h"
#include "cbluetoothinterface.h"
#include "ccheckdidprocess.h"
#include "cchartmodel.h"
#include "celementmap.h"
#include "cflasher.h"
#include "cglobals.h"
#include "clog.h"
#include "cmodbusmaster.h"
#include "cnestedloop.h"
#include "cnfcinterface.h"
#include "cnfcmaster.h"
#include "cserialinterface.h"
#include "ctcpinterface.h"
#include "ctreemodel.h"
#include "cupdateprocess.h"
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>

namespace {

constexpr quint8 FunctionReadDeviceId = 0x2B;
constexpr quint8 FunctionGotoBootloader = 0x57;
constexpr quint16 GotoBootloaderRegister = 0x5000;
// writeGotoBl() appends exactly this many data bytes; the two have to change together.
constexpr quint16 GotoBootloaderLength = 2;
constexpr ushort GotoBootloader = 1;
constexpr ushort GotoApplication = 2;
// The serial port stays closed this long on a reset; it lies within the master's wait.
constexpr int SerialResetPauseMs = 1500;
// Results of configuring the Bluetooth bridge's UART.
constexpr int BridgeConfigureFailed = 1;
constexpr int BridgeReconfigured = 2;

// A scan reads the identification registers: order number and parameter version.
constexpr quint8 FunctionReadHolding = 0x03;
constexpr quint16 ScanRegister = 0x0400;
constexpr quint16 ScanLength = 20;
// Over NFC the tag's order number block and its version block.
constexpr quint16 NfcScanOrderLength = 16;
constexpr quint16 NfcScanVersionAddress = 128;
constexpr quint16 NfcScanVersionLength = 6;
// A device that reports this parameter version cannot be checked.
constexpr char NoParameterVersion[] = "0.00";

// Every Qt plug-in of the folder that matches the filter, in file-name order regardless of
// case; files that cannot be loaded are skipped without a message.
QList<QObject *> loadLibraries(const QString &folder, const QString &filter, QObject *parent)
{
    // A folder that does not exist gives an empty file list and so an empty result. The loaders
    // become children of the given parent, and since a QPluginLoader does not unload its library
    // when it is destroyed, the instances do not depend on the loaders staying alive.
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

// The transport of class T, or what the test seam made in its place; null when the seam's
// object is not a T.
template<class T, class Factory>
T *makeInterface(const Factory &factory, ENUM_INTERFACE_TYPE type, QObject *parent)
{
    // A missing factory and a factory that returns null are treated alike: the real transport is
    // built. Null comes back to createInterface() just when the factory made an object of another
    // class, which is deleted here because nobody else would own it.
    CBaseInterface *made = factory ? factory(type, parent) : nullptr;
    if (!made)
        return new T(parent);
    if (auto *typed = qobject_cast<T *>(made))
        return typed;
    delete made;
    return nullptr;
}

// Numbers, versions and times: the items whose editor keeps to the description's range.
bool hasEditedRange(const CItem *item)
{
    switch (item->type()) {
    case CItem::TYPE_VERSION16_T:
    case CItem::TYPE_VERSION32_T:
    case CItem::TYPE_CHAR_TIME15_T:
    case CItem::TYPE_SHORT_TIME15_T:
    case CItem::TYPE_LONG_TIME15_T:
        return true;
    default:
        return item->isNumber();
    }
}

// Value items a user could edit whose description range is inverted: no editor can keep
// their value, so they are left as the device holds them.
QStringList itemsWithUnusableRange(const QList<CTreeModel *> &models)
{
    QStringList names;
    for (const CTreeModel *model : models) {
        for (const CItem *item : model->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively)) {
            // A range with a single value is still usable: minimum 5 and maximum 5 passes, minimum
            // 6 and maximum 5 is listed.
            if (hasEditedRange(item) && item->min() > item->max())
                names << QStringLiteral("%1 (%2)").arg(item->extendedCaption(), item->objectName());
        }
    }
    return names;
}

} // namespace

const QString CDataBackend::SYSPLUGIN_PATH = QStringLiteral("/libs");
const QString CDataBackend::PLUGIN_PATH = QStringLiteral("/plugins");
const QString CDataBackend::XML_PATH = QStringLiteral("/xml");
// Built from XML_PATH while the program starts. Statics of one source file are initialized in the
// order they are defined, so XML_PATH has to stay above this line; otherwise the path would be put
// together from a string that does not exist yet.
const QString CDataBackend::XML_TRANSLATIONS_PATH = CDataBackend::XML_PATH + QStringLiteral("/translations");
const QString CDataBackend::XML_SUFFIX = QStringLiteral(".xml");
const QString CDataBackend::PLUGIN_PREFIX = QString();
const QString CDataBackend::PLUGIN_EXTENSION = QStringLiteral("so");

CDataBackend *CDataBackend::Instance = nullptr;

CDataBackend *CDataBackend::instance()
{
    // Instance is set only after the constructor has returned. Code that runs inside the
    // constructor must therefore not call instance(), as that would start building another
    // backend. There is no lock either: the first call must not race with one from another thread.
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
    // These defaults hold until setInterfaceSettings() replaces them. They are used for a serial
    // port opened while no plug-in is bound; a bound plug-in brings settings of its own in
    // createInterface().
    serialSettings.baudRate = QSerialPort::Baud115200;
    serialSettings.parity = QSerialPort::EvenParity;
    serialSettings.flowControl = QSerialPort::NoFlowControl;
    serialSettings.dataBits = QSerialPort::Data8;
    serialSettings.stopBits = QSerialPort::OneStop;
    loadDeviceFileNames();
    loadSysPlugins();
    loadPlugins();
    // The relay is connected after the loading above, so a log message sent directly from one of
    // those calls would not reach it. loadDeviceFileNames() therefore puts its report off with a
    // timer.
    connect(this, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    connect(logRelay, SIGNAL(logMessage(QString)), this, SIGNAL(log(QString)));
    // Passes an identification on to the outside. startReadDidProcess() cuts this link while its
    // own check runs and restores it afterwards, so signal and target here have to match the ones
    // named there.
    connect(this, SIGNAL(deviceIdCheck(QString,QString)), this, SIGNAL(deviceIdRead(QString,QString)));
    // First among the receivers: a failed check ends the device before anyone else hears of it.
    connect(this, SIGNAL(deviceChecked(bool)), this, SLOT(initializeDevice(bool)));
    // Emitted from inside the code that ran the last wait: deleteLater then waits until that
    // code has returned to the event loop.
    connect(CNestedLoop::notifier(), &CNestedLoop::allEnded, this, [this] {
        // Above zero, a method of this class that began a wait is still on the stack. Its
        // endNestedWait() then does the deletion, so nothing is missed by leaving it here.
        if (nestedWaits == 0)
            deletePending();
    });
}

CDataBackend::~CDataBackend()
{
    // The parser was created without a parent, unlike logRelay, so the clean-up of child objects
    // does not reach it.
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
        // The member is cleared before the old master is released. Whatever release() sets off,
        // such as the end of a wait or a last signal, then finds no master instead of one that is
        // about to go.
        CProtocolMaster *old = master;
        master = nullptr;
        release(old);
    }
    // The transport was wired to the master that has just been released. If it stayed,
    // openInterface() would find a connected interface of the same type, return true at once and
    // leave the new master without a connection to it.
    closeInterface();

    switch (protocol) {
    case PROTOCOL_MODBUS_RTU:
    case PROTOCOL_MODBUS_TCP: {
        auto *modbus = new CModbusMaster(protocol, this);
        connect(modbus, SIGNAL(firmwareUpdateStarted()), this, SIGNAL(firmwareUpdateStarted()));
        connect(modbus, SIGNAL(firmwareUpdateFinished(int)), this, SIGNAL(firmwareUpdateFinished(int)));
        connect(modbus, SIGNAL(firmwareUpdateProgress(int)), this, SIGNAL(firmwareUpdateProgress(int)));
        // A reset makes a round trip: the master asks with resetInterfaceInitiated,
        // resetInterface() closes and reopens the port, and interfaceReseted comes back to the
        // master as resetInterfaceFinished.
        connect(modbus, SIGNAL(resetInterfaceInitiated()), this, SLOT(resetInterface()));
        connect(this, SIGNAL(interfaceReseted()), modbus, SIGNAL(resetInterfaceFinished()));
        master = modbus;
        break;
    }
    case PROTOCOL_NFC:
        master = new CNfcMaster(this);
        // A tag that has been read starts a scan.
        connect(master, SIGNAL(targetConnectionChanged(bool)), this, SLOT(scanDevice()));
        break;
    // By now the former master and interface are gone, so after this false the backend has
    // neither; a valid protocol has to be set before requests can go out again.
    default:
        return false;
    }
    masterProtocol = protocol;

    connect(master, SIGNAL(warningMessage(QString,QString)), this, SLOT(masterWarning(QString,QString)));
    connect(master, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    connect(master, SIGNAL(scanResponse(QStringList)), this, SLOT(scanResponse(QStringList)));
    connect(master, SIGNAL(didResponse(QStringList)), this, SLOT(didResponse(QStringList)));
    // This slot serves the special features alone. The models receive the same signal over
    // connections of their own, made in connectReplies() or in the loop below.
    connect(master, SIGNAL(dataResponse(QByteArray)), this, SLOT(dataResponse(QByteArray)));
    connect(master, SIGNAL(programDataResponse(QByteArray)), this, SIGNAL(programDataResponse(QByteArray)));
    connect(master, SIGNAL(recordResponse(QByteArray)), this, SIGNAL(recordResponse(QByteArray)));
    connect(master, SIGNAL(ack()), this, SIGNAL(deviceAckResponse()));
    connect(master, SIGNAL(nack()), this, SIGNAL(deviceNackResponse()));
    connect(master, SIGNAL(requestFailed(CRequest,QString)), this, SIGNAL(requestFailed(CRequest,QString)));
    connect(master, SIGNAL(requestRefused(CRequest,QString)), this, SIGNAL(requestRefused(CRequest,QString)));
    connect(master, SIGNAL(ack()), this, SLOT(writeAcknowledged()));
    // The models of an active device were built with the old master; the new one answers them.
    for (const QPointer<QObject> &model : qAsConst(replyReceivers)) {
        if (model)
            connect(master, SIGNAL(dataResponse(QByteArray)), model, SLOT(newMultipleData(QByteArray)));
    }
    return true;
}

void CDataBackend::setInterfaceSettings(const STRUCT_SERIAL_SETTINGS &settings)
{
    // Nothing is passed to an interface that exists already. The settings are read in
    // createInterface(), so they take effect with the next serial interface that is built, not
    // with a mere reopen of the present one.
    serialSettings = settings;
}

bool CDataBackend::openInterface(ENUM_INTERFACE_TYPE type, const QString &portName, uchar address)
{
    // An interface of the same type that is connected is kept as it stands, and neither the port
    // name nor the address given here is looked at. A caller that wants another port has to call
    // closeInterface() first.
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
    // Wiring comes before opening: openPort() can run the event loop, and data, messages or a link
    // loss that arrive during it need their receivers already.
    wireInterface();
    return openInterface(address);
}

bool CDataBackend::openInterface(uchar address)
{
    // Requests left over from an earlier connection are dropped, so that they do not go out to
    // whatever answers on the new one.
    if (master)
        master->reset();
    if (!commInterface)
        return false;

    QPointer<CBaseInterface> opening = commInterface;
    // While the counter is above zero, release() sets objects aside instead of deleting them. A
    // closeInterface() that runs during openPort() therefore cannot take away the transport whose
    // method is still on the stack.
    beginNestedWait();
    const bool opened = opening->openPort();
    endNestedWait();
    // The wait for the connection runs the event loop: the interface may have been closed.
    if (!opening || opening != commInterface)
        return false;

    const bool nfc = opening->type == INTERFACE_NFC;
    if (!opened) {
        // An NFC interface that could not be opened stays in commInterface, so the next attempt
        // reuses the same object. The other types are closed below and built anew at the next
        // attempt.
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
    // A connection opened anew ends a loss that was being restored.
    forgetLinkLoss();

    if (opening->type == INTERFACE_BLUETOOTH) {
        const QString name = opening->portName();
        beginNestedWait();
        const int configured = opening->configurePort();
        endNestedWait();
        if (!opening || opening != commInterface)
            return false;
        // A failed or a new UART setting is told whether the link survived it or not: a module
        // restarting into its new setting drops the link before the answer is looked at.
        if (configured == BridgeConfigureFailed) {
            emit logMessage(tr("Could not configure interface %1!").arg(name));
            closeInterface();
            emit errorMessage(tr("Reset Interface"),
                              tr("Could not configure the wireless interface and establish device connection!"));
            return false;
        }
        // The module takes its new UART settings only with a new link, which the user makes.
        if (configured == BridgeReconfigured) {
            emit logMessage(tr("Configured interface %1 successfully.").arg(name));
            emit warningMessage(tr("Reset Interface"),
                                tr("Configured the wireless interface successfully. Reconnect the wireless "
                                   "module manually in the Windows settings menu!"));
            closeInterface();
            return false;
        }
        // A link lost during the configuration leaves nothing to talk through.
        if (!opening->isPortOpen()) {
            emit logMessage(tr("Could not connect interface %1.").arg(name));
            closeInterface();
            return false;
        }
    }

    if (master)
        master->setDeviceAddress(address);
    // closeInterface() leaves the device active. After a reopen its information is read once more,
    // so that checkDevice() can compare what is connected now with the description in use.
    if (deviceActive)
        readDeviceInfo();
    return true;
}

bool CDataBackend::closeInterface()
{
    if (commInterface) {
        if (commInterface->isPortOpen()) {
            if (commInterface->type == INTERFACE_NFC) {
                emit logMessage(tr("NFC interface deactivated."));
                emit deviceConnected(false);
                // Stopping the reader drops a tag on it; that is the same news once more.
                disconnect(commInterface, SIGNAL(targetConnectionChanged(bool)), this,
                           SIGNAL(deviceConnected(bool)));
            } else {
                emit logMessage(tr("Interface %1 disconnected.").arg(commInterface->portName()));
                if (commInterface->type == INTERFACE_BLUETOOTH)
                    emit deviceConnected(false);
            }
        }
        // commInterface is cleared before release() closes the port. A signal sent while the port
        // closes then meets a null member: interfaceLinkLost() ignores it and isConnected()
        // already answers false.
        CBaseInterface *old = commInterface;
        commInterface = nullptr;
        release(old);
    }
    if (master)
        master->reset();
    forgetLinkLoss();
    // Also true when nothing was open, so callers may close without asking first.
    return true;
}

void CDataBackend::forgetLinkLoss()
{
    identityCheck = false;
    // linkLost(false) is sent only when a loss was announced before, so receivers see it as the
    // counterpart of an earlier linkLost(true). The flag is cleared before the signal, because a
    // receiver may ask isLinkLost() or isConnected() straight away.
    if (linkDown) {
        linkDown = false;
        emit linkLost(false);
    }
}

bool CDataBackend::isLinkLost() const
{
    // The interface is asked for as well because closeInterface() clears commInterface some steps
    // before forgetLinkLoss() clears the flag. In between, a closed connection must not pass for
    // one that is being restored.
    return linkDown && commInterface;
}

void CDataBackend::interfaceLinkLost()
{
    // sender() is null when this is called as a plain method, so it works only through a signal.
    // resetInterface(), which finds a loss by itself, calls loseLink() directly for that reason.
    auto *lost = qobject_cast<CBaseInterface *>(sender());
    if (!lost || lost != commInterface)
        return;
    loseLink(lost);
}

void CDataBackend::loseLink(CBaseInterface *lost)
{
    // What was under way is gone with the link; its answers would never come.
    const bool pending = master && master->hasPendingUserRequest();
    // Whether a user request was pending had to be asked before this reset, which drops the
    // requests in question.
    if (master)
        master->reset();
    const QString name = lost->portName();
    // TCP keeps its interface object, the device and the models. With linkDown set, isConnected()
    // answers false, so buildRequest() and buildRequests() refuse new requests until endLinkLoss()
    // or identityChecked() clears the flag.
    if (lost->type == INTERFACE_TCP) {
        linkDown = true;
        identityCheck = false;
        emit logMessage(tr("Connection to %1 lost. Reconnecting...").arg(name));
        emit linkLost(true);
        // At most one message is shown for the loss. A running update is told and reports it
        // itself; otherwise the user is warned when a request of theirs was cut off. A link lost
        // while idle leaves just the log line and the linkLost signal.
        if (updateProcess)
            updateProcess->noteLinkLost(name);
        else if (pending)
            emit warningMessage(tr("Device communication"),
                                tr("Connection to %1 lost. The request was not completed; the connection is "
                                   "being restored.")
                                    .arg(name));
        return;
    }
    emit logMessage(tr("Connection to %1 lost.").arg(name));
    closeInterface();
    // closeInterface() sends this for NFC and Bluetooth, and only if the port still counts as
    // open. A serial port, or one that is already closed, is reported here, so a receiver may hear
    // the same news twice.
    emit deviceConnected(false);
    if (updateProcess) {
        updateProcess->noteLinkLost(name);
        return;
    }
    emit warningMessage(tr("Device communication"),
                        tr("Connection to %1 lost. The interface has been closed.").arg(name));
}

void CDataBackend::interfaceLinkRestored()
{
    if (sender() != commInterface || !linkDown)
        return;
    // Another device may answer on the returned connection: nothing of the user's goes out
    // before the active device has been identified there again, as a scan does.
    if (deviceActive && master) {
        // From here scanResponse() and masterWarning() hand the outcome to identityChecked()
        // instead of activating a device or showing a warning. linkDown stays set meanwhile, so
        // other requests are still refused.
        identityCheck = true;
        master->reset();
        sendScanRequest();
        return;
    }
    endLinkLoss();
}

void CDataBackend::endLinkLoss()
{
    // Both flags are cleared before the signal: a receiver that reacts to linkLost(false) with a
    // request then finds isConnected() true again.
    linkDown = false;
    identityCheck = false;
    emit logMessage(tr("Connection to %1 restored.").arg(portName()));
    emit linkLost(false);
}

void CDataBackend::identityChecked(const QStringList &entries)
{
    // The size is tested first, so an empty or one-entry list ends as a mismatch before at() is
    // reached. An empty order number in the description is ruled out too, since a text starts with
    // an empty mask whatever it holds. The order number needs to begin with the mask, but the
    // version has to be equal as text.
    const bool same = entries.size() >= 2 && !description.orderNumber.isEmpty()
                      && entries.at(0).startsWith(CGlobals::orderNumberMask(description.orderNumber))
                      && entries.at(1) == description.paraVersion;
    if (same) {
        endLinkLoss();
        return;
    }
    // The link is usable, but not for the pages of the device that went: they close.
    const QString text = tr("Connection to %1 restored, but the device '%2' no longer answers there.\nIts pages "
                            "have been closed; scan for the device again.")
                             .arg(portName(), description.name);
    linkDown = false;
    identityCheck = false;
    emit logMessage(text);
    // This clears the description, which is why the text with the device's name was put together
    // before. It also runs before linkLost(false), so receivers of that signal no longer find the
    // old device active.
    deactivateDevice();
    emit linkLost(false);
    emit warningMessage(tr("Device communication"), text);
}

void CDataBackend::masterWarning(QString caption, QString message)
{
    // The identification read of a returned connection failed (no or a refused answer): that
    // is the check's result, told once by it.
    if (identityCheck) {
        // The empty list can match no description, so a read that failed is handled like a
        // different device: the old pages close and one warning tells why.
        identityChecked(QStringList());
        return;
    }
    // A running update ends with one message that names its cause; the failed requests that
    // led there are in the log already.
    if (updateProcess)
        return;
    emit warningMessage(caption, message);
}

void CDataBackend::telegramWritten()
{
    // A write lights the send indicator when the device took it, not when it went out.
    if (!master || !CProtocolMaster::isWriteRequest(master->currentRequestType()))
        emit dataWritten();
}

void CDataBackend::writeAcknowledged()
{
    emit dataWritten();
}

int CDataBackend::pendingWrites() const
{
    return master ? master->pendingWrites() : 0;
}

bool CDataBackend::isConnected() const
{
    // A returned connection counts once its device has been identified again.
    if (!commInterface || !commInterface->isPortOpen() || linkDown)
        return false;
    // An open reader without a tag is no connection. Requests are then dropped in buildRequest(),
    // and closeInterface() asks for the open port instead of calling this method, so that the
    // reader is shut down even when no tag lies on it.
    if (commInterface->type == INTERFACE_NFC) {
        const auto *nfc = qobject_cast<const CNfcInterface *>(commInterface);
        return nfc && nfc->isTargetConnected();
    }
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
    // A default feature stands for "not found". Callers have to compare its type with the one they
    // asked for, as dataResponse() does.
    return CFunctionalFeature();
}

void CDataBackend::loadDeviceFileNames()
{
    const QDir dir(QCoreApplication::applicationDirPath() + XML_PATH);
    const QStringList files = dir.entryList(QStringList{QLatin1Char('*') + XML_SUFFIX}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    paths.reserve(files.size());
    QStringList skipped;
    for (const QString &file : files) {
        const QString path = dir.absoluteFilePath(file);
        if (CXmlParser::isDescriptionFile(path))
            paths.append(path);
        else
            skipped.append(QDir::toNativeSeparators(path));
    }
    // Told once the event loop runs: nobody can be listening while the backend is built.
    if (!skipped.isEmpty()) {
        // The list is captured by value because the timer fires after this function has returned.
        // With the backend as context object, the call is dropped if the backend is deleted first.
        QTimer::singleShot(0, this, [this, skipped] {
            for (const QString &path : skipped)
                emit logMessage(tr("Device description '%1' skipped: not a regular file or larger than %2 MB.")
                                    .arg(path)
                                    .arg(CXmlParser::MAX_FILE_BYTES / (1024 * 1024)));
        });
    }
    // Read in parallel, listed in the folder's order.
    knownDevices.append(CXmlParser::readFileDeviceIds(paths));
}

QStringList CDataBackend::availableDevices() const
{
    QStringList ids;
    for (const CDeviceDescription &known : knownDevices) {
        // Entries without a name are kept in knownDevices and only left out of this list.
        // setupXmlData() can still match one by its order number; activateDeviceById() then turns
        // it away because the name is empty.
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
            // Within a pass the first match in file-name order wins. The default id is tried only
            // after every plug-in has refused the device's own id, so a fallback that sorts first
            // cannot take a device from its specific plug-in.
            if (plugin && plugin->supportsDevice(id)) {
                boundPlugin = plugin;
                return true;
            }
        }
    }
    // boundPlugin is not touched on this path; clearing it is left to deactivateDevice().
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
    // Without a plug-in the given name is itself the one flash name.
    return boundPlugin ? boundPlugin->deviceFlashNames(name) : QStringList{name};
}

void CDataBackend::resetInterface()
{
    if (!commInterface)
        return;
    QPointer<CBaseInterface> resetting = commInterface;
    bool reopenFailed = false;
    beginNestedWait();
    switch (resetting->type) {
    case INTERFACE_SERIAL: {
        if (resetting->isPortOpen())
            resetting->closePort();
        QEventLoop pause;
        QTimer::singleShot(SerialResetPauseMs, &pause, &QEventLoop::quit);
        CNestedLoop::exec(pause, this);
        // Anything may have run during the pause, a close of the interface included.
        if (resetting && resetting == commInterface && !resetting->isPortOpen())
            reopenFailed = !resetting->openPort();
        break;
    }
    case INTERFACE_NFC:
        resetting->closePort();
        resetting->openPort();
        break;
    default:
        break;
    }
    // Sent in every case, also when the reopen failed or when the type, such as TCP, needs no
    // reset at all: the master that asked is waiting for this answer. It still lies inside the
    // counted wait, so whatever it makes the receivers release is not deleted before
    // endNestedWait().
    emit interfaceReseted();
    endNestedWait();
    // A line gone during the pause (an adapter pulled out often garbles its last answer) is
    // lost as one gone while the port was open; told once the master's wait has ended.
    if (reopenFailed) {
        QMetaObject::invokeMethod(
            this,
            [this, resetting] {
                // The conditions are tested again because this runs later from the event queue: by
                // then the interface may have been closed, replaced or opened again, and a loss
                // reported now would hit a working connection.
                if (resetting && resetting == commInterface && !resetting->isPortOpen())
                    loseLink(resetting);
            },
            Qt::QueuedConnection);
    }
}

void CDataBackend::interfaceError()
{
    // Without a connection there is nothing to close here; an opening that fails is handled by
    // openInterface() from the result of openPort().
    if (isConnected())
        closeInterface();
}

void CDataBackend::readDid()
{
    // This returns before the answer is there. The answer arrives in didResponse(), which checks
    // it and announces it with deviceIdCheck.
    CRequest request;
    request.type = REQUEST_READ_DEVICE_ID;
    request.functionCode = FunctionReadDeviceId;
    buildRequest(request);
}

void CDataBackend::writeGotoBl(ushort modus)
{
    CRequest request;
    // Any other mode leaves the request type at its default, so callers should pass 1 or 2. The
    // device's reply is announced with deviceAckResponse or deviceNackResponse.
    if (modus == GotoBootloader)
        request.type = REQUEST_GOTO_BOOTLOADER;
    else if (modus == GotoApplication)
        request.type = REQUEST_GOTO_APPLICATION;
    request.functionCode = FunctionGotoBootloader;
    request.writeAddress = GotoBootloaderRegister;
    request.writeLength = GotoBootloaderLength;
    // The low byte goes first: mode 2 is sent as 0x02 0x00. The order matters, as swapped bytes
    // would make it 0x0200, or 512.
    request.data.append(char(modus & 0xFF));
    request.data.append(char(modus >> 8));
    buildRequest(request);
}

void CDataBackend::cyclicReadPabChanged(bool state)
{
    // Switching cyclic reading on needs nothing from the backend. On switching off, the reads that
    // already wait in the master are removed, as they would otherwise still be sent.
    if (state || !master || !isConnected())
        return;
    master->clearRequests(REQUEST_READ_PAB);
}

void CDataBackend::buildRequests(QList<CRequest> requests)
{
    // For a group of requests the first one stands for them all, so the log gets one line at most.
    // When no interface is open and no loss is being restored, the requests are dropped without a
    // message.
    if (master && isConnected())
        master->buildRequests(requests);
    else if (isLinkLost() && !requests.isEmpty())
        refuseRequest(requests.first());
}

void CDataBackend::buildRequest(CRequest request)
{
    if (master && isConnected())
        master->buildRequest(request);
    else if (isLinkLost())
        refuseRequest(request);
}

void CDataBackend::refuseRequest(const CRequest &request)
{
    // Cyclic reads come again every cycle; one line for the loss says enough of them.
    if (!CProtocolMaster::isUserRequest(request.type))
        return;
    emit logMessage(tr("%1: Request not sent! The connection to %2 is lost.")
                        .arg(CProtocolMaster::requestTypeText(request.type), portName()));
}

void CDataBackend::setDeviceAddress(uchar address)
{
    if (master)
        master->setDeviceAddress(address);
}

void CDataBackend::dataResponse(QByteArray data)
{
    // The first two bytes carry the address; a shorter reply has none and is ignored here.
    if (data.size() < 2)
        return;
    // High byte first: 0x12 0x34 gives 0x1234, or 4660. The casts to uchar are needed because char
    // may be signed, and a byte such as 0x80 would otherwise be extended to a negative number and
    // spoil the upper bits.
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
        // The read address is preferred, and the read-write address is taken when a feature has no
        // other. A feature with neither cannot be matched to a reply and is passed over.
        QVariant value = candidate.value(CFunctionalFeature::Feature_Attribute_Addr_RD,
                                         CFunctionalFeature::Feature_Base_Key);
        if (!value.isValid())
            value = candidate.value(CFunctionalFeature::Feature_Attribute_Addr_RW,
                                    CFunctionalFeature::Feature_Base_Key);
        if (!value.isValid())
            continue;
        if (value.toUInt() == address) {
            // The table holds pointers to signals, so this emits the one that belongs to the
            // matching feature, with the address already removed from the data. The first match in
            // table order ends the search; an address that matches no feature is left to the
            // models.
            emit(this->*route.relay)(data);
            return;
        }
    }
}

bool CDataBackend::createInterface(ENUM_INTERFACE_TYPE type, const QString &portName)
{
    // Each branch stores its object in commInterface as its last step. openInterface() has closed
    // any earlier interface before the call, so after a false the member is null and no
    // half-prepared transport is left in it.
    switch (type) {
    case INTERFACE_SERIAL: {
        auto *serial = makeInterface<CSerialInterface>(interfaceFactory, type, this);
        if (!serial)
            return false;
        // The settings of a bound plug-in go before the stored ones, since the port has to match
        // the device. They are read once, here: a plug-in bound later does not change an interface
        // that is already built.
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
    case INTERFACE_BLUETOOTH: {
        auto *bridge = makeInterface<CBluetoothInterface>(interfaceFactory, type, this);
        if (!bridge)
            return false;
        bridge->setPortName(portName);
        // The bridge's UART speaks to the device, so it follows the device's plug-in; the
        // stored settings are the PC's serial ports' only.
        STRUCT_UART_CONFIG uart{QSerialPort::Baud115200, QSerialPort::EvenParity, QSerialPort::NoFlowControl};
        if (boundPlugin) {
            const STRUCT_SERIAL_SETTINGS settings = boundPlugin->serialSettings();
            uart = STRUCT_UART_CONFIG{settings.baudRate, settings.parity, settings.flowControl};
        }
        bridge->setUartConfig(uart);
        connect(bridge, SIGNAL(error()), this, SLOT(interfaceError()));
        commInterface = bridge;
        return true;
    }
    case INTERFACE_TCP: {
        auto *tcp = makeInterface<CTcpInterface>(interfaceFactory, type, this);
        if (!tcp)
            return false;
        tcp->setPortName(portName);
        commInterface = tcp;
        return true;
    }
    case INTERFACE_NFC: {
        auto *nfc = makeInterface<CNfcInterface>(interfaceFactory, type, this);
        if (!nfc)
            return false;
        connect(nfc, SIGNAL(adapterError()), this, SLOT(resetInterface()));
        connect(nfc, SIGNAL(targetConnectionChanged(bool)), this, SIGNAL(deviceConnected(bool)));
        // Only the NFC master knows of tags; a Modbus master has no such slots.
        if (qobject_cast<CNfcMaster *>(master)) {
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

// Expects commInterface to be set. If there is no master at this moment, the two stay unconnected,
// and a master set later does not catch up on it: setComProtocol() closes the interface, and the
// next openInterface() builds and wires a new one.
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
    connect(commInterface, SIGNAL(dataWritten()), this, SLOT(telegramWritten()));
    connect(commInterface, SIGNAL(linkLost()), this, SLOT(interfaceLinkLost()));
    connect(commInterface, SIGNAL(linkRestored()), this, SLOT(interfaceLinkRestored()));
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
    // This cuts only the signals the object sends. The calls below cut what the backend, the
    // master and the transport still send to it, because an object that is set aside lives on for
    // a while and must no longer react. The port is closed and the protocol reset before that, so
    // their last signals still get through.
    object->disconnect();
    disconnect(this, nullptr, object, nullptr);
    if (master)
        disconnect(master, nullptr, object, nullptr);
    if (commInterface)
        disconnect(commInterface, nullptr, object, nullptr);
    // A transport or master in a wait of its own, or one whose caller is, would return into
    // freed memory; so would the callers of a backend wait.
    if (nestedWaits > 0 || CNestedLoop::isRunning())
        pendingRelease.append(object);
    else
        object->deleteLater();
}

void CDataBackend::beginNestedWait()
{
    // Each call needs its endNestedWait() on every way out, before any early return. A missing one
    // would keep the counter above zero, and released objects would then pile up in
    // pendingRelease.
    ++nestedWaits;
}

void CDataBackend::endNestedWait()
{
    // Waits can nest: if openInterface() runs during the pause of resetInterface(), the counter
    // goes to 2, the inner end brings it to 1 and deletes nothing, and the outer end brings it to
    // 0. If another nested loop is still running then, the handler connected in the constructor
    // deletes the objects once the last one has ended.
    if (--nestedWaits > 0 || CNestedLoop::isRunning())
        return;
    deletePending();
}

void CDataBackend::deletePending()
{
    const QList<QPointer<QObject>> released = pendingRelease;
    pendingRelease.clear();
    for (const QPointer<QObject> &object : released) {
        // The pointer is null when the object was deleted in the meantime, for instance by its
        // parent.
        if (object)
            object->deleteLater();
    }
}

QString CDataBackend::currentDevice() const
{
    if (description.name.isEmpty())
        return QString();
    return CGlobals::createDeviceIdString(description.name, description.orderNumber, description.paraVersion);
}

QHash<QString, QHash<QString, QString>> CDataBackend::translations() const
{
    QHash<QString, QHash<QString, QString>> result;
    const QString folder = QCoreApplication::applicationDirPath() + XML_TRANSLATIONS_PATH;
    // Reads the files for the current description, so description has to be set before the models
    // are built. If two files name the same language, the later one replaces the texts of the
    // earlier one.
    for (const QString &file : CXmlParser::languageFiles(description, folder)) {
        const QPair<QString, QHash<QString, QString>> language = parser->readDeviceLanguages(file);
        result.insert(language.first, language.second);
    }
    return result;
}

void CDataBackend::scanDevice()
{
    if (!isConnected()) {
        // A scan asked for while the link is being restored is refused like any other request.
        if (isLinkLost()) {
            // Built only so that refuseRequest() can name the kind of request in the log; it is
            // not sent.
            CRequest request;
            request.type = REQUEST_SCAN;
            refuseRequest(request);
        }
        return;
    }
    // commInterface needs no test here, because isConnected() above is true only with an open
    // interface.
    if (commInterface->type == INTERFACE_NFC) {
        CRequest orderNumber;
        orderNumber.type = REQUEST_SCAN;
        orderNumber.readAddress = quint16(CNfcMaster::maxAddress());
        orderNumber.readLength = NfcScanOrderLength;
        CRequest version;
        version.type = REQUEST_SCAN;
        version.readAddress = NfcScanVersionAddress;
        version.readLength = NfcScanVersionLength;
        buildRequests(QList<CRequest>{orderNumber, version});
        return;
    }
    sendScanRequest();
}

void CDataBackend::sendScanRequest()
{
    // isConnected() is deliberately left to the callers. scanDevice() asks it first, while
    // interfaceLinkRestored() has to send this read although linkDown still makes isConnected()
    // false; going through buildRequest() would refuse it.
    if (!master)
        return;
    CRequest request;
    request.type = REQUEST_SCAN;
    request.functionCode = FunctionReadHolding;
    request.readAddress = ScanRegister;
    request.readLength = ScanLength;
    master->buildRequest(request);
}

void CDataBackend::scanResponse(QStringList entries)
{
    // The answer to an identity check must not activate a device: that would rebuild the models of
    // a device that is still there, so it is compared only.
    if (identityCheck) {
        identityChecked(entries);
        return;
    }
    if (entries.isEmpty()) {
        const QString text = tr("No valid device found!");
        emit logMessage(text);
        emit errorMessage(tr("Device"), text);
        return;
    }
    // A missing second entry becomes an empty version, for which setupXmlData() picks the highest
    // one on file. The failure has already been reported when false comes back; the deactivation
    // clears what a broken-off activation left in the description and the models.
    if (!activateDeviceById(entries.at(0), entries.value(1), false))
        deactivateDevice();
}

bool CDataBackend::activateDeviceById(QString orderNumber, QString paraVersion, bool selected)
{
    if (deviceActive)
        deactivateDevice();
    const CDeviceDescription chosen = setupXmlData(orderNumber, paraVersion, QString());
    // An empty description is the failure result of setupXmlData(), which has told the user by
    // then. The member description is set only after this test, so a failed search does not
    // overwrite it.
    if (chosen.name.isEmpty() || chosen.orderNumber.isEmpty())
        return false;
    description = chosen;
    // What the device named itself, before any of its pages has been read.
    if (!selected)
        scannedIdentification = QStringList{orderNumber, paraVersion};
    return activateDevice(orderNumber, paraVersion, selected);
}

bool CDataBackend::activateDeviceByName(QString deviceId)
{
    if (deviceActive)
        deactivateDevice();
    const QStringList parts = CGlobals::splitDeviceIdString(deviceId);
    // value() gives an empty text for a part that is missing, so an incomplete id does not read
    // past the list. Without an order number the search is skipped and the id is reported as not
    // supported.
    const QString name = parts.value(0);
    const QString paraVersion = parts.value(1);
    const QString orderNumber = parts.value(2);
    if (!orderNumber.isEmpty()) {
        const CDeviceDescription chosen =
            setupXmlData(CGlobals::orderNumberMask(orderNumber), paraVersion, name);
        if (!chosen.name.isEmpty() && !chosen.orderNumber.isEmpty()) {
            description = chosen;
            return activateDevice(orderNumber, paraVersion, true);
        }
    }
    const QString text = tr("Device '%1' not supported!").arg(deviceId);
    emit logMessage(text);
    emit errorMessage(tr("Device"), text);
    return false;
}

CDeviceDescription CDataBackend::setupXmlData(QString orderNumber, QString paraVersion, QString name)
{
    QList<CDeviceDescription> candidates;
    for (const CDeviceDescription &known : qAsConst(knownDevices)) {
        // Each file matches whose mask the order number begins with: with the masks "AB" and
        // "ABC", the number "ABC7" finds both. A name, given when the user selected the device,
        // narrows this to files with exactly that name.
        if (orderNumber.startsWith(CGlobals::orderNumberMask(known.orderNumber))
            && (name.isEmpty() || known.name == name))
            candidates.append(known);
    }
    if (candidates.isEmpty()) {
        const QString text = tr("Device with order number '%1' and parameter version '%2' not supported!")
                                 .arg(orderNumber, paraVersion);
        emit logMessage(text);
        emit errorMessage(tr("Device"), text);
        return CDeviceDescription();
    }
    // The longest mask names the device most closely; equal masks keep the files' order.
    std::stable_sort(candidates.begin(), candidates.end(), orderNumberLongerThen);

    // Without a version the closest mask decides first and the version second: from "ABC" with
    // 1.10 and "AB" with 1.20, the "ABC" file is taken although its version is lower.
    if (paraVersion.isEmpty()) {
        if (candidates.size() > 1) {
            emit warningMessage(tr("Device"),
                                tr("More then one device file found! Use file with highest parameter version!"));
            // Only the files of the closest mask compete; a shorter mask is another device.
            const int longest = CGlobals::orderNumberMask(candidates.first().orderNumber).size();
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [longest](const CDeviceDescription &d) {
                                                return CGlobals::orderNumberMask(d.orderNumber).size() < longest;
                                            }),
                             candidates.end());
            std::stable_sort(candidates.begin(), candidates.end(), paraVersionHigherThen);
        }
        return candidates.first();
    }

    // With a version given, it has to be equal as text, and the files are tried from the longest
    // mask down. In the same example, version 1.20 leads to the "AB" file, because the closer
    // "ABC" file does not have it. There is no fallback to a near version.
    for (const CDeviceDescription &candidate : qAsConst(candidates)) {
        if (candidate.paraVersion == paraVersion)
            return candidate;
    }
    const QString text = tr("No device file with a matching parameter version for device with order number "
                            "'%1' found! Device parameter version: '%2'!")
                             .arg(orderNumber, paraVersion);
    emit logMessage(text);
    emit errorMessage(tr("Device"), text);
    return CDeviceDescription();
}

bool CDataBackend::activateDevice(QString orderNumber, QString paraVersion, bool selected)
{
    setupFeatures();
    if (!setupModels(description.fileName)) {
        const QString text = tr("Could not setup data model for device '%1'!").arg(description.name);
        emit logMessage(text);
        emit errorMessage(tr("Device"), text);
        return false;
    }
    // Has to be set before deviceChecked can be emitted below: initializeDevice() ignores that
    // signal while no device is active, and the parameters would then not be read.
    deviceActive = true;
    const QStringList unusable = itemsWithUnusableRange(deviceModels);
    if (!unusable.isEmpty()) {
        for (const QString &name : unusable)
            emit logMessage(tr("The range of %1 cannot be used (minimum above maximum); it cannot be edited.").arg(name));
        emit warningMessage(tr("Device"),
                            tr("These parameters have a range that cannot be used (minimum above maximum) "
                               "and cannot be edited:\n%1").arg(unusable.join(QLatin1Char('\n'))));
    }

    CTreeModel *info = deviceModel(CGlobals::ModelName_DeviceInfo);
    if (info && paraVersion != QLatin1String(NoParameterVersion)) {
        const QList<CItem *> versions = info->findChildren<CItem *>(
            QRegularExpression(CGlobals::Item_Parameterversion), Qt::FindChildrenRecursively);
        if (versions.isEmpty()) {
            emit deviceChecked(true);
        } else {
            CItem *version = versions.first();
            // The check waits for the device's own version instead of running now, as the item
            // holds nothing read from the device yet. deviceChecked then follows from
            // checkDevice(), after readDeviceInfo() at the end of this method has been answered.
            connect(version, SIGNAL(valueChanged(QVariant)), this, SLOT(checkDevice()));
            // A read value equal to the item's present one changes nothing; the check must
            // still follow the reply that carried it.
            connect(version, SIGNAL(newValue(QVariant)), this, SLOT(parameterVersionRead()));
            connect(info, SIGNAL(dataFinished(QByteArray)), this, SLOT(deviceInfoRead()));
        }
    } else {
        // With no information model, or with a version that cannot be compared, the device counts
        // as checked at once, and initializeDevice() goes straight on to reading the parameters.
        emit deviceChecked(true);
    }

    // The plug-in is set up after the models exist, since it is handed the backend and may look
    // for them there.
    if (activatePlugin(orderNumber))
        boundPlugin->setup(this, orderNumber);
    emit logMessage(tr("Device '%1' %2.").arg(description.name, selected ? tr("selected") : tr("found")));
    emit deviceActivated(description.name);
    // Asked again because the receivers of the signals above run inside this method and may have
    // deactivated the device by now.
    if (deviceActive)
        readDeviceInfo();
    return true;
}

void CDataBackend::setupFeatures()
{
    deviceFeatures.clear();
    // In the order of their names: the hash's order changes from one start to the next, and
    // the feature tabs follow this list.
    QStringList names = description.features.keys();
    names.sort();
    for (const QString &name : qAsConst(names)) {
        CFunctionalFeature feature;
        feature.setName(name);
        feature.setup(description.features.value(name));
        deviceFeatures.append(feature);
    }
}

bool CDataBackend::setupModels(QString fileName)
{
    if (!parser->readFileContent(fileName))
        return false;
    const QHash<QString, QHash<QString, QString>> texts = translations();

    // The parser's map runs in ascending order of the object names.
    for (auto it = parser->content.cbegin(); it != parser->content.cend(); ++it) {
        const CElementMap *object = it.value();
        auto *model = new CTreeModel(it.key(), this);
        model->setupListEntries(object->listTypes);
        model->setupBitfieldEntries(object->bitfieldTypes);
        model->setupFeatures(object->features);
        // A true result means failure here, and the same holds for the chart further down. One
        // model that cannot be built ends the whole set-up.
        if (model->setupModel(object->classes)) {
            delete model;
            return false;
        }
        model->setupTranslationTexts(texts);
        connectReplies(model);

        const QString name = model->objectName();
        const QString access = model->feature(CFunctionalFeature::Feature_Attribute_Access).toString();
        bool keep = false;
        if (name == CGlobals::ModelName_DeviceInfo || name == CGlobals::ModelName_Parameter) {
            if (access == CFunctionalFeature::Feature_Attribute_Access_Static) {
                // Writable once it holds what the device sent.
                connect(model, SIGNAL(validChanged(bool)), model, SLOT(checkValidity(bool)));
                keep = true;
            }
        } else if (name.contains(CGlobals::ModelName_Pab)) {
            // A model of this kind is of use only if it can be read. With dynamic access it also
            // gets a chart as its child, which is therefore deleted together with it; a chart that
            // cannot be built is left unconnected and does not stop the activation.
            keep = model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD);
            if (keep && access == CFunctionalFeature::Feature_Attribute_Access_Dynamic) {
                auto *chart = new CChartModel(name + CGlobals::ModelName_Data, model);
                chart->setupListEntries(object->listTypes);
                chart->setupBitfieldEntries(object->bitfieldTypes);
                if (!chart->setupModel(object->classes)) {
                    chart->setupTranslationTexts(texts);
                    connectReplies(chart);
                }
            }
        }

        if (model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RW)) {
            // A model with the combined read-write function takes no plain data replies. It has to
            // leave the list as well as the present master, because setComProtocol() connects
            // everything in the list to the next master.
            replyReceivers.removeAll(model);
            if (master)
                disconnect(master, SIGNAL(dataResponse(QByteArray)), model, SLOT(newMultipleData(QByteArray)));
            keep = true;
        } else if (model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WR)
                   || model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WRS)) {
            keep = true;
        } else if (model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD)) {
            // Reached only when the model has none of the write functions tested above. The
            // validity connection that may have been made earlier would make the model writable
            // once data arrived, so it is cut along with setting read-only.
            model->setReadOnly(true);
            disconnect(model, SIGNAL(validChanged(bool)), model, SLOT(checkValidity(bool)));
            keep = true;
        }

        connectModelRequests(model);
        // A model that met none of the conditions above is deleted. Its entry in replyReceivers is
        // a QPointer that turns null by itself and is skipped when a new master is connected.
        if (keep)
            deviceModels.append(model);
        else
            delete model;
    }
    return true;
}

void CDataBackend::connectReplies(QObject *model)
{
    // Remembered even when there is no master yet: setComProtocol() connects the listed objects as
    // soon as it has made one.
    replyReceivers.append(model);
    if (master)
        connect(master, SIGNAL(dataResponse(QByteArray)), model, SLOT(newMultipleData(QByteArray)));
}

void CDataBackend::connectModelRequests(CTreeModel *model)
{
    // A "special" request function is wired by the device's plug-in, or not at all.
    const struct {
        const QString &function;
        const char *list;
        const char *single;
    } wiring[] = {
        {CFunctionalFeature::Feature_Attribute_Function_RD, SIGNAL(buildReadRequests(QList<CRequest>)),
         SIGNAL(buildReadRequest(CRequest))},
        {CFunctionalFeature::Feature_Attribute_Function_WR, SIGNAL(buildWriteRequests(QList<CRequest>)),
         SIGNAL(buildWriteRequest(CRequest))},
        {CFunctionalFeature::Feature_Attribute_Function_RW, SIGNAL(buildReadWriteRequests(QList<CRequest>)),
         SIGNAL(buildReadWriteRequest(CRequest))},
    };
    for (const auto &pair : wiring) {
        // A model that lacks the attribute counts as ordinary and is wired; only the explicit
        // "special" value keeps the backend out.
        if (model->hasFeature(pair.function)
            && model->feature(pair.function).toString() == CFunctionalFeature::Feature_Attribute_Function_Special)
            continue;
        connect(model, pair.list, this, SLOT(buildRequests(QList<CRequest>)));
        connect(model, pair.single, this, SLOT(buildRequest(CRequest)));
    }
}

void CDataBackend::checkDevice()
{
    // Cleared first, so that deviceInfoRead(), which follows at the end of the same reply, does
    // not run the check a second time.
    parameterVersionPending = false;
    if (!deviceActive) {
        const QString text = tr("Something went wrong!\nDevice check without active device...");
        emit logMessage(text);
        emit errorMessage(tr("Device"), text);
        emit deviceChecked(false);
        return;
    }
    CTreeModel *info = deviceModel(CGlobals::ModelName_DeviceInfo);
    if (!info) {
        emit deviceChecked(true);
        return;
    }

    const QList<CItem *> orderNumbers = info->findChildren<CItem *>(
        QRegularExpression(CGlobals::Item_Bestellnummer), Qt::FindChildrenRecursively);
    if (!orderNumbers.isEmpty()) {
        const QString read = orderNumbers.first()->toValueString();
        // The mask may stand anywhere in the text read, unlike in identityChecked(), where the
        // order number has to begin with it. An empty order number in the description leaves
        // nothing to compare and skips the test.
        if (!description.orderNumber.isEmpty()
            && !read.contains(CGlobals::orderNumberMask(description.orderNumber))) {
            const QString text = tr("Mismatch beetween selected device and read data.\nWrong device selected! "
                                    "('%1' != '%2')")
                                     .arg(description.orderNumber, read);
            emit logMessage(text);
            emit errorMessage(tr("Device"), text);
            // initializeDevice() runs within this emission and deactivates the device, which
            // clears the description and takes the models away. The message is built before it and
            // the method returns right after it, so neither is used again.
            emit deviceChecked(false);
            return;
        }
    }

    const QList<CItem *> versions = info->findChildren<CItem *>(
        QRegularExpression(CGlobals::Item_Parameterversion), Qt::FindChildrenRecursively);
    if (!versions.isEmpty()) {
        const QString read = versions.first()->toValueString();
        // Compared as text, not as a number: "1.1" and "1.10" are a mismatch. A description
        // without a version accepts whatever the device reports.
        if (!description.paraVersion.isEmpty() && description.paraVersion != read) {
            const QString text = tr("Parameter version mismatch beetween selected device and read data!\n"
                                    "('%1' != '%2')")
                                     .arg(description.paraVersion, read);
            emit logMessage(text);
            emit errorMessage(tr("Device"), text);
            emit deviceChecked(false);
            return;
        }
    }
    emit deviceChecked(true);
}

void CDataBackend::parameterVersionRead()
{
    parameterVersionPending = true;
}

void CDataBackend::deviceInfoRead()
{
    // The value changed already ran the check; an unchanged one did not.
    if (parameterVersionPending)
        checkDevice();
}

void CDataBackend::initializeDevice(bool state)
{
    if (!deviceActive)
        return;
    if (!state) {
        deactivateDevice();
        return;
    }
    CTreeModel *parameter = deviceModel(CGlobals::ModelName_Parameter);
    // Parameters that are valid already are not read again, so a repeated check, for example after
    // a reopen, leaves the values in the model as they are.
    if (parameter && !parameter->isValid())
        parameter->readData();
}

bool CDataBackend::deactivateDevice()
{
    // The master is reset first, so that no request of the old device is still under way while its
    // models are taken apart.
    if (master)
        master->reset();
    description.clear();
    scannedIdentification.clear();
    deviceActive = false;
    resetModels();
    boundPlugin = nullptr;
    // Sent last: receivers already find no active device, no models and no plug-in. It is sent
    // even if no device was active, so they have to cope with hearing it without a matching
    // activation.
    emit deviceDeactivated();
    return true;
}

void CDataBackend::resetModels()
{
    parameterVersionPending = false;
    replyReceivers.clear();
    const QList<CTreeModel *> models = deviceModels;
    deviceModels.clear();
    for (CTreeModel *model : models) {
        // A failed check arrives while the model hands out a reply: the model is cut off
        // from the backend and the device at once and deleted once that call has returned.
        if (master)
            disconnect(master, nullptr, model, nullptr);
        // Children such as the chart models have connections of their own to the master and the
        // backend; cutting the model alone would leave them receiving replies until they are
        // deleted.
        for (QObject *object : model->findChildren<QObject *>()) {
            if (master)
                disconnect(master, nullptr, object, nullptr);
            disconnect(object, nullptr, this, nullptr);
        }
        disconnect(model, nullptr, this, nullptr);
        // deviceModel() looks through the backend's children by name. Without this step it could
        // return the old model, which still waits for its deletion, instead of the new device's
        // model of the same name.
        model->setParent(nullptr);
        model->deleteLater();
    }
}

void CDataBackend::setupDevice()
{
    if (deviceActive)
        readDeviceInfo();
}

void CDataBackend::readDeviceInfo()
{
    if (CTreeModel *info = deviceModel(CGlobals::ModelName_DeviceInfo))
        info->readData();
}

CTreeModel *CDataBackend::deviceModel(const QString &name) const
{
    return findChild<CTreeModel *>(name);
}

void CDataBackend::didResponse(QStringList entries)
{
    // Three entries are needed: vendor, product code and version. The size is tested first, so
    // that a short answer is refused instead of read past its end.
    if (entries.size() >= 3 && entries.at(0) == QLatin1String(BuildSettings::DeviceVendor)) {
        // A device that runs its boot loader is given the version "0.0", whatever it reported.
        // Otherwise the letter V is removed, so "V1.12" becomes "1.12".
        const QString version =
            CFlasher::isBootLoader(entries.at(1)) ? QStringLiteral("0.0") : QString(entries.at(2)).remove(QLatin1Char('V'));
        emit deviceIdCheck(entries.at(1), version);
        return;
    }
    // deviceIdCheck is not sent on this path. A CCheckDidProcess that waits for it learns of the
    // failure through its time-out and then asks the device back into its application.
    const QString text = tr("No valid device!");
    emit logMessage(text);
    emit errorMessage(tr("Device"), text);
}

void CDataBackend::startReadDidProcess()
{
    if (!isConnected() || !master)
        return;
    // The process takes the identification itself; it is announced only once it succeeded.
    disconnect(this, SIGNAL(deviceIdCheck(QString,QString)), this, SIGNAL(deviceIdRead(QString,QString)));
    // The process lives on the stack, and start() blocks in its own event loop until the device
    // has gone into its bootloader, been identified there and been asked back, or until a step has
    // taken 5000 ms. The device can be reached again through the same connection afterwards.
    CCheckDidProcess process;
    beginNestedWait();
    const int result = process.start();
    endNestedWait();
    // If a second call ran during the wait, it has restored this link already. The unique type
    // keeps it single; two links would announce each identification twice.
    connect(this, SIGNAL(deviceIdCheck(QString,QString)), this, SIGNAL(deviceIdRead(QString,QString)),
            Qt::UniqueConnection);
    if (result == 0)
        emit deviceIdRead(process.deviceId, process.version);
}

void CDataBackend::startUpdateFirmware(QString fileName, bool isBootLoader, bool withChecks)
{
    if (!isConnected() || !master) {
        // The user confirmed the update; a link gone meanwhile must not swallow that.
        const QString text = CUpdateProcess::tr("The firmware update was not started: there is no connection to the device.");
        emit logMessage(text);
        emit errorMessage(CUpdateProcess::tr("Firmware Update"), text);
        return;
    }
    CUpdateProcess process;
    connect(&process, SIGNAL(infoMessage(QString,QString)), this, SIGNAL(infoMessage(QString,QString)));
    connect(&process, SIGNAL(warningMessage(QString,QString)), this, SIGNAL(warningMessage(QString,QString)));
    connect(&process, SIGNAL(errorMessage(QString,QString)), this, SIGNAL(errorMessage(QString,QString)));
    connect(&process, SIGNAL(logMessage(QString)), logRelay, SLOT(log(QString)));
    // While this is set, masterWarning() holds back single warnings, loseLink() reports a loss to
    // the process, and abortUpdateFirmware() can reach it. It points to an object on the stack, so
    // it has to be null again before this method returns.
    updateProcess = &process;
    beginNestedWait();
    process.start(fileName, isBootLoader, withChecks);
    endNestedWait();
    updateProcess = nullptr;
}

void CDataBackend::updateFirmware(QString fileName, bool withChecks)
{
    // Flashing works through a Modbus master alone. With another master or without a connection
    // the method returns at once and sends no signal, so a caller must not count on
    // firmwareUpdateFinished in that case. Otherwise it returns when startUpdate() does, with
    // progress and result delivered by signals meanwhile.
    auto *modbus = qobject_cast<CModbusMaster *>(master);
    if (!isConnected() || !modbus)
        return;
    beginNestedWait();
    modbus->startUpdate(fileName, withChecks);
    endNestedWait();
}

void CDataBackend::abortUpdateFirmware()
{
    auto *modbus = qobject_cast<CModbusMaster *>(master);
    // Meant to be called while updateFirmware() or startUpdateFirmware() is still running, from a
    // slot that their event loop serves. With the link already lost there is nothing to stop at
    // the master, but the update process below is still told.
    if (isConnected() && modbus)
        modbus->stopUpdate();
    // Outside its flash (reading, restarting, writing back) the update ends its own sequence.
    if (updateProcess)
        updateProcess->abort();
}
