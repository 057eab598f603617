#include "cbuttonbar.h"
#include "clirun.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cparameterfile.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctemperaturerule.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "pluginharness.h"
#include "ptypair.h"
#include "simdevice.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <cmath>

// Doubles compared exactly (QCOMPARE compares them fuzzily), with both shown in full.
#define EXACT(actual, expected)                                                                    \
    do {                                                                                           \
        const double a_ = (actual);                                                                \
        const double e_ = (expected);                                                              \
        QVERIFY2(a_ == e_, qPrintable(QStringLiteral("%1: %2, expected %3")                        \
                                          .arg(#actual).arg(a_, 0, 'g', 17).arg(e_, 0, 'g', 17))); \
    } while (false)

namespace {

const QString F = QStringLiteral("°F");
const QString C = QStringLiteral("°C");

struct Device
{
    QString name;
    QString orderNumber;
    QString sensor;
    QString unit;
};

const Device DT4620{QStringLiteral("DT4620"), QStringLiteral("46205XXX"), QStringLiteral("Sensor_InputType"),
                    QStringLiteral("Sensor_Unit")};
const Device DT4590{QStringLiteral("DT4590"), QStringLiteral("4590XXXX"), QStringLiteral("Sensor_RTD100_Input_Type"),
                    QStringLiteral("Sensor_TemperatureUnit_Type")};

Device deviceNamed(const QString &name)
{
    return name == DT4590.name ? DT4590 : DT4620;
}

CItem *need(const QString &name)
{
    CItem *item = PluginHarness::item(name);
    if (!item)
        qWarning("missing item %s", qPrintable(name));
    return item;
}

// The range a sensor row gives an absolute item in the unit, as the device holds it.
QPair<double, double> range(double low, double high, double factor, const QString &unit)
{
    if (unit != F)
        return {low * factor, high * factor};
    return {std::round(CTemperatureRule::convertTemperature(low * factor, factor, F)),
            std::round(CTemperatureRule::convertTemperature(high * factor, factor, F))};
}

// The DT4590's parameter block at 4096, in the order of its registers.
const QStringList DT4590Block{"Sensor_RTD100_Input_Type", "Sensor_TemperatureUnit_Type", "Sensor_FaultValue",
                              "Sensor_Offset", "Sensor_SensorOffsetTrim", "Sensor_FV_MIN", "Sensor_FV_MAX",
                              "Sensor_PV_MIN", "Sensor_PV_MAX", "Sensor_FilterBandbreite"};

// A read of that block as the protocol master hands it to the model.
void readDT4590(const QList<int> &words)
{
    QByteArray reply = QByteArray::fromHex("1000");
    for (const int word : words) {
        uchar bytes[2];
        qToBigEndian<quint16>(quint16(word), bytes);
        reply.append(reinterpret_cast<const char *>(bytes), 2);
    }
    PagesFixture::model("Parameter")->newMultipleData(reply);
}

// What a write of that block would send.
QList<int> dt4590Registers()
{
    QList<int> words;
    for (const QString &name : DT4590Block) {
        const CItem *item = PluginHarness::item(name);
        const QByteArray data = item ? item->data() : QByteArray();
        words << (data.size() == 2 ? int(qFromBigEndian<qint16>(data.constData())) : 99999);
    }
    return words;
}

// The write telegrams the simulated device received.
int writeFrames(const SimulatedDevice &device)
{
    int count = 0;
    for (const QByteArray &frame : device.receivedFrames())
        count += frame.startsWith("01 10 ") ? 1 : 0;
    return count;
}

// Closes every message box the product opens and keeps its texts.
class BoxCatcher : public QObject
{
public:
    BoxCatcher()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !w->inherits("CMessageBox"))
                    continue;
                QStringList lines;
                for (const QLabel *label : w->findChildren<QLabel *>())
                    lines << label->text();
                texts << lines.join(QLatin1Char('\n'));
                w->close();
            }
        });
        timer.start(20);
    }
    QStringList texts;

private:
    QTimer timer;
};

} // namespace

