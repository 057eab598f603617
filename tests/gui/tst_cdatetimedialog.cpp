/*
 * Checks the dialog that reads and sets a device's clock, and the device info page that opens it.
 * Most functions build the dialog or the page alone, feed it a hand-made feature or reply and
 * inspect the requests caught by a signal spy, so no device has to answer. One function runs the
 * main window against a simulated device to see the dialog follow the connection. The backend is a
 * single shared instance: the fixture's device, activated before the first function, must be
 * active again whenever a function ends, since others take their models and features from it.
 */
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cdatetimedialog.h"
#include "cdeviceinfowidget.h"
#include "cpushbutton.h"
#include "citem.h"
#include "cmainwindow.h"
#include "ctreemodel.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "testenv.h"
#include "settingskeys.h"
#include "simdevice.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>

// QSignalSpy keeps arguments as QVariant. These declarations let value<CRequest>() compile, and
// they have to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(CRequest)
Q_DECLARE_METATYPE(QList<CRequest>)

namespace {

using PagesFixture::Attributes;

// A clock feature as the description reader builds it.
CFunctionalFeature rtc(const Attributes &attributes, bool enabled = true)
{
    // Only the type and the attributes come from the fixture; name and enabled are set here, so a
    // test can offer a clock that exists but is switched off.
    CFunctionalFeature feature = PagesFixture::feature(CFunctionalFeature::FEATURE_RTC, attributes);
    feature.name = QStringLiteral("RTC");
    feature.enabled = enabled;
    return feature;
}

// Has no Address_RD, so reads fall back to Address_RW. The two-digit year in Format makes 2000 the
// year base, on which writeThenRead relies.
const Attributes Clock{{"FC_RD", "3"}, {"FC_WR", "16"}, {"Address_RW", "1280"}, {"Format", "dd.MM.yy"}};

// Gives the first argument of emission i. The index is not checked, so compare the spy's count
// before calling this.
CRequest requestAt(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<CRequest>();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration; a slot ending in _data fills
// the table for the slot of the same name, which then runs once per row.
class TestCDateTimeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The spies connect by signature string and look the argument types up by name at run
        // time, so both types must be registered before the first spy is made.
        qRegisterMetaType<CRequest>();
        qRegisterMetaType<QList<CRequest>>();
        QVERIFY(PagesFixture::activate());
    }

