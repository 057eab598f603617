#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class CBaseWidget;
class CLanguageManager;
class CTabWidget;
class CTreeModel;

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
    // True from the start of a firmware update until it has ended; the window stays open.
    bool isUpdateRunning() const { return updateRunning; }
    // The program ends on the system's request: nobody answers a box any more, so the
    // backend's messages go to the log only.
    void silenceMessages() { messagesSilenced = true; }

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
    void scanAvailable(bool state);
    void functionsEnabled(bool state);
    void showLog(bool state);
    void logMessage(QString message);
    void firmwareUpdateEnded();
    // The store refused a write: what this run changed is lost at its end.
    void settingsNotStored();

public slots:
    void scan();
    void selectDevice();
    void setupDevice(QString name);
    void setupDevice(QString name, bool state);
    void resetDevice();
    void resetDevice(bool state);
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
    void linkLost(bool lost);
    void deviceActivated(QString deviceName);
    void deviceDeactivated();
    void addNewDeviceSettings(QStringList deviceSettings);
    void setupTable();
    void checkTableSelection();
    void enableTableButtons();
    void tableDoubleClicked(int row, int column);
    void setupAndConnectDevice();
    void setupDeviceOffline();
    void setupDeviceFromTable(bool state);
    void loadLastDevicesSettings();
    void saveLastDevicesSettings();
    void tabChanged(int index);
    void setCurrentTabIndex(int index);
    void firmwareUpdate(QString deviceName, QString version);
    void retranslateTabs();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupTabs();
    CBaseWidget *createDiagramPage(CTreeModel *model);
    void setupFeatureTabs();
    void clearTabs();
    void addTab(int index, CBaseWidget *page);
    QWidget *currentTab() const;
    // The row of lastDevices behind the table's current row, or -1.
    int currentDeviceRow() const;
    QString checkAutomaticFirmwareUpdate(QString deviceName, QString version);
    QString chooseManualFirmwareFile(QString deviceName);
    QString bootLoaderDeviceName();
    void firmwareMessage(const QString &message);
    void fitLastDevicesColumns();
    void updateConnectionState(bool connected);
    void loadProtocol();
    void applyDeviceAddress();
    void applyCycleTime();
    void flash(class QLabel *light);

    Ui::CMainWidget *ui;
    QList<CTabWidget *> tabs;
    qint32 currentTabIndex = -1;
    bool manualUpdate = false;
    // Only the user's own start opens an update; other identification replies open nothing.
    bool updatePending = false;
    bool updateRunning = false;
    bool messagesSilenced = false;
    QList<QStringList> lastDevices;
    // Devices activated in this run that the store has not taken yet, newest first.
    QList<QStringList> unsavedDevices;
};
