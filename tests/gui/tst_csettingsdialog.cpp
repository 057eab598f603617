/*
 * Drives a settings dialog from outside and checks three things against each other: the QSettings
 * store before the dialog opens, what its widgets show, and the store after it is left. Most tests
 * fill the store first, construct the dialog, act on child widgets found by object name, and then
 * read the store back. Table tests take their rows from the matching _data slots, and the helpers
 * above the class build the stores, read the widgets and press OK. Bluetooth results are injected
 * by invoking slots by name, so only one test waits for a real scan to end. The store and the
 * loaded language are shared by the whole process, so cleanup() resets both after each row.
 */
#include "cbluetoothdiscovery.h"
#include "csettingsdialog.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "settingskeys.h"
#include "settingsvalues.h"

#include <QBluetoothAddress>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

// Store contents as "Group/Key" -> value.
using Store = QVariantMap;

// Selects the branch of the switch in settingsTable() that acts on the dialog before its widgets
// are compared. NoEdit has no case of its own and ends in the default branch. Rows pass these as
// int because the column is declared int and Qt Test matches the type of each streamed value
// against its column.
enum Edit {
    NoEdit,
    ChooseNfc,
    ScanThenTcpThenRtu,
    ChooseListedPort,
    EditEverything,
};

// Replaces the whole store instead of adding to it. settingsTable() compares the complete key list
// afterwards, so a key left from an earlier row would fail it. Call it before constructing the
// dialog under test.
void fillStore(const Store &store)
{
    // The local QSettings is destroyed on return, and later QSettings objects in this process see
    // its values.
    GuiTest::clearSettings();
    QSettings settings;
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// What a widget shows, as the test compares it.
QVariant shown(QWidget *widget)
{
    // Gives the visible text, not the index. Rows therefore expect "Even" from the widget while
    // the store holds 2.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return spin->value();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *check = qobject_cast<QCheckBox *>(widget))
        return check->isChecked();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    // For a push button the enabled state is what counts, not its caption: a row expecting
    // {"pb_bt_scan", true} says that a new scan can be started.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->isEnabled();
    // A stack is identified by the object name of its current page, such as "page_modbus_tcp".
    if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        return stack->currentWidget()->objectName();
    // A widget of another class gives an invalid QVariant, so a new kind of widget in a table
    // needs its own branch here.
    return QVariant();
}

// Finds a descendant by class and object name and never returns null, so callers use the result
// unchecked. A missing widget ends the whole test program through qFatal. QVERIFY is no option
// here because it expands to a bare return, which does not compile in a function returning a
// pointer.
template<typename T>
T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Works out which serial port the dialog should pick when none is stored, which depends on the
// machine running the test. Ports without a name or a description are passed over. The result is
// empty if no port qualifies, and the expected store then holds an empty SerialPort.
QString firstListedPort()
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (!info.portName().isEmpty() && !info.description().isEmpty())
            return info.portName();
    }
    return QString();
}

// The complete store expected after OK on an untouched dialog that started from an empty store. It
// must name each key the dialog writes, since settingsTable() compares key lists exactly.
// StopBits, Parity, FlowControl, Protocol, Interface and RecordingInterval are numbers that match
// combo box rows, while Baudrate and DataBits are stored as the text shown.
Store defaults()
{
    return {{"SettingsTool/CommunicationLog", false},
            {"SettingsTool/Language", "deutsch"},
            {"SettingsTool/SavePath", QDir::homePath()},
            {"SettingsTool/RecordingInterval", 0},
            {"SettingsInterface/Protocol", 0},
            {"SettingsInterface/Interface", 0},
            {"SettingsInterface/TcpPort", "127.0.0.1"},
            {"SettingsInterface/SerialPort", firstListedPort()},
            {"SettingsInterface/Baudrate", "115200"},
            {"SettingsInterface/DataBits", "8"},
            {"SettingsInterface/StopBits", 1},
            {"SettingsInterface/Parity", 2},
            {"SettingsInterface/FlowControl", 0},
            {"SettingsInterface/WirelessDeviceUuid", ""},
            {"SettingsInterface/WirelessDeviceName", ""},
            {"SettingsInterface/WirelessDeviceClass", ""},
            {"SettingsDevice/StatusZyklus", 1000},
            {"SettingsDevice/DeviceAddress", 1}};
}

// Takes the base by value, so the caller's map is untouched. QMap::insert replaces the value of an
// existing key: with(defaults(), {{"SettingsInterface/Protocol", 1}}) has as many keys as
// defaults(), with only Protocol changed.
Store with(Store store, const Store &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        store.insert(it.key(), it.value());
    return store;
}

