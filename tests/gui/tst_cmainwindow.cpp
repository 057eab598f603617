#include "cdatabackend.h"
#include "cmainwindow.h"
#include "dialoganswerer.h"
#include "focuschain.h"
#include "guitest.h"
#include "settingskeys.h"
#include "simdevice.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

using GuiTest::store;
using GuiTest::stored;

bool lit(QLabel *light)
{
    return light->pixmap(Qt::ReturnByValue).toImage() == QPixmap(QStringLiteral(":/svg-icons/led_gruen.svg")).toImage();
}

// A read of four registers, which the simulated device answers.
CRequest registerRead()
{
    CRequest request;
    request.type = REQUEST_READ_GENERIC;
    request.functionCode = 0x03;
    request.readAddress = 0;
    request.readLength = 4;
    return request;
}

} // namespace

class TestCMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CMainWindow> window;

    template<typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QAction *action(const char *name) const { return child<QAction>(name); }

    // Shows a new window as main does, with the store as the test left it.
    void open()
    {
        window.reset(new CMainWindow);
        window->setWindowTitle(CMainWindow::programTitle());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    // The source texts: the English language file translates only German source texts.
    void init()
    {
        GuiTest::clearSettings();
        store(SettingsTool, Language, QStringLiteral("english"));
    }

    void cleanup()
    {
        // Deleting the window also cancels the exit that a close starts.
        if (window && CDataBackend::instance()->isConnected())
            CDataBackend::instance()->closeInterface();
        window.reset();
        GuiTest::setLanguage(QString());
    }

    void construction()
    {
        open();
        const QString title = window->windowTitle();
        const QString prefix = QStringLiteral("Kelvara Zudozevi 4.0 V1.12.1 ");
        QVERIFY2(title.startsWith(prefix), qPrintable(title));
        QVERIFY2(QDateTime::fromString(title.mid(prefix.size()).simplified(), QStringLiteral("MMM d yyyy hh:mm:ss")).isValid(),
                 qPrintable(title));

        QStringList menus;
        for (QAction *menu : window->menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, (QStringList{"File", "Interface", "&Device", "&Help"}));
        QStringList actions;
        for (const char *menu : {"menuFile", "menuSettings", "menuDevice", "menuInfo"}) {
            for (QAction *entry : child<QMenu>(menu)->actions())
                actions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        }
        QCOMPARE(actions, (QStringList{"Settings", "Exit", "&Connect", "&Disconnect", "&Scan",
                                       "Manual Device Selection", "-", "Automatic Firmware Update",
                                       "Manual Firmware Update", "Version History", "&About Kelvara Zudozevi"}));
        for (const char *name : {"actionDevice_Disconnect", "actionDevice_Scan", "actionFirmware_Update",
                                 "actionManual_Firmware_Update"})
            QVERIFY2(!action(name)->isEnabled(), name);
        for (const char *name : {"actionSettings", "actionDevice_Connect", "actionManual_Device_Selection",
                                 "actionVersion_History", "actionTool_About"})
            QVERIFY2(action(name)->isEnabled(), name);
        QCOMPARE(child<QDockWidget>("dockWidget")->windowTitle(), QStringLiteral("Output"));
        // Shown: the address is applied and the other labels show their empty mark.
        QCOMPARE(child<QLabel>("al")->text(), QStringLiteral("Device address: 1"));
    }

    void aboutTitle()
    {
        open();
        DialogAnswerer answerer;
        answerer.close();
        action("actionTool_About")->trigger();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().className, QStringLiteral("CInfoDialog"));
        QCOMPARE(answerer.last().title, QStringLiteral("About Kelvara Zudozevi"));
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::newRow("version history") << "actionVersion_History" << "CTextBrowserDialog"
                                         << "Kelvara Zudozevi 4.0 version history";
        QTest::newRow("settings menu") << "actionSettings" << "CSettingsDialog" << "Settings";
        QTest::newRow("settings button") << "pb_settings" << "CSettingsDialog" << "Settings";
    }

    void dialogs()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, className);
        QFETCH(QString, title);
        open();
        DialogAnswerer answerer;
        answerer.escape();
        if (auto *menuAction = window->findChild<QAction *>(trigger))
            menuAction->trigger();
        else
            window->findChild<QPushButton *>(trigger)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().className, className);
        QCOMPARE(answerer.last().title, title);
    }

    void focusChains()
    {
        open();
        QCOMPARE(GuiFocus::tabChain(child<QWidget>("pb_scan"), 11),
                 (QStringList{"pb_scan", "pb_fw_update", "pb_delete_device", "pb_connect", "cb_com", "le_com",
                              "pb_settings", "pb_scan_2", "pb_load_and_connect", "pb_load_offline", "pb_selection"}));
        QCOMPARE(GuiFocus::tabChain(child<QWidget>("logOutputWidget"), 4),
                 (QStringList{"logOutputWidget", "pb_save", "pb_copy", "pb_clear"}));
    }

    void closeStoresLayout_data()
    {
        QTest::addColumn<bool>("dockVisible");
        QTest::newRow("dock shown") << true;
        QTest::newRow("dock hidden") << false;
    }

    void closeStoresLayout()
    {
        QFETCH(bool, dockVisible);
        store(SettingsTool, CommunicationLog, true);
        open();
        QVERIFY(child<QDockWidget>("dockWidget")->isVisible());
        child<QDockWidget>("dockWidget")->setVisible(dockVisible);
        window->resize(1200, 860);
        QVERIFY(window->close());
        QCOMPARE(stored(SettingsTool, Size).toSize(), QSize(1200, 860));
        QVERIFY(!stored(SettingsTool, State).toByteArray().isEmpty());
        QCOMPARE(stored(SettingsTool, CommunicationLog).toBool(), dockVisible);
        window.reset();
        open();
        QCOMPARE(child<QDockWidget>("dockWidget")->isVisible(), dockVisible);
    }

    void connectFails_data()
    {
        QTest::addColumn<int>("interfaceType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("no interface stored") << -1 << "Open Serial Port" << "No serial interface selected!";
        QTest::newRow("TCP without listener") << 2 << "Open TCP Connection" << "Could not connect TCP interface!";
    }

    void connectFails()
    {
        QFETCH(int, interfaceType);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        if (interfaceType >= 0) {
            // A port that was free a moment ago: nobody listens there.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            const quint16 port = server.serverPort();
            server.close();
            store(SettingsInterface, Protocol, 1);
            store(SettingsInterface, Interface, interfaceType);
            store(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1:%1").arg(port));
        }
        open();
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        child<QPushButton>("pb_connect")->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, caption);
        QCOMPARE(answerer.last().text, text);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(!child<QPushButton>("pb_connect")->isChecked());
        QVERIFY(child<QComboBox>("cb_com")->isEnabled());
        QVERIFY(!child<QPushButton>("pb_scan")->isEnabled());
        QVERIFY(!action("actionDevice_Scan")->isEnabled());
        QCOMPARE(child<QLabel>("il")->text(), QStringLiteral("Connected interface: -"));
    }

    void connectToDevice_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("language");
        QTest::newRow("TCP") << false << "english";
        QTest::newRow("TCP, German") << false << "deutsch";
        QTest::newRow("serial pty") << true << "english";
    }

    void connectToDevice()
    {
        QFETCH(bool, serial);
        QFETCH(QString, language);
        store(SettingsTool, Language, language);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {}, 90), qPrintable(device.errorString()));
        if (serial) {
            store(SettingsInterface, Protocol, 0);
            store(SettingsInterface, Interface, 0);
            store(SettingsInterface, SerialPort, device.portName());
            // A pty takes no parity.
            store(SettingsInterface, Parity, 0);
        } else {
            store(SettingsInterface, Protocol, 1);
            store(SettingsInterface, Interface, 2);
            store(SettingsInterface, TcpPort, device.portName());
        }
        store(SettingsTool, CommunicationLog, true);
        open();

        auto *connectButton = child<QPushButton>("pb_connect");
        connectButton->click();
        QVERIFY(connectButton->isChecked());
        // The port as the backend names it: the pty link, or the TCP peer's address.
        const QString portName = CDataBackend::instance()->portName();
        QVERIFY2(device.portName().startsWith(portName) && !portName.isEmpty(), qPrintable(portName));
        const auto tr = [](const char *context, const char *text) { return QCoreApplication::translate(context, text); };
        QCOMPARE(child<QLabel>("il")->text(), tr("CMainWindow", "Connected interface: %1").arg(portName));
        QVERIFY(child<QPushButton>("pb_scan")->isEnabled());
        QVERIFY(action("actionDevice_Scan")->isEnabled());
        QVERIFY(action("actionDevice_Disconnect")->isEnabled());
        QVERIFY(!action("actionDevice_Connect")->isEnabled());
        QVERIFY(!child<QComboBox>("cb_com")->isEnabled());

        auto *rx = child<QLabel>("l_rx");
        auto *tx = child<QLabel>("l_tx");
        QVERIFY(!lit(rx) && !lit(tx));
        CDataBackend::instance()->buildRequest(registerRead());
        QTRY_VERIFY_WITH_TIMEOUT(lit(tx), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(lit(rx), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!lit(rx) && !lit(tx), 1000);
        if (!serial)
            GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_connected_%1").arg(language.left(2)));

        connectButton->click();
        QVERIFY(!connectButton->isChecked());
        QVERIFY(!action("actionDevice_Scan")->isEnabled());
        QCOMPARE(child<QLabel>("il")->text(), tr("CMainWindow", "Connected interface: %1").arg(QStringLiteral("-")));
        QTRY_VERIFY(child<QPlainTextEdit>("logOutputWidget")->toPlainText().contains(
            tr("CDataBackend", "Interface %1 disconnected.").arg(portName)));
    }

    void menuConnect()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {}, 90), qPrintable(device.errorString()));
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, device.portName());
        open();
        action("actionDevice_Connect")->trigger();
        QVERIFY(child<QPushButton>("pb_connect")->isChecked());
        QVERIFY(action("actionDevice_Scan")->isEnabled());
        action("actionDevice_Disconnect")->trigger();
        QVERIFY(!child<QPushButton>("pb_connect")->isChecked());
        QVERIFY(!action("actionDevice_Scan")->isEnabled());
        QVERIFY(action("actionDevice_Connect")->isEnabled());
    }

    // Only the low 8 bits address a device.
    void deviceAddressLowBits()
    {
        store(SettingsDevice, DeviceAddress, 257);
        open();
        QCOMPARE(child<QLabel>("al")->text(), QStringLiteral("Device address: 1"));
    }

    void unlistedPortSurvives()
    {
        const QString port = QStringLiteral("/dev/ttyKelvaraUnplugged");
        store(SettingsInterface, Interface, 0);
        store(SettingsInterface, SerialPort, port);
        open();
        QCOMPARE(child<QComboBox>("cb_com")->findText(port), -1);
        QCOMPARE(stored(SettingsInterface, SerialPort).toString(), port);
        // What a minimise and restore does to the window: a hide, then a show.
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(stored(SettingsInterface, SerialPort).toString(), port);
        window->close();
        QCOMPARE(stored(SettingsInterface, SerialPort).toString(), port);
    }

    void languages()
    {
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        store(SettingsTool, CommunicationLog, true);
        open();
        QTRY_COMPARE(action("actionDevice_Connect")->text(), QStringLiteral("&Verbinden"));
        QCOMPARE(child<QPushButton>("pb_scan_2")->text(), QStringLiteral("Gerät suchen"));
        QCOMPARE(child<QLabel>("al")->text(), QStringLiteral("Geräteadresse: 1"));
        GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_welcome_de"));
        // A line as the backend writes it in the current language.
        child<QPlainTextEdit>("logOutputWidget")->appendPlainText(
            QStringLiteral("17.12.2026 09:30:00.123, ")
            + QCoreApplication::translate("CDataBackend", "Interface %1 connected.").arg(QStringLiteral("127.0.0.1")));
        GuiTest::saveScreenshot(child<QDockWidget>("dockWidget"), QStringLiteral("mainwindow_log_de"));

        window->hide();
        store(SettingsTool, Language, QStringLiteral("english"));
        window->show();
        QTRY_COMPARE(child<QPushButton>("pb_scan_2")->text(), QStringLiteral("Scan for devices"));
        QCOMPARE(action("actionDevice_Connect")->text(), QStringLiteral("&Connect"));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_welcome_en"));
        GuiTest::saveScreenshot(child<QDockWidget>("dockWidget"), QStringLiteral("mainwindow_log_en"));
    }
};

KELVARA_GUI_TEST_MAIN(TestCMainWindow)
#include "tst_cmainwindow.moc"
