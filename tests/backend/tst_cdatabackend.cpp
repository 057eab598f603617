/*
 * Drives the backend through its public calls and checks what it reports, with a simulated Modbus
 * device on the loopback address or a pseudo-terminal at the other end. The backend is one shared
 * object, so init() unbinds device and plug-in before a test and cleanup() closes the interface
 * after it; the chosen protocol carries over to the next test. The TCP tests choose the protocol
 * before they open the interface, and a WriteProbe is attached to the master that exists after
 * that choice. Results come from the backend's signals, the probe's telegrams and the frame log
 * the device keeps in the test's temporary directory.
 */
#include "buildsettings.h"
#include "cdatabackend.h"
#include "cmodbusmaster.h"
#include "ptypair.h"
#include "pythonserver.h"
#include "testenv.h"
#include "signalspies.h"

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QPointer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The simulated device on a loopback port, with its frame log.
class Device
{
public:
    // The log has a fixed name, so two devices that run in one test need separate directories, and
    // the directory must outlive the device.
    explicit Device(const QString &dir) : m_log(dir + QStringLiteral("/frames.log")) {}

    bool start()
    {
        const QStringList args{QStringLiteral(KELVARA_DESCRIPTION), QStringLiteral("--settings"),
                               TestEnv::binaryPath(QStringLiteral("buildsettings.json")), QStringLiteral("--tcp"),
                               QStringLiteral("--log"), m_log, QStringLiteral("--max-seconds"), QStringLiteral("60")};
        return m_server.start(TestEnv::sourcePath(QStringLiteral("tools/devsim/devsim.py")), args);
    }
    void stop() { m_server.stop(); }
    // The port is taken from the server's ready text, so the address has a meaning only after
    // start() has succeeded.
    QString address() const { return QStringLiteral("127.0.0.1:") + m_server.readyText(); }
    // Reads the file anew at every call, which lets a test poll it while the device is still
    // writing.
    QByteArray frames() const { return TestEnv::readFile(m_log); }
    QString errorString() const { return m_server.errorString(); }

private:
    QString m_log;
    PythonServer m_server;
};


} // namespace

class TestCDataBackend : public QObject
{
    Q_OBJECT

private:
    // Set once in initTestCase() and shared by all tests; it is the singleton, so nothing here
    // deletes it.
    CDataBackend *backend = nullptr;

