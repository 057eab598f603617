/*
 * Checks CTreeModel from the outside: trees are built either from the realistic device description
 * or from small hand-made objects, then queried, edited, sent replies and asked for requests. The
 * helpers in the unnamed namespace build models, turn items into indexes and write emitted
 * requests as short texts, so that the tests can compare plain strings. The description is loaded
 * before the tests and is what they share; models are built anew inside the test functions.
 * ModelCheck and signal spies watch the model while rows, visibility or values change, and the
 * data functions supply the rows for the test of the same name.
 */
#include "cparameterfile.h"
#include "ctreemodel.h"
#include "metamethods.h"
#include "modelcheck.h"
#include "realisticdescription.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

// Makes lists of blocks usable as a column of test data; blockRequests_data() stores them and
// blockRequests() fetches them through QVariant, which needs the type to be known to the meta-type
// system.
Q_DECLARE_METATYPE(CElementClass)

typedef QList<QHash<QString, QString>> ValueTables;

namespace {

// Builds a model in the order of the device activation. The caller owns it; with a parent it
// goes with the parent.
CTreeModel *treeModel(const CElementMap &map, const QString &name, QObject *parent = nullptr,
                      bool *failed = nullptr)
{
    // Without a parent the test has to delete the model, which is why most callers put the result
    // straight into a unique_ptr.
    auto *model = new CTreeModel(name, parent);
    model->setupListEntries(map.listTypes);
    model->setupBitfieldEntries(map.bitfieldTypes);
    model->setupFeatures(map.features);
    // The result is true when something went wrong, not when the set-up worked: rowsInView()
    // expects false for good descriptions and unknownDataType() expects true. The model is
    // returned in both cases, because a tree with a failed value is still built.
    const bool result = model->setupModel(map.classes);
    if (failed)
        *failed = result;
    return model;
}

// One block of a small object: a class with one element.
CElementClass block(const QString &name, const QList<FeatureElement> &features,
                    const ValueTables &values)
{
    // With a single element the values become direct children of the class item, so tests can find
    // them below the block's name without an element item in between. The features carry the
    // addresses that decide which requests the block takes part in.
    CElementClass elementClass;
    elementClass.name = name;
    elementClass.text = name;
    elementClass.features = features;
    CElement element;
    element.name = name + QStringLiteral("Values");
    element.values = values;
    elementClass.elements = {element};
    return elementClass;
}

// The id is the position of the value in a reply, and the default is what an untouched model shows
// and writes. Rows that need a missing id or a visibility are written out by hand in the tests
// instead.
QHash<QString, QString> value(const QString &name, const QString &type, int id, const QString &def = "0")
{
    return {{"Parameter", name}, {"Datatype", type}, {"DataId", QString::number(id)}, {"Default", def}};
}

// List and bit field types stay empty, so the values of such an object have to use plain data
// types.
CElementMap smallObject(const QList<FeatureElement> &features, const QList<CElementClass> &classes)
{
    CElementMap map;
    map.features = features;
    map.classes = classes;
    return map;
}

// Climbs from the item to the root and builds the index on the way back down. The requested column
// applies to the last step alone; the ancestors are taken in column 0, because an index in column
// 1 has no children. A brightness value three levels deep, for example, becomes class row 3, then
// its element, then the value. The item must be visible in the tree to get a meaningful row.
QModelIndex indexFor(const CTreeModel &model, CItem *item, int column = 0)
{
    auto *above = qobject_cast<CItem *>(item->parent());
    if (!above || above == model.itemAt(QModelIndex()))
        return model.index(item->childNumber(), column);
    return model.index(item->childNumber(), column, indexFor(model, above));
}

// Searches the whole tree below the model by object name and gives null when there is no such
// item. Callers dereference the result directly, so a misspelt name in a test ends in a crash and
// not in a failed comparison.
CItem *item(const CTreeModel &model, const QString &name)
{
    return model.findChild<CItem *>(name);
}

// Walks the view, not the model, so the count is what a user sees once the tree is open: hidden
// items are left out. An empty model gives 0, since its first index is already invalid.
int expandedRows(QTreeView &view)
{
    view.expandAll();
    int rows = 0;
    for (QModelIndex i = view.model()->index(0, 0); i.isValid(); i = view.indexBelow(i))
        ++rows;
    return rows;
}

// The text holds type, function code, read address and length, write address and length, and the
// data in hex. Lengths are in bytes: "15 fc16 r0/0 w10/2 1234" writes two bytes to address 10. A
// read has no data, and trimming removes the blank that would be left at its end.
QString describe(const CRequest &r)
{
    return QStringLiteral("%1 fc%2 r%3/%4 w%5/%6 %7")
        .arg(int(r.type))
        .arg(r.functionCode)
        .arg(r.readAddress)
        .arg(r.readLength)
        .arg(r.writeAddress)
        .arg(r.writeLength)
        .arg(QString::fromLatin1(r.data.toHex()))
        .trimmed();
}

// The request lists a model emits while it lives, one text per request.
class Emitted : public QObject
{
public:
    // Listens to the three list signals; the signals for single requests are not connected. The
    // object is the context of the connections, so they end with it and a later run on the same
    // model starts with empty lists.
    explicit Emitted(CTreeModel *model)
    {
        connect(model, &CTreeModel::buildReadRequests, this, [this](const QList<CRequest> &l) { add("read", l); });
        connect(model, &CTreeModel::buildWriteRequests, this, [this](const QList<CRequest> &l) { add("write", l); });
        connect(model, &CTreeModel::buildReadWriteRequests, this,
                [this](const QList<CRequest> &l) { add("readwrite", l); });
    }
    // The kind is noted even for an empty list, which adds nothing to the requests. An empty
    // result of run() therefore says that nothing was requested, not that no signal came.
    void add(const QString &kind, const QList<CRequest> &list)
    {
        lists.append(kind);
        for (const CRequest &r : list)
            requests.append(describe(r));
    }
    QStringList lists;
    QStringList requests;
};

// Triggers one operation and returns its requests in the order of emission. A word other than
// "read" or "write" means read-write.
QStringList run(CTreeModel *model, const QString &operation)
{
    // Has to exist before the operation starts, because the model emits during the call and the
    // result is read right after it.
    Emitted emitted(model);
    if (operation == "read")
        model->readData();
    else if (operation == "write")
        model->writeData();
    else
        model->readWriteData();
    // One operation may emit one list at most. The marker text matches no expected request, so a
    // second list makes the calling test fail with a readable message.
    if (emitted.lists.size() > 1)
        return {"more than one list"};
    return emitted.requests;
}

// Adjacent string literals are joined by the compiler, so the tests can write a reply as separate
// groups for address and values.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

// The tree of a description object: structure, the Qt model contract, cells, requests and
// replies.
class TestCTreeModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the other tests and runs none of them when it fails, so they may
    // rely on a loaded description.
    void initTestCase()
    {
        QVERIFY(description.load());
    }

