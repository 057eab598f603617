#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cparameterfile.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctabwidget.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "frontintab.h"
#include "pagesfixture.h"
#include "pluginharness.h"
#include "simdevice.h"
#include "testenv.h"

#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QStringList PressureItems{"dpMessbereich", "HighAlarm", "ObereSchwelle", "UntereSchwelle", "LowAlarm",
                                "Nachreinigungsschwelle", "dpOffset", "PrecoatingOffset", "Druck"};
// The description's list entries: 0 mbar, 1 Pa.
const int Mbar = 0;
const int Pa = 1;

CItem *find(const QString &pattern)
{
    const QList<CItem *> found = CDataBackend::instance()->findChildren<CItem *>(QRegularExpression(pattern));
    return found.isEmpty() ? nullptr : found.first();
}

CTreeModel *parameters()
{
    return CDataBackend::instance()->findChild<CTreeModel *>("Parameter");
}

// What a parameter read does to the unit: the new value, then the end of the answer.
void deviceRead(int unit)
{
    find("Einheit")->setValue(unit);
    emit parameters()->dataFinished(QByteArray());
}

} // namespace

class TestDT4180Plugin : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    // The language of the device texts: none, or the device translation's, which shows the
    // unit list in words.
    void activate(const QString &language, const QString &version = QStringLiteral("1.00"))
    {
        QVERIFY(PluginHarness::activate("DT 4180", "41800001", version));
        QCOMPARE(backend->pluginName(), QStringLiteral("DT 4180"));
        QVERIFY(backend->findChild<QObject *>("DT 4180_Backend"));
        QVERIFY(find("Einheit") || version != "1.00");
        if (!language.isEmpty())
            parameters()->updateModelTranslation(language);
    }

    void checkPressure(const QString &unit, double factor, double precision)
    {
        // Every item of the name: the process-data chart keeps its own copy of "Druck", which
        // the diagram page's selection and marker tables show.
        for (const QString &name : PressureItems) {
            CItem *first = find(name);
            QVERIFY2(first, qPrintable(name));
            for (CItem *item : CDataBackend::instance()->findChildren<CItem *>(first->objectName())) {
                QVERIFY2(item->unit() == unit, qPrintable(name + QLatin1Char(' ') + item->unit()));
                QCOMPARE(item->decimalFactor(), factor);
                QCOMPARE(item->precision(), precision);
            }
        }
    }

    void addLanguageRows(const char *name)
    {
        QTest::addRow("%s", name) << QString() << "mbar" << "Pa";
        QTest::addRow("%s, device translation", name) << "english" << "millibar" << "pascal";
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

    void parameterRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mbarText");
        QTest::addColumn<QString>("paText");
        addLanguageRows("read");
    }

    // A parameter read applies the unit as shown, with the divider of the description's own
    // entry: mbar shows hundredths, Pa whole pascals. Raw values stay.
    void parameterRead()
    {
        QFETCH(QString, language);
        QFETCH(QString, mbarText);
        QFETCH(QString, paText);
        activate(language);
        CItem *range = find("dpMessbereich");
        QVERIFY(range);
        deviceRead(Mbar);
        checkPressure(mbarText, 100, 2);
        QCOMPARE(range->toValueString(), QStringLiteral("123,45"));
        QCOMPARE(range->value().toInt(), 12345);
        deviceRead(Pa);
        checkPressure(paText, 1, 0);
        QCOMPARE(range->toValueString(), QStringLiteral("12345"));
        // A read that leaves the unit as it was still applies it.
        range->setPrecision(3);
        deviceRead(Pa);
        checkPressure(paText, 1, 0);
    }

    void userEdit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mbarText");
        QTest::addColumn<QString>("paText");
        addLanguageRows("Pa to mbar");
    }

    // On a parameter page the user's unit comes with its text and the divider of the new
    // unit at once, and so does the way back.
    void userEdit()
    {
        QFETCH(QString, language);
        QFETCH(QString, mbarText);
        QFETCH(QString, paText);
        activate(language);
        deviceRead(Pa);
        CItem *unit = find("Einheit");
        PluginHarness::userEdit(unit, Mbar);
        checkPressure(mbarText, 100, 2);
        PluginHarness::userEdit(unit, Pa);
        checkPressure(paText, 1, 0);
    }

    // A file saved in mbar loaded on the parameter page of the simulated device in Pa: page
    // and PDF show the pressures in mbar with the divider of mbar, as after a read; the
    // device gets the file's unit and raw values.
    void fileLoad()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QCoreApplication::applicationDirPath() + "/xml/dt4180.xml", {"--dump", dump}, 60),
                 qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(1));
        CTreeModel *model = parameters();
        QVERIFY(model);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 10000);
        checkPressure("Pa", 1, 0);

        QList<CDataPoint> points = CParameterFile::parameterData(model);
        for (CDataPoint &point : points) {
            if (point.parameter.endsWith("_Einheit"))
                point.value = Mbar;
            else if (point.parameter.endsWith("_HighAlarm"))
                point.value = 2550;
        }
        const QString file = dir.filePath("DT 4180.prx");
        // The device's own name and parameter version: the load asks nothing.
        const QMap<QString, QString> header{
            {"le_device", "DT 4180"},
            {"le_version", CParameterFile::parameter("ParameterVersion", backend->findChild<CTreeModel *>("DeviceInfo"))}};
        QVERIFY(CParameterFile::saveFile(file, header, points));
        {
            DialogAnswerer answerer;
            answerer.file(file);
            page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        }
        checkPressure("mbar", 100, 2);
        CItem *high = find("HighAlarm");
        QCOMPARE(high->value().toInt(), 2550);
        QCOMPARE(PagesFixture::indexOf(model, high, 1).data().toString(), QStringLiteral("25,50 mbar"));
        QCOMPARE(PagesFixture::indexOf(model, find("dpMessbereich"), 1).data().toString(),
                 QStringLiteral("123,45 mbar"));

        const QString pdf = dir.filePath("DT 4180.pdf");
        QVERIFY(CParameterFile::savePdf(pdf, header, CParameterFile::parameterData(model)));
        QByteArray text;
        QCOMPARE(TestEnv::run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &text), 0);
        QVERIFY2(QString::fromUtf8(text).contains(QRegularExpression("\\b3\\s+Alarm hoch\\s+25,50\\s+mbar\\b")),
                 text.constData());

        write->click();
        // A read after the write brings back what the device now holds.
        high->setValue(0);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(high->value().toInt(), 2550, 10000);
        checkPressure("mbar", 100, 2);
        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QCOMPARE(registers.value("4096").toInt(), Mbar);
        QCOMPARE(registers.value("4098").toInt(), 2550);
    }

    // A unit text that is neither entry is shown, and the divider stays.
    void otherUnitText()
    {
        activate(QString());
        deviceRead(Mbar);
        emit find("Einheit")->valueChanged(QVariant("kPa"));
        checkPressure("kPa", 100, 2);
    }

    // Without a unit parameter nothing is connected to it, and a read changes nothing.
    void withoutUnit()
    {
        activate(QString(), "1.01");
        QVERIFY(!find("Einheit"));
        CItem *range = find("dpMessbereich");
        QVERIFY(range);
        range->setUnit("Pa");
        range->setDecimalFactor(10);
        range->setPrecision(1);
        emit parameters()->dataFinished(QByteArray());
        QCOMPARE(range->unit(), QStringLiteral("Pa"));
        QCOMPARE(range->decimalFactor(), 10.0);
        QCOMPARE(range->precision(), 1.0);
    }

    // Right after a scan the description dialog and the PDF name the device by what the scan
    // read: the fixture's order-number item holds 0 and it has no parameter-version item.
    // Files keep loading without a version warning.
    void pdfHeaderAfterScan()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QCoreApplication::applicationDirPath() + "/xml/dt4180.xml", {}, 60),
                 qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(1));
        CTreeModel *info = backend->findChild<CTreeModel *>("DeviceInfo");
        QVERIFY(info);
        QTRY_VERIFY(info->isValid());
        QCOMPARE(find("Bestellnummer")->toValueString(), QStringLiteral("0"));

        const QString path = dir.filePath("dt4180.pdf");
        CParameterWidget page(true);
        page.setModel(parameters());
        page.setConnected(true);
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Yes).file(path);
        page.buttonBar()->button(CPushButton::BUTTON_PRINT_PDF)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const QStringList fields = answerer.seen().first().text.split('\n');
        QVERIFY2(fields.contains("418001") && fields.contains("1.00"), qPrintable(fields.join('|')));
        QByteArray out;
        QCOMPARE(TestEnv::run(QStringLiteral("pdftotext"), {"-layout", path, "-"}, &out), 0);
        const QString text = QString::fromUtf8(out);
        QVERIFY2(text.contains(QRegularExpression("\\b418001\\b"))
                     && text.contains(QRegularExpression("\\b1\\.00\\b")),
                 qPrintable(text));

        // A file naming the version as the scan did, and one without a version as the command
        // line writes it from the item, load without a version warning.
        QMap<QString, QString> header{{"le_device", "DT 4180"}};
        for (const QString &version : {QStringLiteral("1.00"), QString()}) {
            header.insert("le_version", version);
            const QString file = dir.filePath("set.prx");
            QVERIFY(CParameterFile::saveFile(file, header, CParameterFile::parameterData(parameters())));
            DialogAnswerer loading;
            loading.file(file);
            page.buttonBar()->button(CPushButton::BUTTON_LOAD)->click();
            QVERIFY2(loading.done(), qPrintable(loading.error()));
            QCOMPARE(loading.seen().size(), 1);
        }
        BackendRig::disconnect();
    }

    // In a device tab of the first start's window the front column is as wide as the front:
    // no sideways scrolling.
    void frontInTab()
    {
        activate(QString());
        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        QCOMPARE(FrontInTab::fault(front, QStringLiteral("DT 4180"), QStringLiteral("dt4180_front_in_tab")), QString());
        delete front.data();
    }

    // The static front: placeholder display, unlit lamps, keys without function.
    void front()
    {
        activate(QString());
        std::unique_ptr<CBaseWidget> front(backend->deviceFront());
        QVERIFY(front);
        QCOMPARE(backend->deviceFront(), front.get());
        QCOMPARE(front->objectName(), QStringLiteral("DT 4180_Front"));
        QCOMPARE(front->caption(), QStringLiteral("DT 4180"));
        auto *caption = front->findChild<QLabel *>("l_caption");
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("DT 4180"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(front.get(), &change);
        QCOMPARE(caption->text(), QStringLiteral("DT 4180"));
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));

        auto *lcd = front->findChild<QLabel *>("l_lcd");
        QVERIFY(lcd);
        QCOMPARE(lcd->text(), QStringLiteral("-26.9"));
        QCOMPARE(lcd->size(), QSize(290, 95));
        QVERIFY(QFontMetrics(lcd->font()).horizontalAdvance(lcd->text()) < 281);
        QVERIFY(lcd->font().pointSize() > 1);

        const QImage unlit = QPixmap(":/dt4180_pixmaps/LED_white.png").toImage();
        QCOMPARE(unlit.size(), QSize(12, 12));
        const QList<QLabel *> lamps = front->findChildren<QLabel *>(QRegularExpression("^led_"));
        QCOMPARE(lamps.size(), 25);
        for (QLabel *lamp : lamps) {
            QVERIFY2(lamp->pixmap(Qt::ReturnByValue).toImage() == unlit, qPrintable(lamp->objectName()));
            QVERIFY(lamp->text().isEmpty());
        }
        auto *bar = front->findChild<QWidget *>("frame_2");
        QVERIFY(bar);
        QCOMPARE(bar->findChildren<QLabel *>().size(), 16);
        QCOMPARE(bar->findChild<QLabel *>("led_zero")->geometry(), QRect(32, 242, 14, 14));
        QCOMPARE(bar->findChild<QLabel *>("led_p_neg_4")->geometry(), QRect(-1, 208, 14, 14));
        for (const char *name : {"pb_down", "pb_up", "pb_menu", "pb_enter"}) {
            auto *key = front->findChild<QPushButton *>(name);
            QVERIFY2(key, name);
            QCOMPARE(key->size(), QSize(95, 95));
            QVERIFY(key->text().isEmpty());
            QVERIFY(!key->icon().isNull());
        }
        QCOMPARE(QPixmap(":/dt4180_pixmaps/dt4180_front.png").size(), QSize(659, 665));

        front->resize(700, 788);
        front->show();
        QVERIFY(QTest::qWaitForWindowExposed(front.get()));
        QVERIFY(PluginHarness::grabToPng(front.get(), "DT 4180_Front"));

        // The GUI deletes the front with its tab; the next request builds a new one.
        QPointer<CBaseWidget> gone = front.get();
        front.reset();
        QVERIFY(gone.isNull());
        std::unique_ptr<CBaseWidget> second(backend->deviceFront());
        QVERIFY(second && second.get() != gone.data());
    }
};

KELVARA_GUI_TEST_MAIN(TestDT4180Plugin)
#include "tst_dt4180plugin.moc"
