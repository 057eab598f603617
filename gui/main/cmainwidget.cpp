#include "cmainwidget.h"
#include "ui_cmainwidget.h"

#include "cbasewidget.h"
#include "cbluetoothdiscovery.h"
#include "cdatabackend.h"
#include "clanguagemanager.h"
#include "cmessagebox.h"
#include "csettingsdialog.h"
#include "settingskeys.h"

#include <QEvent>
#include <QPixmap>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString LedOff = QStringLiteral(":/svg-icons/led_grau.svg");
const QString LedOn = QStringLiteral(":/svg-icons/led_gruen.svg");
const int FlashMs = 60;

// A stored number, or the fallback when it is missing; a stored value that is no integer is 0.
int intSetting(const QString &group, const QString &key, int fallback)
{
    QSettings settings;
    settings.beginGroup(group);
    const QVariant value = settings.value(key, fallback);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

QString textSetting(const QString &group, const QString &key, const QString &fallback = QString())
{
    QSettings settings;
    settings.beginGroup(group);
    return settings.value(key, fallback).toString();
}

void storeSetting(const QString &group, const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.beginGroup(group);
    settings.setValue(key, value);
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

    const int widths[] = {300, 150, 150, 75, 125};
    for (int column = 0; column < 5; ++column)
        ui->tw_last_devices->setColumnWidth(column, widths[column]);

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
    connect(backend, &CDataBackend::infoMessage, this, &CMainWidget::showInfoMessage);
    connect(backend, &CDataBackend::warningMessage, this, &CMainWidget::showWarningMessage);
    connect(backend, &CDataBackend::errorMessage, this, &CMainWidget::showErrorMessage);
    connect(backend, &CDataBackend::dataWritten, this, &CMainWidget::ledTxFlash);
    connect(backend, &CDataBackend::dataRead, this, &CMainWidget::ledRxFlash);
    connect(this, &CMainWidget::deviceActive, ui->pb_delete_device, &QWidget::setEnabled);
    connect(this, &CMainWidget::logMessage, backend, &CDataBackend::logMessage);
}

CMainWidget::~CMainWidget()
{
    // Takes the widget's translators back with it, so no other window keeps its texts.
    delete languageManager;
    delete ui;
}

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
        QSettings settings;
        settings.beginGroup(SettingsInterface);
        const STRUCT_SERIAL_SETTINGS serial = {settings.value(Baudrate, QStringLiteral("115200")).toInt(),
                                               settings.value(Parity, 2).toInt(),
                                               settings.value(FlowControl, 0).toInt(),
                                               settings.value(DataBits, QStringLiteral("8")).toInt(),
                                               settings.value(StopBits, 1).toInt()};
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
        if (uuid.isEmpty() && name.isEmpty() && deviceClass.isEmpty()) {
            showWarningMessage(tr("Open Wireless Connection"), tr("No wireless device specified!"));
            break;
        }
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

void CMainWidget::updateConnectionState(bool connected)
{
    const bool nfc = intSetting(SettingsInterface, Protocol, 0) == PROTOCOL_NFC;
    // Not blocked: the toggle runs connectDevice, which finds the interface already in
    // that state.
    if (!nfc && ui->pb_connect->isChecked() != connected)
        ui->pb_connect->setChecked(connected);
    ui->pb_connect->setToolTip(ui->pb_connect->isChecked() ? tr("Disconnect") : tr("Connect"));
    ui->cb_com->setEnabled(!ui->pb_connect->isChecked());
    const bool scanEnabled = nfc ? ui->l_connected->isEnabled() : connected;
    ui->pb_scan->setEnabled(scanEnabled);
    ui->pb_scan_2->setEnabled(scanEnabled);
    ui->pb_fw_update->setEnabled(connected && !nfc);
    const auto pages = findChildren<CBaseWidget *>();
    for (CBaseWidget *page : pages)
        page->setConnected(connected);
    CDataBackend *backend = CDataBackend::instance();
    const CFunctionalFeature update = backend->feature(CFunctionalFeature::FEATURE_UPDATE);
    if (update.type == CFunctionalFeature::FEATURE_UPDATE)
        ui->pb_fw_update->setEnabled(!nfc && backend->isConnected() && update.enabled);
    emit firmwareUpdateEnabled(ui->pb_fw_update->isEnabled());
}

void CMainWidget::loadProtocol()
{
    const int protocol = intSetting(SettingsInterface, Protocol, 0);
    CDataBackend::instance()->setComProtocol(ENUM_PROTOCOL_TYPE(protocol));
    updateConnectionState(CDataBackend::instance()->isConnected());
    emit functionsEnabled(protocol != PROTOCOL_NFC);
}

void CMainWidget::applyDeviceAddress()
{
    const auto address = uchar(intSetting(SettingsDevice, DeviceAddress, 1));
    CDataBackend::instance()->setDeviceAddress(address);
    emit addressChanged(QString::number(address));
}

void CMainWidget::applyCycleTime()
{
    // The device tabs that take the cycle time come with device activation.
}

void CMainWidget::loadInterfaceSettings()
{
    const int type = intSetting(SettingsInterface, Interface, 0);
    CDataBackend *backend = CDataBackend::instance();
    if (type == backend->currentInterfaceType())
        return;
    const QString serialPort = textSetting(SettingsInterface, SerialPort);
    const QString tcpPort = textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1"));
    const QString uuid = textSetting(SettingsInterface, WirelessDeviceUuid);
    const QString name = textSetting(SettingsInterface, WirelessDeviceName);
    const QString deviceClass = textSetting(SettingsInterface, WirelessDeviceClass);
    CBluetoothDiscovery::stopAll(this);
    loadProtocol();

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
        openInterface();
        break;
    default:
        break;
    }
}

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
    if (ui->le_com->text() != textSetting(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1")))
        saveInterfaceSettings();
}

void CMainWidget::loadSettings()
{
    languageManager->setLanguage(textSetting(SettingsTool, Language, DefaultLanguage));
    loadInterfaceSettings();
    applyDeviceAddress();
    applyCycleTime();
}

void CMainWidget::saveSettings()
{
    saveInterfaceSettings();
}

void CMainWidget::openSettings()
{
    CSettingsDialog dialog;
    dialog.setWindowTitle(tr("Settings"));
    dialog.addLanguages(languageManager->languageNames());
    if (dialog.exec() == QDialog::Accepted) {
        loadSettings();
        emit showLog(dialog.logVisible());
    }
}

void CMainWidget::scan()
{
}

void CMainWidget::selectDevice()
{
}

void CMainWidget::startFirmwareUpdate()
{
}

void CMainWidget::startFirmwareUpdate(bool state)
{
    manualUpdate = state;
}

void CMainWidget::showInfoMessage(QString caption, QString message)
{
    CMessageBox::information(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::showWarningMessage(QString caption, QString message)
{
    CMessageBox::warning(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::showErrorMessage(QString caption, QString message)
{
    CMessageBox::critical(this, caption, message, QDialogButtonBox::Ok);
}

void CMainWidget::flash(QLabel *light)
{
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

void CMainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        updateConnectionState(ui->pb_connect->isChecked());
    }
    QWidget::changeEvent(event);
}
