/*
 * Shows the stored options in widgets, keeps protocol and interface consistent while the user
 * edits, and writes everything back on OK. The constructor loads each value through
 * SettingsValues::read and connects the protocol, interface and scan slots only afterwards.
 * m_protocol and m_interfaceType, not the combo rows, are what accept() stores for those two,
 * because the interface combo is set only for serial and Bluetooth. A Bluetooth scan fills the
 * device combo through CBluetoothDiscovery; its button stays disabled until the scan fails,
 * finishes or is stopped, and the destructor stops it before the form goes.
 */
#include "csettingsdialog.h"
#include "ui_csettingsdialog.h"

#include "cbluetoothdiscovery.h"
#include "settingskeys.h"
#include "settingsvalues.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QListView>
#include <QSettings>

namespace {

// The numbers serve both as rows of cb_protocol and as the stored values, so their order cannot
// change.
enum { PROTOCOL_RTU = 0, PROTOCOL_TCP = 1, PROTOCOL_NFC = 2 };
// Only the first two are rows of cb_interfacetype; the TCP and NFC values follow from the
// protocol.
enum { INTERFACE_SERIAL = 0, INTERFACE_BLUETOOTH = 1, INTERFACE_TCP = 2, INTERFACE_NFC = 3 };

// The "Dummy" rows keep combo indices equal to the QSerialPort values; nobody may pick them.
void hideRow(QComboBox *combo, int row)
{
    // Row hiding belongs to QListView, not to the general view class. With another kind of view
    // the cast gives null and the row stays visible.
    if (auto *view = qobject_cast<QListView *>(combo->view()))
        view->setRowHidden(row, true);
}

} // namespace