    // The second number counts the rows of the fully expanded tree and includes the top rows:
    // "Setup" has 1 class and 6 rows in total, so 5 rows lie below the class.
    void rowsInView_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("topRows");
        QTest::addColumn<int>("rows");
        QTest::newRow("device information") << "DeviceInfo" << 3 << 17;
        QTest::newRow("parameters") << "Parameter" << 5 << 71;
        QTest::newRow("process data") << "PabOut_Prozessdaten" << 2 << 19;
        QTest::newRow("set-up") << "Setup" << 1 << 6;
    }
    void rowsInView()
    {
        QFETCH(QString, object);
        QFETCH(int, topRows);
        QFETCH(int, rows);
        // The steps of treeModel() are repeated here because the check and the spies must be
        // attached before setupModel() runs; afterwards the signals to be counted would be gone.
        const CElementMap map = description.object(object);
        CTreeModel model(object, nullptr);
        model.setupListEntries(map.listTypes);
        model.setupBitfieldEntries(map.bitfieldTypes);
        model.setupFeatures(map.features);
        const ModelCheck check(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The tree has to arrive as one model reset. Announcing single rows as well would make
        // views process the same content twice, so the count of row insertions must stay 0.
        QVERIFY(!model.setupModel(map.classes));
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);

        QTreeView view;
        view.setModel(&model);
        view.resize(600, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(model.rowCount(), topRows);
        QCOMPARE(expandedRows(view), rows);
        QCOMPARE(check.failures(), QStringList());
    }

    // Plug-ins and the programs connect by these strings, in the declared order.
    void metaObjectContract()
    {
        // Connections by string are resolved at run time, so a renamed or retyped signal or slot
        // would compile and fail only in the running program. The list pins down names, argument
        // types, kinds and order.
        const QMetaObject &meta = CTreeModel::staticMetaObject;
        const MethodList methods{
            {"validChanged(bool)", QMetaMethod::Signal},
            {"dataFinished(QByteArray)", QMetaMethod::Signal},
            {"buildReadRequests(QList<CRequest>)", QMetaMethod::Signal},
            {"buildReadRequest(CRequest)", QMetaMethod::Signal},
            {"buildWriteRequests(QList<CRequest>)", QMetaMethod::Signal},
            {"buildWriteRequest(CRequest)", QMetaMethod::Signal},
            {"buildReadWriteRequests(QList<CRequest>)", QMetaMethod::Signal},
            {"buildReadWriteRequest(CRequest)", QMetaMethod::Signal},
            {"setReadOnly(bool)", QMetaMethod::Slot},
            {"setValid(bool)", QMetaMethod::Slot},
            {"newMultipleData(QByteArray)", QMetaMethod::Slot},
            {"checkValidity(bool)", QMetaMethod::Slot},
            {"readData()", QMetaMethod::Slot},
            {"writeData()", QMetaMethod::Slot},
            {"readWriteData()", QMetaMethod::Slot},
            {"itemValueChanged()", QMetaMethod::Slot}};
        const QString problem = methodOrderProblem(meta, methods);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Being a slot, it can be connected by name although it is private; ordinary callers
        // outside the class cannot reach it.
        QCOMPARE(meta.method(meta.indexOfMethod("itemValueChanged()")).access(), QMetaMethod::Private);
    }

    void structure()
    {
        std::unique_ptr<CTreeModel> info(treeModel(description.object("DeviceInfo"), "DeviceInfo"));
        // An invalid index stands for the root item, and other tests use the same call to get hold
        // of it.
        const CItem *root = info->itemAt(QModelIndex());
        QCOMPARE(root->objectName(), QStringLiteral("Root"));
        QCOMPARE(root->type(), CItem::TYPE_NONE);
        QCOMPARE(root->parent(), info.get());
        QCOMPARE(info->caption(), QStringLiteral("DeviceInfo"));

        // These are the class items, three for this object. The root item is what hangs under the
        // model as a QObject, as checked above, so the call differs from the plain QObject child
        // list.
        const QList<CItem *> classes = info->children();
        QCOMPARE(classes.size(), 3);
        // One element: its values hang directly under the class, named after the element.
        const QList<CItem *> identification = classes.at(0)->findChildren<CItem *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(identification.size(), 7);
        QCOMPARE(identification.first()->objectName(), QStringLiteral("Identifikation_Geraetetyp"));
        // Two elements: element items between class and values.
        const QList<CItem *> data = classes.at(1)->findChildren<CItem *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(data.size(), 2);
        QCOMPARE(data.at(0)->type(), CItem::TYPE_ELEMENT);
        QCOMPARE(data.at(0)->caption(), QString::fromUtf8("Zähler"));
        // The search goes through the whole subtree of the second element, and its first hit is
        // the first value below it.
        QCOMPARE(data.at(1)->findChildren<CItem *>().first()->objectName(), QStringLiteral("Kennzeichnung_Geraetename"));
        QCOMPARE(classes.at(1)->feature("Address_RD"), QVariant(1040u));
        // The one block the user may write.
        QCOMPARE(classes.at(2)->feature("Address_WR"), QVariant(1056u));
        QVERIFY(!classes.at(2)->findChild<CItem *>("Anwenderdaten_Anlagennummer")->isReadOnly());
    }

    void queries()
    {
        // This object has read and write codes but no read-write code, which is also why
        // requests_data() expects no read-write request from it.
        std::unique_ptr<CTreeModel> parameters(treeModel(description.object("Parameter"), "Parameter"));
        QVERIFY(parameters->hasFeature("FC_WR"));
        QVERIFY(!parameters->hasFeature("FC_RW"));
        QCOMPARE(parameters->feature("FC_RD"), QVariant(3u));
        QCOMPARE(parameters->feature("Access"), QVariant("static"));
        // Feature names are case-sensitive, and an unknown one gives an invalid variant.
        QVERIFY(!parameters->feature("fc_rd").isValid());
        QVERIFY(parameters->childExpandable(0));
        // There are five classes, so row 5 is one past the end. Rows out of range answer false.
        QVERIFY(!parameters->childExpandable(5));
        QVERIFY(!parameters->childExpandable(-1));
        QVERIFY(parameters->hasExpandableChildren());
        // Length and data belong together: 16 bytes are the 32 hex digits expected below. An
        // unknown class has length 0.
        QCOMPARE(parameters->dataLength("Grenzwerte"), 16);
        QCOMPARE(parameters->dataLength("Nothing"), 0);
        QCOMPARE(parameters->modbusData("Grenzwerte"), bytes("04b0001400000001044c001400000000"));
        // The first 16-bit value of the class with its low byte first. The Modbus data begins with
        // 04b0, high byte first, and the same value comes back here as b004. An unknown class
        // gives an empty array.
        QCOMPARE(parameters->singleData("Grenzwerte"), bytes("b004"));
        QCOMPARE(parameters->singleData("Nothing"), QByteArray());

        std::unique_ptr<CTreeModel> info(treeModel(description.object("DeviceInfo"), "DeviceInfo"));
        // Class 0 has seven values directly below it and still does not count as expandable, while
        // class 1 with its two element items does. One such class is enough for
        // hasExpandableChildren().
        QVERIFY(!info->childExpandable(0));
        QVERIFY(info->childExpandable(1));
        QVERIFY(info->hasExpandableChildren());
        // No 16-bit value in the block: no single value.
        QCOMPARE(info->singleData("Zaehler"), QByteArray());
    }

    void translation()
    {
        // The description's own texts are German, so the caption reads "Grenzwerte" before a
        // language has been chosen.
        std::unique_ptr<CTreeModel> model(treeModel(description.object("Parameter"), "Parameter"));
        model->setupTranslationTexts(description.translations());
        // One index serves for all three comparisons: changing the language replaces texts but
        // leaves rows and items where they are.
        const QModelIndex limits = model->index(0, 0);
        QCOMPARE(model->data(limits).toString(), QStringLiteral("Grenzwerte"));
        model->updateModelTranslation("english");
        QCOMPARE(model->data(limits).toString(), QStringLiteral("Limits"));
        // Both translation calls have to reach the captions of the classes; this one leads back to
        // the first language.
        model->updateRootTranslation("deutsch");
        QCOMPARE(model->data(limits).toString(), QStringLiteral("Grenzwerte"));
    }

    void indexRefusesForeignColumns()
    {
        std::unique_ptr<CTreeModel> model(treeModel(description.object("Parameter"), "Parameter"));
        // The model has two columns and this object five classes, so column 2, column -1 and row 5
        // are each just outside.
        QVERIFY(model->index(0, 0).isValid());
        QVERIFY(model->index(0, 1).isValid());
        QVERIFY(!model->index(0, 2).isValid());
        QVERIFY(!model->index(0, -1).isValid());
        QVERIFY(!model->index(5, 0).isValid());
        // Children hang under column 0, as views expect. A cell in column 1 therefore reports no
        // rows and refuses to give a child index, although the item behind it has children.
        const QModelIndex value = model->index(0, 1);
        QCOMPARE(model->rowCount(value), 0);
        QVERIFY(!model->hasChildren(value));
        QVERIFY(!model->index(0, 0, value).isValid());
        // The parent is given in column 0 even when the child is in column 1. Otherwise one parent
        // would appear under two different indexes.
        QCOMPARE(model->parent(model->index(0, 1, model->index(0, 0))), model->index(0, 0));
        QCOMPARE(model->columnCount(value), 2);
    }

    void hidingClassMovesRows()
    {
        std::unique_ptr<CTreeModel> model(treeModel(description.object("Parameter"), "Parameter"));
        // Attached before the changes, so that it sees the signals of hiding and showing.
        const ModelCheck check(model.get());
        QTreeView view;
        view.setModel(model.get());
        view.expandAll();
        // The view's current row lies in a class after the one to be hidden, so the selection has
        // to survive the move of its class from row 3 to row 2.
        CItem *brightness = item(*model, "Anzeige_Helligkeit");
        const QModelIndex brightnessIndex = indexFor(*model, brightness);
        QCOMPARE(model->parent(model->parent(brightnessIndex)).row(), 3);
        view.selectionModel()->setCurrentIndex(brightnessIndex, QItemSelectionModel::ClearAndSelect);
        // Persistent indexes are the model's duty during a layout change: it has to move them
        // itself. One points to a class after the hidden one, the other to a value cell inside it.
        const QPersistentModelIndex outputs = model->index(2, 0);
        const QPersistentModelIndex sensor = model->index(0, 1, model->index(1, 0));

        QStringList order;
        int rowsWhenAnnounced = -1;
        // The announcement must come while the old rows are still in place, because views save
        // their state at this moment. Hence the row count of 5 that is compared below, not 4.
        connect(model.get(), &QAbstractItemModel::layoutAboutToBeChanged, this, [&] {
            order << "about";
            rowsWhenAnnounced = model->rowCount();
        });
        connect(model.get(), &QAbstractItemModel::layoutChanged, this, [&] { order << "changed"; });

        // "Eingang" is row 1 of the five classes, so "Ausgaenge" moves from row 2 to row 1.
        item(*model, "Eingang")->setVisible(false);
        QCOMPARE(order, (QStringList{"about", "changed"}));
        QCOMPARE(rowsWhenAnnounced, 5);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(outputs.row(), 1);
        QCOMPARE(outputs.data().toString(), QString::fromUtf8("Ausgänge"));
        // An item below a hidden class has no place in the tree, so the index to it must turn
        // invalid and not slide to a neighbour.
        QVERIFY(!sensor.isValid());
        const QModelIndex current = view.selectionModel()->currentIndex();
        // The internal pointer of an index is its item, so this compares identity: the selection
        // still means the same item and not just the same row number.
        QCOMPARE(current.internalPointer(), static_cast<void *>(brightness));
        QVERIFY(view.selectionModel()->isSelected(current));
        QCOMPARE(model->parent(model->parent(current)).row(), 2);

        // Showing the class again must restore the former rows without losing the current item.
        item(*model, "Eingang")->setVisible(true);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(outputs.row(), 2);
        QCOMPARE(view.selectionModel()->currentIndex().internalPointer(), static_cast<void *>(brightness));
        QCOMPARE(check.failures(), QStringList());
    }

    void hidingBitMovesRows()
    {
        std::unique_ptr<CTreeModel> model(treeModel(description.object("Parameter"), "Parameter"));
        const ModelCheck check(model.get());
        // The mask has five visible bits and the device fault is the last of them, row 4. Hiding
        // an earlier bit has to give 4 rows and move the fault to row 3 under the same parent.
        const QPersistentModelIndex mask = indexFor(*model, item(*model, "Relais_Alarmmaske"));
        const QPersistentModelIndex fault = indexFor(*model, item(*model, "Relais_Alarmmaske_Geraetefehler"));
        QCOMPARE(model->rowCount(mask), 5);
        QCOMPARE(fault.row(), 4);
        int layouts = 0;
        // One change of visibility may cause one layout change; the same counter shows further
        // down that a repeated call causes none.
        connect(model.get(), &QAbstractItemModel::layoutChanged, this, [&layouts] { ++layouts; });
        item(*model, "Relais_Alarmmaske_Grenzwert1")->setVisible(false);
        QCOMPARE(layouts, 1);
        QCOMPARE(model->rowCount(mask), 4);
        QCOMPARE(fault.row(), 3);
        QCOMPARE(fault.parent(), QModelIndex(mask));
        // Hiding what is already hidden changes nothing.
        item(*model, "Relais_Alarmmaske_Grenzwert1")->setVisible(false);
        QCOMPARE(layouts, 1);
        QCOMPARE(check.failures(), QStringList());
    }

    void deletedItemLeavesTheTree_data()
    {
        // The second column tells whether the item has a row at the time of its deletion. The
        // hidden one has none, so no removal may be announced for it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("value") << "Anzeige_Helligkeit" << true;
        QTest::newRow("bit set with its bits") << "Relais_Alarmmaske" << true;
        QTest::newRow("bit") << "Relais_Alarmmaske_Vorwarnung" << true;
        QTest::newRow("hidden bit") << "Relais_Alarmmaske_Reserve" << false;
        QTest::newRow("element") << "Relais" << true;
        QTest::newRow("class") << "Ausgaenge" << true;
    }

    // An item that dies takes its row and everything below it out of the tree; while the
    // removal is announced its row reads as empty, and the rows after it move up.
    void deletedItemLeavesTheTree()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        std::unique_ptr<CTreeModel> model(treeModel(description.object("Parameter"), "Parameter"));
        const ModelCheck check(model.get());
        QTreeView view;
        view.setModel(model.get());
        view.expandAll();
        // A plain pointer, because the test deletes the item itself, as any owner of a QObject may
        // do.
        CItem *dying = item(*model, name);
        QVERIFY(dying);
        // A hidden item has no index, so these four stay invalid and the comparisons that use them
        // are skipped further down.
        const QPersistentModelIndex parent = shown ? model->parent(indexFor(*model, dying)) : QModelIndex();
        const QPersistentModelIndex self = shown ? indexFor(*model, dying) : QModelIndex();
        // The row after the dying one; it is invalid when the item is the last among its siblings,
        // which hadBelow records.
        const QPersistentModelIndex below = shown ? self.sibling(self.row() + 1, 0) : QModelIndex();
        // The first value cell below the dying item, to show that indexes deeper in the subtree
        // become invalid too. An item without children gives an invalid index from the start.
        const QPersistentModelIndex inside = shown ? model->index(0, 1, self) : QModelIndex();
        const int rows = model->rowCount(parent);
        // Taken now because the index itself is invalid after the deletion; the next row has to
        // end up at exactly this number.
        const int selfRow = self.row();
        const bool hadBelow = below.isValid();
        QVariantList readWhileGoing;
        // Runs in the middle of the deletion, when the row still exists but its item is already
        // being destroyed. A view may read the row at this moment, so the model must answer
        // without touching the dying item. A failed comparison leaves just this lambda, but still
        // marks the test as failed.
        connect(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex &above, int first, int) {
                    const QModelIndex row = model->index(first, 0, above);
                    readWhileGoing << model->data(row) << model->data(row.sibling(first, 1));
                    QCOMPARE(model->flags(row), Qt::NoItemFlags);
                    // For the row that is going away the model falls back to the root item, as it
                    // does for an invalid index.
                    QCOMPARE(model->itemAt(row), model->itemAt(QModelIndex()));
                });
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

        // Destroys the items below as well. The count that follows demands a single removal for
        // the whole subtree, not one for each of its items.
        delete dying;
        QCOMPARE(removed.count(), shown ? 1 : 0);
        QCOMPARE(readWhileGoing, shown ? (QVariantList{QVariant(), QVariant()}) : QVariantList());
        if (shown) {
            QCOMPARE(model->rowCount(parent), rows - 1);
            QVERIFY(!self.isValid());
            QVERIFY(!inside.isValid());
            QCOMPARE(below.isValid(), hadBelow);
            if (hadBelow)
                QCOMPARE(below.row(), selfRow);
        }
        // The tree goes on working: a reply and a change of visibility after the deletion.
        model->newMultipleData(bytes("1030" "0001" "0001" "0050" "0032" "0000" "0001"));
        item(*model, "Eingang")->setVisible(false);
        item(*model, "Eingang")->setVisible(true);
        QCOMPARE(check.failures(true), QStringList());
    }

    // Saved offline and loaded back as the command-line program loads it: the same values and
    // the same bytes to write; the bit sets keep their own values.
    void parameterFileRoundTripOffline()
    {
        // Both models are built from this one map, so differences between them can come only from
        // the values that are set or loaded.
        const CElementMap map = description.object("Parameter");
        std::unique_ptr<CTreeModel> saved(treeModel(map, "Parameter"));
        // Each field shows its own bits of the default 15; the bit set keeps the default.
        QCOMPARE(saved->data(indexFor(*saved, item(*saved, "Relais_Alarmmaske_Vorwarnung"), 1)).toString(),
                 QString::fromUtf8("freigegeben "));
        // The text comes from the bit: the default 15 has the four lowest bits set, and the device
        // fault is not one of them, so it reads as blocked.
        QCOMPARE(item(*saved, "Relais_Alarmmaske_Geraetefehler")->toValueString(), QStringLiteral("gesperrt"));
        QCOMPARE(item(*saved, "Relais_Alarmmaske")->data(), bytes("000f"));
        // A 32-bit value goes out with its low word first: 31 is 0x0000001f and becomes 001f 0000.
        QCOMPARE(item(*saved, "Wartung_Ereignismaske")->data(), bytes("001f" "0000"));
        // Kept from before the changes, to be compared with a freshly built model further down.
        const QStringList defaultWrites = run(saved.get(), "write");
        // Changes are made both ways: here the whole set is written as one number, 0x12, and in
        // the next line a single field of another set is cleared.
        item(*saved, "Relais_Alarmmaske")->setValue(0x12);
        item(*saved, "Wartung_Ereignismaske_Quittierung")->setValue(0u);
        // Clearing the field has to reach the set it belongs to: 31 loses the bit worth 4 and
        // becomes 27.
        QCOMPARE(item(*saved, "Wartung_Ereignismaske")->value().toUInt(), 27u);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("parameters.xml");
        QVERIFY(CParameterFile::saveFile(path, {{"le_device", "DT4620"}}, CParameterFile::parameterData(saved.get())));
        QMap<QString, QString> header;
        QList<CDataPoint> points;
        QVERIFY(CParameterFile::loadFile(path, &header, &points));

        std::unique_ptr<CTreeModel> loaded(treeModel(map, "Parameter"));
        // Before the points are applied the new model still writes the defaults. This shows that
        // the equality at the end comes from the file and not from a state shared with the first
        // model.
        QCOMPARE(run(loaded.get(), "write"), defaultWrites);
        for (const CDataPoint &point : qAsConst(points)) {
            // Classes and elements are in the file as well but only give the structure; the types
            // after them hold values.
            if (point.type <= CItem::TYPE_ELEMENT)
                continue;
            CItem *target = item(*loaded, point.parameter);
            QVERIFY2(target, qPrintable(point.parameter));
            target->setValue(point.value);
        }
        // Goes through the whole tree, including classes, elements and single bits, so a bit that
        // no longer agrees with its set would be noticed.
        for (const CItem *before : saved->findChildren<CItem *>()) {
            const CItem *after = item(*loaded, before->objectName());
            QVERIFY(after);
            QCOMPARE(after->toValueString(), before->toValueString());
            QCOMPARE(after->data(), before->data());
        }
        QCOMPARE(item(*loaded, "Relais_Alarmmaske")->data(), bytes("0012"));
        // 27 is 0x1b, again with the low word first.
        QCOMPARE(item(*loaded, "Wartung_Ereignismaske")->data(), bytes("001b" "0000"));
        // The plain value text has no unit part, so the trailing blank seen in the cell text above
        // is absent here.
        QCOMPARE(item(*loaded, "Relais_Alarmmaske_Vorwarnung")->toValueString(), QString::fromUtf8("freigegeben"));
        QCOMPARE(run(loaded.get(), "write"), run(saved.get(), "write"));
    }

    void cells_data()
    {
        // This column is the name given to the model, not a description object; cells() builds
        // "Parameter" every time. The name matters, since the tool tip with the range depends on
        // it.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        const QString range = "Settings range min: %1\nSettings range max: %2";
        QTest::newRow("caption") << "Parameter" << "Grenzwert1_Hysterese" << 0 << int(Qt::DisplayRole)
                                 << QVariant("Hysterese");
        QTest::newRow("caption tool tip empty") << "Parameter" << "Grenzwert1_Hysterese" << 0 << int(Qt::ToolTipRole)
                                                << QVariant(QString());
        // The raw value 0x0014, or 20, as found in the block's data, is shown with one decimal and
        // its unit.
        QTest::newRow("value and unit") << "Parameter" << "Grenzwert1_Hysterese" << 1 << int(Qt::DisplayRole)
                                        << QVariant("2,0 K");
        QTest::newRow("empty unit: one blank") << "Parameter" << "Grenzwert1_Funktion" << 1 << int(Qt::DisplayRole)
                                               << QVariant(QString::fromUtf8("Maximalwertüberwachung "));
        // A special value replaces both number and unit in the cell, whereas the range tool tip
        // shows the number followed by the special text in brackets.
        QTest::newRow("special value") << "Parameter" << "Relais_Verzoegerung" << 1 << int(Qt::DisplayRole)
                                       << QVariant("aus");
        QTest::newRow("range") << "Parameter" << "Grenzwert1_Grenzwert" << 1 << int(Qt::ToolTipRole)
                               << QVariant(range.arg(QString::fromUtf8("-200,0 °C"), QString::fromUtf8("850,0 °C")));
        QTest::newRow("range with special value") << "Parameter" << "Relais_Verzoegerung" << 1 << int(Qt::ToolTipRole)
                                                  << QVariant(range.arg("0,0 s (aus)", "999,9 s"));
        QTest::newRow("no range for lists") << "Parameter" << "Grenzwert1_Funktion" << 1 << int(Qt::ToolTipRole)
                                            << QVariant(QString());
        // The same item and cell as in the row before the last, but in a model with another name,
        // where the tool tip has to stay empty.
        QTest::newRow("no range in other models") << "Parameterkopie" << "Relais_Verzoegerung" << 1
                                                  << int(Qt::ToolTipRole) << QVariant(QString());
        QTest::newRow("alignment") << "Parameter" << "Relais_Verzoegerung" << 1 << int(Qt::TextAlignmentRole)
                                   << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        QTest::newRow("no edit role") << "Parameter" << "Relais_Verzoegerung" << 1 << int(Qt::EditRole) << QVariant();
        // The bold font belongs to the captions; the value column of the same class has none.
        QTest::newRow("value font") << "Parameter" << "Grenzwerte" << 1 << int(Qt::FontRole) << QVariant();
        // Header rows are coloured across both columns, so the second column is tested here and
        // the first in headerCellsAndHeaders().
        QTest::newRow("header background") << "Parameter" << "Grenzwert1" << 1 << int(Qt::BackgroundRole)
                                           << QVariant(QColor(228, 228, 228));
        QTest::newRow("value background") << "Parameter" << "Grenzwert1_Grenzwert" << 0 << int(Qt::BackgroundRole)
                                          << QVariant();
    }
    void cells()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        std::unique_ptr<CTreeModel> tree(treeModel(description.object("Parameter"), model));
        const QModelIndex index = indexFor(*tree, item(*tree, name), column);
        QVERIFY(index.isValid());
        QCOMPARE(tree->data(index, role), expected);
    }

    void headerCellsAndHeaders()
    {
        std::unique_ptr<CTreeModel> tree(treeModel(description.object("Parameter"), "Parameter"));
        const QModelIndex limits = tree->index(0, 0);
        // 75 is the weight of a bold font in Qt 5. Classes and elements have it, the values on the
        // third level have no font of their own.
        QCOMPARE(tree->data(limits, Qt::FontRole).value<QFont>().weight(), 75);
        QCOMPARE(tree->data(limits, Qt::BackgroundRole).value<QColor>(), QColor(228, 228, 228));
        QCOMPARE(tree->data(tree->index(0, 0, limits), Qt::FontRole).value<QFont>().weight(), 75);
        QVERIFY(!tree->data(tree->index(0, 0, tree->index(0, 0, limits)), Qt::FontRole).isValid());
        QVERIFY(!tree->data(QModelIndex()).isValid());

        QCOMPARE(tree->headerData(0, Qt::Horizontal), QVariant("Caption"));
        QCOMPARE(tree->headerData(1, Qt::Horizontal), QVariant("Value"));
        // Column 7 does not exist in the model, yet its header text is the same as that of column
        // 1.
        QCOMPARE(tree->headerData(7, Qt::Horizontal), QVariant("Value"));
        QVERIFY(!tree->headerData(0, Qt::Vertical).isValid());
        QCOMPARE(tree->headerData(3, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        QVERIFY(!tree->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }

    void flags()
    {
        std::unique_ptr<CTreeModel> tree(treeModel(description.object("Parameter"), "Parameter"));
        const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
        QCOMPARE(tree->flags(QModelIndex()), Qt::ItemFlags());
        const QModelIndex limit = indexFor(*tree, item(*tree, "Grenzwert1_Grenzwert"), 1);
        QCOMPARE(tree->flags(limit), editable);

        // A bit set whose bits are all hidden offers nothing to select.
        CItem *lock = item(*tree, "Anzeige_Tastensperre");
        // Hiding the last visible bit also hides the set itself, as the next check shows. It is
        // then shown again with its bits still hidden, which gives the case to be tested.
        for (CItem *bit : lock->findChildren<CItem *>())
            bit->setVisible(false);
        QVERIFY(!lock->isVisible());
        lock->setVisible(true);
        // Can be taken only now, because the set had no row while it was hidden.
        const QModelIndex lockIndex = indexFor(*tree, lock, 1);
        QCOMPARE(tree->flags(lockIndex), Qt::ItemFlags());
        QCOMPARE(tree->flags(indexFor(*tree, lock, 0)), Qt::ItemFlags());

        // An index of an item hidden since.
        item(*tree, "Grenzwert1_Grenzwert")->setVisible(false);
        QCOMPARE(tree->flags(limit), Qt::ItemFlags());

        // Read-only replaces the flags of both indexes by selectable and enabled, even though one
        // item is hidden and the other has no visible bits. Editing is what has to disappear.
        tree->setReadOnly(true);
        QVERIFY(item(*tree, "Vorwarnung_Aktiv")->isReadOnly());
        QCOMPARE(tree->flags(limit), Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        QCOMPARE(tree->flags(lockIndex), Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }

    void validity()
    {
        std::unique_ptr<CTreeModel> tree(treeModel(description.object("Parameter"), "Parameter"));
        QSignalSpy valid(tree.get(), &CTreeModel::validChanged);
        QVERIFY(!tree->isValid());
        tree->setValid(true);
        // Repeats the state on purpose: the signal reports changes, so the second call must stay
        // silent.
        tree->setValid(true);
        QCOMPARE(valid.count(), 1);
        QVERIFY(tree->isValid());
        // A failed check locks the items against editing, and a passed one releases them again.
        tree->checkValidity(false);
        QVERIFY(item(*tree, "Grenzwert1_Grenzwert")->isReadOnly());
        tree->checkValidity(true);
        QVERIFY(!item(*tree, "Grenzwert1_Grenzwert")->isReadOnly());
    }

    void unknownDataType()
    {
        // A copy, so spoiling the second value of the first element leaves the description intact
        // for other tests.
        CElementMap map = description.object("Parameter");
        map.classes[0].elements[0].values[1].insert("Datatype", "uint12_t");
        bool failed = false;
        std::unique_ptr<CTreeModel> tree(treeModel(map, "Parameter", nullptr, &failed));
        QVERIFY(failed);
        QSignalSpy changed(tree.get(), &QAbstractItemModel::dataChanged);
        // The unknown one stays in the tree unheard; the others are connected.
        item(*tree, "Grenzwert1_Hysterese")->setValue(7);
        QCOMPARE(changed.count(), 0);
        item(*tree, "Grenzwert1_Grenzwert")->setValue(7);
        QCOMPARE(changed.count(), 1);
        // The signal carries an invalid index, meaning that something changed without saying
        // where. Receivers must not expect to find the changed cell from it.
        QVERIFY(!changed.at(0).at(0).toModelIndex().isValid());
        // Four rows, so the value with the unknown type keeps its place.
        QCOMPARE(tree->rowCount(tree->index(0, 0, tree->index(0, 0))), 4);
    }

    void hiddenFirstValueKeepsClass()
    {
        // The first value is hidden from the start and has no id. Its state must not carry over to
        // the class, which still has a visible value to show.
        const CElementMap map = smallObject({}, {block("Block", {}, {{{"Parameter", "Spare"}, {"Datatype", "uint16_t"},
                                                                       {"Visibility", "false"}},
                                                                      value("Shown", "uint16_t", 1)})});
        std::unique_ptr<CTreeModel> tree(treeModel(map, "Setup"));
        QVERIFY(item(*tree, "Block")->isVisible());
        QCOMPARE(tree->rowCount(), 1);
        QCOMPARE(tree->rowCount(tree->index(0, 0)), 1);
    }

    void requests_data()
    {
        // The object supplies blocks and addresses, the name decides the request type, the first
        // number of the text: for reads "DeviceInfo" gives 1, "Parameter" 3, a name containing
        // "PabOut" 4 and other names 5. An expected text ending in * is compared up to that sign.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("device information read") << "DeviceInfo" << "DeviceInfo" << "read"
                                                 << QStringList{"1 fc3 r1024/20 w0/0", "1 fc3 r1040/28 w0/0",
                                                                "1 fc3 r1056/2 w0/0"};
        // One request for each class, in the order of the tree. The length is in bytes, so the
        // first block of 16 bytes covers eight registers.
        QTest::newRow("parameter read") << "Parameter" << "Parameter" << "read"
                                        << QStringList{"3 fc3 r4096/16 w0/0", "3 fc3 r4112/22 w0/0",
                                                       "3 fc3 r4128/14 w0/0", "3 fc3 r4144/34 w0/0",
                                                       "3 fc3 r4176/32 w0/0"};
        QTest::newRow("process data read") << "PabOut_Prozessdaten" << "PabOut_Prozessdaten" << "read"
                                           << QStringList{"4 fc4 r0/14 w0/0", "4 fc4 r16/8 w0/0"};
        QTest::newRow("PabOut inside a name") << "PabOut_Prozessdaten" << "XPabOutY" << "read"
                                              << QStringList{"4 fc4 r0/14 w0/0", "4 fc4 r16/8 w0/0"};
        // One letter more and the name no longer counts: "Parameter" has to match as a whole,
        // unlike "PabOut" in the row above.
        QTest::newRow("other name reads generic") << "Parameter" << "Parameters" << "read"
                                                  << QStringList{"5 fc3 r4096/16 w0/0", "5 fc3 r4112/22 w0/0",
                                                                 "5 fc3 r4128/14 w0/0", "5 fc3 r4144/34 w0/0",
                                                                 "5 fc3 r4176/32 w0/0"};
        // Without the function code in the object's features the operation gives no request,
        // whatever addresses the blocks have.
        QTest::newRow("no read code") << "Setup" << "Setup" << "read" << QStringList();
        QTest::newRow("parameter write")
            << "Parameter" << "Parameter" << "write"
            << QStringList{"13 fc16 r0/0 w4096/16 04b0001400000001044c001400000000",
                           "13 fc16 r0/0 w4112/22 0000000000010000fe0cffff0fa00000999a3f190004",
                           "13 fc16 r0/0 w4128/14 *", "13 fc16 r0/0 w4144/34 *", "13 fc16 r0/0 w4176/32 *"};
        QTest::newRow("other name writes generic")
            << "Parameter" << "Parameters" << "write"
            << QStringList{"15 fc16 r0/0 w4096/16 04b0001400000001044c001400000000", "15 fc16 r0/0 w4112/22 *",
                           "15 fc16 r0/0 w4128/14 *", "15 fc16 r0/0 w4144/34 *", "15 fc16 r0/0 w4176/32 *"};
        // Its read-only blocks have no write address and stay out; only the user's block goes.
        QTest::newRow("read-only blocks without write address") << "DeviceInfo" << "DeviceInfo" << "write"
                                                                << QStringList{"15 fc16 r0/0 w1056/2 0000"};
        QTest::newRow("no write code") << "Setup" << "Setup" << "write" << QStringList();
        // One request both writes the block and reads it back, so it carries two addresses and two
        // lengths.
        QTest::newRow("set-up read-write") << "Setup" << "Setup" << "readwrite"
                                           << QStringList{"11 fc23 r8192/10 w8192/10 010000010001000a0000"};
        QTest::newRow("generic read-write") << "Setup" << "Inbetriebnahme" << "readwrite"
                                            << QStringList{"12 fc23 r8192/10 w8192/10 010000010001000a0000"};
        QTest::newRow("no read-write code") << "Parameter" << "Parameter" << "readwrite" << QStringList();
    }
    void requests()
    {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, operation);
        QFETCH(QStringList, requests);
        // The parent matters for the read-write rows. A model on its own asks for two bytes back,
        // as readWriteLengthFromAnswer() shows; under a backend the length comes from a block at
        // the read address, here the object's own block of 10 bytes.
        QObject backend;
        CTreeModel *tree = treeModel(description.object(object), name, &backend);
        const QStringList built = run(tree, operation);
        // Compared first, because the loop reads both lists by the same position.
        QCOMPARE(built.size(), requests.size());
        for (int i = 0; i < built.size(); ++i) {
            if (requests.at(i).endsWith('*'))
                QVERIFY2(built.at(i).startsWith(requests.at(i).chopped(1)), qPrintable(built.at(i)));
            else
                QCOMPARE(built.at(i), requests.at(i));
        }
    }

    void readOnlyWritesNothing()
    {
        QObject backend;
        CTreeModel *parameters = treeModel(description.object("Parameter"), "Parameter", &backend);
        CTreeModel *setup = treeModel(description.object("Setup"), "Setup", &backend);
        // Both models can write or read-write before this call, as requests_data() shows, so the
        // empty results are due to the read-only state. Reading goes on with its five requests.
        parameters->setReadOnly(true);
        setup->setReadOnly(true);
        QCOMPARE(run(parameters, "write"), QStringList());
        QCOMPARE(run(setup, "readwrite"), QStringList());
        QCOMPARE(run(parameters, "read").size(), 5);
    }

    void blockRequests_data()
    {
        QTest::addColumn<QList<FeatureElement>>("features");
        QTest::addColumn<QList<CElementClass>>("classes");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("requests");
        // 4660 is 0x1234. Its two bytes differ, so the expected texts reveal the byte order: 1234
        // for code 16, but 3412 for the single register.
        const ValueTables word{value("Word", "uint16_t", 0, "4660")};
        QTest::newRow("single register") << QList<FeatureElement>{{"FC_WRS", "6"}}
                                         << QList<CElementClass>{block("A", {{"Address_WRS", "300"}}, word)}
                                         << "write" << QStringList{"14 fc6 r0/0 w300/2 3412"};
        // An Address_RW counts as a further write address. The write address comes first in the
        // result although the block lists it second.
        QTest::newRow("write and read-write address: two writes")
            << QList<FeatureElement>{{"FC_WR", "16"}}
            << QList<CElementClass>{block("A", {{"Address_RW", "20"}, {"Address_WR", "10"}}, word)} << "write"
            << QStringList{"15 fc16 r0/0 w10/2 1234", "15 fc16 r0/0 w20/2 1234"};
        // The order is fixed by the kind of address: write, single register, read-write. The
        // single register uses its own function code and byte order within the same list.
        QTest::newRow("all three write addresses")
            << QList<FeatureElement>{{"FC_WR", "16"}, {"FC_WRS", "6"}}
            << QList<CElementClass>{block("A", {{"Address_WR", "10"}, {"Address_WRS", "11"}, {"Address_RW", "12"}},
                                          word)}
            << "write" << QStringList{"15 fc16 r0/0 w10/2 1234", "14 fc6 r0/0 w11/2 3412", "15 fc16 r0/0 w12/2 1234"};
        // Reading differs from writing here: the block gives one request, and the read-write
        // address would serve only if there were no read address.
        QTest::newRow("read address wins over read-write")
            << QList<FeatureElement>{{"FC_RD", "3"}}
            << QList<CElementClass>{block("A", {{"Address_RW", "20"}, {"Address_RD", "10"}}, word)} << "read"
            << QStringList{"5 fc3 r10/2 w0/0"};
        // Code 0 is treated like a missing code.
        QTest::newRow("function code 0") << QList<FeatureElement>{{"FC_RD", "0"}}
                                         << QList<CElementClass>{block("A", {{"Address_RD", "10"}}, word)}
                                         << "read" << QStringList();
        // The text is read as a decimal number; "0x10" is none, and the request goes to address 0
        // instead of being dropped.
        QTest::newRow("no number reads as address 0") << QList<FeatureElement>{{"FC_RD", "3"}}
                                                      << QList<CElementClass>{block("A", {{"Address_RD", "0x10"}}, word)}
                                                      << "read" << QStringList{"5 fc3 r0/2 w0/0"};
        // Cut to 16 bits the address would reach another register.
        QTest::newRow("address beyond 16 bits") << QList<FeatureElement>{{"FC_WR", "16"}}
                                                << QList<CElementClass>{block("A", {{"Address_WR", "70000"}}, word),
                                                                        block("B", {{"Address_WR", "7"}}, word)}
                                                << "write" << QStringList{"15 fc16 r0/0 w7/2 1234"};
        // 259 cut to 8 bits would be 3, a working read code, so the request would look right
        // although the description is wrong. It is left out instead.
        QTest::newRow("function code beyond 8 bits") << QList<FeatureElement>{{"FC_RD", "259"}}
                                                     << QList<CElementClass>{block("A", {{"Address_RD", "10"}}, word)}
                                                     << "read" << QStringList();
        // Blocks of the same name each carry their own bytes and length.
        QTest::newRow("blocks of one name")
            << QList<FeatureElement>{{"FC_WR", "16"}}
            << QList<CElementClass>{block("A", {{"Address_WR", "10"}}, word),
                                    block("A", {{"Address_WR", "20"}}, {value("Long", "uint32_t", 0, "1")})}
            << "write" << QStringList{"15 fc16 r0/0 w10/2 1234", "15 fc16 r0/0 w20/4 00010000"};
        // Read and write addresses are used in pairs. Two read addresses stand against one write
        // address here, so nothing is sent, not even for the complete first block.
        QTest::newRow("read-write lists differ")
            << QList<FeatureElement>{{"FC_RW", "23"}}
            << QList<CElementClass>{block("A", {{"Address_RD", "10"}, {"Address_WR", "10"}}, word),
                                    block("B", {{"Address_RD", "20"}}, word)}
            << "readwrite" << QStringList();
    }
    void blockRequests()
    {
        QFETCH(QList<FeatureElement>, features);
        QFETCH(QList<CElementClass>, classes);
        QFETCH(QString, operation);
        QFETCH(QStringList, requests);
        // The neutral name selects the generic types, 5 for reading and 15 for writing.
        std::unique_ptr<CTreeModel> tree(treeModel(smallObject(features, classes), "Generic"));
        QCOMPARE(run(tree.get(), operation), requests);
    }

    void readWriteLengthFromAnswer()
    {
        const ValueTables word{value("Word", "uint16_t", 0, "1")};
        const CElementMap setup = smallObject({{"FC_RW", "23"}},
                                              {block("A", {{"Address_RD", "500"}, {"Address_WR", "400"}}, word)});
        // Without a device there is nothing to ask: two bytes.
        std::unique_ptr<CTreeModel> alone(treeModel(setup, "Setup"));
        // The written length is that of the block's own data, two bytes; the read length is the
        // fallback.
        QCOMPARE(run(alone.get(), "readwrite"), QStringList{"11 fc23 r500/2 w400/2 0001"});

        // The first block of any model that answers at the read address gives the length.
        QObject backend;
        // Two values of four bytes each make an answer of 8 bytes, clearly different from the
        // fallback of 2.
        const ValueTables answer{value("A1", "uint32_t", 0), value("A2", "uint32_t", 1)};
        // Built before the set-up model so that it comes first among the backend's children: the
        // set-up block has the same read address, but a length of 2. The result is not kept, since
        // the backend owns the model.
        treeModel(smallObject({}, {block("Answer", {{"Address_RD", "500"}}, answer)}), "Status", &backend);
        CTreeModel *tree = treeModel(setup, "Setup", &backend);
        QCOMPARE(run(tree, "readwrite"), QStringList{"11 fc23 r500/8 w400/2 0001"});
    }

    void reply_data()
    {
        QTest::addColumn<ValueTables>("values");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QVariantList>("filled");
        QTest::addColumn<bool>("taken");
        // The ids put the values in the order of the reply; the reply starts with two bytes of
        // address and the values follow without gaps.
        const ValueTables three{value("A", "uint16_t", 0), value("B", "int32_t", 1),
                                                   value("C", "uint16_t", 2)};
        // 0x1000 is 4096, the read address that reply() gives the block. The 32-bit value comes
        // low word first: 0001 0002 is 0x00020001, or 131073.
        QTest::newRow("block at 0x1000") << three << bytes("1000" "0005" "00010002" "0007")
                                         << QVariantList{5, 131073, 7} << true;
        // One register off, and the reply is ignored as a whole: no value, no signal, no valid
        // state.
        QTest::newRow("other address") << three << bytes("1001" "0005" "00010002" "0007")
                                       << QVariantList{0, 0, 0} << false;
        QTest::newRow("short: the rest keeps its value") << three << bytes("1000" "0005")
                                                         << QVariantList{5, 0, 0} << true;
        // No value has id 1, and no bytes are skipped for it: the 7 right after the first word
        // goes to id 2.
        QTest::newRow("gap in the ids") << ValueTables{value("A", "uint16_t", 0),
                                                                          value("C", "uint16_t", 2)}
                                        << bytes("1000" "0005" "0007") << QVariantList{5, 7} << true;
        // Two values share id 1. Two bytes are left, too few for the 32-bit one, so the 16-bit one
        // after it takes them and gets 9.
        QTest::newRow("a later target of the id that fits")
            << ValueTables{value("A", "uint16_t", 0), value("B", "int32_t", 1),
                                              value("B2", "uint16_t", 1)}
            << bytes("1000" "0005" "0009") << QVariantList{5, 0, 9} << true;
        // The value comes first in the block but takes no bytes, so the 5 goes to the one with id
        // 0.
        QTest::newRow("values without id take nothing")
            << ValueTables{{{"Parameter", "X"}, {"Datatype", "uint16_t"}}, value("A", "uint16_t", 0)}
            << bytes("1000" "0005") << QVariantList{0, 5} << true;
    }
    void reply()
    {
        QFETCH(ValueTables, values);
        QFETCH(QByteArray, reply);
        QFETCH(QVariantList, filled);
        QFETCH(bool, taken);
        std::unique_ptr<CTreeModel> tree(
            treeModel(smallObject({{"FC_RD", "3"}}, {block("Block", {{"Address_RD", "4096"}}, values)}), "Parameter"));
        // Both signals write into one list, so their order is tested too: the model has to be
        // valid before the data is reported as finished.
        QStringList order;
        connect(tree.get(), &CTreeModel::validChanged, this, [&order](bool v) { order << QStringLiteral("valid %1").arg(v); });
        connect(tree.get(), &CTreeModel::dataFinished, this,
                [&order](const QByteArray &d) { order << QStringLiteral("finished %1").arg(QString::fromLatin1(d.toHex())); });
        tree->newMultipleData(reply);
        // The block has a single element, so its children are the values themselves, in the order
        // of the test data.
        const QList<CItem *> items = item(*tree, "Block")->findChildren<CItem *>();
        for (int i = 0; i < filled.size(); ++i)
            QCOMPARE(items.at(i)->value().toDouble(), filled.at(i).toDouble());
        // The signal passes on the data without the two address bytes.
        const QString payload = QString::fromLatin1(reply.mid(2).toHex());
        QCOMPARE(order, (taken ? QStringList{"valid 1", "finished " + payload} : QStringList()));
        QCOMPARE(tree->isValid(), taken);

        // Valid is announced once only.
        tree->newMultipleData(reply);
        // The second reply adds one more "finished" and no "valid", which makes three entries.
        QCOMPARE(order.size(), taken ? 3 : 0);
    }

    void shortReplyGoesToAddressZero()
    {
        // A reply of one byte is too short to hold an address, so it is taken entirely as data for
        // address 0.
        const ValueTables word{value("W", "uint8_t", 0)};
        // Both blocks are at address 0, but a reply goes to a block that reads there. A plain
        // write address does not count, a read-write address does, though its block comes second.
        std::unique_ptr<CTreeModel> tree(treeModel(
            smallObject({}, {block("Writes", {{"Address_WR", "0"}}, word), block("Reads", {{"Address_RW", "0"}}, word)}),
            "Parameter"));
        QSignalSpy done(tree.get(), &CTreeModel::dataFinished);
        tree->newMultipleData(bytes("2a"));
        QCOMPARE(done.count(), 1);
        // 0x2a is 42; the other block keeps its default of 0.
        QCOMPARE(item(*tree, "Reads")->findChild<CItem *>()->value().toInt(), 42);
        QCOMPARE(item(*tree, "Writes")->findChild<CItem *>()->value().toInt(), 0);
    }

    void realisticReply()
    {
        std::unique_ptr<CTreeModel> tree(treeModel(description.object("PabOut_Prozessdaten"), "PabOut_Prozessdaten"));
        const ModelCheck check(tree.get());
        // Address 0 and then 14 bytes, the full length of the first block. 00fa is 250 and is
        // shown as 25,0; ffce is -50 as a signed 16-bit number and is shown as -5,0.
        tree->newMultipleData(bytes("0000" "00fa" "00c8" "0012" "0001" "0190" "ffce" "0258"));
        const QModelIndex actual = indexFor(*tree, item(*tree, "Messwerte_Istwert"), 1);
        QCOMPARE(tree->data(actual).toString(), QString::fromUtf8("25,0 °C"));
        QCOMPARE(item(*tree, "Messwerte_Status_Vorwarnung")->toValueString(), QStringLiteral("ja"));
        QCOMPARE(item(*tree, "Messwerte_Status_RelaisK1")->toValueString(), QStringLiteral("angezogen"));
        QCOMPARE(item(*tree, "Messwerte_Minimalwert")->toValueString(), QStringLiteral("-5,0"));
        QVERIFY(tree->isValid());
        // Value changes reach the views with invalid indexes only: tolerated, nothing else.
        QVERIFY(check.tolerated() > 0);
        QCOMPARE(check.failures(true), QStringList());
    }

private:
    // Filled by initTestCase(). The tests take their objects from it and change only their own
    // copies.
    RealisticDescription description;
};

// Provides the main function with an application object, which the tree views need. The moc file
// has to be included below because the test class with its Q_OBJECT is declared in a source file.
QTEST_MAIN(TestCTreeModel)
#include "tst_ctreemodel.moc"
