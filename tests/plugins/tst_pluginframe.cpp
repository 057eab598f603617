/*
 * Tests the common frame of the plug-ins with a test plug-in that also offers the FrameProbe
 * interface to its inner parts. init() builds a small object tree, with a fake data backend
 * holding a fake master and a model of items, and setup() adds the plug-in's own backend to it.
 * Requests then end up in the fake master's list, while the tests emit replies, acks and item
 * changes themselves. The plug-in instance lives for the whole run but the tree is new for each
 * row, so the probe's counters are compared with a value noted before the step.
 */
#include "ckelvaraplugin.h"
#include "citem.h"
#include "crequest.h"
#include "frametest/frameprobe.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// EWaitResult of the frame, as the probe returns it.
enum { Signalled, DialogFinished, TimedOut, Released };

} // namespace

// The core's protocol master as the plug-ins see it: a "ModbusMaster" object with the
// reply signals and the request slot.
class FakeMaster : public QObject
{
    Q_OBJECT

public:
    // In order of arrival. Nothing is answered by itself; a test emits ack() or dataResponse()
    // when it wants a reply.
    QList<CRequest> requests;

signals:
    // The frame connects by name and signature text, so the parameter types must stay exactly as
    // the connection tables spell them.
    void dataResponse(QByteArray data);
    void ack();

public slots:
    void buildRequest(const CRequest &request) { requests.append(request); }
};

class TestPluginFrame : public QObject
{
    Q_OBJECT

private:
    // plugin and probe are two interfaces of one object owned by Qt's plug-in system. They are set
    // once in initTestCase() and never deleted here.
    CKelvaraPlugin *plugin = nullptr;
    FrameProbe *probe = nullptr;
    // The data backend; it takes requests routed to it by name, like the master.
    QScopedPointer<FakeMaster> root;
    // Owned by root, like limitItem below; both dangle once root is reset, until the next init().
    FakeMaster *master = nullptr;
    CItem *limitItem = nullptr;

    // The parent owns the item. The order of calls is the order of the children, which decides the
    // first match in lookup().
    CItem *addItem(QObject *parent, const QString &name)
    {
        auto *item = new CItem(parent);
        item->setObjectName(name);
        item->setType(CItem::TYPE_INT16_T);
        return item;
    }

    // Searches the whole tree below root, so it tells whether a setup replaced the plug-in's
    // backend or added a second one.
    int backendCount() const
    {
        return root->findChildren<QObject *>(QStringLiteral("FrameTest_Backend")).size();
    }

private slots:
    void initTestCase()
    {
        QPluginLoader loader(QStringLiteral(FRAMETEST_PLUGIN));
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        plugin = qobject_cast<CKelvaraPlugin *>(instance);
        probe = qobject_cast<FrameProbe *>(instance);
        QVERIFY(plugin && probe);
    }

    // A data backend as the core builds it: the master, a model with items in creation order.
    void init()
    {
        // The root is a FakeMaster too, so that it has a buildRequest slot that a connection table
        // can address.
        root.reset(new FakeMaster);
        root->setObjectName(QStringLiteral("Kelvara_Backend"));
        master = new FakeMaster;
        master->setParent(root.data());
        // The frame finds the master by this object name; with another name no request or reply
        // would get through.
        master->setObjectName(QStringLiteral("ModbusMaster"));
        auto *model = new QObject(root.data());
        model->setObjectName(QStringLiteral("Parameter"));
        auto *cls = new CItem(model);
        cls->setType(CItem::TYPE_CLASS);
        // The order matters: the alarm item comes before the plain limit, and _10 before _1, so an
        // unanchored search finds the longer name first.
        limitItem = addItem(cls, QStringLiteral("Grenzwert1_GrenzwertMinAlarm"));
        addItem(cls, QStringLiteral("Grenzwert1_Grenzwert"));
        addItem(cls, QStringLiteral("Kennlinie_StuetzpunktEingang_10"));
        addItem(cls, QStringLiteral("Kennlinie_StuetzpunktEingang_1"));
        QVERIFY(plugin->setup(root.data(), QStringLiteral("4170001")));
        QCOMPARE(backendCount(), 1);
    }

