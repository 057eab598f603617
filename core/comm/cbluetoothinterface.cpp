/*
 * Carries a device's serial bytes over Bluetooth Low Energy and sets the wireless module's UART
 * with commands sent on the same characteristic. Opening, closing and configuring start an
 * asynchronous chain of signals and block in a nested event loop until the chain reports its end
 * or a time limit passes. On opening, the chain runs from the controller through service discovery
 * to the choice of a service, and the port counts as open once its notifications are confirmed.
 * Incoming notifications are sorted by their first byte into received data and command answers.
 * The active service, its characteristics and its descriptor are set together and cleared
 * together.
 */
#include "cbluetoothinterface.h"

#include "cnestedloop.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

namespace {

// These limits end the wait, not the operation: a connection attempt that outlasts its limit keeps
// its controller until the next connectDevice releases it.
constexpr int OpenWaitMs = 30000;
constexpr int CloseWaitMs = 30000;
constexpr int ConfigureWaitMs = 30000;
// Lets the waiting loop run before the first step, so that an answer given at once still
// finds it waiting.
constexpr int StartDelayMs = 20;
// Longest wait for the confirmation of one packet. Running out is no failure by itself: sendBlock
// goes on with the next packet if the link still stands.
constexpr int WriteWaitMs = 500;
// The module passes the serial bytes on in notifications as they come; a pause this long
// ends one block of received data.
constexpr int ReceivePauseMs = 240;

struct UartConfigRow
{
    uchar index;
    // Speed, parity and flow control in this order: index 0x47 has bits 6 and 0 set and stands for
    // {9600, 2, 1}, even parity with RTS/CTS.
    STRUCT_UART_CONFIG config;
};

// Index bit 0 selects RTS/CTS flow control, bit 6 even parity; the module has no odd parity.
constexpr UartConfigRow UartConfigRows[] = {
    {0x00, {1200, 0, 0}},   {0x01, {1200, 0, 1}},   {0x02, {2400, 0, 0}},   {0x03, {2400, 0, 1}},
    {0x04, {4800, 0, 0}},   {0x05, {4800, 0, 1}},   {0x06, {9600, 0, 0}},   {0x07, {9600, 0, 1}},
    {0x0A, {19200, 0, 0}},  {0x0B, {19200, 0, 1}},  {0x0E, {38400, 0, 0}},  {0x0F, {38400, 0, 1}},
    {0x12, {57600, 0, 0}},  {0x13, {57600, 0, 1}},  {0x16, {115200, 0, 0}}, {0x17, {115200, 0, 1}},
    {0x40, {1200, 2, 0}},   {0x41, {1200, 2, 1}},   {0x42, {2400, 2, 0}},   {0x43, {2400, 2, 1}},
    {0x44, {4800, 2, 0}},   {0x45, {4800, 2, 1}},   {0x46, {9600, 2, 0}},   {0x47, {9600, 2, 1}},
    {0x4A, {19200, 2, 0}},  {0x4B, {19200, 2, 1}},  {0x4E, {38400, 2, 0}},  {0x4F, {38400, 2, 1}},
    {0x52, {57600, 2, 0}},  {0x53, {57600, 2, 1}},  {0x56, {115200, 2, 0}}, {0x57, {115200, 2, 1}},
};

// Runs while the static members are initialized. The rows are constexpr, so they are ready by then
// whatever the order of initialization.
QMap<unsigned char, STRUCT_UART_CONFIG> buildUartConfigTable()
{
    QMap<unsigned char, STRUCT_UART_CONFIG> table;
    for (const UartConfigRow &row : UartConfigRows)
        table.insert(row.index, row.config);
    return table;
}

// Returns the source text, only marked for translation; serviceError passes it to tr(). The
// context given here must stay the class name, or tr() would not find the translation.
const char *serviceErrorText(QLowEnergyService::ServiceError error)
{
    switch (error) {
    case QLowEnergyService::OperationError:
        return QT_TRANSLATE_NOOP("CBluetoothInterface",
                                 "An operation was attempted while the wireless service was not ready!");
    case QLowEnergyService::CharacteristicWriteError:
        return QT_TRANSLATE_NOOP("CBluetoothInterface",
                                 "An attempt to write a new value to a characteristic failed!");
    case QLowEnergyService::DescriptorWriteError:
        return QT_TRANSLATE_NOOP("CBluetoothInterface",
                                 "An attempt to write a new value to a descriptor failed!");
    case QLowEnergyService::CharacteristicReadError:
        return QT_TRANSLATE_NOOP("CBluetoothInterface", "An attempt to read a characteristic value failed!");
    case QLowEnergyService::DescriptorReadError:
        return QT_TRANSLATE_NOOP("CBluetoothInterface", "An attempt to read a descriptor value failed!");
    // NoError does not get here from serviceError, which returns on it earlier; it is listed with
    // UnknownError so that both take the general text below.
    case QLowEnergyService::NoError:
    case QLowEnergyService::UnknownError:
        break;
    }
    return QT_TRANSLATE_NOOP("CBluetoothInterface",
                             "An unknown error occurred when interacting with the service!");
}

// An answer that ends after its two header bytes counts as done.
bool answerOk(const QByteArray &data)
{
    return data.isEmpty() || uchar(data.at(0)) == CBluetoothInterface::CMD_HEADER_RESPONSE_OK;
}

// A register byte; -1 when refused or when the answer holds no value byte.
int byteValue(const QByteArray &data)
{
    // An empty answer passes answerOk but holds no value, so the size is checked as well: one
    // status byte and one value byte are needed.
    if (!answerOk(data) || data.size() < 2)
        return -1;
    // Without the cast a byte of 0xFF could come out as -1 and look like a refusal; with it the
    // result is 255.
    return uchar(data.at(1));
}

// A register text up to its first zero byte; a null string when refused or empty.
QString textValue(const QByteArray &data)
{
    if (!answerOk(data) || data.size() < 2)
        return QString();
    // Drops the status byte. An answer of status, 'A', 'B', 0, 'C' leaves "AB" after the cut at
    // the zero byte.
    QByteArray bytes = data.mid(1);
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

} // namespace

// The value of the client characteristic configuration descriptor, low byte first: bit 0 turns
// notifications on. descriptorWritten compares with these two values to tell which of the requests
// was confirmed.
const QByteArray CBluetoothInterface::ENABLE_NOTIFICATION = QByteArray::fromHex("0100");
const QByteArray CBluetoothInterface::DISABLE_NOTIFICATION = QByteArray::fromHex("0000");
const QMap<unsigned char, STRUCT_UART_CONFIG> CBluetoothInterface::UART_CONFIG_TABLE = buildUartConfigTable();

CBluetoothInterface::CBluetoothInterface(QObject *parent)
    : CBaseInterface(INTERFACE_BLUETOOTH, parent),
      receiveTimer(new QTimer(this))
{
    // characteristicChanged restarts the timer with every data packet, so it fires once, after the
    // last packet of a block.
    receiveTimer->setSingleShot(true);
    // Never early: the pause is what tells one reply from the next.
    receiveTimer->setTimerType(Qt::PreciseTimer);
    connect(receiveTimer, &QTimer::timeout, this, &CBluetoothInterface::dataReadFinished);
}

void CBluetoothInterface::setPortName(const QString &name)
{
    // Expects name, address and device class separated by commas, so the name itself must not
    // contain one.
    const QStringList parts = name.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // value() gives an empty string for a part that is not there, where at() would go out of
    // range. A class that is no decimal number becomes 0.
    deviceName = parts.value(0);
    deviceAddress = parts.value(1);
    deviceClass = parts.value(2).toUInt(nullptr, 10);
}

// Succeeds when the notifications of a suitable service have been confirmed within the time limit.
// Both outcomes of the chain end the wait: connected() from descriptorWritten, disconnected() from
// whatever step gave up.
bool CBluetoothInterface::openPort()
{
    QEventLoop loop;
    connect(this, &CBluetoothInterface::connected, &loop, &QEventLoop::quit);
    connect(this, &CBluetoothInterface::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(OpenWaitMs, &loop, &QEventLoop::quit);
    // The loop is the context of the timers and the receiver of the connections, so all of them
    // end with it when this method returns.
    QTimer::singleShot(StartDelayMs, &loop, [this] { connectDevice(); });
    CNestedLoop::exec(loop, this);
    // The loop does not tell which signal or timer ended it; portOpen does, since the slots set it
    // before they emit.
    return portOpen;
}

// Returns true even when the time limit ended the wait; isPortOpen() tells whether the link is
// really down.
bool CBluetoothInterface::closePort()
{
    // Without a link nothing would ever end the wait.
    if (!controller || controller->state() == QLowEnergyController::UnconnectedState)
        return true;
    QEventLoop loop;
    connect(this, &CBluetoothInterface::connected, &loop, &QEventLoop::quit);
    connect(this, &CBluetoothInterface::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(CloseWaitMs, &loop, &QEventLoop::quit);
    // Begins a close in two stages: notifications are switched off first, and the confirmation of
    // that leads to the actual disconnect.
    QTimer::singleShot(StartDelayMs, &loop, [this] { disconnectDevice(); });
    CNestedLoop::exec(loop, this);
    return true;
}

// Reads the module's UART index, writes the wanted one if it differs and waits for configured().
// setUartConfig has to choose the index beforehand, and the port has to be open for the answers to
// arrive.
int CBluetoothInterface::configurePort()
{
    // Writing an index the module does not know could leave its UART unreachable.
    if (!UART_CONFIG_TABLE.contains(wantedUartConfigIndex)) {
        emit logMessage(tr("The wireless module offers no UART configuration for the serial settings "
                           "of the device; its configuration is left unchanged."));
        configurationResult = 1;
        return configurationResult;
    }
    // Connected only for the length of this call, so that readUartConfigIndex() used by itself
    // reports the index without causing a write.
    const QMetaObject::Connection received = connect(this, &CBluetoothInterface::uartConfigIndexReceived,
                                                     this, &CBluetoothInterface::checkUartConfigIndex);
    const QMetaObject::Connection written = connect(this, &CBluetoothInterface::uartConfigIndexWritten,
                                                    this, &CBluetoothInterface::resetRfInteface);
    QEventLoop loop;
    connect(this, &CBluetoothInterface::configured, &loop, &QEventLoop::quit);
    QTimer::singleShot(ConfigureWaitMs, &loop, &QEventLoop::quit);
    QTimer::singleShot(StartDelayMs, &loop, [this] { readUartConfigIndex(); });
    CNestedLoop::exec(loop, this);
    // These two have this object as receiver and would outlive the loop. Left in place, they would
    // make the next call handle each answer twice.
    disconnect(received);
    disconnect(written);
    return configurationResult;
}

bool CBluetoothInterface::isPortOpen() const
{
    return portOpen;
}

// Gives back just the first part of the text passed to setPortName; address and class are not in
// it.
QString CBluetoothInterface::portName() const
{
    return deviceName;
}

// Only notes the index; configurePort does the writing. The table is keyed by index, so the
// settings are searched among its values: {19200, 2, 0} is found under 0x4A.
void CBluetoothInterface::setUartConfig(const STRUCT_UART_CONFIG &config)
{
    for (auto it = UART_CONFIG_TABLE.cbegin(); it != UART_CONFIG_TABLE.cend(); ++it) {
        if (it.value() == config) {
            wantedUartConfigIndex = it.key();
            return;
        }
    }
}

// Data and commands leave through the same characteristic, so the first byte of a packet has to
// tell the module which of the two it is.
QByteArray CBluetoothInterface::createDataPacket() const
{
    return QByteArray(1, char(RF_HEADER_DATA));
}

QByteArray CBluetoothInterface::createCmdPacket() const
{
    return QByteArray(1, char(RF_HEADER_CMD));
}

// Returns at once; the text comes later with rfDeviceNameReceived. The same holds for the other
// read and write requests, each with its own signal.
void CBluetoothInterface::readRfDeviceName()
{
    writeCommand(CMD_HEADER_READ_REQUEST, SETTINGS_INDEX_RF_DEVICE_NAME);
}

void CBluetoothInterface::readUartConfigIndex()
{
    writeCommand(CMD_HEADER_READ_REQUEST, SETTINGS_INDEX_UART_CONFIG_INDEX);
}

void CBluetoothInterface::readRfStaticPassKey()
{
    writeCommand(CMD_HEADER_READ_REQUEST, SETTINGS_INDEX_RF_STATIC_PASS_KEY);
}

void CBluetoothInterface::readRfAdvertisingFlags()
{
    writeCommand(CMD_HEADER_READ_REQUEST, SETTINGS_INDEX_RF_ADVERTISING_FLAGS);
}

void CBluetoothInterface::writeRfDeviceName(QString name)
{
    writeCommand(CMD_HEADER_WRITE_REQUEST, SETTINGS_INDEX_RF_DEVICE_NAME, name.toLatin1());
}

void CBluetoothInterface::writeUartConfigIndex(uchar index)
{
    writeCommand(CMD_HEADER_WRITE_REQUEST, SETTINGS_INDEX_UART_CONFIG_INDEX, QByteArray(1, char(index)));
}

void CBluetoothInterface::writeRfStaticPassKey(QString key)
{
    writeCommand(CMD_HEADER_WRITE_REQUEST, SETTINGS_INDEX_RF_STATIC_PASS_KEY, key.toLatin1());
}

void CBluetoothInterface::writeRfAdvertisingFlags(uchar flags)
{
    writeCommand(CMD_HEADER_WRITE_REQUEST, SETTINGS_INDEX_RF_ADVERTISING_FLAGS, QByteArray(1, char(flags)));
}

// Sends a block without reporting a result: with no open port or no active service the bytes are
// dropped silently.
void CBluetoothInterface::sendData(const char *buffer, int byteCount)
{
    if (!buffer || byteCount <= 0 || !isPortOpen() || !canWritePacket())
        return;
    // A deep copy, because the caller's buffer is valid only during this call while the block may
    // have to wait in the queue.
    pendingBlocks.append(QByteArray(buffer, byteCount));
    // Called again from inside a write wait: the running call sends this block after its own.
    if (sending)
        return;
    sending = true;
    // If block B arrives while A waits between two packets, the inner call just queues B and
    // returns; this loop then sends B after A's last packet, so the two never mix.
    while (!pendingBlocks.isEmpty()) {
        sendBlock(pendingBlocks.takeFirst());
        if (!isPortOpen() || !canWritePacket())
            pendingBlocks.clear();
    }
    // Has to be reached on every way out of the loop: with the flag left set, later blocks would
    // only be queued.
    sending = false;
}

// Says nothing about portOpen: it is already true while the notifications are still being enabled.
bool CBluetoothInterface::canWritePacket() const
{
    return activeService && writeCharacteristic.isValid();
}

QLowEnergyService::WriteMode CBluetoothInterface::packetWriteMode() const
{
    return writeMode;
}

// Uses activeService unchecked, so callers must ask canWritePacket() first, and again after any
// wait, during which the service can be released.
void CBluetoothInterface::writePacket(const QByteArray &packet)
{
    activeService->writeCharacteristic(writeCharacteristic, packet, writeMode);
}

void CBluetoothInterface::connectDevice(QBluetoothDeviceInfo device)
{
    // An earlier controller that stayed without a usable service must not report into this one.
    if (controller)
        releaseController();
    controller = QLowEnergyController::createCentral(device, this);
    // All signals are connected before connectToDevice(), so that none of the controller's reports
    // can be missed.
    connect(controller, &QLowEnergyController::discoveryFinished, this, &CBluetoothInterface::serviceScanDone);
    connect(controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            &CBluetoothInterface::controllerError);
    connect(controller, &QLowEnergyController::connected, this, &CBluetoothInterface::deviceConnected);
    connect(controller, &QLowEnergyController::disconnected, this, &CBluetoothInterface::deviceDisconnected);
    controller->connectToDevice();
}

void CBluetoothInterface::connectDevice()
{
    connectDevice(QBluetoothDeviceInfo(QBluetoothAddress(deviceAddress), deviceName, deviceClass));
}

// Usually runs twice for one close. The first call writes the descriptor; its confirmation clears
// the descriptor and calls again, and the second call then takes the other branch. Without a
// connected controller it does nothing.
void CBluetoothInterface::disconnectDevice()
{
    if (notificationDescriptor.isValid() && activeService)
        activeService->writeDescriptor(notificationDescriptor, DISABLE_NOTIFICATION);
    else if (controller && controller->state() != QLowEnergyController::UnconnectedState)
        controller->disconnectFromDevice();
}

void CBluetoothInterface::checkUartConfigIndex(int index)
{
    // A refused read arrives as -1, which matches no index of the table, and so leads to a write
    // as well.
    if (index == wantedUartConfigIndex)
        emit configured();
    else
        writeUartConfigIndex(wantedUartConfigIndex);
}

// Resets nothing itself: it turns the outcome of the write into configurePort's result, 2 for
// written and 1 for refused, and ends its wait.
void CBluetoothInterface::resetRfInteface(bool state)
{
    configurationResult = state ? 2 : 1;
    emit configured();
}

void CBluetoothInterface::deviceConnected()
{
    if (controller)
        controller->discoverServices();
    else
        emit disconnected();
}

void CBluetoothInterface::deviceDisconnected()
{
    // The state is cleared before the signal goes out, because the waits it ends look at portOpen
    // and the active service right afterwards.
    releaseController();
    portOpen = false;
    firstServiceError = 0;
    emit disconnected();
}

void CBluetoothInterface::controllerError(QLowEnergyController::Error error)
{
    // Any controller error counts as the end of the link. releaseController cuts the controller's
    // signals, so a disconnected() that follows the error is not handled a second time.
    if (error != QLowEnergyController::NoError)
        deviceDisconnected();
}

void CBluetoothInterface::serviceScanDone()
{
    if (!controller) {
        emit disconnected();
        return;
    }
    const QList<QBluetoothUuid> uuids = controller->services();
    if (uuids.isEmpty()) {
        emit disconnected();
        return;
    }
    for (const QBluetoothUuid &uuid : uuids) {
        // The controller becomes the parent: releaseController finds the services among its
        // children, and they are deleted along with it.
        QLowEnergyService *service = controller->createServiceObject(uuid, controller);
        if (!service)
            continue;
        connect(service, &QLowEnergyService::stateChanged, this, &CBluetoothInterface::serviceStateChanged);
        connect(service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), this,
                &CBluetoothInterface::serviceError);
        connect(service, &QLowEnergyService::characteristicChanged, this,
                &CBluetoothInterface::characteristicChanged);
        connect(service, &QLowEnergyService::characteristicWritten, this, &CBaseInterface::dataWritten);
        connect(service, &QLowEnergyService::descriptorWritten, this, &CBluetoothInterface::descriptorWritten);
        // The characteristics are known only after the details have been discovered;
        // serviceStateChanged then continues with the search. A service that needs no discovery is
        // searched directly.
        if (service->state() == QLowEnergyService::DiscoveryRequired)
            service->discoverDetails();
        else
            searchCharacteristic(service);
    }
}

void CBluetoothInterface::serviceStateChanged(QLowEnergyService::ServiceState state)
{
    // All services share this slot, so the sender is what tells which one changed.
    auto *service = qobject_cast<QLowEnergyService *>(sender());
    if (!service)
        return;
    if (state == QLowEnergyService::InvalidService)
        releaseService(service);
    else if (state == QLowEnergyService::ServiceDiscovered)
        searchCharacteristic(service);
}

void CBluetoothInterface::serviceError(QLowEnergyService::ServiceError error)
{
    auto *service = qobject_cast<QLowEnergyService *>(sender());
    if (!service || error == QLowEnergyService::NoError)
        return;
    // Trouble in a service that does not carry the data just removes that service; the link and
    // the others go on.
    if (service != activeService) {
        releaseService(service);
        return;
    }
    emit logMessage(tr(serviceErrorText(error)));
    if (firstServiceError != QLowEnergyService::NoError)
        return;
    // Remembered until the link goes down, so that one broken link leads to one error() or one
    // disconnect.
    firstServiceError = error;
    // Also clears the notification descriptor, so disconnectDevice below goes straight to the
    // controller instead of writing to the failed service.
    releaseService(service);
    if (portOpen)
        emit this->error();
    else
        disconnectDevice();
}

void CBluetoothInterface::characteristicChanged(const QLowEnergyCharacteristic &, const QByteArray &value)
{
    // An empty notification is read as header 0 instead of being accessed past its end.
    const uchar header = value.isEmpty() ? 0 : uchar(value.at(0));
    switch (header) {
    case RF_HEADER_DATA:
        // Each packet starts the pause anew: packets at 0, 100 and 300 ms are handed over as one
        // block about 540 ms after the first.
        receiveTimer->start(ReceivePauseMs);
        receiveBuffer.append(value.mid(1));
        break;
    case RF_HEADER_CMD: {
        // A command answer holds the packet header, the kind, the status and then the value.
        // Cutting two bytes leaves the status first, as answerOk expects it.
        const uchar kind = value.size() > 1 ? uchar(value.at(1)) : 0;
        if (kind == CMD_HEADER_READ_RESPONSE)
            cmdReadFinished(value.mid(2));
        else if (kind == CMD_HEADER_WRITE_RESPONSE)
            cmdWriteFinished(value.mid(2));
        break;
    }
    default:
        break;
    }
}

void CBluetoothInterface::descriptorWritten(const QLowEnergyDescriptor &d, const QByteArray &value)
{
    // Confirmations for other descriptors, or for one already cleared, must not change the state
    // of the port.
    if (!d.isValid() || d != notificationDescriptor)
        return;
    if (value == ENABLE_NOTIFICATION) {
        portOpen = true;
        emit connected();
    } else if (value == DISABLE_NOTIFICATION) {
        // Cleared before the call: with a descriptor still valid, disconnectDevice would write the
        // same request again and never reach the controller.
        notificationDescriptor = QLowEnergyDescriptor();
        disconnectDevice();
    }
}

// Commands do not pass through pendingBlocks. Without an active service the command is dropped,
// and no answer signal follows.
void CBluetoothInterface::writeCmdData(QByteArray cmd)
{
    if (canWritePacket())
        writePacket(cmd);
}

// Returns without saying whether the confirmation, the loss of the link or the time limit ended
// it; sendBlock checks the state afterwards.
void CBluetoothInterface::waitForWrite()
{
    // Every service's write confirmation arrives as dataWritten(); only the active one is written.
    // A link that went down sends no confirmation any more.
    QEventLoop loop;
    connect(this, &CBaseInterface::dataWritten, &loop, &QEventLoop::quit);
    connect(this, &CBluetoothInterface::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(WriteWaitMs, &loop, &QEventLoop::quit);
    CNestedLoop::exec(loop, this);
}

void CBluetoothInterface::dataReadFinished()
{
    if (receiveBuffer.isEmpty())
        return;
    // Taken out before the signal, since a handler may run a nested loop in which new packets
    // arrive: they then start a fresh block, and the pointer handed out stays valid.
    const QByteArray block = receiveBuffer;
    receiveBuffer.clear();
    emit dataRead(block.constData(), block.size());
}

void CBluetoothInterface::cmdReadFinished(QByteArray data)
{
    // The setting is taken from the last command sent, not from the answer. The next command must
    // therefore wait for this answer, or the value would be reported under the wrong setting.
    switch (pendingSettingsIndex) {
    case SETTINGS_INDEX_RF_DEVICE_NAME:
        emit rfDeviceNameReceived(textValue(data));
        break;
    case SETTINGS_INDEX_UART_CONFIG_INDEX:
        emit uartConfigIndexReceived(byteValue(data));
        break;
    case SETTINGS_INDEX_RF_STATIC_PASS_KEY:
        emit rfStaticPassKeyReceived(textValue(data));
        break;
    case SETTINGS_INDEX_RF_ADVERTISING_FLAGS:
        emit rfAdvertisingFlagsReceived(byteValue(data));
        break;
    default:
        break;
    }
}

void CBluetoothInterface::cmdWriteFinished(QByteArray data)
{
    // An answer without a status byte counts as success here, while cmdReadFinished reports the
    // same answer as having no value.
    const bool ok = answerOk(data);
    switch (pendingSettingsIndex) {
    case SETTINGS_INDEX_RF_DEVICE_NAME:
        emit rfDeviceNameWritten(ok);
        break;
    case SETTINGS_INDEX_UART_CONFIG_INDEX:
        emit uartConfigIndexWritten(ok);
        break;
    case SETTINGS_INDEX_RF_STATIC_PASS_KEY:
        emit rfStaticPassKeyWritten(ok);
        break;
    case SETTINGS_INDEX_RF_ADVERTISING_FLAGS:
        emit rfAdvertisingFlagsWritten(ok);
        break;
    default:
        break;
    }
}

void CBluetoothInterface::searchCharacteristic(QLowEnergyService *service)
{
    // Once the port is open, services whose discovery ends later are left alone and cannot replace
    // the active one.
    if (!service || portOpen)
        return;
    // Chosen apart from the members, so that another service of the module that lacks one of
    // the two characteristics cannot take them from the bridge's service.
    QLowEnergyCharacteristic writable;
    QLowEnergyCharacteristic notifying;
    QLowEnergyDescriptor configuration;
    QLowEnergyService::WriteMode mode = QLowEnergyService::WriteWithResponse;
    const QList<QLowEnergyCharacteristic> characteristics = service->characteristics();
    for (const QLowEnergyCharacteristic &c : characteristics) {
        if (!c.isValid())
            continue;
        const QLowEnergyCharacteristic::PropertyTypes properties = c.properties();
        // One characteristic may fill both roles, as the two checks are independent. If several
        // qualify for a role, the last one in the list is taken.
        if (properties & (QLowEnergyCharacteristic::WriteNoResponse | QLowEnergyCharacteristic::Write)) {
            writable = c;
            // A characteristic that offers both kinds of write is used without response, and
            // sendBlock then does not wait between packets.
            mode = (properties & QLowEnergyCharacteristic::WriteNoResponse) ? QLowEnergyService::WriteWithoutResponse
                                                                             : QLowEnergyService::WriteWithResponse;
        }
        if (properties & QLowEnergyCharacteristic::Notify) {
            notifying = c;
            configuration = c.descriptor(QBluetoothUuid(QBluetoothUuid::ClientCharacteristicConfiguration));
        }
    }
    // A service that lacks either direction cannot carry the serial data and is dropped; the
    // others are still examined.
    if (!writable.isValid() || !notifying.isValid()) {
        releaseService(service);
        return;
    }
    writeCharacteristic = writable;
    notificationCharacteristic = notifying;
    notificationDescriptor = configuration;
    writeMode = mode;
    activeService = service;
    // The port is not open yet at this point: descriptorWritten opens it when the device has
    // confirmed this write.
    if (notificationDescriptor.isValid())
        service->writeDescriptor(notificationDescriptor, ENABLE_NOTIFICATION);
}

void CBluetoothInterface::sendBlock(const QByteArray &block)
{
    // Only a block of several packets waits for each confirmation, and only when the module
    // confirms writes at all.
    const bool confirmEach = block.size() > MAX_PAYLOAD_LENGTH
                             && packetWriteMode() == QLowEnergyService::WriteWithResponse;
    // The limit counts payload without the header byte. A block of twice the limit plus one byte
    // goes out as three packets, the last with a single byte of payload.
    for (int offset = 0; offset < block.size(); offset += MAX_PAYLOAD_LENGTH) {
        writePacket(createDataPacket() + block.mid(offset, MAX_PAYLOAD_LENGTH));
        if (!confirmEach)
            continue;
        waitForWrite();
        // A close during the wait ends the block: the rest of the telegram is not sent.
        if (!isPortOpen() || !canWritePacket()
            || (activeService && activeService->error() != QLowEnergyService::NoError))
            return;
    }
}

void CBluetoothInterface::releaseController()
{
    if (controller) {
        // Mostly called from the controller's own signal: it may only go once that is over.
        controller->disconnect(this);
        // The services live until the controller is really deleted and could still signal in the
        // meantime, so they are cut off as well.
        for (QLowEnergyService *service : controller->findChildren<QLowEnergyService *>())
            service->disconnect(this);
        controller->deleteLater();
    }
    // The deletion is still pending here; with the pointers cleared at once, no later step can use
    // the old objects.
    controller = nullptr;
    activeService = nullptr;
    writeCharacteristic = QLowEnergyCharacteristic();
    notificationCharacteristic = QLowEnergyCharacteristic();
    notificationDescriptor = QLowEnergyDescriptor();
}

// The service must not be null. portOpen is left as it is: after the active service has gone,
// canWritePacket() is what stops further sending.
void CBluetoothInterface::releaseService(QLowEnergyService *service)
{
    // Mostly called from the service's own signal: it may only go once that is over.
    service->disconnect(this);
    service->deleteLater();
    if (service == activeService) {
        activeService = nullptr;
        writeCharacteristic = QLowEnergyCharacteristic();
        notificationCharacteristic = QLowEnergyCharacteristic();
        notificationDescriptor = QLowEnergyDescriptor();
    }
}

void CBluetoothInterface::writeCommand(uchar header, uchar index, const QByteArray &value)
{
    // Noted before sending, because the answer is matched to its setting by this value alone.
    pendingSettingsIndex = index;
    // Layout: packet header, request kind, setting index, value. A read has no value and takes
    // three bytes; writing UART index 0x47 takes four, with 0x47 as the last.
    QByteArray cmd = createCmdPacket();
    cmd.append(char(header));
    cmd.append(char(index));
    cmd.append(value);
    writeCmdData(cmd);
}
