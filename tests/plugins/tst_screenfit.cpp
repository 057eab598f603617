/*
 * Checks, for each screen size and device, that the main window fits and that its tree, buttons
 * and device display can be reached. The suite runs at two levels: the outer run keeps one X
 * server per screen width and starts the test again inside it, and an environment variable tells
 * that inner run to do the real work. There a simulated device is connected and scanned through
 * the window's own buttons, then every tab is shown in both languages. Faults are gathered as text
 * and reported together at the end, so one run names them all.
 */
#include "applicationfont.h"
#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cmainwidget.h"
#include "cmainwindow.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "guitest.h"
#include "pluginharness.h"
#include "screenserver.h"
#include "settingskeys.h"
#include "simdevice.h"

#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// Where a widget lies on the screen, and whether all of it is shown: not cut by the screen's
// edge nor by a scroll area around it.
QString notReachable(QWidget *widget, const QRect &free, const QString &what)
{
    // Callers pass findChild results straight in, so null is an expected input and becomes a fault
    // of its own.
    if (!widget)
        return what + QStringLiteral(" missing");
    if (!widget->isVisible())
        return what + QStringLiteral(" hidden");
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    if (!free.contains(global))
        return QStringLiteral("%1 at %2,%3 %4x%5").arg(what).arg(global.x()).arg(global.y()).arg(global.width())
            .arg(global.height());
    // The visible region is what ancestors leave unclipped. A button of 80x24 in a scroll area
    // that shows only its top 10 pixels gives "shows 80x10 of 80x24". Comparing whole rectangles
    // also catches a part cut off at the left or top.
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown != widget->rect())
        return QStringLiteral("%1 shows %2x%3 of %4x%5").arg(what).arg(shown.width()).arg(shown.height())
            .arg(widget->width()).arg(widget->height());
    return QString();
}

// Lets every pending layout run, from the pages up to the window.
void settle()
{
    // Handling one layout request can post another to the parent, so a single pass may leave outer
    // layouts stale. The fixed ten rounds keep this from running on when events never cease.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QTabWidget *deviceTabs(CMainWindow *window)
{
    // The window must already hold a CMainWidget, as that result is dereferenced at once; only a
    // missing tab widget comes back as null.
    return window->findChild<CMainWidget *>()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
}

} // namespace

// Every device plug-in's window on the smallest screens the program is used on, and on a
// large one: the front beside each page, the page's tree and its buttons reachable, in both
// languages. Each row is a run of this suite in an X server of that screen size, one server
// per size.
class TestScreenFit : public QObject
{
    Q_OBJECT

    std::map<int, std::unique_ptr<ScreenServer>> servers;

private slots:
    void cleanupTestCase()
    {
        servers.clear();
    }

    void windowFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("front");
        struct Device
        {
            const char *name;
            const char *description;
            QStringList options;
            int address;
            const char *front;
        };
        // An empty front means that neither the wait for a front nor the display check applies to
        // that device.
        const QList<Device> devices{
            {"OSTRA 04", "ostra.xml", {}, 3, "OSTRA_04Front"},
            {"OSTRA 10", "ostra.xml", {"--set", "4096=1", "--set", "4097=2"}, 3, "OSTRA_10Front"},
            {"DT4170", "dt4170.xml", {}, 1, ""},
            {"DT4180", "dt4180.xml", {}, 1, ""},
            {"DT4620", "dt4620.xml", {}, 1, ""},
            {"DT4620 P105", "Morvane_DT4620_P105.xml", {}, 1, ""},
            {"DT4590", "dt4590.xml", {}, 1, ""},
            {"DT4350", "dt4350.xml", {}, 1, ""},
            {"GM2500", "gm2500.xml", {}, 1, ""},
            {"RKT907", "rkt907.xml", {}, 1, ""},
            {"Brakko", "brakko.xml", {}, 1, ""},
            {"fallback", "unknown.xml", {}, 1, ""},
        };
        // Three sizes by twelve devices give 36 rows, tagged like "1024x680 DT4170". The widths
        // must differ, because the servers are keyed by width alone.
        for (const QSize &size : {QSize(1024, 680), QSize(1366, 768), QSize(1920, 1080)}) {
            for (const Device &device : devices) {
                const QByteArray tag = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + ' '
                                       + device.name;
                QTest::newRow(tag.constData()) << size << QString::fromLatin1(device.description) << device.options
                                               << device.address << QString::fromLatin1(device.front);
            }
        }
    }

    void windowFits()
    {
        QFETCH(QSize, size);
        // This test must come before any server is touched: the inner run would otherwise start
        // servers and children of its own.
        if (qEnvironmentVariableIsSet("KELVARA_SCREEN_RUN")) {
            checkOnScreen();
            return;
        }
        std::unique_ptr<ScreenServer> &server = servers[size.width()];
        if (!server) {
            server.reset(new ScreenServer);
            if (!server->start(size)) {
                // Clearing the entry makes the next row of this size try a fresh start instead of
                // using a server that never came up. The skip ends this row only.
                server.reset();
                QSKIP("No X server (Xvfb) could be started");
            }
        }
        QByteArray output;
        QVERIFY2(server->runChild(QStringLiteral("windowFits"), QStringLiteral("KELVARA_SCREEN_RUN"), &output),
                 output.constData());
    }

