#include "cdatabackend.h"
#include "cglobals.h"
#include "ctreemodel.h"
#include "simdevice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Realistic = QStringLiteral(KELVARA_DESCRIPTIONS "/Morvane_DT4620_P105.xml");
// Device information holds the device's parameter version before any reply.
const QString DefaultVersion = QStringLiteral(KELVARA_DESCRIPTIONS "/activation/Morvane_DT4630_default_version.xml");
// Device information reads the parameter version where the device keeps another value.
const QString MovedVersion = QStringLiteral(KELVARA_DESCRIPTIONS "/activation/Morvane_DT4640_moved_version.xml");

// The Parameter object's blocks 4096, 4112, 4128, 4144 and 4176 as read requests of unit 1.
const QList<QByteArray> ParameterReads{"01 03 10 00", "01 03 10 10", "01 03 10 20", "01 03 10 30", "01 03 10 50"};
// The device information blocks 1024 and 1040.
const QList<QByteArray> DeviceInfoReads{"01 03 04 00 00 0a", "01 03 04 10"};

// The frames the device received, one a line: what the backend asked of it.
QByteArray requests(const SimulatedDevice &device)
{
    return device.receivedFrames().join('\n') + '\n';
}

// The backend's road as one list of events.
class Events : public QObject
{
    Q_OBJECT

public:
    explicit Events(CDataBackend *backend)
    {
        QObject::connect(backend, &CDataBackend::deviceActivated, this, [this](const QString &n) { list << "activated " + n; });
        QObject::connect(backend, &CDataBackend::deviceChecked, this,
                         [this](bool state) { list << (state ? "checked" : "check failed"); });
        QObject::connect(backend, &CDataBackend::deviceDeactivated, this, [this] { list << "deactivated"; });
        QObject::connect(backend, &CDataBackend::errorMessage, this,
                         [this](const QString &, const QString &text) { errors << text; });
    }
    QStringList list;
    QStringList errors;
};

} // namespace

