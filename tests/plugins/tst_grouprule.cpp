#include "cbasewidget.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cparameterfile.h"
#include "ctreemodel.h"
#include "guitest.h"
#include "metamethods.h"
#include "pluginharness.h"
#include "simdevice.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QStringList DpGroup{"dpMessbereich", "HighAlarm", "ObereSchwelle", "UntereSchwelle", "LowAlarm",
                          "Nachreinigungsschwelle", "dpOffset", "dpFilter", "dpArbeitsbereich",
                          "HighAlarmVerzoegerung", "LowAlarmVerzoegerung", "PrecoatingOffset",
                          "NachreinigungOffset", "Hintergrundreinigungszeit"};
const QStringList IoGroup{"IOSprungAktiv", "IOAnzahl", "SlaveVentilanzahl0", "SlaveVentilanzahl1",
                          "SlaveVentilanzahl2", "SlaveVentilanzahl3", "SlaveVentilanzahl4"};
// Each fixture leaves one group item out.
const QString OstraMissing = "SlaveVentilanzahl4";
const QString Dt4350Missing = "Hintergrundreinigungszeit";

// The bar's sixteen LEDs in their order, with their places on the 04 and the 10 page.
const char *const BarLeds[] = {"led_dp_mess", "led_alarm_high", "led_p_pos_5", "led_upper_threshold",
                               "led_p_pos_4", "led_p_pos_3", "led_p_pos_2", "led_lower_threshold",
                               "led_p_pos_1", "led_alarm_low", "led_clean_threshold", "led_p_neg_1",
                               "led_p_neg_2", "led_zero", "led_p_neg_3", "led_p_neg_4"};
const QPoint Bar04[] = {{87, 1}, {87, 20}, {87, 39}, {87, 58}, {87, 78}, {87, 97}, {87, 116}, {87, 135},
                        {87, 154}, {87, 173}, {87, 193}, {87, 212}, {77, 234}, {54, 241}, {33, 234}, {22, 212}};
const QPoint Bar10[] = {{84, 4}, {84, 27}, {84, 49}, {84, 72}, {84, 95}, {84, 118}, {84, 141}, {84, 163},
                        {84, 186}, {84, 209}, {84, 232}, {84, 254}, {73, 283}, {44, 294}, {16, 283}, {4, 254}};

CItem *groupItem(const QString &name)
{
    const QList<CItem *> found = CDataBackend::instance()->findChildren<CItem *>(QRegularExpression(name));
    return found.isEmpty() ? nullptr : found.first();
}

CItem *typeItem()
{
    return groupItem("Typ");
}

// Read-only and visibility changes of one item, in the order they came.
class StateRecorder : public QObject
{
public:
    explicit StateRecorder(CItem *item)
    {
        connect(item, &CItem::readOnlyChanged, this, [this](bool s) { events << QStringLiteral("readOnly %1").arg(s); });
        connect(item, &CItem::visibleChanged, this, [this](bool s) { events << QStringLiteral("visible %1").arg(s); });
    }
    QStringList events;
};

} // namespace

// What the Ostra's type signal carried, and the state of both groups when it came.
class TypeWitness : public QObject
{
    Q_OBJECT

public:
    TypeWitness(CItem *dp, CItem *io)
        : dp(dp)
        , io(io)
    {
    }
    QList<int> types;
    QList<bool> groupsAtSignal;

public slots:
    void seen(int type)
    {
        types << type;
        groupsAtSignal << (dp && dp->isVisible()) << (io && io->isVisible());
    }

private:
    CItem *dp;
    CItem *io;
};

namespace {

QObject *pluginBackend(const QString &plugin)
{
    return CDataBackend::instance()->findChild<QObject *>(plugin + "_Backend");
}

} // namespace