// Reads the raw settings file so that a rewrite shows even where the values stay equal. sync()
// comes first because QSettings may still hold writes in memory. A file that cannot be opened
// gives an empty array, so a caller must check for that before comparing two results.
QByteArray storeBytes()
{
    QSettings settings;
    settings.sync();
    QFile file(settings.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks the real OK button, so the dialog's own accept path runs. click() is synchronous: the
// store can be read as soon as this returns, without exec() or an event loop.
void clickOk(QDialog *dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// A made-up device for the scan tests. Its address and name are the ones that the stored and
// expected wireless settings in the tests repeat, so change them together.
QBluetoothDeviceInfo bridge()
{
    // The third argument is the class of device: 1u << 8 is 256, which the store holds as the text
    // "256".
    QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:1A:7D:DA:71:13")),
                              QStringLiteral("KV-Bridge 0042"), 1u << 8);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return info;
}

// Every text the user reads on the dialog's pages, labelled by where it stands.
QStringList visibleTexts(QWidget *dialog)
{
    // Labels, buttons, combo items and list entries are collected in a fixed sequence, because
    // translatedBothWays() pairs two results by index. The "name=" prefix keeps equal texts of
    // different widgets apart.
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->objectName() + QLatin1Char('=') + label->text();
    // Only buttons with a pb_ or cb_ name count, which leaves out unnamed ones.
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (!button->text().isEmpty()
            && (button->objectName().startsWith(QLatin1String("pb_"))
                || button->objectName().startsWith(QLatin1String("cb_"))))
            texts << button->objectName() + QLatin1Char('=') + button->text();
    // Rows hidden in the popup are skipped, as the user cannot read them. The cast relies on the
    // popup view being a QListView, which is what QComboBox creates by default.
    for (QComboBox *combo : dialog->findChildren<QComboBox *>())
        for (int i = 0; i < combo->count(); ++i)
            if (!qobject_cast<QListView *>(combo->view())->isRowHidden(i)
                && !combo->itemText(i).isEmpty())
                texts << combo->objectName() + QLatin1Char('=') + combo->itemText(i);
    auto *list = child<QListWidget>(dialog, "listWidget");
    for (int i = 0; i < list->count(); ++i)
        texts << QStringLiteral("listWidget=") + list->item(i)->text();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, except cleanup() and the _data slots, which supply
// rows to the slot of the same name. Each test builds its own dialog on the stack, so no widget
// state passes from one test to the next.
class TestCSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. The
    // translation tests return with a language still loaded, which would change the texts that
    // later rows compare.
    void cleanup()
    {
        QVERIFY(GuiTest::setLanguage(QString()));
        GuiTest::clearSettings();
    }

    // Each row gives the store before the dialog, the languages offered, the edit to make, the
    // widgets to check before OK, and the entire store after OK. The widgets column may name just
    // a few widgets, but the written column must be complete, which is why rows build it from
    // defaults().
    void settingsTable_data()
    {
        QTest::addColumn<Store>("stored");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QVariantMap>("widgets");
        QTest::addColumn<Store>("written");
        const QStringList languages = {"english", "deutsch"};

        QTest::newRow("empty store shows the defaults")
            << Store() << languages << int(NoEdit)
            << QVariantMap{{"cb_protocol", "ModbusRTU"}, {"cb_interfacetype", "Serial"},
                           {"cb_baudrate", "115200"}, {"cb_data_bits", "8"},
                           {"cb_stop_bits", "1"}, {"cb_parity", "Even"},
                           {"cb_flow_control", "No Flow control"}, {"le_tcp_port", "127.0.0.1"},
                           {"sb_cycletime", 1000}, {"sb_address", 1}, {"le_path", QDir::homePath()},
                           {"cb_interval", "unlimited"}, {"cb_language", "deutsch"},
                           {"cb_log", false}, {"stackedWidget", "page_settings"},
                           {"stackedWidget_protocol", "page_modbus_rtu"},
                           {"stackedWidget_serial", "page_serial"}}
            << defaults();
        QTest::newRow("stored TCP shows the TCP page")
            << Store{{"SettingsInterface/Protocol", 1}, {"SettingsInterface/Interface", 2},
                     {"SettingsInterface/TcpPort", "127.0.0.7"}}
            << languages << int(NoEdit)
            << QVariantMap{{"cb_protocol", "ModbusTCP"},
                           {"stackedWidget_protocol", "page_modbus_tcp"},
                           {"le_tcp_port", "127.0.0.7"}}
            << with(defaults(), {{"SettingsInterface/Protocol", 1},
                                 {"SettingsInterface/Interface", 2},
                                 {"SettingsInterface/TcpPort", "127.0.0.7"}});
        // The edit touches the protocol alone, yet Interface is expected to become 3: the dialog
        // has to move the interface along with the protocol.
        QTest::newRow("NFC protocol chooses the NFC interface")
            << Store() << languages << int(ChooseNfc)
            << QVariantMap{{"stackedWidget_protocol", "page_nfc"}}
            << with(defaults(), {{"SettingsInterface/Protocol", 2},
                                 {"SettingsInterface/Interface", 3}});
        // Starts on Wireless, scans, switches to TCP and returns to RTU. Interface must then be
        // Serial, so the expected store keeps 0 from defaults(), while the device found by the
        // scan stays listed and is still written. The scan button must be enabled and the status
        // empty, so nothing of the interrupted scan remains.
        QTest::newRow("back to ModbusRTU from Wireless lands on Serial")
            << Store{{"SettingsInterface/Interface", 1},
                     {"SettingsInterface/WirelessDeviceUuid", "00:1A:7D:DA:71:13"},
                     {"SettingsInterface/WirelessDeviceName", "KV-Bridge 0042"},
                     {"SettingsInterface/WirelessDeviceClass", "256"}}
            << languages << int(ScanThenTcpThenRtu)
            << QVariantMap{{"cb_interfacetype", "Serial"},
                           {"stackedWidget_serial", "page_serial"}, {"pb_bt_scan", true},
                           {"l_bt_devicestatus", ""}, {"cb_bt_devices", "KV-Bridge 0042"}}
            << with(defaults(), {{"SettingsInterface/WirelessDeviceUuid", "00:1A:7D:DA:71:13"},
                                 {"SettingsInterface/WirelessDeviceName", "KV-Bridge 0042"},
                                 {"SettingsInterface/WirelessDeviceClass", "256"}});
        // The combo text joins description and port name, and only the part after "USB Serial - "
        // may reach the store.
        QTest::newRow("listed port stores its name alone")
            << Store() << languages << int(ChooseListedPort)
            << QVariantMap{{"cb_serial_port", "USB Serial - /dev/ttyUSB0"}}
            << with(defaults(), {{"SettingsInterface/SerialPort", "/dev/ttyUSB0"}});
        // 115201 and 9 are close to offered values but are not offered. They must neither be added
        // to the lists nor survive OK, which writes 115200 and 8.
        QTest::newRow("unlisted baud rate and data bits leave the form's items")
            << Store{{"SettingsInterface/Baudrate", "115201"},
                     {"SettingsInterface/DataBits", "9"}}
            << languages << int(NoEdit)
            << QVariantMap{{"cb_baudrate", "115200"}, {"cb_data_bits", "8"}} << defaults();
        // The stored number is the row, not the count of bits: 3 stands for "1 1/2". Parity 0 is a
        // valid choice and must not be taken for a missing value.
        QTest::newRow("stop bits 3 and parity 0")
            << Store{{"SettingsInterface/StopBits", 3}, {"SettingsInterface/Parity", 0}}
            << languages << int(NoEdit)
            << QVariantMap{{"cb_stop_bits", "1 1/2"}, {"cb_parity", "None"}}
            << with(defaults(), {{"SettingsInterface/StopBits", 3},
                                 {"SettingsInterface/Parity", 0}});
        // "English" comes first in the list, so a search that ignores case would stop there and
        // show the wrong entry.
        QTest::newRow("language chosen by exact text")
            << Store{{"SettingsTool/Language", "english"}}
            << QStringList{"English", "deutsch", "english"} << int(NoEdit)
            << QVariantMap{{"cb_language", "english"}}
            << with(defaults(), {{"SettingsTool/Language", "english"}});
        // "ENGLISH" matches no entry, so the first one added, "english", stays selected and is
        // stored. An absent key behaves differently: the first row of this table expects "deutsch"
        // from the same list.
        QTest::newRow("language in other case not chosen")
            << Store{{"SettingsTool/Language", "ENGLISH"}} << languages << int(NoEdit)
            << QVariantMap{{"cb_language", "english"}}
            << with(defaults(), {{"SettingsTool/Language", "english"}});
        // With nothing to choose from, OK must not overwrite the stored language with the empty
        // combo text. The serial port result depends on the machine: "ttyUSB7" survives where no
        // port is listed, otherwise the first listed port replaces it.
        QTest::newRow("no languages and no ports keep the stored ones")
            << Store{{"SettingsTool/Language", "english"},
                     {"SettingsInterface/SerialPort", "ttyUSB7"}}
            << QStringList() << int(NoEdit) << QVariantMap{{"cb_language", ""}}
            << with(defaults(), {{"SettingsTool/Language", "english"},
                                 {"SettingsInterface/SerialPort",
                                  firstListedPort().isEmpty() ? "ttyUSB7" : firstListedPort()}});
        // The widgets column is empty because this row is about what OK writes. The text "not
        // validated" must arrive unchanged, so the TCP field is stored as typed. The numbers 6, 2,
        // 3 and 1 are the rows that the EditEverything branch selects.
        QTest::newRow("every field edited")
            << Store() << languages << int(EditEverything) << QVariantMap()
            << with(defaults(), {{"SettingsTool/CommunicationLog", true},
                                 {"SettingsTool/Language", "english"},
                                 {"SettingsTool/SavePath", "/tmp/records"},
                                 {"SettingsTool/RecordingInterval", 6},
                                 {"SettingsInterface/TcpPort", "not validated"},
                                 {"SettingsInterface/Baudrate", "9600"},
                                 {"SettingsInterface/DataBits", "7"},
                                 {"SettingsInterface/StopBits", 2},
                                 {"SettingsInterface/Parity", 3},
                                 {"SettingsInterface/FlowControl", 1},
                                 {"SettingsDevice/StatusZyklus", 2500},
                                 {"SettingsDevice/DeviceAddress", 247}});
    }

    // Runs one row: fill the store, build the dialog, add the languages, edit, compare the
    // widgets, press OK, compare the store. The widgets are compared after the edit and before OK,
    // so they show the dialog's reaction to the edit.
    void settingsTable()
    {
        QFETCH(Store, stored);
        QFETCH(QStringList, languages);
        QFETCH(int, edit);
        QFETCH(QVariantMap, widgets);
        QFETCH(Store, written);
        fillStore(stored);
        CSettingsDialog dialog;
        dialog.addLanguages(languages);
        switch (edit) {
        case ChooseNfc:
            child<QComboBox>(&dialog, "cb_protocol")->setCurrentIndex(2);
            break;
        case ScanThenTcpThenRtu: {
            // Confirms that the stored interface 1 was taken up as Wireless; otherwise the rest of
            // this case would not test leaving it.
            QCOMPARE(child<QComboBox>(&dialog, "cb_interfacetype")->currentText(),
                     QStringLiteral("Wireless"));
            child<QPushButton>(&dialog, "pb_bt_scan")->click();
            // The click creates the discovery object as a child of the dialog, so it can be found
            // only while a scan is under way.
            auto *discovery = dialog.findChild<CBluetoothDiscovery *>();
            QVERIFY(discovery);
            // Calling the slot by name works whatever its access level, and in the same thread it
            // runs at once. invokeMethod returns false if no slot matches, so a renamed slot or
            // changed argument type fails here.
            QVERIFY(QMetaObject::invokeMethod(discovery, "deviceDiscovered",
                                              Q_ARG(QBluetoothDeviceInfo, bridge())));
            // Row 1 is ModbusTCP and takes the dialog off Wireless; row 0 returns to ModbusRTU.
            child<QComboBox>(&dialog, "cb_protocol")->setCurrentIndex(1);
            child<QComboBox>(&dialog, "cb_protocol")->setCurrentIndex(0);
            // Leaving Wireless must have removed the discovery already. The test has not returned
            // to the event loop since the click, so a removal that waits for it would fail here.
            QVERIFY(!dialog.findChild<CBluetoothDiscovery *>());
            break;
        }
        case ChooseListedPort: {
            auto *ports = child<QComboBox>(&dialog, "cb_serial_port");
            // The entry is added by hand because the machine may have no serial port. It is then
            // the last row, hence count() - 1.
            ports->addItem(QStringLiteral("USB Serial - /dev/ttyUSB0"));
            ports->setCurrentIndex(ports->count() - 1);
            break;
        }
        case EditEverything:
            child<QCheckBox>(&dialog, "cb_log")->setChecked(true);
            child<QComboBox>(&dialog, "cb_language")->setCurrentText(QStringLiteral("english"));
            child<QLineEdit>(&dialog, "le_path")->setText(QStringLiteral("/tmp/records"));
            child<QComboBox>(&dialog, "cb_interval")->setCurrentIndex(6);
            child<QLineEdit>(&dialog, "le_tcp_port")->setText(QStringLiteral("not validated"));
            child<QComboBox>(&dialog, "cb_baudrate")->setCurrentText(QStringLiteral("9600"));
            child<QComboBox>(&dialog, "cb_data_bits")->setCurrentText(QStringLiteral("7"));
            child<QComboBox>(&dialog, "cb_stop_bits")->setCurrentIndex(2);
            child<QComboBox>(&dialog, "cb_parity")->setCurrentIndex(3);
            child<QComboBox>(&dialog, "cb_flow_control")->setCurrentIndex(1);
            child<QSpinBox>(&dialog, "sb_cycletime")->setValue(2500);
            child<QSpinBox>(&dialog, "sb_address")->setValue(247);
            break;
        default:
            break;
        }
        for (auto it = widgets.cbegin(); it != widgets.cend(); ++it) {
            // Uses findChild instead of child() so that a wrong name in the table fails this row
            // with the name shown, and does not abort the program.
            auto *widget = dialog.findChild<QWidget *>(it.key());
            QVERIFY2(widget, qPrintable(it.key()));
            QCOMPARE(shown(widget), it.value());
        }
        clickOk(&dialog);
        // result() is set by accepting the dialog, although exec() was never called.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QSettings settings;
        // Both key lists are sorted and compared whole, so a key too many fails just like a
        // missing one. The loop below alone would not notice extra keys.
        QStringList keys = settings.allKeys();
        keys.sort();
        QStringList expectedKeys = written.keys();
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);
        // Compared as text because a text-based settings format can return numbers and booleans as
        // strings: 1000 may come back as "1000".
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QCOMPARE(settings.value(it.key()).toString(), it.value().toString());
    }

    // Covers the range and step of the cycle time, and the combo rows hidden from the user. Both
    // stored values are out of range, so the dialog has to show its defaults. For the address that
    // is 1, not the limit nearest to 300.
    void cycleTimeAndAddressLimits()
    {
        fillStore({{"SettingsDevice/StatusZyklus", 500}, {"SettingsDevice/DeviceAddress", 300}});
        CSettingsDialog dialog;
        auto *cycle = child<QSpinBox>(&dialog, "sb_cycletime");
        QCOMPARE(cycle->minimum(), 1000);
        QCOMPARE(cycle->maximum(), 100000);
        QCOMPARE(cycle->singleStep(), 100);
        QCOMPARE(cycle->suffix(), QStringLiteral(" ms"));
        QCOMPARE(cycle->value(), 1000);
        // One step of 100 from 1000 gives 1100, and text() includes the suffix.
        cycle->stepBy(1);
        QCOMPARE(cycle->text(), QStringLiteral("1100 ms"));
        // Not offered: the default, as the program uses it.
        QCOMPARE(child<QSpinBox>(&dialog, "sb_address")->value(), 1);
        auto *stop = child<QComboBox>(&dialog, "cb_stop_bits");
        auto *parity = child<QComboBox>(&dialog, "cb_parity");
        // Row numbers are the stored values here, as StopBits 3 and Parity 5 show in the tables.
        // QSerialPort defines no stop bits value 0 and no parity value 1, so these rows stay in
        // place but hidden. Removing them would shift the numbers of all rows after them.
        QVERIFY(qobject_cast<QListView *>(stop->view())->isRowHidden(0));
        QVERIFY(qobject_cast<QListView *>(parity->view())->isRowHidden(1));
    }

    // A stored value the dialog does not offer shows as the dialog's default, OK stores that
    // default, and the program reads the same default through the one validation.
    void garbageShowsDefaults_data()
    {
        // The expected column is what the widget shows; the used column is what
        // SettingsValues::read returns and what OK stores. They differ where the store holds a
        // number: parity 9 shows "Even" and is used as 2.
        QTest::addColumn<Store>("stored");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("used");
        // Builds a row whose one stored key is also the key checked afterwards. The last two rows
        // store two keys and so are written out in full.
        const auto row = [](const char *name, const QString &key, const QVariant &value, const char *widget,
                            const QVariant &expected, const QVariant &used) {
            QTest::newRow(name) << Store{{key, value}} << QString::fromLatin1(widget) << expected << key << used;
        };
        row("cycle 0", "SettingsDevice/StatusZyklus", 0, "sb_cycletime", 1000, 1000);
        row("cycle -5", "SettingsDevice/StatusZyklus", -5, "sb_cycletime", 1000, 1000);
        row("cycle abc", "SettingsDevice/StatusZyklus", "abc", "sb_cycletime", 1000, 1000);
        row("cycle 500", "SettingsDevice/StatusZyklus", 500, "sb_cycletime", 1000, 1000);
        // 200000 is above the maximum of 100000 and must give the default 1000, so values out of
        // range are replaced, not clamped.
        row("cycle 200000", "SettingsDevice/StatusZyklus", 200000, "sb_cycletime", 1000, 1000);
        row("cycle 2500 kept", "SettingsDevice/StatusZyklus", 2500, "sb_cycletime", 2500, 2500);
        row("address 300", "SettingsDevice/DeviceAddress", 300, "sb_address", 1, 1);
        // QVariant("abc").toInt() gives 0, and 0 is a valid address, as the next row shows.
        // Expecting 1 therefore demands that a failed conversion is told apart from a real 0.
        row("address abc", "SettingsDevice/DeviceAddress", "abc", "sb_address", 1, 1);
        row("address 0 kept", "SettingsDevice/DeviceAddress", 0, "sb_address", 0, 0);
        row("baud rate abc", "SettingsInterface/Baudrate", "abc", "cb_baudrate", "115200", "115200");
        row("data bits abc", "SettingsInterface/DataBits", "abc", "cb_data_bits", "8", "8");
        row("stop bits abc", "SettingsInterface/StopBits", "abc", "cb_stop_bits", "1", 1);
        row("stop bits 0", "SettingsInterface/StopBits", 0, "cb_stop_bits", "1", 1);
        row("stop bits 4", "SettingsInterface/StopBits", 4, "cb_stop_bits", "1", 1);
        row("parity 1", "SettingsInterface/Parity", 1, "cb_parity", "Even", 2);
        // The same trap as for the address: "abc" converts to 0, which would be the valid parity
        // "None", while the default is 2.
        row("parity abc", "SettingsInterface/Parity", "abc", "cb_parity", "Even", 2);
        row("parity 9", "SettingsInterface/Parity", 9, "cb_parity", "Even", 2);
        row("parity 5 kept", "SettingsInterface/Parity", 5, "cb_parity", "Mark", 5);
        row("flow control 3", "SettingsInterface/FlowControl", 3, "cb_flow_control", "No Flow control", 0);
        row("protocol 7", "SettingsInterface/Protocol", 7, "cb_protocol", "ModbusRTU", 0);
        row("protocol abc", "SettingsInterface/Protocol", "abc", "cb_protocol", "ModbusRTU", 0);
        row("interface 9", "SettingsInterface/Interface", 9, "cb_interfacetype", "Serial", 0);
        row("interval 9", "SettingsTool/RecordingInterval", 9, "cb_interval", "unlimited", 0);
        row("interval abc", "SettingsTool/RecordingInterval", "abc", "cb_interval", "unlimited", 0);
        // QVariant turns a string like "abc" into true, so a plain toBool() would switch the log
        // on. The row demands false.
        row("log abc", "SettingsTool/CommunicationLog", "abc", "cb_log", false, false);
        // The interface follows the protocol the dialog shows.
        QTest::newRow("TCP over serial") << Store{{"SettingsInterface/Protocol", 1}, {"SettingsInterface/Interface", 0}}
                                         << QString("cb_protocol") << QVariant("ModbusTCP")
                                         << QString("SettingsInterface/Interface")
                                         << QVariant(2);
        // Interface 3 belongs to NFC and is within range taken alone, yet it does not go with
        // protocol 0, so reading it has to give 0.
        QTest::newRow("RTU over NFC") << Store{{"SettingsInterface/Protocol", 0}, {"SettingsInterface/Interface", 3}}
                                      << QString("cb_interfacetype") << QVariant("Serial")
                                      << QString("SettingsInterface/Interface")
                                      << QVariant(0);
    }
    // Checks the validation twice around the dialog: first on the bad stored value, then on what
    // OK wrote. Both must give the same value, so opening the settings and pressing OK does not
    // change what the program uses.
    void garbageShowsDefaults()
    {
        QFETCH(Store, stored);
        QFETCH(QString, widget);
        QFETCH(QVariant, expected);
        QFETCH(QString, key);
        QFETCH(QVariant, used);
        fillStore(stored);
        // Splits "SettingsDevice/StatusZyklus" into the group "SettingsDevice" and the name
        // "StatusZyklus", the two arguments read() takes.
        const QString group = key.section('/', 0, 0);
        const QString name = key.section('/', 1);
        QCOMPARE(SettingsValues::read(group, name).toString(), used.toString());
        CSettingsDialog dialog;
        dialog.addLanguages({"english", "deutsch"});
        auto *field = dialog.findChild<QWidget *>(widget);
        QVERIFY(field);
        QCOMPARE(shown(field), expected);
        clickOk(&dialog);
        QCOMPARE(QSettings().value(key).toString(), used.toString());
        QCOMPARE(SettingsValues::read(group, name).toString(), used.toString());
    }

    // The dialog offers the texts the validation takes.
    void offeredTexts()
    {
        CSettingsDialog dialog;
        QStringList rates;
        auto *baud = child<QComboBox>(&dialog, "cb_baudrate");
        for (int i = 0; i < baud->count(); ++i)
            rates << baud->itemText(i);
        // Comparing lists also compares their order, so the form must keep the sequence of
        // SettingsValues. A rate added on one side only fails here.
        QCOMPARE(rates, SettingsValues::baudRates());
        QStringList bits;
        auto *data = child<QComboBox>(&dialog, "cb_data_bits");
        for (int i = 0; i < data->count(); ++i)
            bits << data->itemText(i);
        QCOMPARE(bits, SettingsValues::dataBits());
    }

    // The number picks the branch in the test: 0 and 1 are asked for by value, and the rest falls
    // to the last else.
    void leavingWritesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close") << 2;
    }

    // Changes three fields, leaves the dialog without OK in one of three ways, and requires the
    // settings file to stay byte for byte the same.
    void leavingWritesNothing()
    {
        QFETCH(int, how);
        fillStore({{"SettingsInterface/Protocol", 1}, {"SettingsTool/Language", "english"},
                   {"SettingsDevice/StatusZyklus", 3000}});
        const QByteArray before = storeBytes();
        // storeBytes() returns an empty array when the file cannot be read. Without this check,
        // two failed reads would compare equal and the test would pass without proving anything.
        QVERIFY(!before.isEmpty());
        CSettingsDialog dialog;
        dialog.addLanguages({QStringLiteral("deutsch"), QStringLiteral("english")});
        // Each edit differs from the stored or default value, so a dialog that saved as it closed
        // would change the file.
        child<QComboBox>(&dialog, "cb_protocol")->setCurrentIndex(0);
        child<QSpinBox>(&dialog, "sb_cycletime")->setValue(5000);
        child<QCheckBox>(&dialog, "cb_log")->setChecked(true);
        // The answer has to be prepared before exec(), which does not return until the dialog is
        // closed.
        DialogAnswerer answerer;
        if (how == 0)
            answerer.button(QDialogButtonBox::Cancel);
        else if (how == 1)
            answerer.escape();
        else
            answerer.close();
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(storeBytes(), before);
    }

    // A real scan fails on this machine: no adapter.
    void scanFailsAndMayBeRetried()
    {
        CSettingsDialog dialog;
        // Row 1 is Wireless. The store is empty, so the protocol is ModbusRTU, which offers it.
        child<QComboBox>(&dialog, "cb_interfacetype")->setCurrentIndex(1);
        auto *scan = child<QPushButton>(&dialog, "pb_bt_scan");
        auto *status = child<QLabel>(&dialog, "l_bt_devicestatus");
        // The scan empties the list as it starts: the state the user sees at that moment.
        QString statusAtStart;
        // Starts as true, the opposite of what is expected, so the check below fails if the
        // handler never runs.
        bool enabledAtStart = true;
        // Emptying the list changes the current index and fires this handler in the middle of the
        // click. That needs an entry in the list beforehand, and it needs the dialog to set the
        // status and disable the button before it clears the list. Changing that order in the
        // dialog breaks the two checks after the click.
        connect(child<QComboBox>(&dialog, "cb_bt_devices"),
                QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&] {
                    statusAtStart = status->text();
                    enabledAtStart = scan->isEnabled();
                });
        {
            GuiTest::ConnectionGuard guard;
            scan->click();
        }
        QCOMPARE(statusAtStart, QStringLiteral("Scanning..."));
        QVERIFY(!enabledAtStart);
        // The error arrives through the event loop, which this macro keeps running while it polls
        // for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("I/O error!"), 10000);
        QVERIFY(scan->isEnabled());
        // Waits for the discovery to disappear, because it may be deleted only on a later pass of
        // the event loop.
        QTRY_VERIFY(!dialog.findChild<CBluetoothDiscovery *>());
    }

    // Texts a scan sends through the dialog's signal land in the status.
    void scanMessagesShowInStatus()
    {
        CSettingsDialog dialog;
        emit dialog.bt_message(QStringLiteral("relayed"));
        QCOMPARE(child<QLabel>(&dialog, "l_bt_devicestatus")->text(), QStringLiteral("relayed"));
    }

    // A remembered device is listed when the dialog opens. A scan that finds nothing has to drop
    // it, and OK then stores empty wireless fields while the interface stays Wireless.
    void scanFindsNothing()
    {
        fillStore({{"SettingsInterface/Interface", 1},
                   {"SettingsInterface/WirelessDeviceUuid", "00:1A:7D:DA:71:13"},
                   {"SettingsInterface/WirelessDeviceName", "KV-Bridge 0042"},
                   {"SettingsInterface/WirelessDeviceClass", "256"}});
        CSettingsDialog dialog;
        auto *devices = child<QComboBox>(&dialog, "cb_bt_devices");
        // Each entry carries its address and class as item data, in this order; the name is the
        // item text.
        QCOMPARE(devices->currentData().toStringList(),
                 QStringList({"00:1A:7D:DA:71:13", "256"}));
        child<QPushButton>(&dialog, "pb_bt_scan")->click();
        QCOMPARE(devices->count(), 0);
        // Ends the scan by hand, without waiting for an adapter. The list is empty at this point,
        // which leads to "No devices found!".
        QVERIFY(QMetaObject::invokeMethod(&dialog, "discoveryFinished"));
        QCOMPARE(child<QLabel>(&dialog, "l_bt_devicestatus")->text(),
                 QStringLiteral("No devices found!"));
        QVERIFY(child<QPushButton>(&dialog, "pb_bt_scan")->isEnabled());
        clickOk(&dialog);
        QSettings settings;
        settings.beginGroup(SettingsInterface);
        QCOMPARE(settings.value(WirelessDeviceUuid).toString(), QString());
        QCOMPARE(settings.value(WirelessDeviceName).toString(), QString());
        QCOMPARE(settings.value(WirelessDeviceClass).toString(), QString());
        QCOMPARE(settings.value(Interface).toInt(), 1);
    }

    // Follows a found device along the whole path: from the discovery object into the dialog's
    // list, and with OK into the three wireless keys. With an entry in the list, the same
    // discoveryFinished slot reports "Scan finished!".
    void scanFindsBridge()
    {
        CSettingsDialog dialog;
        child<QComboBox>(&dialog, "cb_interfacetype")->setCurrentIndex(1);
        child<QPushButton>(&dialog, "pb_bt_scan")->click();
        auto *discovery = dialog.findChild<CBluetoothDiscovery *>();
        QVERIFY(discovery);
        QVERIFY(QMetaObject::invokeMethod(discovery, "deviceDiscovered",
                                          Q_ARG(QBluetoothDeviceInfo, bridge())));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "discoveryFinished"));
        QCOMPARE(child<QLabel>(&dialog, "l_bt_devicestatus")->text(),
                 QStringLiteral("Scan finished!"));
        clickOk(&dialog);
        QSettings settings;
        settings.beginGroup(SettingsInterface);
        QCOMPARE(settings.value(WirelessDeviceUuid).toString(),
                 QStringLiteral("00:1A:7D:DA:71:13"));
        QCOMPARE(settings.value(WirelessDeviceName).toString(), QStringLiteral("KV-Bridge 0042"));
        QCOMPARE(settings.value(WirelessDeviceClass).toString(), QStringLiteral("256"));
    }

    // German gets every text; English shows the English sources, no German left.
    void translatedBothWays()
    {
        CSettingsDialog dialog;
        // The title belongs to the caller, so a change of language must leave it alone; it is
        // checked after both switches.
        dialog.setWindowTitle(QStringLiteral("Settings of the caller"));
        // Taken before any language is loaded, so these are the texts as written in the sources.
        const QStringList sources = visibleTexts(&dialog);
        // The dialog already exists, so it has to renew its texts itself when the language
        // changes.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        const QStringList german = visibleTexts(&dialog);
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_en.qm")));
        QCOMPARE(visibleTexts(&dialog), sources);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings of the caller"));
        // Names and units read the same in both languages.
        const QStringList same = {"cb_protocol=ModbusRTU", "cb_protocol=ModbusTCP",
                                  "cb_protocol=NFC", "l_baudrate=Baudrate"};
        // The loop pairs both lists by index, which is meaningful only if they have the same
        // length.
        QCOMPARE(german.size(), sources.size());
        for (int i = 0; i < sources.size(); ++i) {
            const QString &text = sources.at(i);
            // Purely numeric items are the same in both languages. For "cb_stop_bits=1 1/2" the
            // part after the equals sign becomes "112" without space and slash, so toInt() is
            // above 0 and the text is skipped. Ordinary words give 0 and are checked.
            const bool number = text.section(QLatin1Char('='), 1).remove(QLatin1Char(' '))
                                    .remove(QLatin1Char('/')).toInt() > 0;
            if (number || same.contains(text) || text.startsWith(QLatin1String("l_bt_")))
                continue;
            QVERIFY2(german.at(i) != text, qPrintable(text));
        }
    }

    // The values are file names, and screenshots() cuts the language code out of them, so they
    // must keep the form "lang_xx.qm".
    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "lang_de.qm";
        QTest::newRow("en") << "lang_en.qm";
    }

    // Loads the language before the dialog is built, then walks through its pages and saves one
    // picture for each state. Each picture builds on the state left by the steps before it, so
    // their order matters.
    void screenshots()
    {
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(language));
        // Two characters from position 5: "lang_de.qm" gives "de", which ends each picture's name
        // and picks the window title.
        const QString suffix = language.mid(5, 2);
        fillStore({{"SettingsInterface/TcpPort", "127.0.0.1"}});
        CSettingsDialog dialog;
        dialog.setWindowTitle(suffix == QLatin1String("de") ? QStringLiteral("Einstellungen")
                                                            : QStringLiteral("Settings"));
        dialog.addLanguages({QStringLiteral("deutsch"), QStringLiteral("english")});
        auto *list = child<QListWidget>(&dialog, "listWidget");
        auto *ports = child<QComboBox>(&dialog, "cb_serial_port");
        // Fixed port entries keep the pictures independent of the ports on the machine.
        fillSerialPorts(ports, QStringLiteral("ttyUSB0"), false,
                        {{"ttyUSB0", "USB Serial"}, {"ttyS0", "Onboard"}});
        QVERIFY(GuiTest::saveScreenshot(&dialog, "settings_general_" + suffix));
        list->setCurrentRow(1);
        QVERIFY(GuiTest::saveScreenshot(&dialog, "settings_interface_serial_" + suffix));
        child<QComboBox>(&dialog, "cb_interfacetype")->setCurrentIndex(1);
        auto *devices = child<QComboBox>(&dialog, "cb_bt_devices");
        // Puts a single known device into the list without a scan. discoveryFinished then sets the
        // status as if a scan had found it, so the entry must be added before that call.
        devices->clear();
        devices->addItem(QStringLiteral("KV-Bridge 0042"));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "discoveryFinished"));
        QVERIFY(GuiTest::saveScreenshot(&dialog, "settings_interface_wireless_" + suffix));
        // Switching the protocol to ModbusTCP while list row 1 is still selected brings up the TCP
        // page for the next picture.
        child<QComboBox>(&dialog, "cb_protocol")->setCurrentIndex(1);
        QVERIFY(GuiTest::saveScreenshot(&dialog, "settings_interface_tcp_" + suffix));
        list->setCurrentRow(2);
        QVERIFY(GuiTest::saveScreenshot(&dialog, "settings_diagram_" + suffix));
    }
};

// Supplies the program's entry point for the test class. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled
// here, after the class.
KELVARA_GUI_TEST_MAIN(TestCSettingsDialog)
#include "tst_csettingsdialog.moc"