CSettingsDialog::CSettingsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CSettingsDialog)
    , m_protocol(PROTOCOL_RTU)
    , m_interfaceType(defaultInterfaceType())
{
    ui->setupUi(this);
    // Extra width goes to the pages, not to the page list.
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({150, 630});
    // Every value through the one validation: a stored value the dialog does not offer shows
    // as the default, which is also what the program uses.
    const auto stored = [](const QString &group, const QString &key, const QVariant &fallback = QVariant()) {
        // The fallback matters only for keys without a rule of their own in SettingsValues, such
        // as the paths and the language; the others bring their own default.
        return SettingsValues::read(group, key, fallback);
    };
    ui->cb_log->setChecked(stored(SettingsTool, CommunicationLog).toBool());
    selectLanguage(stored(SettingsTool, Language, DefaultLanguage).toString());

    m_protocol = stored(SettingsInterface, Protocol).toInt();
    ui->cb_protocol->setCurrentIndex(m_protocol);
    // The value read already agrees with the protocol: with Protocol 1 this gives 2, whatever
    // interface the store holds.
    m_interfaceType = stored(SettingsInterface, Interface).toInt();
    if (m_interfaceType < INTERFACE_TCP)
        ui->cb_interfacetype->setCurrentIndex(m_interfaceType);
    ui->cb_baudrate->setCurrentText(stored(SettingsInterface, Baudrate).toString());
    ui->cb_data_bits->setCurrentText(stored(SettingsInterface, DataBits).toString());
    ui->cb_stop_bits->setCurrentIndex(stored(SettingsInterface, StopBits).toInt());
    ui->cb_parity->setCurrentIndex(stored(SettingsInterface, Parity).toInt());
    ui->cb_flow_control->setCurrentIndex(stored(SettingsInterface, FlowControl).toInt());
    fillSerialPorts(ui->cb_serial_port, stored(SettingsInterface, SerialPort, QString()).toString(), false);
    // QSerialPort has no stop bit value 0 and no parity value 1. Hiding those rows shifts no
    // index, so row 2 of the parity combo still means even parity, which is 2.
    hideRow(ui->cb_stop_bits, 0);
    hideRow(ui->cb_parity, 1);
    ui->le_tcp_port->setText(stored(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1")).toString());
    const QString address = stored(SettingsInterface, WirelessDeviceUuid, QString()).toString();
    const QString name = stored(SettingsInterface, WirelessDeviceName, QString()).toString();
    const QString deviceClass = stored(SettingsInterface, WirelessDeviceClass, QString()).toString();
    // The last device can be chosen without a scan. The order in the item data, address and then
    // class, is the one accept() reads back.
    ui->cb_bt_devices->addItem(name, QStringList{address, deviceClass});

    // Connected only now, so that loading the store runs neither slot.
    connect(this, SIGNAL(bt_message(QString)), ui->l_bt_devicestatus, SLOT(setText(QString)));
    connect(ui->cb_protocol, SIGNAL(currentIndexChanged(int)), this, SLOT(protocolChanged(int)));
    connect(ui->cb_interfacetype, SIGNAL(currentIndexChanged(int)), this,
            SLOT(interfaceChanged(int)));
    connect(ui->pb_bt_scan, SIGNAL(clicked(bool)), this, SLOT(startDiscovery()));

    ui->sb_cycletime->setValue(stored(SettingsDevice, StatusZyklus).toInt());
    ui->sb_address->setValue(stored(SettingsDevice, DeviceAddress).toInt());
    ui->le_path->setText(stored(SettingsTool, SavePath, QDir::homePath()).toString());
    ui->cb_interval->setCurrentIndex(stored(SettingsTool, RecordingInterval).toInt());
    connect(ui->pb_path, SIGNAL(clicked(bool)), this, SLOT(setSavePath()));
}

CSettingsDialog::~CSettingsDialog()
{
    // Stopping touches the button and the label through ui, so it has to come before the delete.
    // The delete frees only the struct of pointers; the widgets are children of the dialog and go
    // with it.
    stopDiscovery();
    delete ui;
}

void CSettingsDialog::addLanguages(const QStringList &languages)
{
    // Adding to an empty combo makes its first row current, so the stored language has to be
    // selected again afterwards. This also discards a choice not yet saved.
    ui->cb_language->addItems(languages);
    selectLanguage(SettingsValues::read(SettingsTool, Language, DefaultLanguage).toString());
}

bool CSettingsDialog::logVisible() const
{
    // The state of the check box, which differs from the store after a change that was not
    // confirmed with OK.
    return ui->cb_log->isChecked();
}

void CSettingsDialog::selectLanguage(const QString &language)
{
    // An unknown name gives -1 and falls back to the first row, which accept() would then store.
    // Case counts: "Deutsch" does not find "deutsch".
    const int index =
        ui->cb_language->findText(language, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cb_language->setCurrentIndex(qMax(index, 0));
}

void CSettingsDialog::deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        ui->l_bt_devicestatus->setText(tr("Adaptor powered off!"));
        break;
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        ui->l_bt_devicestatus->setText(tr("I/O error!"));
        break;
    default:
        ui->l_bt_devicestatus->setText(tr("Unknown error!"));
        break;
    }
    // The user may retry at once; the scan that failed has ended.
    ui->pb_bt_scan->setEnabled(true);
}

void CSettingsDialog::discoveryFinished()
{
    ui->pb_bt_scan->setEnabled(true);
    ui->l_bt_devicestatus->setText(tr("Scan finished!"));
    if (ui->cb_bt_devices->count() == 0)
        ui->l_bt_devicestatus->setText(tr("No devices found!"));
}

void CSettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title is the caller's and the status belongs to the last scan: both stay.
        const QString title = windowTitle();
        // This also resets the window title to the form's own, hence the copy taken before and put
        // back after.
        ui->retranslateUi(this);
        setWindowTitle(title);
    }
    QDialog::changeEvent(event);
}

