/*
 * Checks how combo boxes are filled with serial ports and with Bluetooth devices. The port tests
 * pass a fixed list to fillSerialPorts and read back the items, the selection and the name
 * serialPortName extracts. The Bluetooth tests either hand a made-up device straight to a
 * CBluetoothDiscovery or run start() with a Receiver, which owns the discovery as a child and
 * counts its errors and finishes. That ownership lets the tests find a running scan and see when
 * it is deleted.
 */
#include "cbluetoothdiscovery.h"
#include "guitest.h"

#include <QBluetoothAddress>
#include <QComboBox>
#include <QPointer>

namespace {

using Ports = QList<QPair<QString, QString>>;

// Builds a device with a fixed address, which the data rows expect back as the first string of the
// item data. The configurations are set separately because the constructor does not take them.
QBluetoothDeviceInfo device(const QString &name, quint32 classOfDevice,
                            QBluetoothDeviceInfo::CoreConfigurations configurations)
{
    QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), name,
                              classOfDevice);
    info.setCoreConfigurations(configurations);
    return info;
}

// Calls the slot by name through the meta-object, so the name and argument type must match exactly
// or the QVERIFY fails. That failure returns only from this helper, not from the calling test.
void discover(CBluetoothDiscovery *discovery, const QBluetoothDeviceInfo &info)
{
    QVERIFY(QMetaObject::invokeMethod(discovery, "deviceDiscovered",
                                      Q_ARG(QBluetoothDeviceInfo, info)));
}

} // namespace

// Stands in for the settings dialog: the slots and the signal a scan connects to.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Stored as int so that an entry compares directly with int(InputOutputError).
    QList<int> errors;
    int finishedCount = 0;

signals:
    void bt_message(QString);

public slots:
    void deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error) { errors << int(error); }
    void discoveryFinished() { ++finishedCount; }
};

class TestInterfaceChoosers : public QObject
{
    Q_OBJECT

private slots:
    void defaultInterfaceIsSerial()
    {
        QCOMPARE(defaultInterfaceType(), 0);
    }

    void serialPorts_data()
    {
        QTest::addColumn<bool>("namesOnly");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("current");
        const Ports ports = {{"ttyUSB10", "USB Serial"}, {"ttyUSB1", "USB Serial"},
                             {"ttyS0", ""}, {"", "Nameless"}, {"ttyACM0", "Foo-Bar Adapter"}};
        const QStringList full = {"USB Serial - ttyUSB10", "USB Serial - ttyUSB1",
                                  "Foo-Bar Adapter - ttyACM0"};
        const QStringList names = {"ttyUSB10", "ttyUSB1", "ttyACM0"};
        QTest::newRow("names, exact") << true << "ttyUSB1" << names << "ttyUSB1";
        QTest::newRow("full, exact") << false << "ttyUSB1" << full << "USB Serial - ttyUSB1";
        QTest::newRow("full, dash in description")
            << false << "ttyACM0" << full << "Foo-Bar Adapter - ttyACM0";
        // Matching is case-sensitive: TTYUSB1 finds nothing, so the first entry, ttyUSB10, stays
        // current.
        QTest::newRow("names, case differs") << true << "TTYUSB1" << names << "ttyUSB10";
        // ttyS0 has no description and is left out of the list, so asking for it also falls back
        // to the first entry.
        QTest::newRow("full, not listed") << false << "ttyS0" << full << "USB Serial - ttyUSB10";
        QTest::newRow("full, nothing stored") << false << "" << full << "USB Serial - ttyUSB10";
    }

    void serialPorts()
    {
        QFETCH(bool, namesOnly);
        QFETCH(QString, selected);
        QFETCH(QStringList, items);
        QFETCH(QString, current);
        // Five ports go in and three come out, in the same order: an empty name or description
        // drops the entry. ttyUSB10 stands before ttyUSB1 so that a prefix match would pick the
        // wrong one.
        const Ports ports = {{"ttyUSB10", "USB Serial"}, {"ttyUSB1", "USB Serial"},
                             {"ttyS0", ""}, {"", "Nameless"}, {"ttyACM0", "Foo-Bar Adapter"}};
        QComboBox combo;
        fillSerialPorts(&combo, selected, namesOnly, ports);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(combo.currentText(), current);
        // The name is what follows the last " - ", so "Foo-Bar Adapter - ttyACM0" gives ttyACM0
        // despite the hyphen in the description. A bare name comes back unchanged.
        QCOMPARE(serialPortName(combo.currentText()),
                 namesOnly ? current : current.section(QStringLiteral(" - "), -1));
    }