class TestCDataBackendActivationDevice : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    // Waits until the device has received everything asked so far: a read of the
    // identification goes last and its answer arrives.
    bool drained()
    {
        QSignalSpy identified(backend, SIGNAL(deviceIdRead(QString,QString)));
        backend->readDid();
        return identified.wait(5000);
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
    }

    void cleanup()
    {
        backend->deactivateDevice();
        backend->closeInterface();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void scanActivatesAndReads_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name");
        QTest::newRow("pty") << true << Realistic << "DT 4620";
        QTest::newRow("tcp") << false << Realistic << "DT 4620";
        QTest::newRow("pty, version equal to the item's") << true << DefaultVersion << "DT 4630";
        QTest::newRow("tcp, version equal to the item's") << false << DefaultVersion << "DT 4630";
    }
    void scanActivatesAndReads()
    {
        QFETCH(bool, serial);
        QFETCH(QString, description);
        QFETCH(QString, name);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(description, {}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        Events events(backend);

        backend->scanDevice();

        QTRY_COMPARE_WITH_TIMEOUT(events.list, (QStringList{"activated " + name, "checked"}), 10000);
        QCOMPARE(backend->currentDescription().paraVersion, QStringLiteral("1.05"));
        CTreeModel *parameter = backend->findChild<CTreeModel *>("Parameter");
        QVERIFY(parameter);
        QTRY_VERIFY_WITH_TIMEOUT(parameter->isValid(), 10000);
        QVERIFY(drained());
        const QByteArray asked = requests(device);
        for (const QByteArray &read : DeviceInfoReads + ParameterReads)
            QVERIFY2(asked.contains(read), qPrintable(read + " missing in\n" + asked));
        // The scan and the device information read the identification block; the whole
        // device information came before the parameters.
        QCOMPARE(asked.count(DeviceInfoReads.first()), 2);
        QVERIFY(asked.indexOf(DeviceInfoReads.last()) < asked.indexOf(ParameterReads.first()));
        QVERIFY(events.errors.isEmpty());
        QCOMPARE(events.list.size(), 2);
    }

    // The device information holds another parameter version than the scan found.
    void scanMismatch_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("pty") << true;
        QTest::newRow("tcp") << false;
    }
    void scanMismatch()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(MovedVersion, {}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        Events events(backend);

        backend->scanDevice();

        // The backend hears of the failed check first: the device is gone before the others learn why.
        QTRY_COMPARE_WITH_TIMEOUT(events.list, (QStringList{"activated DT 4640", "deactivated", "check failed"}),
                                  10000);
        QCOMPARE(events.errors,
                 QStringList{"Parameter version mismatch beetween selected device and read data!\n('1.05' != '0.00')"});
        QVERIFY(!backend->isDeviceActive());
        QVERIFY(backend->models().isEmpty());
        QVERIFY(drained());
        const QByteArray asked = requests(device);
        QVERIFY(asked.contains(DeviceInfoReads.first()));
        for (const QByteArray &read : ParameterReads)
            QVERIFY2(!asked.contains(read), qPrintable(asked));
    }

    // Chosen by hand, the description of another device: the order number read tells.
    void manualWrongDevice()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(DefaultVersion, {}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        Events events(backend);

        QVERIFY(backend->activateDeviceByName(CGlobals::createDeviceIdString("DT 4620", "462001XX", "1.05")));

        QTRY_COMPARE_WITH_TIMEOUT(events.list, (QStringList{"activated DT 4620", "deactivated", "check failed"}),
                                  10000);
        QCOMPARE(events.errors, QStringList{"Mismatch beetween selected device and read data.\nWrong device selected! "
                                            "('462001XX' != '46300101')"});
        QVERIFY(backend->currentDevice().isEmpty());
    }

    void identification_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("identified");
        QTest::newRow("application") << QStringList() << QStringList{"462001X01", "2.14"};
        QTest::newRow("revision V3.07") << QStringList{"--revision", "V3.07"} << QStringList{"462001X01", "3.07"};
        QTest::newRow("bootloader") << QStringList{"--start-in-bootloader"} << QStringList{"BL-462001X01", "0.0"};
        QTest::newRow("another vendor") << QStringList{"--vendor", "Somebody"} << QStringList();
    }
    void identification()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, identified);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(Realistic, options, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QSignalSpy read(backend, SIGNAL(deviceIdRead(QString,QString)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));

        backend->readDid();

        if (identified.isEmpty()) {
            QVERIFY(errors.wait(5000));
            QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("No valid device!"));
            QCOMPARE(read.count(), 0);
            return;
        }
        QVERIFY(read.wait(5000));
        QCOMPARE((QStringList{read.at(0).at(0).toString(), read.at(0).at(1).toString()}), identified);
    }

    void readDidThroughBootloader_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("identified");
        QTest::newRow("pty") << true << QStringList() << QStringList{"BL-462001X01", "0.0"};
        QTest::newRow("tcp") << false << QStringList() << QStringList{"BL-462001X01", "0.0"};
        // The switch into the bootloader is refused: nothing is announced.
        QTest::newRow("tcp, switch refused") << false << QStringList{"--refuse", "0x57"} << QStringList();
    }
    void readDidThroughBootloader()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, options);
        QFETCH(QStringList, identified);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(Realistic, options, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QSignalSpy read(backend, SIGNAL(deviceIdRead(QString,QString)));

        backend->startReadDidProcess();

        if (identified.isEmpty()) {
            QCOMPARE(read.count(), 0);
        } else {
            // Announced once, after the process, with what it found in the bootloader.
            QCOMPARE(read.count(), 1);
            QCOMPARE((QStringList{read.at(0).at(0).toString(), read.at(0).at(1).toString()}), identified);
        }
        // The device is back in its application, and identifications are announced again.
        read.clear();
        backend->readDid();
        QVERIFY(read.wait(5000));
        QCOMPARE((QStringList{read.at(0).at(0).toString(), read.at(0).at(1).toString()}),
                 (QStringList{"462001X01", "2.14"}));
    }

    // Without a connection the process does not run: nothing waits for a device.
    void readDidWithoutConnection()
    {
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        QSignalSpy read(backend, SIGNAL(deviceIdRead(QString,QString)));
        QElapsedTimer clock;
        clock.start();
        backend->startReadDidProcess();
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(read.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCDataBackendActivationDevice)
#include "tst_cdatabackend_activation_device.moc"
