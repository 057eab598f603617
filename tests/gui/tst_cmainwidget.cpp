#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cdefaultfront.h"
#include "cglobals.h"
#include "citem.h"
#include "cmainwidget.h"
#include "cmainwindow.h"
#include "cmessagebox.h"
#include "cparameterwidget.h"
#include "cprotocolmaster.h"
#include "cpushbutton.h"
#include "ptypair.h"
#include "ctabwidget.h"
#include "ctreeitemdelegate.h"
#include "ctreemodel.h"
#include "devicesettings.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "testenv.h"
#include "treeindex.h"

#include <QAction>
#include <QDialog>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSerialPort>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <memory>

#include <signal.h>

// The suite runs in three application directories: with a device plug-in that brings a front
// (and the fallback plug-in), with one that brings none, and without plug-ins.
#if defined(MAINWIDGET_NO_FRONT)
const bool PluginFront = false;
const bool PluginBound = true;
#elif defined(MAINWIDGET_NO_PLUGIN)
const bool PluginFront = false;
const bool PluginBound = false;
#else
const bool PluginFront = true;
const bool PluginBound = true;
#endif

namespace {

const QString DeviceName = QStringLiteral("DT 4620");
const QString DeviceId = CGlobals::createDeviceIdString(DeviceName, "462001XX", "1.05");

using GuiTest::store;
using GuiTest::stored;
using GuiTest::storedLastDevices;

// The lines the program writes to standard error (its warnings) while it lives.
class StandardError
{
public:
    StandardError() : previous(qInstallMessageHandler(&StandardError::handler)) { lines().clear(); }
    ~StandardError() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            lines() << text;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QtMessageHandler previous;
};


void storeLastDevices(const QList<QStringList> &rows)
{
    QSettings settings;
    settings.beginWriteArray(LastDevices, rows.size());
    const QStringList keys{LastDeviceName,    LastDeviceParaVersion, LastDeviceOrderNumber,
                           LastDeviceAddress, LastDeviceCom,         LastDeviceComType};
    for (int i = 0; i < rows.size(); ++i) {
        settings.setArrayIndex(i);
        for (int field = 0; field < keys.size(); ++field)
            settings.setValue(keys.at(field), rows.at(i).value(field));
    }
    settings.endArray();
}

// Widgets of the plug-in's own kit copy, found by their C++ type.
template<typename T>
QList<T *> typed(QObject *root)
{
    QList<T *> found;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (auto *t = dynamic_cast<T *>(widget))
            found << t;
    }
    return found;
}

// Answers the next table dialog: records its headers and rows, selects the row whose first
// text is `name` and accepts.
class TableDialogAnswer : public QObject
{
public:
    explicit TableDialogAnswer(const QString &name) : name(name)
    {
        connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start(20);
    }
    bool done = false;
    QString title;
    QStringList headers;
    QList<QStringList> rows;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->inherits("CTableDialog"))
            return;
        timer.stop();
        title = dialog->windowTitle();
        auto *table = dialog->findChild<QTableWidget *>();
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->horizontalHeaderItem(c)->text();
        int chosen = -1;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QString());
            if (row.first().isEmpty())
                continue;
            rows << row;
            if (row.first() == name)
                chosen = r;
        }
        if (chosen >= 0) {
            table->setCurrentCell(chosen, 0);
            table->selectRow(chosen);
            dialog->accept();
        } else {
            dialog->reject();
        }
        done = true;
    }

    QString name;
    QTimer timer;
};

// Answers every message box shown while it lives, also one above another modal dialog (the
// update's progress dialog): Yes where offered, else Ok; records caption and text.
class BoxClicker : public QObject
{
public:
    BoxClicker()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<CMessageBox *>(widget);
                if (!box || !box->isVisible() || handled.contains(box) || (ready && !ready(box)))
                    continue;
                handled << box;
                seen << QStringList{box->windowTitle(), box->text()};
                if (stamp)
                    stamps << stamp();
                if (before)
                    before(box);
                auto *buttons = box->findChild<QDialogButtonBox *>();
                QAbstractButton *button = buttons->button(QDialogButtonBox::Yes);
                if (!button)
                    button = buttons->button(QDialogButtonBox::Ok);
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            }
        });
        timer.start(20);
    }
    QList<QStringList> seen;
    // Taken as each box is seen: what had happened by then.
    std::function<int()> stamp;
    // Runs before the box is answered.
    std::function<void(CMessageBox *)> before;
    // A box is seen and answered only once this says so; asked again at every poll.
    std::function<bool(CMessageBox *)> ready;
    QList<int> stamps;

private:
    QTimer timer;
    QList<QPointer<CMessageBox>> handled;
};

} // namespace

// Parameters away from the description's defaults, so the write-back after an update shows.
const QStringList ChangedParameters{"--set", "4096=1350", "--set", "4100=1250", "--set", "4101=35"};
// Values the description does not name: a sensor type and a display unit beyond their lists,
// a hysteresis above its maximum.
const QStringList UnnamedValues{"--set", "4112=7", "--set", "4144=5", "--set", "4097=1500"};

QString makeFirmware(const QString &path, const QString &version, int size = 700)
{
    const int rc = TestEnv::run(TestEnv::python(), {TestEnv::sourcePath("tests/data/make_firmware.py"), path, "--device",
                                                    "462001", "--version", version, "--size", QString::number(size)});
    return rc == 0 ? path : QString();
}

QString firmwareFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/firmware");
}

QStringList temporaryParameterFiles()
{
    return QDir(QDir::tempPath()).entryList({"KelvaraControls_TempPara*"}, QDir::Files);
}

class TestCMainWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tempRoot;

    std::unique_ptr<CMainWindow> window;

    template<typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QTabWidget *tabWidget() const { return child<QTabWidget>("tabWidget"); }
    // The main widget's welcome and tab pages (the window has a stacked widget of its own).
    QStackedWidget *pages() const
    {
        return window->findChild<CMainWidget *>()->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    }

    void open()
    {
        window.reset(new CMainWindow);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList tabNames() const
    {
        QStringList names;
        for (int i = 0; i < tabWidget()->count(); ++i)
            names << tabWidget()->widget(i)->objectName();
        return names;
    }

    // The model tabs of the realistic description, then (with a plug-in bound) its feature
    // pages and the plug-in's page.
    QStringList expectedTabs() const
    {
        // The core hands its models over in ascending order of their names.
        QStringList names{"Tab_DeviceInfo", "Tab_PabOut_Prozessdaten", "Tab_Parameter", "Tab_Setup"};
        if (!PluginBound)
            return names;
        return names << "Tab_ErrorLogWidget" << "Tab_IOMappingWidget" << "Tab_CProgramTableWidget"
                     << "Tab_TestPluginPage";
    }

    // "Neues Gerät offline laden" with the realistic description chosen.
    void loadOffline(TableDialogAnswer **seen = nullptr)
    {
        auto *answer = new TableDialogAnswer(DeviceName);
        child<QPushButton>("pb_selection")->click();
        QVERIFY(answer->done);
        QTRY_COMPARE(pages()->currentIndex(), 1);
        if (seen)
            *seen = answer;
        else
            delete answer;
    }

    CTabWidget *tab(const QString &name) const { return window->findChild<CTabWidget *>(name); }

    // The widgets in the front area of a tab.
    QList<QWidget *> frontsOf(CTabWidget *tab) const
    {
        QList<QWidget *> fronts;
        auto *area = tab->findChild<QScrollArea *>("scrollArea_front");
        QLayout *layout = area->widget()->layout();
        for (int i = 0; i < layout->count(); ++i)
            fronts << layout->itemAt(i)->widget();
        return fronts;
    }

    // Serves the realistic description over TCP or a pty, with the store set to reach it.
    bool startDevice(SimulatedDevice &device, const QStringList &options = {})
    {
        if (!device.start(QStringLiteral(KELVARA_DESCRIPTION), options, 200))
            return false;
        GuiTest::storeDevice(device);
        return true;
    }

    // Connect and Scan through the header's buttons, until the parameters are read.
    void connectAndScan()
    {
        child<QPushButton>("pb_connect")->click();
        QVERIFY(child<QPushButton>("pb_connect")->isChecked());
        QVERIFY(child<QPushButton>("pb_scan")->isEnabled());
        child<QPushButton>("pb_scan")->click();
        QTRY_COMPARE_WITH_TIMEOUT(pages()->currentIndex(), 1, 15000);
        auto *parameter = CDataBackend::instance()->findChild<CTreeModel *>(QStringLiteral("Parameter"));
        QVERIFY(parameter);
        QTRY_VERIFY_WITH_TIMEOUT(parameter->isValid(), 20000);
    }

    // A button of the program's own parameter page; null without that page.
    CPushButton *parameterButton(CPushButton::ENUM_BUTTON_TYPE type) const
    {
        auto *page = window->findChild<CParameterWidget *>(QStringLiteral("Parameter"));
        return page ? page->buttonBar()->button(type) : nullptr;
    }

    // The master once the reads of the activation are over, so that every telegram from then
    // on is the test's; null when they do not end.
    static CProtocolMaster *idleMaster()
    {
        auto *master = CDataBackend::instance()->findChild<CProtocolMaster *>();
        if (!master || !QTest::qWaitFor([master] { return !master->hasPendingUserRequest(); }, 10000))
            return nullptr;
        return master;
    }

    // The child of endDuringUpdate: connects, scans and starts the automatic update, then
    // runs the event loop as the program's main() does, until the window has closed.
    void runUpdateUntilEnded(const QString &port)
    {
        // The kept file goes where the parent looks, not into this run's own folder.
        qputenv("TMPDIR", qgetenv("KELVARA_UPDATE_CHILD_TMP"));
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, port);
        open();
        connectAndScan();
        CDataBackend *backend = CDataBackend::instance();
        QObject context;
        QStringList logged;
        connect(backend, &CDataBackend::log, &context, [&logged](const QString &line) { logged << line; });
        bool namedBeforeFlash = false;
        QMetaObject::Connection once = connect(backend, &CDataBackend::firmwareUpdateProgress, &context, [&] {
            disconnect(once);
            const QStringList files = temporaryParameterFiles();
            namedBeforeFlash = files.size() == 1
                               && logged.join('\n').contains(QDir(QDir::tempPath()).filePath(files.first()));
            std::printf("FLASHING\n");
            std::fflush(stdout);
        });
        BoxClicker boxes;
        child<QPushButton>("pb_fw_update")->click();
        const int code = QApplication::exec();
        // Gone before its close's fallback exit could end the process.
        const bool closed = !window->isVisible();
        window.reset();
        for (const QString &line : qAsConst(logged))
            std::printf("%s\n", qPrintable(line));
        QCOMPARE(code, 0);
        QVERIFY(closed);
        QVERIFY(namedBeforeFlash);
    }

