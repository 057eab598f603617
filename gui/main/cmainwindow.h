#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPair>

class CLogWidget;
class CMainWidget;
class QLabel;
class QTimer;

namespace Ui {
class CMainWindow;
}

// The program's one top-level window: menus, status labels, the main widget in the centre
// and the log page in the "Output" dock. Its layout and the dock's visibility are settings.
class CMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainWindow(QWidget *parent = nullptr);
    ~CMainWindow() override;

    // The title the program shows: name, version and the time of the build.
    static QString programTitle();

public slots:
    // The system asks the program to end (SIGTERM, SIGHUP, SIGINT): closed as by the user,
    // except that a running update, which the user's close waits for, is aborted first.
    void closeOnRequest();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void enableFunctions(bool state);
    void enableInterface(bool state);
    void enableScan(bool state);
    void enableFirmwareupdate(bool state);
    void setInterfaceText(QString text);
    void setAddressText(QString text);
    void setDeviceText(QString text);
    void setFileText(QString text);
    void exitAll();
    void on_actionDevice_Connect_triggered();
    void on_actionDevice_Disconnect_triggered();
    void on_actionFirmware_Update_triggered();
    void on_actionManual_Firmware_Update_triggered();
    void on_actionVersion_History_triggered();
    void on_actionTool_About_triggered();
    // Once per run: the store refused what the program wrote.
    void tellSettingsNotStored();
    // A write the close waits for has ended, or another write's block has been settled.
    void writesChanged();
    // The close's wait for the writes is over: told what the device did not take, then closed.
    void endWriteWait(bool expired);

private:
    using StatusKey = QPair<QLabel *, const char *>;

    void updateStatusLabel(const StatusKey &key, const QString &text);
    void setStatusLabelText(const QString &labelName, const QString &text);
    void retranslateStatusLabels();
    void loadWindowSettings();
    // Keeps the window and the frame a window manager adds inside the screen's free area.
    void fitIntoScreen();
    // False when the store could not take the settings.
    bool saveWindowSettings();
    // A line in the log page and on standard error, which outlives the window.
    void logLine(const QString &text);
    // A write that a close cut short, told on the start after.
    void tellInterruptedWrite();
    // Writes to the device in flight or queued: the model writes and any other.
    static bool writesUnderWay();
    // Hears of the end of every write under way.
    void watchWrites();

    Ui::CMainWindow *ui;
    CMainWidget *mainWidget;
    CLogWidget *logWidget;
    QHash<StatusKey, QString> statusLabels;
    QList<StatusKey> statusOrder;
    bool closeRequested = false;
    bool settingsFailureTold = false;
    // A close waits for the writes under way to end, at most until this runs out.
    QTimer *writeWait = nullptr;
    bool writeWaitOver = false;
    // The connections of the close's wait, dropped together when it ends.
    QObject *writeWatch = nullptr;
    QList<QObject *> watchedWrites;
    // What the writes that ended during the close did not bring to the device.
    QStringList shortWrites;
    bool started = false;
};
