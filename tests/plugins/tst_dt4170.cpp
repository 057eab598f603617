#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "citem.h"
#include "ckelvaraplugin.h"
#include "cmainwindow.h"
#include "cparameterfile.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "pluginharness.h"
#include "screenserver.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDoubleSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString BackendName = QStringLiteral("DT 4170_Backend");
const QStringList LimitNames{"Grenzen_GrenzwertMaxAlarm", "Grenzen_GrenzwertMinAlarm", "Grenzen_GrenzwertMaxHysterese",
                             "Grenzen_GrenzwertMinHysterese", "Grenzen_Sollwert"};
const QStringList SortedLimitNames = LimitNames.mid(0, 4);

CItem *item(const QString &name)
{
    return PluginHarness::item(name);
}

bool near(double actual, double expected)
{
    return std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

struct Limit
{
    double min;
    double max;
    double value;
};

QList<Limit> limits()
{
    QList<Limit> result;
    for (const QString &name : LimitNames) {
        const CItem *limit = item(name);
        result.append(limit ? Limit{limit->min(), limit->max(), limit->value().toDouble()} : Limit{0, 0, 0});
    }
    return result;
}

// Ranges (and values) of the five limits against the recorded ones times the factor.
QString compareLimits(const QList<Limit> &before, double factor, bool withValues)
{
    const QList<Limit> now = limits();
    for (int i = 0; i < now.size(); ++i) {
        const Limit &b = before.at(i);
        const Limit &n = now.at(i);
        const double value = withValues ? b.value * factor : b.value;
        if (!near(n.min, b.min * factor) || !near(n.max, b.max * factor) || !near(n.value, value))
            return QStringLiteral("%1: %2..%3 = %4, expected %5..%6 = %7")
                .arg(LimitNames.at(i))
                .arg(n.min, 0, 'g', 15).arg(n.max, 0, 'g', 15).arg(n.value, 0, 'g', 15)
                .arg(b.min * factor, 0, 'g', 15).arg(b.max * factor, 0, 'g', 15).arg(value, 0, 'g', 15);
    }
    return QString();
}

QLabel *label(QWidget *front, const char *name)
{
    return front->findChild<QLabel *>(QLatin1String(name));
}

// The play button: the front's only checkable push button.
QPushButton *playButton(QWidget *front)
{
    for (QPushButton *button : front->findChildren<QPushButton *>()) {
        if (button->isCheckable())
            return button;
    }
    return nullptr;
}

QImage ledImage(int state)
{
    static const char *const pictures[] = {"led_white", "led_yellow_white", "led_green", "led_yellow_green",
                                           "led_yellow_red", "led_red"};
    return QPixmap(QStringLiteral(":/dt4170_pixmaps/%1.png").arg(QLatin1String(pictures[state]))).toImage();
}

QImage shownLed(QWidget *front)
{
    const QLabel *led = label(front, "l_led");
    return led ? led->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

// A display reply: start address 0x7000, then the register bytes as the master hands them on.
QByteArray reply(const QByteArray &hex)
{
    return QByteArray::fromHex(hex);
}

// The display reads the simulated device received.
int displayReads(const SimulatedDevice &device)
{
    int n = 0;
    for (const QByteArray &frame : device.receivedFrames())
        n += frame.endsWith("03 70 00 00 06");
    return n;
}

bool anyTimerRunning(QObject *root)
{
    for (QTimer *timer : root->findChildren<QTimer *>()) {
        if (timer->isActive())
            return true;
    }
    return false;
}

QTimer *timerOf(QObject *backend, int interval)
{
    for (QTimer *timer : backend->findChildren<QTimer *>()) {
        if (timer->interval() == interval)
            return timer;
    }
    return nullptr;
}

} // namespace

class TestDT4170 : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    QObject *pluginBackend() const { return backend->findChild<QObject *>(BackendName); }

    bool activate(bool english, const QString &name = QStringLiteral("DT 4170"),
                  const QString &orderNumber = QStringLiteral("41701234"),
                  const QString &version = QStringLiteral("1.00"))
    {
        // Every table row must connect: a failed signature aborts the test.
        GuiTest::ConnectionGuard guard;
        if (!PluginHarness::activate(name, orderNumber, version) || backend->pluginName() != "DT 4170")
            return false;
        if (english) {
            for (CItem *i : backend->findChildren<CItem *>())
                i->setLanguageId(QStringLiteral("english"));
        }
        return pluginBackend() != nullptr;
    }

    static void addLanguageRows(const char *name, const std::function<void(QTestData &)> &fill)
    {
        for (bool english : {false, true}) {
            QTestData &row = QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name),
                                                                                 english ? "en" : "de")));
            row << english;
            fill(row);
        }
    }

    // The main window on the simulated device over TCP, connected and the device scanned, as
    // a technician starts.
    void openWindow(std::unique_ptr<CMainWindow> &window, const SimulatedDevice &device)
    {
        GuiTest::store(SettingsInterface, Protocol, 1);
        GuiTest::store(SettingsInterface, Interface, 2);
        GuiTest::store(SettingsInterface, TcpPort, device.portName());
        window.reset(new CMainWindow);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *connectButton = window->findChild<QPushButton *>("pb_connect");
        QVERIFY(connectButton);
        connectButton->click();
        QVERIFY(connectButton->isChecked());
        QVERIFY(BackendRig::activate(1));
    }

    // The same as the GUI: a front fresh from the plug-in.
    CBaseWidget *newFront(const QString &deviceId)
    {
        delete backend->deviceFront();
        CKelvaraPlugin *plugin = backend->activePlugin();
        if (!plugin)
            return nullptr;
        plugin->setup(backend, deviceId);
        return plugin->deviceFront();
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
        // The program's seven-segment face, as the program registers it.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(KELVARA_SEGMENT_FONT));
        QVERIFY(id >= 0);
        QFont::insertSubstitution(QStringLiteral("7Segment"), QFontDatabase::applicationFontFamilies(id).first());
    }

    void cleanup()
    {
        backend->deactivateDevice();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void plugin_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("supported");
        QTest::newRow("DT4170") << "41701234" << true;
        QTest::newRow("DT4190") << "4190" << true;
        QTest::newRow("prefix further in") << "14170" << false;
        QTest::newRow("other device") << "41801234" << false;
        QTest::newRow("empty") << "" << false;
    }

    void plugin()
    {
        QFETCH(QString, id);
        QFETCH(bool, supported);
        QVERIFY(activate(false));
        CKelvaraPlugin *plugin = backend->activePlugin();
        QVERIFY(plugin);
        QCOMPARE(plugin->supportsDevice(id), supported);
        QCOMPARE(plugin->pluginName(), QStringLiteral("DT 4170"));
        // The plug-in keeps the id it was set up with.
        QCOMPARE(plugin->deviceType(), QStringLiteral("41701234"));
        QCOMPARE(plugin->deviceFlashNames("P4170"), QStringList{"P4170"});
        QVERIFY(plugin->pluginWidgets().isEmpty());
        const STRUCT_SERIAL_SETTINGS serial = plugin->serialSettings();
        QCOMPARE(serial.baudRate, 115200);
        QCOMPARE(serial.parity, 2);
        // A second set-up leaves one backend.
        plugin->setup(backend, id);
        QCOMPARE(backend->findChildren<QObject *>(BackendName).size(), 1);
    }

    void units_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("factor");
        addLanguageRows("Pa", [](QTestData &r) { r << 1 << 100.0; });
        addLanguageRows("kPa", [](QTestData &r) { r << 2 << 0.1; });
        addLanguageRows("inH2O", [](QTestData &r) { r << 3 << 0.401463133; });
        addLanguageRows("psi", [](QTestData &r) { r << 4 << 0.01450377; });
    }

    // A user's change of the unit converts the five limits' ranges and values from the
    // old unit into the new one; the limits show the unit as the list shows it.
    void units()
    {
        QFETCH(bool, english);
        QFETCH(int, unit);
        QFETCH(double, factor);
        QVERIFY(activate(english));
        CItem *einheit = item("Bereich_Einheit");
        QVERIFY(einheit);
        item("Bereich_Kennlinie")->setValue(0);
        const QList<Limit> before = limits();
        QCOMPARE(item(LimitNames.first())->unit(), english ? QStringLiteral("millibar") : QStringLiteral("mbar"));

        PluginHarness::userEdit(einheit, unit);
        const QString shown = einheit->toValueString();
        for (const QString &name : LimitNames)
            QCOMPARE(item(name)->unit(), shown);
        QString mismatch = compareLimits(before, factor, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        PluginHarness::userEdit(einheit, 0);
        mismatch = compareLimits(before, 1.0, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A unit the table does not know keeps the factor of the unit before it.
    void unknownUnit()
    {
        QVERIFY(activate(false));
        CItem *einheit = item("Bereich_Einheit");
        einheit->setTextList(einheit->textList() + ",bar");
        const QList<Limit> before = limits();
        PluginHarness::userEdit(einheit, 1);
        PluginHarness::userEdit(einheit, 5);
        QCOMPARE(einheit->toValueString(), QStringLiteral("bar"));
        QString mismatch = compareLimits(before, 100.0, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        PluginHarness::userEdit(einheit, 0);
        mismatch = compareLimits(before, 1.0, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void deviceRead_data()
    {
        QTest::addColumn<bool>("english");
        addLanguageRows("Pa", [](QTestData &) {});
    }

    // A unit read from the device changes the unit texts only; the completed read of the
    // parameters then converts the ranges, never the values just read.
    void deviceRead()
    {
        QFETCH(bool, english);
        QVERIFY(activate(english));
        item("Bereich_Kennlinie")->setValue(0);
        const QList<Limit> before = limits();
        CItem *einheit = item("Bereich_Einheit");
        einheit->setValue(1);
        QCOMPARE(item(LimitNames.last())->unit(), english ? QStringLiteral("pascal") : QStringLiteral("Pa"));
        QString mismatch = compareLimits(before, 1.0, true);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        QObject *model = backend->findChild<QObject *>("Parameter");
        QVERIFY(model);
        QVERIFY(QMetaObject::invokeMethod(model, "dataFinished", Q_ARG(QByteArray, QByteArray())));
        mismatch = compareLimits(before, 100.0, false);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void curve_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("curve");
        QTest::addColumn<int>("creep");
        QTest::addColumn<bool>("unitShown");
        QTest::addColumn<bool>("displayShown");
        QTest::addColumn<bool>("creepShown");
        QTest::addColumn<bool>("thresholdShown");
        QTest::addColumn<bool>("tableShown");
        QTest::addColumn<QString>("limitUnit");
        QTest::addColumn<double>("limitMin");
        QTest::addColumn<double>("limitMax");
        // Range 0..250 of the sensor, display values 20..80.
        addLanguageRows("linear", [](QTestData &r) {
            r << 0 << 1 << true << false << false << false << false << "unit" << 0.0 << 250.0;
        });
        addLanguageRows("radiziert", [](QTestData &r) {
            r << 1 << 1 << false << true << true << true << false << "" << 20.0 << 80.0;
        });
        addLanguageRows("radiziert, keine", [](QTestData &r) {
            r << 1 << 0 << false << true << true << false << false << "" << 20.0 << 80.0;
        });
        addLanguageRows("Tabelle", [](QTestData &r) {
            r << 2 << 1 << false << true << false << false << true << "" << 20.0 << 80.0;
        });
        addLanguageRows("linear, keine", [](QTestData &r) {
            r << 0 << 0 << true << false << false << false << false << "unit" << 0.0 << 250.0;
        });
    }

    void curve()
    {
        QFETCH(bool, english);
        QFETCH(int, curve);
        QFETCH(int, creep);
        QFETCH(bool, unitShown);
        QFETCH(bool, displayShown);
        QFETCH(bool, creepShown);
        QFETCH(bool, thresholdShown);
        QFETCH(bool, tableShown);
        QFETCH(QString, limitUnit);
        QFETCH(double, limitMin);
        QFETCH(double, limitMax);
        QVERIFY(activate(english));
        CItem *kennlinie = item("Bereich_Kennlinie");
        // Through another curve, so that the chosen one is a change.
        kennlinie->setValue(curve == 1 ? 0 : 1);
        item("Schleichmenge_Schleichmengenfunktion")->setValue(creep);
        kennlinie->setValue(curve);

        QCOMPARE(item("Bereich_Einheit")->isVisible(), unitShown);
        QCOMPARE(item("Bereich_AnzeigewertAnfang")->isVisible(), displayShown);
        QCOMPARE(item("Bereich_AnzeigewertEnde")->isVisible(), displayShown);
        QCOMPARE(item("Schleichmenge_Schleichmengenfunktion")->isVisible(), creepShown);
        QCOMPARE(item("Schleichmenge_SchleichmengeSchwelle")->isVisible(), thresholdShown);
        QCOMPARE(item("Stuetzpunkte_AnzahlStuetzstellen")->isVisible(), tableShown);
        QCOMPARE(item("Stuetzpunkte_StuetzpunktEingang_2")->isVisible(), tableShown);
        if (limitUnit == "unit")
            limitUnit = item("Bereich_Einheit")->toValueString();
        for (const QString &name : SortedLimitNames) {
            QCOMPARE(item(name)->unit(), limitUnit);
            QCOMPARE(item(name)->min(), limitMin);
            QCOMPARE(item(name)->max(), limitMax);
        }
        // The creep-flow threshold always spans the display values.
        QCOMPARE(item("Schleichmenge_SchleichmengeSchwelle")->min(), 20.0);
        QCOMPARE(item("Schleichmenge_SchleichmengeSchwelle")->max(), 80.0);
    }

    void reversedRange_data()
    {
        QTest::addColumn<bool>("english");
        addLanguageRows("min above max", [](QTestData &) {});
    }

    // With the sensor's minimum above its maximum the limits get the sorted range, offset
    // and measuring range the range as it stands.
    void reversedRange()
    {
        QFETCH(bool, english);
        QVERIFY(activate(english));
        item("Bereich_Kennlinie")->setValue(0);
        PluginHarness::userEdit(item("Bereich_Einheit"), 1);
        item("Bereich_MessbereichMin")->setValue(300);
        item("Bereich_MessbereichMax")->setValue(100);
        for (const QString &name : SortedLimitNames) {
            QCOMPARE(item(name)->min(), 10000.0);
            QCOMPARE(item(name)->max(), 30000.0);
        }
        for (const char *name : {"Bereich_Offset", "Bereich_MessbereichAnfang", "Bereich_MessbereichEnde"}) {
            QCOMPARE(item(name)->min(), 300.0);
            QCOMPARE(item(name)->max(), 100.0);
        }
        // Support-point inputs in their decimal factor.
        QCOMPARE(item("Stuetzpunkte_StuetzpunktEingang_30")->min(), 3000.0);
        QCOMPARE(item("Stuetzpunkte_StuetzpunktEingang_30")->max(), 1000.0);
    }

    void supportPoints_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("count");
        // 5 is the fixture's own count: the table must be right from the start.
        addLanguageRows("5", [](QTestData &r) { r << 5; });
        addLanguageRows("1", [](QTestData &r) { r << 1; });
        addLanguageRows("0", [](QTestData &r) { r << 0; });
        addLanguageRows("31", [](QTestData &r) { r << 31; });
    }

    // Point 1 is locked to the range start at 0 %, point count to its end at 100 %, the
    // points between are editable, those above count hidden, locked and zero.
    void supportPoints()
    {
        QFETCH(bool, english);
        QFETCH(int, count);
        QVERIFY(activate(english));
        QCOMPARE(item("Bereich_Kennlinie")->toValueString(), english ? QStringLiteral("table") : QStringLiteral("Tabelle"));
        item("Stuetzpunkte_AnzahlStuetzstellen")->setValue(count);
        const double start = item("Bereich_MessbereichAnfang")->value().toDouble() * 10;
        const double end = item("Bereich_MessbereichEnde")->value().toDouble() * 10;
        for (int n = 1; n <= 30; ++n) {
            const CItem *in = item(QStringLiteral("Stuetzpunkte_StuetzpunktEingang_%1").arg(n));
            const CItem *out = item(QStringLiteral("Stuetzpunkte_StuetzpunktAusganginProzent_%1").arg(n));
            QVERIFY(in && out);
            const QByteArray number = QByteArray::number(n);
            const char *where = number.constData();
            QVERIFY2(in->isVisible() == (n <= count) && out->isVisible() == (n <= count), where);
            QVERIFY2(in->isReadOnly() == (n == 1 || n >= count) && out->isReadOnly() == in->isReadOnly(), where);
            if (n == count)
                QVERIFY2(in->value().toDouble() == end && out->value().toDouble() == 1000.0, where);
            else if (n > count)
                QVERIFY2(in->value().toDouble() == 0.0 && out->value().toDouble() == 0.0, where);
            else if (n == 1)
                QVERIFY2(in->value().toDouble() == start && out->value().toDouble() == 0.0, where);
        }
    }

    // Choosing the table again (through another curve, the count hidden and shown) keeps
    // the points above the count hidden.
    void tableChosenAgain()
    {
        QVERIFY(activate(false));
        CItem *kennlinie = item("Bereich_Kennlinie");
        kennlinie->setValue(0);
        QVERIFY(!item("Stuetzpunkte_StuetzpunktEingang_3")->isVisible());
        kennlinie->setValue(2);
        QVERIFY(item("Stuetzpunkte_StuetzpunktEingang_5")->isVisible());
        QVERIFY(!item("Stuetzpunkte_StuetzpunktEingang_6")->isVisible());
        QVERIFY(!item("Stuetzpunkte_StuetzpunktAusganginProzent_30")->isVisible());
    }

    // A description without a curve: the limits span the display values and nothing
    // about units or visibility is decided by a curve.
    void withoutCurve()
    {
        QVERIFY(activate(false, "DT 4170 L", "41701234", "1.01"));
        QVERIFY(!item("Bereich_Kennlinie"));
        for (const QString &name : SortedLimitNames) {
            QCOMPARE(item(name)->min(), 20.0);
            QCOMPARE(item(name)->max(), 80.0);
            QCOMPARE(item(name)->unit(), QStringLiteral("mbar"));
        }
        QVERIFY(item("Bereich_Einheit")->isVisible());
        QVERIFY(item("Schleichmenge_SchleichmengeSchwelle")->isVisible());
        QVERIFY(!item("Stuetzpunkte_StuetzpunktEingang_6")->isVisible());
        PluginHarness::userEdit(item("Bereich_Einheit"), 1);
        QCOMPARE(item("Grenzen_Sollwert")->max(), 25000.0);
    }

    void deviceType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keys");
        QTest::newRow("3 shows the keys") << 3 << true;
        QTest::newRow("2 hides them") << 2 << false;
    }

    void deviceType()
    {
        QFETCH(int, type);
        QFETCH(bool, keys);
        QVERIFY(activate(false, "DT 4190", "41901234"));
        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        QSignalSpy told(pluginBackend(), SIGNAL(displayType(int)));
        item("Geraet_Typ")->setValue(keys ? 2 : 3);
        item("Geraet_Typ")->setValue(type);
        QCOMPARE(told.count(), 2);
        QCOMPARE(told.last().at(0).toInt(), type);
        QCOMPARE(item("Geraet_Tastenfunktion")->isVisible(), keys);
        // The front shows the last type: 2 without LED, 3 without play button.
        QCOMPARE(playButton(front)->isHidden(), type == 3);
        QCOMPARE(label(front, "l_led")->isHidden(), type == 2);
        delete front.data();
    }

    void display_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("led");
        QTest::newRow("digits with a point") << reply("7000ED303379") << "12.34" << 0;
        QTest::newRow("I with a point") << reply("70000086") << "I.   " << 0;
        // Status A in the low, B in the high byte of register 0x7005.
        QTest::newRow("LED A 00 B 3") << reply("7000000000000000000000000300") << "    " << 5;
        QTest::newRow("LED A 50 B 0") << reply("7000000000000000000000000050") << "    " << 2;
        QTest::newRow("LED A 70 B 3") << reply("7000000000000000000000000370") << "    " << 0;
        QTest::newRow("LED A 20 B 1") << reply("7000000000000000000000000120") << "    " << 1;
        QTest::newRow("LED A 50 B 1") << reply("7000000000000000000000000150") << "    " << 3;
        QTest::newRow("LED A 30 B 3") << reply("7000000000000000000000000330") << "    " << 4;
        QTest::newRow("LED A 02 B 3") << reply("7000000000000000000000000302") << "    " << 5;
        QTest::newRow("LED A 10 B 2") << reply("7000000000000000000000000210") << "    " << 0;
        QTest::newRow("LED A 40 B 1") << reply("7000000000000000000000000140") << "    " << 0;
        QTest::newRow("LED A 42 B 2") << reply("7000000000000000000000000242") << "    " << 0;
        // The other page's status (register 0x7002) does not count in this phase.
        QTest::newRow("other page's status") << reply("7000000000000350000000000000") << "    " << 0;
    }

    // The page of registers 0x7000/0x7001 with the status in 0x7005, decoded in the phase
    // that shows it (the second tick of a new backend).
    void display()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        QFETCH(int, led);
        QVERIFY(activate(false));
        QObject *b = pluginBackend();
        QSignalSpy texts(b, SIGNAL(displayText(QString)));
        QSignalSpy leds(b, SIGNAL(displayLed(int)));
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, data)));
        QVERIFY(QMetaObject::invokeMethod(b, "setDisplay"));
        QVERIFY(QMetaObject::invokeMethod(b, "setDisplay"));
        QCOMPARE(texts.count(), 2);
        QCOMPARE(texts.last().at(0).toString(), text);
        QCOMPARE(leds.last().at(0).toInt(), led);
    }

    // Replies for other reads change nothing; nothing is shown before the first reply.
    void displayIgnores()
    {
        QVERIFY(activate(false));
        QObject *b = pluginBackend();
        QSignalSpy texts(b, SIGNAL(displayText(QString)));
        QVERIFY(QMetaObject::invokeMethod(b, "setDisplay"));
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("7001ED303379"))));
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("70"))));
        QVERIFY(QMetaObject::invokeMethod(b, "setDisplay"));
        QCOMPARE(texts.count(), 0);
        QVERIFY(!timerOf(b, 500)->isActive());
    }

    // A second reply within the tick restarts the watchdog only; 5 s without a reply
    // stop the display where it stands.
    void displayRhythm()
    {
        QVERIFY(activate(false));
        QObject *b = pluginBackend();
        QTimer *tick = timerOf(b, 500);
        QTimer *watchdog = timerOf(b, 5000);
        QVERIFY(tick && watchdog);
        QSignalSpy texts(b, SIGNAL(displayText(QString)));
        QElapsedTimer since;
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("7000ED303379"))));
        since.start();
        QVERIFY(tick->isActive());
        QTest::qWait(150);
        const qint64 second = since.elapsed();
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("7000ED303379"))));
        // The tick keeps its time; the watchdog starts again from the second reply.
        QCOMPARE(tick->timerType(), Qt::PreciseTimer);
        QVERIFY2(tick->remainingTime() <= 505 - since.elapsed(), qPrintable(QString::number(tick->remainingTime())));
        QVERIFY2(watchdog->remainingTime() >= 4995 - (since.elapsed() - second),
                 qPrintable(QString::number(watchdog->remainingTime())));
        QVERIFY(texts.wait(1000));
        QCOMPARE(texts.count(), 1);

        // The watchdog stops the tick; the last page stays.
        QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), 6000);
        const int shown = texts.count();
        QVERIFY(!texts.wait(700));
        QCOMPARE(texts.count(), shown);
        // The next reply starts it again.
        QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("7000ED303379"))));
        QVERIFY(tick->isActive());
    }

    // A lost or garbled display answer costs one update; the cyclic read stops when the device
    // refuses the display, or when a read is given up while none has been answered for 10 s.
    void displayFailure_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("stops");
        QTest::newRow("lost, none answered") << false << false << true;
        QTest::newRow("lost after an answer") << true << false << false;
        QTest::newRow("refused after an answer") << true << true << true;
    }
    void displayFailure()
    {
        QFETCH(bool, answered);
        QFETCH(bool, refused);
        QFETCH(bool, stops);
        QVERIFY(activate(false));
        QObject *b = pluginBackend();
        QSignalSpy failed(b, SIGNAL(displayFailed()));
        if (answered)
            QVERIFY(QMetaObject::invokeMethod(b, "decodeData", Q_ARG(QByteArray, reply("7000ED303379"))));
        CRequest request;
        request.type = REQUEST_READ_GENERIC;
        request.functionCode = 3;
        request.readAddress = 0x7000;
        request.readLength = 12;
        // As the master tells a refusal: failed, then refused.
        QVERIFY(QMetaObject::invokeMethod(b, "requestFailed", Q_ARG(CRequest, request)));
        if (refused)
            QVERIFY(QMetaObject::invokeMethod(b, "requestRefused", Q_ARG(CRequest, request)));
        QCOMPARE(!failed.isEmpty(), stops);
    }

    void front_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("DT4170") << "41701234" << "DT 4170";
        QTest::newRow("DT4190") << "41905" << "DT 4190";
        QTest::newRow("short id") << "41" << "DT 4170_Front";
    }

    void front()
    {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QVERIFY(activate(false));
        QPointer<CBaseWidget> front = newFront(id);
        QVERIFY(front);
        QCOMPARE(backend->deviceFront(), front.data());
        QCOMPARE(front->objectName(), QStringLiteral("DT 4170_Front"));
        QCOMPARE(front->caption(), caption);
        QCOMPARE(label(front, "l_caption")->text(), caption);
        QCOMPARE(front->size(), QSize(558, 598));

        QPushButton *play = playButton(front);
        QVERIFY(play);
        QVERIFY(!play->isEnabled());
        QCOMPARE(play->toolTip(), QStringLiteral("Front Play"));
        QCOMPARE(shownLed(front), ledImage(0));
        QVERIFY(QMetaObject::invokeMethod(front, "setDisplayLed", Q_ARG(int, 7)));
        QCOMPARE(shownLed(front), ledImage(0));

        // The display text fits its label in the seven-segment face.
        QLabel *lcd = label(front, "l_lcd");
        QCOMPARE(lcd->text(), QStringLiteral("-26.9"));
        QVERIFY(QFontMetrics(lcd->font()).horizontalAdvance("-26.9") < lcd->width() - 9);
        QVERIFY(lcd->font().pointSize() >= 1);

        // A language change puts the form's texts back.
        QVERIFY(QMetaObject::invokeMethod(front, "setDisplayText", Q_ARG(QString, "AL 1")));
        QCOMPARE(lcd->text(), QStringLiteral("AL 1"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(front, &change);
        QCOMPARE(lcd->text(), QStringLiteral("-26.9"));
        QCOMPARE(label(front, "l_caption")->text(), caption);
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));

        delete front.data();
        QVERIFY(backend->deviceFront() != nullptr);
        delete backend->deviceFront();
    }

    void frontTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("ledAndKeys");
        QTest::addColumn<bool>("play");
        QTest::newRow("0 shows nothing") << 0 << false << false << false;
        QTest::newRow("1 shows nothing") << 1 << false << false << false;
        QTest::newRow("2 without LED and keys") << 2 << true << false << true;
        QTest::newRow("3 without play button") << 3 << true << true << false;
        QTest::newRow("4 the whole device") << 4 << true << true << true;
        QTest::newRow("-1 the whole device") << -1 << true << true << true;
    }

    // Each type sets the whole picture, whatever an earlier type showed.
    void frontTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, display);
        QFETCH(bool, ledAndKeys);
        QFETCH(bool, play);
        QVERIFY(activate(false));
        QPointer<CBaseWidget> front = newFront("41701234");
        QVERIFY(front);
        front->show();
        QVERIFY(QMetaObject::invokeMethod(front, "setDisplayType", Q_ARG(int, display ? 0 : 4)));
        QVERIFY(QMetaObject::invokeMethod(front, "setDisplayType", Q_ARG(int, type)));
        QCOMPARE(label(front, "l_lcd")->isHidden(), !display);
        QCOMPARE(label(front, "l_led")->isHidden(), !ledAndKeys);
        QCOMPARE(front->findChild<QPushButton *>("pb_up")->isHidden(), !ledAndKeys);
        QCOMPARE(front->findChild<QPushButton *>("pb_down")->isHidden(), !ledAndKeys);
        QCOMPARE(playButton(front)->isHidden(), !play);
        delete front.data();
    }

    // One picture per LED state for review.
    void frontPictures()
    {
        QVERIFY(activate(false));
        QPointer<CBaseWidget> front = newFront("41701234");
        QVERIFY(front);
        front->setConnected(true);
        QVERIFY(QMetaObject::invokeMethod(front, "setDisplayText", Q_ARG(QString, "12.34")));
        for (int state = 0; state < 6; ++state) {
            QVERIFY(QMetaObject::invokeMethod(front, "setDisplayLed", Q_ARG(int, state)));
            QCOMPARE(shownLed(front), ledImage(state));
            QVERIFY(PluginHarness::grabToPng(front, QStringLiteral("DT4170_front_led%1").arg(state)));
        }
        // The six pictures differ from each other.
        for (int a = 0; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b)
                QVERIFY(ledImage(a) != ledImage(b));
        }
        delete front.data();
    }

    // Core, plug-in and front over TCP against the simulated device: the play button reads
    // the display once per cycle and the front alternates the device's two pages.
    void endToEnd()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4170.xml";
        QVERIFY2(device.start(description, {"--registers", TestEnv::sourcePath("tests/data/plugins/dt4170_display.regs")}, 60),
                 qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(1));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4170"));
        QCOMPARE(item("Geraet_Typ")->value().toInt(), 4);

        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        front->setCycleTime(1000);
        front->setConnected(true);
        QPushButton *play = playButton(front);
        QVERIFY(play && play->isEnabled() && !play->isHidden());
        QVERIFY(!label(front, "l_led")->isHidden());

        QObject *b = pluginBackend();
        QSignalSpy texts(b, SIGNAL(displayText(QString)));
        QSignalSpy leds(b, SIGNAL(displayLed(int)));
        QElapsedTimer running;
        play->click();
        running.start();
        QVERIFY(play->isChecked());
        QCOMPARE(play->toolTip(), QStringLiteral("Front Stop"));

        QTRY_VERIFY_WITH_TIMEOUT(texts.count() >= 4, 5000);
        const qint64 elapsed = running.elapsed();
        const int reads = displayReads(device);
        QVERIFY2(reads >= 2 && reads <= elapsed / 1000 + 2, qPrintable(QStringLiteral("%1 reads in %2 ms").arg(reads).arg(elapsed)));

        // Pages alternate with their own LED, starting with the page of 0x7003/0x7004.
        for (int i = 0; i < texts.count(); ++i) {
            const bool second = i % 2 == 0;
            QCOMPARE(texts.at(i).at(0).toString(), second ? QStringLiteral("AL 1") : QStringLiteral("12.34"));
            QCOMPARE(leds.at(i).at(0).toInt(), second ? 0 : 2);
        }
        const QString shown = label(front, "l_lcd")->text();
        QVERIFY(shown == "AL 1" || shown == "12.34");
        QCOMPARE(shownLed(front), ledImage(shown == "AL 1" ? 0 : 2));
        QCOMPARE(timerOf(b, 500)->interval(), 500);

        front->setConnected(false);
        QVERIFY(!play->isChecked());
        QVERIFY(!play->isEnabled());
        QCOMPARE(play->toolTip(), QStringLiteral("Front Play"));
        delete front.data();
        BackendRig::disconnect();
    }

    // A number typed beyond the range the plug-in gives "Messbereich Ende" reaches the device
    // at the limit the parameter page shows, never as the number typed on the way (50 of 5000).
    void typedBeyondRangeWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4170.xml";
        QVERIFY2(device.start(description, {"--dump", dump}, 60), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(1));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *end = item("Bereich_MessbereichEnde");
        QVERIFY(model && end);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        page.show();
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 10000);
        QCOMPARE(end->value().toInt(), 200);
        QCOMPARE(end->max(), 250.0);

        auto *spin = PagesFixture::editNumber(&page, model, end);
        QVERIFY(spin);
        const QModelIndex index = PagesFixture::indexOf(model, end, 1);
        spin->selectAll();
        QTest::keyClicks(spin, "5000");
        QTest::keyClick(spin, Qt::Key_Enter);
        QTRY_COMPARE(end->value().toInt(), 250);
        QCOMPARE(index.data().toString().trimmed(), QStringLiteral("250"));

        write->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 10000);
        // A read after the write brings back what the device now holds.
        end->setValue(10);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(end->value().toInt(), 250, 10000);
        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QCOMPARE(registers.value("4103").toInt(), 250);
    }

    void fileInOtherUnit_data()
    {
        QTest::addColumn<QStringList>("device");
        QTest::addColumn<int>("fileUnit");
        QTest::addColumn<QList<double>>("fileLimits");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QString>("refused");
        // The five limits of the file in its unit (NaN: the file leaves it out) and the five
        // limit registers the device holds after the write; the device's curve is linear.
        const double none = std::nan("");
        QTest::newRow("Pa file into a device in mbar")
            << QStringList{"4099=0"} << 1 << QList<double>{30000, none, 500, 400, 10000}
            << QList<int>{20000, 2000, 500, 400, 10000} << "Grenzwerte - Grenzwert Max Alarm: 30000 Pa";
        QTest::newRow("mbar file into a device in Pa")
            << QStringList{"4099=0", "4098=1", "4107=20000", "4109=2000", "4111=500", "4113=400", "4115=10000"} << 0
            << QList<double>{150, none, 3, 2, 90} << QList<int>{150, 20, 3, 2, 90} << QString();
    }

    // A parameter file saved in the other unit, loaded on the parameter page and written: the
    // limits the file brings in its unit, those it leaves out or that are refused as they
    // were, converted into the file's unit; what is refused is named in that unit.
    void fileInOtherUnit()
    {
        QFETCH(QStringList, device);
        QFETCH(int, fileUnit);
        QFETCH(QList<double>, fileLimits);
        QFETCH(QList<int>, written);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dump = dir.filePath("dump.json");
        QStringList options{"--dump", dump};
        for (const QString &word : device)
            options << "--set" << word;
        SimulatedDevice sim(false, dir.path());
        QVERIFY2(sim.start(QCoreApplication::applicationDirPath() + "/xml/dt4170.xml", options, 60),
                 qPrintable(sim.errorString()));
        QVERIFY(BackendRig::connect(sim));
        QVERIFY(BackendRig::activate(1));
        CTreeModel *model = PagesFixture::model("Parameter");
        QVERIFY(model);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        page.show();
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 10000);
        QCOMPARE(item("Bereich_Kennlinie")->value().toInt(), 0);

        QList<CDataPoint> points;
        for (CDataPoint point : CParameterFile::parameterData(model)) {
            const int limit = LimitNames.indexOf(point.parameter);
            if (point.parameter == "Bereich_Einheit")
                point.value = fileUnit;
            else if (limit >= 0 && std::isnan(fileLimits.at(limit)))
                continue;
            else if (limit >= 0)
                point.value = fileLimits.at(limit);
            points << point;
        }
        const QString file = dir.filePath("DT 4170.prx");
        const QMap<QString, QString> header{
            {"le_device", "DT 4170"},
            {"le_version", CParameterFile::parameter("ParameterVersion", PagesFixture::model("DeviceInfo"))}};
        QVERIFY(CParameterFile::saveFile(file, header, points));
        QList<DialogAnswerer::Seen> seen;
        {
            // A notice, when one comes, is the second dialog.
            DialogAnswerer answerer;
            answerer.file(file).button(QDialogButtonBox::Ok);
            page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
            seen = answerer.seen();
        }
        QCOMPARE(seen.size(), refused.isEmpty() ? 1 : 2);
        if (!refused.isEmpty())
            QVERIFY2(seen.last().text.contains("\n" + refused + "\n"), qPrintable(seen.last().text));
        const QString unitText = fileUnit == 1 ? QStringLiteral("Pa") : QStringLiteral("mbar");
        for (int i = 0; i < LimitNames.size(); ++i) {
            QCOMPARE(item(LimitNames.at(i))->unit(), unitText);
            QCOMPARE(item(LimitNames.at(i))->value().toInt(), written.at(i));
        }

        QVERIFY(write->isEnabled());
        write->click();
        // A read after the write brings back what the device now holds.
        CItem *first = item(LimitNames.first());
        first->setValue(-1);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(first->value().toInt(), written.first(), 10000);
        BackendRig::disconnect();
        sim.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QCOMPARE(registers.value("4098").toInt(), fileUnit);
        for (int i = 0; i < written.size(); ++i) {
            QCOMPARE(registers.value(QString::number(4107 + 2 * i)).toInt(), written.at(i));
            QCOMPARE(registers.value(QString::number(4108 + 2 * i)).toInt(), 0);
        }
    }

    // Through the main window: a disconnect stops and unchecks the front's cyclic read, and
    // the next connect leaves it stopped.
    void frontStopsOnDisconnect()
    {
        GuiTest::clearSettings();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4170.xml";
        QVERIFY2(device.start(description, {"--registers", TestEnv::sourcePath("tests/data/plugins/dt4170_display.regs")}, 60),
                 qPrintable(device.errorString()));
        std::unique_ptr<CMainWindow> window;
        openWindow(window, device);
        if (QTest::currentTestFailed())
            return;
        auto *connectButton = window->findChild<QPushButton *>("pb_connect");

        QPointer<QWidget> front = window->findChild<QWidget *>("DT 4170_Front");
        QVERIFY(front);
        QPushButton *play = playButton(front);
        QVERIFY(play);
        QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 5000);
        play->click();
        QVERIFY(play->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(displayReads(device) >= 2, 5000);

        connectButton->click();
        QVERIFY(!connectButton->isChecked());
        QVERIFY(front);
        QVERIFY(!play->isChecked());
        QVERIFY(!play->isEnabled());
        QCOMPARE(play->toolTip(), QStringLiteral("Front Play"));
        QVERIFY(!anyTimerRunning(front));

        connectButton->click();
        QVERIFY(connectButton->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 5000);
        QVERIFY(!play->isChecked());
        // More than one cycle of the bar (1000 ms): no display read goes out by itself.
        const int reads = displayReads(device);
        QTest::qWait(1500);
        QCOMPARE(displayReads(device), reads);
        connectButton->click();
    }

    // Through the main window: a device that refuses the display registers stops the front's
    // cyclic read at the first refusal, with the one notice of the refused read.
    void refusedDisplayStopsFront()
    {
        GuiTest::clearSettings();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QCoreApplication::applicationDirPath() + "/xml/dt4170.xml", {}, 60),
                 qPrintable(device.errorString()));
        GuiTest::store(SettingsTool, Language, QStringLiteral("english"));
        std::unique_ptr<CMainWindow> window;
        openWindow(window, device);
        if (QTest::currentTestFailed())
            return;
        auto *connectButton = window->findChild<QPushButton *>("pb_connect");
        QPointer<QWidget> front = window->findChild<QWidget *>("DT 4170_Front");
        QVERIFY(front);
        QPushButton *play = playButton(front);
        QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 5000);

        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        play->click();
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 5000);
        QVERIFY2(answerer.last().text.contains(QStringLiteral("Function denied! Function code 3, Register 0x7000")),
                 qPrintable(answerer.last().text));
        QVERIFY(!play->isChecked());
        QCOMPARE(play->toolTip(), QStringLiteral("Front Play"));
        QVERIFY(play->isEnabled());
        // More than one cycle of the bar (1000 ms): no further read, no further notice.
        QTest::qWait(1500);
        QCOMPARE(displayReads(device), 1);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        connectButton->click();
    }

    // A type-2 device whose type is the description's default: the read changes nothing,
    // yet the keys are hidden and the front shows neither LED nor keys.
    void typeEqualsDefault()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4170_type2.xml";
        QVERIFY2(device.start(description, {}, 60), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QPointer<CBaseWidget> front;
        // As the GUI does: the front is asked for once the device is active.
        QMetaObject::Connection c = connect(backend, &CDataBackend::deviceActivated, this,
                                            [&] { front = backend->deviceFront(); });
        const bool activated = BackendRig::activate(1);
        disconnect(c);
        std::unique_ptr<CBaseWidget> owned(front.data());
        QVERIFY(activated);
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4170"));
        QVERIFY(front);
        QCOMPARE(item("Geraet_Typ")->value().toInt(), 2);
        QVERIFY(!item("Geraet_Tastenfunktion")->isVisible());
        QVERIFY(label(front.data(), "l_led")->isHidden());
        QVERIFY(front->findChild<QPushButton *>("pb_up")->isHidden());
        QVERIFY(front->findChild<QPushButton *>("pb_down")->isHidden());
        QVERIFY(!label(front.data(), "l_lcd")->isHidden());
        QVERIFY(!playButton(front.data())->isHidden());
        front->setConnected(true);
        QVERIFY(PluginHarness::grabToPng(front.data(), QStringLiteral("DT4170_front_type2")));
        BackendRig::disconnect();
    }

    // At 1024x680, the smallest screen the program is used on, the parameter page beside the
    // front shows every name and value whole (the alarm limits and the hystereses read
    // apart), in German and English: the real window on an X server of that size.
    void namesAt1024_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("deutsch") << "deutsch";
        QTest::newRow("english") << "english";
    }
    void namesAt1024()
    {
        QFETCH(QString, language);
        if (qEnvironmentVariableIsSet("KELVARA_SCREEN_RUN")) {
            namesOnScreen(language);
            return;
        }
        ScreenServer server;
        if (!server.start(QSize(1024, 680)))
            QSKIP("No X server (Xvfb) could be started");
        QByteArray output;
        QVERIFY2(server.runChild(QStringLiteral("namesAt1024"), QStringLiteral("KELVARA_SCREEN_RUN"), &output),
                 output.constData());
    }