    void cleanup()
    {
        // Takes the master, the model, the items and the plug-in's backend with it. The next line
        // then frees whatever was only marked for deletion.
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void supportsDevice_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("supported");
        QTest::newRow("first prefix") << "4170001" << true;
        QTest::newRow("second prefix") << "KX9001" << true;
        QTest::newRow("prefix only further in") << "x4170" << false;
        QTest::newRow("shorter than the prefix") << "417" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other case") << "kx9001" << false;
    }

    void supportsDevice()
    {
        QFETCH(QString, id);
        QFETCH(bool, supported);
        QCOMPARE(plugin->supportsDevice(id), supported);
    }

    void usualValues()
    {
        QCOMPARE(plugin->pluginName(), QStringLiteral("FrameTest"));
        QCOMPARE(plugin->deviceType(), QStringLiteral("4170"));
        QCOMPARE(plugin->deviceFlashNames("DT4170"), QStringList{"DT4170"});
        const STRUCT_SERIAL_SETTINGS s = plugin->serialSettings();
        QCOMPARE((QList<int>{s.baudRate, s.parity, s.flowControl, s.dataBits, s.stopBits}),
                 (QList<int>{115200, 2, 0, 8, 1}));
        QVERIFY(plugin->pluginWidgets().isEmpty());
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("contained name, first created wins")
            << "Grenzwert" << "Grenzwert1_GrenzwertMinAlarm" << 2;
        // "_1" is also the beginning of "_10", which was created earlier and wins. The "$" in the
        // next row is what picks the exact item.
        QTest::newRow("_1 also finds _10") << "StuetzpunktEingang_1" << "Kennlinie_StuetzpunktEingang_10" << 2;
        QTest::newRow("anchored") << "StuetzpunktEingang_1$" << "Kennlinie_StuetzpunktEingang_1" << 1;
        QTest::newRow("case-sensitive") << "grenzwert" << "" << 0;
        QTest::newRow("missing") << "NichtVorhanden" << "" << 0;
    }

