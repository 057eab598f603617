#include "buildsettings.h"
#include "cdatabackend.h"
#include "cmodbusmaster.h"
#include "pythonserver.h"
#include "testenv.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Features of a device as rows of a data table.
Q_DECLARE_METATYPE(CFunctionalFeature)

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The simulated device on a loopback port, with its frame log.
class Device
{
public:
    explicit Device(const QString &dir) : m_log(dir + QStringLiteral("/frames.log")) {}

    bool start()
    {
        const QStringList args{QStringLiteral(KELVARA_DESCRIPTION), QStringLiteral("--settings"),
                               TestEnv::binaryPath(QStringLiteral("buildsettings.json")), QStringLiteral("--tcp"),
                               QStringLiteral("--log"), m_log, QStringLiteral("--max-seconds"), QStringLiteral("60")};
        return m_server.start(TestEnv::sourcePath(QStringLiteral("tools/devsim/devsim.py")), args);
    }
    void stop() { m_server.stop(); }
    QString address() const { return QStringLiteral("127.0.0.1:") + m_server.readyText(); }
    QByteArray frames() const { return readFile(m_log); }
    QString errorString() const { return m_server.errorString(); }

private:
    QString m_log;
    PythonServer m_server;
};

// Sees every telegram the master hands to a transport, whether one is there or not.
class WriteProbe : public QObject
{
    Q_OBJECT

public:
    explicit WriteProbe(QObject *master)
    {
        connect(master, SIGNAL(write(const char*,int)), this, SLOT(seen(const char*,int)), Qt::DirectConnection);
    }

signals:
    void written(QByteArray telegram);

private slots:
    void seen(const char *data, int size) { emit written(QByteArray(data, size)); }
};

bool logged(const QSignalSpy &spy, const QString &text)
{
    for (const QList<QVariant> &args : spy) {
        if (args.at(0).toString().endsWith(text))
            return true;
    }
    return false;
}

CFunctionalFeature addressFeature(const QString &name, const QString &attribute, uint address)
{
    FeatureAttributes entry;
    entry.insert(0, FeatureElement(CFunctionalFeature::QZL_ATTRIBUTE_NAME, attribute));
    entry.insert(1, FeatureElement(CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT, QString::number(address)));
    FeatureGroups groups;
    groups.insert(CFunctionalFeature::Feature_Base_Key, QList<FeatureAttributes>{entry});
    CFunctionalFeature feature;
    feature.setName(name);
    feature.setup(groups);
    return feature;
}

} // namespace