private:
    void namesOnScreen(const QString &language)
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QCoreApplication::applicationDirPath() + "/xml/dt4170.xml", {}, 60),
                 qPrintable(device.errorString()));
        GuiTest::clearSettings();
        GuiTest::store(SettingsTool, Language, language);
        std::unique_ptr<CMainWindow> window;
        openWindow(window, device);
        // Maximised: no window manager runs on the server, so the window takes the screen itself.
        QScreen *screen = QGuiApplication::primaryScreen();
        window->setGeometry(screen->availableGeometry());
        QTRY_COMPARE(window->geometry(), screen->availableGeometry());
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        tabs->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("Tab_Parameter")));
        auto *page = window->findChild<CParameterWidget *>(QStringLiteral("Parameter"));
        QVERIFY(page);
        QSignalSpy read(page->treeModel(), SIGNAL(dataFinished(QByteArray)));
        page->buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QVERIFY(read.wait(10000));
        page->findChild<QPushButton *>(QStringLiteral("pb_expand_all"))->click();
        auto *view = page->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        // Each text of a row with the room its column gives it.
        const auto cutTexts = [view] {
            QStringList cut;
            for (QModelIndex row = view->model()->index(0, 0); row.isValid(); row = view->indexBelow(row)) {
                for (int column = 0; column < 2; ++column) {
                    const QModelIndex index = row.siblingAtColumn(column);
                    const QString text = index.data().toString();
                    QFont font = view->font();
                    if (index.data(Qt::FontRole).canConvert<QFont>())
                        font = index.data(Qt::FontRole).value<QFont>();
                    // Across only: rows below the viewport are scrolled to, not cut.
                    const QRect rect = view->visualRect(index);
                    const int shown = qMin(rect.right(), view->viewport()->width() - 1) - qMax(rect.left(), 0) + 1;
                    if (QFontMetrics(font).horizontalAdvance(text) + 6 > shown)
                        cut << text;
                }
            }
            return cut;
        };
        const bool whole = QTest::qWaitFor([&cutTexts] { return cutTexts().isEmpty(); }, 5000);
        screen->grabWindow(0).save(GuiTest::screenshotPath(QStringLiteral("DT4170_names_1024_") + language.left(2)));
        QVERIFY2(whole, qPrintable(cutTexts().join(QLatin1String("; "))));
        window.reset();
        BackendRig::disconnect();
    }
};

KELVARA_GUI_TEST_MAIN(TestDT4170)
#include "tst_dt4170.moc"
