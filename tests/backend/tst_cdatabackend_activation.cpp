/*
 * Checks how the backend picks a device description, builds its models, compares the device with
 * the choice and routes replies. Most tests need no device: they emit the master's signals by
 * hand, and since the connected slots run before emit returns, the results can be compared on the
 * next line. Data takes the path from a scan or a device id to a description, from there to the
 * models and the plug-in, and then from dataResponse() into the models or a feature's signal. The
 * backend is shared by all tests, so cleanup() drops the device, closes the interface and restores
 * the TCP protocol before the next one.
 */
#include "buildsettings.h"
#include "cchartmodel.h"
#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "cprotocolmaster.h"
#include "ctreemodel.h"
#include "simdevice.h"
#include "signalspies.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

// Builds ids in the backend's own format, used both as expected text and as input for
// activateDeviceByName(), so the tests do not repeat the format.
QString deviceId(const QString &name, const QString &orderNumber, const QString &paraVersion)
{
    return CGlobals::createDeviceIdString(name, orderNumber, paraVersion);
}

// A reply of the identification block of the small descriptions: order number (low word
// first) and parameter version (times 100).
QByteArray identificationReply(quint32 orderNumber, quint16 version)
{
    // Eight bytes: the block address 0x0400, two words of order number and one of version, each
    // with its high byte first. Order number 1234501 is 0x12D645, so with version 101 the reply is
    // 04 00 D6 45 00 12 00 65.
    QByteArray reply(8, '\0');
    uchar *data = reinterpret_cast<uchar *>(reply.data());
    qToBigEndian<quint16>(0x0400, data);
    qToBigEndian<quint16>(quint16(orderNumber & 0xFFFF), data + 2);
    qToBigEndian<quint16>(quint16(orderNumber >> 16), data + 4);
    qToBigEndian<quint16>(version, data + 6);
    return reply;
}

// The address of a block followed by a single 16-bit value, both high byte first: blockReply(0,
// 215) gives 00 00 00 D7.
QByteArray blockReply(quint16 address, quint16 value)
{
    QByteArray reply(4, '\0');
    qToBigEndian<quint16>(address, reinterpret_cast<uchar *>(reply.data()));
    qToBigEndian<quint16>(value, reinterpret_cast<uchar *>(reply.data()) + 2);
    return reply;
}


} // namespace