    void serialPortsAppend()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("kept"));
        // Filling keeps items already present, so the match must be selected at its combo index,
        // 1, not its index in the port list, 0.
        fillSerialPorts(&combo, QStringLiteral("ttyUSB1"), true, {{"ttyUSB1", "USB"}});
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), 1);
    }

    // The machine's own list; ptys are never in it, so only the shape is checked.
    void serialPortsOfTheMachine()
    {
        QComboBox combo;
        fillSerialPorts(&combo, QString(), false);
        for (int i = 0; i < combo.count(); ++i)
            QVERIFY(combo.itemText(i).contains(QStringLiteral(" - ")));
    }

    void discoveredDevices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("classOfDevice");
        QTest::addColumn<int>("configurations");
        QTest::addColumn<QStringList>("data");
        const int le = QBluetoothDeviceInfo::LowEnergyCoreConfiguration;
        QTest::newRow("LE, major only") << "Bridge" << quint32(1u << 8) << le
                                        << QStringList{"00:11:22:33:44:55", "256"};
        // Services start at bit 13, the major class at bit 8 and the minor class at bit 2: 2097152
        // + 512 + 12 = 2097676. QBluetoothDeviceInfo exposes these parts separately, so losing one
        // would change the stored number.
        QTest::newRow("dual mode, services and minor")
            << "Dual" << quint32((0x100u << 13) | (2u << 8) | (3u << 2))
            << int(QBluetoothDeviceInfo::BaseRateAndLowEnergyCoreConfiguration)
            << QStringList{"00:11:22:33:44:55",
                           QString::number((0x100u << 13) | (2u << 8) | (3u << 2))};
        // An empty data list means that no item may be added, here because the device lacks low
        // energy support.
        QTest::newRow("classic only") << "Classic" << quint32(1u << 8)
                                      << int(QBluetoothDeviceInfo::BaseRateCoreConfiguration)
                                      << QStringList();
        QTest::newRow("nameless") << "" << quint32(1u << 8) << le << QStringList();
    }

    void discoveredDevices()
    {
        QFETCH(QString, name);
        QFETCH(quint32, classOfDevice);
        QFETCH(int, configurations);
        QFETCH(QStringList, data);
        QComboBox combo;
        Receiver receiver;
        // Constructed directly rather than through start(), so the one device passed in is the
        // only source of items.
        CBluetoothDiscovery discovery(&combo, &receiver);
        discover(&discovery, device(name, classOfDevice,
                                    QBluetoothDeviceInfo::CoreConfigurations(configurations)));
        QCOMPARE(combo.count(), data.isEmpty() ? 0 : 1);
        if (!data.isEmpty()) {
            QCOMPARE(combo.itemText(0), name);
            QCOMPARE(combo.itemData(0).toStringList(), data);
        }
    }

    // The second scan removes the first before it empties the list.
    void secondStartReplacesFirst()
    {
        QComboBox combo;
        Receiver receiver;
        CBluetoothDiscovery::start(&combo, &receiver);
        QPointer<CBluetoothDiscovery> first = receiver.findChild<CBluetoothDiscovery *>();
        QVERIFY(first);
        discover(first, device(QStringLiteral("Bridge"), 1u << 8,
                               QBluetoothDeviceInfo::LowEnergyCoreConfiguration));
        // Stays at -1 if the first discovery is never destroyed, which keeps that case apart from
        // an empty list.
        int countWhenDeleted = -1;
        connect(first, &QObject::destroyed, this, [&] { countWhenDeleted = combo.count(); });
        CBluetoothDiscovery::start(&combo, &receiver);
        // No event loop runs between start() and this check, so the old discovery must be deleted
        // at once, not by a deferred delete.
        QVERIFY(!first);
        QCOMPARE(countWhenDeleted, 1);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(receiver.findChildren<CBluetoothDiscovery *>().size(), 1);
        CBluetoothDiscovery::stopAll(&receiver);
        QVERIFY(receiver.findChildren<CBluetoothDiscovery *>().isEmpty());
        // A null receiver must be accepted.
        CBluetoothDiscovery::stopAll(nullptr);
    }

    // Every connection to the receiver is made; a real scan fails on this machine.
    void scanReportsToReceiver()
    {
        QComboBox combo;
        Receiver receiver;
        QSignalSpy messages(&receiver, SIGNAL(bt_message(QString)));
        {
            // The block ends the guard's life right after start(), which makes the connections.
            GuiTest::ConnectionGuard guard;
            CBluetoothDiscovery::start(&combo, &receiver);
        }
        QPointer<CBluetoothDiscovery> discovery = receiver.findChild<CBluetoothDiscovery *>();
        QVERIFY(discovery);
        emit discovery->message(QStringLiteral("relayed"));
        // Exactly one message also means that start() itself relayed none before returning.
        QCOMPARE(messages.size(), 1);
        // Either outcome ends the wait; a scan that finishes without an error passes as well.
        QTRY_VERIFY_WITH_TIMEOUT(receiver.errors.size() + receiver.finishedCount > 0, 10000);
        if (!receiver.errors.isEmpty())
            QCOMPARE(receiver.errors.constFirst(),
                     int(QBluetoothDeviceDiscoveryAgent::InputOutputError));
        // After a scan ends, the discovery goes away by itself, possibly only once the event loop
        // runs, hence the retry.
        QTRY_VERIFY(!discovery);
    }

    void withoutComboFinishesAtOnce()
    {
        Receiver receiver;
        CBluetoothDiscovery::start(nullptr, &receiver);
        // Checked without running the event loop, so the finish must be reported inside start();
        // only the removal of the discovery may come later.
        QCOMPARE(receiver.finishedCount, 1);
        QTRY_VERIFY(receiver.findChildren<CBluetoothDiscovery *>().isEmpty());
    }
};

KELVARA_GUI_TEST_MAIN(TestInterfaceChoosers)
#include "tst_interfacechoosers.moc"