    void frame_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("frame");
        // Byte order is second, weekday, hour, minute, month, day, then the year as 16 bits, high
        // byte first. 14:05:09 on 7 January 2024, a Sunday, gives 09 06 0e 05 01 07, with 6 for
        // the Sunday. The year is sent less its base: 2024 - 2000 = 24 = 0x0018.
        QTest::newRow("dd.MM.yy") << "dd.MM.yy" << QByteArray::fromHex("09060e0501070018");
        QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy" << QByteArray::fromHex("09060e05010707e8");
        // With no format the base is 0 and the full year goes out: 2024 = 0x07e8. The next two
        // rows show that neither three y nor capital Y counts as a two-digit year.
        QTest::newRow("no format") << "" << QByteArray::fromHex("09060e05010707e8");
        QTest::newRow("yyy") << "dd.MM.yyy" << QByteArray::fromHex("09060e05010707e8");
        QTest::newRow("YY") << "dd.MM.YY" << QByteArray::fromHex("09060e05010707e8");
    }
    void frame()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, frame);
        const QDateTime moment(QDate(2024, 1, 7), QTime(14, 5, 9));
        QCOMPARE(CDateTimeDialog::encode(moment, CDateTimeDialog::yearBase(format)).toHex(' '), frame.toHex(' '));
    }

    // What the device fields read after a reply: its date and time, the texts saying that the
    // device's clock is invalid, or what they showed before for a reply that is no clock.
    void decode_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        // The same moment that decode() puts into the fields ahead of the reply.
        const QStringList before{"05.06.2021", "08:09:10"};
        const QStringList invalid{"invalid", "invalid"};
        // 0c 1e is 12:30, 0c 1f is 31 December, and 0x0019 = 25 on the base 2000 gives 2025.
        QTest::newRow("yy") << "dd.MM.yy" << QByteArray::fromHex("00000c1e0c1f0019")
                            << QStringList{"31.12.2025", "12:30:00"};
        // 31.12.2025 is a Wednesday; neither the 0 of the row above nor the 5 here fits it, yet
        // the date is shown both times.
        QTest::newRow("weekday ignored") << "dd.MM.yy" << QByteArray::fromHex("00050c1e0c1f0019")
                                         << QStringList{"31.12.2025", "12:30:00"};
        QTest::newRow("yyyy") << "dd.MM.yyyy" << QByteArray::fromHex("00000c1e0c1f07e9")
                              << QStringList{"31.12.2025", "12:30:00"};
        // 02:30 on 29.03.2026 does not exist in Central European local time. The device's clock
        // must still show as sent, not moved by an hour.
        QTest::newRow("hour summer time skips") << "dd.MM.yyyy" << QByteArray::fromHex("0007021e031d07ea")
                                                << QStringList{"29.03.2026", "02:30:00"};
        QTest::newRow("midnight") << "dd.MM.yy" << QByteArray::fromHex("000000000101001e")
                                  << QStringList{"01.01.2030", "00:00:00"};
        // Only a reply of exactly 8 bytes counts as a clock. One byte less or more leaves the
        // fields untouched instead of marking them invalid.
        QTest::newRow("7 bytes") << "dd.MM.yy" << QByteArray::fromHex("00000c1e0c1f00") << before;
        QTest::newRow("9 bytes") << "dd.MM.yy" << QByteArray::fromHex("00000c1e0c1f001900") << before;
        QTest::newRow("month 0") << "dd.MM.yy" << QByteArray::fromHex("00000c1e001f0019") << invalid;
        QTest::newRow("hour 25") << "dd.MM.yy" << QByteArray::fromHex("0000191e0c1f0019") << invalid;
        // Each byte is within its own range here; only day and month together make the date
        // impossible.
        QTest::newRow("31 February") << "dd.MM.yyyy" << QByteArray::fromHex("00000c1e021f07e9") << invalid;
        QTest::newRow("all 0xFFFF") << "dd.MM.yy" << QByteArray::fromHex("ffffffffffffffff") << invalid;
        // The base is 0 for this format, so the reply means the year 25. QDate itself accepts that
        // year, so a check for a valid date alone would let it through.
        QTest::newRow("year 25 of a four-digit format") << "dd.MM.yyyy" << QByteArray::fromHex("00000c1e0c1f0019")
                                                        << invalid;
    }
    void decode()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        // The row with the skipped hour proves something only in a zone that has summer time.
        QVERIFY(TestEnv::summerTimeZone());
        CDateTimeDialog dialog(rtc({{"FC_RD", "3"}, {"Address_RW", "1280"}, {"Format", format}}));
        auto *date = dialog.findChild<QDateEdit *>("dateEdit_dev");
        auto *time = dialog.findChild<QTimeEdit *>("timeEdit_dev");
        // Before any reply nothing of the device's clock is made up.
        QCOMPARE((QStringList{date->text(), time->text()}), (QStringList{"--.--.----", "--:--:--"}));
        // Known values first: a reply that is ignored can then be told from the initial dashes and
        // from the invalid texts.
        dialog.showDeviceDateTime(QDateTime(QDate(2021, 6, 5), QTime(8, 9, 10)));
        dialog.decodeData(reply);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{date->text(), time->text()}), shown);
        // A valid clock after an invalid one shows as it is.
        dialog.decodeData(QByteArray::fromHex(CDateTimeDialog::yearBase(format) ? "00000c1e0c1f0019" : "00000c1e0c1f07e9"));
        QCOMPARE((QStringList{date->text(), time->text()}), (QStringList{"31.12.2025", "12:30:00"}));
    }

    void readAddress_data()
    {
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<int>("address");
        QTest::newRow("read-write only") << Clock << 1280;
        // The backend routes replies by the read address first: the request must use it.
        QTest::newRow("with a read address") << (Clock + Attributes{{"Address_RD", "1300"}}) << 1300;
    }
    void readAddress()
    {
        QFETCH(Attributes, attributes);
        QFETCH(int, address);
        CDateTimeDialog dialog(rtc(attributes));
        QSignalSpy requests(&dialog, SIGNAL(buildRequest(CRequest)));
        dialog.readDateTime();
        QCOMPARE(requests.count(), 1);
        const CRequest r = requestAt(requests, 0);
        QCOMPARE(int(r.type), int(REQUEST_READ_DATE_TIME));
        QCOMPARE(int(r.functionCode), 3);
        QCOMPARE(int(r.readAddress), address);
        QCOMPARE(int(r.readLength), 8);
        QCOMPARE(int(r.writeLength), 0);
        QVERIFY(r.data.isEmpty());
    }

    // The write goes out with the PC's moment, then a read asks what the device holds.
    void writeThenRead()
    {
        CDateTimeDialog dialog(rtc(Clock));
        QSignalSpy requests(&dialog, SIGNAL(buildRequest(CRequest)));
        // The dialog takes the PC's time somewhere inside the click, and the second may change
        // meanwhile. The moments before and after bracket it, and the data must match one of them.
        const QDateTime before = QDateTime::currentDateTime();
        dialog.findChild<QPushButton *>("pb_set")->click();
        const QDateTime after = QDateTime::currentDateTime();
        // Both requests are there as soon as click() returns: the read is queued without waiting
        // for the answer to the write.
        QCOMPARE(requests.count(), 2);
        const CRequest write = requestAt(requests, 0);
        QCOMPARE(int(write.type), int(REQUEST_WRITE_DATE_TIME));
        QCOMPARE(int(write.functionCode), 16);
        QCOMPARE(int(write.writeAddress), 1280);
        QCOMPARE(int(write.writeLength), 8);
        QVERIFY(write.data == CDateTimeDialog::encode(before, 2000) || write.data == CDateTimeDialog::encode(after, 2000));
        QCOMPARE(int(requestAt(requests, 1).type), int(REQUEST_READ_DATE_TIME));
        // Nothing shown as the device's before it answers.
        QCOMPARE(dialog.findChild<QDateEdit *>("dateEdit_dev")->text(), QStringLiteral("--.--.----"));
    }

    void noFunctionCodesSendNothing()
    {
        // An address alone is not enough: without function codes neither the direct call nor the
        // buttons may emit a request.
        CDateTimeDialog dialog(rtc({{"Address_RW", "1280"}}));
        QSignalSpy requests(&dialog, SIGNAL(buildRequest(CRequest)));
        dialog.readDateTime();
        dialog.findChild<QPushButton *>("pb_set")->click();
        dialog.findChild<QPushButton *>("pb_read")->click();
        QCOMPARE(requests.count(), 0);
        CDateTimeDialog none(CFunctionalFeature{});
        QSignalSpy nothing(&none, SIGNAL(buildRequest(CRequest)));
        none.readDateTime();
        none.findChild<QPushButton *>("pb_set")->click();
        QCOMPARE(nothing.count(), 0);
    }

    void focusChain()
    {
        CDateTimeDialog dialog(rtc(Clock));
        QWidget *read = dialog.findChild<QPushButton *>("pb_read");
        QWidget *next = read->nextInFocusChain();
        // Labels and other widgets without focus are skipped, since they stay in the chain. Coming
        // back to pb_read ends the loop, so a missing successor fails the comparison rather than
        // hanging.
        while (next != read && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), QStringLiteral("pb_set"));
    }

    void pageButtons_data()
    {
        QTest::addColumn<bool>("withClock");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("types");
        QTest::newRow("clock") << true << true << "1 3 18";
        // The button of a switched-off clock still belongs to the bar and is listed; pageButtons()
        // checks that it is hidden and disabled.
        QTest::newRow("clock switched off") << true << false << "1 3 18";
        QTest::newRow("no clock") << false << false << "1 3";
    }
    void pageButtons()
    {
        QFETCH(bool, withClock);
        QFETCH(bool, enabled);
        QFETCH(QString, types);
        CDeviceInfoWidget page(withClock ? rtc(Clock, enabled) : CFunctionalFeature{});
        // The bar is filled by setModel(), not by the constructor, so button() has nothing to find
        // before that call.
        QVERIFY(page.buttonBar()->buttons().isEmpty());
        page.setModel(PagesFixture::model("DeviceInfo"));
        QStringList shown;
        for (CPushButton *b : page.buttonBar()->buttons())
            shown << QString::number(b->type());
        QCOMPARE(shown.join(' '), types);
        page.setConnected(true);
        QVERIFY(page.buttonBar()->button(CPushButton::BUTTON_READ)->isEnabled());
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        QVERIFY(write->isEnabled());
        QCOMPARE(write->toolTip(), QStringLiteral("Write device info"));
        QVERIFY(!write->icon().isNull());
        if (withClock) {
            CPushButton *clock = page.buttonBar()->button(CPushButton::BUTTON_SET_DATETIME);
            // The page is never shown here, so isVisible() would be false in any case;
            // isVisibleTo() tells whether the button itself is hidden.
            QCOMPARE(clock->isVisibleTo(&page), enabled);
            QCOMPARE(clock->isEnabled(), enabled);
            QCOMPARE(clock->toolTip(), QStringLiteral("Set DateTime"));
        }
        page.setConnected(false);
        for (CPushButton *b : page.buttonBar()->buttons())
            QVERIFY(!b->isEnabled());
    }

    // The write button sends the writable block with what the page shows, and its tooltip
    // follows the language.
    void writeButton()
    {
        CTreeModel *model = PagesFixture::model("DeviceInfo");
        CItem *plant = PagesFixture::item(model, "Anwenderdaten_Anlagennummer");
        QVERIFY(plant);
        CDeviceInfoWidget page(CFunctionalFeature{});
        page.setModel(model);
        page.setConnected(true);
        plant->setValue(4711);
        QSignalSpy writes(model, SIGNAL(buildWriteRequests(QList<CRequest>)));
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QCOMPARE(writes.size(), 1);
        const auto requests = writes.at(0).at(0).value<QList<CRequest>>();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).type, REQUEST_WRITE_GENERIC);
        QCOMPARE(requests.at(0).writeAddress, quint16(1056));
        // 4711 = 0x1267, sent high byte first.
        QCOMPARE(requests.at(0).data, QByteArray::fromHex("1267"));
        // The item belongs to the fixture's model and outlives this page, so the value is put back
        // for the functions that follow.
        plant->setValue(0);

        QVERIFY(GuiTest::setLanguage("lang_de.qm"));
        page.retranslate();
        QCOMPARE(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->toolTip(),
                 QString::fromUtf8("Geräteinformationen schreiben"));
        GuiTest::setLanguage(QString());
        page.retranslate();
        QCOMPARE(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->toolTip(), QStringLiteral("Write device info"));
    }

    // Opened from the main window's device page, the dialog follows the connection as the
    // pages do: a lost link and a disconnect disable its device buttons, the link's return
    // and a new connect enable them; a device that goes while it is open takes it along.
    void followsConnection()
    {
        // The other functions work on the fixture's device; it comes back however this one ends.
        CDataBackend *backend = CDataBackend::instance();
        // Declared ahead of the window and the simulated device, so it runs after both are
        // destroyed, also when a check fails and returns early.
        const auto restore = qScopeGuard([backend] {
            backend->closeInterface();
            PagesFixture::activate();
        });
        backend->deactivateDevice();
        GuiTest::clearSettings();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {}, 90), qPrintable(device.errorString()));
        GuiTest::store(SettingsTool, Language, QStringLiteral("english"));
        GuiTest::store(SettingsInterface, Protocol, 1);
        GuiTest::store(SettingsInterface, Interface, 2);
        GuiTest::store(SettingsInterface, TcpPort, device.portName());
        // Listens from before the connection on, so the Tx and Rx lines counted later cover the
        // whole session.
        QSignalSpy log(backend, SIGNAL(log(QString)));
        CMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *connectButton = window.findChild<QPushButton *>(QStringLiteral("pb_connect"));
        connectButton->click();
        QVERIFY(connectButton->isChecked());
        window.findChild<QPushButton *>(QStringLiteral("pb_scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<CDeviceInfoWidget *>(), 15000);
        // Deactivating the device deletes the page; the QPointer turns null then, which the last
        // steps check.
        QPointer<CDeviceInfoWidget> page = window.findChild<CDeviceInfoWidget *>();
        CPushButton *clock = page->buttonBar()->button(CPushButton::BUTTON_SET_DATETIME);
        QTRY_VERIFY(clock && clock->isEnabled());

        // The steps run inside the dialog's own loop; whatever they leave open is closed.
        QSignalSpy clockReplies(backend, SIGNAL(dateTimeResponse(QByteArray)));
        // A failed check inside the lambda leaves only the lambda, not this function. The flag is
        // set after the last step and shows that all of them ran.
        bool done = false;
        // Must be queued before clock->click(), which does not return until the dialog closes; the
        // timer fires in the dialog's event loop.
        QTimer::singleShot(0, this, [&] {
            // QVERIFY returns from the function it stands in. The inner lambda confines that
            // return, so the closing code below still runs and click() cannot block for good.
            [&] {
                QPointer<CDateTimeDialog> dialog = page->findChild<CDateTimeDialog *>();
                QVERIFY(dialog && dialog->isVisible());
                auto *read = dialog->findChild<QPushButton *>(QStringLiteral("pb_read"));
                auto *set = dialog->findChild<QPushButton *>(QStringLiteral("pb_set"));
                QVERIFY(read->isEnabled() && set->isEnabled());
                // The device's clock came and the device's parameters after it: nothing is under
                // way when the device goes.
                QTRY_VERIFY_WITH_TIMEOUT(!clockReplies.isEmpty(), 10000);
                const auto lines = [&log](const char *prefix) {
                    return std::count_if(log.cbegin(), log.cend(), [prefix](const QList<QVariant> &line) {
                        return line.at(0).toString().contains(QLatin1String(prefix));
                    });
                };
                // Equal counts of Tx and Rx lines also occur between two requests of the
                // activation, so the last block must have been asked for too. The comparison is at
                // the end of the frame because a TCP header comes before the unit address.
                const auto lastBlockRead = [&device] {
                    const QList<QByteArray> frames = device.receivedFrames();
                    return std::any_of(frames.cbegin(), frames.cend(),
                                       [](const QByteArray &frame) { return frame.endsWith("01 03 10 50 00 10"); });
                };
                QTRY_VERIFY_WITH_TIMEOUT(lastBlockRead() && lines("Tx: ") == lines("Rx: "),
                                         15000);
                device.stop();
                QTRY_VERIFY_WITH_TIMEOUT(!clock->isEnabled(), 5000);
                // Checked without waiting: the dialog's buttons have to change in the same step as
                // the page's clock button.
                QVERIFY(!read->isEnabled() && !set->isEnabled());
                // The same port again, because the lost link is restored at the address it was
                // opened with.
                QVERIFY2(device.restart({"--port", device.tcpPort()}, 90), qPrintable(device.errorString()));
                QTRY_VERIFY_WITH_TIMEOUT(clock->isEnabled(), 8000);
                QVERIFY(read->isEnabled() && set->isEnabled());
                // click() from code reaches the main window's button although the modal dialog
                // blocks the user's input to it.
                connectButton->click();
                QVERIFY(!read->isEnabled() && !set->isEnabled());
                connectButton->click();
                QVERIFY(read->isEnabled() && set->isEnabled());
                // Page and dialog must be gone when this call returns; no event loop turn is
                // allowed for in the checks.
                backend->deactivateDevice();
                QVERIFY(!page);
                QVERIFY(!dialog);
                done = true;
            }();
            // Still open only if a step failed before the device was deactivated.
            if (QWidget *open = QApplication::activeModalWidget())
                open->close();
        });
        clock->click();
        QVERIFY(done);
        connectButton->click();
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        QTest::newRow("de") << "lang_de.qm" << QByteArray::fromHex("00000c1e0c1f0019") << "cdatetimedialog_de";
        QTest::newRow("en") << "lang_en.qm" << QByteArray::fromHex("00000c1e0c1f0019") << "cdatetimedialog_en";
        QTest::newRow("de invalid") << "lang_de.qm" << QByteArray::fromHex("ffffffffffffffff")
                                    << "cdatetimedialog_invalid_de";
        QTest::newRow("en invalid") << "lang_en.qm" << QByteArray::fromHex("ffffffffffffffff")
                                    << "cdatetimedialog_invalid_en";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        QVERIFY(GuiTest::setLanguage(language));
        // Characters 5 and 6 of the file name are the language code: "lang_de.qm" gives "de". The
        // object must live until the screenshot is taken.
        const PagesFixture::QtBaseTranslation qtTexts(language.mid(5, 2));
        CDateTimeDialog dialog(CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_RTC));
        // translate() looks the text up at once, so the language has to be set before. The context
        // is the page's, where this text is translated.
        dialog.setWindowTitle(QCoreApplication::translate("CDeviceInfoWidget", "Set DateTime"));
        dialog.decodeData(reply);
        QVERIFY(GuiTest::saveScreenshot(&dialog, name));
        GuiTest::setLanguage(QString());
    }
};

// The class is defined in a .cpp file, so the moc output for its Q_OBJECT has to be included here,
// after the class.
KELVARA_GUI_TEST_MAIN(TestCDateTimeDialog)
#include "tst_cdatetimedialog.moc"