class TestCDataBackendActivation : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    // Fetched anew at each use, because a change of protocol puts another master below the
    // backend.
    CProtocolMaster *master() const { return backend->findChild<CProtocolMaster *>(); }
    // Searches the object tree below the backend, not the list models(). The tests use both, since
    // a model has to leave both when its device goes.
    CTreeModel *model(const QString &name) const { return backend->findChild<CTreeModel *>(name); }

    // Keeps the order of models(), so comparisons with this list check the order as well as the
    // names.
    QStringList modelNames() const
    {
        QStringList names;
        for (const CTreeModel *m : backend->models())
            names << m->objectName();
        return names;
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        // Provides the master whose signals the tests emit; no connection is opened for that.
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
    }

    void cleanup()
    {
        backend->deactivateDevice();
        backend->closeInterface();
        // One test leaves the RTU protocol behind, and the next must start with a TCP master
        // again.
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        // Objects given to deleteLater() are destroyed here instead of at some later event loop,
        // so the next test does not find old masters or models by class or name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void knownDescriptions()
    {
        // Runs as the first test, before a device was activated.
        QVERIFY(backend->currentDevice().isEmpty());
        // The order counts too, and it is not by device name: DT 4620 stands after Models. A
        // description without a parameter version is listed with 0.00.
        const QStringList expected{
            deviceId("Broken Model", "8000XX", "0.00"),   deviceId("Mask Long", "12345XX", "1.00"),
            deviceId("Mask Long", "12345XX", "1.01"),     deviceId("Mask Short", "1234XX", "1.20"),
            deviceId("Models", "5000XX", "1.00"),         deviceId("DT 4620", "462001XX", "1.05"),
            deviceId("No Check", "4000XX", "1.05"),       deviceId("No Version", "3000XX", "0.00"),
            deviceId("Route High", "7100XX", "0.00"),     deviceId("Route Shared", "7000XX", "0.00"),
            deviceId("Version Ten", "2000XX", "1.10"),
        };
        QCOMPARE(backend->availableDevices(), expected);
    }

    void chooseDescription_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("error");
        // The two masks overlap on purpose. Order number 1234501 begins with 1234 and with 12345
        // and fits both, while 1234001 fits just 1234XX.
        const QString shortMask = deviceId("Mask Short", "1234XX", "1.20");
        const QString long100 = deviceId("Mask Long", "12345XX", "1.00");
        const QString long101 = deviceId("Mask Long", "12345XX", "1.01");
        QTest::newRow("the longer mask wins") << "1234501" << "1.00" << "" << long100 << false << "";
        QTest::newRow("only the shorter mask fits") << "1234001" << "1.20" << "" << shortMask << false << "";
        // The length of the mask does not decide alone: 12345XX is the longer one, but its files
        // have versions 1.00 and 1.01, so version 1.20 leads to the shorter mask.
        QTest::newRow("the version only in the shorter mask's file")
            << "1234501" << "1.20" << "" << shortMask << false << "";
        QTest::newRow("1.10 exactly") << "2000001" << "1.10" << "" << deviceId("Version Ten", "2000XX", "1.10")
                                      << false << "";
        // Versions are compared as text. As numbers 1.1 and 1.10 would be equal; here the order
        // number fits, the version does not, and the error speaks of the version.
        QTest::newRow("1.1 is not 1.10")
            << "2000001" << "1.1" << "" << "" << false
            << "No device file with a matching parameter version for device with order number '2000001' found! "
               "Device parameter version: '1.1'!";
        QTest::newRow("no version, one file: no warning") << "1234001" << "" << "" << shortMask << false << "";
        // Both Mask Long files fit, and 1.01 is the higher. Mask Short has 1.20, which is higher
        // still, but its shorter mask keeps it out.
        QTest::newRow("no version, several files: highest among the longest masks")
            << "1234501" << "" << "" << long101 << true << "";
        QTest::newRow("unknown order number")
            << "9990001" << "1.00" << "" << "" << false
            << "Device with order number '9990001' and parameter version '1.00' not supported!";
        // Order number 12345 fits both masks; the name leaves Mask Short, whose version is 1.20.
        QTest::newRow("the name narrows the choice") << "12345" << "1.20" << "Mask Short" << shortMask << false << "";
        QTest::newRow("a name no file has")
            << "12345" << "1.00" << "Nobody" << "" << false
            << "Device with order number '12345' and parameter version '1.00' not supported!";
    }
    void chooseDescription()
    {
        QFETCH(QString, order);
        QFETCH(QString, para);
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(bool, warned);
        QFETCH(QString, error);
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy log(backend, SIGNAL(log(QString)));

        const CDeviceDescription d = backend->setupXmlData(order, para, name);

        // A refused choice returns a description with an empty name. It is turned into an empty
        // string here, because an id built from empty parts would not equal the empty column.
        QCOMPARE(d.name.isEmpty() ? QString() : deviceId(d.name, d.orderNumber, d.paraVersion), chosen);
        QVERIFY(chosen.isEmpty() || d.fileName.endsWith(".xml"));
        QCOMPARE(warnings.count(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(warnings.at(0).at(0).toString(), QStringLiteral("Device"));
            QCOMPARE(warnings.at(0).at(1).toString(),
                     QStringLiteral("More then one device file found! Use file with highest parameter version!"));
        }
        // Argument 0 of the message signals is the title and argument 1 the text. Comparing the
        // whole list also catches an additional error.
        QCOMPARE(texts(errors, 1), error.isEmpty() ? QStringList() : QStringList{error});
        if (!error.isEmpty()) {
            QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Device"));
            QVERIFY(logged(log, error));
        }
        // The choice alone activates nothing.
        QVERIFY(!backend->isDeviceActive());
    }

    void scanRoad_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("activated");
        QTest::addColumn<QString>("error");
        // How often deviceDeactivated() must come. An empty scan is rejected before the current
        // state is touched, so 0; a scan that finds no description or cannot build the models
        // deactivates once.
        QTest::addColumn<int>("deactivations");
        QTest::newRow("the scanned device") << QStringList{"1234501", "1.01"} << "Mask Long" << "" << 0;
        // One entry is enough when a single file fits: 4000001 matches 4000XX without a version to
        // compare.
        QTest::newRow("order number only") << QStringList{"4000001"} << "No Check" << "" << 0;
        QTest::newRow("no entries") << QStringList() << "" << "No valid device found!" << 0;
        QTest::newRow("no description fits")
            << QStringList{"9990001", "1.00"} << ""
            << "Device with order number '9990001' and parameter version '1.00' not supported!" << 1;
        QTest::newRow("the model cannot be built")
            << QStringList{"8000001", ""} << "" << "Could not setup data model for device 'Broken Model'!" << 1;
    }
    void scanRoad()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, activated);
        QFETCH(QString, error);
        QFETCH(int, deactivations);
        QSignalSpy activations(backend, SIGNAL(deviceActivated(QString)));
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy log(backend, SIGNAL(log(QString)));

        // Stands in for a scan answer from the bus: entry 0 is the order number and entry 1, if
        // there is one, the parameter version.
        emit master()->scanResponse(entries);

        QCOMPARE(texts(activations, 0), activated.isEmpty() ? QStringList() : QStringList{activated});
        QCOMPARE(backend->isDeviceActive(), !activated.isEmpty());
        QCOMPARE(texts(errors, 1), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(deactivated.count(), deactivations);
        if (!activated.isEmpty()) {
            QVERIFY(logged(log, QStringLiteral("Device '%1' found.").arg(activated)));
            QCOMPARE(backend->currentDescription().name, activated);
        } else {
            QVERIFY(logged(log, error));
            // After a failed scan no partly built model stays. A failed activateDeviceByName()
            // leaves that to its caller, see modelSetupFails().
            QVERIFY(backend->models().isEmpty());
            QVERIFY(backend->currentDevice().isEmpty());
        }
    }

    // A scan while a device is active drops that device first.
    void scanReplacesActiveDevice()
    {
        QVERIFY(backend->activateDeviceByName(deviceId("Mask Short", "1234XX", "1.20")));
        QPointer<CTreeModel> old = model("Parameter");
        QVERIFY(old);
        // Both signals write into one list, which fixes their order; two separate spies would show
        // that both came, but not which was first.
        QStringList events;
        // The backend outlives this test. The lambdas refer to locals, and the context cuts the
        // connections when the function ends.
        QObject context;
        connect(backend, &CDataBackend::deviceDeactivated, &context, [&] { events << "deactivated"; });
        connect(backend, &CDataBackend::deviceActivated, &context, [&](const QString &n) { events << n; });

        emit master()->scanResponse({"2000001", "1.10"});

        QCOMPARE(events, (QStringList{"deactivated", "Version Ten"}));
        QCOMPARE(backend->currentDevice(), deviceId("Version Ten", "2000XX", "1.10"));
        QCOMPARE(modelNames(), (QStringList{"DeviceInfo", "Parameter"}));
        // Old and new model share the name "Parameter", so the name alone would not show that the
        // model was replaced.
        QVERIFY(model("Parameter") != old.data());
        // The old model leaves the backend at once but may be destroyed later, so its end is
        // awaited.
        QTRY_VERIFY(old.isNull());
    }

    void manualActivation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("plugin");
        QTest::newRow("mask 12345, version 1.00") << deviceId("Mask Long", "12345XX", "1.00") << "0Fallback";
        QTest::newRow("mask 12345, version 1.01") << deviceId("Mask Long", "12345XX", "1.01") << "0Fallback";
        QTest::newRow("without parameter version") << deviceId("No Version", "3000XX", "0.00") << "0Fallback";
        QTest::newRow("a device with its own plug-in") << deviceId("DT 4620", "462001XX", "1.05") << "alpha";
    }
    void manualActivation()
    {
        QFETCH(QString, id);
        QFETCH(QString, plugin);
        QSignalSpy activations(backend, SIGNAL(deviceActivated(QString)));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        // Objects from earlier activations may still be below the backend, so the test counts them
        // first and expects one more.
        const int anchors = backend->findChildren<QObject *>(plugin + "_Backend").size();

        QVERIFY(backend->activateDeviceByName(id));

        // The parts are used by position: 0 is the device name, 2 the order number.
        const QStringList parts = CGlobals::splitDeviceIdString(id);
        QCOMPARE(backend->currentDevice(), id);
        QCOMPARE(texts(activations, 0), QStringList{parts.at(0)});
        QVERIFY(logged(log, QStringLiteral("Device '%1' selected.").arg(parts.at(0))));
        QVERIFY(backend->isDeviceActive());
        QCOMPARE(backend->pluginName(), plugin);
        // The plug-in was set up with the order number of the id.
        const QList<QObject *> made = backend->findChildren<QObject *>(plugin + "_Backend");
        QCOMPARE(made.size(), anchors + 1);
        // Children are listed in the order they were added, so the last one belongs to this
        // activation.
        QCOMPARE(made.last()->property("deviceId").toString(), parts.at(2));
    }

    void manualActivationRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("errors");
        const QString nobody = deviceId("Nobody", "12345XX", "1.00");
        QTest::newRow("a name no file has")
            << nobody
            << QStringList{"Device with order number '12345' and parameter version '1.00' not supported!",
                           QStringLiteral("Device '%1' not supported!").arg(nobody)};
        // Written by hand because the id lacks the order number. With nothing to search for, the
        // search reports nothing and the activation's error stands alone.
        const QString noOrder = QStringLiteral("Mask Short (Parameter version: 1.20, )");
        QTest::newRow("no order number") << noOrder
                                         << QStringList{QStringLiteral("Device '%1' not supported!").arg(noOrder)};
        const QString otherVersion = deviceId("Mask Short", "1234XX", "1.21");
        QTest::newRow("a version no file has")
            << otherVersion
            << QStringList{"No device file with a matching parameter version for device with order number '1234' "
                           "found! Device parameter version: '1.21'!",
                           QStringLiteral("Device '%1' not supported!").arg(otherVersion)};
    }
    void manualActivationRefused()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, errors);
        // A valid device is active first, so the test can show that even a refused activation
        // takes it away.
        QVERIFY(backend->activateDeviceByName(deviceId("Mask Short", "1234XX", "1.20")));
        // The spies are made after the first activation, so the counts below belong to the refused
        // one.
        QSignalSpy errorSpy(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));
        QSignalSpy log(backend, SIGNAL(log(QString)));

        QVERIFY(!backend->activateDeviceByName(id));

        QCOMPARE(texts(errorSpy, 1), errors);
        for (const QString &error : errors)
            QVERIFY(logged(log, error));
        // The device that was active has gone.
        QCOMPARE(deactivated.count(), 1);
        QVERIFY(!backend->isDeviceActive());
        QVERIFY(backend->currentDevice().isEmpty());
        QVERIFY(backend->models().isEmpty());
    }

    // Models made before the failing object stay until the caller deactivates.
    void modelSetupFails()
    {
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        // This description has an object Alpha that can be built and an object Beta that cannot,
        // and building stops at Beta.
        QVERIFY(!backend->activateDeviceByName(deviceId("Broken Model", "8000XX", "0.00")));
        QCOMPARE(texts(errors, 1), QStringList{"Could not setup data model for device 'Broken Model'!"});
        QVERIFY(!backend->isDeviceActive());
        // The device counts as inactive although models() is not empty. A caller must not take the
        // list as a sign of an active device, and has to call deactivateDevice() to clear it.
        QCOMPARE(modelNames(), QStringList{"Alpha"});
        QVERIFY(!model("Beta"));
        backend->deactivateDevice();
        QVERIFY(backend->models().isEmpty());
        QVERIFY(!model("Alpha"));
    }

    void deviceCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint32>("orderNumber");
        QTest::addColumn<quint16>("version");
        // The results of all deviceChecked() signals in order, so a row also fixes how often the
        // check runs.
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QString>("error");
        const QString long100 = deviceId("Mask Long", "12345XX", "1.00");
        const QString long101 = deviceId("Mask Long", "12345XX", "1.01");
        QTest::newRow("version read anew") << long101 << 1234501u << quint16(101) << QList<bool>{true} << "";
        // The reply brings 100 while the item already holds 1.00. The value does not change, yet
        // the check has to run; waiting for a changed value would leave this device unchecked.
        QTest::newRow("version as the item held it") << long100 << 1234501u << quint16(100) << QList<bool>{true} << "";
        // The digits of the mask may stand anywhere in the order number: 9912345 contains 12345
        // after the leading 99. The next row, 5432101, has the same five digits but not in that
        // order.
        QTest::newRow("mask after leading digits") << long101 << 9912345u << quint16(101) << QList<bool>{true} << "";
        QTest::newRow("mask digits in another order")
            << long101 << 5432101u << quint16(101) << QList<bool>{false}
            << "Mismatch beetween selected device and read data.\nWrong device selected! ('12345XX' != '5432101')";
        QTest::newRow("wrong device, version as the item held it")
            << long100 << 5432101u << quint16(100) << QList<bool>{false}
            << "Mismatch beetween selected device and read data.\nWrong device selected! ('12345XX' != '5432101')";
        // The order number fits, so the version decides: the reply's 100 is shown as 1.00 and
        // differs from the selected 1.01.
        QTest::newRow("other parameter version")
            << long101 << 1234501u << quint16(100) << QList<bool>{false}
            << "Parameter version mismatch beetween selected device and read data!\n('1.01' != '1.00')";
        // Checked at activation, never again.
        QTest::newRow("parameter version 0.00") << deviceId("No Version", "3000XX", "0.00") << 5432101u
                                                << quint16(999) << QList<bool>{true} << "";
        // Without such an item there is nothing to wait for, so the single check runs at
        // activation. The wrong order number and version 999 in the reply no longer matter.
        QTest::newRow("no parameter-version item") << deviceId("No Check", "4000XX", "1.05") << 5432101u
                                                   << quint16(999) << QList<bool>{true} << "";
    }
    void deviceCheck()
    {
        QFETCH(QString, id);
        QFETCH(quint32, orderNumber);
        QFETCH(quint16, version);
        QFETCH(QList<bool>, checked);
        QFETCH(QString, error);
        // Made before the activation, because some descriptions are checked during it.
        QSignalSpy checks(backend, SIGNAL(deviceChecked(bool)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));
        QVERIFY(backend->activateDeviceByName(id));
        QPointer<CTreeModel> info = model("DeviceInfo");
        QVERIFY(info);
        int parameterReads = 0;
        QObject context;
        // Connected after the activation, so the counter holds just the reads that the reply
        // causes.
        connect(model("Parameter"), &CTreeModel::buildReadRequests, &context, [&] { ++parameterReads; });
        // 1 when the check already ran during activation, 0 when it waits for the identification
        // reply.
        const int checkedAtActivation = checks.count();

        emit master()->dataResponse(identificationReply(orderNumber, version));

        QCOMPARE(flags(checks), checked);
        QCOMPARE(texts(errors, 1), error.isEmpty() ? QStringList() : QStringList{error});
        // The rows have one result each, and the comparison above fails first if the check did not
        // run, so last() has an element.
        const bool passed = checked.last();
        QCOMPARE(backend->isDeviceActive(), passed);
        QCOMPARE(deactivated.count(), passed ? 0 : 1);
        if (passed) {
            // A check that passes on a reply has the parameters read.
            QCOMPARE(parameterReads, checkedAtActivation ? 0 : 1);
            return;
        }
        // The failed check arrived while the model handed out the reply; it goes afterwards.
        QVERIFY(!model("DeviceInfo"));
        QVERIFY(backend->models().isEmpty());
        QTRY_VERIFY(info.isNull());
    }

    // Every later change of the parameter version repeats the check.
    void laterChangeRepeatsCheck()
    {
        // The spy on the next line is made after this, so the three results belong to the three
        // replies: version 1.01 passes twice, then 102 gives 1.02 and fails. Passing once does not
        // protect the device from being dropped later.
        QVERIFY(backend->activateDeviceByName(deviceId("Mask Long", "12345XX", "1.01")));
        QSignalSpy checks(backend, SIGNAL(deviceChecked(bool)));
        emit master()->dataResponse(identificationReply(1234501u, 101));
        emit master()->dataResponse(identificationReply(1234501u, 101));
        emit master()->dataResponse(identificationReply(1234501u, 102));
        QCOMPARE(flags(checks), (QList<bool>{true, true, false}));
        QVERIFY(!backend->isDeviceActive());
    }

    void checkWithoutDevice()
    {
        QSignalSpy checks(backend, SIGNAL(deviceChecked(bool)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));
        // Calls the slot by its name through the meta-object, which works whatever its access is;
        // the result is false if no such slot exists.
        QVERIFY(QMetaObject::invokeMethod(backend, "checkDevice"));
        QCOMPARE(flags(checks), QList<bool>{false});
        QCOMPARE(texts(errors, 1), QStringList{"Something went wrong!\nDevice check without active device..."});
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Device"));
        // Nothing was active, so the failed check reports its error without a deactivation.
        QCOMPARE(deactivated.count(), 0);
    }

    void deactivateWithoutDevice()
    {
        QSignalSpy deactivated(backend, SIGNAL(deviceDeactivated()));
        QVERIFY(backend->deactivateDevice());
        QVERIFY(backend->deactivateDevice());
        // The call succeeds and sends its signal even when nothing is active. Callers need not ask
        // first, and receivers must accept the signal more than once in a row.
        QCOMPARE(deactivated.count(), 2);
        QVERIFY(!backend->activePlugin());
    }

    void modelsOfDescription_data()
    {
        QTest::addColumn<bool>("protocolChanged");
        QTest::newRow("master of the activation") << false;
        // The models stay with the device; the new master's replies must reach them.
        QTest::newRow("protocol changed while active") << true;
    }
    void modelsOfDescription()
    {
        QFETCH(bool, protocolChanged);
        QVERIFY(backend->activateDeviceByName(deviceId("Models", "5000XX", "1.00")));
        if (protocolChanged) {
            QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_RTU));
            // Destroys the replaced master now. Otherwise two could be below the backend, and
            // master() might return the one that no longer counts.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(backend->findChildren<CProtocolMaster *>().size(), 1);
            QVERIFY(backend->isDeviceActive());
        }
        // Loose and PabOut_NoRead get no model, as the two lines below confirm.
        QCOMPARE(modelNames(), (QStringList{"DeviceInfo", "PabOut_Dyn", "PabOut_Stat", "Parameter", "Setup", "Writer"}));
        QVERIFY(!model("Loose"));
        QVERIFY(!model("PabOut_NoRead"));

        // Process data read dynamically gets its chart; read statically, none.
        auto *chart = backend->findChild<CChartModel *>("PabOut_Dyn_Data");
        QVERIFY(chart);
        // The chart belongs to its model, so it goes when the model is destroyed; resetModels()
        // relies on this.
        QCOMPARE(chart->parent(), model("PabOut_Dyn"));
        QVERIFY(model("PabOut_Stat")->findChildren<CChartModel *>().isEmpty());
        emit master()->dataResponse(blockReply(0, 215));
        // The raw value 215 is shown as 21,5, one decimal place with a comma. The same reply must
        // reach the model and its chart, each through its own item.
        QCOMPARE(model("PabOut_Dyn")->findChild<CItem *>("Messwerte_Istwert")->toValueString(), QStringLiteral("21,5"));
        QCOMPARE(chart->findChild<CItem *>("Messwerte_Istwert")->toValueString(), QStringLiteral("21,5"));

        // Read and written in one request: general replies do not reach it.
        CTreeModel *setup = model("Setup");
        // The reply carries address 8192 and value 77. Had it reached the model, the model would
        // be valid and the item would no longer show 10.
        emit master()->dataResponse(blockReply(8192, 77));
        QVERIFY(!setup->isValid());
        QCOMPARE(setup->findChild<CItem *>("Modbus_Antwortzeit")->toValueString(), QStringLiteral("10"));
        CTreeModel *writer = model("Writer");
        emit master()->dataResponse(blockReply(8448, 3));
        QVERIFY(writer->isValid());

        // Static device information without a function code becomes writable once valid.
        CTreeModel *info = model("DeviceInfo");
        // Set by hand first, so that an editable item afterwards is the work of the reply and not
        // the state the model began in.
        info->setReadOnly(true);
        emit master()->dataResponse(identificationReply(1, 0));
        QVERIFY(info->isValid());
        // Editing is asked of column 1 of the first row, the same cell in all the read-only
        // checks.
        QVERIFY(info->flags(info->index(0, 1)) & Qt::ItemIsEditable);
    }

    // Device information read with its function code stays read-only once valid.
    void readDeviceInfoStaysReadOnly()
    {
        QVERIFY(backend->activateDeviceByName(deviceId("Mask Long", "12345XX", "1.01")));
        CTreeModel *info = model("DeviceInfo");
        emit master()->dataResponse(identificationReply(1234501u, 101));
        QVERIFY(info->isValid());
        // The counterpart of the check in modelsOfDescription(): the same kind of reply makes this
        // model valid but leaves its cell locked.
        QVERIFY(!(info->flags(info->index(0, 1)) & Qt::ItemIsEditable));
        // Parameters are writable once they hold what the device sent.
        CTreeModel *parameter = model("Parameter");
        // Locked by hand, so that the reply has to be what unlocks it.
        parameter->setReadOnly(true);
        emit master()->dataResponse(blockReply(4096, 1300));
        QVERIFY(parameter->isValid());
        QVERIFY(parameter->flags(parameter->index(0, 1)) & Qt::ItemIsEditable);
    }

    // Writes marked "special" are left to a plug-in: nothing reaches the device.
    void specialRequestsNotWired()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        // The device runs from the same description file that the backend activates below, so both
        // sides agree on the addresses.
        QVERIFY2(device.start(QStringLiteral(KELVARA_ACTIVATION_DESCRIPTIONS "/Models.xml"), {}, 60),
                 qPrintable(device.errorString()));
        QVERIFY(backend->activateDeviceByName(deviceId("Models", "5000XX", "1.00")));
        QVERIFY(backend->openInterface(INTERFACE_TCP, device.portName(), 1));
        WriteProbe probe(master());
        QSignalSpy telegrams(&probe, SIGNAL(written(QByteArray)));
        CTreeModel *parameter = model("Parameter");
        // Shows that the model did ask for the write. Without the counter, a model that asked for
        // nothing would look the same on the wire as a request that is not connected.
        int writes = 0;
        QObject context;
        connect(parameter, &CTreeModel::buildWriteRequests, &context, [&] { ++writes; });

        parameter->writeData();
        QCOMPARE(writes, 1);
        // Reads are wired as usual; their telegram passes after the write would have.
        parameter->readData();
        QVERIFY(telegrams.wait(5000));
        QCOMPARE(telegrams.count(), 1);
        // A Modbus TCP telegram begins with a header of 7 bytes, so byte 7 is the function code. 3
        // reads holding registers: the one telegram is the read, not the write.
        QCOMPARE(telegrams.at(0).at(0).toByteArray().mid(7, 1), QByteArray("\x03"));

        model("Writer")->writeData();
        QTRY_COMPARE_WITH_TIMEOUT(telegrams.count(), 2, 5000);
        // 6 writes a single register. Writer is not marked special, so its write goes out, and the
        // silence before was not a general block on writing.
        QCOMPARE(telegrams.at(1).at(0).toByteArray().mid(7, 1), QByteArray("\x06"));
    }

    void resetModels()
    {
        QVERIFY(backend->activateDeviceByName(deviceId("Models", "5000XX", "1.00")));
        // Guarded pointers, because the models are destroyed during the test and plain ones would
        // dangle.
        QList<QPointer<CTreeModel>> made;
        for (CTreeModel *m : backend->models())
            made << m;
        QPointer<CChartModel> chart = backend->findChild<CChartModel *>("PabOut_Dyn_Data");
        backend->resetModels();
        QVERIFY(backend->models().isEmpty());
        // The search covers the whole tree below the backend, so the models have left it by the
        // time resetModels() returns, even if they are destroyed later.
        QVERIFY(backend->findChildren<CTreeModel *>().isEmpty());
        QVERIFY(!backend->findChild<CChartModel *>());
        // Cut off from the device at once.
        emit master()->dataResponse(blockReply(8448, 9));
        QTRY_VERIFY(std::all_of(made.cbegin(), made.cend(), [](const QPointer<CTreeModel> &m) { return m.isNull(); }));
        // The chart was a child of its model and has gone with it.
        QVERIFY(chart.isNull());
    }

    void translations()
    {
        QVERIFY(backend->translations().isEmpty());
        QVERIFY(backend->activateDeviceByName(deviceId("DT 4620", "462001XX", "1.05")));
        const QHash<QString, QHash<QString, QString>> texts = backend->translations();
        // The outer key is the language, the inner one the text as the description writes it.
        QCOMPARE(texts.keys(), QStringList{"english"});
        QCOMPARE(texts.value("english").value("Bestellnummer"), QStringLiteral("Order number"));
        QVERIFY(backend->activateDeviceByName(deviceId("Mask Short", "1234XX", "1.20")));
        // The second description has no translations, and its activation must not leave those of
        // the first in place.
        QVERIFY(backend->translations().isEmpty());
    }

    // Activated without a device, every bit field shows the text of its own bits of the
    // description's default, while the bit set keeps the default itself.
    void offlineBitFieldsFromDefaults()
    {
        QVERIFY(backend->activateDeviceByName(deviceId("DT 4620", "462001XX", "1.05")));
        CTreeModel *parameters = model("Parameter");
        QVERIFY(parameters);
        const QString on = QString::fromUtf8("freigegeben");
        const QString logged = QStringLiteral("protokollieren");
        const QList<QPair<QString, QString>> expected{
            {"Relais_Alarmmaske_Grenzwert1", on},        {"Relais_Alarmmaske_Vorwarnung", on},
            {"Relais_Alarmmaske_Fuehlerbruch", on},      {"Relais_Alarmmaske_Kurzschluss", on},
            {"Relais_Alarmmaske_Geraetefehler", "gesperrt"}, {"Wartung_Ereignismaske_NetzEin", logged},
            {"Wartung_Ereignismaske_Grenzwert", logged}, {"Wartung_Ereignismaske_Quittierung", logged},
            {"Wartung_Ereignismaske_Parameteraenderung", logged}, {"Wartung_Ereignismaske_Selbsttest", logged}};
        for (const auto &bit : expected) {
            const CItem *item = parameters->findChild<CItem *>(bit.first);
            QVERIFY2(item, qPrintable(bit.first));
            QCOMPARE(item->toValueString(), bit.second);
        }
        // 15 is binary 01111: four bits set for the four fields that read "freigegeben", and one
        // clear for "gesperrt". 31 is 11111, so all five fields of the second set read
        // "protokollieren".
        QCOMPARE(parameters->findChild<CItem *>("Relais_Alarmmaske")->value().toUInt(), 15u);
        QCOMPARE(parameters->findChild<CItem *>("Wartung_Ereignismaske")->value().toUInt(), 31u);
    }

    void featuresOfDescription()
    {
        QVERIFY(backend->activateDeviceByName(deviceId("DT 4620", "462001XX", "1.05")));
        QStringList names;
        for (const CFunctionalFeature &f : backend->features())
            names << f.name;
        // Sorted by name, the same at every start (the feature tabs follow this order).
        QCOMPARE(names, (QStringList{"Datenlogger", "Fehlerspeicher", "Firmwareupdate", "IOMapping", "Programme", "RTC"}));
        const CFunctionalFeature clock = backend->feature(CFunctionalFeature::FEATURE_RTC);
        QCOMPARE(clock.name, QStringLiteral("RTC"));
        // 1280 is 0x0500, the address at which routeReplies() expects replies for the clock.
        QCOMPARE(clock.value(CFunctionalFeature::Feature_Attribute_Addr_RW, CFunctionalFeature::Feature_Base_Key).toUInt(),
                 1280u);
        // Deactivation leaves them until the next activation.
        backend->deactivateDevice();
        QCOMPARE(backend->features().size(), 6);
        QVERIFY(backend->activateDeviceByName(deviceId("Route High", "7100XX", "0.00")));
        // The new description's features replace the old ones; if they were appended, the count
        // would be 7.
        QCOMPARE(backend->features().size(), 1);
    }

    void routeReplies_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("route");
        const QString realistic = deviceId("DT 4620", "462001XX", "1.05");
        const QString shared = deviceId("Route Shared", "7000XX", "0.00");
        // In this description I/O mapping and clock share address 0x0600, so the order in which
        // the features are tried decides. The reply goes to one of them, not to both.
        QTest::newRow("I/O mapping wins over the clock at its address")
            << shared << QByteArray::fromHex("0600aabb") << QByteArray("ioMappingResponse");
        QTest::newRow("clock by its read-write address")
            << realistic << QByteArray::fromHex("0500aabb") << QByteArray("dateTimeResponse");
        QTest::newRow("error log") << realistic << QByteArray::fromHex("0510aabb") << QByteArray("errorLogResponse");
        // 0x8000 is 32768. Read as a signed 16-bit number it would be -32768 and match no feature,
        // so the address has to be handled as unsigned.
        QTest::newRow("address above 32767") << deviceId("Route High", "7100XX", "0.00")
                                             << QByteArray::fromHex("8000aabb") << QByteArray("ioMappingResponse");
        QTest::newRow("no feature at the address") << realistic << QByteArray::fromHex("1234aabb") << QByteArray();
        // One byte cannot hold an address, so the reply is dropped before anything is compared.
        QTest::newRow("shorter than an address") << realistic << QByteArray::fromHex("06") << QByteArray();
    }
    void routeReplies()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, route);
        QVERIFY(backend->activateDeviceByName(id));
        QSignalSpy io(backend, SIGNAL(ioMappingResponse(QByteArray)));
        QSignalSpy clock(backend, SIGNAL(dateTimeResponse(QByteArray)));
        QSignalSpy errors(backend, SIGNAL(errorLogResponse(QByteArray)));

        emit master()->dataResponse(reply);

        // An empty route makes all three expectations 0: a reply that fits no feature is dropped
        // without a signal.
        QCOMPARE(io.count(), route == "ioMappingResponse" ? 1 : 0);
        QCOMPARE(clock.count(), route == "dateTimeResponse" ? 1 : 0);
        QCOMPARE(errors.count(), route == "errorLogResponse" ? 1 : 0);
        for (const QSignalSpy *spy : {&io, &clock, &errors}) {
            // The two address bytes are cut off before a reply is passed on: 05 00 AA BB arrives
            // as AA BB.
            if (spy->count())
                QCOMPARE(spy->at(0).at(0).toByteArray(), QByteArray::fromHex("aabb"));
        }
    }

    void identification_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("identified");
        // Taken from the build settings that the backend is built with, so the rows hold for
        // whatever name is set there.
        const QString vendor = QString::fromLatin1(BuildSettings::DeviceVendor);
        // A leading capital V is removed from the revision, so V2.05 becomes 2.05; the next row
        // shows that a small v is kept.
        QTest::newRow("revision V2.05") << QStringList{vendor, "4620X01", "V2.05"} << QStringList{"4620X01", "2.05"};
        QTest::newRow("a lowercase v stays") << QStringList{vendor, "4620X01", "v2.05"}
                                             << QStringList{"4620X01", "v2.05"};
        // An article number that begins with "BL-" marks the bootloader, and its version is given
        // as 0.0 whatever the third entry says.
        QTest::newRow("bootloader: 0.0 whatever the revision")
            << QStringList{vendor, "BL-4620X01", "V3.10"} << QStringList{"BL-4620X01", "0.0"};
        QTest::newRow("more entries than three") << QStringList{vendor, "4620X01", "V2.05", "extra"}
                                                 << QStringList{"4620X01", "2.05"};
        QTest::newRow("another vendor") << QStringList{"Other", "4620X01", "V2.05"} << QStringList();
        QTest::newRow("the vendor in other case") << QStringList{vendor.toUpper(), "4620X01", "V2.05"}
                                                  << QStringList();
        // At least three entries are needed. With fewer, the answer is refused even if the vendor
        // fits.
        QTest::newRow("two entries") << QStringList{vendor, "4620X01"} << QStringList();
        QTest::newRow("no entries") << QStringList() << QStringList();
    }
    void identification()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, identified);
        QSignalSpy checked(backend, SIGNAL(deviceIdCheck(QString,QString)));
        QSignalSpy read(backend, SIGNAL(deviceIdRead(QString,QString)));
        QSignalSpy errors(backend, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy log(backend, SIGNAL(log(QString)));

        // Entries by position: vendor, article number, revision. The vendor must match exactly,
        // including case, before the other two are used.
        emit master()->didResponse(entries);

        if (identified.isEmpty()) {
            QCOMPARE(checked.count(), 0);
            QCOMPARE(read.count(), 0);
            QCOMPARE(texts(errors, 1), QStringList{"No valid device!"});
            QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Device"));
            QVERIFY(logged(log, "No valid device!"));
            return;
        }
        QCOMPARE(errors.count(), 0);
        QCOMPARE(checked.count(), 1);
        QCOMPARE((QStringList{checked.at(0).at(0).toString(), checked.at(0).at(1).toString()}), identified);
        QCOMPARE(read.count(), 1);
        // Both signals go out for one answer, with the same article number and version.
        QCOMPARE(read.at(0), checked.at(0));
    }
};

// Supplies main() with a QCoreApplication, so the tests need no display. The .moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCDataBackendActivation)
#include "tst_cdatabackend_activation.moc"
