#include "cbluetoothinterface.h"
#include "cdatabackend.h"
#include "cmodbusmaster.h"
#include "cnfcinterface.h"
#include "cnestedloop.h"
#include "cnfcmaster.h"
#include "ptypair.h"
#include "signalspies.h"

#include <QElapsedTimer>
#include <QLowEnergyCharacteristic>
#include <QPointer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(STRUCT_SERIAL_SETTINGS)

namespace {

const QString BridgePort = QStringLiteral("Bridge01,00:11:22:33:44:55,7936");
const QString BridgeName = QStringLiteral("Bridge01");
const QString ResetTitle = QStringLiteral("Reset Interface");
const QString ConfigureFailedText =
    QStringLiteral("Could not configure the wireless interface and establish device connection!");
const QString ReconfiguredText = QStringLiteral("Configured the wireless interface successfully. Reconnect the "
                                                "wireless module manually in the Windows settings menu!");
// The bridge's UART configuration indices of 115200 even parity and 9600 no parity, both
// without flow control.
constexpr int Uart115200Even = 0x56;
constexpr int Uart9600None = 0x06;
// An order number the test plug-in "alpha" accepts; its serial settings are 9600 8N1.
const QString PluginDevice = QStringLiteral("462001");
// The pause of a serial reset and the master's wait around it.
constexpr int SerialResetPauseMs = 1500;
constexpr int ResetBoundMs = 1750;
// The master's delay before it asks for the reset.
constexpr int ResetStartMs = 20;
// Scheduling slack on a loaded machine, sanitizers included.
constexpr int SlackMs = 500;
// How far into a wait the tests close the link, and how often a close that met a wait is
// repeated: deleting an object under its own wait does not fail every time.
constexpr int IntoWaitMs = 100;
constexpr int CloseRuns = 50;
// Each serial run waits out a whole reset.
constexpr int SerialCloseRuns = 3;

// A bridge module behind the packet writer, reached without an adapter: the link comes up at
// once when the module is reachable, and register commands are answered as the module does.
class FakeBridge : public CBluetoothInterface
{
public:
    explicit FakeBridge(QObject *parent) : CBluetoothInterface(parent)
    {
        // A module restarting into its new UART setting drops the link right after its answer.
        connect(this, &CBluetoothInterface::configured, this, [this] {
            if (dropAfterAnswer)
                open = false;
        });
    }

    bool openPort() override
    {
        ++opens;
        open = reachable;
        return open;
    }
    // The link is down at once, but the module never confirms it: a wait of the interface
    // goes on until its own end.
    bool closePort() override
    {
        ++closes;
        open = false;
        return true;
    }
    bool isPortOpen() const override { return open; }

    // One notification of the module, as the GATT service delivers it.
    void notify(const QByteArray &value)
    {
        QMetaObject::invokeMethod(this, "characteristicChanged", Qt::DirectConnection,
                                  Q_ARG(QLowEnergyCharacteristic, QLowEnergyCharacteristic()), Q_ARG(QByteArray, value));
    }
    void fail() { emit error(); }

    // The UART index the interface wrote to the module; -1 when it wrote none.
    int writtenUartIndex() const
    {
        for (const QByteArray &packet : packets) {
            if (packet.size() == 4 && uchar(packet.at(0)) == RF_HEADER_CMD
                && uchar(packet.at(1)) == CMD_HEADER_WRITE_REQUEST
                && uchar(packet.at(2)) == SETTINGS_INDEX_UART_CONFIG_INDEX)
                return uchar(packet.at(3));
        }
        return -1;
    }
    QList<QByteArray> dataPackets() const
    {
        QList<QByteArray> data;
        for (const QByteArray &packet : packets) {
            if (!packet.isEmpty() && uchar(packet.at(0)) == RF_HEADER_DATA)
                data << packet.mid(1);
        }
        return data;
    }

    bool reachable = true;
    bool dropAfterAnswer = false;
    // The module confirms no write: every multi-packet block waits out each packet.
    bool withResponse = false;
    bool open = false;
    int opens = 0;
    int closes = 0;
    uchar uartIndex = Uart115200Even;
    uchar writeStatus = CMD_HEADER_RESPONSE_OK;
    QList<QByteArray> packets;
    // Sees every packet, also when the bridge is gone by the time the test looks.
    std::function<void(const QByteArray &)> packetWritten;

protected:
    bool canWritePacket() const override { return open; }
    QLowEnergyService::WriteMode packetWriteMode() const override
    {
        return withResponse ? QLowEnergyService::WriteWithResponse : QLowEnergyService::WriteWithoutResponse;
    }