class TestCDataBackend : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    CProtocolMaster *master() const { return backend->findChild<CProtocolMaster *>(); }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend);
        QCOMPARE(CDataBackend::instance(), backend);
        QCOMPARE(backend->objectName(), QStringLiteral("Kelvara_Backend"));
    }

    void init()
    {
        backend->boundPlugin = nullptr;
        backend->deviceFeatures.clear();
    }

    void cleanup()
    {
        backend->closeInterface();
    }

    void constructionState()
    {
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
        QVERIFY(!backend->isConnected());
        QVERIFY(backend->portName().isEmpty());
        QCOMPARE(backend->serialSettings.baudRate, 115200);
        QCOMPARE(backend->serialSettings.parity, 2);
        QCOMPARE(backend->serialSettings.flowControl, 0);
        QCOMPARE(backend->serialSettings.dataBits, 8);
        QCOMPARE(backend->serialSettings.stopBits, 1);
        const QStringList devices = backend->availableDevices();
        QCOMPARE(devices.size(), 1);
        QVERIFY2(devices.first().startsWith(QStringLiteral("DT 4620")), qPrintable(devices.first()));
    }

    // The broken file is skipped, the bare Qt plug-in is loaded but never chosen, and the
    // order is the file names' regardless of case.
    void pluginsLoaded()
    {
        QStringList names;
        for (QObject *instance : qAsConst(backend->devicePlugins)) {
            auto *plugin = qobject_cast<CKelvaraPlugin *>(instance);
            names << (plugin ? plugin->pluginName() : QStringLiteral("-"));
        }
        QCOMPARE(names, (QStringList{"0Fallback", "alpha", "-", "Beta"}));
        QCOMPARE(backend->sysPlugins.size(), 1);
    }

    void withoutPlugin()
    {
        QVERIFY(!backend->activePlugin());
        QVERIFY(backend->pluginName().isEmpty());
        QVERIFY(!backend->deviceFront());
        QVERIFY(backend->pluginWidgets().isEmpty());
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
        delete anchor;
    }

    void tcpConnection()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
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
        const QString address = device.address();
        device.stop();
        QVERIFY(!backend->openInterface(INTERFACE_TCP, address, 1));
        QVERIFY(logged(log, "Could not connect interface 127.0.0.1."));
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_NONE));
    }

    void requestsDroppedWhileDisconnected()
    {
        QTemporaryDir dir;
        Device device(dir.path());
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        WriteProbe probe(master());
        QSignalSpy telegrams(&probe, SIGNAL(written(QByteArray)));

        backend->readDid();
        backend->writeGotoBl(1);
        CRequest request;
        request.type = REQUEST_READ_GENERIC;
        request.functionCode = 0x03;
        request.readAddress = 0x0400;
        request.readLength = 20;
        backend->buildRequest(request);
        backend->buildRequests(QList<CRequest>{request});
        QVERIFY(!telegrams.wait(1000));

        // Connected, the same request goes out.
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.address(), 1));
        backend->buildRequest(request);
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
            QVERIFY(!device.frames().contains("rx"));
            return;
        }
        QByteArray guard(4, '\0');
        qToBigEndian<quint32>(BuildSettings::BootloaderGuard, guard.data());
        const QByteArray expected = "57 " + QByteArray::fromHex("500000030" "6").toHex(' ') + ' '
                                    + guard.toHex(' ') + " 00 0" + QByteArray::number(modus);
        QTRY_VERIFY2_WITH_TIMEOUT(device.frames().contains(expected), device.frames().constData(), 5000);
    }

    void routeReplies_data()
    {
        QTest::addColumn<QList<CFunctionalFeature>>("features");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("route");
        const CFunctionalFeature io = addressFeature("IOMapping", "Address_RD", 1536);
        const CFunctionalFeature clock = addressFeature("RTC", "Address_RW", 1280);
        const CFunctionalFeature clockAtIo = addressFeature("RTC", "Address_RD", 1536);
        const CFunctionalFeature errors = addressFeature("Fehlerspeicher", "Address_RD", 1296);
        const CFunctionalFeature high = addressFeature("IOMapping", "Address_RD", 32768);
        QTest::newRow("I/O mapping wins over the clock at its address")
            << QList<CFunctionalFeature>{clockAtIo, errors, io} << QByteArray::fromHex("0600aabb")
            << QByteArray("ioMappingResponse");
        QTest::newRow("clock by its read-write address")
            << QList<CFunctionalFeature>{io, clock, errors} << QByteArray::fromHex("0500aabb")
            << QByteArray("dateTimeResponse");
        QTest::newRow("error log") << QList<CFunctionalFeature>{io, clock, errors}
                                   << QByteArray::fromHex("0510aabb") << QByteArray("errorLogResponse");
        QTest::newRow("address above 32767") << QList<CFunctionalFeature>{high}
                                             << QByteArray::fromHex("8000aabb") << QByteArray("ioMappingResponse");
        QTest::newRow("no feature at the address") << QList<CFunctionalFeature>{io, clock, errors}
                                                   << QByteArray::fromHex("1234aabb") << QByteArray();
        QTest::newRow("shorter than an address") << QList<CFunctionalFeature>{io, clock, errors}
                                                 << QByteArray::fromHex("06") << QByteArray();
    }
    void routeReplies()
    {
        QFETCH(QList<CFunctionalFeature>, features);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, route);
        backend->deviceFeatures = features;
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QSignalSpy io(backend, SIGNAL(ioMappingResponse(QByteArray)));
        QSignalSpy clock(backend, SIGNAL(dateTimeResponse(QByteArray)));
        QSignalSpy errors(backend, SIGNAL(errorLogResponse(QByteArray)));

        emit master()->dataResponse(reply);

        QCOMPARE(io.count(), route == "ioMappingResponse" ? 1 : 0);
        QCOMPARE(clock.count(), route == "dateTimeResponse" ? 1 : 0);
        QCOMPARE(errors.count(), route == "errorLogResponse" ? 1 : 0);
        for (const QSignalSpy *spy : {&io, &clock, &errors}) {
            if (spy->count())
                QCOMPARE(spy->at(0).at(0).toByteArray(), QByteArray::fromHex("aabb"));
        }
    }

    // Reopening an interface that lost its device goes to the port name given now.
    void reopenAppliesNewPortName()
    {
        QTemporaryDir dirA;
        QTemporaryDir dirB;
        Device first(dirA.path());
        Device second(dirB.path());
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QVERIFY(backend->openInterface(INTERFACE_TCP, first.address(), 1));
        first.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!backend->isConnected(), 5000);
        QCOMPARE(backend->currentInterfaceType(), int(INTERFACE_TCP));

        QVERIFY2(second.start(), qPrintable(second.errorString()));
        QVERIFY(backend->openInterface(INTERFACE_TCP, second.address(), 1));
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
        QPointer<QObject> oldInterface = backend->commInterface;

        bool changed = false;
        auto change = [&] {
            if (!changed)
                changed = backend->setComProtocol(PROTOCOL_MODBUS_RTU);
        };
        QMetaObject::Connection hook;
        if (duringReset) {
            hook = connect(backend, &CDataBackend::interfaceReseted, this, change);
            backend->writeGotoBl(1);
        } else {
            hook = connect(static_cast<CModbusMaster *>(oldMaster.data()), &CProtocolMaster::didResponse, this, change);
            backend->readDid();
        }
        QTRY_VERIFY_WITH_TIMEOUT(changed, 5000);
        disconnect(hook);
        QVERIFY(!backend->isConnected());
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
        bool asked = false;
        bool refused = false;
        bool kept = false;
        // The context ends with this function, so a late timer cannot reach the locals.
        QObject context;
        QTimer::singleShot(0, &context, [&] {
            asked = true;
            refused = !backend->setComProtocol(PROTOCOL_MODBUS_RTU);
            kept = master() == modbus && backend->isConnected();
            modbus->stopUpdate();
        });
        modbus->startUpdate(firmware, true);
        QVERIFY(asked);
        QVERIFY(refused);
        QVERIFY(kept);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_RTU));
    }
};

QTEST_GUILESS_MAIN(TestCDataBackend)
#include "tst_cdatabackend.moc"
