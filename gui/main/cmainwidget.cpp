/*
 * Drives the main view: the connection header, the table of recently used devices and the tabs of
 * the active device. User actions go to the CDataBackend singleton, whose signals come back to
 * update buttons, lights, messages and tabs. Interface, port, address and device list pass through
 * the settings store, so the methods read them there at the moment of use. Activating a device
 * builds its tabs and puts it on top of the table; deactivating deletes the tabs. A firmware
 * update begins with an identification read and continues when the reply arrives.
 */
#include "cmainwidget.h"
#include "ui_cmainwidget.h"

#include "cbasewidget.h"
#include "cbluetoothdiscovery.h"
#include "cdatabackend.h"
#include "cdeviceinfowidget.h"
#include "cdiagramwidget.h"
#include "cfirmwaredialog.h"
#include "cflasher.h"
#include "cglobals.h"
#include "clanguagemanager.h"
#include "cmessagebox.h"
#include "cparameterwidget.h"
#include "cprogressdialog.h"
#include "csettingsdialog.h"
#include "ctabledialog.h"
#include "ctabwidget.h"
#include "ctreemodel.h"
#include "ctreewidget.h"
#include "featurepages.h"
#include "settingskeys.h"
#include "settingsvalues.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

namespace {

const QString LedOff = QStringLiteral(":/svg-icons/led_grau.svg");
const QString LedOn = QStringLiteral(":/svg-icons/led_gruen.svg");
const int FlashMs = 60;
// Rows beyond this count are neither read from the store nor written to it nor shown.
const int MaxLastDevices = 8;

// Tab texts are the pages' captions, translated in this class's context; the captions of
// the standard models are listed here so that the language files carry them.
const char *const StandardCaptions[] = {QT_TRANSLATE_NOOP("CMainWidget", "DeviceInfo"),
                                        QT_TRANSLATE_NOOP("CMainWidget", "Parameter")};
// The columns share their numbers with the fields RowName to RowCom; the sixth field, RowComType,
// is kept in the row but has no column.
const int TableColumns = 5;
// The wished widths in pixels, 800 together; fitLastDevicesColumns starts from them and departs
// from them when texts are wider or the window is narrower.
const int ColumnWidths[TableColumns] = {300, 150, 150, 75, 125};
// The name column may shrink to this even if a device name is longer; the other columns keep room
// for their texts.
const int MinNameWidth = 120;

// The fields of a last-devices row.
enum { RowName, RowParaVersion, RowOrderNumber, RowAddress, RowCom, RowComType, RowFields };

// A stored number; a value the settings dialog does not offer reads as the default it shows.
int intSetting(const QString &group, const QString &key, int fallback)
{
    return SettingsValues::read(group, key, fallback).toInt();
}

QString textSetting(const QString &group, const QString &key, const QString &fallback = QString())
{
    return SettingsValues::read(group, key, fallback).toString();
}

// The local object takes its group with it when the call ends. Qt shares the data of QSettings
// objects on the same store within a process, so a read that follows at once already finds the new
// value.
void storeSetting(const QString &group, const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.beginGroup(group);
    settings.setValue(key, value);
}

// The index is the row field, so the order has to stay that of the enum above. Holding addresses
// instead of copies means the key texts are read at use and not while this table is initialised.
const QString *const LastDeviceKeys[RowFields] = {&LastDeviceName,    &LastDeviceParaVersion, &LastDeviceOrderNumber,
                                                   &LastDeviceAddress, &LastDeviceCom,         &LastDeviceComType};

// The first rows of the store's last-devices list, as the store holds them now.
QList<QStringList> storedLastDevices(QSettings &settings)
{
    QList<QStringList> rows;
    const int size = settings.beginReadArray(LastDevices);
    for (int i = 0; i < qMin(size, MaxLastDevices); ++i) {
        settings.setArrayIndex(i);
        QStringList row;
        // An entry stored without an interface type reads as type "0"; its other missing fields
        // read as empty texts.
        for (int field = 0; field < RowFields; ++field)
            row << settings.value(*LastDeviceKeys[field], field == RowComType ? QStringLiteral("0") : QString()).toString();
        rows << row;
    }
    // The array must be closed here, because saveLastDevicesSettings goes on to write with the
    // same object and an open array would prefix its keys.
    settings.endArray();
    return rows;
}

// Puts the row at the front in place of the first row it equals: each of its texts equals the
// text at the same place (a missing text counts as empty).
void moveToFront(QList<QStringList> &rows, const QStringList &row)
{
    // Rows A, B, C and the row B give B, A, C; a row D that equals none gives D, A, B, C. One
    // differing field, such as another address, makes it a row of its own. The length is not
    // limited here, so the callers cut the list.
    for (int i = 0; i < rows.size(); ++i) {
        bool same = true;
        for (int field = 0; field < row.size() && same; ++field)
            same = row.at(field) == rows.at(i).value(field);
        if (same) {
            rows.removeAt(i);
            break;
        }
    }
    rows.prepend(row);
}

// The names firmware files of the device are matched against.
QStringList flashMasks(const QString &deviceName)
{
    QStringList masks;
    const QStringList flashNames = CDataBackend::instance()->getDeviceFlashNames(deviceName);
    for (const QString &name : flashNames)
        masks << CGlobals::orderNumberMask(name);
    return masks;
}

} // namespace