private:
    void checkOnScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QString, description);
        QFETCH(QStringList, options);
        QFETCH(int, address);
        QFETCH(QString, front);
        registerApplicationFont();
        QTemporaryDir dir;
        // Declared after the directory it works in and before the window, so on return the window
        // goes first, then the device, then the directory.
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xml/") + description,
                              options << QStringLiteral("--unit") << QString::number(address), 100),
                 qPrintable(device.errorString()));
        // Settings are emptied and filled before the window is constructed, so that nothing left
        // by an earlier row decides the language or the connection.
        GuiTest::clearSettings();
        GuiTest::store(SettingsTool, Language, QStringLiteral("deutsch"));
        GuiTest::store(SettingsTool, SavePath, dir.path());
        GuiTest::store(SettingsInterface, Protocol, 1);
        GuiTest::store(SettingsInterface, Interface, 2);
        GuiTest::store(SettingsInterface, TcpPort, device.portName());
        GuiTest::store(SettingsDevice, DeviceAddress, address);
        CMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Maximised: no window manager runs on the server, so the window takes the screen itself.
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect free = screen->availableGeometry();
        window.setGeometry(free);
        auto *connectButton = window.findChild<QPushButton *>(QStringLiteral("pb_connect"));
        QVERIFY(connectButton);
        connectButton->click();
        // Checked without waiting, so the click has to complete the connection before it returns.
        QVERIFY(CDataBackend::instance()->isConnected());
        window.findChild<QPushButton *>(QStringLiteral("pb_scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<CParameterWidget *>(QStringLiteral("Parameter")), 15000);
        // A front that shows the device's model once the device has told it.
        if (!front.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QWidget *>(front), 10000);

        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QStringList faults;
        for (const QString &language : {QStringLiteral("deutsch"), QStringLiteral("english")}) {
            GuiTest::store(SettingsTool, Language, language);
            // As the settings dialog applies a new language.
            window.findChild<CMainWidget *>()->loadSettings();
            QTabWidget *tabs = deviceTabs(&window);
            QVERIFY(tabs);
            for (int index = 0; index < tabs->count(); ++index) {
                // Widgets on a tab that is not current count as hidden, so the tab has to be in
                // front before anything on it is judged.
                tabs->setCurrentIndex(index);
                QWidget *tab = tabs->widget(index);
                settle();
                const QString where = QStringLiteral("%1 %2 %3: ").arg(tag, language, tab->objectName());
                // Polled repeatedly below, so each call starts an empty list and looks its widgets
                // up afresh.
                const auto check = [&] {
                    QStringList found;
                    const QRect frame = window.frameGeometry();
                    // The minimum size is checked besides the frame: a window needing 700 pixels
                    // of height fails on a screen of 680 wherever it lies.
                    if (!free.contains(frame) || window.minimumSizeHint().width() > free.width()
                        || window.minimumSizeHint().height() > free.height())
                        found << QStringLiteral("window %1,%2 %3x%4 (at least %5x%6) on %7x%8").arg(frame.x())
                                     .arg(frame.y()).arg(frame.width()).arg(frame.height())
                                     .arg(window.minimumSizeHint().width()).arg(window.minimumSizeHint().height())
                                     .arg(free.width()).arg(free.height());
                    // A tree page of its own (the tab is named after its page), not a tree inside another page.
                    auto *page = tab->findChild<CTreeWidget *>(tab->objectName().mid(4));
                    if (page) {
                        found << notReachable(page->findChild<QTreeView *>(QStringLiteral("treeView")), free,
                                              QStringLiteral("tree"));
                        for (CPushButton *button : page->buttonBar()->buttons()) {
                            // Buttons the page itself hides are left out; one hidden for a reason
                            // outside the page is still reported.
                            if (button->isVisibleTo(page))
                                found << notReachable(button, free, button->toolTip());
                        }
                    }
                    // The device's display, in view beside the page.
                    if (!front.isEmpty()) {
                        // A tab without the front is no fault, but a front without its "l_lcd" is
                        // reported as a missing display.
                        if (QWidget *shownFront = tab->findChild<QWidget *>(front))
                            found << notReachable(shownFront->findChild<QWidget *>(QStringLiteral("l_lcd")), free,
                                                  QStringLiteral("display"));
                    }
                    // Reachable widgets added empty strings; unless these go, the list would never
                    // be empty and the wait below could not succeed.
                    found.removeAll(QString());
                    return found;
                };
                // A layout still to be done may yet move things into place.
                const QStringList tabFaults =
                    QTest::qWaitFor([&check] { return check().isEmpty(); }, 1000) ? QStringList() : check();
                for (const QString &fault : tabFaults)
                    faults << where + fault;
                // The parameter tab is pictured in every run, the other tabs only in English on
                // the narrowest screen. A name comes out as
                // "screenfit_1024x680_OSTRA_04_en_Parameter".
                if (tab->objectName() == QLatin1String("Tab_Parameter")
                    || (size.width() <= 1024 && language == QLatin1String("english"))) {
                    const QString name = QStringLiteral("screenfit_%1_%2_%3")
                                             .arg(tag, language.left(2), tab->objectName().mid(4))
                                             .replace(QLatin1Char(' '), QLatin1Char('_'));
                    const QString path = PluginHarness::pngPath(name);
                    QDir().mkpath(QFileInfo(path).path());
                    // Window 0 stands for the whole screen, so the picture also shows where the
                    // window is cut by the edge.
                    screen->grabWindow(0).save(path);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        BackendRig::disconnect();
    }
};

KELVARA_GUI_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