class TestGroupRule : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    void checkGroups(const QString &missing, bool dpOn, bool ioOn)
    {
        for (const QStringList *group : {&DpGroup, &IoGroup}) {
            const bool on = group == &DpGroup ? dpOn : ioOn;
            for (const QString &name : *group) {
                CItem *item = groupItem(name);
                if (name == missing) {
                    QVERIFY2(!item, qPrintable(name));
                    continue;
                }
                QVERIFY2(item, qPrintable(name));
                QVERIFY2(item->isVisible() == on, qPrintable(name));
                QVERIFY2(item->isReadOnly() == !on, qPrintable(name));
                for (CItem *child : item->findChildren<CItem *>())
                    QVERIFY2(child->isReadOnly() == !on, qPrintable(child->objectName()));
            }
        }
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
    }

    void cleanup()
    {
        backend->deactivateDevice();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void backendMethods()
    {
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        QObject *ostra = pluginBackend("OSTRA");
        QVERIFY(ostra);
        QCOMPARE(methodOrderProblem(*ostra->metaObject(), {{"displayType(int)", QMetaMethod::Signal},
                                                            {"setDeviceType(QVariant)", QMetaMethod::Slot}}),
                 QString());
        QCOMPARE(ostra->metaObject()->methodCount() - ostra->metaObject()->methodOffset(), 2);
        QVERIFY(PluginHarness::activate("DT 4350", "43500001"));
        QObject *dt4350 = pluginBackend("DT 4350");
        QVERIFY(dt4350);
        QCOMPARE(methodOrderProblem(*dt4350->metaObject(), {{"setDeviceType(QVariant)", QMetaMethod::Slot}}),
                 QString());
        // No signal of its own, nor of the shared rule: the type goes to nobody.
        QCOMPARE(dt4350->metaObject()->methodCount() - dt4350->metaObject()->methodOffset(), 1);
        QCOMPARE(dt4350->metaObject()->superClass()->methodOffset(), dt4350->metaObject()->superClass()->methodCount());
        QVERIFY(!backend->deviceFront());
    }

    void groups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<uint>("type");
        QTest::addColumn<bool>("dpOn");
        QTest::addColumn<bool>("ioOn");
        const QList<std::tuple<const char *, uint, bool, bool>> rows{
            {"(2,1) both", 0x20001u, true, true},
            {"(2,0) I/O only", 0x20000u, false, true},
            {"(1,1) differential pressure only", 0x10001u, true, false},
            {"(3,1) differential pressure only", 0x30001u, true, false},
            {"(0,1) differential pressure only", 0x00001u, true, false},
            {"(2,0x101) low word not exactly 1", 0x20101u, false, true},
            {"-1 both off", 0xFFFFFFFFu, false, false},
        };
        for (const auto &row : rows) {
            QTest::addRow("OSTRA %s", std::get<0>(row)) << "OSTRA" << "91160001" << OstraMissing << std::get<1>(row)
                                                       << std::get<2>(row) << std::get<3>(row);
            QTest::addRow("DT 4350 %s", std::get<0>(row)) << "DT 4350" << "43500001" << Dt4350Missing
                                                         << std::get<1>(row) << std::get<2>(row) << std::get<3>(row);
        }
    }

    // The type read from the device decides which group is shown and writable; the Ostra
    // passes the same 32 bits on, signed, after both groups are switched.
    void groups()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QFETCH(QString, missing);
        QFETCH(uint, type);
        QFETCH(bool, dpOn);
        QFETCH(bool, ioOn);
        QVERIFY(PluginHarness::activate(name, orderNumber));
        // The bit field's members follow its read-only state.
        QCOMPARE(groupItem("IOSprungAktiv")->findChildren<CItem *>().size(), 3);
        // Hidden and locked from the start, before the device is read.
        checkGroups(missing, false, false);
        if (QTest::currentTestFailed())
            return;

        QObject *rule = pluginBackend(name);
        QVERIFY(rule);
        TypeWitness witness(groupItem("Hintergrundreinigungszeit"), groupItem("SlaveVentilanzahl3"));
        if (name == "OSTRA")
            QVERIFY(connect(rule, SIGNAL(displayType(int)), &witness, SLOT(seen(int))));
        CItem *typ = typeItem();
        QVERIFY(typ);
        typ->setValue(QVariant(type));
        checkGroups(missing, dpOn, ioOn);
        if (name == "OSTRA") {
            // Once, last, with the same 32 bits read as signed.
            QCOMPARE(witness.types, QList<int>{qint32(type)});
            QCOMPARE(witness.groupsAtSignal, (QList<bool>{dpOn, ioOn}));
        }
    }

    void typeValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("signedType");
        QTest::addColumn<bool>("dpOn");
        QTest::addColumn<bool>("ioOn");
        QTest::newRow("text that is no number") << QVariant("kein Typ") << 0 << false << false;
        QTest::newRow("number as text") << QVariant("131073") << 0x20001 << true << true;
        QTest::newRow("signed -1") << QVariant(-1) << -1 << false << false;
        QTest::newRow("double") << QVariant(131072.0) << 0x20000 << false << true;
    }

    // Whatever the variant holds, the rule reads its 32 bits; what is no number counts as 0.
    void typeValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, signedType);
        QFETCH(bool, dpOn);
        QFETCH(bool, ioOn);
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        QObject *rule = pluginBackend("OSTRA");
        TypeWitness witness(nullptr, nullptr);
        QVERIFY(connect(rule, SIGNAL(displayType(int)), &witness, SLOT(seen(int))));
        typeItem()->setValue(QVariant(0x10001u));
        emit typeItem()->valueChanged(value);
        checkGroups(OstraMissing, dpOn, ioOn);
        QCOMPARE(witness.types, (QList<int>{0x10001, signedType}));
    }

    void fileType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<uint>("deviceType");
        QTest::addColumn<uint>("fileType");
        QTest::addColumn<bool>("dpOn");
        QTest::addColumn<bool>("ioOn");
        QTest::newRow("OSTRA both groups from the file") << "OSTRA" << "91160001" << OstraMissing << 0u << 0x20001u << true << true;
        QTest::newRow("OSTRA I/O group from the file") << "OSTRA" << "91160001" << OstraMissing << 0x10001u << 0x20000u << false << true;
        QTest::newRow("DT 4350 both groups from the file") << "DT 4350" << "43500001" << Dt4350Missing << 0u << 0x20001u << true << true;
        QTest::newRow("DT 4350 no group from the file") << "DT 4350" << "43500001" << Dt4350Missing << 0x20001u << 0u << false << false;
    }

    // A parameter file of another type: the groups follow the file's type, and the file's
    // values of every group are taken, also of one the type hides (they are the file's).
    void fileType()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QFETCH(QString, missing);
        QFETCH(uint, deviceType);
        QFETCH(uint, fileType);
        QFETCH(bool, dpOn);
        QFETCH(bool, ioOn);
        QVERIFY(PluginHarness::activate(name, orderNumber));
        typeItem()->setValue(QVariant(deviceType));
        auto *model = backend->findChild<CTreeModel *>("Parameter");
        QVERIFY(model);
        QList<CDataPoint> points = CParameterFile::parameterData(model);
        for (CDataPoint &point : points) {
            if (point.parameter.endsWith("_Typ"))
                point.value = double(fileType);
            else if (point.parameter.endsWith("_HighAlarm") || point.parameter.endsWith("_IOAnzahl"))
                point.value = 7.0;
        }
        QVERIFY(CParameterFile::applyValues(points, model).isEmpty());
        checkGroups(missing, dpOn, ioOn);
        QCOMPARE(groupItem("HighAlarm")->value().toInt(), 7);
        QCOMPARE(groupItem("IOAnzahl")->value().toInt(), 7);
    }

    void switchOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::newRow("OSTRA") << "OSTRA" << "91160001";
        QTest::newRow("DT 4350") << "DT 4350" << "43500001";
    }

    // Writable before visible when a group comes on, locked before hidden when it goes; an
    // item already in the state hears nothing.
    void switchOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QVERIFY(PluginHarness::activate(name, orderNumber));
        CItem *dp = groupItem("dpMessbereich");
        CItem *io = groupItem("IOSprungAktiv");
        QVERIFY(dp && io);
        StateRecorder dpEvents(dp), ioEvents(io);
        CItem *typ = typeItem();
        typ->setValue(QVariant(0x20001u));
        QCOMPARE(dpEvents.events, (QStringList{"readOnly 0", "visible 1"}));
        QCOMPARE(ioEvents.events, (QStringList{"readOnly 0", "visible 1"}));
        dpEvents.events.clear();
        ioEvents.events.clear();
        typ->setValue(QVariant(0x20000u));
        QCOMPARE(dpEvents.events, (QStringList{"readOnly 1", "visible 0"}));
        QVERIFY(ioEvents.events.isEmpty());
        ioEvents.events.clear();
        typ->setValue(QVariant(0x20002u));
        QVERIFY(dpEvents.events.size() == 2 && ioEvents.events.isEmpty());
    }

    void ostraPages_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("dpShown");
        QTest::addColumn<QString>("png");
        QTest::newRow("(2,1)") << 0x20001u << "OSTRA_10Front" << true << "OSTRA_10Front_bar";
        QTest::newRow("(2,0)") << 0x20000u << "OSTRA_10Front" << false << "OSTRA_10Front";
        QTest::newRow("0") << 0u << "OSTRA_04Front" << false << "OSTRA_04Front";
        QTest::newRow("(1,1)") << 0x10001u << "OSTRA_04Front" << true << "OSTRA_04Front_bar";
        QTest::newRow("(3,1)") << 0x30001u << "OSTRA_04Front" << true << "";
        QTest::newRow("(2,0x101)") << 0x20101u << "OSTRA_10Front" << false << "";
    }

    // The front shows the page of the type the item holds from the start, then the page of
    // each type it hears, with or without the differential-pressure elements.
    void ostraPages()
    {
        QFETCH(uint, type);
        QFETCH(QString, page);
        QFETCH(bool, dpShown);
        QFETCH(QString, png);
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        std::unique_ptr<CBaseWidget> front(backend->deviceFront());
        QVERIFY(front);
        QCOMPARE(backend->deviceFront(), front.get());
        QCOMPARE(front->objectName(), QStringLiteral("OSTRA_Front"));
        // "Typ" holds the description's default 0.
        QVERIFY(front->findChild<QWidget *>("OSTRA_04Front") && !front->findChild<QWidget *>("OSTRA_10Front"));

        // A type equal to the item's value would not be sent: start from another one.
        typeItem()->setValue(QVariant(type == 0x7FFFu ? 0u : 0x7FFFu));
        typeItem()->setValue(QVariant(type));
        auto *shown = front->findChild<QWidget *>(page);
        QVERIFY(shown);
        QCOMPARE(front->findChildren<QWidget *>(QRegularExpression("^OSTRA_(04|10)Front$")).size(), 1);
        for (const char *name : {"frame_2", "led_dp", "l_dp"}) {
            auto *w = shown->findChild<QWidget *>(name);
            QVERIFY2(w, name);
            QVERIFY2(w->isVisibleTo(shown) == dpShown, name);
        }
        // The display shows its placeholder narrower than its field less the margin.
        auto *lcd = shown->findChild<QLabel *>("l_lcd");
        QVERIFY(lcd);
        QCOMPARE(lcd->text(), QStringLiteral("26.9"));
        QCOMPARE(lcd->size(), QSize(215, 95));
        QVERIFY(QFontMetrics(lcd->font()).horizontalAdvance(lcd->text()) < 206);
        QVERIFY(lcd->font().pointSize() > 1);
        // The bar's LEDs at their places on this page's scale, all unlit.
        const bool ten = page == "OSTRA_10Front";
        auto *bar = shown->findChild<QWidget *>("frame_2");
        QCOMPARE(bar->size(), ten ? QSize(211, 310) : QSize(118, 256));
        const QImage unlit = QPixmap(":/ostra_pixmaps/LED_white.png").toImage();
        QCOMPARE(unlit.size(), QSize(12, 12));
        for (int i = 0; i < 16; ++i) {
            auto *led = bar->findChild<QLabel *>(BarLeds[i]);
            QVERIFY2(led, BarLeds[i]);
            QCOMPARE(led->pos(), ten ? Bar10[i] : Bar04[i]);
            QCOMPARE(led->size(), ten ? QSize(12, 12) : QSize(14, 14));
            QCOMPARE(led->pixmap(Qt::ReturnByValue).toImage(), unlit);
        }

        front->resize(ten ? QSize(1125, 730) : QSize(692, 754));
        front->show();
        QVERIFY(QTest::qWaitForWindowExposed(front.get()));
        // The display stays on its place in the picture with or without the bar.
        QCOMPARE(lcd->mapTo(shown, QPoint()), ten ? QPoint(388, 123) : QPoint(168, 162));
        if (!png.isEmpty()) {
            QVERIFY(PluginHarness::grabToPng(front.get(), png));
        }
    }

    // Every type builds the page anew, also the same type twice.
    void ostraSameTypeTwice()
    {
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        std::unique_ptr<CBaseWidget> front(backend->deviceFront());
        QVERIFY(QMetaObject::invokeMethod(front.get(), "setDisplayType", Q_ARG(int, 0x20001)));
        QPointer<QWidget> first = front->findChild<QWidget *>("OSTRA_10Front");
        QVERIFY(first);
        QVERIFY(QMetaObject::invokeMethod(front.get(), "setDisplayType", Q_ARG(int, 0x20001)));
        QVERIFY(first.isNull());
        QVERIFY(front->findChild<QWidget *>("OSTRA_10Front"));
    }

    // The caption is the front's own, also after a language change that resets the form.
    void ostraCaption()
    {
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        std::unique_ptr<CBaseWidget> front(backend->deviceFront());
        auto *label = front->findChild<QLabel *>("l_caption");
        QVERIFY(label);
        QCOMPARE(front->caption(), QStringLiteral("OSTRA 04/10"));
        QCOMPARE(label->text(), QStringLiteral("OSTRA 04/10"));
        QVERIFY(QMetaObject::invokeMethod(front.get(), "setDisplayType", Q_ARG(int, 0)));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(front.get(), &change);
        QCOMPARE(label->text(), QStringLiteral("OSTRA 04/10"));
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));
        auto *page = front->findChild<QWidget *>("OSTRA_04Front");
        QCoreApplication::sendEvent(page, &change);
        QCOMPARE(page->findChild<QLabel *>("l_lcd")->text(), QStringLiteral("26.9"));
        QCOMPARE(page->findChild<QWidget *>("frame")->whatsThis(), QStringLiteral("HELP_TEXT_PLUGIN_OSTRA04_FRONT"));
    }

    // A front that outlives an activation hears the next device's backend, and a new front
    // after the old one went hears the current one.
    void ostraFrontFollowsNewBackend()
    {
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        QPointer<CBaseWidget> front = backend->deviceFront();
        backend->deactivateDevice();
        QVERIFY(PluginHarness::activate("OSTRA", "91160001"));
        QCOMPARE(backend->deviceFront(), front.data());
        typeItem()->setValue(QVariant(0x20001u));
        QVERIFY(front->findChild<QWidget *>("OSTRA_10Front"));
        delete front.data();
        std::unique_ptr<CBaseWidget> second(backend->deviceFront());
        QVERIFY(second);
        typeItem()->setValue(QVariant(0x10001u));
        QVERIFY(second->findChild<QWidget *>("OSTRA_04Front"));
    }

    void onSimulatedDevice_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("missing");
        // "Typ" is the first value of its block at 4096, its low word first.
        QTest::newRow("OSTRA type other than the default")
            << "ostra.xml" << QStringList{"--set", "4096=1", "--set", "4097=2"} << "OSTRA" << OstraMissing;
        QTest::newRow("OSTRA type equal to the default") << "ostra_typedefault.xml" << QStringList() << "OSTRA"
                                                         << OstraMissing;
        QTest::newRow("DT 4350 type equal to the default") << "dt4350_typedefault.xml" << QStringList() << "DT 4350"
                                                           << Dt4350Missing;
    }

    // Scanned on the simulated device, which reports high word 2 and low word 1: after the
    // parameter read both groups are shown and the Ostra's front shows the 10 page with its
    // bar, also when that type is the one the description gives by default.
    void onSimulatedDevice()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, options);
        QFETCH(QString, plugin);
        QFETCH(QString, missing);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/" + fixture;
        QVERIFY2(device.start(description, options, 60), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QPointer<CBaseWidget> front;
        // As the GUI does: the front is asked for once the device is active.
        QMetaObject::Connection c = connect(backend, &CDataBackend::deviceActivated, this,
                                            [&] { front = backend->deviceFront(); });
        const bool activated = BackendRig::activate(3);
        disconnect(c);
        std::unique_ptr<CBaseWidget> owned(front.data());
        QVERIFY(activated);
        QCOMPARE(backend->pluginName(), plugin);
        QCOMPARE(typeItem()->value().toUInt(), 0x20001u);
        checkGroups(missing, true, true);
        if (plugin == "OSTRA") {
            QVERIFY(front);
            QTRY_VERIFY_WITH_TIMEOUT(front->findChild<QWidget *>("OSTRA_10Front"), 5000);
            auto *page = front->findChild<QWidget *>("OSTRA_10Front");
            QVERIFY(page->findChild<QWidget *>("frame_2")->isVisibleTo(page));
        } else {
            QVERIFY(!front);
        }
        BackendRig::disconnect();
    }
};

KELVARA_GUI_TEST_MAIN(TestGroupRule)
#include "tst_grouprule.moc"