CMainWidget::CMainWidget(QWidget *parent)
    : QWidget(parent)
    , languageManager(new CLanguageManager)
    , ui(new Ui::CMainWidget)
{
    ui->setupUi(this);

    ui->pb_scan->setEnabled(false);
    ui->pb_fw_update->setEnabled(false);
    ui->pb_delete_device->setEnabled(false);
    ui->pb_load_and_connect->setEnabled(false);
    ui->pb_load_offline->setEnabled(false);
    ui->l_connected->setEnabled(false);
    // Until the settings choose the interface, only the serial port's field shows: a first
    // layout that made room for every field would widen the window past its 1024 pixels.
    ui->le_com->hide();
    ui->l_connected->hide();

    for (int column = 0; column < TableColumns; ++column)
        ui->tw_last_devices->setColumnWidth(column, ColumnWidths[column]);
    // A horizontal scroll bar would cover the eighth row; the name column gives way instead.
    ui->tw_last_devices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport's own resize, as the table's comes before the viewport has its new width.
    ui->tw_last_devices->viewport()->installEventFilter(this);

    // Runs before the connections below are made, so a change of the button here only affects the
    // display and cannot open or close an interface.
    updateConnectionState(false);

    CDataBackend *backend = CDataBackend::instance();
    connect(ui->pb_connect, &QPushButton::toggled, this, &CMainWidget::connectDevice);
    connect(ui->pb_scan, &QPushButton::clicked, this, &CMainWidget::scan);
    connect(ui->pb_scan_2, &QPushButton::clicked, this, &CMainWidget::scan);
    connect(ui->pb_fw_update, &QPushButton::clicked, this, qOverload<>(&CMainWidget::startFirmwareUpdate));
    connect(ui->pb_selection, &QPushButton::clicked, this, &CMainWidget::selectDevice);
    connect(ui->pb_settings, &QPushButton::clicked, this, &CMainWidget::openSettings);
    connect(ui->cb_com, qOverload<int>(&QComboBox::currentIndexChanged), this, &CMainWidget::saveInterfaceSettings);
    connect(ui->le_com, &QLineEdit::editingFinished, this, &CMainWidget::comPortChanged);
    connect(backend, &CDataBackend::deviceConnected, this, &CMainWidget::deviceConnected);
    connect(backend, &CDataBackend::linkLost, this, &CMainWidget::linkLost);
    // Queued: the backend tells most of its news from inside a device answer or a socket's
    // signal, and a modal box there would run the event loop inside that handling.
    connect(backend, &CDataBackend::infoMessage, this, &CMainWidget::showInfoMessage, Qt::QueuedConnection);
    connect(backend, &CDataBackend::warningMessage, this, &CMainWidget::showWarningMessage, Qt::QueuedConnection);
    connect(backend, &CDataBackend::errorMessage, this, &CMainWidget::showErrorMessage, Qt::QueuedConnection);
    connect(backend, &CDataBackend::dataWritten, this, &CMainWidget::ledTxFlash);
    connect(backend, &CDataBackend::dataRead, this, &CMainWidget::ledRxFlash);
    connect(this, &CMainWidget::deviceActive, ui->pb_delete_device, &QWidget::setEnabled);
    connect(this, &CMainWidget::logMessage, backend, &CDataBackend::logMessage);
    connect(ui->pb_delete_device, &QPushButton::clicked, this, qOverload<>(&CMainWidget::resetDevice));
    connect(ui->pb_load_and_connect, &QPushButton::clicked, this, &CMainWidget::setupAndConnectDevice);
    connect(ui->pb_load_offline, &QPushButton::clicked, this, &CMainWidget::setupDeviceOffline);
    // Connected ahead of enableTableButtons: direct connections run in the order they were made,
    // so a selection on a row without a device has been cleared before the buttons look at it.
    connect(ui->tw_last_devices, &QTableWidget::itemSelectionChanged, this, &CMainWidget::checkTableSelection);
    connect(ui->tw_last_devices, &QTableWidget::currentItemChanged, this, &CMainWidget::checkTableSelection);
    connect(ui->tw_last_devices, &QTableWidget::itemPressed, this, &CMainWidget::checkTableSelection);
    connect(ui->tw_last_devices, &QTableWidget::itemSelectionChanged, this, &CMainWidget::enableTableButtons);
    connect(ui->tw_last_devices, &QTableWidget::cellDoubleClicked, this, &CMainWidget::tableDoubleClicked);
    connect(backend, &CDataBackend::deviceActivated, this, &CMainWidget::deviceActivated);
    connect(backend, &CDataBackend::deviceDeactivated, this, &CMainWidget::deviceDeactivated);
    // Queued: the reply arrives inside the master's answer handling, and the update's own
    // telegrams could not be answered before that handling has ended.
    connect(backend, &CDataBackend::deviceIdRead, this, &CMainWidget::firmwareUpdate, Qt::QueuedConnection);
}

CMainWidget::~CMainWidget()
{
    // Works on ui->tabWidget and therefore has to come before ui is deleted.
    clearTabs();
    // Takes the widget's translators back with it, so no other window keeps its texts.
    delete languageManager;
    delete ui;
}

// Opens the interface that the settings name, with the port or host stored for it. A missing
// setting or a failed open shows a warning and gives false. Listeners get the outcome in two forms
// of interfaceOpen: the bool for what may be written, the text for the port name, which is empty
// on failure.
bool CMainWidget::openInterface()
{
    // Only the low 8 bits address a device.
    const auto address = uchar(intSetting(SettingsDevice, DeviceAddress, 1));
    const int type = intSetting(SettingsInterface, Interface, 0);
    CDataBackend *backend = CDataBackend::instance();
    bool ok = false;
    switch (type) {
    case INTERFACE_SERIAL: {
        const QString port = textSetting(SettingsInterface, SerialPort);
        if (port.isEmpty()) {
            showWarningMessage(tr("Open Serial Port"), tr("No serial interface selected!"));
            break;
        }
        // Baud rate and data bits are stored as the texts the dialog offers, so they are read as
        // text and converted here; the other three are stored as numbers.
        const STRUCT_SERIAL_SETTINGS serial = {textSetting(SettingsInterface, Baudrate).toInt(),
                                               intSetting(SettingsInterface, Parity, 2),
                                               intSetting(SettingsInterface, FlowControl, 0),
                                               textSetting(SettingsInterface, DataBits).toInt(),
                                               intSetting(SettingsInterface, StopBits, 1)};
        // The line parameters go ahead of the open call, which is given only the port name and the
        // address.
        backend->setInterfaceSettings(serial);
        ok = backend->openInterface(INTERFACE_SERIAL, port, address);
        if (!ok)
            showWarningMessage(tr("Open Serial Port"), tr("Could not connect serial interface!"));
        break;
    }
    case INTERFACE_BLUETOOTH: {
        const QString uuid = textSetting(SettingsInterface, WirelessDeviceUuid);
        const QString name = textSetting(SettingsInterface, WirelessDeviceName);
        const QString deviceClass = textSetting(SettingsInterface, WirelessDeviceClass);
        // One of the three texts is enough to try a connection; the warning comes only when all
        // are empty.
        if (uuid.isEmpty() && name.isEmpty() && deviceClass.isEmpty()) {
            showWarningMessage(tr("Open Wireless Connection"), tr("No wireless device specified!"));
            break;
        }
        // One text of name, identifier and class, separated by commas; setupDeviceFromTable takes
        // the same form apart when a table row names its bridge.
        ok = backend->openInterface(INTERFACE_BLUETOOTH, name + QLatin1Char(',') + uuid + QLatin1Char(',') + deviceClass,
                                    address);
        if (!ok)
            showWarningMessage(tr("Open Wireless Connection"), tr("Could not connect wireless interface!"));
        break;
    }
    case INTERFACE_TCP: {
        const QString host = textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1"));
        if (host.isEmpty()) {
            showWarningMessage(tr("Open TCP Connection"), tr("No IP address specified!"));
            break;
        }
        ok = backend->openInterface(INTERFACE_TCP, host, address);
        if (!ok)
            showWarningMessage(tr("Open TCP Connection"), tr("Could not connect TCP interface!"));
        break;
    }
    case INTERFACE_NFC:
        // The reader follows the tags through deviceConnected; only the text is reported here.
        ok = backend->openInterface(INTERFACE_NFC, QString(), address);
        if (!ok)
            showWarningMessage(tr("Open NFC Connection"), tr("Could not connect nfc interface!"));
        updateConnectionState(ok);
        emit interfaceOpen(ok ? backend->portName() : QString());
        return ok;
    default:
        break;
    }
    // After a click that failed to connect, the button is still down. This call releases it, the
    // toggle runs closeInterface once from inside, and only then do the signals below go out.
    updateConnectionState(ok);
    emit interfaceOpen(ok);
    emit interfaceOpen(ok ? backend->portName() : QString());
    return ok;
}

