#include "cdatabackend.h"
#include "cmainwidget.h"
#include "cmainwindow.h"
#include "cmessagebox.h"
#include "cprotocolmaster.h"
#include "devicesettings.h"
#include "dialoganswerer.h"
#include "focuschain.h"
#include "guitest.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "vpcdtag.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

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

// Processor time of this process, all threads, in milliseconds.
qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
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
        // The separator is drawn: a line between the selection and the firmware items.
        auto *deviceMenu = child<QMenu>("menuDevice");
        deviceMenu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(deviceMenu));
        QVERIFY(GuiTest::saveScreenshot(deviceMenu, QStringLiteral("mainwindow_device_menu")));
        deviceMenu->hide();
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

    // The last loaded file belongs to its device: another device clears it from the status bar.
    void fileTextFollowsDevice()
    {
        open();
        auto *main = window->findChild<CMainWidget *>();
        emit main->deviceChanged(QStringLiteral("DT 4620"));
        emit main->fileLoaded(QStringLiteral("record.csv"));
        QCOMPARE(child<QLabel>("fl")->text(), QStringLiteral("Last loaded file: record.csv"));
        emit main->deviceChanged(QStringLiteral("DT 4170"));
        QCOMPARE(child<QLabel>("fl")->text(), QStringLiteral("Last loaded file: -"));
        QCOMPARE(child<QLabel>("dl")->text(), QStringLiteral("Selected device: DT 4170"));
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

    // The system's requests to end close the window as the user's close does (the layout is
    // stored), also while a box waits for an answer: the box is closed as by Escape.
    void closeOnSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void closeOnSignal()
    {
        QFETCH(int, signalNumber);
        open();
        window->resize(1100, 700);
        QTimer::singleShot(0, window.get(), [signalNumber] { ::raise(signalNumber); });
        CMessageBox::question(window.get(), QStringLiteral("Scan Devices"), QStringLiteral("Are you sure?"),
                              QDialogButtonBox::Yes | QDialogButtonBox::No);
        QTRY_VERIFY(!window->isVisible());
        window.reset();
        QCOMPARE(stored(SettingsTool, Size).toSize(), QSize(1100, 700));
    }

    // Two programs on one store: each activates a device, one changes the TCP address in its
    // header. Whichever closes last, the store keeps both devices, newest first, and the change.
    void twoProgramsOnOneStore_data()
    {
        QTest::addColumn<bool>("changerClosesFirst");
        QTest::newRow("changer closes first") << true;
        QTest::newRow("changer closes last") << false;
    }
    void twoProgramsOnOneStore()
    {
        QFETCH(bool, changerClosesFirst);
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1:502"));
        open();
        std::unique_ptr<CMainWindow> other(new CMainWindow);
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        const QStringList first{"DT 4170", "1.00", "417001XX", "1", "127.0.0.1:502", "2"};
        const QStringList second{"DT 4620", "1.05", "462001XX", "", "", "0"};
        // What an activation adds; both programs share the one backend of this process.
        const auto activate = [](CMainWindow *program, const QStringList &row) {
            return QMetaObject::invokeMethod(program->findChild<CMainWidget *>(), "addNewDeviceSettings",
                                             Q_ARG(QStringList, row));
        };
        QVERIFY(activate(window.get(), first));
        QVERIFY(activate(other.get(), second));
        auto *address = other->findChild<QLineEdit *>(QStringLiteral("le_com"));
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("127.0.0.1:1502"));
        // Each close is followed at once by the end of its program, as main() does.
        const auto end = [](std::unique_ptr<CMainWindow> &program) {
            QVERIFY(program->close());
            program.reset();
        };
        if (changerClosesFirst) {
            end(other);
            end(window);
        } else {
            end(window);
            end(other);
        }
        QCOMPARE(GuiTest::storedLastDevices(), (QList<QStringList>{second, first}));
        QCOMPARE(stored(SettingsInterface, TcpPort).toString(), QStringLiteral("127.0.0.1:1502"));
    }

    // A store that cannot be written (its folder would lie below a file, which not even root
    // can create) is told once, in a box and in the log, not dropped in silence.
    void unwritableStoreTold()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("blocker/config")));
        const auto restore = qScopeGuard([] {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
        });
        const QString file = QDir::toNativeSeparators(QSettings().fileName());
        QVERIFY(file.startsWith(blocker.fileName() + QLatin1Char('/')));
        // Nothing reaches this store: the program starts in its default language, German.
        open();
        QStringList boxes;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&boxes] {
            if (auto *box = qobject_cast<CMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->reject();
            }
        });
        answer.start(20);
        // Minimised, then closed: both write the store, the notice comes once.
        window->hide();
        QTRY_COMPARE(boxes.size(), 1);
        window->show();
        QVERIFY(window->close());
        const QString logged = child<QPlainTextEdit>("logOutputWidget")->toPlainText();
        // In the language the window showed.
        const auto tr = [](const char *text) { return QCoreApplication::translate("CMainWindow", text); };
        const QString notice = tr("The settings could not be saved to %1.\nWhat was changed in this session is lost "
                                  "when the program ends.")
                                   .arg(file);
        const QString title = tr("Settings");
        window.reset();
        QCOMPARE(boxes, QStringList{title + QLatin1Char('|') + notice});
        QCOMPARE(logged.count(notice), 1);
    }

    // A write that a close had to cut short is told on the next start, once.
    void interruptedWriteToldAtStart()
    {
        const QString text = QStringLiteral("2 blocks not written");
        store(SettingsTool, InterruptedWrite, text);
        store(SettingsTool, CommunicationLog, true);
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        open();
        QTRY_VERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().text, text);
        QVERIFY(child<QPlainTextEdit>("logOutputWidget")->toPlainText().contains(text));
        QVERIFY(!stored(SettingsTool, InterruptedWrite).isValid());
    }

    void connectFails_data()
    {
        QTest::addColumn<int>("interfaceType");
        QTest::addColumn<QString>("wirelessName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("no interface stored") << -1 << "" << "Open Serial Port" << "No serial interface selected!";
        QTest::newRow("TCP without listener") << 2 << "" << "Open TCP Connection" << "Could not connect TCP interface!";
        QTest::newRow("Bluetooth LE, no device stored") << 1 << "" << "Open Wireless Connection"
                                                        << "No wireless device specified!";
        // No adapter on the build machines: the real open fails.
        QTest::newRow("Bluetooth LE without adapter") << 1 << "Bridge" << "Open Wireless Connection"
                                                      << "Could not connect wireless interface!";
    }

    void connectFails()
    {
        QFETCH(int, interfaceType);
        QFETCH(QString, wirelessName);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        if (interfaceType == 2) {
            // A port that was free a moment ago: nobody listens there.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            const quint16 port = server.serverPort();
            server.close();
            store(SettingsInterface, Protocol, 1);
            store(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1:%1").arg(port));
        }
        if (interfaceType >= 0)
            store(SettingsInterface, Interface, interfaceType);
        if (!wirelessName.isEmpty()) {
            store(SettingsInterface, WirelessDeviceName, wirelessName);
            store(SettingsInterface, WirelessDeviceUuid, QStringLiteral("00:11:22:33:44:55"));
            store(SettingsInterface, WirelessDeviceClass, QStringLiteral("7936"));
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
        GuiTest::storeDevice(device);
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

    // An answer that arrives while the handling of the one before waits in a nested event loop
    // (a box, a progress dialog, a wait of its own) is read and handled inside that loop.
    void answerDuringNestedLoop_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }
    void answerDuringNestedLoop()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {}, 90), qPrintable(device.errorString()));
        GuiTest::storeDevice(device);
        open();
        child<QPushButton>("pb_connect")->click();
        QVERIFY(child<QPushButton>("pb_connect")->isChecked());
        CDataBackend *backend = CDataBackend::instance();
        CProtocolMaster *master = backend->findChildren<CProtocolMaster *>(QString(), Qt::FindDirectChildrenOnly).last();

        int answers = 0;
        int answersInLoop = -1;
        QObject context;
        connect(master, &CProtocolMaster::dataResponse, &context, [&] {
            if (++answers != 1)
                return;
            // Waits for the second answer, as long as a slow user would keep a box open.
            QEventLoop loop;
            QObject inner;
            connect(master, &CProtocolMaster::dataResponse, &inner, [&loop] { loop.quit(); });
            QTimer::singleShot(6000, &loop, &QEventLoop::quit);
            loop.exec();
            answersInLoop = answers;
        });
        backend->buildRequest(registerRead());
        backend->buildRequest(registerRead());
        QTRY_VERIFY_WITH_TIMEOUT(answersInLoop >= 0, 10000);
        QCOMPARE(answersInLoop, 2);
    }

    // A telegram lights its light at once and a single shot puts it out 60 ms later; a
    // second telegram 30 ms after the first does not hold it on past the first one's end.
    // The moments are timers of the test's own: timers expire in the order of their
    // deadlines, however late the event loop gets to them.
    void lightEdges_data()
    {
        QTest::addColumn<bool>("receive");
        QTest::newRow("rx") << true;
        QTest::newRow("tx") << false;
    }

    void lightEdges()
    {
        QFETCH(bool, receive);
        open();
        auto *light = child<QLabel>(receive ? "l_rx" : "l_tx");
        CDataBackend *backend = CDataBackend::instance();
        const auto telegram = [backend, receive] {
            if (receive)
                emit backend->dataRead();
            else
                emit backend->dataWritten();
        };
        QVERIFY(!lit(light));
        QList<bool> seen;
        // Gone first when the test ends early, with the shots still pending.
        QObject moments;
        telegram();
        QVERIFY(lit(light));
        QTimer::singleShot(30, &moments, [&] {
            telegram();
            seen << lit(light);
        });
        QTimer::singleShot(50, &moments, [&] { seen << lit(light); });
        QTimer::singleShot(75, &moments, [&] { seen << lit(light); });
        QTimer::singleShot(100, &moments, [&] { seen << lit(light); });
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 4, 2000);
        QCOMPARE(seen, (QList<bool>{true, true, false, false}));
    }

    // A change of the system locale switches to the language file of the locale's language,
    // without storing it; with no such file nothing changes. The system locale is read once
    // per process, so the German one is seen by a run of this function of its own.
    void localeChange()
    {
        const bool german = qEnvironmentVariableIsSet("KELVARA_GERMAN_LOCALE");
        QCOMPARE(QLocale::system().language() == QLocale::German, german);
        open();
        QCOMPARE(action("actionDevice_Connect")->text(), QStringLiteral("&Connect"));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(window.get(), &change);
        QCoreApplication::processEvents();
        QTRY_COMPARE(action("actionDevice_Connect")->text(), german ? QStringLiteral("&Verbinden") : QStringLiteral("&Connect"));
        QCOMPARE(stored(SettingsTool, Language).toString(), QStringLiteral("english"));
        if (german)
            return;

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("KELVARA_GERMAN_LOCALE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("localeChange")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
    }

    // NFC on the shared PC/SC daemon's virtual reader: the reader opens as the settings
    // are loaded, the open names it but emits no open state, and the header follows the
    // tag. Needs the daemon: run by tst_cmainwindow_pcscd, which holds its lock.
    void nfcInterface()
    {
        if (qEnvironmentVariableIsEmpty("KELVARA_PCSCD_DIR"))
            QSKIP("needs the shared PC/SC daemon (tst_cmainwindow_pcscd)");
        const QString reader = QStringLiteral("Virtual PCD 00 00");
        store(SettingsInterface, Protocol, 2);
        store(SettingsInterface, Interface, 3);
        open();
        CDataBackend *backend = CDataBackend::instance();
        QCOMPARE(backend->currentInterfaceType(), 3);
        QCOMPARE(child<QLabel>("il")->text(), QStringLiteral("Connected interface: %1").arg(reader));
        auto *tagLight = child<QLabel>("l_connected");
        auto *scan = child<QPushButton>("pb_scan");
        QVERIFY(!child<QPushButton>("pb_connect")->isVisible());
        QVERIFY(tagLight->isVisible() && !tagLight->isEnabled());
        QVERIFY(!scan->isEnabled());
        QVERIFY(!child<QMenu>("menuSettings")->isEnabled());

        auto *mainWidget = window->findChild<CMainWidget *>();
        QSignalSpy states(mainWidget, qOverload<bool>(&CMainWidget::interfaceOpen));
        QSignalSpy texts(mainWidget, qOverload<QString>(&CMainWidget::interfaceOpen));
        QVERIFY(mainWidget->openInterface());
        QCOMPARE(states.count(), 0);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.at(0).at(0).toString(), reader);

        // The tag's arrival starts a scan; this window knows no description for its device.
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        VpcdTag tag;
        QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(tagLight->isEnabled(), 5000);
        QVERIFY(scan->isEnabled());
        QTRY_VERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Device"));
        QVERIFY2(answerer.last().text.endsWith(QLatin1String("not supported!")), qPrintable(answerer.last().text));
        QCOMPARE(states.last().at(0).toBool(), true);
        tag.remove();
        QTRY_VERIFY_WITH_TIMEOUT(!tagLight->isEnabled(), 5000);
        QVERIFY(!scan->isEnabled());
        QCOMPARE(states.last().at(0).toBool(), false);
        QVERIFY(backend->closeInterface());
    }

    // The PC/SC service stopped under a laid tag: the tag shows gone before the one notice of
    // the outage, no box follows another while the interface keeps retrying, and the
    // service's return is told once.
    void nfcServiceOutage()
    {
        if (qEnvironmentVariableIsEmpty("KELVARA_PCSCD_DIR"))
            QSKIP("needs the shared PC/SC daemon (tst_cmainwindow_pcscd)");
        struct DaemonBack
        {
            ~DaemonBack() { VpcdTag::startDaemon(); }
        } daemonBack;
        store(SettingsInterface, Protocol, 2);
        store(SettingsInterface, Interface, 3);
        open();
        auto *tagLight = child<QLabel>("l_connected");
        QVERIFY(window->findChild<CMainWidget *>()->openInterface());
        {
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Ok);
            VpcdTag tag;
            QVERIFY2(tag.lay(), qPrintable(tag.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT(tagLight->isEnabled(), 5000);
            QTRY_VERIFY2(answerer.done(), qPrintable(answerer.error()));

            // Each box is kept open a while, as a user reads it, so that stacked boxes show.
            struct Box
            {
                QString title;
                QString text;
                bool tagShown;
            };
            QList<Box> boxes;
            QPointer<QDialog> showing;
            QElapsedTimer shownFor;
            QTimer watcher;
            connect(&watcher, &QTimer::timeout, this, [&] {
                auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                if (box != showing) {
                    showing = box;
                    shownFor.start();
                    const auto labels = box->findChildren<QLabel *>();
                    QStringList texts;
                    for (const QLabel *label : labels)
                        texts << label->text();
                    boxes << Box{box->windowTitle(), texts.join(QLatin1Char('\n')), tagLight->isEnabled()};
                } else if (shownFor.elapsed() > 1000) {
                    box->accept();
                }
            });
            watcher.start(20);
            QVERIFY(VpcdTag::stopDaemon());
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty() && !QApplication::activeModalWidget(), 5000);
            // The interface retries every 100 ms meanwhile.
            QTest::qWait(1500);
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().title, QStringLiteral("NFC Adapter"));
            QVERIFY(!boxes.first().tagShown);
            QVERIFY(!tagLight->isEnabled());

            QVERIFY(VpcdTag::startDaemon());
            QTRY_VERIFY_WITH_TIMEOUT(boxes.size() == 2 && !QApplication::activeModalWidget(), 10000);
            QCOMPARE(boxes.last().title, QStringLiteral("NFC interface"));
            QVERIFY2(boxes.last().text.contains(QStringLiteral("NFC interface is ready!")),
                     qPrintable(boxes.last().text));
            QTest::qWait(300);
            QCOMPARE(boxes.size(), 2);
        }
        QVERIFY(CDataBackend::instance()->closeInterface());
    }

    // A device that goes away is shown within seconds, with one message for the read under
    // way. Over TCP the connection is restored when the device returns, and the header, the
    // status bar and the firmware controls follow it; a pty whose line hung up is closed,
    // and no processor core spins on it.
    void lostLink_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("language");
        QTest::newRow("TCP") << false << "english";
        QTest::newRow("TCP, German") << false << "deutsch";
        QTest::newRow("pty") << true << "english";
    }
    void lostLink()
    {
        QFETCH(bool, serial);
        QFETCH(QString, language);
        store(SettingsTool, Language, language);
        store(SettingsTool, CommunicationLog, true);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        // Slow answers keep a read under way when the device goes.
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {"--delay-ms", "1500"}, 90),
                 qPrintable(device.errorString()));
        GuiTest::storeDevice(device);
        open();
        // The smallest screen the program is used on.
        window->resize(1024, 680);
        const auto tr = [](const char *context, const char *text) { return QCoreApplication::translate(context, text); };
        auto *connectButton = child<QPushButton>("pb_connect");
        connectButton->click();
        QVERIFY(connectButton->isChecked());
        CDataBackend *backend = CDataBackend::instance();
        const QString portName = backend->portName();
        QVERIFY(child<QPushButton>("pb_fw_update")->isEnabled());
        QVERIFY(action("actionFirmware_Update")->isEnabled());

        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        QSignalSpy sent(backend, SIGNAL(dataWritten()));
        backend->buildRequest(registerRead());
        QVERIFY(sent.wait(5000));
        const QString lang = language.left(2);
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, QStringLiteral("mainwindow_linklost_notice_%1%2").arg(lang, serial ? "_pty" : ""));
        const qint64 lostAt = QDateTime::currentMSecsSinceEpoch();
        device.stop();
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 5000);
        QVERIFY(QDateTime::currentMSecsSinceEpoch() - lostAt < 5000);
        QCOMPARE(answerer.last().title, tr("CDataBackend", "Device communication"));
        QVERIFY2(answerer.last().text.contains(portName), qPrintable(answerer.last().text));
        auto *log = child<QPlainTextEdit>("logOutputWidget");
        QVERIFY(!child<QPushButton>("pb_scan")->isEnabled());
        QVERIFY(!child<QPushButton>("pb_fw_update")->isEnabled());
        QVERIFY(!action("actionFirmware_Update")->isEnabled());

        if (serial) {
            // Closed and shown closed; the hung-up line costs no processor time.
            QVERIFY(!connectButton->isChecked());
            QVERIFY(!backend->isConnected());
            QCOMPARE(child<QLabel>("il")->text(), tr("CMainWindow", "Connected interface: %1").arg(QStringLiteral("-")));
            const qint64 before = cpuMs();
            QTest::qWait(3000);
            const qint64 used = cpuMs() - before;
            QVERIFY2(used < 600, qPrintable(QStringLiteral("%1 ms of processor time in 3 s").arg(used)));
            QCOMPARE(warnings.size(), 1);
            return;
        }

        // Still wanted, not lit, and said so in the status bar.
        QVERIFY(connectButton->isChecked());
        QVERIFY(connectButton->property("linkLost").toBool());
        QVERIFY(!child<QComboBox>("cb_com")->isEnabled());
        const QString lostText = tr("CMainWidget", "%1 - connection lost, reconnecting...").arg(portName);
        QCOMPARE(child<QLabel>("il")->text(), tr("CMainWindow", "Connected interface: %1").arg(lostText));
        QTRY_VERIFY(!lit(child<QLabel>("l_tx")));
        // The longer status text shortens itself instead of widening the window past the
        // screen; hovering shows it whole.
        QCOMPARE(window->width(), 1024);
        QCOMPARE(child<QLabel>("il")->toolTip(), child<QLabel>("il")->text());
        GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_linklost_%1").arg(lang));
        // A request meanwhile is refused in the log, not dropped in silence.
        backend->buildRequest(registerRead());
        QTRY_VERIFY(log->toPlainText().contains(
            tr("CDataBackend", "%1: Request not sent! The connection to %2 is lost.")
                .arg(tr("CProtocolMaster", "Read Generic"), portName)));
        // So is a scan; the menu offers none meanwhile, as the header does not.
        QVERIFY(!action("actionDevice_Scan")->isEnabled());
        backend->scanDevice();
        QTRY_VERIFY(log->toPlainText().contains(
            tr("CDataBackend", "%1: Request not sent! The connection to %2 is lost.")
                .arg(tr("CProtocolMaster", "Scan"), portName)));
        // Settings accepted meanwhile keep the connection wanted.
        {
            DialogAnswerer settings;
            settings.button(QDialogButtonBox::Ok);
            action("actionSettings")->trigger();
            QVERIFY2(settings.done(), qPrintable(settings.error()));
        }
        QVERIFY(connectButton->isChecked());

        // The device returns on its port: everything follows the connection again.
        QVERIFY2(device.restart({"--port", device.tcpPort()}, 90), qPrintable(device.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(backend->isConnected(), 8000);
        QTRY_VERIFY(!connectButton->property("linkLost").toBool());
        QVERIFY(connectButton->isChecked());
        QCOMPARE(child<QLabel>("il")->text(), tr("CMainWindow", "Connected interface: %1").arg(portName));
        QVERIFY(child<QPushButton>("pb_scan")->isEnabled());
        QVERIFY(action("actionDevice_Scan")->isEnabled());
        QVERIFY(child<QPushButton>("pb_fw_update")->isEnabled());
        QVERIFY(action("actionFirmware_Update")->isEnabled());
        QVERIFY(action("actionManual_Firmware_Update")->isEnabled());
        QVERIFY(log->toPlainText().contains(tr("CDataBackend", "Connection to %1 restored.").arg(portName)));
        QCOMPARE(warnings.size(), 1);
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
