/*
 * Drives the pages and their models against a simulated device and checks three places: the frames
 * the device received, what the pages show, and the registers the device dumps when it ends. A
 * click or a read or write call on a page becomes a request to CDataBackend, which talks to the
 * device and hands the reply back to the page or model. A test starts the device, connects the
 * backend and activates the description before it builds its pages. To check the dump it
 * disconnects and stops the device first. The backend is a single shared instance, so cleanup()
 * disconnects it after each test.
 */
#include "cbuttonbar.h"
#include "cchartmodel.h"
#include "cdatabackend.h"
#include "cdatetimedialog.h"
#include "cdeviceinfowidget.h"
#include "cerrortablewidget.h"
#include "ciomappingwidget.h"
#include "ciotablemodel.h"
#include "citem.h"
#include "cparameterwidget.h"
#include "cprogramtablemodel.h"
#include "cprogramtablewidget.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeView>

// Lets a QVariant hold these types, which featurePages() needs to take a CRequest out of a
// recorded signal with value<CRequest>().
Q_DECLARE_METATYPE(CRequest)
Q_DECLARE_METATYPE(QList<CRequest>)

namespace {

const QString Realistic = QStringLiteral(KELVARA_DESCRIPTION);

// Puts each frame on a line of its own. The search texts contain no line break, so a match can
// never run from the end of one frame into the start of the next.
QByteArray frames(const SimulatedDevice &device)
{
    return device.receivedFrames().join('\n') + '\n';
}

// The device's registers from its dump at exit, as bytes from the first address on.
QByteArray registerBytes(const QJsonObject &registers, int first, int bytes)
{
    QByteArray out;
    // Each register yields two bytes, high byte first: 4711 is 0x1267 and becomes 12 67. The loop
    // runs until enough bytes are there, so 8 bytes from 4182 take the registers 4182 to 4185.
    for (int address = first; out.size() < bytes; ++address) {
        // A register absent from the dump gives -1, which no 16-bit word can be. The result is
        // then empty and the caller's comparison fails, where a default of 0 could pass for a real
        // zero.
        const int word = registers.value(QString::number(address)).toInt(-1);
        if (word < 0)
            return QByteArray();
        out.append(char(word >> 8)).append(char(word & 0xff));
    }
    // An odd byte count makes the loop fetch one byte too many, the low half of the last register,
    // which is cut off here.
    return out.left(bytes);
}

// The keys are register addresses in decimal, such as "4097". Text that is not valid JSON gives an
// empty object, and registerBytes() turns that into an empty array.
QJsonObject dumpedRegisters(const QString &dump)
{
    return QJsonDocument::fromJson(TestEnv::readFile(dump)).object().value("registers").toObject();
}

// Gives every programme cell a value away from the description's defaults.
void editProgramme(CProgramTableModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            CItem *cell = model->itemAt(model->index(row, column));
            // A list cell holds an index into its texts, so the value wraps at their number: with
            // three texts, rows 0, 1 and 2 get 1, 2 and 0.
            if (cell->type() == CItem::TYPE_LIST16_T)
                cell->setValue((row + 1) % cell->texte().size());
            else
                cell->setValue(int(cell->min()) + (row + column + 2) % int(cell->max() - cell->min() + 1));
        }
    }
}

} // namespace

// The pages against the simulated device, over TCP and over a pty.
class TestPagesDevsim : public QObject
{
    Q_OBJECT

private:
    // Serves the realistic description and activates it in the backend over that device.
    static bool startActive(SimulatedDevice &device, const QStringList &options)
    {
        // Each step needs the one before it, and && stops at the first that fails, so the backend
        // is never connected to a device that did not start.
        return device.start(Realistic, options, 90) && BackendRig::connect(device) && BackendRig::activate(5);
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy and queued connections look up a signal's parameter types by name at run
        // time. This has to happen before the first spy on buildRequest or buildRequests is
        // created.
        qRegisterMetaType<CRequest>();
        qRegisterMetaType<QList<CRequest>>();
    }

    void cleanup()
    {
        // Runs after each test and data row, also when a failed check has left the test before its
        // own disconnect. The device and the pages are locals of the test and are already gone by
        // now.
        BackendRig::disconnect();
        // Objects handed to deleteLater() are deleted here, so none of them lives on into the
        // event loop of the next test.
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
        // Starting, connecting and activating are checked one by one here, so a failure tells
        // which of the three steps broke on which transport.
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
        // A click on a disabled button does nothing. Without this wait the click on Write below
        // could come too early, and no frame would ever arrive.
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);