bool CMainWidget::closeInterface()
{
    const int type = intSetting(SettingsInterface, Interface, 0);
    CDataBackend *backend = CDataBackend::instance();
    bool ok = true;
    if (type == INTERFACE_NFC) {
        // The reader stays open; without a tag it is restarted.
        if (!backend->isConnected())
            backend->resetInterface();
    } else if (!backend->closeInterface()) {
        ok = false;
        if (type == INTERFACE_SERIAL)
            showWarningMessage(tr("Close Serial Port"), tr("Could not close serial interface!"));
        else if (type == INTERFACE_BLUETOOTH)
            showWarningMessage(tr("Close Wireless Connection"), tr("Could not close wireless interface!"));
        else if (type == INTERFACE_TCP)
            showWarningMessage(tr("Close TCP Port"), tr("Could not close tcp interface!"));
    }
    // NFC gets here as well, since its branch leaves ok true. A failed close skips this block, so
    // what depends on the bool signal keeps its state.
    if (ok) {
        updateConnectionState(false);
        emit interfaceOpen(false);
    }
    emit interfaceOpen(QString());
    return ok;
}

void CMainWidget::connectDevice(bool state)
{
    if (state)
        openInterface();
    else
        closeInterface();
}

// Brings button, scan and update controls and the pages in line with the given state, and can be
// repeated with the same value. While a lost link is being restored, callers pass true: the button
// then stays down, but from the middle of the method on the state counts as false, so pages and
// controls are treated as disconnected.
void CMainWidget::updateConnectionState(bool connected)
{
    const bool nfc = intSetting(SettingsInterface, Protocol, 0) == PROTOCOL_NFC;
    // Not blocked: the toggle runs connectDevice, which finds the interface already in
    // that state.
    if (!nfc && ui->pb_connect->isChecked() != connected)
        ui->pb_connect->setChecked(connected);
    ui->pb_connect->setToolTip(ui->pb_connect->isChecked() ? tr("Disconnect") : tr("Connect"));
    // A dropped connection being restored: the button stays down (a click ends the
    // attempts) but is not lit, and nothing can reach the device meanwhile.
    const bool lost = connected && CDataBackend::instance()->isLinkLost();
    // Style sheet rules that test a property are evaluated when the widget is polished, so a
    // changed value needs this round of unpolish and polish to show. The comparison spares it when
    // nothing has changed.
    if (ui->pb_connect->property("linkLost").toBool() != lost) {
        ui->pb_connect->setProperty("linkLost", lost);
        ui->pb_connect->style()->unpolish(ui->pb_connect);
        ui->pb_connect->style()->polish(ui->pb_connect);
    }
    if (lost) {
        ui->pb_connect->setToolTip(tr("Connection lost, reconnecting... Click to disconnect."));
        connected = false;
    }
    // Follows the button and not the connection, so the port cannot be changed while a lost link
    // is being restored either.
    ui->cb_com->setEnabled(!ui->pb_connect->isChecked());
    // With NFC the presence of a tag decides, and the enabled state of l_connected records it.
    // deviceConnected therefore sets that label before it calls this method.
    const bool scanEnabled = nfc ? ui->l_connected->isEnabled() : connected;
    ui->pb_scan->setEnabled(scanEnabled);
    ui->pb_scan_2->setEnabled(scanEnabled);
    if (!nfc)
        emit scanAvailable(scanEnabled);
    ui->pb_fw_update->setEnabled(connected && !nfc);
    // Plug-in pages and fronts come from the plug-in's own copy of the kit, which
    // findChildren<CBaseWidget *> cannot see; dynamic_cast finds them by their C++ type.
    const auto widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *page = dynamic_cast<CBaseWidget *>(widget))
            page->setConnected(connected);
    }
    CDataBackend *backend = CDataBackend::instance();
    // A device that describes an update feature decides for itself through the feature's enabled
    // flag; otherwise the value set from the connection above stands. The signal then reads the
    // button back, so listeners get whichever of the two applied.
    const CFunctionalFeature update = backend->feature(CFunctionalFeature::FEATURE_UPDATE);
    if (update.type == CFunctionalFeature::FEATURE_UPDATE)
        ui->pb_fw_update->setEnabled(!nfc && backend->isConnected() && update.enabled);
    emit firmwareUpdateEnabled(ui->pb_fw_update->isEnabled());
}

void CMainWidget::loadProtocol()
{
    const int protocol = intSetting(SettingsInterface, Protocol, 0);
    CDataBackend *backend = CDataBackend::instance();
    backend->setComProtocol(ENUM_PROTOCOL_TYPE(protocol));
    // A connection being restored is still wanted; taking it for closed would end it.
    updateConnectionState(backend->isConnected() || backend->isLinkLost());
    // Goes out at each load of the protocol, even if it is unchanged, so listeners need not
    // remember the last value.
    emit functionsEnabled(protocol != PROTOCOL_NFC);
}

void CMainWidget::applyDeviceAddress()
{
    // The announced text is the reduced number too: a stored 257 goes to the backend as 1 and is
    // shown as 1.
    const auto address = uchar(intSetting(SettingsDevice, DeviceAddress, 1));
    CDataBackend::instance()->setDeviceAddress(address);
    emit addressChanged(QString::number(address));
}

void CMainWidget::applyCycleTime()
{
    const int ms = intSetting(SettingsDevice, StatusZyklus, 1000);
    // Without tabs this does nothing, which is why deviceActivated calls the method again once it
    // has built them.
    for (CTabWidget *tab : qAsConst(tabs))
        tab->setCycleTime(ms);
}

void CMainWidget::loadInterfaceSettings()
{
    const int type = intSetting(SettingsInterface, Interface, 0);
    CDataBackend *backend = CDataBackend::instance();
    // With the type unchanged the header's fields are left alone. That is why setupDeviceFromTable
    // puts a row's port into them itself after calling this method.
    if (type == backend->currentInterfaceType())
        return;
    const QString serialPort = textSetting(SettingsInterface, SerialPort);
    const QString tcpPort = textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1"));
    const QString uuid = textSetting(SettingsInterface, WirelessDeviceUuid);
    const QString name = textSetting(SettingsInterface, WirelessDeviceName);
    const QString deviceClass = textSetting(SettingsInterface, WirelessDeviceClass);
    CBluetoothDiscovery::stopAll(this);
    loadProtocol();

    // Everything that belongs to one kind of interface is hidden first, so each branch below only
    // has to show its own field.
    ui->cb_com->hide();
    ui->le_com->hide();
    ui->pb_connect->show();
    ui->l_connected->hide();
    ui->l_connected->setEnabled(false);
    if (backend->isConnected())
        closeInterface();

    switch (type) {
    case INTERFACE_SERIAL: {
        ui->cb_com->show();
        // Refilling is no choice of the user: it must not overwrite the stored port, and a
        // stored port that is not plugged in stays stored, with nothing selected.
        const QSignalBlocker blocker(ui->cb_com);
        ui->cb_com->clear();
        fillSerialPorts(ui->cb_com, serialPort, true);
        if (ui->cb_com->currentText() != serialPort)
            ui->cb_com->setCurrentIndex(-1);
        break;
    }
    case INTERFACE_BLUETOOTH: {
        ui->cb_com->show();
        const QSignalBlocker blocker(ui->cb_com);
        ui->cb_com->clear();
        ui->cb_com->setEditable(false);
        // The single entry carries identifier and class as its data, in this order;
        // saveInterfaceSettings reads them back by the positions 0 and 1.
        ui->cb_com->insertItem(0, name, QVariant(QList<QVariant>{uuid, deviceClass}));
        break;
    }
    case INTERFACE_TCP:
        ui->le_com->show();
        ui->le_com->setText(tcpPort);
        break;
    case INTERFACE_NFC:
        ui->pb_connect->hide();
        ui->l_connected->show();
        // NFC has no connect button, so the reader is opened as soon as it is chosen.
        openInterface();
        break;
    default:
        break;
    }
}

