/*
 * Checks the flat table built from a description object, from its row order and cell texts to the
 * register replies that fill it. The usual path is tableModel(), which sets up the types and then
 * the classes, then rowOf() to find an item by object name, then a comparison of the item or of
 * its cells. Later tests put items of one model into a second table and destroy them, to check
 * that rows leave together with their items. The description is loaded once in initTestCase and
 * shared by the tests, while the models are built anew in each test.
 */
#include "cchartmodel.h"
#include "ctablemodel.h"
#include "ctreemodel.h"
#include "metamethods.h"
#include "modelcheck.h"
#include "realisticdescription.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The list and bit-field types go in before the classes, since the items built by setupModel take
// their texts and bit groups from them. setupModel returns true on failure, hence the null result
// on a true value. The model has no parent, so the unique_ptr is its only owner.
std::unique_ptr<CTableModel> tableModel(const CElementMap &map, const QString &name = QStringLiteral("Parameter"))
{
    auto model = std::make_unique<CTableModel>(name, nullptr);
    model->setupListEntries(map.listTypes);
    model->setupBitfieldEntries(map.bitfieldTypes);
    if (model->setupModel(map.classes))
        return nullptr;
    return model;
}

// A model of the given kind built from a description object, as the device activation builds
// it; null when the set-up fails.
std::unique_ptr<QObject> modelOfKind(const QString &kind, const CElementMap &map, const QString &name)
{
    // This pointer owns the object, while base points to the same object for the set-up calls that
    // the three kinds share.
    std::unique_ptr<QObject> model;
    CKelvaraModel *base = nullptr;
    if (kind == "tree") {
        auto *tree = new CTreeModel(name, nullptr);
        // Only the tree is given features, and it gets them ahead of setupModel.
        tree->setupFeatures(map.features);
        model.reset(tree);
        base = tree;
    } else if (kind == "chart") {
        auto *chart = new CChartModel(name, nullptr);
        model.reset(chart);
        base = chart;
    } else {
        auto *table = new CTableModel(name, nullptr);
        model.reset(table);
        base = table;
    }
    base->setupListEntries(map.listTypes);
    base->setupBitfieldEntries(map.bitfieldTypes);
    // A true result means failure. The reset deletes the object, so base must not be used after
    // it.
    if (base->setupModel(map.classes))
        model.reset();
    return model;
}

// Returns the first row whose item has this object name, or -1. itemAt(-1) is null, so callers
// that use the item at once must pass a name that has a row.
int rowOf(const CTableModel &model, const QString &objectName)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.itemAt(row)->objectName() == objectName)
            return row;
    }
    return -1;
}

// The replies are written as several literals, which the compiler joins into one: "1000" "0064"
// are the four bytes 10 00 00 64. The gaps only mark the register borders.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