        hysteresis->setValue(45);
        // The value is set on the item without an editor, so the test emits the signal for an edit
        // itself.
        emit hysteresis->valueEdited();
        const int before = device.receivedFrames().size();
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        // A Modbus frame to device 1 with function 0x10, write multiple registers, from address
        // 0x1000 on. That is 4096, one register before the hysteresis at 4097, so the value
        // travels inside a larger block.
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

    // The special value text chosen in the editor of an unsigned divider-1 item is written
    // as a value the register holds and reads back as the text.
    void specialValueSurvivesDevice()
    {
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startActive(device, {"--dump", dump}), qPrintable(device.errorString()));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *interval = PagesFixture::item(model, "Wartung_Wartungsintervall");
        QVERIFY(interval);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        // The page is shown because this test enters the value through an editor in its tree, with
        // a real key press, and not by setting the item.
        page.show();
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);
        QCOMPARE(interval->value().toInt(), 365);
        auto *spin = PagesFixture::editNumber(&page, model, interval);
        QVERIFY(spin);
        const QModelIndex index = PagesFixture::indexOf(model, interval, 1);
        // A Qt spin box shows its special value text exactly when it stands at its minimum, so
        // going there is how the user's choice of "aus" is made.
        spin->setValue(spin->minimum());
        QCOMPARE(spin->text(), QStringLiteral("aus"));
        QTest::keyClick(spin, Qt::Key_Enter);
        QTRY_COMPARE(index.data().toString(), QStringLiteral("aus"));

        const int before = device.receivedFrames().size();
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QTRY_VERIFY_WITH_TIMEOUT(device.receivedFrames().size() > before, 10000);
        // The item is moved back to 365 by hand first. If the text "aus" appears again after the
        // read, it can only have come from the device.
        interval->setValue(365);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(index.data().toString(), QStringLiteral("aus"), 10000);
        // The text stands for the raw value 0, which an unsigned register can hold.
        QCOMPARE(interval->value().toInt(), 0);
    }

    // What is written is what was meant: a number typed beyond its range reaches the device
    // at the limit the tree shows, and a device date in the hour the PC's summer time skips
    // goes back as the device holds it.
    void writtenAsMeant()
    {
        // The date below lies in the hour that is skipped when summer time begins, so the test
        // means something only in a time zone that has this gap.
        QVERIFY(TestEnv::summerTimeZone());
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        // "Letzte Wartung" 29.03.2026 02:30:00, a Sunday.
        QVERIFY2(startActive(device, {"--dump", dump, "--set", "4182=0x0007", "--set", "4183=0x021e", "--set",
                                      "4184=0x031d", "--set", "4185=0x07ea"}),
                 qPrintable(device.errorString()));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *limit = PagesFixture::item(model, "Grenzwert1_Grenzwert");
        CItem *service = PagesFixture::item(model, "Wartung_LetzteWartung");
        QVERIFY(limit && service);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        page.show();
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);
        // The four registers read as bytes 00 07 02 1e 03 1d 07 ea: second 0, weekday 7, hour 2,
        // minute 30, month 3, day 29 and year 0x07ea, which is 2026. A conversion through local
        // time would move the hour, as 02:30 does not exist on that day.
        QCOMPARE(service->toValueString(), QStringLiteral("29.03.2026 02:30:00"));

        auto *spin = PagesFixture::editNumber(&page, model, limit);
        QVERIFY(spin);
        const QModelIndex index = PagesFixture::indexOf(model, limit, 1);
        // With the old text selected, the typed digits replace it. Otherwise they would be
        // inserted into the number already there.
        spin->selectAll();
        QTest::keyClicks(spin, "1000");
        QTest::keyClick(spin, Qt::Key_Enter);
        QTRY_COMPARE(index.data().toString(), QStringLiteral("850,0 °C"));

        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);
        // A read after the write brings back what the device now holds.
        limit->setValue(0);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        // The item holds tenths of a degree: the 850,0 °C shown in the tree is the raw value 8500,
        // both here and in register 4096.
        QTRY_COMPARE_WITH_TIMEOUT(limit->value().toInt(), 8500, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled(), 10000);
        QCOMPARE(service->toValueString(), QStringLiteral("29.03.2026 02:30:00"));
        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers = dumpedRegisters(dump);
        QCOMPARE(registers.value("4096").toInt(), 8500);
        // The test never edits the date, so after the write these eight bytes must equal the four
        // values given with --set, weekday included.
        QCOMPARE(registerBytes(registers, 4182, 8).toHex(), QByteArray("0007021e031d07ea"));
    }

    // Error log, I/O mapping and programmes against the device's feature memory.
    void featurePages()
    {
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startActive(device, {"--dump", dump}), qPrintable(device.errorString()));
        CDataBackend *backend = CDataBackend::instance();

        CErrorTableWidget log(backend->feature(CFunctionalFeature::FEATURE_ERROR_LOG));
        // Requests leave the page as a signal and the raw reply comes back into decodeData(). The
        // test makes both connections itself, here and for the I/O mapping pages below.
        connect(&log, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        connect(backend, SIGNAL(errorLogResponse(QByteArray)), &log, SLOT(decodeData(QByteArray)));
        log.setConnected(true);
        auto *table = log.findChild<QTableWidget *>("tableWidget");
        log.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 3, 10000);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("13:45:00"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("24.08.2023"));
        // Erase, then the read that follows it shows the emptied log.
        QSignalSpy logReplies(backend, SIGNAL(errorLogResponse(QByteArray)));
        // On this page the Write button erases the log. The table is empty as soon as the click
        // returns, before the device has answered, so the reply has to be awaited separately.
        log.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(logReplies.wait(10000));
        // The log read back is 128 bytes of zeros, and the table has to take such entries as no
        // entry at all and stay at zero rows.
        QCOMPARE(logReplies.last().at(0).toByteArray(), QByteArray(16 * 8, '\0'));
        QCOMPARE(table->rowCount(), 0);
        // Function 06 writes a single register: the value 1 to 0x050f, which is 1295, right before
        // the log's own registers from 1296 on.
        QVERIFY(frames(device).contains("01 06 05 0f 00 01"));

        CIOMappingWidget mapping(backend->feature(CFunctionalFeature::FEATURE_IO_MAPPING));
        mapping.setModel(nullptr);
        connect(&mapping, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        connect(backend, SIGNAL(ioMappingResponse(QByteArray)), &mapping, SLOT(decodeData(QByteArray)));
        QSignalSpy mappingReplies(backend, SIGNAL(ioMappingResponse(QByteArray)));
        mapping.readIOMapping();
        QVERIFY(mappingReplies.wait(10000));
        CIOTableModel *cells = mapping.tableModels().first();
        QVERIFY(cells->index(0, 4).data().toBool());
        QVERIFY(cells->index(3, 10).data().toBool());
        // One set cell is cleared and two others are set, so the block written below differs from
        // what the device sent in both directions.
        cells->setData(cells->index(0, 4), false);
        cells->setData(cells->index(2, 1), true);
        cells->setData(cells->index(2, 7), true);
        QSignalSpy mappingWrites(&mapping, SIGNAL(buildRequest(CRequest)));
        mapping.writeIOMapping();
        // The page emits its request before writeIOMapping() returns, so the spy already has it.
        // The block is kept here because it is compared once more with the device's registers at
        // the end.
        const QByteArray mappingBlock = mappingWrites.last().at(0).value<CRequest>().data;
        QCOMPARE(mappingBlock.toHex(), QByteArray("0102010201030101010304020104020000000000"));

        CProgramTableWidget programmes(backend->feature(CFunctionalFeature::FEATURE_PROGRAMME));
        programmes.setModel(nullptr);
        // This page gets no connection back to decodeData(). The replies that the fresh page asks
        // for later therefore leave its edited cells alone, and they can serve as the expected
        // values.
        connect(&programmes, SIGNAL(buildRequests(QList<CRequest>)), backend, SLOT(buildRequests(QList<CRequest>)));
        QCOMPARE(programmes.programModels().size(), 2);
        for (CProgramTableModel *model : programmes.programModels())
            editProgramme(model);
        programmes.writePrograms();

        // Fresh pages read back what the device now holds.
        CIOMappingWidget freshMapping(backend->feature(CFunctionalFeature::FEATURE_IO_MAPPING));
        freshMapping.setModel(nullptr);
        connect(&freshMapping, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        connect(backend, SIGNAL(ioMappingResponse(QByteArray)), &freshMapping, SLOT(decodeData(QByteArray)));
        CProgramTableWidget freshProgrammes(backend->feature(CFunctionalFeature::FEATURE_PROGRAMME));
        freshProgrammes.setModel(nullptr);
        connect(&freshProgrammes, SIGNAL(buildRequests(QList<CRequest>)), backend, SLOT(buildRequests(QList<CRequest>)));
        connect(backend, SIGNAL(programDataResponse(QByteArray)), &freshProgrammes, SLOT(decodeData(QByteArray)));
        QSignalSpy programmeReplies(backend, SIGNAL(programDataResponse(QByteArray)));
        const int mappingBefore = mappingReplies.size();
        // The reads are requested right behind the writes, without waiting for them, so the
        // comparison below relies on the requests reaching the device in the order they were made.
        freshMapping.readIOMapping();
        freshProgrammes.readPrograms();
        // One reply is expected for each of the two programmes. Both have to be in before the
        // fresh models are compared.
        QTRY_COMPARE_WITH_TIMEOUT(programmeReplies.size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(mappingReplies.size(), mappingBefore + 1, 10000);
        QCOMPARE(freshMapping.tableModels().first()->encodeEntries().toHex(), cells->encodeEntries().toHex());
        QByteArray programmeBytes[2];
        for (int i = 0; i < 2; ++i) {
            // The encoded bytes are kept beyond the loop, since they are compared once more with
            // the dumped registers, at a different start address for each programme.
            programmeBytes[i] = programmes.programModels().at(i)->encodeData();
            QCOMPARE(freshProgrammes.programModels().at(i)->encodeData().toHex(), programmeBytes[i].toHex());
        }

        BackendRig::disconnect();
        device.stop();
        const QJsonObject registers = dumpedRegisters(dump);
        // 128 bytes are 64 registers, 1296 to 1359, so this covers the whole log and not just the
        // entries that were in use.
        QCOMPARE(registerBytes(registers, 1296, 16 * 8), QByteArray(16 * 8, '\0'));
        // The request carried 20 bytes, while the device's area is checked over 48. The padding
        // demands that the 28 bytes behind the written block are zero.
        QCOMPARE(registerBytes(registers, 1536, 48).toHex(), mappingBlock.leftJustified(48, '\0').toHex());
        // "Absenkung" sorts first, at 2112; "Selbsttest" at 2048.
        QCOMPARE(registerBytes(registers, 2112, programmeBytes[0].size()).toHex(), programmeBytes[0].toHex());
        QCOMPARE(registerBytes(registers, 2048, programmeBytes[1].size()).toHex(), programmeBytes[1].toHex());
    }

    // An I/O mapping read that the device leaves unanswered keeps the grid as it was, and
    // the failure is reported.
    void unansweredMappingKeepsGrid()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        // 1536 is 0x0600, the first register of the I/O mapping and the address the warning has to
        // name further down.
        QVERIFY2(startActive(device, {"--ignore-address", "1536"}), qPrintable(device.errorString()));
        CDataBackend *backend = CDataBackend::instance();
        CIOMappingWidget mapping(backend->feature(CFunctionalFeature::FEATURE_IO_MAPPING));
        mapping.setModel(nullptr);
        connect(&mapping, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        connect(backend, SIGNAL(ioMappingResponse(QByteArray)), &mapping, SLOT(decodeData(QByteArray)));
        CIOTableModel *cells = mapping.tableModels().first();
        // Two cells are set before the read, so a grid that was cleared or overwritten on the way
        // would differ from the bytes kept in shown.
        cells->setData(cells->index(0, 4), true);
        cells->setData(cells->index(2, 1), true);
        const QByteArray shown = cells->encodeEntries();
        QSignalSpy warnings(backend, SIGNAL(warningMessage(QString,QString)));
        mapping.readIOMapping();
        // Checked twice: here, while the request is still open, and again after the failure was
        // reported. Neither asking nor giving up may touch the cells.
        QCOMPARE(cells->encodeEntries().toHex(), shown.toHex());
        // Three sends of 3 s each.
        QVERIFY(warnings.wait(15000));
        // Giving up takes about 9 s, well within the 15 s waited above. The message must name the
        // address, so that the user can tell which read failed.
        QVERIFY2(warnings.first().at(1).toString().contains(QStringLiteral("0x0600")),
                 qPrintable(warnings.first().at(1).toString()));
        QCOMPARE(cells->encodeEntries().toHex(), shown.toHex());
    }

    // The device information's writable field reaches the device's register.
    void deviceInfoWrite()
    {
        QTemporaryDir dir;
        const QString dump = dir.filePath("dump.json");
        SimulatedDevice device(false, dir.path());
        QVERIFY2(startActive(device, {"--dump", dump}), qPrintable(device.errorString()));
        CTreeModel *model = PagesFixture::model("DeviceInfo");
        CDeviceInfoWidget page(CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_RTC));
        page.setModel(model);
        page.setConnected(true);
        CItem *plant = PagesFixture::item(model, "Anwenderdaten_Anlagennummer");
        QVERIFY(plant);
        plant->setValue(4711);
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        // Function 0x10 to address 0x0420, which is 1056: one register, two bytes, and 0x1267 for
        // 4711. The same register is looked up in the dump at the end.
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).contains("01 10 04 20 00 01 02 12 67"), 10000);
        // Reading back brings the device's value, so the write was answered first.
        plant->setValue(0);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QTRY_COMPARE_WITH_TIMEOUT(plant->value().toInt(), 4711, 10000);
        BackendRig::disconnect();
        device.stop();
        QCOMPARE(dumpedRegisters(dump).value("1056").toInt(), 4711);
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
        // The chart model is a child of the tree model and is found by the tree model's name with
        // "_Data" added.
        auto *chart = model->findChild<CChartModel *>("PabOut_Prozessdaten_Data");
        QVERIFY(chart);
        CItem *ramp = PagesFixture::item(model, "Messwerte_Istwert");
        CItem *sine = PagesFixture::item(model, "Messwerte_Klemmentemperatur");
        CItem *bit = PagesFixture::item(model, "Messwerte_Status_Grenzwert1");
        QVERIFY(ramp && sine && bit);
        QList<double> ramps, sines;
        QList<int> bits;
        for (int read = 0; read < 3; ++read) {
            // The spy is created anew for each pass, so it counts the signals of this read alone.
            // The values are taken after the second dataFinished, as one signal does not yet end
            // the wait.
            QSignalSpy finished(model, SIGNAL(dataFinished(QByteArray)));
            model->readData();
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 2, 10000);
            ramps.append(ramp->value().toDouble());
            sines.append(sine->value().toDouble());
            bits.append(bit->value().toInt());
        }
        QVERIFY2(ramps.at(0) < ramps.at(1) && ramps.at(1) < ramps.at(2), qPrintable(QString::number(ramps.at(2))));
        // Just neighbouring values are compared. A sine can come back to an earlier value, so the
        // first and the third may be equal.
        QVERIFY(sines.at(0) != sines.at(1) && sines.at(1) != sines.at(2));
        // The lowest bit of the counting field toggles on every read.
        QVERIFY(bits.at(0) != bits.at(1) && bits.at(1) != bits.at(2));
        // The rows may reach the chart model a little after the items have their values, hence the
        // wait for one row per read.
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
            // The answer is queued before the click that opens the dialog. The block ends the
            // answerer's life before the second dialog, which the test operates itself.
            DialogAnswerer answerer;
            answerer.button(QDialogButtonBox::Close);
            clockButton->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            QCOMPARE(answerer.last().className, QStringLiteral("CDateTimeDialog"));
        }
        // Function 03 reads four registers from 0x0500 on, the 8 bytes of the device clock. Seeing
        // this frame proves that the dialog sent its request on opening, although it was closed at
        // once.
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
        // The search starts at the write's position because the same read frame already stands
        // further up, sent by the first dialog. Without the offset that older frame would be
        // found.
        QTRY_VERIFY_WITH_TIMEOUT(frames(device).indexOf("01 03 05 00 00 04", write) > write, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.findChild<QDateEdit *>("dateEdit_dev")->date(), today, 10000);
        QVERIFY(!replies.isEmpty());
        const QByteArray held = replies.last().at(0).toByteArray();
        QCOMPARE(held.size(), 8);
        // Month and day are bytes 4 and 5 of the reply: 24 August gives 08 18.
        QCOMPARE(QByteArray(held.mid(4, 2)), QByteArray(1, char(today.month())) + char(today.day()));
        // Hour and minute are bytes 2 and 3, and the second is byte 0. The time shown is compared
        // with the device's reply and not with the PC's clock, which has moved on since the write.
        QCOMPARE(dialog.findChild<QTimeEdit *>("timeEdit_dev")->time(),
                 QTime(uchar(held.at(2)), uchar(held.at(3)), uchar(held.at(0))));
    }
};

KELVARA_GUI_TEST_MAIN(TestPagesDevsim)
#include "tst_pages_devsim.moc"