// Stores what the header shows, in the keys of the interface type that the store names at this
// moment. The combo box triggers it through each change of its index, so code that refills the box
// blocks its signals first.
void CMainWidget::saveInterfaceSettings()
{
    const int type = intSetting(SettingsInterface, Interface, 0);
    switch (type) {
    case INTERFACE_SERIAL: {
        // An empty combo (no port listed, or the stored one not plugged in) keeps the store.
        const QString port = ui->cb_com->currentText();
        if (!port.isEmpty())
            storeSetting(SettingsInterface, SerialPort, port);
        break;
    }
    case INTERFACE_BLUETOOTH: {
        // An entry without data gives an empty list, and value() then yields empty texts instead
        // of reading past the end.
        const QList<QVariant> data = ui->cb_com->currentData().toList();
        storeSetting(SettingsInterface, WirelessDeviceUuid, data.value(0).toString());
        storeSetting(SettingsInterface, WirelessDeviceClass, data.value(1).toString());
        storeSetting(SettingsInterface, WirelessDeviceName, ui->cb_com->currentText());
        break;
    }
    case INTERFACE_TCP:
        storeSetting(SettingsInterface, TcpPort, ui->le_com->text());
        break;
    default:
        break;
    }
}

void CMainWidget::comPortChanged()
{
    // editingFinished also comes when the field merely loses the focus, so the text is compared
    // before it is written. Clearing the modified mark afterwards tells saveSettings that no edit
    // is waiting.
    if (ui->le_com->text() != textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1")))
        saveInterfaceSettings();
    ui->le_com->setModified(false);
}

void CMainWidget::loadSettings()
{
    // The language goes first, so that warnings raised by the following steps, for example by an
    // NFC reader that does not open, already appear in it.
    languageManager->setLanguage(textSetting(SettingsTool, Language, DefaultLanguage));
    loadInterfaceSettings();
    loadLastDevicesSettings();
    applyDeviceAddress();
    applyCycleTime();
}

void CMainWidget::saveSettings()
{
    // The header's choices are stored when they are made; what this program shows unchanged
    // is not written again, since another program on the same store may have changed it.
    if (ui->le_com->isModified())
        comPortChanged();
    // Rows that the store refused earlier in this run get another try here.
    saveLastDevicesSettings();
}

void CMainWidget::openSettings()
{
    CSettingsDialog dialog;
    dialog.setWindowTitle(tr("Settings"));
    dialog.addLanguages(languageManager->languageNames());
    if (dialog.exec() == QDialog::Accepted) {
        // The new values are taken from the store, not from the dialog; only the visibility of the
        // log is asked of the dialog itself.
        loadSettings();
        emit showLog(dialog.logVisible());
    }
}


// This and the two methods below drop their text while messagesSilenced is set, which includes the
// warnings of openInterface and closeInterface. Questions and firmwareMessage call CMessageBox
// directly and are shown regardless.
void CMainWidget::showInfoMessage(QString caption, QString message)
{
    if (messagesSilenced)
        return;
    CMessageBox::information(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::showWarningMessage(QString caption, QString message)
{
    if (messagesSilenced)
        return;
    CMessageBox::warning(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::showErrorMessage(QString caption, QString message)
{
    if (messagesSilenced)
        return;
    CMessageBox::critical(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::flash(QLabel *light)
{
    // Telegrams at 0 and 40 ms: the first shot darkens the light at 60 ms, and the second, at 100
    // ms, finds it dark already. With the label as context object, a pending shot is dropped when
    // the label is destroyed.
    light->setPixmap(QPixmap(LedOn));
    // Every flash has its own shot, so the light goes dark 60 ms after the last telegram
    // at the latest.
    QTimer::singleShot(FlashMs, light, [light] { light->setPixmap(QPixmap(LedOff)); });
}

void CMainWidget::ledRxFlash()
{
    flash(ui->l_rx);
}

void CMainWidget::ledTxFlash()
{
    flash(ui->l_tx);
}

void CMainWidget::deviceConnected(bool state)
{
    ui->l_connected->setEnabled(state);
    updateConnectionState(state);
    emit interfaceOpen(state);
    emit interfaceOpen(state ? CDataBackend::instance()->portName() : QString());
}

// Three cases: a loss shows the reconnecting text, a loss that ended with a live connection shows
// the port name again, and one that ended without a connection shows the interface closed. Only
// the last sends the bool signal; in the others the pages learn the state from
// updateConnectionState.
void CMainWidget::linkLost(bool lost)
{
    CDataBackend *backend = CDataBackend::instance();
    // A close ends a loss as well: then the interface is shown closed.
    const bool open = lost || backend->isConnected();
    updateConnectionState(open);
    if (!open) {
        emit interfaceOpen(false);
        emit interfaceOpen(QString());
        return;
    }
    emit interfaceOpen(lost ? tr("%1 - connection lost, reconnecting...").arg(backend->portName())
                            : backend->portName());
}

void CMainWidget::scan()
{
    CDataBackend *backend = CDataBackend::instance();
    // With no active device there are no data to lose, and the scan starts without a question.
    if (backend->isDeviceActive()
        && CMessageBox::question(this, tr("Scan Devices"), tr("Are you shure?!\nAll current data will be lost!"),
                                 QDialogButtonBox::Yes | QDialogButtonBox::No)
               == QDialogButtonBox::No)
        return;
    backend->scanDevice();
}

void CMainWidget::selectDevice()
{
    CTableDialog dialog;
    dialog.setWindowTitle(tr("Manual Device Selection"));
    dialog.setText(tr("Geräteliste"));
    dialog.setHeader({tr("Name"), tr("Parameterversion"), tr("Bestellnummer")});
    QMap<int, QStringList> rows;
    const QStringList devices = CDataBackend::instance()->availableDevices();
    for (int i = 0; i < devices.size(); ++i)
        rows.insert(i, CGlobals::splitDeviceIdString(devices.at(i)));
    dialog.setData(rows);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList texts = dialog.selectedTexts();
    // Without a complete selected row of three texts the active device and the connection stay as
    // they are.
    if (texts.size() != 3)
        return;
    // The table shows the parameter version before the order number, while the id string takes the
    // order number first, hence 2 before 1. The false loads the device offline and closes an open
    // connection.
    setupDevice(CGlobals::createDeviceIdString(texts.at(0), texts.at(2), texts.at(1)), false);
}

// An open connection is closed in both cases, so with true the interface opens afresh with the
// settings now in the store. The result of opening is not looked at: if it fails, the device is
// still activated, only without a connection.
void CMainWidget::setupDevice(QString name, bool state)
{
    if (CDataBackend::instance()->isConnected())
        closeInterface();
    if (state)
        openInterface();
    setupDevice(name);
}

void CMainWidget::setupDevice(QString name)
{
    CDataBackend *backend = CDataBackend::instance();
    // A name that cannot be activated ends with no active device, not with the previous one still
    // in place.
    if (!backend->activateDeviceByName(name))
        backend->deactivateDevice();
}

void CMainWidget::resetDevice()
{
    if (CMessageBox::question(this, tr("Reset Devices"), tr("Are you shure?!\nAll current data will be lost!"),
                              QDialogButtonBox::Yes | QDialogButtonBox::No)
        == QDialogButtonBox::No)
        return;
    CDataBackend::instance()->deactivateDevice();
}

// Deactivates without the question that the overload above puts first; the argument is not used.
void CMainWidget::resetDevice(bool)
{
    CDataBackend::instance()->deactivateDevice();
}

void CMainWidget::deviceActivated(QString deviceName)
{
    CDataBackend *backend = CDataBackend::instance();
    // The tabs have to exist before the steps that follow: cycle time and connection state are
    // handed to the pages found at that moment, and the trees hear deviceActive only once
    // setupTabs has connected them.
    setupTabs();
    applyCycleTime();
    updateConnectionState(backend->isConnected() || backend->isLinkLost());
    emit deviceChanged(deviceName);
    emit deviceActive(true);

    const CDeviceDescription description = backend->currentDescription();
    // The row is built in the order of the row fields: these three, then address, port and
    // interface type. Whoever adds a field has to keep this in step with the enum and
    // LastDeviceKeys.
    QStringList row{description.name, description.paraVersion, description.orderNumber};
    const int type = intSetting(SettingsInterface, Interface, 0);
    if (type == INTERFACE_NFC) {
        row << QString() << tr("NFC");
    } else {
        // A TCP interface names its host only; the row keeps the port as well, or "load and
        // connect" would reach the default port instead of this device.
        const QString port = type == INTERFACE_TCP && backend->isConnected()
                                 ? textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1"))
                                 : backend->portName();
        // A device loaded offline gets an empty address, which keeps "load and connect" disabled
        // for its row. Since all six fields count in the comparison, the same device can stand in
        // the table twice, once with and once without an address.
        row << (backend->isConnected() ? QString::number(intSetting(SettingsDevice, DeviceAddress, 1)) : QString())
            << port;
    }
    row << QString::number(type);
    addNewDeviceSettings(row);
    ui->stackedWidget->setCurrentIndex(1);
}

void CMainWidget::deviceDeactivated()
{
    ui->stackedWidget->setCurrentIndex(0);
    clearTabs();
    // Without a device there is no update feature to ask, so the plain rule applies: connected,
    // and not by NFC.
    const bool enabled = intSetting(SettingsInterface, Protocol, 0) != PROTOCOL_NFC
                         && CDataBackend::instance()->isConnected();
    ui->pb_fw_update->setEnabled(enabled);
    emit firmwareUpdateEnabled(enabled);
    emit deviceChanged(QString());
    emit deviceActive(false);
}

// The row goes through unsavedDevices: saving merges it into the stored list, and loading then
// fills the table with the merged result. So the table also picks up devices that another program
// has stored meanwhile.
void CMainWidget::addNewDeviceSettings(QStringList deviceSettings)
{
    moveToFront(unsavedDevices, deviceSettings);
    ui->tw_last_devices->selectRow(0);
    saveLastDevicesSettings();
    loadLastDevicesSettings();
}

void CMainWidget::saveLastDevicesSettings()
{
    // Another program on the same store may have added devices since this one read the
    // list: what is stored now stays, with this run's own activations on top.
    QSettings settings;
    // Fetches what other programs have written since, before the list is read and merged.
    settings.sync();
    QList<QStringList> rows = storedLastDevices(settings);
    // The newest row stands first in unsavedDevices, so it is walked backwards and put in front
    // last. Stored rows A, B and unsaved rows D, C become C, A, B and then D, C, A, B.
    for (auto row = unsavedDevices.crbegin(); row != unsavedDevices.crend(); ++row)
        moveToFront(rows, *row);
    const int count = qMin(rows.size(), MaxLastDevices);
    if (count == 0)
        return;
    settings.beginWriteArray(LastDevices, count);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        for (int field = 0; field < RowFields; ++field)
            settings.setValue(*LastDeviceKeys[field], rows.at(i).value(field));
    }
    settings.endArray();
    // Only a successful commit empties unsavedDevices. After a failure the rows stay for the next
    // save, and the early return keeps them.
    if (!SettingsValues::commit(settings)) {
        emit settingsNotStored();
        return;
    }
    unsavedDevices.clear();
}

void CMainWidget::loadLastDevicesSettings()
{
    QSettings settings;
    lastDevices = storedLastDevices(settings);
    // What the store refused still shows in this run's table.
    for (auto row = unsavedDevices.crbegin(); row != unsavedDevices.crend(); ++row)
        moveToFront(lastDevices, *row);
    // Eight stored rows and one new unsaved row make nine; the cut drops the last, which is the
    // one used longest ago.
    lastDevices = lastDevices.mid(0, MaxLastDevices);
    if (!lastDevices.isEmpty())
        setupTable();
}

void CMainWidget::setupTable()
{
    QTableWidget *table = ui->tw_last_devices;
    // Existing items are emptied, not removed, and the number of rows is not changed, so rows
    // without a device remain as blank lines. currentDeviceRow and checkTableSelection exist
    // because of them.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem *item = table->item(row, column))
                item->setText(QString());
        }
    }
    for (int row = 0; row < lastDevices.size() && row < table->rowCount(); ++row) {
        for (int column = 0; column < TableColumns; ++column) {
            const QString text = lastDevices.at(row).value(column);
            if (QTableWidgetItem *item = table->item(row, column))
                item->setText(text);
            else
                table->setItem(row, column, new QTableWidgetItem(text));
        }
    }
    // The selected row may have been filled only now.
    enableTableButtons();
    fitLastDevicesColumns();
}

// The current row as an index into lastDevices. The table can have more rows than there are
// devices: with three devices, rows 0 to 2 are returned as they are, and row 5 gives -1, the same
// as no current row.
int CMainWidget::currentDeviceRow() const
{
    const int row = ui->tw_last_devices->currentRow();
    return row >= 0 && row < lastDevices.size() ? row : -1;
}

void CMainWidget::checkTableSelection()
{
    // clearSelection raises itemSelectionChanged and so leads back here once; by then nothing is
    // selected, and clearing again raises no further signal.
    if (currentDeviceRow() < 0)
        ui->tw_last_devices->clearSelection();
}

void CMainWidget::enableTableButtons()
{
    const int row = currentDeviceRow();
    // The selection is tested as well, because the current row remains when a selection is
    // cleared. Loading offline needs no more than a device behind the row; connecting also needs
    // its address and its port, so an NFC row, stored without an address, can only be loaded
    // offline.
    const bool backed = row >= 0 && ui->tw_last_devices->selectionModel()->hasSelection();
    ui->pb_load_offline->setEnabled(backed);
    ui->pb_load_and_connect->setEnabled(backed && !lastDevices.at(row).value(RowAddress).isEmpty()
                                        && !lastDevices.at(row).value(RowCom).isEmpty());
}

void CMainWidget::tableDoubleClicked(int row, int)
{
    if (row < 0 || row >= lastDevices.size())
        return;
    const QStringList &device = lastDevices.at(row);
    // A row with address and port is connected. One that lacks either is connected only if a
    // connection is open now, which setupDevice then closes and opens again; otherwise it is
    // loaded offline.
    setupDeviceFromTable((!device.value(RowAddress).isEmpty() && !device.value(RowCom).isEmpty())
                         || CDataBackend::instance()->isConnected());
}

void CMainWidget::setupAndConnectDevice()
{
    setupDeviceFromTable(true);
}

void CMainWidget::setupDeviceOffline()
{
    setupDeviceFromTable(false);
}

// Writes the row's interface, port and address into the store, as if they had been chosen there,
// and then activates the device. openInterface takes no port argument and reads these values back.
// A row without a port leaves the interface settings as they are.
void CMainWidget::setupDeviceFromTable(bool state)
{
    const int row = currentDeviceRow();
    if (row < 0)
        return;
    // A copy, since the calls below can lead to deviceActivated, which assigns lastDevices anew
    // while the row is still in use.
    const QStringList device = lastDevices.at(row);
    const QString com = device.value(RowCom);
    if (!com.isEmpty()) {
        const int type = device.value(RowComType).toInt();
        if (type != intSetting(SettingsInterface, Interface, 0))
            storeSetting(SettingsInterface, Interface, type);
        switch (type) {
        case INTERFACE_SERIAL:
            storeSetting(SettingsInterface, Protocol, PROTOCOL_MODBUS_RTU);
            storeSetting(SettingsInterface, SerialPort, com);
            break;
        case INTERFACE_BLUETOOTH:
            // The row names its own bridge ("name,identifier,class"); the configured one
            // may be another.
            storeSetting(SettingsInterface, Protocol, PROTOCOL_MODBUS_RTU);
            // The parts are counted from the right, so commas inside the name survive:
            // "Lab,2,id,cls" gives the name "Lab,2", the identifier "id" and the class "cls".
            storeSetting(SettingsInterface, WirelessDeviceName, com.section(QLatin1Char(','), 0, -3));
            storeSetting(SettingsInterface, WirelessDeviceUuid, com.section(QLatin1Char(','), -2, -2));
            storeSetting(SettingsInterface, WirelessDeviceClass, com.section(QLatin1Char(','), -1));
            break;
        case INTERFACE_TCP:
            storeSetting(SettingsInterface, Protocol, PROTOCOL_MODBUS_TCP);
            storeSetting(SettingsInterface, TcpPort, com);
            break;
        case INTERFACE_NFC:
            storeSetting(SettingsInterface, Protocol, PROTOCOL_NFC);
            break;
        default:
            break;
        }
        // Has to follow the writes above, as it reads type, protocol and ports from the store.
        loadInterfaceSettings();
        if (type == INTERFACE_SERIAL || type == INTERFACE_BLUETOOTH) {
            // Covers the case in which loadInterfaceSettings left the fields alone. A new index
            // runs saveInterfaceSettings, which stores the port shown; a port that is not listed
            // leaves the selection as it is, while the store already names it.
            const int index = ui->cb_com->findText(type == INTERFACE_SERIAL ? com : com.section(QLatin1Char(','), 0, -3));
            if (index >= 0)
                ui->cb_com->setCurrentIndex(index);
        }
        if (type == INTERFACE_TCP)
            ui->le_com->setText(com);
    }
    const QString address = device.value(RowAddress);
    // A row from offline use has no address; the configured one then stays in force.
    if (!address.isEmpty()) {
        storeSetting(SettingsDevice, DeviceAddress, address.toInt());
        applyDeviceAddress();
    }
    setupDevice(CGlobals::createDeviceIdString(device.value(RowName), device.value(RowOrderNumber),
                                               device.value(RowParaVersion)),
                state);
}

// Makes one tab for each model, in the backend's order, with the kind of page chosen by the
// model's name; a name that fits no special page gets a plain tree. Feature and plug-in pages
// follow behind them.
void CMainWidget::setupTabs()
{
    CDataBackend *backend = CDataBackend::instance();
    const QList<CTreeModel *> models = backend->models();
    for (CTreeModel *model : models) {
        const QString name = model->objectName();
        const int index = tabs.size();
        CBaseWidget *page = nullptr;
        if (name == QLatin1String("DeviceInfo")) {
            page = new CDeviceInfoWidget(backend->feature(CFunctionalFeature::FEATURE_RTC));
        } else if (name == QLatin1String("Parameter")) {
            page = new CParameterWidget(true);
        } else if (name.contains(CGlobals::ModelName_Pab)) {
            addTab(index, createDiagramPage(model));
            continue;
        } else {
            auto *tree = new CTreeWidget;
            // A model with static access that can be written is marked valid without having been
            // read. Its tree is told to look at its write state again when the validity, the
            // interface or the active device changes.
            if (model->feature(CFunctionalFeature::Feature_Attribute_Access).toString()
                   == CFunctionalFeature::Feature_Attribute_Access_Static
                && model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_WR)) {
                model->setValid(true);
                connect(model, SIGNAL(validChanged(bool)), tree, SLOT(enableWrite()));
                connect(this, qOverload<bool>(&CMainWidget::interfaceOpen), tree, &CTreeWidget::enableWrite);
                connect(this, &CMainWidget::deviceActive, tree, &CTreeWidget::enableWrite);
            }
            page = tree;
        }
        // Must be set before addTab, which forms the tab's own name from it; tabChanged later
        // tells tabs apart by that name.
        page->setObjectName(name);
        page->setModel(model);
        if (auto *parameter = qobject_cast<CParameterWidget *>(page)) {
            connect(this, qOverload<bool>(&CMainWidget::interfaceOpen), parameter, &CTreeWidget::enableWrite);
            connect(this, &CMainWidget::deviceActive, parameter, &CTreeWidget::enableWrite);
        }
        addTab(index, page);
    }
    setupFeatureTabs();
    // Connected only now, because the first inserted tab becomes current at once and would run
    // tabChanged in the middle of the build. clearTabs breaks the connection again before it
    // removes tabs.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CMainWidget::tabChanged);
    setCurrentTabIndex(0);
}

// The process-data page, named after its model and wired to the backend before it gets a tab.
CBaseWidget *CMainWidget::createDiagramPage(CTreeModel *model)
{
    CDataBackend *backend = CDataBackend::instance();
    auto *page = new CDiagramWidget(languageManager->languageFiles(), nullptr);
    page->setObjectName(model->objectName());
    page->setModel(model);
    connect(page, &CDiagramWidget::readToggled, backend, &CDataBackend::cyclicReadPabChanged);
    connect(page, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
    connect(page, &CDiagramWidget::fileLoaded, this, &CMainWidget::fileLoaded);
    return page;
}

void CMainWidget::setupFeatureTabs()
{
    CDataBackend *backend = CDataBackend::instance();
    // The model tabs are already in place when this runs, and the loop below depends on it: a data
    // logger is handed to process-data pages found in them. Without an active plug-in neither
    // feature nor plug-in pages are added.
    if (!backend->activePlugin())
        return;
    const QList<CFunctionalFeature> features = backend->features();
    for (const CFunctionalFeature &feature : features) {
        if (feature.type == CFunctionalFeature::FEATURE_DATA_LOGGER) {
            // The data logger has no tab: the process-data pages read it.
            for (CTabWidget *tab : qAsConst(tabs)) {
                for (CDiagramWidget *page : tab->findChildren<CDiagramWidget *>()) {
                    if (page->objectName().contains(CGlobals::ModelName_Pab))
                        page->setFeature(feature);
                }
            }
            continue;
        }
        addTab(tabs.size(), FeaturePages::create(feature, backend));
    }
    const QList<CBaseWidget *> pages = backend->pluginWidgets();
    for (CBaseWidget *page : pages)
        addTab(tabs.size(), page);
}

void CMainWidget::addTab(int index, CBaseWidget *page)
{
    // A null page is ignored, so the callers pass on what they were given without a test of their
    // own.
    if (!page || index < 0)
        return;
    auto *tab = new CTabWidget;
    tab->setObjectName(QStringLiteral("Tab_") + page->objectName());
    tab->addPage(page);
    // The caption is looked up at run time in this class's context; one that the language file
    // lacks appears untranslated. insertTab makes the tab a child of the tab widget, and tabs
    // holds the same pointer at the same index.
    ui->tabWidget->insertTab(index, tab, tr(qPrintable(tab->caption())));
    tabs.insert(index, tab);
}

void CMainWidget::clearTabs()
{
    // Removing a tab makes another one current; with the signal still connected, tabChanged would
    // move the device front between tabs that are about to be deleted.
    disconnect(ui->tabWidget, &QTabWidget::currentChanged, nullptr, nullptr);
    while (ui->tabWidget->count() > 0) {
        QWidget *tab = ui->tabWidget->widget(0);
        ui->tabWidget->removeTab(0);
        // removeTab only takes the page out of the widget and does not delete it.
        delete tab;
    }
    tabs.clear();
    // With a leftover 0, tabChanged would take the first tab of the next device for one already
    // shown and give it no front.
    currentTabIndex = -1;
}

// The tab that tabChanged served last, which during a change is the one being left and no longer
// the one the tab widget shows; nullptr when there is none.
QWidget *CMainWidget::currentTab() const
{
    return currentTabIndex >= 0 && currentTabIndex < ui->tabWidget->count() ? ui->tabWidget->widget(currentTabIndex)
                                                                             : nullptr;
}

// The device front moves with the user: it is taken from the tab being left and set into the new
// one, and the backend is asked for one only when the old tab had none to give. currentTabIndex
// has to name the old tab until that is done, so it is set last.
void CMainWidget::tabChanged(int index)
{
    if (index == currentTabIndex)
        return;
    CBaseWidget *front = nullptr;
    if (auto *previous = qobject_cast<CTabWidget *>(currentTab())) {
        front = previous->takeFront();
        // A default front left behind is never shown again.
        previous->clearFront();
    }
    auto *tab = index >= 0 && index < ui->tabWidget->count() ? qobject_cast<CTabWidget *>(ui->tabWidget->widget(index))
                                                            : nullptr;
    if (!tab)
        return;
    CDataBackend *backend = CDataBackend::instance();
    if (!front)
        front = backend->deviceFront();
    tab->setFront(backend->currentDescription().name, front);
    // A tab with "PabOut" in its name gets the front too but does not show it.
    tab->setFrontVisible(!tab->objectName().contains(QLatin1String("PabOut")));
    currentTabIndex = index;
}

void CMainWidget::setCurrentTabIndex(int index)
{
    ui->tabWidget->setCurrentIndex(index);
    // setCurrentIndex sends no signal when the index is current already, as with the first tab of
    // a new device, so the change is handled by a direct call. If the signal did come, tabChanged
    // finds the index unchanged and returns.
    tabChanged(index);
}

void CMainWidget::retranslateTabs()
{
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        auto *tab = qobject_cast<CTabWidget *>(ui->tabWidget->widget(i));
        if (tab && tabs.contains(tab))
            ui->tabWidget->setTabText(i, tr(qPrintable(tab->caption())));
    }
}

void CMainWidget::startFirmwareUpdate()
{
    // The kind of update is kept in members, because the reply that continues it in firmwareUpdate
    // brings only name and version. Both are set before the request goes out.
    manualUpdate = false;
    updatePending = true;
    CDataBackend::instance()->readDid();
}

void CMainWidget::startFirmwareUpdate(bool state)
{
    manualUpdate = state;
    updatePending = true;
    // Both kinds first ask the device what it runs now: only a device that is already in its
    // bootloader is updated without keeping its parameters.
    CDataBackend::instance()->readDid();
}

void CMainWidget::firmwareMessage(const QString &message)
{
    CMessageBox::information(this, QCoreApplication::translate("CUpdateProcess", "Firmware Update"), message,
                             QDialogButtonBox::Ok);
    emit logMessage(message);
}

// Continues an update once the device has identified itself; replies that no update is waiting for
// are passed over. It settles the name, lets the automatic or the manual path supply a file and
// runs the update with a progress dialog. An empty file name, whether from a refusal or from no
// suitable file, ends it before the backend is touched.
void CMainWidget::firmwareUpdate(QString deviceName, QString version)
{
    // The update itself reads the identification again; that reply is no new start.
    if (!updatePending || updateRunning)
        return;
    updatePending = false;
    // Asked of the name as first reported. In the manual case the name used for the file search is
    // replaced below, but this answer is the one passed to the backend.
    const bool bootloader = CFlasher::isBootLoader(deviceName);
    QString name = CFlasher::adjustDeviceName(deviceName);
    if (manualUpdate) {
        // The manual choice offers the files for the name the device gives in its bootloader.
        const QString checked = bootLoaderDeviceName();
        if (checked.isEmpty())
            return;
        name = CFlasher::adjustDeviceName(checked);
    }
    const QString file = manualUpdate ? chooseManualFirmwareFile(name) : checkAutomaticFirmwareUpdate(name, version);
    if (file.isEmpty())
        return;

    CDataBackend *backend = CDataBackend::instance();
    // The dialog can go in several ways: closed by the user, removed at the end of the update or
    // deleted below. The QPointer turns null with it, so the test after the update does not touch
    // a deleted object.
    QPointer<CProgressDialog> dialog = new CProgressDialog(this);
    dialog->setWindowTitle(manualUpdate ? tr("Manual Firmware Update") : tr("Automatic Firmware Update"));
    // Shown only when the backend reports the start, so a start that fails brings up no progress
    // window.
    dialog->hide();
    connect(backend, &CDataBackend::firmwareUpdateStarted, dialog, &QWidget::show);
    connect(backend, &CDataBackend::firmwareUpdateProgress, dialog, &CProgressDialog::setProgress);
    // Only the user's close aborts; the end of the update (re-scan and write-back
    // included) removes the dialog without touching the backend's state.
    const QMetaObject::Connection abort = connect(dialog, &QDialog::rejected, backend, [dialog, backend] {
        dialog->deleteLater();
        backend->abortUpdateFirmware();
    });
    connect(backend, &CDataBackend::firmwareUpdateFinished, dialog, [dialog, abort] {
        QObject::disconnect(abort);
        dialog->deleteLater();
    });
    // A start requested during the update sets updatePending again; a reply handled before the
    // call below returns would then begin a second update inside the first. This mark turns it
    // away.
    updateRunning = true;
    backend->startUpdateFirmware(file, bootloader, !manualUpdate);
    updateRunning = false;
    // A start that failed before flashing (parameters not saved, no connection) sends no
    // end; its dialog must not stay behind.
    if (dialog) {
        // deleteLater may have been called but not yet carried out. Deleting at once is still in
        // order, since Qt discards an object's posted events with it.
        disconnect(abort);
        delete dialog;
    }
    // Sent after each attempt that had a file, whether or not it succeeded, but not after the
    // early returns above.
    emit firmwareUpdateEnded();
}

// Gives the path of the newest matching file in the program's firmware folder if it is newer than
// the device's version and the user agrees. Each other outcome gives an empty text, which
// firmwareUpdate takes as the end.
QString CMainWidget::checkAutomaticFirmwareUpdate(QString deviceName, QString version)
{
    const QString folder = QCoreApplication::applicationDirPath() + CFlasher::FIRMWARE_PATH;
    const QPair<QString, QString> latest = CFlasher::getLatestFirmwareFile(flashMasks(deviceName), folder);
    const QString fileVersion = latest.first;
    if (fileVersion.isEmpty()) {
        firmwareMessage(tr("No valid Firmware found!"));
        return QString();
    }
    // The versions are compared as decimal numbers: 1.25 on the device and 1.30 in the file lead
    // on to the question, 1.30 and 1.30 end here.
    if (version.toDouble() >= fileVersion.toDouble()) {
        firmwareMessage(tr("Latest Version of Firmware installed. (Version: %1)").arg(version));
        return QString();
    }
    const QString question = tr("Use file %1. Update firmware from version %2 to version %3?")
                                 .arg(latest.second.section(QLatin1Char('/'), -1), version, fileVersion);
    if (CMessageBox::question(this, tr("Automatic Firmware Update"), question,
                              QDialogButtonBox::Yes | QDialogButtonBox::No)
        != QDialogButtonBox::Yes)
        return QString();
    emit logMessage(question);
    return latest.second;
}

QString CMainWidget::bootLoaderDeviceName()
{
    // The check announces its result through deviceIdRead; that reply opens no update itself,
    // since none is pending any more.
    QString name;
    CDataBackend *backend = CDataBackend::instance();
    // Runs directly inside the backend's signal, unlike the queued connection to firmwareUpdate,
    // so name is filled by the time startReadDidProcess returns. It is disconnected before the
    // function ends, as it refers to a local variable. If no reply comes, the name stays empty and
    // the caller gives up.
    const QMetaObject::Connection checked = connect(backend, &CDataBackend::deviceIdRead, this,
                                                    [&name](const QString &deviceName) { name = deviceName; });
    backend->startReadDidProcess();
    disconnect(checked);
    return name;
}

QString CMainWidget::chooseManualFirmwareFile(QString deviceName)
{
    // Starts in the folder of the last manual update, or in the program's own firmware folder when
    // none is stored.
    const QString folder =
        textSetting(SettingsTool, UpdatePath, QCoreApplication::applicationDirPath() + CFlasher::FIRMWARE_PATH);
    CFirmwareDialog dialog(tr("Choose Firmware File"), folder, tr("Binary Files (*.bin)"), nullptr);
    dialog.setFlashNames(flashMasks(deviceName));
    int result = dialog.exec();
    // The same dialog object is run again after an invalid choice, until the choice is valid or
    // the user cancels.
    while (result == QDialog::Accepted && !dialog.isValid()) {
        firmwareMessage(tr("Selected Firmware is invalid! Choose a valid Firmware file!"));
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return QString();
    // Here the path comes first and the version second, the reverse of the pair that
    // getLatestFirmwareFile gives.
    const QPair<QString, QString> chosen = dialog.selectedFirmware();
    if (chosen.first.isEmpty()) {
        firmwareMessage(tr("No valid Firmware choosen!"));
        return QString();
    }
    const QString question = tr("Use file %1. Update firmware to version %2?")
                                 .arg(chosen.first.section(QLatin1Char('/'), -1),
                                      chosen.second.isEmpty() ? tr("'unknown'") : chosen.second);
    if (CMessageBox::question(this, tr("Manual Firmware Update"), question,
                              QDialogButtonBox::Yes | QDialogButtonBox::No)
        != QDialogButtonBox::Yes)
        return QString();
    // The folder is remembered only after the user has agreed: "/fw/a.bin" stores "/fw".
    storeSetting(SettingsTool, UpdatePath, chosen.first.section(QLatin1Char('/'), 0, -2));
    return chosen.first;
}

bool CMainWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tw_last_devices->viewport() && event->type() == QEvent::Resize)
        fitLastDevicesColumns();
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CMainWidget::fitLastDevicesColumns()
{
    // The columns keep their widths where there is room; in a narrow window each gives way down
    // to its caption and texts (the name first, down to its least width) and the last column
    // stretches over what is left, so no caption is cut in either language.
    QTableWidget *table = ui->tw_last_devices;
    QHeaderView *header = table->horizontalHeader();
    int least[TableColumns];
    int widths[TableColumns];
    // Starts at minus the room there is; with the widths added, a positive value is the number of
    // pixels too many and a negative one is room to spare.
    int excess = -table->viewport()->width();
    // The space that Qt's item painting leaves on either side of a text, hence counted twice for
    // each text below.
    const int textMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int column = 0; column < TableColumns; ++column) {
        int texts = column == 0 ? MinNameWidth : 0;
        for (int row = 0; column > 0 && row < table->rowCount(); ++row) {
            if (const QTableWidgetItem *item = table->item(row, column))
                texts = qMax(texts, table->fontMetrics().horizontalAdvance(item->text()) + 2 * textMargin);
        }
        least[column] = qMax(header->sectionSizeHint(column), texts);
        widths[column] = qMax(least[column], ColumnWidths[column]);
        excess += widths[column];
    }
    for (int column : {0, 3, 2, 1, 4}) {
        // If no text needs more than its wished width, a viewport of 750 pixels leaves an excess
        // of 50: the name column goes from 300 to 250 and the rest stay. At 600 the excess is 200:
        // the name gives 180 if its caption fits into 120, and the address column is asked for the
        // remaining 20. A negative excess cuts nothing.
        const int cut = qBound(0, excess, widths[column] - least[column]);
        widths[column] -= cut;
        excess -= cut;
    }
    for (int column = 0; column + 1 < TableColumns; ++column)
        table->setColumnWidth(column, widths[column]);
}

void CMainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The tool tip is translated when it is set, so it has to be set again in the new
        // language. Passing the button's own state keeps it from toggling.
        updateConnectionState(ui->pb_connect->isChecked());
        // The captions' widths have changed with the language.
        fitLastDevicesColumns();
        // The tabs' pages get this event after their parent; their captions are new only
        // once they have handled it.
        QTimer::singleShot(0, this, &CMainWidget::retranslateTabs);
    }
    QWidget::changeEvent(event);
}