private slots:
    void initTestCase()
    {
        // The update keeps its parameter file in the system's temporary folder: our own.
        QVERIFY(tempRoot.isValid());
        qputenv("TMPDIR", tempRoot.path().toLocal8Bit());
    }

    void init()
    {
        GuiTest::clearSettings();
        store(SettingsTool, Language, QStringLiteral("english"));
    }

    void cleanup()
    {
        if (window) {
            CDataBackend *backend = CDataBackend::instance();
            backend->deactivateDevice();
            // Also a link that never came up (the Bluetooth row) is taken down.
            backend->closeInterface();
        }
        window.reset();
        GuiTest::setLanguage(QString());
        QDir firmware(QCoreApplication::applicationDirPath() + QStringLiteral("/firmware"));
        for (const QString &file : firmware.entryList(QDir::Files))
            firmware.remove(file);
    }

    void offlineSelection()
    {
        open();
        TableDialogAnswer *answer = nullptr;
        loadOffline(&answer);
        std::unique_ptr<TableDialogAnswer> owner(answer);
        QCOMPARE(answer->title, QStringLiteral("Manual Device Selection"));
        QCOMPARE(answer->headers, (QStringList{"Name", "Parameter version", "Order number"}));
        QVERIFY(answer->rows.contains(QStringList{DeviceName, "1.05", "462001XX"}));

        QCOMPARE(tabNames(), expectedTabs());
        QCOMPARE(tabWidget()->currentIndex(), 0);
        QCOMPARE(storedLastDevices(), (QList<QStringList>{{DeviceName, "1.05", "462001XX", "", "", "0"}}));
        QVERIFY(child<QPushButton>("pb_delete_device")->isEnabled());
        QCOMPARE(child<QLabel>("dl")->text().contains(DeviceName), true);

        tabWidget()->setCurrentIndex(tabNames().indexOf("Tab_Parameter"));
        GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwidget_parameter_tab_%1")
                                                  .arg(PluginFront ? "front" : PluginBound ? "nofront" : "noplugin"));
        if (PluginBound) {
            tabWidget()->setCurrentIndex(tabWidget()->count() - 1);
            GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwidget_plugin_tab_%1").arg(PluginFront ? "front" : "nofront"));
        }

        // Reset with Yes: the welcome page again, no tabs.
        DialogAnswerer reset;
        reset.button(QDialogButtonBox::Yes);
        child<QPushButton>("pb_delete_device")->click();
        QVERIFY2(reset.done(), qPrintable(reset.error()));
        QCOMPARE(reset.last().title, QStringLiteral("Reset Devices"));
        QCOMPARE(pages()->currentIndex(), 0);
        QCOMPARE(tabWidget()->count(), 0);
        QVERIFY(!CDataBackend::instance()->isDeviceActive());
    }

    void frontFollowsTabs()
    {
        if (!PluginFront)
            QSKIP("needs the plug-in with a front");
        open();
        loadOffline();
        QPointer<QWidget> front = CDataBackend::instance()->deviceFront();
        QVERIFY(front);
        for (int i = 0; i < tabWidget()->count(); ++i) {
            tabWidget()->setCurrentIndex(i);
            auto *current = qobject_cast<CTabWidget *>(tabWidget()->widget(i));
            QCOMPARE(frontsOf(current), QList<QWidget *>{front.data()});
            const bool process = current->objectName().contains("PabOut");
            QCOMPARE(current->findChild<QScrollArea *>("scrollArea_front")->isVisibleTo(current), !process);
            for (CTabWidget *other : window->findChildren<CTabWidget *>()) {
                if (other != current)
                    QVERIFY(frontsOf(other).isEmpty());
            }
        }
        QCOMPARE(typed<CDefaultFront>(window.get()).size(), 0);
        // The front goes with the tabs; the next activation gets a new one.
        CDataBackend::instance()->deactivateDevice();
        QVERIFY(!front);
        loadOffline();
        QVERIFY(CDataBackend::instance()->deviceFront());
        QCOMPARE(frontsOf(tab("Tab_DeviceInfo")), QList<QWidget *>{CDataBackend::instance()->deviceFront()});
    }

    void defaultFrontNotPiled()
    {
        if (PluginFront)
            QSKIP("needs a binding without front");
        open();
        loadOffline();
        for (int i = 0; i < 20; ++i)
            tabWidget()->setCurrentIndex(i % tabWidget()->count());
        const QList<CDefaultFront *> fronts = window->findChildren<CDefaultFront *>();
        QCOMPARE(fronts.size(), 1);
        QCOMPARE(fronts.first()->findChild<QLabel *>()->text().isEmpty(), false);
        QCOMPARE(frontsOf(qobject_cast<CTabWidget *>(tabWidget()->currentWidget())),
                 QList<QWidget *>{fronts.first()});
    }

    void pluginBarsFollowTabs()
    {
        if (!PluginBound)
            QSKIP("needs a plug-in");
        store(SettingsDevice, StatusZyklus, 2500);
        open();
        loadOffline();
        CTabWidget *pluginTab = tab("Tab_TestPluginPage");
        QVERIFY(pluginTab);
        QCOMPARE(pluginTab->caption(), QStringLiteral("TestPluginPage"));
        const QList<CButtonBar *> bars = typed<CButtonBar>(pluginTab);
        QCOMPARE(bars.size(), 1);
        CPushButton *button = bars.first()->button(CPushButton::BUTTON_READ_CYCLIC);
        pluginTab->setConnected(true);
        QVERIFY(button->isEnabled());
        button->click();
        auto *timer = bars.first()->findChild<QTimer *>();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 2500);
        button->click();
        // A cycle the settings dialog does not offer runs at the 1000 ms the dialog shows.
        store(SettingsDevice, StatusZyklus, 0);
        window->hide();
        window->show();
        pluginTab->setConnected(true);
        button->click();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        button->click();
        pluginTab->setConnected(false);
        QVERIFY(!button->isEnabled());
    }

    // Serial line settings the settings dialog does not offer: the port opens with what the
    // dialog shows for them.
    void garbageSerialSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("Baudrate abc") << Baudrate << "abc";
        QTest::newRow("Baudrate 115201") << Baudrate << "115201";
        QTest::newRow("DataBits abc") << DataBits << "abc";
        QTest::newRow("DataBits 9") << DataBits << "9";
        QTest::newRow("StopBits abc") << StopBits << "abc";
        QTest::newRow("StopBits 0") << StopBits << "0";
        QTest::newRow("FlowControl 7") << FlowControl << "7";
    }
    void garbageSerialSettings()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        store(SettingsInterface, SerialPort, pty.devPath());
        // A pty takes no parity.
        store(SettingsInterface, Parity, 0);
        store(SettingsInterface, key, value);
        open();
        child<QPushButton>("pb_connect")->click();
        QVERIFY(CDataBackend::instance()->isConnected());
        auto *port = CDataBackend::instance()->findChild<QSerialPort *>();
        QVERIFY(port);
        QCOMPARE(int(port->baudRate()), 115200);
        QCOMPARE(int(port->dataBits()), int(QSerialPort::Data8));
        QCOMPARE(int(port->stopBits()), int(QSerialPort::OneStop));
        QCOMPARE(int(port->flowControl()), int(QSerialPort::NoFlowControl));
    }

    // An interface that does not open is told with its own caption; the header stays closed.
    void connectionMessages_data()
    {
        QTest::addColumn<int>("interfaceType");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("serial port missing") << 0 << QStringLiteral("missing-tty") << QStringLiteral("Open Serial Port")
                                             << QStringLiteral("Could not connect serial interface!");
        QTest::newRow("no IP address") << 2 << QString() << QStringLiteral("Open TCP Connection")
                                       << QStringLiteral("No IP address specified!");
        // The reader's service is not there: its socket is named elsewhere.
        QTest::newRow("no NFC service") << 3 << QString() << QStringLiteral("Open NFC Connection")
                                        << QStringLiteral("Could not connect nfc interface!");
    }
    void connectionMessages()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(int, interfaceType);
        QFETCH(QString, port);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QByteArray socket = qgetenv("PCSCLITE_CSOCK_NAME");
        qputenv("PCSCLITE_CSOCK_NAME", QFile::encodeName(dir.filePath(QStringLiteral("no-pcscd.comm"))));
        store(SettingsInterface, Protocol, interfaceType == 3 ? 2 : interfaceType == 2 ? 1 : 0);
        store(SettingsInterface, Interface, interfaceType);
        store(SettingsInterface, interfaceType == 0 ? SerialPort : TcpPort, port.isEmpty() ? port : dir.filePath(port));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        // The reader's own failure comes first, from the backend.
        if (interfaceType == 3)
            answerer.button(QDialogButtonBox::Ok);
        // The reader opens as the window loads its settings; the others with the button.
        open();
        if (interfaceType != 3)
            child<QPushButton>("pb_connect")->click();
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done() || !answerer.error().isEmpty(), qPrintable(answerer.error()), 10000);
        if (socket.isNull())
            qunsetenv("PCSCLITE_CSOCK_NAME");
        else
            qputenv("PCSCLITE_CSOCK_NAME", socket);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, title);
        QCOMPARE(answerer.last().text, text);
        QVERIFY(!CDataBackend::instance()->isConnected());
        QVERIFY(!child<QPushButton>("pb_connect")->isChecked());
    }

    void tabTextsFollowLanguage()
    {
        open();
        loadOffline();
        const int info = tabNames().indexOf("Tab_DeviceInfo");
        QCOMPARE(tabWidget()->tabText(info), QStringLiteral("Device information"));
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        window->hide();
        window->show();
        QTRY_COMPARE(tabWidget()->tabText(info), QStringLiteral("Geräteinformation"));
        QCOMPARE(tabWidget()->tabText(tabNames().indexOf("Tab_Setup")), QStringLiteral("Setup"));
        store(SettingsTool, Language, QStringLiteral("english"));
        window->hide();
        window->show();
        QTRY_COMPARE(tabWidget()->tabText(info), QStringLiteral("Device information"));
    }

    // A device that only the fallback plug-in serves gets its model tabs, its error-log tab
    // (once the page exists) and the default front.
    void unknownDeviceFallback()
    {
        if (!PluginFront)
            QSKIP("the fallback plug-in is staged with the plug-in front");
        open();
        auto *answer = new TableDialogAnswer(QStringLiteral("Unknown"));
        std::unique_ptr<TableDialogAnswer> owner(answer);
        child<QPushButton>("pb_selection")->click();
        QVERIFY(answer->done);
        QTRY_COMPARE(pages()->currentIndex(), 1);
        QVERIFY(CDataBackend::instance()->activePlugin());
        const QStringList expected{"Tab_DeviceInfo", "Tab_Parameter", "Tab_ErrorLogWidget"};
        QCOMPARE(tabNames(), expected);
        const QList<CDefaultFront *> fronts = window->findChildren<CDefaultFront *>();
        QCOMPARE(fronts.size(), 1);
        QCOMPARE(frontsOf(tab("Tab_DeviceInfo")), QList<QWidget *>{fronts.first()});
    }

    // The kit's store defaults: an empty store shows the defaults and an empty table.
    void emptyStoreDefaults()
    {
        open();
        auto *table = child<QTableWidget>("tw_last_devices");
        QCOMPARE(table->rowCount(), 8);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 5; ++c)
                QVERIFY(!table->item(r, c) || table->item(r, c)->text().isEmpty());
        }
        QCOMPARE(child<QLabel>("al")->text(), QStringLiteral("Device address: 1"));
        QVERIFY(!child<QPushButton>("pb_load_and_connect")->isEnabled());
        QVERIFY(!child<QPushButton>("pb_load_offline")->isEnabled());
    }

    // Eight stored devices fill the table; every row and header is in full view at the
    // window's default size.
    void lastDevicesEightRows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << "english";
        QTest::newRow("deutsch") << "deutsch";
    }

    void lastDevicesEightRows()
    {
        QFETCH(QString, language);
        store(SettingsTool, Language, language);
        QList<QStringList> rows;
        for (int i = 0; i < 8; ++i)
            rows << QStringList{QStringLiteral("Device %1").arg(i), "1.05", QStringLiteral("4620%1XX").arg(i), QString::number(i + 1),
                                "127.0.0.1:502", "2"};
        storeLastDevices(rows);
        open();
        // The form's size, which the first start keeps where the screen holds it (the test
        // platform's screen is smaller): it fits a 1024 pixel screen in either language.
        window->resize(1024, 680);
        QCOMPARE(window->width(), 1024);
        GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwidget_last_devices_%1").arg(language.left(2)));
        auto *table = child<QTableWidget>("tw_last_devices");
        for (int r = 0; r < 8; ++r) {
            QCOMPARE(table->item(r, 0)->text(), QStringLiteral("Device %1").arg(r));
            const QRect rect = table->visualRect(table->model()->index(r, 4)) | table->visualRect(table->model()->index(r, 0));
            QVERIFY2(table->viewport()->rect().contains(rect), qPrintable(QString::number(r)));
        }
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        QHeaderView *header = table->horizontalHeader();
        for (int c = 0; c < 5; ++c) {
            const QString text = table->horizontalHeaderItem(c)->text();
            const int needed = QFontMetrics(table->horizontalHeaderItem(c)->font()).horizontalAdvance(text);
            QVERIFY2(header->sectionSize(c) >= needed, qPrintable(text));
        }

        // A click on a row enables the buttons that fit it.
        table->setCurrentCell(2, 0);
        table->selectRow(2);
        QVERIFY(child<QPushButton>("pb_load_and_connect")->isEnabled());
        QVERIFY(child<QPushButton>("pb_load_offline")->isEnabled());
    }

    // A ninth device pushes the oldest row out; a known device moves to the top.
    void ninthDeviceDropsOldest()
    {
        QList<QStringList> rows;
        for (int i = 0; i < 8; ++i)
            rows << QStringList{QStringLiteral("Device %1").arg(i), "1.05", QStringLiteral("4620%1XX").arg(i), "", "", "0"};
        storeLastDevices(rows);
        open();
        loadOffline();
        const QList<QStringList> after = storedLastDevices();
        QCOMPARE(after.size(), 8);
        QCOMPARE(after.first(), (QStringList{DeviceName, "1.05", "462001XX", "", "", "0"}));
        QCOMPARE(after.mid(1), rows.mid(0, 7));
        QCOMPARE(child<QTableWidget>("tw_last_devices")->item(0, 0)->text(), DeviceName);
        CDataBackend::instance()->deactivateDevice();
        loadOffline();
        QCOMPARE(storedLastDevices(), after);
    }

    // An empty table row cannot be selected and leaves both load buttons off.
    void emptyRowNotSelectable()
    {
        storeLastDevices({{DeviceName, "1.05", "462001XX", "", "", "0"}});
        open();
        auto *table = child<QTableWidget>("tw_last_devices");
        table->setCurrentCell(0, 0);
        table->selectRow(0);
        QVERIFY(child<QPushButton>("pb_load_offline")->isEnabled());
        // Offline row: no address, so no "load and connect".
        QVERIFY(!child<QPushButton>("pb_load_and_connect")->isEnabled());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(3, 1)).center());
        QVERIFY(table->selectedItems().isEmpty());
        QVERIFY(!child<QPushButton>("pb_load_offline")->isEnabled());
        QVERIFY(!child<QPushButton>("pb_load_and_connect")->isEnabled());
        // The offline row loads the device without a connection.
        table->setCurrentCell(0, 0);
        table->selectRow(0);
        child<QPushButton>("pb_load_offline")->click();
        QTRY_COMPARE(pages()->currentIndex(), 1);
        QVERIFY(!CDataBackend::instance()->isConnected());
    }

    // A Bluetooth row restores its own bridge from the port text before connecting.
    void bluetoothRowRestoresBridge()
    {
        storeLastDevices({{DeviceName, "1.05", "462001XX", "1", "Bridge,Name,00:11:22:33:44:55,7936", "1"}});
        store(SettingsInterface, WirelessDeviceName, QStringLiteral("Other"));
        store(SettingsInterface, WirelessDeviceUuid, QStringLiteral("66:77:88:99:AA:BB"));
        store(SettingsInterface, WirelessDeviceClass, QStringLiteral("0"));
        open();
        auto *table = child<QTableWidget>("tw_last_devices");
        table->setCurrentCell(0, 0);
        table->selectRow(0);
        QVERIFY(child<QPushButton>("pb_load_and_connect")->isEnabled());
        // No adapter on this machine: the connection fails with its message.
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        child<QPushButton>("pb_load_and_connect")->click();
        QCOMPARE(stored(SettingsInterface, Interface).toInt(), 1);
        QCOMPARE(stored(SettingsInterface, Protocol).toInt(), 0);
        QCOMPARE(stored(SettingsInterface, WirelessDeviceName).toString(), QStringLiteral("Bridge,Name"));
        QCOMPARE(stored(SettingsInterface, WirelessDeviceUuid).toString(), QStringLiteral("00:11:22:33:44:55"));
        QCOMPARE(stored(SettingsInterface, WirelessDeviceClass).toString(), QStringLiteral("7936"));
        QTRY_COMPARE(pages()->currentIndex(), 1);
    }

    void scanDevice_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("serial pty") << true;
    }

    void scanDevice()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        // The serial number 123456 in the identification registers.
        QVERIFY2(startDevice(device, {"--set", "1028=57920", "--set", "1029=1"}), qPrintable(device.errorString()));
        open();
        connectAndScan();
        QCOMPARE(tabNames(), expectedTabs());
        auto *info = CDataBackend::instance()->findChild<CTreeModel *>(QStringLiteral("DeviceInfo"));
        CItem *serialNumber = nullptr;
        for (CItem *item : info->findChildren<CItem *>()) {
            if (item->objectName().contains(QLatin1String("Seriennummer")))
                serialNumber = item;
        }
        QVERIFY(serialNumber);
        QTRY_COMPARE_WITH_TIMEOUT(serialNumber->toValueString(), QStringLiteral("123456"), 10000);
        // The number as the device information tab shows it.
        auto *view = tab("Tab_DeviceInfo")->findChild<QTreeView *>();
        QVERIFY(view);
        const QModelIndexList shown = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                            QStringLiteral("123456"), 1,
                                                            Qt::MatchRecursive | Qt::MatchExactly);
        QVERIFY(!shown.isEmpty() || view->model()->columnCount() > 1);

        const QString port = device.portName();
        QCOMPARE(storedLastDevices().first(), (QStringList{DeviceName, "1.05", "462001XX", "1", port, serial ? "0" : "2"}));
        if (!serial)
            GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwidget_scanned_en"));

        // Scan with a device active asks first; No keeps it.
        {
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::No);
            child<QPushButton>("pb_scan")->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(answerer.last().title, QStringLiteral("Scan Devices"));
            QCOMPARE(answerer.last().text, QStringLiteral("Are you sure?\nAll current data will be lost!"));
            QCOMPARE(pages()->currentIndex(), 1);
        }

        // Away from the device, then back through the last-devices row.
        CDataBackend::instance()->deactivateDevice();
        child<QPushButton>("pb_connect")->click();
        QVERIFY(!CDataBackend::instance()->isConnected());
        store(SettingsInterface, TcpPort, QStringLiteral("127.0.0.1:1"));
        store(SettingsInterface, SerialPort, QStringLiteral("/dev/null"));
        auto *table = child<QTableWidget>("tw_last_devices");
        table->setCurrentCell(0, 0);
        table->selectRow(0);
        QVERIFY(child<QPushButton>("pb_load_and_connect")->isEnabled());
        child<QPushButton>("pb_load_and_connect")->click();
        QVERIFY(CDataBackend::instance()->isConnected());
        QVERIFY(child<QPushButton>("pb_connect")->isChecked());
        QCOMPARE(stored(SettingsInterface, serial ? SerialPort : TcpPort).toString(), port);
        QTRY_COMPARE_WITH_TIMEOUT(pages()->currentIndex(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(CDataBackend::instance()->findChild<CTreeModel *>(QStringLiteral("Parameter"))->isValid(), 20000);
    }

    void firmwareOffer_data()
    {
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<bool>("files");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.50 is newer than 1.12")
            << "1.12" << true << "Automatic Firmware Update" << "Use file fw_1_50.bin. Update firmware from version 1.12 to version 1.50?";
        QTest::newRow("1.6 installed") << "1.6" << true << "Firmware Update" << "Latest Version of Firmware installed. (Version: 1.6)";
        QTest::newRow("no firmware file") << "1.12" << false << "Firmware Update" << "No valid Firmware found!";
    }

    // Offers and refusals: nothing is flashed, and only the user's own start opens anything.
    void firmwareOffer()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(QString, deviceVersion);
        QFETCH(bool, files);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QVERIFY(!files || !makeFirmware(firmwareFolder() + "/fw_1_50.bin", "1.50").isEmpty());
        QVERIFY(!files || !makeFirmware(firmwareFolder() + "/fw_1_12.bin", "1.12").isEmpty());
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--revision", "V" + deviceVersion}), qPrintable(device.errorString()));
        open();
        child<QPushButton>("pb_connect")->click();
        QVERIFY(child<QPushButton>("pb_fw_update")->isEnabled());
        QSignalSpy log(CDataBackend::instance(), SIGNAL(log(QString)));
        {
            DialogAnswerer answerer;
            answerer.button(title == "Firmware Update" ? QDialogButtonBox::Ok : QDialogButtonBox::No);
            child<QPushButton>("pb_fw_update")->click();
            // The offer follows the device's identification reply.
            QTRY_VERIFY2_WITH_TIMEOUT(answerer.done() || !answerer.error().isEmpty(), qPrintable(answerer.error()), 10000);
            QVERIFY2(answerer.error().isEmpty(), qPrintable(answerer.error()));
            QCOMPARE(answerer.last().title, title);
            QCOMPARE(answerer.last().text, text);
        }
        // No to the offer writes nothing to the log; a message is logged.
        bool logged = false;
        for (const QList<QVariant> &line : log)
            logged = logged || line.at(0).toString().endsWith(text);
        QCOMPARE(logged, title == "Firmware Update");
        // An identification read that the user did not start opens nothing.
        QSignalSpy read(CDataBackend::instance(), SIGNAL(deviceIdRead(QString,QString)));
        CDataBackend::instance()->readDid();
        QVERIFY(read.wait(5000));
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The automatic update through the header button and the manual one through the menu, of
    // a device whose flash resets its parameters: flashed, parameters back before the one
    // final message, no abort at the end, the window kept open while it runs.
    void firmwareUpdate_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("question");
        QTest::newRow("automatic") << false << "Use file fw_1_50.bin. Update firmware from version 1.12 to version 1.50?";
        QTest::newRow("manual") << true << "Use file fw_1_50.bin. Update firmware to version 1.50?";
    }
    void firmwareUpdate()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(bool, manual);
        QFETCH(QString, question);
        const QString file = makeFirmware(firmwareFolder() + "/fw_1_50.bin", "1.50");
        QVERIFY(!file.isEmpty());
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        const QStringList options = ChangedParameters + UnnamedValues
                                    + QStringList{"--revision", "V1.12", "--flash-resets-parameters", "--image",
                                                  dir.filePath("image.bin"), "--dump", dir.filePath("after.json"),
                                                  "--dump-at-bootloader", dir.filePath("before.json")};
        QVERIFY2(startDevice(device, options), qPrintable(device.errorString()));
        open();
        connectAndScan();

        CDataBackend *backend = CDataBackend::instance();
        QSignalSpy finished(backend, SIGNAL(firmwareUpdateFinished(int)));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        QSignalSpy acks(backend, SIGNAL(deviceAckResponse()));
        bool closeRefused = false;
        int afterFinish = -1;
        int acksAtFinish = -1;
        // The handlers read this function's locals: they go with it.
        QObject context;
        QMetaObject::Connection once = connect(backend, &CDataBackend::firmwareUpdateProgress, &context, [&] {
            disconnect(once);
            closeRefused = !window->close() && window->isVisible();
        });
        connect(backend, &CDataBackend::firmwareUpdateFinished, &context, [&] {
            afterFinish = log.count();
            acksAtFinish = acks.count();
        });
        BoxClicker boxes;
        boxes.stamp = [&] { return acks.count() - acksAtFinish; };
        std::unique_ptr<DialogAnswerer> choice;
        if (manual) {
            choice = std::make_unique<DialogAnswerer>();
            choice->file(file);
            child<QAction>("actionManual_Firmware_Update")->trigger();
        } else {
            QVERIFY(child<QPushButton>("pb_fw_update")->isEnabled());
            child<QPushButton>("pb_fw_update")->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 3, 20000);
        if (choice)
            QVERIFY2(choice->done(), qPrintable(choice->error()));
        QCOMPARE(boxes.seen.at(0).at(1), question);
        QCOMPARE(boxes.seen.at(1), (QStringList{"Firmware Update", "Firmware update is running, please wait!"}));
        // The final message only once every block of the write-back was acknowledged.
        QVERIFY2(boxes.stamps.at(2) >= 5, qPrintable(QString::number(boxes.stamps.at(2))));
        QVERIFY(closeRefused);
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        for (int i = qMax(afterFinish, 0); i < log.count(); ++i)
            QVERIFY2(!log.at(i).at(0).toString().contains("Abort Firmware Update"), qPrintable(log.at(i).at(0).toString()));
        QVERIFY(temporaryParameterFiles().isEmpty());
        QVERIFY(window->findChildren<QDialog *>().isEmpty() || !window->findChild<QDialog *>()->isVisible());
        QVERIFY(window->isVisible());

        CDataBackend::instance()->closeInterface();
        device.stop();
        QCOMPARE(TestEnv::readFile(dir.filePath("image.bin")), TestEnv::readFile(file));
        const QJsonObject before =
            QJsonDocument::fromJson(TestEnv::readFile(dir.filePath("before.json"))).object().value("registers").toObject();
        const QJsonObject after =
            QJsonDocument::fromJson(TestEnv::readFile(dir.filePath("after.json"))).object().value("registers").toObject();
        for (const char *address : {"4096", "4097", "4100", "4101", "4112", "4113", "4144"})
            QCOMPARE(after.value(address).toInt(), before.value(address).toInt());
        QCOMPARE(after.value("4096").toInt(), 1350);
        QCOMPARE(after.value("4100").toInt(), 1250);
        QCOMPARE(after.value("4112").toInt(), 7);
        QCOMPARE(after.value("4144").toInt(), 5);
        QCOMPARE(after.value("4097").toInt(), 1500);
        QCOMPARE(boxes.seen.at(2), (QStringList{"Firmware Update", "Firmware update successful.\n"
                                                                   "The parameters were written back to the device."}));
    }

    // A failed update ends in one message that says why: a parameter save without answer
    // (nothing flashed), a link lost while flashing or while writing back (cause and kept file
    // together; the lost-link notice is no box of its own then).
    void failedUpdateToldOnce_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        const QStringList unanswered{"--ignore-address", "4128"};
        const QStringList unsaved{"Could not read parameter of connected device!", "Nothing was flashed."};
        QTest::newRow("save unanswered, TCP") << false << unanswered << QString() << "english" << unsaved;
        QTest::newRow("save unanswered, pty") << true << unanswered << QString() << "english" << unsaved;
        const QStringList lostWhileFlashing{"Firmware update aborted!", "The connection to %1 was lost during the update.",
                                            "The parameters read before the update are kept in:\n'%1'"};
        QTest::newRow("link lost while flashing") << false << QStringList() << "flash" << "english" << lostWhileFlashing;
        QTest::newRow("line hung up while flashing, pty") << true << QStringList() << "flash" << "english" << lostWhileFlashing;
        // The second block's answer never comes, so the write-back is under way when the device goes.
        QTest::newRow("link lost while writing back, German")
            << false << QStringList{"--drop-write", "4112"} << "write-back" << "deutsch"
            << QStringList{"Could not write parameter back to device!",
                           "The connection to %1 was lost during the update.",
                           "The firmware was flashed, but the parameters were not written back.",
                           "The parameters read before the update are kept in:\n'%1'"};
        // A block of the firmware goes unanswered midway: the cause, the incomplete firmware
        // and what to do next. Small blocks, so that the image has a sixth one.
        QTest::newRow("block lost while flashing")
            << false << QStringList{"--drop-block", "5", "--block-size", "64"} << "block" << "english"
            << QStringList{"Firmware update aborted!", "No answer from device",
                           "The firmware was not completely written: the device waits in its bootloader. "
                           "Start the update again.",
                           "The parameters read before the update are kept in:\n'%1'"};
    }
    void failedUpdateToldOnce()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(bool, serial);
        QFETCH(QStringList, options);
        QFETCH(QString, stopAt);
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        store(SettingsTool, Language, language);
        QVERIFY(!makeFirmware(firmwareFolder() + "/fw_1_50.bin", "1.50").isEmpty());
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(startDevice(device, options + QStringList{"--revision", "V1.12"}), qPrintable(device.errorString()));
        open();
        window->resize(1024, 680);
        const QString title = QCoreApplication::translate("CUpdateProcess", "Firmware Update");
        QVERIFY(language == "english" || title != "Firmware Update");
        const QString shot = QStringLiteral("mainwindow_update_failed_%1_%2%3").arg(stopAt, language.left(2), serial ? "_pty" : "");
        BoxClicker boxes;
        boxes.before = [&](CMessageBox *box) {
            if (!stopAt.isEmpty() && box->windowTitle() == title)
                GuiTest::saveScreenshot(box, shot);
        };
        CDataBackend *backend = CDataBackend::instance();
        if (stopAt.isEmpty()) {
            // The block without answer leaves the parameters incomplete; the pages open all the same.
            child<QPushButton>("pb_connect")->click();
            child<QPushButton>("pb_scan")->click();
            QTRY_COMPARE_WITH_TIMEOUT(pages()->currentIndex(), 1, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!backend->findChild<CProtocolMaster *>()->hasPendingUserRequest(), 30000);
        } else {
            connectAndScan();
        }

        const QString port = backend->portName();
        QObject context;
        bool flashed = false;
        connect(backend, &CDataBackend::firmwareUpdateFinished, &context, [&](int result) { flashed = result == 1; });
        const auto stopDevice = [&] { QTimer::singleShot(0, &context, [&device] { device.stop(); }); };
        QMetaObject::Connection once;
        if (stopAt == "flash") {
            once = connect(backend, &CDataBackend::firmwareUpdateProgress, &context, [&] {
                disconnect(once);
                stopDevice();
            });
        } else if (stopAt == "write-back") {
            once = connect(backend, &CDataBackend::deviceAckResponse, &context, [&] {
                if (!flashed)
                    return;
                disconnect(once);
                stopDevice();
            });
        }
        const int before = boxes.seen.size();
        const auto updateBoxes = [&] {
            QList<QStringList> found;
            for (const QStringList &box : qAsConst(boxes.seen))
                found += box.at(0) == title ? QList<QStringList>{box} : QList<QStringList>();
            return found;
        };
        child<QPushButton>("pb_fw_update")->click();
        QTRY_COMPARE_WITH_TIMEOUT(updateBoxes().size(), 1, 60000);
        auto *mainWidget = window->findChild<CMainWidget *>();
        QTRY_VERIFY(!mainWidget->isUpdateRunning());
        const QString text = updateBoxes().first().at(1);
        for (const QString &source : qAsConst(texts)) {
            const QString part = QCoreApplication::translate("CUpdateProcess", qPrintable(source)).section("%1", 0, 0);
            QVERIFY2(text.contains(part), qPrintable(text + " | " + part));
        }
        const QStringList kept = temporaryParameterFiles();
        for (const QString &file : kept)
            QFile::remove(QDir(QDir::tempPath()).filePath(file));
        // The offer and the one message: the lost link or the unanswered request is told in it,
        // not in a box of its own.
        QCOMPARE(boxes.seen.size() - before, 2);
        if (stopAt.isEmpty()) {
            QVERIFY(kept.isEmpty());
            return;
        }
        // The lost link is named by its port.
        if (stopAt != "block")
            QVERIFY2(text.contains(port), qPrintable(text));
        QCOMPARE(kept.size(), 1);
        QVERIFY2(text.contains(kept.first()), qPrintable(text));
    }

    // The link goes while the update's question is open: Yes starts nothing, and says so once.
    void updateAfterLinkLost_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }
    void updateAfterLinkLost()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QFETCH(bool, serial);
        QVERIFY(!makeFirmware(firmwareFolder() + "/fw_1_50.bin", "1.50").isEmpty());
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(startDevice(device, {"--revision", "V1.12"}), qPrintable(device.errorString()));
        open();
        child<QPushButton>("pb_connect")->click();
        CDataBackend *backend = CDataBackend::instance();
        QSignalSpy log(backend, SIGNAL(log(QString)));
        BoxClicker boxes;
        const QString question = QStringLiteral("Automatic Firmware Update");
        bool stopped = false;
        boxes.ready = [&](CMessageBox *box) {
            if (box->windowTitle() != question)
                return true;
            if (!stopped)
                device.stop();
            stopped = true;
            // A TCP link is being restored; a hung-up serial line is closed (with its own notice).
            return serial ? !backend->isConnected() : backend->isLinkLost();
        };
        child<QPushButton>("pb_fw_update")->click();
        const QString notice = QStringLiteral("The firmware update was not started: there is no connection to the device.");
        QTRY_VERIFY_WITH_TIMEOUT(boxes.seen.contains(QStringList{"Firmware Update", notice}), 15000);
        int updateBoxes = 0;
        for (const QStringList &box : qAsConst(boxes.seen))
            updateBoxes += box.at(0) == question || box.at(0) == "Firmware Update";
        QCOMPARE(updateBoxes, 2);
        QCOMPARE(boxes.seen.size(), serial ? 3 : 2);
        bool logged = false;
        for (const QList<QVariant> &line : log)
            logged = logged || line.at(0).toString().endsWith(notice);
        QVERIFY(logged);
        QVERIFY(temporaryParameterFiles().isEmpty());
    }

    // SIGTERM while the firmware blocks go out: a child process running the main window as
    // the program does aborts the update and ends cleanly; the parameters read before stay
    // in their named file, whose path the log gave before the flash.
    void endDuringUpdate()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        const QString childPort = qEnvironmentVariable("KELVARA_UPDATE_CHILD_PORT");
        if (!childPort.isEmpty()) {
            runUpdateUntilEnded(childPort);
            return;
        }
        // Some twenty blocks: the flash is still under way when the signal comes.
        QVERIFY(!makeFirmware(firmwareFolder() + "/fw_1_50.bin", "1.50", 4000).isEmpty());
        QTemporaryDir dir;
        QTemporaryDir home;
        QTemporaryDir temp;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), ChangedParameters + QStringList{"--revision", "V1.12"}, 200),
                 qPrintable(device.errorString()));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("KELVARA_UPDATE_CHILD_PORT", device.portName());
        env.insert("KELVARA_UPDATE_CHILD_TMP", temp.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(), {"endDuringUpdate"});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += program.readAll()).contains("FLASHING"), output.constData(), 90000);
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY2(program.waitForFinished(30000), output.constData());
        output += program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());
        const QStringList kept = QDir(temp.path()).entryList({"KelvaraControls_TempPara*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString path = QDir(temp.path()).filePath(kept.first());
        QVERIFY(TestEnv::readFile(path).contains("Vorwarnung_Grenzwert"));
        QVERIFY2(output.contains(path.toUtf8()), output.constData());
    }

    // The manual dialog asks again after an invalid file and keeps the folder of a valid one.
    void manualFirmwareFile()
    {
        if (!PluginFront)
            QSKIP("runs once, in the suite with the plug-in front");
        QTemporaryDir elsewhere;
        const QString valid = makeFirmware(elsewhere.filePath("fw_1_50.bin"), "1.50");
        QVERIFY(!valid.isEmpty());
        QFile invalid(elsewhere.filePath("other.bin"));
        QVERIFY(invalid.open(QIODevice::WriteOnly));
        invalid.write(QByteArray(64, 'x'));
        invalid.close();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--revision", "V1.12"}), qPrintable(device.errorString()));
        open();
        child<QPushButton>("pb_connect")->click();
        // The dialog opens in the firmware folder; both files are picked from the other one.
        DialogAnswerer answerer;
        answerer.file(invalid.fileName())
            .button(QDialogButtonBox::Ok)
            .file(valid)
            .button(QDialogButtonBox::No);
        child<QAction>("actionManual_Firmware_Update")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.done() || !answerer.error().isEmpty(), 20000);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const QList<DialogAnswerer::Seen> seen = answerer.seen();
        QCOMPARE(seen.at(0).title, QStringLiteral("Choose Firmware File"));
        QCOMPARE(seen.at(1).text, QStringLiteral("Selected Firmware is invalid! Choose a valid Firmware file!"));
        QCOMPARE(seen.at(3).title, QStringLiteral("Manual Firmware Update"));
        QCOMPARE(seen.at(3).text, QStringLiteral("Use file fw_1_50.bin. Update firmware to version 1.50?"));
        // No: nothing stored.
        QVERIFY(!stored(SettingsTool, UpdatePath).isValid());

        DialogAnswerer again;
        again.file(valid).button(QDialogButtonBox::No);
        child<QAction>("actionManual_Firmware_Update")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(again.done() || !again.error().isEmpty(), 20000);
        QVERIFY2(again.done(), qPrintable(again.error()));
    }

    // A write that the device refuses in part ends in one notice naming the refused blocks,
    // and the send light shows the acknowledged blocks only.
    void refusedWrite_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "english";
        QTest::newRow("German") << "deutsch";
    }
    void refusedWrite()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QFETCH(QString, language);
        store(SettingsTool, Language, language);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--refuse-write", "4096", "--refuse-write", "4112"}), qPrintable(device.errorString()));
        open();
        connectAndScan();
        CPushButton *write = parameterButton(CPushButton::BUTTON_WRITE);
        QVERIFY(write);
        QTRY_VERIFY(write->isEnabled());

        CDataBackend *backend = CDataBackend::instance();
        // Every telegram from here on is a write.
        QVERIFY(idleMaster());
        QSignalSpy acks(backend, SIGNAL(deviceAckResponse()));
        QSignalSpy nacks(backend, SIGNAL(deviceNackResponse()));
        QSignalSpy lights(backend, SIGNAL(dataWritten()));
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, QStringLiteral("mainwindow_write_refused_%1").arg(language.left(2)));
        write->click();
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(acks.size() + nacks.size(), 5, 10000);
        QCOMPARE(nacks.size(), 2);
        QCOMPARE(warnings.size(), 1);
        const QString text = answerer.last().text;
        QVERIFY2(text.contains(QStringLiteral("0x1000")) && text.contains(QStringLiteral("0x1010")), qPrintable(text));
        QCOMPARE(lights.size(), acks.size());
        backend->deactivateDevice();
    }

    // SIGTERM while the blocks of "Write parameter" go out to a slow device: the window closes
    // only once the device has taken the whole set, not with part of it written.
    void signalDuringWrite()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--delay-ms", "300", "--dump", dump}), qPrintable(device.errorString()));
        store(SettingsTool, CommunicationLog, true);
        open();
        connectAndScan();
        CPushButton *write = parameterButton(CPushButton::BUTTON_WRITE);
        QVERIFY(write);
        QTRY_VERIFY(write->isEnabled());
        QVERIFY(idleMaster());
        // One value changed in each of the five blocks, with its register.
        const QList<QPair<QString, int>> changes{{"Grenzwert1_Hysterese", 4097}, {"Sensor_Leitungswiderstand", 4115},
                                                 {"Relais_Verzoegerung", 4130}, {"Anzeige_Sprache", 4145},
                                                 {"Selbsttest_Wochentag", 4178}};
        auto *model = CDataBackend::instance()->findChild<CTreeModel *>(QStringLiteral("Parameter"));
        QList<int> expected;
        for (const auto &change : changes) {
            auto *item = model->findChild<CItem *>(change.first);
            QVERIFY2(item, qPrintable(change.first));
            expected << item->value().toInt() + 1;
            item->setValue(expected.last());
            emit item->valueEdited();
        }
        // The program ends when its window has closed: the connection goes with it.
        struct EndOnHide : QObject
        {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    CDataBackend::instance()->closeInterface();
                return false;
            }
        } endOnHide;
        window->installEventFilter(&endOnHide);
        write->click();
        QTRY_VERIFY_WITH_TIMEOUT(device.receivedFrames().join('\n').contains("01 10 10 00"), 5000);
        ::raise(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        const QString logged = child<QPlainTextEdit>("logOutputWidget")->toPlainText();
        // Gone before its close's fallback exit could end this process; the device with it.
        window.reset();
        CDataBackend::instance()->deactivateDevice();
        device.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        for (int i = 0; i < changes.size(); ++i)
            QVERIFY2(registers.value(QString::number(changes.at(i).second)).toInt() == expected.at(i),
                     qPrintable(changes.at(i).first));
        QVERIFY2(logged.contains(QStringLiteral("A write to the device is under way: the program ends when the device "
                                                "has taken it.")),
                 qPrintable(logged));
    }

    // The device leaves the second block of "Write parameter" unanswered: one notice names the
    // parameters it took and those it did not, and the page marks the values it did not take
    // until they are read from the device again.
    void writeStoppedPartWay()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--drop-write", "4112"}), qPrintable(device.errorString()));
        open();
        connectAndScan();
        CPushButton *write = parameterButton(CPushButton::BUTTON_WRITE);
        QVERIFY(write);
        QTRY_VERIFY(write->isEnabled());
        QVERIFY(idleMaster());
        CDataBackend *backend = CDataBackend::instance();
        auto *model = backend->findChild<CTreeModel *>(QStringLiteral("Parameter"));
        CItem *taken = model->findChild<CItem *>(QStringLiteral("Grenzwert1_Hysterese"));
        CItem *left = model->findChild<CItem *>(QStringLiteral("Sensor_Leitungswiderstand"));
        QVERIFY(taken && left);
        const int deviceValue = left->value().toInt();
        left->setValue(deviceValue + 1);
        emit left->valueEdited();

        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, QStringLiteral("mainwindow_write_stopped"));
        write->click();
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 15000);
        const QString text = answerer.last().text;
        QVERIFY2(text.contains(QStringLiteral("Written to the device: Limit 1 (Limit value, Hysteresis")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Not written to the device: Sensor (Sensor type, Connection, "
                                              "Lead resistance)")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("0x1010")), qPrintable(text));
        QCOMPARE(warnings.size(), 1);

        auto *page = window->findChild<CParameterWidget *>(QStringLiteral("Parameter"));
        auto *view = page->findChild<QTreeView *>();
        auto *delegate = qobject_cast<CTreeItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        QVERIFY(delegate->isUnwritten(valueIndex(model, left)));
        QVERIFY(!delegate->isUnwritten(valueIndex(model, taken)));
        int tab = -1;
        for (int i = 0; i < tabWidget()->count(); ++i) {
            if (tabWidget()->widget(i)->isAncestorOf(page))
                tab = i;
        }
        QVERIFY(tab >= 0);
        tabWidget()->setCurrentIndex(tab);
        for (const QSize &size : {QSize(1024, 680), QSize(1366, 768)}) {
            window->resize(size);
            view->scrollTo(valueIndex(model, left), QAbstractItemView::PositionAtCenter);
            QVERIFY(GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_write_stopped_page_%1").arg(size.width())));
        }
        // The device's own values replace the marked ones.
        parameterButton(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate->isUnwritten(valueIndex(model, left)), 10000);
        QCOMPARE(left->value().toInt(), deviceValue);
        backend->deactivateDevice();
    }

    // The window is closed, or the program told to end, while the device leaves the second
    // block of a write unanswered: the close waits for the write's end and tells what the
    // device did not take in the log, on standard error and at the next start; a box too when
    // the user closed the window.
    void closeDuringStoppedWrite_data()
    {
        QTest::addColumn<bool>("byWindow");
        QTest::newRow("window closed") << true;
        QTest::newRow("SIGTERM") << false;
    }
    void closeDuringStoppedWrite()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QFETCH(bool, byWindow);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device, {"--delay-ms", "300", "--drop-write", "4112"}), qPrintable(device.errorString()));
        store(SettingsTool, CommunicationLog, true);
        open();
        connectAndScan();
        CPushButton *write = parameterButton(CPushButton::BUTTON_WRITE);
        QVERIFY(write);
        QTRY_VERIFY(write->isEnabled());
        QVERIFY(idleMaster());
        struct EndOnHide : QObject
        {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    CDataBackend::instance()->closeInterface();
                return false;
            }
        } endOnHide;
        window->installEventFilter(&endOnHide);
        StandardError standardError;
        DialogAnswerer answerer;
        if (byWindow)
            answerer.button(QDialogButtonBox::Ok, QStringLiteral("mainwindow_close_write_stopped"));
        write->click();
        QTRY_VERIFY_WITH_TIMEOUT(device.receivedFrames().join('\n').contains("01 10 10 00"), 5000);
        if (byWindow)
            QVERIFY(!window->close());
        else
            ::raise(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        const QString logged = child<QPlainTextEdit>("logOutputWidget")->toPlainText();
        // Gone before its close's fallback exit could end this process.
        window.reset();
        CDataBackend::instance()->deactivateDevice();

        const QString notice = stored(SettingsTool, InterruptedWrite).toString();
        QVERIFY2(notice.contains(QStringLiteral("did not take all of it")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("Not written to the device: Sensor (Sensor type")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("Written to the device: Limit 1 (Limit value")), qPrintable(notice));
        QVERIFY2(StandardError::lines().contains(notice), qPrintable(StandardError::lines().join('\n')));
        QVERIFY2(logged.contains(notice), qPrintable(logged));
        if (byWindow) {
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(answerer.seen().size(), 1);
            QCOMPARE(answerer.last().text, notice);
        } else {
            QVERIFY(answerer.seen().isEmpty());
        }
    }

    // The device goes during a write and comes back on its port while the notice of the lost
    // link is open; once the notice is answered, the pages talk to the device as before.
    void linkReturnsDuringNotice()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        const QStringList slow{"--delay-ms", "250"};
        QVERIFY2(startDevice(device, slow), qPrintable(device.errorString()));
        open();
        connectAndScan();
        CPushButton *write = parameterButton(CPushButton::BUTTON_WRITE);
        CPushButton *read = parameterButton(CPushButton::BUTTON_READ);
        QVERIFY(write && read);
        QTRY_VERIFY(write->isEnabled());
        CDataBackend *backend = CDataBackend::instance();
        CProtocolMaster *master = idleMaster();
        QVERIFY(master);

        const QString port = device.tcpPort();
        const QString restored = QCoreApplication::translate("CDataBackend", "Connection to %1 restored.")
                                     .arg(backend->portName());
        QStringList log;
        QObject context;
        connect(backend, &CDataBackend::log, &context, [&log](const QString &line) { log << line; });
        // Keeps the notice open until the device is back and the connection restored.
        QString notice;
        bool restarted = false;
        bool answered = false;
        QTimer driver;
        connect(&driver, &QTimer::timeout, &context, [&] {
            auto *box = qobject_cast<CMessageBox *>(QApplication::activeModalWidget());
            if (!box || answered)
                return;
            if (!restarted) {
                notice = box->text();
                restarted = true;
                QVERIFY2(device.restart(slow + QStringList{"--port", port}), qPrintable(device.errorString()));
                return;
            }
            bool back = false;
            for (const QString &line : qAsConst(log))
                back = back || line.endsWith(restored);
            if (!back)
                return;
            answered = true;
            QAbstractButton *ok = box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
        });
        driver.start(20);
        int sent = 0;
        connect(master, &CProtocolMaster::write, &context, [&sent] { ++sent; });
        write->click();
        QTRY_VERIFY_WITH_TIMEOUT(sent > 0, 5000);
        device.stop();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QVERIFY2(notice.contains(backend->portName()), qPrintable(notice));
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QTRY_VERIFY(read->isEnabled());
        QSignalSpy answers(backend, SIGNAL(dataRead()));
        read->click();
        QVERIFY(answers.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!master->hasPendingUserRequest(), 10000);
        QCOMPARE(pages()->currentIndex(), 1);
    }

    // Another device answers on the port of the one that went: no request of the user's
    // reaches it, and the pages close with one notice that asks for a new scan.
    void otherDeviceReturns_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("silent");
        QTest::newRow("another device") << "english" << false;
        QTest::newRow("another device, German") << "deutsch" << false;
        QTest::newRow("a silent device") << "english" << true;
    }
    void otherDeviceReturns()
    {
#ifndef MAINWIDGET_NO_PLUGIN
        QSKIP("the program's own parameter page: run where no plug-in is bound");
#endif
        QFETCH(QString, language);
        QFETCH(bool, silent);
        store(SettingsTool, Language, language);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startDevice(device), qPrintable(device.errorString()));
        open();
        // The smallest screen the program is used on.
        window->resize(1024, 680);
        connectAndScan();
        CDataBackend *backend = CDataBackend::instance();
        QVERIFY(idleMaster());
        auto *parameter = backend->findChild<CTreeModel *>(QStringLiteral("Parameter"));
        auto *link = backend->findChild<CBaseInterface *>();
        QVERIFY(parameter && link);
        // A write asked for the moment the connection is back, before anything else runs.
        bool writeAsked = false;
        connect(link, &CBaseInterface::linkRestored, parameter, [&writeAsked, parameter] {
            writeAsked = true;
            parameter->writeData();
        });
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        const QString port = device.tcpPort();
        device.stop();
        QTRY_VERIFY_WITH_TIMEOUT(backend->isLinkLost(), 5000);

        QTemporaryDir otherDir;
        SimulatedDevice other(false, otherDir.path());
        const QString served = silent ? QStringLiteral(KELVARA_DESCRIPTION)
                                      : TestEnv::sourcePath("tests/data/plugins/dt4180.xml");
        QStringList options{"--port", port};
        if (silent)
            options << "--silent";
        QVERIFY2(other.start(served, options, 90), qPrintable(other.errorString()));
        QString notice;
        if (silent) {
            // The identification is asked three times before the device counts as gone.
            BoxClicker boxes;
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen.isEmpty(), 20000);
            notice = boxes.seen.first().at(1);
        } else {
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Ok, QStringLiteral("mainwindow_link_other_device_%1").arg(language.left(2)));
            QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 15000);
            notice = answerer.last().text;
        }
        QVERIFY(writeAsked);
        QCOMPARE(notice,
                 QCoreApplication::translate("CDataBackend",
                                             "Connection to %1 restored, but the device '%2' no longer answers "
                                             "there.\nIts pages have been closed; scan for the device again.")
                     .arg(backend->portName(), DeviceName));
        QCOMPARE(pages()->currentIndex(), 0);
        if (!silent)
            GuiTest::saveScreenshot(window.get(), QStringLiteral("mainwindow_link_other_device_closed_%1").arg(language.left(2)));
        QVERIFY(!backend->isDeviceActive());
        QVERIFY(backend->isConnected());
        QVERIFY(child<QPushButton>("pb_scan")->isEnabled());
        QCOMPARE(warnings.size(), 1);
        // Nothing but reads reached the other device: no write (function 0x10) among its frames,
        // after the MBAP header's seven bytes.
        const QList<QByteArray> frames = other.receivedFrames();
        QVERIFY(!frames.isEmpty());
        for (const QByteArray &frame : frames)
            QVERIFY2(frame.split(' ').value(7) != "10", frame.constData());
    }
};

KELVARA_GUI_TEST_MAIN(TestCMainWidget)
#include "tst_cmainwidget.moc"
