/*
 * Drives the GM 2500 WP plugin against a simulated device over a pseudo-terminal or TCP and checks
 * plugin selection, flash names, the factory defaults page, and loading and saving those defaults.
 * A typical test starts the device, activates the plugin, clicks a page button and then compares
 * three views: the telegrams the device received, the times kept by Timeline, and the registers
 * the device dumped. Telegrams are reduced to bare PDUs in hex text, so the same expectations
 * serve both lines. The tests share one backend singleton, which is why cleanup() disconnects
 * after each test. The dump is read after the device has been stopped.
 */
#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cmodbusmaster.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "pluginharness.h"
#include "signalspies.h"
#include "simdevice.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString DeviceName = QStringLiteral("GM2500_WP");
const QString OrderNumber = QStringLiteral("71908001");
// Serves both as the caption of the page and as the title of its failure warnings.
const QString Title = QStringLiteral("GM2500 Factory Defaults");

// The parameters: two blocks, 0x1000 (two int16) and 0x1010 (uint16, int32 low word first).
const QString Begin = QStringLiteral("Bereich_Anfang");
// Begin sits in register 4096 (0x1000), Limit in the pair 4113 and 4114 (0x1011 and 0x1012). A
// Limit of 1500 is therefore held as 1500 and 0.
const QString Limit = QStringLiteral("Analog_Grenzwert");
// The description's defaults, which the device keeps as its first factory image.
const QVariantMap Defaults{{"4096", 0}, {"4097", 2500}, {"4112", 5}, {"4113", 1500}, {"4114", 0}};

// Commands are spelled the way toHex(' ') prints them, lowercase with single spaces, because they
// are compared as text with receivedPdus(). Load and arming share the first byte, so counting by
// "54" takes in both.
const QByteArray LoadCommand = "54 20 01 00 01";
const QByteArray ArmCommand = "54 20 04 00 01";
const QByteArray StoreCommand = "4c 20 00 00 02 04 06 00 00 00";

// The PDUs of a telegram: without the RTU address and CRC, or without the TCP header.
QByteArray pduOf(const QByteArray &telegram, bool serial)
{
    // An RTU read request of 8 bytes loses 1 byte in front and 2 at the end, leaving 5; the same
    // request over TCP has 12 bytes and loses the 7 of its header, leaving the same 5.
    return serial ? telegram.mid(1, telegram.size() - 3) : telegram.mid(7);
}

QList<QByteArray> receivedPdus(const SimulatedDevice &device)
{
    QList<QByteArray> pdus;
    // The device logs its frames as hex text, so they go to bytes for cutting and back to hex with
    // spaces for comparing. The order of arrival is kept, and the tests rely on it when they
    // compare indexes.
    for (const QByteArray &frame : device.receivedFrames())
        pdus.append(pduOf(QByteArray::fromHex(frame), device.isSerial()).toHex(' '));
    return pdus;
}

// Matches by prefix, so a short start covers a whole family: "10 10 10" finds writes to the block
// at 0x1010 whatever values they carry.
int countStarting(const QList<QByteArray> &pdus, const QByteArray &start)
{
    int n = 0;
    for (const QByteArray &pdu : pdus)
        n += pdu.startsWith(start);
    return n;
}

// Gives the first match. The -1 for no match is smaller than a real index, so a check of the form
// "index < other" needs a separate proof that the telegram exists.
int indexStarting(const QList<QByteArray> &pdus, const QByteArray &start)
{
    for (int i = 0; i < pdus.size(); ++i) {
        if (pdus.at(i).startsWith(start))
            return i;
    }
    return -1;
}

// A missing or unparsable file, or an unknown key, ends in an empty map rather than an error, so
// the comparison with the expected registers is what fails.
QVariantMap dumpPart(const QString &path, const QString &key)
{
    return QJsonDocument::fromJson(TestEnv::readFile(path)).object().value(key).toObject().toVariantMap();
}

// Narrows the dump to the five addresses of Defaults, so further registers of the device do not
// disturb the comparison. An address absent from the dump goes in as an invalid value.
QVariantMap parameterRegisters(const QString &path)
{
    const QVariantMap all = dumpPart(path, "registers");
    QVariantMap result;
    for (const QString &address : Defaults.keys())
        result.insert(address, all.value(address));
    return result;
}