    void lookup()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, first);
        QFETCH(int, count);
        // The single search must agree with the first entry of the full list, and returns an empty
        // name when nothing matches.
        QCOMPARE(probe->findItemName(root.data(), pattern), first);
        const QStringList all = probe->findItemNames(root.data(), pattern);
        QCOMPARE(all.size(), count);
        if (count)
            QCOMPARE(all.first(), first);
    }

    void itemRows()
    {
        // A row is sender, signal, receiver and slot. The leading 2 and 1 are what Qt's SIGNAL()
        // and SLOT() put before a signature. Two items contain "Grenzwert", but only the first
        // becomes a row.
        QCOMPARE(probe->itemRows("Grenzwert"),
                 (QList<QStringList>{{"Grenzwert1_GrenzwertMinAlarm", "2valueChanged(QVariant)", "FrameTest_Backend",
                                      "1onLimit(QVariant)"}}));
        QVERIFY(probe->itemRows("NichtVorhanden").isEmpty());
    }

    void resolveTable_data()
    {
        QTest::addColumn<QList<QStringList>>("table");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<int>("made");
        // The complete row the others are cut from or altered. Its sender is a pattern, which
        // works only when byName is false.
        const QStringList good{"GrenzwertMinAlarm", "2valueChanged(QVariant)", "FrameTest_Backend", "1onLimit(QVariant)"};
        QTest::newRow("four strings") << QList<QStringList>{good} << false << 1;
        QTest::newRow("three strings") << QList<QStringList>{good.mid(0, 3)} << false << 0;
        QTest::newRow("five strings") << QList<QStringList>{good + QStringList{"x"}} << false << 0;
        QTest::newRow("missing sender")
            << QList<QStringList>{{"NichtVorhanden", good.at(1), good.at(2), good.at(3)}} << false << 0;
        // By name, the sender must be the full object name; this text is only the end of
        // "Grenzwert1_GrenzwertMinAlarm".
        QTest::newRow("by name: a pattern is no name")
            << QList<QStringList>{{"GrenzwertMinAlarm", good.at(1), good.at(2), good.at(3)}} << true << 0;
        QTest::newRow("by name: the data backend itself")
            << QList<QStringList>{{"FrameTest_Backend", "2buildRequest(CRequest)", "Kelvara_Backend", "1buildRequest(CRequest)"}}
            << true << 1;
        // Both objects exist here, so it is Qt's connect that refuses the row. A failed connect
        // must not be counted as made.
        QTest::newRow("by name: unknown signature")
            << QList<QStringList>{{"ModbusMaster", "2nothing()", "FrameTest_Backend", "1decodeData(QByteArray)"}} << true << 0;
    }

    void resolveTable()
    {
        QFETCH(QList<QStringList>, table);
        QFETCH(bool, byName);
        QFETCH(int, made);
        // The warning is expected in this row only. QtTest also fails the row if the announced
        // message never appears.
        if (table.first().at(1) == "2nothing()")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect: No such signal.*"));
        QCOMPARE(probe->connectTable(table, byName), made);
        // Comparing with a QByteArray compares the text; two plain char pointers would compare
        // addresses.
        if (QTest::currentDataTag() == QByteArray("by name: the data backend itself")) {
            // One read must arrive twice: at the root through the row just connected, and at the
            // master through the connection setup() made.
            probe->readRegisters(0x1000, 2);
            QCOMPARE(root->requests.size(), 1);
            QCOMPARE(master->requests.size(), 1);
        }
    }

    void readRegisters()
    {
        probe->readRegisters(0x7000, 12);
        // A length of zero sends nothing, so the two calls leave one request.
        probe->readRegisters(0x7000, 0);
        QCOMPARE(master->requests.size(), 1);
        const CRequest r = master->requests.first();
        QCOMPARE(int(r.type), int(REQUEST_READ_GENERIC));
        // Function code 3 is the Modbus read of holding registers. The fields for writing stay
        // zero and the data empty.
        QCOMPARE((QList<int>{r.retries, r.functionCode, r.readAddress, r.readLength, r.writeAddress, r.writeLength}),
                 (QList<int>{0, 3, 0x7000, 12, 0, 0}));
        QVERIFY(r.data.isEmpty());
    }

    void writeRegisters()
    {
        // Empty data sends nothing, like a read of length zero.
        probe->writeRegisters(0x0800, QByteArray());
        probe->writeRegisters(0x0800, QByteArray::fromHex("1234"));
        QCOMPARE(master->requests.size(), 1);
        const CRequest r = master->requests.first();
        QCOMPARE(int(r.type), int(REQUEST_WRITE_GENERIC));
        // The hex text 1234 is two bytes and the length is 2, so writeLength counts bytes, not
        // 16-bit registers. Function code 16 is the Modbus write of several registers.
        QCOMPARE((QList<int>{r.functionCode, r.writeAddress, r.writeLength}), (QList<int>{16, 0x0800, 2}));
        QCOMPARE(r.data, QByteArray::fromHex("1234"));
    }

    // A reply too short to hold its start address is ignored, not read beyond its end.
    void replies()
    {
        const int before = probe->decodedAddresses().size();
        emit master->dataResponse(QByteArray());
        emit master->dataResponse(QByteArray::fromHex("70"));
        QCOMPARE(probe->decodedAddresses().size(), before);
        // The first two bytes, high byte first, are the start address: 70 00 gives 0x7000. The
        // remaining 00 01 is the content.
        emit master->dataResponse(QByteArray::fromHex("70000001"));
        QCOMPARE(probe->decodedAddresses().mid(before), QList<quint16>{0x7000});
    }

    void setupTwice()
    {
        // Must be null right after the second setup, with no event loop run in between: outside a
        // wait the old backend is deleted at once.
        QPointer<QObject> first = root->findChild<QObject *>("FrameTest_Backend");
        QVERIFY(plugin->setup(root.data(), QStringLiteral("4170001")));
        QVERIFY(first.isNull());
        QCOMPARE(backendCount(), 1);

        // From here each path is used once and must count once. A connection left over from the
        // first setup would count the item change, the reply or the request twice.
        const int calls = probe->itemSlotCalls();
        limitItem->setValue(5);
        QCOMPARE(probe->itemSlotCalls(), calls + 1);
        const int replies = probe->decodedAddresses().size();
        emit master->dataResponse(QByteArray::fromHex("70000001"));
        QCOMPARE(probe->decodedAddresses().size(), replies + 1);
        probe->readRegisters(0x7000, 2);
        QCOMPARE(master->requests.size(), 1);
    }

    // A setup reached inside a slot's wait: the waiting backend leaves the tree at once, its
    // wait reports the release, it sends nothing more and is deleted after the slot returned.
    void setupInsideWait()
    {
        QPointer<QObject> waiting = root->findChild<QObject *>("FrameTest_Backend");
        // Fires inside the event loop that waitForAck() runs below, so setup is reached while the
        // old backend's slot is still on the stack.
        QTimer::singleShot(10, this, [this, waiting] {
            plugin->setup(root.data(), QStringLiteral("4170001"));
            QCOMPARE(backendCount(), 1);
            QVERIFY(root->findChild<QObject *>("FrameTest_Backend") != waiting);
            // Lost all its connections: the master's ack no longer reaches the old wait.
            limitItem->setValue(7);
        });
        // Noted before the wait, because the item changes during it. Only the new backend may
        // count that change; an old connection would make it two.
        const int calls = probe->itemSlotCalls();
        // The release has to end the wait early; if it went unnoticed, the result after 3 seconds
        // would be TimedOut.
        QCOMPARE(probe->waitForAck(3000), int(Released));
        QCOMPARE(probe->itemSlotCalls(), calls + 1);
        // After a signalled wait the slot sends one request, as waitResults() shows. After a
        // release it must send none.
        QVERIFY(master->requests.isEmpty());
        QCOMPARE(backendCount(), 1);
        // The deletion is posted, not immediate, so the check runs the event loop until the object
        // is gone.
        QTRY_VERIFY(waiting.isNull());
    }

    // The data backend going while a slot waits ends the wait like a release.
    void dataBackendGoneInsideWait()
    {
        // Deletes the backend whose slot is waiting along with the rest of the tree. The probe
        // outlives it, as it belongs to the plug-in instance.
        QTimer::singleShot(10, this, [this] { root.reset(); });
        QCOMPARE(probe->waitForAck(3000), int(Released));
        QVERIFY(root.isNull());
    }

    void waitResults()
    {
        QTimer::singleShot(10, master, &FakeMaster::ack);
        QCOMPARE(probe->waitForAck(3000), int(Signalled));
        // The request is sent after the wait succeeded, so its presence shows that the slot went
        // on.
        QCOMPARE(master->requests.size(), 1);
        // Nothing emits ack this time, so the wait has to run into its 50 ms limit.
        QCOMPARE(probe->waitForAck(50), int(TimedOut));

        // The dialog is created on the plug-in's side while waitForDialog() blocks, so it can only
        // be found by name among the open windows. Rejecting it counts as finished, just as
        // accepting would end it.
        QTimer::singleShot(10, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "FrameTestDialog")
                    qobject_cast<QDialog *>(w)->reject();
            }
        });
        QCOMPARE(probe->waitForDialog(3000), int(DialogFinished));
    }

    void deviceFront()
    {
        // reinterpret_cast does not adjust the pointer. This holds only while the QWidget part
        // lies at the start of the returned object.
        QPointer<QWidget> front = reinterpret_cast<QWidget *>(plugin->deviceFront());
        QVERIFY(front);
        QCOMPARE(reinterpret_cast<QWidget *>(plugin->deviceFront()), front.data());

        // A front kept across setup reaches the new backend, and the new backend it.
        QVERIFY(plugin->setup(root.data(), QStringLiteral("4170001")));
        // Called by name, since the front's class is not known here. invokeMethod() returns false
        // if there is no such method.
        QVERIFY(QMetaObject::invokeMethod(front, "requestRead"));
        QCOMPARE(master->requests.size(), 1);
        QCOMPARE(master->requests.first().readAddress, quint16(0x7000));
        // The other direction: the item's change has to travel through the new backend to the
        // front, which keeps the value in its property.
        limitItem->setValue(42);
        QCOMPARE(front->property("shown"), QVariant(42));

        // The plug-in must notice that its front is gone. The next call builds another one,
        // connected to the same backend, and its read becomes the second request.
        delete front.data();
        QWidget *second = reinterpret_cast<QWidget *>(plugin->deviceFront());
        QVERIFY(second);
        QVERIFY(QMetaObject::invokeMethod(second, "requestRead"));
        QCOMPARE(master->requests.size(), 2);
        delete second;
    }

    // Rules compare the description's texts, whatever language the entries are shown in.
    void listEntry_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("entry");
        QTest::newRow("first") << QVariant(0) << "linear";
        QTest::newRow("last") << QVariant(2) << "Tabelle";
        // The value is cut toward zero: 1.9 becomes 1, the second entry, and -0.5 becomes 0, the
        // first. From -1 down there is no entry.
        QTest::newRow("fraction truncated") << QVariant(1.9) << "radiziert";
        QTest::newRow("small negative fraction") << QVariant(-0.5) << "linear";
        QTest::newRow("negative") << QVariant(-1) << "";
        QTest::newRow("past the end") << QVariant(3) << "";
        // Text that is no number gives no entry. Converting it without a check would yield 0 and
        // wrongly pick "linear".
        QTest::newRow("no number") << QVariant(QStringLiteral("x")) << "";
    }

    void listEntry()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, entry);
        // A real-typed item takes any value; a list item refuses those outside its list.
        CItem item(nullptr);
        item.setType(CItem::TYPE_REAL);
        item.setTextList(QStringLiteral("linear,radiziert,Tabelle"));
        // The key is the whole comma-separated list as in the description, not its single entries.
        item.setupTranslations({{QStringLiteral("en"),
                                 {{QStringLiteral("linear,radiziert,Tabelle"),
                                   QStringLiteral("linear,square root,table")}}}});
        item.setLanguageId(QStringLiteral("en"));
        // Proves that the translation is in effect. Without this, getting "Tabelle" below would
        // not show that the original text was used.
        QCOMPARE(item.texte().value(2), QStringLiteral("table"));
        item.setValue(value);
        QCOMPARE(probe->listEntry(&item), entry);
        // A null item is allowed and gives an empty entry.
        QVERIFY(probe->listEntry(nullptr).isEmpty());
    }

    void sevenSegmentFit_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("width");
        QTest::newRow("fits already") << 12 << 400;
        QTest::newRow("shrinks") << 40 << 120;
        // With a width of 5 the text would have to be narrower than -4, which no size can meet, so
        // the search must stop at 1.
        QTest::newRow("floor of 1 pt") << 20 << 5;
    }

    void sevenSegmentFit()
    {
        QFETCH(int, start);
        QFETCH(int, width);
        const QString family = QStringLiteral("DejaVu Sans");
        const QString sample = QStringLiteral("-888.8");
        // Expected is the largest size from 1 to start at which the sample stays narrower than the
        // width less 9 pixels. At a width of 120 that means less than 111.
        const int fitted = probe->fittedPointSize(family, start, width, sample);
        // Measured on a label, as the front's label measures itself.
        auto advance = [&](int pt) {
            QLabel label;
            QFont f(family);
            f.setPointSize(pt);
            label.setFont(f);
            return label.fontMetrics().horizontalAdvance(sample);
        };
        QVERIFY(fitted >= 1 && fitted <= start);
        // At 1 pt the text may still be too wide, so the fit is only required above that floor.
        if (fitted > 1)
            QVERIFY(advance(fitted) < width - 9);
        // If the size was reduced, the next larger one must not fit; this catches a search that
        // shrinks too far.
        if (fitted < start)
            QVERIFY2(advance(fitted + 1) >= width - 9,
                     qPrintable(QStringLiteral("%1 pt: %2, %3 pt: %4").arg(fitted).arg(advance(fitted))
                                    .arg(fitted + 1).arg(advance(fitted + 1))));
        if (QTest::currentDataTag() == QByteArray("floor of 1 pt"))
            QCOMPARE(fitted, 1);
    }
};

// Needs a full QApplication, because the dialog, the front and the measuring label are widgets.
QTEST_MAIN(TestPluginFrame)
#include "tst_pluginframe.moc"