class TestTemperaturePlugins : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    bool activate(const Device &device)
    {
        return PluginHarness::activate(device.name, device.orderNumber);
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
    }

    void cleanup()
    {
        BackendRig::disconnect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void convertTemperature_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("expected");
        QTest::newRow("100 to °F") << 100.0 << 1.0 << F << 212.0;
        QTest::newRow("212 to °C") << 212.0 << 1.0 << C << 100.0;
        QTest::newRow("factor 10 to °F") << 1000.0 << 10.0 << F << 2120.0;
        QTest::newRow("Pt100's end, factor 10, to °F") << 8500.0 << 10.0 << F << 15620.0;
        QTest::newRow("and back to °C") << 15620.0 << 10.0 << C << 8500.0;
        QTest::newRow("other unit") << 123.5 << 1.0 << QStringLiteral("K") << 123.5;
        QTest::newRow("empty unit") << -7.0 << 10.0 << QString() << -7.0;
    }

    // The exact factor 1.8: the device's own end values come out exactly.
    void convertTemperature()
    {
        QFETCH(double, value);
        QFETCH(double, factor);
        QFETCH(QString, unit);
        QFETCH(double, expected);
        EXACT(CTemperatureRule::convertTemperature(value, factor, unit), expected);
    }

    void sensorRange_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("start");
        QTest::addColumn<QVariant>("sensor");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("expected");

        const auto pt100F = range(-200, 850, 1, F);
        QTest::newRow("Pt100 factor 10 clamps") << DT4620.name << "Limits_GrenzwertMax" << 9000.0 << QVariant(0)
                                                << false << -2000.0 << 8500.0 << 8500.0;
        QTest::newRow("Pt100 factor 10 keeps") << DT4620.name << "Limits_GrenzwertMin" << 500.0 << QVariant(0)
                                               << false << -2000.0 << 8500.0 << 500.0;
        QTest::newRow("TypK in °F") << DT4620.name << "Limits_VorwarnGrenzwertAlarm" << 100.0 << QVariant(5) << true
                                    << -454.0 << 2498.0 << 100.0;
        QTest::newRow("Ni1000") << DT4620.name << "Limits_VorwarnGrenzwertAlarm" << -700.0 << QVariant(3) << false
                                << -600.0 << 300.0 << -600.0;
        QTest::newRow("index 0.9 is the first") << DT4620.name << "Limits_VorwarnGrenzwertAlarm" << 0.0
                                                << QVariant(0.9) << true << pt100F.first << pt100F.second << 0.0;
        QTest::newRow("DT4590 Pt1000 Offset") << DT4590.name << "Sensor_Offset" << 9000.0 << QVariant(1) << false
                                              << -2000.0 << 8500.0 << 8500.0;
        QTest::newRow("DT4590 Ni100 FaultValue") << DT4590.name << "Sensor_FaultValue" << -9000.0 << QVariant(2)
                                                 << false << -6000.0 << 3000.0 << -6000.0;
        QTest::newRow("DT4590 thermocouple") << DT4590.name << "Sensor_Offset" << 300.0 << QVariant(4) << false
                                             << 0.0 << 0.0 << 0.0;
        QTest::newRow("DT4590 thermocouple, other Offset") << DT4590.name << "Sensor_SensorOffsetTrim" << -50.0
                                                           << QVariant(4) << false << 0.0 << 0.0 << 0.0;
    }

    // A user's choice of sensor sets the range of every limit item and pulls its value in;
    // a value inside the range is not set again.
    void sensorRange()
    {
        QFETCH(QString, device);
        QFETCH(QString, item);
        QFETCH(double, start);
        QFETCH(QVariant, sensor);
        QFETCH(bool, fahrenheit);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, expected);
        const Device d = deviceNamed(device);
        QVERIFY(activate(d));
        CItem *limit = need(item);
        CItem *type = need(d.sensor);
        QVERIFY(limit && type);
        if (fahrenheit)
            PluginHarness::userEdit(need(d.unit), 1);
        // Another sensor first, so that the edit below changes it.
        PluginHarness::userEdit(type, sensor.toDouble() < 4 ? 5 : 0);
        limit->setValue(start);

        QSignalSpy assigned(limit, &CItem::newValue);
        QSignalSpy told(backend, &CDataBackend::warningMessage);
        QSignalSpy logged(backend, &CDataBackend::logMessage);
        PluginHarness::userEdit(type, sensor);
        EXACT(limit->min(), minimum);
        EXACT(limit->max(), maximum);
        EXACT(limit->value().toDouble(), expected);
        QCOMPARE(assigned.count(), start == expected ? 0 : 1);
        // A clamped value is told, in the log and in a notice naming it.
        QCOMPARE(told.count(), start == expected ? 0 : 1);
        if (start != expected) {
            QVERIFY(told.at(0).at(1).toString().contains(limit->extendedCaption() + ": "));
            QVERIFY(logged.count() >= 1);
        }
    }

    void sensorOutsideList_data()
    {
        QTest::addColumn<QVariant>("sensor");
        QTest::newRow("negative") << QVariant(-1);
        QTest::newRow("past the end") << QVariant(10);
    }

    // A sensor value outside the list changes no range and no value.
    void sensorOutsideList()
    {
        QFETCH(QVariant, sensor);
        QVERIFY(activate(DT4620));
        CItem *type = need(DT4620.sensor);
        CItem *limit = need("Limits_GrenzwertMax");
        QVERIFY(type && limit);
        PluginHarness::userEdit(type, 5);
        limit->setValue(12000);
        PluginHarness::userEdit(type, sensor);
        EXACT(limit->min(), -2700.0);
        EXACT(limit->max(), 13700.0);
        EXACT(limit->value().toDouble(), 12000.0);
        QCOMPARE(type->toValueString(), QStringLiteral("InputType_TypK"));
    }

    // The user's unit choice converts limits as temperatures and differences by the factor
    // alone; switching back restores the values, choosing the same unit again converts
    // nothing, and the measured value only gets the unit text.
    void unitEdit()
    {
        QVERIFY(activate(DT4620));
        CItem *unit = need(DT4620.unit);
        CItem *limit = need("Limits_VorwarnGrenzwertAlarm");
        CItem *hysteresis = need("Limits_Hysterese");
        CItem *offset = need("Messung_MesswertOffset_T1");
        CItem *measured = need("Messwerte_Temperature_Value");
        QVERIFY(unit && limit && hysteresis && offset && measured);
        limit->setValue(100.0);
        hysteresis->setValue(2.0);
        offset->setValue(0.0);
        measured->setValue(215);
        const double hysteresisMax = hysteresis->max();

        PluginHarness::userEdit(unit, 1);
        EXACT(limit->value().toDouble(), 212.0);
        const auto pt100F = range(-200, 850, 1, F);
        EXACT(limit->min(), pt100F.first);
        EXACT(limit->max(), pt100F.second);
        QCOMPARE(limit->unit(), F);
        // On the register's resolution: 0,36 °F is held as 0,4 °F.
        EXACT(hysteresis->value().toDouble(), 4.0);
        EXACT(hysteresis->max(), hysteresisMax * 1.8);
        QCOMPARE(hysteresis->unit(), F);
        EXACT(offset->value().toDouble(), 0.0);
        QCOMPARE(measured->unit(), F);
        QCOMPARE(measured->value(), QVariant(215));

        // The same unit again, by the editor and by a device read: nothing converts twice.
        PluginHarness::userEdit(unit, 1);
        unit->setValue(1);
        emit unit->valueEdited();
        EXACT(limit->value().toDouble(), 212.0);
        EXACT(hysteresis->value().toDouble(), 4.0);

        PluginHarness::userEdit(unit, 0);
        EXACT(limit->value().toDouble(), 100.0);
        EXACT(limit->min(), -200.0);
        EXACT(limit->max(), 850.0);
        QCOMPARE(limit->unit(), C);
        EXACT(hysteresis->value().toDouble(), 2.0);
        QCOMPARE(measured->unit(), C);

        PluginHarness::userEdit(unit, 1);
        limit->setValue(212.0);
        PluginHarness::userEdit(unit, 0);
        EXACT(limit->value().toDouble(), 100.0);
    }

    // Device reads and parameter files bring values in the unit they were stored in: a new
    // unit sets ranges and unit texts, a new sensor sets ranges, no value moves.
    void readKeepsValues()
    {
        QVERIFY(activate(DT4620));
        CItem *unit = need(DT4620.unit);
        CItem *type = need(DT4620.sensor);
        CItem *limit = need("Limits_GrenzwertMax");
        CItem *hysteresis = need("Limits_Hysterese");
        QVERIFY(unit && type && limit && hysteresis);
        limit->setValue(15000);
        hysteresis->setValue(36);
        unit->setValue(1);
        EXACT(limit->value().toDouble(), 15000.0);
        EXACT(hysteresis->value().toDouble(), 36.0);
        QCOMPARE(limit->unit(), F);
        const auto pt100F = range(-200, 850, 10, F);
        EXACT(limit->min(), pt100F.first);
        EXACT(limit->max(), pt100F.second);

        // A read of another sensor: the range follows, the value stays out of it.
        limit->setValue(25000);
        type->setValue(5);
        const auto typKF = range(-270, 1370, 10, F);
        EXACT(limit->min(), typKF.first);
        EXACT(limit->max(), typKF.second);
        EXACT(limit->value().toDouble(), 25000.0);
        // Nor does a later notice of an edit without a change (an editor left as it was).
        QCoreApplication::processEvents();
        emit unit->valueEdited();
        emit type->valueEdited();
        EXACT(limit->value().toDouble(), 25000.0);
        EXACT(hysteresis->value().toDouble(), 36.0);
        // A later edit of anything else does not convert what the read brought.
        PluginHarness::userEdit(limit, 24000);
        EXACT(limit->value().toDouble(), 24000.0);
        EXACT(hysteresis->value().toDouble(), 36.0);
    }

    // With the device texts in English the sensor list shows other texts; the rules still
    // find their keys and no limit falls to 0.
    void translatedSensorTexts()
    {
        QVERIFY(activate(DT4620));
        for (CTreeModel *model : backend->findChildren<CTreeModel *>())
            model->updateModelTranslation(QStringLiteral("english"));
        CItem *type = need(DT4620.sensor);
        CItem *limit = need("Limits_GrenzwertMax");
        CItem *low = need("Limits_GrenzwertMin");
        QVERIFY(type && limit && low);
        limit->setValue(9000);
        low->setValue(-1000);
        PluginHarness::userEdit(type, 5);
        QCOMPARE(type->toValueString(), QStringLiteral("Type K"));
        EXACT(limit->min(), -2700.0);
        EXACT(limit->max(), 13700.0);
        EXACT(limit->value().toDouble(), 9000.0);
        PluginHarness::userEdit(type, 0);
        QCOMPARE(type->toValueString(), QStringLiteral("Pt100"));
        EXACT(limit->max(), 8500.0);
        EXACT(limit->value().toDouble(), 8500.0);
        EXACT(low->value().toDouble(), -1000.0);
        EXACT(low->min(), -2000.0);
    }

    // DT4590: the unit converts its six temperature parameters, not "FaultValue"; the
    // measured value gets the unit text only.
    void dt4590Units()
    {
        QVERIFY(activate(DT4590));
        CItem *unit = need(DT4590.unit);
        QVERIFY(unit);
        const QStringList converted{"Sensor_Offset", "Sensor_FV_MIN", "Sensor_FV_MAX", "Sensor_PV_MIN",
                                    "Sensor_PV_MAX", "Sensor_FilterBandbreite"};
        const QStringList differences{"Sensor_Offset", "Sensor_FilterBandbreite"};
        QHash<QString, double> before;
        for (const QString &name : converted + QStringList{"Sensor_FaultValue"}) {
            CItem *item = need(name);
            QVERIFY(item);
            item->setValue(100.0);
            before.insert(name, item->max());
        }
        CItem *measured = need("Messwerte_Temperature_Value");
        QVERIFY(measured);
        measured->setValue(300);

        PluginHarness::userEdit(unit, 1);
        for (const QString &name : converted) {
            CItem *item = PluginHarness::item(name);
            const bool difference = differences.contains(name);
            const double expected = difference ? 180.0 : 500.0;
            EXACT(item->value().toDouble(), expected);
            QCOMPARE(item->unit(), F);
            EXACT(item->max(), std::round(difference ? before.value(name) * 1.8
                                                     : CTemperatureRule::convertTemperature(before.value(name), 10, F)));
        }
        CItem *fault = PluginHarness::item("Sensor_FaultValue");
        EXACT(fault->value().toDouble(), 100.0);
        QCOMPARE(fault->unit(), C);
        EXACT(fault->max(), before.value("Sensor_FaultValue"));
        QCOMPARE(measured->unit(), F);
        QCOMPARE(measured->value(), QVariant(300));
    }

    void unitRuleCases_data()
    {
        QTest::addColumn<QList<int>>("file");
        QTest::addColumn<QList<int>>("device");
        QTest::addColumn<QList<int>>("next");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> celsius{0, 0, 0, 0, 0, -2000, 8500, 0, 1000, 10};
        // Pt100 in °F, the fault values at the sensor's end values.
        const QList<int> fahrenheit{0, 1, 0, 0, 0, -3280, 15620, 320, 2120, 18};
        // Ni100 in °C with a fault value above the sensor's range.
        const QList<int> ni100{2, 0, 9999, 0, 0, -2000, 8500, 0, 1000, 10};
        const QList<int> unnamedUnit{0, 5, 0, 0, 0, -2000, 8500, 0, 1000, 10};
        const QString unit = DT4590.unit;
        const QString sensor = DT4590.sensor;
        QTest::newRow("unit editor left after a read") << QList<int>() << fahrenheit << QList<int>() << unit
                                                       << fahrenheit;
        QTest::newRow("sensor editor left after a read") << QList<int>() << ni100 << QList<int>() << sensor << ni100;
        QTest::newRow("°F file at the end values, unit editor left") << fahrenheit << celsius << QList<int>()
                                                                     << unit << fahrenheit;
        QTest::newRow("unnamed unit index, then °F") << QList<int>() << unnamedUnit << fahrenheit << QString()
                                                     << fahrenheit;
    }

    // Through the parameter page's tree: an editor opened and left without an edit changes no
    // register, after a read and after a file's load; a file saved in °F at the sensor's end
    // values loads without a refusal into a device in °C; a unit index the list does not name
    // leaves the items in the rule, and the next read's °F applies with its ranges.
    void unitRuleCases()
    {
        QFETCH(QList<int>, file);
        QFETCH(QList<int>, device);
        QFETCH(QList<int>, next);
        QFETCH(QString, left);
        QFETCH(QList<int>, expected);
        QVERIFY(activate(DT4590));
        CTreeModel *model = PagesFixture::model("Parameter");
        QVERIFY(model);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(false);
        page.show();
        QTemporaryDir dir;
        const QString path = dir.filePath("dt4590.prx");
        BoxCatcher boxes;
        if (!file.isEmpty()) {
            readDT4590(file);
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Save).file(path);
            page.buttonBar()->button(CPushButton::BUTTON_SAVE)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QVERIFY(QFile::exists(path));
        }
        readDT4590(device);
        QCoreApplication::processEvents();
        if (!file.isEmpty()) {
            DialogAnswerer answerer;
            answerer.file(path);
            page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(dt4590Registers(), file);
        }
        if (!next.isEmpty()) {
            QCoreApplication::processEvents();
            readDT4590(next);
        }
        QCoreApplication::processEvents();
        if (!left.isEmpty()) {
            auto *view = page.findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            view->expandAll();
            const QModelIndex index = PagesFixture::indexOf(model, need(left), 1);
            view->scrollTo(index);
            view->edit(index);
            auto *combo = view->viewport()->findChild<QComboBox *>();
            QVERIFY(combo);
            QTest::keyClick(combo, Qt::Key_Enter);
            QCoreApplication::processEvents();
        }
        QCOMPARE(dt4590Registers(), expected);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
        // The temperatures are in the rule, in the device's unit, with ranges that hold its
        // end values exactly.
        const bool inF = expected.at(1) == 1;
        CItem *pvMax = need("Sensor_PV_MAX");
        QVERIFY(pvMax);
        QCOMPARE(pvMax->unit(), inF ? F : C);
        EXACT(pvMax->max(), inF ? 15620.0 : 8500.0);
        EXACT(pvMax->min(), inF ? -3280.0 : -2000.0);
    }

    void loadOtherUnit_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QVariantMap>("held");
        QTest::addColumn<QVariantMap>("saved");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QVariantMap>("expected");
        const QVariantMap dt4590C{{DT4590.unit, 0}, {"Sensor_FV_MIN", -2000}, {"Sensor_FV_MAX", 8500},
                                  {"Sensor_PV_MIN", 0}, {"Sensor_PV_MAX", 1000}, {"Sensor_FilterBandbreite", 10}};
        const QVariantMap dt4590F{{DT4590.unit, 1}, {"Sensor_FV_MIN", -3280}, {"Sensor_FV_MAX", 15620},
                                  {"Sensor_PV_MIN", 320}, {"Sensor_PV_MAX", 2120}, {"Sensor_FilterBandbreite", 18}};
        const QVariantMap dt4620C{{DT4620.unit, 0},           {"Limits_GrenzwertMin", 0},
                                  {"Limits_GrenzwertMax", 8500}, {"Limits_VorwarnGrenzwertAlarm", 850},
                                  {"Limits_Hysterese", 20},      {"Messung_DeltaTheta", 50},
                                  {"Messung_MesswertOffset_T1", -100}, {"Messung_FilterBandbreite", 500}};
        const QVariantMap dt4620F{{DT4620.unit, 1},           {"Limits_GrenzwertMin", 320},
                                  {"Limits_GrenzwertMax", 15620}, {"Limits_VorwarnGrenzwertAlarm", 1562},
                                  {"Limits_Hysterese", 36},      {"Messung_DeltaTheta", 90},
                                  {"Messung_MesswertOffset_T1", -180}, {"Messung_FilterBandbreite", 900}};
        QTest::newRow("DT4590, °F file, device in °C") << DT4590.name << dt4590C << dt4590F << QString() << dt4590F;
        QTest::newRow("DT4590, °C file, device in °F") << DT4590.name << dt4590F << dt4590C << QString() << dt4590C;
        QTest::newRow("DT4620, °F file, device in °C") << DT4620.name << dt4620C << dt4620F << QString() << dt4620F;
        QTest::newRow("DT4620, °C file, device in °F") << DT4620.name << dt4620F << dt4620C << QString() << dt4620C;
        // A limit the file cannot give keeps the device's limit, in the file's unit.
        QVariantMap refusedF = dt4590F;
        refusedF.insert("Sensor_FV_MAX", 16000);
        QVariantMap keptF = dt4590F;
        keptF.insert("Sensor_FV_MAX", 15620);
        QTest::newRow("DT4590, °F file with a limit refused") << DT4590.name << dt4590C << refusedF << "Sensor_FV_MAX"
                                                               << keptF;
    }

    // A parameter file saved in the other unit, loaded as both programs load it: the unit is
    // taken with its ranges, the file's values are judged against those, and what is written
    // afterwards is what the file says; a refused limit keeps its meaning in the new unit.
    void loadOtherUnit()
    {
        QFETCH(QString, device);
        QFETCH(QVariantMap, held);
        QFETCH(QVariantMap, saved);
        QFETCH(QString, refused);
        QFETCH(QVariantMap, expected);
        QVERIFY(activate(deviceNamed(device)));
        CTreeModel *model = PagesFixture::model("Parameter");
        QVERIFY(model);
        // As a device's reads bring them: the unit first, then the values in it.
        const auto hold = [](const QVariantMap &values) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (CItem *item = need(it.key()); item && item->type() == CItem::TYPE_LIST16_T)
                    item->setValue(it.value());
            }
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (CItem *item = need(it.key()); item && item->type() != CItem::TYPE_LIST16_T)
                    item->setValue(it.value());
            }
        };
        hold(saved);
        QList<CDataPoint> points = CParameterFile::parameterData(model);
        for (CDataPoint &point : points) {
            if (saved.contains(point.parameter))
                point.value = saved.value(point.parameter);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("other.prx");
        QVERIFY(CParameterFile::saveFile(path, {{"le_device", device}}, points));
        hold(held);
        QCoreApplication::processEvents();

        QMap<QString, QString> header;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadFile(path, &header, &loaded));
        QStringList refusedNames;
        for (const CDataPoint &point : CParameterFile::applyValues(loaded, model))
            refusedNames << point.parameter;
        QCOMPARE(refusedNames.join(","), refused);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const CItem *item = need(it.key());
            QVERIFY(item);
            QVERIFY2(item->value().toDouble() == it.value().toDouble(),
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(it.key(), item->value().toString(), it.value().toString())));
        }
    }

    // A serial line opened while the DT4590 plug-in is bound runs at its 9600 baud.
    void dt4590SerialSettings()
    {
        QVERIFY(activate(DT4590));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4590"));
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QVERIFY2(pty.start(), qPrintable(pty.errorString()));
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_RTU));
        // A pty may refuse the parity; the port keeps the settings it was given either way.
        backend->openInterface(INTERFACE_SERIAL, pty.devPath(), 1);
        QSerialPort *port = nullptr;
        for (QSerialPort *candidate : backend->findChildren<QSerialPort *>()) {
            if (candidate->portName() == pty.devPath() || candidate->isOpen())
                port = candidate;
        }
        QVERIFY(port);
        QCOMPARE(int(port->baudRate()), 9600);
        QCOMPARE(int(port->parity()), 2);
        backend->closeInterface();
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
    }

    // The parameter read of a device whose limits come ahead of sensor and unit: the limit
    // keeps the value the device holds and gets the sensor's range in the device's unit.
    void readFromDevice()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4620_limitsfirst.xml";
        // Limits at 0x1000, GrenzwertMax the second word; sensor 0x1010 (Pt100), unit 0x1011.
        QVERIFY2(device.start(description, {"--set", "0x1001=1500", "--set", "0x1010=0", "--set", "0x1011=1"}, 60),
                 qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(3));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4620"));
        CItem *limit = need("Limits_GrenzwertMax");
        CItem *unit = need(DT4620.unit);
        QVERIFY(limit && unit);
        QCOMPARE(unit->toValueString(), F);
        EXACT(limit->value().toDouble(), 1500.0);
        const auto pt100F = range(-200, 850, 10, F);
        EXACT(limit->min(), pt100F.first);
        EXACT(limit->max(), pt100F.second);
        QCOMPARE(limit->unit(), F);
    }

    void faultValueRange_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("heldLater");
        // Entries chosen on the page in this order: "unit=1" is °F, "sensor=1" Pt1000.
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("written");
        // Registers: 4096 sensor, 4097 unit, 4098 "FaultValue" (tenths of °C).
        QTest::newRow("read, °F, Pt1000, back to °C, 1500 typed")
            << QStringList() << QStringList() << QStringList{"unit=1", "sensor=1", "unit=0"} << "1500" << -2000.0
            << 8500.0 << 8500;
        QTest::newRow("read in °F, read again in °C with Pt100, 1500 typed")
            << QStringList{"4096=1", "4097=1"} << QStringList{"4096=0", "4097=0"} << QStringList() << "1500"
            << -2000.0 << 8500.0 << 8500;
        QTest::newRow("device in °F, thermocouple chosen")
            << QStringList{"4096=0", "4097=1", "4098=1000"} << QStringList() << QStringList{"sensor=4"} << QString()
            << 0.0 << 0.0 << 0;
    }

    // "FaultValue" stays in °C whatever the unit: its range is the sensor's in °C, after a
    // read in °F, a later read in °C and a unit or sensor chosen on the page, and what the
    // page writes is judged against that.
    void faultValueRange()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, heldLater);
        QFETCH(QStringList, chosen);
        QFETCH(QString, typed);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, written);
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        const auto options = [&dump](const QStringList &registers) {
            QStringList list{"--dump", dump};
            for (const QString &word : registers)
                list << "--set" << word;
            return list;
        };
        SimulatedDevice device(true, dir.path());
        const QString description = QCoreApplication::applicationDirPath() + "/xml/dt4590.xml";
        QVERIFY2(device.start(description, options(held), 60), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(1));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4590"));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *fault = need("Sensor_FaultValue");
        QVERIFY(model && fault);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        page.show();
        CPushButton *read = page.buttonBar()->button(CPushButton::BUTTON_READ);
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        QVERIFY(read && write);
        QSignalSpy finished(model, SIGNAL(dataFinished(QByteArray)));
        read->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled() && finished.count() >= 1, 10000);
        if (!heldLater.isEmpty()) {
            QVERIFY2(device.restart(options(heldLater), 60), qPrintable(device.errorString()));
            finished.clear();
            read->click();
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
            QCOMPARE(need(DT4590.unit)->value().toInt(), 0);
        }
        auto *view = page.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        const auto choose = [&](const QString &name, int entry) {
            view->expandAll();
            const QModelIndex index = PagesFixture::indexOf(model, need(name), 1);
            view->scrollTo(index);
            view->edit(index);
            auto *combo = view->viewport()->findChild<QComboBox *>();
            QVERIFY(combo);
            combo->setCurrentIndex(entry);
            QTest::keyClick(combo, Qt::Key_Enter);
            QTRY_COMPARE(need(name)->value().toInt(), entry);
        };
        for (const QString &choice : chosen) {
            choose(choice.startsWith("unit") ? DT4590.unit : DT4590.sensor, choice.section('=', 1).toInt());
            if (QTest::currentTestFailed())
                return;
        }
        EXACT(fault->min(), minimum);
        EXACT(fault->max(), maximum);
        QCOMPARE(fault->unit(), C);
        if (!typed.isEmpty()) {
            auto *spin = PagesFixture::editNumber(&page, model, fault);
            QVERIFY(spin);
            spin->selectAll();
            QTest::keyClicks(spin, typed);
            QTest::keyClick(spin, Qt::Key_Enter);
            QTRY_COMPARE(fault->value().toInt(), written);
        }
        QCOMPARE(fault->value().toInt(), written);

        write->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 10000);
        // A read after the write brings back what the device now holds.
        fault->setValue(-1);
        finished.clear();
        read->click();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        QCOMPARE(fault->value().toInt(), written);
        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QCOMPARE(registers.value("4098").toInt(), written);
    }

    void filesBetweenPrograms_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<bool>("guiSaves");
        // Values apart from the descriptions' defaults; the DT4590's information names no
        // parameter version, the realistic DT 4620's does.
        const QStringList dt4590{"4098=1234", "4099=65486", "4103=100", "4105=25"};
        const QStringList dt4620{"4096=1350", "4097=35", "4100=990"};
        for (const bool gui : {true, false}) {
            const char *way = gui ? "saved on the page, loaded by the command line" : "saved by the command line, loaded on the page";
            QTest::addRow("DT4590, %s", way) << "dt4590.xml" << "plugin_DT4590.so" << 1 << dt4590 << gui;
            QTest::addRow("DT 4620, %s", way) << "Morvane_DT4620_P105.xml" << "plugin_DT4620.so" << 5 << dt4620 << gui;
        }
    }

    // A parameter file one program saved loads in the other for the same kind of device, and
    // the device then holds the registers of the device the file came from; both programs
    // write the same device fields into the file's header.
    void filesBetweenPrograms()
    {
        QFETCH(QString, description);
        QFETCH(QString, plugin);
        QFETCH(int, blocks);
        QFETCH(QStringList, changed);
        QFETCH(bool, guiSaves);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString xml = QCoreApplication::applicationDirPath() + "/xml/" + description;
        const QString program = CliRun::stageAppDir(dir.filePath("app"), {xml});
        QVERIFY(!program.isEmpty());
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/plugins/" + plugin,
                            dir.filePath("app/plugins/" + plugin)));
        const QProcessEnvironment env = CliRun::environment(dir.filePath("app"));
        const auto parameters = [](const QString &dump) {
            QMap<int, int> registers;
            const QJsonObject words =
                QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
            for (auto it = words.begin(); it != words.end(); ++it) {
                if (it.key().toInt() >= 4096 && it.key().toInt() < 8192)
                    registers.insert(it.key().toInt(), it.value().toInt());
            }
            return registers;
        };
        // The page on the backend against the device: read, and what the page shows is the device's.
        const auto openPage = [&](CParameterWidget &page, QSignalSpy **finished) {
            CTreeModel *model = PagesFixture::model("Parameter");
            QVERIFY(model);
            page.setModel(model);
            page.setConnected(true);
            page.show();
            *finished = new QSignalSpy(model, SIGNAL(dataFinished(QByteArray)));
            page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
            QTRY_VERIFY_WITH_TIMEOUT((*finished)->count() >= blocks
                                         && page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(),
                                     10000);
        };
        QString file = dir.filePath("gui.prx");
        QMap<int, int> source;
        QMap<QString, QString> deviceFields;
        {
            const QString rig = dir.filePath("source");
            QVERIFY(QDir().mkpath(rig));
            QStringList options{"--dump", rig + "/dump.json"};
            for (const QString &word : changed)
                options << "--set" << word;
            SimulatedDevice device(true, rig);
            QVERIFY2(device.start(xml, options, 60), qPrintable(device.errorString()));
            if (guiSaves) {
                QVERIFY(BackendRig::connect(device));
                QVERIFY(BackendRig::activate(blocks));
                CParameterWidget page(true);
                QSignalSpy *finished = nullptr;
                openPage(page, &finished);
                std::unique_ptr<QSignalSpy> owned(finished);
                DialogAnswerer answerer;
                answerer.button(QDialogButtonBox::Save).file(file);
                page.buttonBar()->button(CPushButton::BUTTON_SAVE)->click();
                QVERIFY2(answerer.done(), qPrintable(answerer.error()));
                deviceFields = CParameterFile::deviceHeader(backend);
                BackendRig::disconnect();
            } else {
                const CliRun::Result save =
                    CliRun::run({"-p", "com=" + device.ptyPath(), "type=prx", "path=" + dir.path()}, 30000, env, program);
                QVERIFY2(save.exitCode == 0, save.err.constData());
                const QStringList saved = QDir(dir.path()).entryList({"*.prx"});
                QCOMPARE(saved.size(), 1);
                file = dir.filePath(saved.first());
            }
            device.stop();
            source = parameters(rig + "/dump.json");
        }
        for (const QString &word : changed)
            QCOMPARE(source.value(word.section('=', 0, 0).toInt()), word.section('=', 1).toInt());

        const QString rig = dir.filePath("target");
        QVERIFY(QDir().mkpath(rig));
        SimulatedDevice device(true, rig);
        QVERIFY2(device.start(xml, {"--dump", rig + "/dump.json"}, 60), qPrintable(device.errorString()));
        if (guiSaves) {
            const CliRun::Result load =
                CliRun::run({"-l", "com=" + device.ptyPath(), "file=" + file}, 30000, env, program);
            QVERIFY2(load.exitCode == 0, (load.out + load.err).constData());
            QVERIFY2(load.err.isEmpty(), load.err.constData());
        } else {
            QVERIFY(BackendRig::connect(device));
            QVERIFY(BackendRig::activate(blocks));
            CParameterWidget page(true);
            QSignalSpy *finished = nullptr;
            openPage(page, &finished);
            std::unique_ptr<QSignalSpy> owned(finished);
            deviceFields = CParameterFile::deviceHeader(backend);
            BoxCatcher boxes;
            {
                DialogAnswerer answerer;
                answerer.file(file);
                page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
                QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            }
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
            page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
            QTRY_VERIFY_WITH_TIMEOUT(writeFrames(device) >= blocks, 10000);
            // A read after the writes comes after their answers.
            finished->clear();
            page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
            QTRY_VERIFY_WITH_TIMEOUT(finished->count() >= blocks, 10000);
            BackendRig::disconnect();
        }
        device.stop();
        QCOMPARE(parameters(rig + "/dump.json"), source);

        // Both programs say the same of the device in the file's header.
        QMap<QString, QString> header;
        QList<CDataPoint> points;
        QVERIFY(CParameterFile::loadFile(file, &header, &points));
        for (const QString &key : QStringList{"le_device", "le_order_number", "le_serial_number", "le_version"})
            QCOMPARE(header.value(key), deviceFields.value(key));
        QVERIFY(!header.value("le_version").isEmpty());
    }

    void originTable_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("dependent");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<double>("before");
        QTest::addColumn<int>("origin");
        QTest::addColumn<double>("after");
        struct Rule
        {
            const char *device;
            const char *orderNumber;
            const char *unit;
            int entry;
            const char *dependent;
            const char *measure;
            double before;
            double moved;
        };
        // Each plug-in's unit item with an item that follows it: a temperature or a pressure
        // limit (its value) or a pressure shown by a divider (its decimal factor).
        const Rule rules[] = {
            {"DT4590", "4590XXXX", "Sensor_TemperatureUnit_Type", 1, "Sensor_PV_MAX", "value", 1000, 2120},
            {"DT4620", "46205XXX", "Sensor_Unit", 1, "Limits_GrenzwertMax", "value", 1000, 2120},
            {"DT 4170", "41701234", "Bereich_Einheit", 1, "Grenzen_GrenzwertMaxAlarm", "value", 200, 20000},
            {"DT 4180", "41800001", "Anzeige_Einheit", 0, "Anzeige_dpMessbereich", "factor", 1, 100},
        };
        const QList<QPair<const char *, int>> origins{
            {"read", CItem::ORIGIN_READ}, {"file", CItem::ORIGIN_FILE}, {"edit", CItem::ORIGIN_EDIT}};
        for (const Rule &rule : rules) {
            for (const auto &origin : origins) {
                QTest::addRow("%s, %s", rule.device, origin.first)
                    << rule.device << rule.orderNumber << rule.unit << rule.entry << rule.dependent << rule.measure
                    << rule.before << origin.second << (origin.second == CItem::ORIGIN_READ ? rule.before : rule.moved);
            }
        }
    }

    // One shape for every plug-in's unit rule: the code that hands over the unit says where it
    // comes from, and the rule acts on that alone. A read's unit moves no value (the read brings
    // its values in it); the user's unit and a parameter file's take the values held along.
    // The editor's notice and the model's notice of a file's choices play no part.
    void originTable()
    {
        QFETCH(QString, device);
        QFETCH(QString, orderNumber);
        QFETCH(QString, unit);
        QFETCH(int, entry);
        QFETCH(QString, dependent);
        QFETCH(QString, measure);
        QFETCH(double, before);
        QFETCH(int, origin);
        QFETCH(double, after);
        QVERIFY(PluginHarness::activate(device, orderNumber));
        CItem *unitItem = need(unit);
        CItem *item = need(dependent);
        QVERIFY(unitItem && item);
        if (CItem *curve = PluginHarness::item("Bereich_Kennlinie"))
            curve->setValue(0);
        if (measure == "value")
            item->setValue(before);
        const auto measured = [&] { return measure == "value" ? item->value().toDouble() : item->decimalFactor(); };
        EXACT(measured(), before);
        QVERIFY(unitItem->value().toInt() != entry);
        QSignalSpy edited(unitItem, &CItem::valueEdited);
        switch (origin) {
        case CItem::ORIGIN_READ: {
            // As a reply decodes it.
            uchar bytes[2];
            qToBigEndian<quint16>(quint16(entry), bytes);
            unitItem->setData(QByteArray(reinterpret_cast<const char *>(bytes), 2));
            break;
        }
        case CItem::ORIGIN_FILE: {
            // As both programs load a file: through the model's choices first.
            CDataPoint point;
            point.parameter = unitItem->objectName();
            point.id = unitItem->id();
            point.type = unitItem->type();
            point.value = entry;
            QVERIFY(CParameterFile::applyValues({point}, PagesFixture::model("Parameter")).isEmpty());
            break;
        }
        default:
            unitItem->setValueFrom(entry, CItem::ENUM_VALUE_ORIGIN(origin));
            break;
        }
        QCOMPARE(unitItem->value().toInt(), entry);
        QCOMPARE(int(unitItem->valueOrigin()), origin);
        QCOMPARE(edited.count(), 0);
        EXACT(measured(), after);
    }

    // The realistic DT 4620 description has neither "InputType" nor "Unit": the plug-in
    // binds and changes nothing, also when its own unit item is edited.
    void realisticDescription()
    {
        QVERIFY(PluginHarness::activate("DT 4620", "462001XX", "1.05"));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4620"));
        struct State
        {
            QVariant value;
            double min, max;
            QString unit;
            bool operator==(const State &o) const
            {
                return value == o.value && min == o.min && max == o.max && unit == o.unit;
            }
        };
        auto snapshot = [this] {
            QHash<QString, State> all;
            for (CItem *item : backend->findChildren<CItem *>())
                all.insert(item->objectName(), State{item->value(), item->min(), item->max(), item->unit()});
            return all;
        };
        CItem *limit = need("Grenzwert1_Grenzwert");
        CItem *hysteresis = need("Grenzwert1_Hysterese");
        QVERIFY(limit && hysteresis);
        EXACT(limit->value().toDouble(), 1200.0);
        EXACT(limit->min(), -2000.0);
        EXACT(limit->max(), 8500.0);
        QCOMPARE(limit->unit(), C);
        QCOMPARE(hysteresis->unit(), QStringLiteral("K"));
        EXACT(hysteresis->max(), 999.0);

        const QHash<QString, State> before = snapshot();
        CItem *einheit = need("Anzeige_Einheit");
        CItem *sensor = need("Sensor_Fuehlertyp");
        QVERIFY(einheit && sensor);
        PluginHarness::userEdit(einheit, 1);
        PluginHarness::userEdit(sensor, 4);
        QHash<QString, State> after = snapshot();
        after[einheit->objectName()] = before.value(einheit->objectName());
        after[sensor->objectName()] = before.value(sensor->objectName());
        QVERIFY(after == before);

        // The core writes this description's parameters itself: no PIN procedure on top.
        QObject *model = backend->findChild<QObject *>("Parameter");
        QVERIFY(model);
        QVERIFY(QMetaObject::invokeMethod(model, "writeData"));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->inherits("QDialog"), w->metaObject()->className());
    }

    void untouchedItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bit field with a member named after a limit") << "Alarm_Alarmmaske" << QVariant(15);
        QTest::newRow("bit field member") << "Alarm_Alarmmaske_Grenzwert1" << QVariant(1);
        QTest::newRow("list") << "Alarm_GrenzwertModus" << QVariant(1);
        QTest::newRow("switch") << "Alarm_GrenzwertAktiv" << QVariant(1);
        QTest::newRow("delay in seconds") << "Alarm_GrenzwertVerzoegerung" << QVariant(30);
        QTest::newRow("text") << "Alarm_GrenzwertText" << QVariant(QStringLiteral("Grenze"));
        QTest::newRow("counter") << "Messwerte_Grenzwertverletzungen" << QVariant(7);
    }

    // Items whose names merely contain a limit pattern are no temperatures: neither the
    // unit nor the sensor, chosen by the user or read, changes them; the limit still follows.
    void untouchedItems()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QVERIFY(PluginHarness::activate("DT4620 MX", "46207001"));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4620"));
        CItem *unit = need(DT4620.unit);
        CItem *sensor = need(DT4620.sensor);
        CItem *limit = need("Limits_GrenzwertMax");
        CItem *item = need(name);
        QVERIFY(unit && sensor && limit && item);
        item->setValue(value);
        limit->setValue(1000.0);
        const auto state = [item] {
            return QStringLiteral("%1 [%2, %3] %4")
                .arg(item->value().toString())
                .arg(item->min(), 0, 'g', 17)
                .arg(item->max(), 0, 'g', 17)
                .arg(item->unit());
        };
        const QString before = state();

        PluginHarness::userEdit(unit, 1);
        QCOMPARE(state(), before);
        QCOMPARE(limit->unit(), F);
        EXACT(limit->value().toDouble(), CTemperatureRule::convertTemperature(1000.0, 10, F));
        PluginHarness::userEdit(sensor, 7);
        sensor->setValue(5);
        QCOMPARE(state(), before);
        unit->setValue(0);
        PluginHarness::userEdit(unit, 1);
        PluginHarness::userEdit(unit, 0);
        QCOMPARE(state(), before);
        QCOMPARE(limit->unit(), C);
    }
};

KELVARA_GUI_TEST_MAIN(TestTemperaturePlugins)
#include "tst_temperatureplugins.moc"