// Searches the page's descendants at any depth and returns the first bar, or null when there is
// none. The page keeps ownership.
CButtonBar *barOf(QWidget *page)
{
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (auto *bar = dynamic_cast<CButtonBar *>(widget))
            return bar;
    }
    return nullptr;
}

// QObject tells whether a signal has receivers only to its own kind.
struct SignalPeek : QObject
{
    static bool connected(const QObject *object, const char *signal)
    {
        // The signature must be in normalized form without the SIGNAL() macro, as in "load()". An
        // unknown signal gives index -1 and counts as not connected, so a negative check proves
        // something only if the same name was found connected before.
        const int index = object->metaObject()->indexOfSignal(signal);
        // isSignalConnected() is protected in QObject. Naming it through the derived class is
        // permitted, and the resulting pointer has type member of QObject, so it can be called on
        // an object that is not a SignalPeek.
        bool (QObject::*peek)(const QMetaMethod &) const = &SignalPeek::isSignalConnected;
        return index >= 0 && (object->*peek)(object->metaObject()->method(index));
    }
};

bool isConnected(QObject *object, const char *signal)
{
    return SignalPeek::connected(object, signal);
}

// When each telegram went out and each acknowledgement came in, on one clock.
class Timeline : public QObject
{
public:
    // Construct it after the device is connected and activated: the telegrams and acknowledgements
    // of the activation would otherwise be counted, and the tests expect exact numbers of acks.
    Timeline(CProtocolMaster *master, bool serial)
        : probe(master), serial(serial)
    {
        // Started before the signals are connected, so no entry can be stamped by a clock that is
        // not running.
        clock.start();
        QObject::connect(&probe, &WriteProbe::written, this,
                         [this](const QByteArray &t) { sent.append({pduOf(t, this->serial).toHex(' '), clock.elapsed()}); });
        QObject::connect(master, &CProtocolMaster::ack, this, [this] { acks.append(clock.elapsed()); });
    }
    // When the first telegram beginning so went out; -1 when none did.
    qint64 sentAt(const QByteArray &start) const
    {
        for (const auto &entry : sent) {
            if (entry.first.startsWith(start))
                return entry.second;
        }
        return -1;
    }

    // Constructed on the master before the constructor body connects to its signal; being a
    // member, it lives as long as the records it feeds.
    WriteProbe probe;
    bool serial;
    QElapsedTimer clock;
    QList<QPair<QByteArray, qint64>> sent;
    // Acknowledgement times in order of arrival, without the telegram they belong to. A test has
    // to know the sequence: in a save, index 2 is the arming, after the two parameter blocks.
    QList<qint64> acks;
};

} // namespace