// The flat model of a description object: rows, cells, headers and register blocks.
class TestCTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(description.load());
    }

    // Children come before their parent. The first element has its values in rows 0 to 3 and
    // itself in row 4, the second ends in row 9, and their class follows in row 10. The next class
    // then begins with its first value in row 11, and the last class takes row 58, the last of 59.
    void rowsFromDescription_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("type");
        QTest::newRow("first value") << 0 << "Grenzwert" << int(CItem::TYPE_INT16_T);
        QTest::newRow("last value of first element") << 3 << "Wiederanlaufsperre" << int(CItem::TYPE_BOOL);
        QTest::newRow("element after its values") << 4 << "Grenzwert 1" << int(CItem::TYPE_ELEMENT);
        QTest::newRow("second element") << 9 << "Vorwarnung" << int(CItem::TYPE_ELEMENT);
        QTest::newRow("class after its elements") << 10 << "Grenzwerte" << int(CItem::TYPE_CLASS);
        QTest::newRow("next class begins") << 11 << QString::fromUtf8("Fühlertyp") << int(CItem::TYPE_LIST32_T);
        // Hiding does not take a row out of the model, so the rows after a hidden value keep their
        // numbers.
        QTest::newRow("hidden value keeps its row") << 49 << "Reserve" << int(CItem::TYPE_UINT8_T);
        QTest::newRow("last class") << 58 << "Zeitfunktionen" << int(CItem::TYPE_CLASS);
    }
    void rowsFromDescription()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, type);
        const auto model = tableModel(description.object("Parameter"));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 59);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->data(model->index(row, 0)).toString(), caption);
        QCOMPARE(int(model->itemAt(row)->type()), type);
    }

    // Subclasses and the programs connect by these strings, in the declared order.
    void metaObjectContract()
    {
        const QMetaObject &meta = CTableModel::staticMetaObject;
        const MethodList methods{
            {"itemChartVisibleChanged(bool)", QMetaMethod::Signal},
            {"dataFinished(QByteArray)", QMetaMethod::Signal},
            {"setReadOnly(bool)", QMetaMethod::Slot},
            {"newMultipleData(QByteArray)", QMetaMethod::Slot},
            {"itemValueChanged()", QMetaMethod::Slot}};
        const QString problem = methodOrderProblem(meta, methods);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // methodOffset() is the number of inherited methods, so the difference counts only what
        // CTableModel declares itself. A signal or slot added there must be added to the list
        // above as well.
        QCOMPARE(meta.methodCount() - meta.methodOffset(), methods.size());
    }

    // An object name joins the element's name and the value's name with an underscore. The parents
    // follow the description: value in row 0, element in row 4, class in row 10, then the model,
    // which therefore deletes the whole chain when it dies.
    void objectNamesAndOwnership()
    {
        const auto model = tableModel(description.object("Parameter"));
        CItem *value = model->itemAt(0);
        QCOMPARE(value->objectName(), QStringLiteral("Grenzwert1_Grenzwert"));
        QCOMPARE(value->parent(), model->itemAt(4));
        QCOMPARE(model->itemAt(4)->parent(), model->itemAt(10));
        QCOMPARE(model->itemAt(10)->parent(), model.get());
        // 4096 is 0x1000, the address that heads the replies in registerBlock_data.
        QCOMPARE(model->itemAt(10)->feature("Address_RD"), QVariant(4096u));
        // List texts and bit groups come from the object's types.
        QCOMPARE(model->itemAt(rowOf(*model, "Sensor_Anschlussart"))->toValueString(), QStringLiteral("3-Leiter"));
        const CItem *mask = model->itemAt(rowOf(*model, "Relais_Alarmmaske"));
        // Each bit group becomes an item of its own below the mask, named after the mask and the
        // group.
        QCOMPARE(mask->findChildren<CItem *>().size(), 6);
        QVERIFY(mask->findChild<CItem *>("Relais_Alarmmaske_Fuehlerbruch"));
    }

    void headerRows()
    {
        const auto model = tableModel(description.object("Parameter"));
        // Row 4 is an element and row 10 a class; both are drawn as captions across the two
        // columns.
        for (int row : {4, 10}) {
            // 75 is QFont::Bold on Qt's weight scale from 0 to 99.
            QCOMPARE(model->data(model->index(row, 0), Qt::FontRole).value<QFont>().weight(), 75);
            QCOMPARE(model->data(model->index(row, 0), Qt::BackgroundRole).value<QColor>(), QColor(228, 228, 228));
            QCOMPARE(model->data(model->index(row, 1), Qt::BackgroundRole).value<QColor>(), QColor(228, 228, 228));
            QCOMPARE(model->data(model->index(row, 1)).toString(), QStringLiteral(" "));
        }
        // Value rows return an invalid variant for these roles, which leaves the font and
        // background to the view.
        QVERIFY(!model->data(model->index(0, 0), Qt::FontRole).isValid());
        QVERIFY(!model->data(model->index(0, 0), Qt::BackgroundRole).isValid());
        // 0x82 is Qt::AlignRight (0x02) together with Qt::AlignVCenter (0x80).
        QCOMPARE(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), 0x82);
        QVERIFY(!model->data(model->index(0, 1), Qt::EditRole).isValid());
        QVERIFY(!model->data(model->index(0, 2)).isValid());
        QVERIFY(!model->data(QModelIndex()).isValid());
    }

    // The raw value 1200 is shown as "120,0 °C": divided by ten, with a decimal comma, a blank and
    // the unit. With an empty unit the blank remains, as in "Off ". A special text replaces number
    // and unit when the value is at or below the minimum, so a delay of 0 reads "aus" and 1 reads
    // "0,1 s". A bool keeps its normal text even at 0.
    void valueCell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("divider and unit") << "Grenzwert1_Grenzwert" << QVariant(1200) << QString::fromUtf8("120,0 °C");
        QTest::newRow("empty unit ends in a blank")
            << "Grenzwert1_Funktion" << QVariant(1) << QString::fromUtf8("Minimalwertüberwachung ");
        QTest::newRow("special value at the minimum") << "Relais_Verzoegerung" << QVariant(0) << "aus";
        QTest::newRow("above the minimum") << "Relais_Verzoegerung" << QVariant(1) << "0,1 s";
        QTest::newRow("special value below the minimum") << "Zugang_Anlagenkennung" << QVariant(-3) << "---";
        QTest::newRow("bool never special") << "Grenzwert1_Wiederanlaufsperre" << QVariant(0) << "Off ";
    }
    void valueCell()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        const auto model = tableModel(description.object("Parameter"));
        const int row = rowOf(*model, name);
        CItem *item = model->itemAt(row);
        // Items without a special text get one here, so that the rows expecting a normal text also
        // prove that the special one was not chosen.
        if (item->specialValueText().isEmpty())
            item->setSpecialValueText("---");
        item->setValue(value);
        QCOMPARE(model->data(model->index(row, 1)).toString(), text);
    }

    // Section 0 is the caption, and a section past the last column still reads "Value". A vertical
    // header or a role other than display gives an invalid variant.
    void headers_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("header");
        QTest::newRow("caption") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Caption");
        QTest::newRow("value") << 1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Value");
        QTest::newRow("beyond: value") << 5 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Value");
        QTest::newRow("vertical") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("other role") << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
    }
    void headers()
    {
        QFETCH(int, section);
        QFETCH(int, orientation);
        QFETCH(int, role);
        QFETCH(QVariant, header);
        // The headers do not depend on the description, so a model without any set-up is enough.
        CTableModel model("Parameter", nullptr);
        QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), header);
    }

    // Rows outside 0 to rowCount() - 1 give null instead of failing. The caption search finds the
    // element in row 9 but not the class "Grenzwerte", although row 10 carries that caption, and
    // it is case-sensitive.
    void lookups()
    {
        const auto model = tableModel(description.object("Parameter"));
        QVERIFY(!model->itemAt(-1));
        QVERIFY(!model->itemAt(model->rowCount()));
        QCOMPARE(model->itemByCaption("Vorwarnung"), model->itemAt(9));
        QVERIFY(!model->itemByCaption("Grenzwerte"));
        QVERIFY(!model->itemByCaption("Hysterese"));
        QVERIFY(!model->itemByCaption("vorwarnung"));
        const QList<CItem *> blocks = model->itemsWithFeatures({"Address_WR", "Nothing"});
        QCOMPARE(blocks.size(), 5);
        QCOMPARE(blocks.first()->objectName(), QStringLiteral("Grenzwerte"));
    }

    void unknownDataType()
    {
        // Changed in a copy, so that the shared description stays intact for the other tests.
        CElementMap map = description.object("Parameter");
        map.classes[0].elements[0].values[1].insert("Datatype", "uint12_t");
        CTableModel model("Parameter", nullptr);
        model.setupListEntries(map.listTypes);
        model.setupBitfieldEntries(map.bitfieldTypes);
        // setupModel reports the unknown type by returning true but still builds the rest: 59 rows
        // less the one value make 58. The value's item exists as a child of the model's tree, yet
        // it has no row, so a search by row does not find it.
        QVERIFY(model.setupModel(map.classes));
        QCOMPARE(model.rowCount(), 58);
        QVERIFY(model.findChild<CItem *>("Grenzwert1_Hysterese"));
        QCOMPARE(rowOf(model, "Grenzwert1_Hysterese"), -1);
    }

    // One visible value is enough to keep an element visible, even when the first value is hidden.
    // A value without a Visibility entry counts as visible.
    void hiddenFirstValueKeepsElement()
    {
        CElementClass block;
        block.name = "Block";
        CElement element;
        element.name = "Element";
        element.text = "Element";
        element.values = {{{"Parameter", "Spare"}, {"Datatype", "uint16_t"}, {"Visibility", "false"}},
                          {{"Parameter", "Shown"}, {"Datatype", "uint16_t"}}};
        CElement hidden = element;
        hidden.name = "Hidden";
        // The copy keeps only "Spare", the hidden value, so no visible value is left and the
        // element must be hidden too.
        hidden.values.removeLast();
        block.elements = {element, hidden};
        CTableModel model("Parameter", nullptr);
        QVERIFY(!model.setupModel({block}));
        QVERIFY(model.findChild<CItem *>("Element")->isVisible());
        QVERIFY(!model.findChild<CItem *>("Hidden")->isVisible());
    }

    // A change of value or unit is announced for the value cell alone, here row 1 and column 1,
    // with one signal per change.
    void valueChangeRefreshesValueCell()
    {
        const auto model = tableModel(description.object("Parameter"));
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->itemAt(1)->setValue(55);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, 1));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(1, 1));
        model->itemAt(1)->setUnit(QVariant("mK"));
        QCOMPARE(changed.count(), 2);

        changed.clear();
        // The index is passed on as given, so column 0 stays column 0. The invalid index in the
        // next call adds no signal, which leaves the count at 1.
        model->itemValueAtIndexChanged(model->index(3, 0));
        model->itemValueAtIndexChanged(QModelIndex());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(3, 0));
    }

    // Hiding an item is announced as one layout change with its two signals in order, and the row
    // count stays at 59. Views rely on the first signal arriving before the second to save and
    // then restore their state.
    void visibilityAnnouncesLayout()
    {
        const auto model = tableModel(description.object("Parameter"));
        const ModelCheck check(model.get());
        QStringList order;
        connect(model.get(), &QAbstractItemModel::layoutAboutToBeChanged, this, [&order] { order << "about"; });
        connect(model.get(), &QAbstractItemModel::layoutChanged, this, [&order] { order << "changed"; });
        model->itemAt(0)->setVisible(false);
        QCOMPARE(order, (QStringList{"about", "changed"}));
        QCOMPARE(model->rowCount(), 59);
        QCOMPARE(check.failures(), QStringList());
    }

    void chartVisibility()
    {
        const auto model = tableModel(description.object("Parameter"));
        QSignalSpy chart(model.get(), &CTableModel::itemChartVisibleChanged);
        model->itemAt(2)->setChartVisible(true);
        QCOMPARE(chart.count(), 1);
        QCOMPARE(chart.at(0).at(0).toBool(), true);
    }

    void readOnlyAndTranslation()
    {
        const auto model = tableModel(description.object("Parameter"));
        model->setReadOnly(true);
        // The loop takes in the element and class rows as well as the values.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(model->itemAt(row)->isReadOnly());
        // Rows stay selectable, never editable.
        const Qt::ItemFlags flags = model->flags(model->index(0, 1));
        QVERIFY(flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled));
        QVERIFY(!flags.testFlag(Qt::ItemIsEditable));

        // The texts must be set before the language is chosen, as updateModelTranslation looks the
        // captions up in them. Row 0 is a value and row 10 a class, so both levels are covered.
        model->setupTranslationTexts(description.translations());
        model->updateModelTranslation("english");
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("Limit value"));
        QCOMPARE(model->data(model->index(10, 0)).toString(), QStringLiteral("Limits"));
    }

    // A reply starts with the two-byte block address, high byte first, followed by one 16-bit
    // register per value in row order: 0x0064 is 100 and 0x0050 is 80. The defaults are what the
    // values hold before any reply, so they also show which values a reply left alone.
    void registerBlock_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("finished");
        const QVariantList defaults{1200, 20, 0, 1, 1100, 20, 0, 0};
        QTest::newRow("whole block") << bytes("1000" "0064" "0005" "0001" "0000" "0050" "0006" "0001" "0001")
                                     << QVariantList{100, 5, 1, 0, 80, 6, 1, 1} << true;
        // The third register has only one of its two bytes, so it is not used: the values 100 and
        // 5 are taken and the other six stay as they were.
        QTest::newRow("short block: the rest keeps its values") << bytes("1000" "0064" "0005" "00")
                                                                << QVariantList{100, 5, 0, 1, 1100, 20, 0, 0}
                                                                << true;
        QTest::newRow("bytes after the block are ignored")
            << bytes("1000" "0064" "0005" "0001" "0000" "0050" "0006" "0001" "0001" "FFFF")
            << QVariantList{100, 5, 1, 0, 80, 6, 1, 1} << true;
        // No block begins at 0x1001, so nothing is stored and no signal is sent.
        QTest::newRow("other address") << bytes("1001" "0064") << defaults << false;
        // A known address without registers changes no value but still counts as finished, with an
        // empty byte array in the signal.
        QTest::newRow("address only") << bytes("1000") << defaults << true;
    }
    void registerBlock()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QVariantList, values);
        QFETCH(bool, finished);
        const auto model = tableModel(description.object("Parameter"));
        QSignalSpy done(model.get(), &CTableModel::dataFinished);
        model->newMultipleData(reply);
        QCOMPARE(done.count(), finished ? 1 : 0);
        // The signal carries the reply without its two address bytes, including bytes beyond the
        // end of the block.
        if (finished)
            QCOMPARE(done.at(0).at(0).toByteArray(), reply.mid(2));
        const QStringList names{"Grenzwert1_Grenzwert", "Grenzwert1_Hysterese", "Grenzwert1_Funktion",
                                "Grenzwert1_Wiederanlaufsperre", "Vorwarnung_Grenzwert", "Vorwarnung_Hysterese",
                                "Vorwarnung_Funktion", "Vorwarnung_Aktiv"};
        // The comparison uses doubles because the items hold different types, among them bool and
        // integers. value() is the raw register number, 1200 and not the 120,0 of the cell.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(model->itemAt(rowOf(*model, names.at(i)))->value().toDouble(), values.at(i).toDouble());
    }

    void shortBlockFromAddressZero()
    {
        // Process data lies at register 0: a reply shorter than an address goes there whole.
        const auto model = tableModel(description.object("PabOut_Prozessdaten"), "PabOut_Prozessdaten");
        QSignalSpy done(model.get(), &CTableModel::dataFinished);
        model->newMultipleData(bytes("01"));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toByteArray(), bytes("01"));
        // With two address bytes the reply is read in the normal way: address 0, then 0x00FA = 250
        // for the first register.
        model->newMultipleData(bytes("0000" "00FA"));
        QCOMPARE(model->itemAt(rowOf(*model, "Messwerte_Istwert"))->value().toInt(), 250);
    }

    void foreignItemGoneTakesItsRow()
    {
        CTableModel selection("Selection", nullptr);
        // The item belongs to an object outside the model, so deleting that object destroys the
        // item without any call to the model. The model has to notice by itself and drop the row.
        auto *owner = new QObject;
        auto *item = new CItem(owner);
        auto *kept = new CItem(&selection);
        selection.appendItem(item);
        selection.appendItem(kept);
        const ModelCheck check(&selection);
        delete owner;
        QCOMPARE(selection.rowCount(), 1);
        QCOMPARE(selection.itemAt(0), kept);
        QCOMPARE(check.failures(), QStringList());
    }

    // kind and object choose the model to build, block names the class item whose subtree is shown
    // in the selection, and dying is the item in it that is deleted first. reply is sent to the
    // building model after that deletion, so storing the registers must not touch the dead item.
    void foreignItemsDie_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("dying");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("tree model") << "tree" << "Parameter" << "Ausgaenge" << "Relais_Alarmmaske"
                                    << bytes("1020" "0001" "0002" "0003" "0004" "0005" "0006" "0007");
        QTest::newRow("table model") << "table" << "Parameter" << "Ausgaenge" << "Relais_Alarmmaske"
                                     << bytes("1020" "0001" "0002" "0003" "0004" "0005" "0006" "0007");
        QTest::newRow("chart model") << "chart" << "PabOut_Prozessdaten" << "Messwerte" << "Messwerte_Status"
                                     << bytes("0000" "00fa" "00c8" "0012" "0001" "0190" "ffce" "0258");
    }

    // A selection table holds another model's items. An item that dies takes its rows with it,
    // and while they go nobody reads it, not even the checks that read every row on every
    // change; then the other model dies with all its items. Repeated, so that reuse of the
    // freed memory cannot hide a read.
    void foreignItemsDie()
    {
        QFETCH(QString, kind);
        QFETCH(QString, object);
        QFETCH(QString, block);
        QFETCH(QString, dying);
        QFETCH(QByteArray, reply);
        const CElementMap map = description.object(object);
        for (int round = 0; round < 200; ++round) {
            std::unique_ptr<QObject> other = modelOfKind(kind, map, object);
            QVERIFY(other);
            CItem *blockItem = other->findChild<CItem *>(block);
            QVERIFY(blockItem);
            // findChildren searches all levels, so the selection holds the block, its elements,
            // their values and the bit groups.
            QList<CItem *> chosen{blockItem};
            chosen += blockItem->findChildren<CItem *>();

            CTableModel selection("Selection", nullptr);
            auto *kept = new CItem(&selection);
            kept->setCaption("kept");
            // The selection's own item goes in first and must be the one row left at the end.
            selection.appendItem(kept);
            for (CItem *item : qAsConst(chosen))
                selection.appendItem(item);
            const ModelCheck check(&selection);
            // Counts the rows that still give data or an item while their removal is being
            // announced. It must stay 0: the item is being destroyed at that moment, and reading
            // it would access an object that is already partly gone.
            int readable = 0;
            connect(&selection, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [&](const QModelIndex &, int first, int last) {
                        for (int row = first; row <= last; ++row) {
                            if (selection.data(selection.index(row, 0)).isValid() || selection.itemAt(row))
                                ++readable;
                        }
                    });
            QSignalSpy removed(&selection, &QAbstractItemModel::rowsRemoved);

            CItem *item = other->findChild<CItem *>(dying);
            QVERIFY(item);
            // Counted before the deletion, because the item cannot be asked afterwards. Deleting
            // it deletes its children too: Relais_Alarmmaske with its six bit groups takes 1 + 6 =
            // 7 rows, each with a rowsRemoved signal of its own.
            const int gone = 1 + item->findChildren<CItem *>().size();
            delete item;
            QCOMPARE(removed.count(), gone);
            QCOMPARE(selection.rowCount(), 1 + chosen.size() - gone);
            // The model that built the item has forgotten it too.
            dynamic_cast<CKelvaraModel *>(other.get())->newMultipleData(reply);

            // Destroys the items that are left. Each must take its row along, so that only the
            // selection's own item stays.
            other.reset();
            QCOMPARE(selection.rowCount(), 1);
            QCOMPARE(selection.itemAt(0), kept);
            QCOMPARE(readable, 0);
            QCOMPARE(check.failures(), QStringList());
        }
    }

    void inViewAndModelTester()
    {
        const CElementMap map = description.object("Parameter");
        CTableModel model("Parameter", nullptr);
        model.setupListEntries(map.listTypes);
        model.setupBitfieldEntries(map.bitfieldTypes);
        // Attached before the set-up, so that the building of the rows is watched too.
        const ModelCheck check(&model);
        QVERIFY(!model.setupModel(map.classes));
        QTableView view;
        view.setModel(&model);
        view.resize(600, 400);
        view.show();
        // The cell positions used below depend on the layout, which is settled once the window is
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.verticalHeader()->count(), 59);
        QCOMPARE(view.horizontalHeader()->count(), 2);
        QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Caption"));
        // Goes from index to cell centre and back, which works only if view and model agree on the
        // position of row 0.
        QCOMPARE(view.indexAt(view.visualRect(model.index(0, 0)).center()), model.index(0, 0));

        // A reply and a hidden row now reach the model with a view attached, so the signals sent
        // have a real listener besides the checks.
        model.newMultipleData(bytes("1000" "0064" "0005" "0001" "0000" "0050" "0006" "0001" "0001"));
        model.itemAt(3)->setVisible(false);
        QCOMPARE(check.failures(), QStringList());
    }

private:
    RealisticDescription description;
};

// QTableView is a widget and needs a QApplication, which QTEST_MAIN creates here.
QTEST_MAIN(TestCTableModel)
#include "tst_ctablemodel.moc"
