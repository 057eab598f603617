#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class CLanguageManager;
class CTabWidget;

namespace Ui {
class CMainWidget;
}

// The main window's central widget and the GUI's control of the device connection: the
// header with the interface controls, the welcome page and the page of device tabs.
class CMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CMainWidget(QWidget *parent = nullptr);
    ~CMainWidget() override;

    bool openInterface();
    bool closeInterface();

    // Kept for the process's lifetime; the main window passes locale changes to it.
    CLanguageManager *languageManager;

signals:
    void interfaceOpen(QString port);
    void addressChanged(QString address);
    void deviceChanged(QString device);
    void fileLoaded(QString file);
    void interfaceOpen(bool state);
    void deviceActive(bool state);
    void firmwareUpdateEnabled(bool state);
    void functionsEnabled(bool state);
    void showLog(bool state);
    void logMessage(QString message);

public slots:
    // Device scan, choice and firmware update come with device activation; until then
    // their buttons and actions only follow the connection state.
    void scan();
    void selectDevice();
    void connectDevice(bool state);
    void openSettings();
    void loadSettings();
    void saveSettings();
    void loadInterfaceSettings();
    void saveInterfaceSettings();
    void startFirmwareUpdate();
    void startFirmwareUpdate(bool state);

private slots:
    void comPortChanged();
    void showInfoMessage(QString caption, QString message);
    void showWarningMessage(QString caption, QString message);
    void showErrorMessage(QString caption, QString message);
    void ledRxFlash();
    void ledTxFlash();
    void deviceConnected(bool state);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateConnectionState(bool connected);
    void loadProtocol();
    void applyDeviceAddress();
    void applyCycleTime();
    void flash(class QLabel *light);

    Ui::CMainWidget *ui;
    QList<CTabWidget *> tabs;
    qint32 currentTabIndex = -1;
    bool manualUpdate = false;
    QList<QStringList> lastDevices;
};