// Each page test asks for its own page through page() and its own simulated device, while the
// backend is common to the tests. A page is declared after its device, so it is destroyed first.
class TestGM2500 : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

    // Looked up by object name among the backend's descendants on each call, so no pointer is kept
    // here.
    CModbusMaster *master() const { return backend->findChild<CModbusMaster *>("ModbusMaster"); }

    // The device's page, enabled as the GUI enables it while connected.
    std::unique_ptr<CBaseWidget> page()
    {
        // The returned pages belong to the caller. The plugin is expected to supply exactly one;
        // another number gives a null page.
        const QList<CBaseWidget *> pages = backend->pluginWidgets();
        if (pages.size() != 1)
            return nullptr;
        std::unique_ptr<CBaseWidget> result(pages.first());
        result->setConnected(true);
        return result;
    }

    // Returns null if the page is null-free but has no button bar; otherwise the bar decides what
    // a type without a button yields.
    static CPushButton *button(CBaseWidget *page, int type)
    {
        CButtonBar *bar = barOf(page);
        return bar ? bar->button(type) : nullptr;
    }

    // The device started with the options, the backend connected to it and the device
    // activated with both parameter blocks read.
    bool connectDevice(SimulatedDevice &device, const QStringList &options)
    {
        if (!device.start(TestEnv::binaryPath("tests/data/plugins/gm2500.xml"), options, 90)) {
            qWarning() << device.errorString();
            return false;
        }
        // The order matters: the line has to be open before the activation can read from the
        // device. The name is compared last, so an activation that ended in another plugin fails
        // here and not later in the test.
        return BackendRig::connect(device) && BackendRig::activate(2) && backend->pluginName() == "GM 2500 WP";
    }

    // Every request queued so far has reached the device: a read of the identification,
    // queued last, is answered.
    bool drained()
    {
        // The spy has to exist before the request goes out, or a quick answer could be missed.
        // Without an answer within 8 seconds the result is false.
        QSignalSpy identified(backend, SIGNAL(deviceIdRead(QString,QString)));
        backend->readDid();
        return identified.wait(8000);
    }

    // Rows for both lines to the device.
    static void addTransports()
    {
        // The column name must stay the same as the one given to QFETCH in the tests that use
        // these rows.
        QTest::addColumn<bool>("serial");
        QTest::newRow("pty") << true;
        QTest::newRow("tcp") << false;
    }

    static QStringList dumpOptions(const QTemporaryDir &dir)
    {
        // The dump lands in the test's temporary directory, so the directory has to outlive the
        // device and the reading of the file.
        return {"--dump", dir.filePath("dump.json"), "--log-monotonic"};
    }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
    }

    void cleanup()
    {
        // Runs after failed tests too, so an early return from a QVERIFY does not leave the line
        // open for the next test.
        BackendRig::disconnect();
        // Objects released with deleteLater() are destroyed now, so they do not linger into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows fix the rule that the id must begin with 71908: "171908001" contains those digits
    // one place too late and falls back to Default, as does the truncated "7190".
    void choosePlugin_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("plugin");
        QTest::newRow("prefix") << "71908" << "GM 2500 WP";
        QTest::newRow("order number") << "71908001" << "GM 2500 WP";
        QTest::newRow("prefix further in") << "171908001" << "Default";
        QTest::newRow("shorter") << "7190" << "Default";
        QTest::newRow("empty") << "" << "Default";
    }

    void choosePlugin()
    {
        QFETCH(QString, id);
        QFETCH(QString, plugin);
        QVERIFY(backend->activatePlugin(id));
        QCOMPARE(backend->pluginName(), plugin);
    }

    // Only the exact device name is translated into two flash names. A different letter case or a
    // longer name comes back unchanged as a list of one.
    void flashNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("device name") << "GM2500_WP" << QStringList{"30275810", "580247"};
        QTest::newRow("other letter case") << "gm2500_wp" << QStringList{"gm2500_wp"};
        QTest::newRow("longer name") << "GM2500_WP2" << QStringList{"GM2500_WP2"};
        QTest::newRow("other device") << "P100" << QStringList{"P100"};
    }

    void flashNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, names);
        QVERIFY(PluginHarness::activate(DeviceName, OrderNumber));
        QCOMPARE(backend->pluginName(), QStringLiteral("GM 2500 WP"));
        QCOMPARE(backend->getDeviceFlashNames(name), names);
    }

    // Bound by its order number, without front, with one new page per request, each wired
    // to the backend of the activation.
    void pages()
    {
        {
            GuiTest::ConnectionGuard guard;
            QVERIFY(PluginHarness::activate(DeviceName, OrderNumber));
        }
        QCOMPARE(backend->pluginName(), QStringLiteral("GM 2500 WP"));
        QVERIFY(backend->findChild<QObject *>("GM 2500 WP_Backend"));
        QVERIFY(!backend->deviceFront());
        std::unique_ptr<CBaseWidget> first = page();
        // Requested while the first page is still alive, so equal pointers would mean a shared
        // page and not a reused address.
        std::unique_ptr<CBaseWidget> second = page();
        QVERIFY(first && second);
        QVERIFY(first != second);
        for (CBaseWidget *p : {first.get(), second.get()}) {
            QCOMPARE(p->objectName(), QStringLiteral("GM2500FactoryWidget"));
            QCOMPARE(p->caption(), Title);
            QCOMPARE(p->size(), QSize(800, 480));
            QCOMPARE(p->windowTitle(), QStringLiteral("Form"));
            QVERIFY(isConnected(p, "load()"));
            QVERIFY(isConnected(p, "save()"));
            CButtonBar *bar = barOf(p);
            QVERIFY(bar);
            QCOMPARE(bar->buttons().size(), 2);
            CPushButton *load = button(p, CPushButton::BUTTON_READ);
            CPushButton *save = button(p, CPushButton::BUTTON_WRITE);
            QVERIFY(load && save);
            QVERIFY(!load->isCheckable() && !save->isCheckable());
            QVERIFY(!load->icon().isNull() && !save->icon().isNull());
            QCOMPARE(load->toolTip(), QStringLiteral("Load factory defaults"));
            QCOMPARE(save->toolTip(), QStringLiteral("Save factory defaults"));
            // A language change restores both tooltips.
            load->setToolTip("x");
            save->setToolTip("y");
            p->retranslate();
            QCOMPARE(load->toolTip(), QStringLiteral("Load factory defaults"));
            QCOMPARE(save->toolTip(), QStringLiteral("Save factory defaults"));
        }
        // The kit's buttons start disabled until the GUI reports the connection.
        QList<CBaseWidget *> fresh = backend->pluginWidgets();
        // Taken straight from the backend because page() would enable the buttons and hide their
        // initial state.
        QCOMPARE(fresh.size(), 1);
        QVERIFY(!button(fresh.first(), CPushButton::BUTTON_READ)->isEnabled());
        delete fresh.first();
        QVERIFY(PluginHarness::grabToPng(first.get(), "GM2500FactoryWidget"));

        // A new activation replaces the backend; the old pages lose their wiring with it.
        QVERIFY(PluginHarness::activate(DeviceName, OrderNumber));
        // The first page is still alive here, so the missing receiver comes from the replaced
        // backend and not from a destroyed page.
        QVERIFY(!isConnected(first.get(), "load()"));
        QCOMPARE(backend->findChildren<QObject *>("GM 2500 WP_Backend").size(), 1);
    }

    void load_data()
    {
        addTransports();
    }

    // The device loads its factory image into its parameters; the read follows the
    // acknowledgement after the device's settling time and shows the loaded values.
    void load()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        // 77 goes into Begin and 9 into the low word of Limit. Both differ from the defaults 0 and
        // 1500, so the test can tell a real load from values that were right beforehand.
        QVERIFY(connectDevice(device, dumpOptions(dir) + QStringList{"--set", "0x1000=77", "--set", "0x1011=9"}));
        CItem *begin = PluginHarness::item(Begin);
        QVERIFY(begin);
        QCOMPARE(begin->value().toInt(), 77);
        std::unique_ptr<CBaseWidget> p = page();
        CTreeModel *parameter = backend->findChild<CTreeModel *>("Parameter");
        Timeline timeline(master(), serial);
        qint64 readAt = -1;
        // Taken from the timeline's clock so that it can be subtracted from an acknowledgement
        // time. If no read is requested it stays -1, and the check for 500 ms fails.
        connect(parameter, &CTreeModel::buildReadRequests, this, [&] { readAt = timeline.clock.elapsed(); });
        QSignalSpy read(parameter, SIGNAL(dataFinished(QByteArray)));

        QTest::mouseClick(button(p.get(), CPushButton::BUTTON_READ), Qt::LeftButton);

        // One signal is expected per parameter block, hence two for a complete read.
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 10000);
        QCOMPARE(timeline.acks.size(), 1);
        QVERIFY2(readAt - timeline.acks.first() >= 500,
                 qPrintable(QStringLiteral("read %1 ms after the acknowledgement").arg(readAt - timeline.acks.first())));
        QCOMPARE(begin->value().toInt(), 0);
        QCOMPARE(PluginHarness::item(Limit)->value().toInt(), 1500);
        const QList<QByteArray> pdus = receivedPdus(device);
        QCOMPARE(countStarting(pdus, LoadCommand), 1);
        // The last read of the block at 0x1000 is the one that counts: the activation read the
        // same block before the load, so the first match would lie ahead of the command.
        QVERIFY(indexStarting(pdus, LoadCommand) < pdus.lastIndexOf("03 10 00 00 02"));
        BackendRig::disconnect();
        device.stop();
        QCOMPARE(parameterRegisters(dir.filePath("dump.json")), Defaults);
        // Loading copies from the factory image and must leave the image itself as it was.
        QCOMPARE(dumpPart(dir.filePath("dump.json"), "factory"), Defaults);
    }

    // A device that does not answer the load: the warning after the answer time-out, and
    // the old values are not read as if they were the defaults.
    void loadUnanswered_data()
    {
        addTransports();
    }

    void loadUnanswered()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        // A silent device cannot go through connectDevice(), which needs both parameter blocks
        // answered.
        QVERIFY(device.start(TestEnv::binaryPath("tests/data/plugins/gm2500.xml"), {"--silent"}, 60));
        // Activated before the line opens: nothing but the load goes to the device.
        QVERIFY(PluginHarness::activate(DeviceName, OrderNumber));
        QVERIFY(BackendRig::connect(device));
        std::unique_ptr<CBaseWidget> p = page();
        CTreeModel *parameter = backend->findChild<CTreeModel *>("Parameter");
        int reads = 0;
        connect(parameter, &CTreeModel::buildReadRequests, this, [&] { ++reads; });
        DialogAnswerer answerer;
        // Has to be prepared before the click, because the click does not return until the warning
        // is closed.
        answerer.button(QDialogButtonBox::Ok);
        QElapsedTimer clock;
        clock.start();

        QTest::mouseClick(button(p.get(), CPushButton::BUTTON_READ), Qt::LeftButton);

        // Since the click blocks through the time-out and the warning, the time measured here
        // covers the wait for the answer: at least 3 seconds, with 1.5 seconds allowed for the
        // rest.
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 3000 && took < 4500, qPrintable(QString::number(took)));
        QVERIFY(answerer.done());
        QCOMPARE(answerer.last().title, Title);
        QVERIFY(answerer.last().text.contains("Load factory defaults failed!"));
        QCOMPARE(reads, 0);
        // The prefix matches reads of both blocks, as their addresses 0x1000 and 0x1010 begin with
        // the same byte.
        QCOMPARE(countStarting(receivedPdus(device), "03 10"), 0);
    }

    void save_data()
    {
        addTransports();
    }

    // Both parameter blocks are written and acknowledged, the device is armed, and after
    // its settling time told to store: the factory image holds the page's parameters.
    void save()
    {
        QFETCH(bool, serial);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY(connectDevice(device, dumpOptions(dir)));
        PluginHarness::item(Begin)->setValue(123);
        // Negative and too large for 16 bits, so both words of the value carry information and
        // swapped or truncated words would show in the dump.
        PluginHarness::item(Limit)->setValue(-70000);
        std::unique_ptr<CBaseWidget> p = page();
        Timeline timeline(master(), serial);

        QTest::mouseClick(button(p.get(), CPushButton::BUTTON_WRITE), Qt::LeftButton);

        // The store goes out without waiting for its answer.
        QCOMPARE(timeline.acks.size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(receivedPdus(device).contains(StoreCommand), 5000);
        const QList<QByteArray> pdus = receivedPdus(device);
        // Function 0x10 to address 0x1000 with 2 registers in 4 bytes; the next prefix is address
        // 0x1010 with 3 registers in 6 bytes.
        const int block1 = indexStarting(pdus, "10 10 00 00 02 04");
        const int block2 = indexStarting(pdus, "10 10 10 00 03 06");
        QVERIFY(block1 >= 0 && block2 > block1);
        QVERIFY(indexStarting(pdus, ArmCommand) > block2);
        QVERIFY(pdus.indexOf(StoreCommand) > indexStarting(pdus, ArmCommand));
        // Counted by the first byte alone, so a load command sent by mistake during the save would
        // raise the number as well.
        QCOMPARE(countStarting(pdus, "54"), 1);
        QCOMPARE(countStarting(pdus, "4c"), 1);
        const qint64 storeAt = timeline.sentAt(StoreCommand);
        // The first two acknowledgements belong to the parameter blocks, the third to the arming.
        const qint64 armedAt = timeline.acks.at(2);
        QVERIFY2(storeAt - armedAt >= 500, qPrintable(QStringLiteral("stored %1 ms after the arming").arg(storeAt - armedAt)));

        BackendRig::disconnect();
        device.stop();
        // -70000 is 0xFFFEEE90, low word first.
        const QVariantMap written{{"4096", 123}, {"4097", 2500}, {"4112", 5}, {"4113", 0xEE90}, {"4114", 0xFFFE}};
        QCOMPARE(dumpPart(dir.filePath("dump.json"), "factory"), written);
        QCOMPARE(parameterRegisters(dir.filePath("dump.json")), written);
    }

    void saveFails_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("options");
        // Tells whether the arming telegram is expected to reach the device, not whether it
        // succeeds: in the last row it is sent once and refused.
        QTest::addColumn<bool>("armed");
        QTest::newRow("block 2 refused, pty") << true << QStringList{"--refuse-write", "0x1010"} << false;
        QTest::newRow("block 2 unanswered, tcp") << false << QStringList{"--drop-write", "0x1010"} << false;
        QTest::newRow("arming refused, tcp") << false << QStringList{"--refuse", "0x54"} << true;
    }

    // A parameter write or an arming that fails stops the sequence before the store: the
    // factory image keeps what it held, and the user is told.
    void saveFails()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, options);
        QFETCH(bool, armed);
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        QVERIFY(connectDevice(device, dumpOptions(dir) + options));
        // Differs from the default 0, so a store that went out despite the failure would change
        // the factory image.
        PluginHarness::item(Begin)->setValue(123);
        std::unique_ptr<CBaseWidget> p = page();
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, serial ? QString() : QStringLiteral("../plugins/GM2500FactoryWarning"));

        QTest::mouseClick(button(p.get(), CPushButton::BUTTON_WRITE), Qt::LeftButton);

        QVERIFY(answerer.done());
        QCOMPARE(answerer.last().title, Title);
        QVERIFY(answerer.last().text.contains("Save factory defaults failed!"));
        // Nothing more goes out after the warning.
        QVERIFY(drained());
        const QList<QByteArray> pdus = receivedPdus(device);
        // Exactly one write of the second block: neither a refusal nor a missing answer leads to a
        // repetition.
        QCOMPARE(countStarting(pdus, "10 10 10"), 1);
        QCOMPARE(countStarting(pdus, ArmCommand), armed ? 1 : 0);
        QCOMPARE(countStarting(pdus, "4c"), 0);
        BackendRig::disconnect();
        device.stop();
        // Only the factory image is compared, because the first block may already have put 123
        // into the device's parameters before the failure.
        QCOMPARE(dumpPart(dir.filePath("dump.json"), "factory"), Defaults);
    }

    // Presses of either button while a save runs start nothing.
    void pressDuringSave()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY(connectDevice(device, {}));
        std::unique_ptr<CBaseWidget> p = page();
        CTreeModel *parameter = backend->findChild<CTreeModel *>("Parameter");
        int writes = 0;
        int reads = 0;
        connect(parameter, &CTreeModel::buildWriteRequests, this, [&] { ++writes; });
        connect(parameter, &CTreeModel::buildReadRequests, this, [&] { ++reads; });
        // Stays -1 unless the timer fires during the outer click, so the check after the click
        // also proves that the save was still running when the buttons were pressed.
        qint64 nested = -1;
        // The save waits in an event loop inside the click, and that loop delivers this timer. The
        // two inner clicks therefore run on top of the unfinished outer one.
        QTimer::singleShot(200, this, [&] {
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(button(p.get(), CPushButton::BUTTON_WRITE), Qt::LeftButton);
            QTest::mouseClick(button(p.get(), CPushButton::BUTTON_READ), Qt::LeftButton);
            nested = clock.elapsed();
        });

        QTest::mouseClick(button(p.get(), CPushButton::BUTTON_WRITE), Qt::LeftButton);

        // Under 100 ms for both inner clicks means they returned at once and did not wait for a
        // sequence of their own.
        QVERIFY(nested >= 0 && nested < 100);
        QTRY_VERIFY_WITH_TIMEOUT(receivedPdus(device).contains(StoreCommand), 5000);
        // Flushes the queue before counting, so telegrams started by the extra presses would have
        // arrived and be seen.
        QVERIFY(drained());
        const QList<QByteArray> pdus = receivedPdus(device);
        QCOMPARE(writes, 1);
        QCOMPARE(reads, 0);
        QCOMPARE(countStarting(pdus, "10 10 10"), 1);
        QCOMPARE(countStarting(pdus, "54"), 1);
        QCOMPARE(countStarting(pdus, "4c"), 1);
    }
};

KELVARA_GUI_TEST_MAIN(TestGM2500)
#include "tst_gm2500.moc"