    void writePacket(const QByteArray &packet) override
    {
        packets << packet;
        if (packetWritten)
            packetWritten(packet);
        if (packet.size() < 3 || uchar(packet.at(0)) != RF_HEADER_CMD)
            return;
        const uchar kind = uchar(packet.at(1));
        QByteArray reply;
        if (kind == CMD_HEADER_READ_REQUEST) {
            reply = QByteArray::fromHex("025000");
            reply.append(char(uartIndex));
        } else if (kind == CMD_HEADER_WRITE_REQUEST) {
            reply = QByteArray::fromHex("0251");
            reply.append(char(writeStatus));
            if (writeStatus == CMD_HEADER_RESPONSE_OK && packet.size() > 3)
                uartIndex = uchar(packet.at(3));
        } else {
            return;
        }
        QTimer::singleShot(10, this, [this, reply] { notify(reply); });
    }
};

// A PC/SC reader without PC/SC: it opens when the reader is there, and a tag is laid on it
// and taken away by the test. Telegrams are recorded, never answered.
class FakeReader : public CNfcInterface
{
public:
    explicit FakeReader(QObject *parent) : CNfcInterface(parent) {}

    bool openPort() override
    {
        events << QStringLiteral("open");
        open = readerPresent;
        return open;
    }
    bool closePort() override
    {
        events << QStringLiteral("close");
        open = false;
        return open;
    }
    bool isPortOpen() const override { return open; }
    bool isTargetConnected() const override { return open && tag; }

    void setTag(bool present)
    {
        tag = present;
        emit targetConnectionChanged(present);
    }
    void failAdapter() { emit adapterError(); }
    void sendData(const char *buffer, int byteCount) override { telegrams << QByteArray(buffer, byteCount); }

    bool readerPresent = true;
    bool open = false;
    bool tag = false;
    QStringList events;
    QList<QByteArray> telegrams;
};

CRequest blockRead(quint16 address)
{
    CRequest request;
    request.type = REQUEST_READ_GENERIC;
    request.functionCode = 0x03;
    request.readAddress = address;
    request.readLength = 4;
    return request;
}

// The largest register write a Modbus telegram takes: 123 registers, 255 bytes on the wire,
// more than one packet of the bridge.
CRequest largestRegisterWrite()
{
    CRequest request;
    request.type = REQUEST_WRITE_GENERIC;
    request.functionCode = 0x10;
    request.writeAddress = 0x0300;
    request.writeLength = 246;
    request.data = QByteArray(246, '\x5a');
    return request;
}

int linesContaining(const QSignalSpy &log, const QString &text)
{
    return texts(log).filter(text).size();
}

// A loopback listener that takes one connection in its queue and no more: a further attempt
// stays unanswered until it gives up.
class FullListener
{
public:
    FullListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd, 0) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~FullListener()
    {
        for (int open : {peer, filler, fd}) {
            if (open >= 0)
                ::close(open);
        }
    }
    FullListener(const FullListener &) = delete;
    FullListener &operator=(const FullListener &) = delete;

    // Takes the queued connection and fills the queue again with one of its own.
    bool acceptAndFill()
    {
        peer = ::accept(fd, nullptr, nullptr);
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (peer < 0 || filler < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    void dropPeer()
    {
        ::close(peer);
        peer = -1;
    }

    quint16 port = 0;

private:
    int fd = -1;
    int peer = -1;
    int filler = -1;
};

STRUCT_SERIAL_SETTINGS defaultSettings()
{
    return STRUCT_SERIAL_SETTINGS{QSerialPort::Baud115200, QSerialPort::EvenParity, QSerialPort::NoFlowControl,
                                  QSerialPort::Data8, QSerialPort::OneStop};
}

} // namespace

class TestCDataBackendLinks : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;
    QPointer<FakeBridge> bridge;
    QPointer<FakeReader> reader;
    // What the next fake is made with.
    bool moduleReachable = true;
    bool moduleDrops = false;
    bool moduleWithResponse = false;
    uchar moduleIndex = Uart115200Even;
    uchar moduleWriteStatus = CBluetoothInterface::CMD_HEADER_RESPONSE_OK;
    bool readerPresent = true;

