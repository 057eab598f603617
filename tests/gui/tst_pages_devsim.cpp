#include "cbuttonbar.h"
#include "cchartmodel.h"
#include "cdatabackend.h"
#include "cdatetimedialog.h"
#include "cdeviceinfowidget.h"
#include "citem.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>

namespace {

const QString Realistic = QStringLiteral(KELVARA_DESCRIPTION);

QByteArray frames(const SimulatedDevice &device)
{
    return device.receivedFrames().join('\n') + '\n';
}

} // namespace

// The pages against the simulated device, over TCP and over a pty.
class TestPagesDevsim : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        BackendRig::disconnect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void readEditWrite_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    void readEditWrite()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(Realistic, {"--dump", dump}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(5));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *hysteresis = PagesFixture::item(model, "Grenzwert1_Hysterese");
        QVERIFY(hysteresis);

        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        // A value the device does not hold; Read brings back the device's 20.
        hysteresis->setValue(77);
        QSignalSpy finished(model, SIGNAL(dataFinished(QByteArray)));
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(hysteresis->value().toInt(), 20, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);

        hysteresis->setValue(45);
        emit hysteresis->valueEdited();
        const int before = device.receivedFrames().size();
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).contains("01 10 10 00"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(device.receivedFrames().size() > before, 10000);
        // The answer to the write arrives before the device is ended.
        QSignalSpy identified(CDataBackend::instance(), SIGNAL(deviceIdRead(QString,QString)));
        CDataBackend::instance()->readDid();
        QVERIFY(identified.wait(5000));
        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers =
            QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
        QCOMPARE(registers.value("4097").toInt(), 45);
    }

    // With --live-values every cyclic read of the process data brings new values: a ramp,
    // a sine and a counting bit field, which the chart model keeps as rows.
    void liveProcessValues()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(Realistic, {"--live-values"}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(5));
        CTreeModel *model = PagesFixture::model("PabOut_Prozessdaten");
        QVERIFY(model);
        auto *chart = model->findChild<CChartModel *>("PabOut_Prozessdaten_Data");
        QVERIFY(chart);
        CItem *ramp = PagesFixture::item(model, "Messwerte_Istwert");
        CItem *sine = PagesFixture::item(model, "Messwerte_Klemmentemperatur");
        CItem *bit = PagesFixture::item(model, "Messwerte_Status_Grenzwert1");
        QVERIFY(ramp && sine && bit);
        QList<double> ramps, sines;
        QList<int> bits;
        for (int read = 0; read < 3; ++read) {
            QSignalSpy finished(model, SIGNAL(dataFinished(QByteArray)));
            model->readData();
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 2, 10000);
            ramps.append(ramp->value().toDouble());
            sines.append(sine->value().toDouble());
            bits.append(bit->value().toInt());
        }
        QVERIFY2(ramps.at(0) < ramps.at(1) && ramps.at(1) < ramps.at(2), qPrintable(QString::number(ramps.at(2))));
        QVERIFY(sines.at(0) != sines.at(1) && sines.at(1) != sines.at(2));
        // The lowest bit of the counting field toggles on every read.
        QVERIFY(bits.at(0) != bits.at(1) && bits.at(1) != bits.at(2));
        QTRY_VERIFY_WITH_TIMEOUT(chart->rowCount() >= 3, 5000);
    }

    void clock_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    void clock()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY2(device.start(Realistic, {}, 90), qPrintable(device.errorString()));
        QVERIFY(BackendRig::connect(device));
        QVERIFY(BackendRig::activate(5));
        CDataBackend *backend = CDataBackend::instance();

        // The page's clock button opens the dialog, which asks for the device clock at once.
        CDeviceInfoWidget page(backend->feature(CFunctionalFeature::FEATURE_RTC));
        page.setModel(PagesFixture::model("DeviceInfo"));
        page.setConnected(true);
        CPushButton *clockButton = page.buttonBar()->button(CPushButton::BUTTON_SET_DATETIME);
        QVERIFY(clockButton && clockButton->isEnabled());
        {
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Close);
            clockButton->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(answerer.last().className, QStringLiteral("CDateTimeDialog"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).contains("01 03 05 00 00 04"), 10000);

        CDateTimeDialog dialog(backend->feature(CFunctionalFeature::FEATURE_RTC));
        connect(&dialog, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        connect(backend, SIGNAL(dateTimeResponse(QByteArray)), &dialog, SLOT(decodeData(QByteArray)));
        // Whatever the first dialog's read still brings in arrives before this dialog asks.
        QVERIFY(QTest::qWaitFor([&] { return device.receivedFrames().size() >= 2; }, 5000));
        QSignalSpy replies(backend, SIGNAL(dateTimeResponse(QByteArray)));
        const QDate today = QDate::currentDate();
        dialog.findChild<QPushButton *>("pb_set")->click();
        // The write goes out with 8 bytes, and the read that follows it brings them back.
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).contains("01 10 05 00 00 04 08 "), 10000);
        const int write = frames(device).indexOf("01 10 05 00 00 04 08 ");
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).indexOf("01 03 05 00 00 04", write) > write, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.findChild<QDateEdit *>("dateEdit_dev")->date(), today, 10000);
        QVERIFY(!replies.isEmpty());
        const QByteArray held = replies.last().at(0).toByteArray();
        QCOMPARE(held.size(), 8);
        QCOMPARE(QByteArray(held.mid(4, 2)), QByteArray(1, char(today.month())) + char(today.day()));
        QCOMPARE(dialog.findChild<QTimeEdit *>("timeEdit_dev")->time(),
                 QTime(uchar(held.at(2)), uchar(held.at(3)), uchar(held.at(0))));
    }
};

KELVARA_GUI_TEST_MAIN(TestPagesDevsim)
#include "tst_pages_devsim.moc"