    // Looked up at each call instead of being stored, because a change of protocol replaces the
    // master.
    CProtocolMaster *master() const { return backend->findChild<CProtocolMaster *>(); }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend);
        // A second call must hand out the same object, or the tests would watch another backend
        // than the one in use.
        QCOMPARE(CDataBackend::instance(), backend);
        QCOMPARE(backend->objectName(), QStringLiteral("Kelvara_Backend"));
    }

    void init()
    {
        // No device, so no plug-in is bound.
        backend->deactivateDevice();
    }

    // Qt Test also runs this after a failed test, so a check that returns early does not leave an
    // open interface to the next test.
    void cleanup()
    {
        backend->closeInterface();
    }

    // Qt Test runs the slots in the order of their declaration; this one comes first so that it
    // sees the backend before an interface was opened or a protocol chosen.
    void constructionState()
    {
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(!backend->isConnected());
        QVERIFY(backend->portName().isEmpty());
        const QStringList devices = backend->availableDevices();
        QCOMPARE(devices.size(), 1);
        QVERIFY2(devices.first().startsWith(QStringLiteral("DT 4620")), qPrintable(devices.first()));
    }

    // A serial interface made while no plug-in is bound takes the default settings.
    void defaultSerialSettings()
    {
        QTemporaryDir dir;
        // Declared after the directory and therefore destroyed before it, so the files of the pair
        // are not removed under it.
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        // Only this test's port is left below the backend.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A pty may refuse the parity; the port keeps the settings it was given either way.
        backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1);
        auto *port = backend->findChild<QSerialPort *>();
        QVERIFY(port);
        QCOMPARE(port->baudRate(), 115200);
        QCOMPARE(port->parity(), QSerialPort::EvenParity);
        QCOMPARE(port->flowControl(), QSerialPort::NoFlowControl);
        QCOMPARE(port->dataBits(), QSerialPort::Data8);
        QCOMPARE(port->stopBits(), QSerialPort::OneStop);
    }

    // Libraries first, then plug-ins, each folder in file-name order regardless of case;
    // the broken file is tried and skipped, the bare Qt plug-in is loaded in both folders.
    void pluginsLoaded()
    {
        // Qt lists children in the order they were added, so the loaders show the order in which
        // the files were tried. A loader whose file did not load gets " -" after its name, as in
        // "plugins/plugin_Broken.so -" on Linux.
        QStringList files;
        for (const QPluginLoader *loader : backend->findChildren<QPluginLoader *>()) {
            const QFileInfo file(loader->fileName());
            files << file.dir().dirName() + "/" + file.fileName() + (loader->isLoaded() ? "" : " -");
        }
        const QString so = "." + CDataBackend::PLUGIN_EXTENSION;
        // Plugin_Beta tells the two sort orders apart: by character code its capital P (80) would
        // come before every p (112), but regardless of case it falls between plugin_Bare and
        // plugin_Broken. The digit puts plugin_0Fallback ahead of the letters.
        QCOMPARE(files, (QStringList{"libs/plugin_Bare" + so, "plugins/plugin_0Fallback" + so,
                                     "plugins/plugin_alpha" + so, "plugins/plugin_Bare" + so,
                                     "plugins/Plugin_Beta" + so, "plugins/plugin_Broken" + so + " -"}));
    }

    void withoutPlugin()
    {
        QVERIFY(!backend->activePlugin());
        QVERIFY(backend->pluginName().isEmpty());
        QVERIFY(!backend->deviceFront());
        QVERIFY(backend->pluginWidgets().isEmpty());
        // With no plug-in bound the list holds just the name passed in; activatePlugin() checks
        // that a bound plug-in adds its own name after it.
        QCOMPARE(backend->getDeviceFlashNames("462001"), QStringList{"462001"});
    }

    void activatePlugin_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("plugin");
        QTest::newRow("shared prefix: first file name regardless of case") << "462001XX" << "alpha";
        QTest::newRow("no plug-in for the order number: fallback") << "999901" << "0Fallback";
        QTest::newRow("default id: fallback") << "00000000" << "0Fallback";
    }
    // Binds a plug-in by device id, then sets it up. Binding alone decides pluginName();
    // setupPlugin() must then leave an object named after the plug-in below the backend.
    void activatePlugin()
    {
        QFETCH(QString, id);
        QFETCH(QString, plugin);
        QVERIFY(backend->activatePlugin(id));
        QCOMPARE(backend->pluginName(), plugin);
        QCOMPARE(backend->getDeviceFlashNames("X"), (QStringList{"X", plugin}));
        backend->setupPlugin(id);
        QObject *anchor = backend->findChild<QObject *>(plugin + "_Backend");
        QVERIFY(anchor);
        // Two rows end at the fallback and look for "0Fallback_Backend". If the first row's object
        // stayed, the second would find it and pass even if its own setup had made nothing.
        delete anchor;
    }

    void tcpConnection()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        // Becomes null when the master is destroyed, which the end of this test waits for.
        QPointer<CProtocolMaster> first = master();

        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        QVERIFY(logged(log, "Interface 127.0.0.1 connected."));
        QVERIFY(backend->isConnected());
        QCOMPARE(backend->portName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_TCP));
        // Open already: true at once.
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));

        // The same protocol again keeps master and interface.
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QCOMPARE(master(), first.data());
        QVERIFY(backend->isConnected());

        // Another protocol closes the interface.
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_RTU));
        QVERIFY(logged(log, "Interface 127.0.0.1 disconnected."));
        QVERIFY(!backend->isConnected());
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
    }

    void tcpRefused()
    {
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        // A port nothing listens on: the device was stopped.
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        // Taken while the server runs, since the address is built from its ready text.
        const QString address = device.address();
        device.stop();
        QVERIFY(!backend->openInterface(INTERFACE_TCP, address, 1));
        QVERIFY(logged(log, "Could not connect interface 127.0.0.1."));
        // A refused open leaves no interface behind. A connection lost later is different: there
        // the type stays INTERFACE_TCP, as reopenAppliesNewPortName() checks.
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
    }

    void requestsDroppedWhileDisconnected()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        // The probe watches one particular master, so it must come after setComProtocol(). Opening
        // the interface keeps that master, and the same probe sees the telegram at the end.
        WriteProbe probe(master());
        QSignalSpy telegrams(&probe, SIGNAL(written(QByteArray)));

        backend->readDid();
        backend->writeGotoBl(1);
        CRequest request;
        request.type = REQUEST_READ_GENERIC;
        // Function 3 is the Modbus read of holding registers.
        request.functionCode = 0x03;
        request.readAddress = 0x0400;
        request.readLength = 20;
        backend->buildRequest(request);
        backend->buildRequests(QList<CRequest>{request});
        // One wait covers all four calls above. It has to run its full second, because silence can
        // be proved only by the time that passes.
        QVERIFY(!telegrams.wait(1000));

        // Connected, the same request goes out.
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        backend->buildRequest(request);
        // This telegram shows that the request itself can be sent, so the silence before it came
        // from the missing connection.
        QVERIFY(telegrams.wait(5000));
    }

    void writeGotoBl_data()
    {
        QTest::addColumn<ushort>("modus");
        QTest::addColumn<bool>("sent");
        QTest::newRow("go to bootloader") << ushort(1) << true;
        QTest::newRow("go to application") << ushort(2) << true;
        QTest::newRow("unknown mode") << ushort(3) << false;
    }
    void writeGotoBl()
    {
        QFETCH(ushort, modus);
        QFETCH(bool, sent);
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        WriteProbe probe(master());
        QSignalSpy telegrams(&probe, SIGNAL(written(QByteArray)));

        backend->writeGotoBl(modus);
        if (!sent) {
            QVERIFY(!telegrams.wait(1000));
            // The device's own log must agree with the probe: no frame was received for the
            // refused mode.
            QVERIFY(!device.frames().contains("rx"));
            return;
        }
        QByteArray guard(4, '\0');
        qToBigEndian<quint32>(BuildSettings::BootloaderGuard, guard.data());
        // The two literals join to ten hex digits, giving the bytes 50 00 00 03 06. The four guard
        // bytes follow, highest first, then the mode as two bytes: mode 1 ends in "00 01". The
        // mode is appended as one decimal digit, so this text fits modes 0 to 9.
        const QByteArray expected = "57 " + QByteArray::fromHex("500000030" "6").toHex(' ') + ' '
                                    + guard.toHex(' ') + " 00 0" + QByteArray::number(modus);
        // The log is written by another process, so it is polled; on failure its content becomes
        // the message.
        QTRY_VERIFY2_WITH_TIMEOUT(device.frames().contains(expected), device.frames().constData(), 5000);
    }

    // Reopening an interface that lost its device goes to the port name given now.
    void reopenAppliesNewPortName()
    {
        // Both devices call their log frames.log, and the test must tell them apart.
        QTemporaryDir dirA;
        QTemporaryDir dirB;
        Device first(dirA.path());
        Device second(dirB.path());
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QVERIFY(backend->openInterface(INTERFACE_TCP, first.address(), 1));
        first.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!backend->isConnected(), 5000);
        // Losing the device disconnects the interface but does not remove it, so the next open
        // finds an existing interface with the first device's port name.
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_TCP));

        QVERIFY2(second.start(), qPrintable(second.errorString()));
        QVERIFY(backend->openInterface(INTERFACE_TCP, second.address(), 1));
        // Being connected would not tell which device answers; a received frame in the second log
        // does.
        backend->readDid();
        QTRY_VERIFY_WITH_TIMEOUT(second.frames().contains("rx"), 5000);
    }

    // Master and interface go while the master's reset wait, or its answer handling, is
    // still on the stack: they must outlive it.
    void releaseInsideNestedCalls_data()
    {
        QTest::addColumn<bool>("duringReset");
        QTest::newRow("protocol change inside the master's reset wait") << true;
        QTest::newRow("protocol change from the master's answer") << false;
    }
    void releaseInsideNestedCalls()
    {
        QFETCH(bool, duringReset);
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        QPointer<CProtocolMaster> oldMaster = master();
        QPointer<QObject> oldInterface = backend->findChild<CBaseInterface *>();

        bool changed = false;
        // The signal may come more than once while the test waits. The flag lets the protocol
        // change succeed once and then turns further calls into nothing.
        auto change = [&] {
            if (!changed)
                changed = backend->setComProtocol(PROTOCOL_MODBUS_RTU);
        };
        // The lambda holds references to locals while its receiver, the test object, lives on, so
        // the connection is kept and cut once the change has happened.
        QMetaObject::Connection hook;
        if (duringReset) {
            hook = connect(backend, &CDataBackend::interfaceReseted, this, change);
            backend->writeGotoBl(1);
        } else {
            // Connected straight to the master, so the lambda runs inside the master's own
            // emission and setComProtocol() releases the object that is calling it.
            hook = connect(static_cast<CModbusMaster *>(oldMaster.data()), &CProtocolMaster::didResponse, this, change);
            backend->readDid();
        }
        QTRY_VERIFY_WITH_TIMEOUT(changed, 5000);
        disconnect(hook);
        QVERIFY(!backend->isConnected());
        // Outliving the nested call must not turn into a leak: both old objects have to be gone
        // within five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(oldMaster.isNull() && oldInterface.isNull(), 5000);
        QVERIFY(master());
    }

    void protocolChangeRefusedDuringUpdate()
    {
        QTemporaryDir dir;
        const QString firmware = dir.filePath("fw.bin");
        QCOMPARE(TestEnv::run(TestEnv::python(), {TestEnv::sourcePath("tests/data/make_firmware.py"), firmware,
                                                  "--device", "462001", "--size", "700"}),
                 0);
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        auto *modbus = qobject_cast<CModbusMaster *>(master());
        QVERIFY(modbus);
        QSignalSpy finished(backend, SIGNAL(firmwareUpdateFinished(int)));
        // The results are stored and checked after the update, because a failing QVERIFY inside
        // the lambda would leave the lambda and not the test.
        bool asked = false;
        bool refused = false;
        bool kept = false;
        // The context ends with this function, so a late timer cannot reach the locals.
        QObject context;
        // A timer of 0 ms fires when an event loop next runs. Here that is the one inside
        // startUpdate(), so the change is attempted in the middle of the update; asked proves that
        // it happened before startUpdate() returned.
        QTimer::singleShot(0, &context, [&] {
            asked = true;
            refused = !backend->setComProtocol(PROTOCOL_MODBUS_RTU);
            kept = master() == modbus && backend->isConnected();
            // Ends the update from within, so that startUpdate() returns without transferring the
            // whole file.
            modbus->stopUpdate();
        });
        modbus->startUpdate(firmware, true);
        QVERIFY(asked);
        QVERIFY(refused);
        QVERIFY(kept);
        // The stopped update still reports its end, once and with the value 0.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        // The same change is accepted now, so the refusal was tied to the running update.
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_RTU));
    }
};

QTEST_GUILESS_MAIN(TestCDataBackend)
#include "tst_cdatabackend.moc"