// Each key is written even if the user changed nothing, so a default shown in place of a missing
// or refused value becomes the stored one.
void CSettingsDialog::accept()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    settings.setValue(CommunicationLog, ui->cb_log->isChecked());
    // With no language listed the stored choice stays; an empty text would lose it.
    if (ui->cb_language->count() > 0)
        settings.setValue(Language, ui->cb_language->currentText());
    else
        settings.setValue(Language, settings.value(Language, DefaultLanguage).toString());
    // Groups nest, so each is closed before the next begins; otherwise the device keys would land
    // below SettingsInterface.
    settings.endGroup();

    settings.beginGroup(SettingsInterface);
    // Taken from the members because under TCP the interface is 2 while the combo still stands on
    // row 0 or 1.
    settings.setValue(Protocol, m_protocol);
    settings.setValue(Interface, m_interfaceType);
    settings.setValue(TcpPort, ui->le_tcp_port->text());
    // The same for the port: an unplugged adapter must not erase the user's port.
    if (ui->cb_serial_port->count() > 0)
        settings.setValue(SerialPort, serialPortName(ui->cb_serial_port->currentText()));
    else
        settings.setValue(SerialPort, settings.value(SerialPort, QString()).toString());
    settings.setValue(Baudrate, serialPortName(ui->cb_baudrate->currentText()));
    settings.setValue(DataBits, serialPortName(ui->cb_data_bits->currentText()));
    // Thanks to the filler rows the index is the QSerialPort value itself, for example 2 for two
    // stop bits.
    settings.setValue(StopBits, ui->cb_stop_bits->currentIndex());
    settings.setValue(Parity, ui->cb_parity->currentIndex());
    settings.setValue(FlowControl, ui->cb_flow_control->currentIndex());
    // Without a current row the list is empty, and value() then gives empty strings where at()
    // would fail.
    const QStringList device = ui->cb_bt_devices->currentData().toStringList();
    settings.setValue(WirelessDeviceUuid, device.value(0));
    settings.setValue(WirelessDeviceName, ui->cb_bt_devices->currentText());
    settings.setValue(WirelessDeviceClass, device.value(1));
    settings.endGroup();

    settings.beginGroup(SettingsDevice);
    settings.setValue(StatusZyklus, ui->sb_cycletime->value());
    settings.setValue(DeviceAddress, ui->sb_address->value());
    settings.endGroup();

    settings.beginGroup(SettingsTool);
    // Stored with forward slashes on each platform: on Windows C:\data becomes C:/data.
    settings.setValue(SavePath, QDir::fromNativeSeparators(ui->le_path->text()));
    settings.setValue(RecordingInterval, ui->cb_interval->currentIndex());
    settings.endGroup();

    // Comes last so that a caller woken by accepted() or the return of exec() already reads the
    // new values.
    QDialog::accept();
}

void CSettingsDialog::protocolChanged(int index)
{
    // An emptied combo reports -1, which must not become the protocol.
    if (index < PROTOCOL_RTU || index > PROTOCOL_NFC || index == m_protocol)
        return;
    m_protocol = index;
    if (index == PROTOCOL_TCP) {
        m_interfaceType = INTERFACE_TCP;
    } else if (index == PROTOCOL_NFC) {
        m_interfaceType = INTERFACE_NFC;
    } else if (m_interfaceType == INTERFACE_TCP || m_interfaceType == INTERFACE_NFC) {
        // If the combo stood on Bluetooth, this call runs interfaceChanged(0), which updates the
        // member and stops the scan.
        ui->cb_interfacetype->setCurrentIndex(INTERFACE_SERIAL);
        // If the combo already stood on serial, no signal came and the member still holds 2 or 3,
        // so the same work is done here.
        if (m_interfaceType != INTERFACE_SERIAL) {
            m_interfaceType = INTERFACE_SERIAL;
            stopDiscovery();
        }
    }
}

void CSettingsDialog::interfaceChanged(int index)
{
    if (index < INTERFACE_SERIAL || index > INTERFACE_BLUETOOTH || index == m_interfaceType)
        return;
    m_interfaceType = index;
    // A scan belongs to the Bluetooth choice; switching either way ends it and clears its status.
    stopDiscovery();
}

void CSettingsDialog::startDiscovery()
{
    ui->pb_bt_scan->setEnabled(false);
    // Set before the start, so that a message reported during the start is not overwritten.
    ui->l_bt_devicestatus->setText(tr("Scanning..."));
    CBluetoothDiscovery::start(ui->cb_bt_devices, this);
}

// Also runs when no scan is active, and then just resets the button and the status.
void CSettingsDialog::stopDiscovery()
{
    ui->pb_bt_scan->setEnabled(true);
    ui->l_bt_devicestatus->clear();
    CBluetoothDiscovery::stopAll(this);
}

void CSettingsDialog::setSavePath()
{
    // Cancelling gives an empty string, and the path shown before stays.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select path"), ui->le_path->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        ui->le_path->setText(QDir::toNativeSeparators(folder));
}