    // The backend's own pointer: a master it has just replaced may still be among its children.
    CProtocolMaster *master() const { return backend->master; }

    // A master of its own for every test, so that no state of an earlier one carries over.
    void freshProtocol(ENUM_PROTOCOL_TYPE protocol)
    {
        QVERIFY(backend->setComProtocol(protocol == PROTOCOL_NFC ? PROTOCOL_MODBUS_RTU : PROTOCOL_NFC));
        QVERIFY(backend->setComProtocol(protocol));
    }

    void bindPlugin(const QString &device)
    {
        if (device.isEmpty())
            backend->boundPlugin = nullptr;
        else
            QVERIFY(backend->activatePlugin(device));
    }

    void openBridge()
    {
        freshProtocol(PROTOCOL_MODBUS_RTU);
        QVERIFY(backend->openInterface(INTERFACE_BLUETOOTH, BridgePort, 1));
        QVERIFY(bridge);
        QVERIFY(backend->isConnected());
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend);
        backend->interfaceFactory = [this](ENUM_INTERFACE_TYPE type, QObject *parent) -> CBaseInterface * {
            if (type == INTERFACE_BLUETOOTH) {
                bridge = new FakeBridge(parent);
                bridge->reachable = moduleReachable;
                bridge->dropAfterAnswer = moduleDrops;
                bridge->withResponse = moduleWithResponse;
                bridge->uartIndex = moduleIndex;
                bridge->writeStatus = moduleWriteStatus;
                return bridge;
            }
            if (type == INTERFACE_NFC) {
                reader = new FakeReader(parent);
                reader->readerPresent = readerPresent;
                return reader;
            }
            return nullptr;
        };
    }

    void init()
    {
        moduleReachable = true;
        moduleDrops = false;
        moduleWithResponse = false;
        moduleIndex = Uart115200Even;
        moduleWriteStatus = CBluetoothInterface::CMD_HEADER_RESPONSE_OK;
        readerPresent = true;
        backend->boundPlugin = nullptr;
        backend->setInterfaceSettings(defaultSettings());
    }

    void cleanup()
    {
        backend->closeInterface();
        backend->boundPlugin = nullptr;
        backend->setInterfaceSettings(defaultSettings());
    }

    void cleanupTestCase() { backend->interfaceFactory = nullptr; }

    // The bridge's UART follows the bound plug-in, else 115200 even parity; the stored serial
    // settings never reach it. What the module has decides the outcome of the opening. A
    // module that drops the link right after its answer, as one restarting into a new setting
    // does, still hears of a failed or a new setting; with its setting unchanged the link is
    // simply lost.
    void bridgeConfiguration_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("moduleIndex");
        QTest::addColumn<int>("writeStatus");
        QTest::addColumn<bool>("drops");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("result");
        QTest::newRow("module has the default: connected") << QString() << Uart115200Even << 0 << false << -1 << 0;
        QTest::newRow("module has the plug-in's: connected")
            << PluginDevice << Uart9600None << 0 << false << -1 << 0;
        QTest::newRow("default written to the module: reconnect")
            << QString() << Uart9600None << 0 << false << Uart115200Even << 2;
        QTest::newRow("plug-in's written to the module: reconnect")
            << PluginDevice << Uart115200Even << 0 << false << Uart9600None << 2;
        QTest::newRow("module refuses the new index: failed")
            << QString() << Uart9600None << 1 << false << Uart115200Even << 1;
        QTest::newRow("link dropped, module had the default: lost")
            << QString() << Uart115200Even << 0 << true << -1 << 0;
        QTest::newRow("link dropped after the new index: reconnect")
            << QString() << Uart9600None << 0 << true << Uart115200Even << 2;
        QTest::newRow("link dropped after refusing the new index: failed")
            << QString() << Uart9600None << 1 << true << Uart115200Even << 1;
    }
    void bridgeConfiguration()
    {
        QFETCH(QString, device);
        QFETCH(int, moduleIndex);
        QFETCH(int, writeStatus);
        QFETCH(bool, drops);
        QFETCH(int, written);
        QFETCH(int, result);
        freshProtocol(PROTOCOL_MODBUS_RTU);
        bindPlugin(device);
        // Settings the bridge could take (index 0x0B), stored for serial ports only.
        backend->setInterfaceSettings(STRUCT_SERIAL_SETTINGS{19200, QSerialPort::NoParity,
                                                             QSerialPort::HardwareControl, 7, 2});
        this->moduleIndex = uchar(moduleIndex);
        moduleWriteStatus = uchar(writeStatus);
        moduleDrops = drops;
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));

        QCOMPARE(backend->openInterface(INTERFACE_BLUETOOTH, BridgePort, 1), result == 0 && !drops);
        QVERIFY(bridge);
        QVERIFY(logged(log, "Interface Bridge01 connected."));
        // Had the stored settings reached the bridge, it would have written their index.
        QCOMPARE(bridge->writtenUartIndex(), written);
        // Only a module left as it was and then gone is a lost link.
        QCOMPARE(logged(log, "Could not connect interface Bridge01."), result == 0 && drops);

        switch (result) {
        case 0:
            if (drops) {
                QVERIFY(!loggedContaining(log, "onfigure"));
                QCOMPARE(errors.count() + warnings.count(), 0);
                break;
            }
            QVERIFY(backend->isConnected());
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_BLUETOOTH));
            QCOMPARE(backend->portName(), BridgeName);
            QVERIFY(!loggedContaining(log, "onfigure"));
            QCOMPARE(errors.count() + warnings.count() + presence.count(), 0);
            break;
        case 1:
            QVERIFY(logged(log, "Could not configure interface Bridge01!"));
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).toString(), ResetTitle);
            QCOMPARE(errors.at(0).at(1).toString(), ConfigureFailedText);
            QCOMPARE(warnings.count(), 0);
            break;
        case 2:
            QVERIFY(logged(log, "Configured interface Bridge01 successfully."));
            QCOMPARE(warnings.count(), 1);
            QCOMPARE(warnings.at(0).at(0).toString(), ResetTitle);
            QCOMPARE(warnings.at(0).at(1).toString(), ReconfiguredText);
            QCOMPARE(errors.count(), 0);
            break;
        }
        if (result != 0 || drops) {
            // The interface is gone; the user hears that the link is down unless it already was.
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
            QVERIFY(!backend->isConnected());
            QCOMPARE(linesContaining(log, "Interface Bridge01 disconnected."), drops ? 0 : 1);
            QCOMPARE(flags(presence), drops ? QList<bool>{} : QList<bool>{false});
            QTRY_VERIFY_WITH_TIMEOUT(bridge.isNull(), 5000);
        }
    }

    // A bridge that does not come up is closed like any other transport that does not open.
    void bridgeNotConnected()
    {
        freshProtocol(PROTOCOL_MODBUS_RTU);
        moduleReachable = false;
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QVERIFY(!backend->openInterface(INTERFACE_BLUETOOTH, BridgePort, 1));
        QVERIFY(logged(log, "Could not connect interface Bridge01."));
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(!backend->isConnected());
        QCOMPARE(presence.count(), 0);
    }

    void bridgeClosed()
    {
        openBridge();
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QVERIFY(backend->closeInterface());
        QVERIFY(logged(log, "Interface Bridge01 disconnected."));
        QCOMPARE(flags(presence), QList<bool>{false});
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
    }

    // The bridge's error() closes it only while it is connected.
    void bridgeError()
    {
        openBridge();
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));

        bridge->open = false;
        bridge->fail();
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_BLUETOOTH));
        QCOMPARE(presence.count(), 0);

        bridge->open = true;
        bridge->fail();
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(logged(log, "Interface Bridge01 disconnected."));
        QCOMPARE(flags(presence), QList<bool>{false});
    }

    // Nothing is restarted: the link stays as it is and the master hears the reset is over.
    void bridgeReset()
    {
        openBridge();
        auto *modbus = qobject_cast<CModbusMaster *>(master());
        QVERIFY(modbus);
        QSignalSpy reseted(backend, SIGNAL(interfaceReseted()));
        QSignalSpy finished(modbus, SIGNAL(resetInterfaceFinished()));
        backend->resetInterface();
        QCOMPARE(reseted.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(bridge->opens, 1);
        QCOMPARE(bridge->closes, 0);
        QVERIFY(backend->isConnected());
    }

    // The master's telegrams leave as data packets; the module's data come back as a read.
    void bridgeCarriesTelegrams()
    {
        openBridge();
        QSignalSpy read(backend, SIGNAL(dataRead()));
        backend->readDid();
        QTRY_VERIFY_WITH_TIMEOUT(!bridge->dataPackets().isEmpty(), 5000);
        QVERIFY(bridge->dataPackets().first().startsWith(QByteArray::fromHex("012b0e")));

        bridge->notify(QByteArray::fromHex("01012b0e"));
        QVERIFY(read.wait(5000));
        QCOMPARE(read.count(), 1);
    }

    // The largest register write leaves as two packets, and the module withholds the
    // confirmation of the first. A close 100 ms into that wait, by the bridge's error() or by
    // the user, ends the telegram there: the bridge goes only once its wait is over.
    void bridgeClosedDuringWriteWait_data()
    {
        QTest::addColumn<bool>("byError");
        QTest::newRow("bridge reports an error") << true;
        QTest::newRow("user closes the interface") << false;
    }
    void bridgeClosedDuringWriteWait()
    {
        QFETCH(bool, byError);
        moduleWithResponse = true;
        for (int run = 0; run < CloseRuns; ++run) {
            openBridge();
            QPointer<FakeBridge> sending = bridge;
            // Outlives the bridge, which records into it.
            struct Seen
            {
                QList<QByteArray> data;
                QByteArray telegram;
                bool closedInWait = false;
            };
            auto seen = std::make_shared<Seen>();
            QObject context;
            sending->packetWritten = [this, seen, sending, byError, &context](const QByteArray &packet) {
                if (uchar(packet.at(0)) != CBluetoothInterface::RF_HEADER_DATA)
                    return;
                seen->data << packet.mid(1);
                if (seen->data.size() != 1)
                    return;
                QTimer::singleShot(IntoWaitMs, &context, [this, seen, sending, byError] {
                    seen->closedInWait = CNestedLoop::isRunning(sending);
                    if (byError)
                        sending->fail();
                    else
                        backend->closeInterface();
                });
            };
            WriteProbe probe(master());
            connect(&probe, &WriteProbe::written, &context, [seen](QByteArray telegram) { seen->telegram = telegram; });
            QSignalSpy log(backend, SIGNAL(log(QString)));
            QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));

            backend->buildRequest(largestRegisterWrite());
            QTRY_VERIFY_WITH_TIMEOUT(sending.isNull(), 5000);
            QVERIFY(seen->closedInWait);
            QCOMPARE(seen->telegram.size(), 255);
            QCOMPARE(seen->data, QList<QByteArray>{seen->telegram.left(CBluetoothInterface::MAX_PAYLOAD_LENGTH)});
            QCOMPARE(flags(presence), QList<bool>{false});
            QCOMPARE(linesContaining(log, "Interface Bridge01 disconnected."), 1);
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        }
    }

    // A TCP link that the peer drops is connected again by the interface itself, in a wait of
    // its own that no wait of the backend covers. A close 100 ms into that wait ends it, and
    // the interface goes only once the wait is over.
    void tcpClosedDuringReconnectWait()
    {
        for (int run = 0; run < CloseRuns; ++run) {
            FullListener listener;
            QVERIFY(listener.port != 0);
            freshProtocol(PROTOCOL_MODBUS_TCP);
            QVERIFY(backend->openInterface(INTERFACE_TCP, QStringLiteral("127.0.0.1:%1").arg(listener.port), 1));
            QVERIFY(listener.acceptAndFill());
            QPointer<CBaseInterface> tcp = backend->commInterface;
            auto *socket = tcp->findChild<QTcpSocket *>();
            QVERIFY(socket);
            bool closedInWait = false;
            bool reconnecting = false;
            QObject context;
            connect(socket, &QAbstractSocket::stateChanged, &context, [&](QAbstractSocket::SocketState state) {
                if (state != QAbstractSocket::ConnectingState || reconnecting)
                    return;
                reconnecting = true;
                QTimer::singleShot(IntoWaitMs, &context, [&] {
                    closedInWait = CNestedLoop::isRunning(tcp);
                    backend->closeInterface();
                });
            });

            listener.dropPeer();
            QTRY_VERIFY_WITH_TIMEOUT(tcp.isNull(), 5000);
            QVERIFY(closedInWait);
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        }
    }

    // Without a reader the interface stays and waits for one.
    void nfcWithoutReader()
    {
        freshProtocol(PROTOCOL_NFC);
        readerPresent = false;
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QVERIFY(!backend->openInterface(INTERFACE_NFC, QString(), 1));
        QVERIFY(logged(log, "Could not connect nfc interface."));
        QVERIFY(!loggedContaining(log, "Could not connect interface"));
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));
        QVERIFY(reader);
        QVERIFY(!backend->isConnected());

        // Closed without ever opening: no line, no presence change.
        log.clear();
        QVERIFY(backend->closeInterface());
        QCOMPARE(log.count(), 0);
        QCOMPARE(presence.count(), 0);
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
    }

    // Connected only while a tag lies on the open reader; requests without a tag are dropped.
    void nfcTagPresence()
    {
        freshProtocol(PROTOCOL_NFC);
        // The scan a tag starts would queue ahead of the requests looked for here.
        QVERIFY(disconnect(master(), SIGNAL(targetConnectionChanged(bool)), backend, SLOT(scanDevice())));
        auto *nfcMaster = qobject_cast<CNfcMaster *>(master());
        QVERIFY(nfcMaster);
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));

        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        QVERIFY(logged(log, "Interface activated. Wait for device."));
        QVERIFY(!loggedContaining(log, "connected."));
        QVERIFY(!backend->isConnected());
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));

        const QByteArray dropped = nfcMaster->buildReadRequest(0x0010, 4);
        const QByteArray sent = nfcMaster->buildReadRequest(0x0020, 4);
        backend->buildRequest(blockRead(0x0010));

        reader->setTag(true);
        QCOMPARE(flags(presence), QList<bool>{true});
        QVERIFY(backend->isConnected());
        backend->buildRequest(blockRead(0x0020));
        QTRY_VERIFY_WITH_TIMEOUT(!reader->telegrams.isEmpty(), 5000);
        QCOMPARE(reader->telegrams.first(), sent);
        QVERIFY(!reader->telegrams.contains(dropped));

        // A tag taken away leaves the reader open and the device as it was.
        reader->setTag(false);
        QCOMPARE(flags(presence), (QList<bool>{true, false}));
        QVERIFY(!backend->isConnected());
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NFC));
        QCOMPARE(deactivated.count(), 0);

        log.clear();
        presence.clear();
        QVERIFY(backend->closeInterface());
        QVERIFY(logged(log, "NFC interface deactivated."));
        QVERIFY(!loggedContaining(log, "disconnected."));
        QCOMPARE(flags(presence), QList<bool>{false});
    }

    // A tag laid on the reader starts a scan by itself: the device information record first.
    void nfcTagStartsScan()
    {
        freshProtocol(PROTOCOL_NFC);
        QSignalSpy polls(master(), SIGNAL(readNdefMessages()));
        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        QCOMPARE(polls.count(), 0);
        reader->setTag(true);
        QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 1, 5000);
    }

    void nfcReset_data()
    {
        QTest::addColumn<bool>("byAdapter");
        QTest::newRow("asked directly") << false;
        QTest::newRow("adapter error") << true;
    }
    void nfcReset()
    {
        QFETCH(bool, byAdapter);
        freshProtocol(PROTOCOL_NFC);
        QVERIFY(backend->openInterface(INTERFACE_NFC, QString(), 1));
        QSignalSpy reseted(backend, SIGNAL(interfaceReseted()));
        reader->events.clear();
        if (byAdapter)
            reader->failAdapter();
        else
            backend->resetInterface();
        QCOMPARE(reader->events, (QStringList{"close", "open"}));
        QCOMPARE(reseted.count(), 1);
        QVERIFY(reader->isPortOpen());
    }

    // Line settings on a real port: the bound plug-in's, else the stored ones.
    void serialSettings_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<STRUCT_SERIAL_SETTINGS>("stored");
        QTest::addColumn<STRUCT_SERIAL_SETTINGS>("expected");
        const STRUCT_SERIAL_SETTINGS stored{QSerialPort::Baud19200, QSerialPort::NoParity, QSerialPort::NoFlowControl,
                                            QSerialPort::Data7, QSerialPort::TwoStop};
        const STRUCT_SERIAL_SETTINGS plugin{QSerialPort::Baud9600, QSerialPort::NoParity, QSerialPort::NoFlowControl,
                                            QSerialPort::Data8, QSerialPort::OneStop};
        QTest::newRow("stored settings without a plug-in") << QString() << stored << stored;
        QTest::newRow("the plug-in's over the stored ones") << PluginDevice << stored << plugin;
        QTest::newRow("defaults") << QString() << defaultSettings() << defaultSettings();
    }
    void serialSettings()
    {
        QFETCH(QString, device);
        QFETCH(STRUCT_SERIAL_SETTINGS, stored);
        QFETCH(STRUCT_SERIAL_SETTINGS, expected);
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        freshProtocol(PROTOCOL_MODBUS_RTU);
        backend->setInterfaceSettings(stored);
        bindPlugin(device);

        QVERIFY(backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1));
        auto *port = backend->commInterface->findChild<QSerialPort *>();
        QVERIFY(port);
        QVERIFY(port->isOpen());
        QCOMPARE(int(port->baudRate()), expected.baudRate);
        QCOMPARE(int(port->parity()), expected.parity);
        QCOMPARE(int(port->flowControl()), expected.flowControl);
        QCOMPARE(int(port->dataBits()), expected.dataBits);
        QCOMPARE(int(port->stopBits()), expected.stopBits);

        // What the terminal itself took: a pseudo terminal keeps speed and stop bits, but
        // always has eight data bits and no parity.
        termios tio{};
        QCOMPARE(tcgetattr(int(port->handle()), &tio), 0);
        const speed_t speeds[] = {B9600, B19200, B115200};
        const int bauds[] = {9600, 19200, 115200};
        speed_t speed = 0;
        for (int i = 0; i < 3; ++i) {
            if (bauds[i] == expected.baudRate)
                speed = speeds[i];
        }
        QCOMPARE(cfgetospeed(&tio), speed);
        QCOMPARE(bool(tio.c_cflag & CSTOPB), expected.stopBits == QSerialPort::TwoStop);
    }

    // A serial reset closes the port for its pause and reopens it, and reports the end within
    // the master's wait.
    void serialReset_data()
    {
        QTest::addColumn<bool>("byMaster");
        QTest::newRow("asked directly") << false;
        QTest::newRow("asked by the Modbus master") << true;
    }
    void serialReset()
    {
        QFETCH(bool, byMaster);
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        freshProtocol(PROTOCOL_MODBUS_RTU);
        backend->setInterfaceSettings(STRUCT_SERIAL_SETTINGS{QSerialPort::Baud19200, QSerialPort::NoParity,
                                                             QSerialPort::NoFlowControl, QSerialPort::Data8,
                                                             QSerialPort::OneStop});
        QVERIFY(backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1));
        auto *modbus = qobject_cast<CModbusMaster *>(master());
        QVERIFY(modbus);
        QSignalSpy reseted(backend, SIGNAL(interfaceReseted()));
        QSignalSpy finished(modbus, SIGNAL(resetInterfaceFinished()));

        bool closedDuringPause = false;
        QObject context;
        QTimer::singleShot(SerialResetPauseMs / 2, &context, [&] { closedDuringPause = !backend->isConnected(); });
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, &context, [&] {
            if (byMaster)
                emit modbus->resetInterfaceInitiated();
            else
                backend->resetInterface();
        });
        QVERIFY(reseted.wait(ResetBoundMs + SlackMs));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= SerialResetPauseMs, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < ResetBoundMs + SlackMs, qPrintable(QString::number(elapsed)));
        QCOMPARE(reseted.count(), 1);
        QCOMPARE(finished.count(), 1);
        QVERIFY(closedDuringPause);
        QVERIFY(backend->isConnected());
    }

    // A serial line that goes away during the reset's pause (an adapter pulled out garbles its
    // last answer) and comes back later: the port that does not reopen is a lost line, told and
    // closed as one lost while the port was open, not a connection that stays silent for ever.
    void serialLostDuringResetPause()
    {
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        auto peer = std::make_unique<QSerialPort>(pty.simPath());
        QVERIFY(peer->open(QIODevice::ReadWrite));
        freshProtocol(PROTOCOL_MODBUS_RTU);
        QVERIFY(backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1));
        QPointer<CProtocolMaster> modbus = master();
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy connected(backend, SIGNAL(deviceConnected(bool)));
        QSignalSpy reseted(backend, SIGNAL(interfaceReseted()));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        bool pulled = false;
        QObject context;
        // The master logs the garbled frame as its wait begins; the line goes in the pause.
        connect(modbus, &CMessageSender::logMessage, &context, [&] {
            if (pulled)
                return;
            pulled = true;
            QTimer::singleShot(ResetStartMs + IntoWaitMs, &context, [&] {
                peer.reset();
                pty.stop();
            });
        });
        QCOMPARE(peer->write(QByteArray::fromHex("0103")), qint64(2));
        QVERIFY(peer->flush());
        QVERIFY(reseted.wait(ResetBoundMs + SlackMs * 2));
        QVERIFY(pulled);
        // The line is back, on the same name, after the pause.
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));

        const QString text = QStringLiteral("Connection to %1 lost. The interface has been closed.").arg(pty.devPath());
        QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, SlackMs * 4);
        QCOMPARE(warnings.at(0).at(0).toString(), QStringLiteral("Device communication"));
        QCOMPARE(warnings.at(0).at(1).toString(), text);
        QCOMPARE(connected.count(), 1);
        QCOMPARE(connected.at(0).at(0).toBool(), false);
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(!backend->isLinkLost());
        QVERIFY(texts(log).filter(QStringLiteral("Connection to %1 lost.").arg(pty.devPath())).size() == 1);
        QCOMPARE(master(), modbus.data());
        // The user opens the line again, as after any lost line.
        QVERIFY(backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1));
        QVERIFY(backend->isConnected());
    }

    // A garbled frame makes the Modbus master wait for a reset of the port, inside which the
    // backend pauses the port. A close at the start of the master's wait or 100 ms into the
    // pause, of the interface or of the whole protocol, deletes neither the port nor the
    // master under their waits.
    void serialClosedDuringResetWait_data()
    {
        QTest::addColumn<int>("closeAfterMs");
        QTest::addColumn<bool>("newProtocol");
        QTest::newRow("interface closed as the master's wait starts") << 0 << false;
        QTest::newRow("interface closed in the port's pause") << IntoWaitMs << false;
        QTest::newRow("protocol changed in the port's pause") << IntoWaitMs << true;
    }
    void serialClosedDuringResetWait()
    {
        QFETCH(int, closeAfterMs);
        QFETCH(bool, newProtocol);
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        QSerialPort peer(pty.simPath());
        QVERIFY(peer.open(QIODevice::ReadWrite));
        for (int run = 0; run < SerialCloseRuns; ++run) {
            freshProtocol(PROTOCOL_MODBUS_RTU);
            QVERIFY(backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1));
            QPointer<CBaseInterface> port = backend->commInterface;
            QPointer<CProtocolMaster> modbus = master();
            bool closedInWait = false;
            bool armed = false;
            QObject context;
            // The master logs the garbled frame as its wait begins.
            connect(modbus, &CMessageSender::logMessage, &context, [&] {
                if (armed)
                    return;
                armed = true;
                // Only a reset begun by the master reaches the port's pause.
                const int delay = closeAfterMs > 0 ? closeAfterMs + ResetStartMs : 0;
                QTimer::singleShot(delay, &context, [&] {
                    closedInWait = CNestedLoop::isRunning(modbus);
                    if (newProtocol)
                        backend->setComProtocol(PROTOCOL_MODBUS_TCP);
                    else
                        backend->closeInterface();
                });
            });

            QCOMPARE(peer.write(QByteArray::fromHex("0103")), qint64(2));
            QVERIFY(peer.flush());
            QTRY_VERIFY_WITH_TIMEOUT(port.isNull(), ResetBoundMs + SlackMs * 4);
            QVERIFY(closedInWait);
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
            if (newProtocol)
                QTRY_VERIFY_WITH_TIMEOUT(modbus.isNull(), SlackMs);
            else
                QCOMPARE(master(), modbus.data());
        }
    }
};

QTEST_GUILESS_MAIN(TestCDataBackendLinks)
#include "tst_cdatabackend_links.moc"
