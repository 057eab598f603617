#include "cbluetoothinterface.h"
#include "cdatabackend.h"
#include "cmodbusmaster.h"
#include "cnfcinterface.h"
#include "cnfcmaster.h"
#include "ptypair.h"
#include "signalspies.h"

#include <QElapsedTimer>
#include <QLowEnergyCharacteristic>
#include <QPointer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <termios.h>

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
// Scheduling slack on a loaded machine, sanitizers included.
constexpr int SlackMs = 500;

// A bridge module behind the packet writer, reached without an adapter: the link comes up at
// once when the module is reachable, and register commands are answered as the module does.
class FakeBridge : public CBluetoothInterface
{
public:
    explicit FakeBridge(QObject *parent) : CBluetoothInterface(parent) {}

    bool openPort() override
    {
        ++opens;
        open = reachable;
        return open;
    }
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
    // The link goes down while the module answers its first register command.
    bool dropOnCommand = false;
    bool open = false;
    int opens = 0;
    int closes = 0;
    uchar uartIndex = Uart115200Even;
    uchar writeStatus = CMD_HEADER_RESPONSE_OK;
    QList<QByteArray> packets;

protected:
    bool canWritePacket() const override { return open; }
    QLowEnergyService::WriteMode packetWriteMode() const override { return QLowEnergyService::WriteWithoutResponse; }

    void writePacket(const QByteArray &packet) override
    {
        packets << packet;
        if (packet.size() < 3 || uchar(packet.at(0)) != RF_HEADER_CMD)
            return;
        const uchar kind = uchar(packet.at(1));
        if (dropOnCommand)
            open = false;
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
                bridge->dropOnCommand = moduleDrops;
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
    // settings never reach it. What the module has decides the outcome of the opening.
    void bridgeConfiguration_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("moduleIndex");
        QTest::addColumn<int>("writeStatus");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("result");
        QTest::newRow("module has the default: connected") << QString() << Uart115200Even << 0 << -1 << 0;
        QTest::newRow("module has the plug-in's: connected") << PluginDevice << Uart9600None << 0 << -1 << 0;
        QTest::newRow("default written to the module: reconnect")
            << QString() << Uart9600None << 0 << Uart115200Even << 2;
        QTest::newRow("plug-in's written to the module: reconnect")
            << PluginDevice << Uart115200Even << 0 << Uart9600None << 2;
        QTest::newRow("module refuses the new index: failed")
            << QString() << Uart9600None << 1 << Uart115200Even << 1;
    }
    void bridgeConfiguration()
    {
        QFETCH(QString, device);
        QFETCH(int, moduleIndex);
        QFETCH(int, writeStatus);
        QFETCH(int, written);
        QFETCH(int, result);
        freshProtocol(PROTOCOL_MODBUS_RTU);
        bindPlugin(device);
        // Settings the bridge could take (index 0x0B), stored for serial ports only.
        backend->setInterfaceSettings(STRUCT_SERIAL_SETTINGS{19200, QSerialPort::NoParity,
                                                             QSerialPort::HardwareControl, 7, 2});
        this->moduleIndex = uchar(moduleIndex);
        moduleWriteStatus = uchar(writeStatus);
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy presence(backend, SIGNAL(deviceConnected(bool)));

        QCOMPARE(backend->openInterface(INTERFACE_BLUETOOTH, BridgePort, 1), result == 0);
        QVERIFY(bridge);
        QVERIFY(logged(log, "Interface Bridge01 connected."));
        // Had the stored settings reached the bridge, it would have written their index.
        QCOMPARE(bridge->writtenUartIndex(), written);

        switch (result) {
        case 0:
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
        if (result != 0) {
            // The interface is gone, and the user hears that the link is down.
            QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
            QVERIFY(!backend->isConnected());
            QVERIFY(logged(log, "Interface Bridge01 disconnected."));
            QCOMPARE(flags(presence), QList<bool>{false});
            QTRY_VERIFY_WITH_TIMEOUT(bridge.isNull(), 5000);
        }
    }

    // A bridge that does not come up, or whose link goes while its UART is checked, is
    // closed like any other transport that does not open.
    void bridgeNotConnected_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("drops");
        QTest::newRow("link does not come up") << false << false;
        QTest::newRow("link lost during the configuration") << true << true;
    }
    void bridgeNotConnected()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, drops);
        freshProtocol(PROTOCOL_MODBUS_RTU);
        moduleReachable = reachable;
        moduleDrops = drops;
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
};

QTEST_GUILESS_MAIN(TestCDataBackendLinks)
#include "tst_cdatabackend_links.moc"
