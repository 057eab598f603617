/*
 * Drives CMarkerTableModel and CSelectTableModel with small hand-made items and compares cell
 * values, flags and signal counts with fixed results. The marker tests feed in maps keyed by item
 * name, plus one time entry, and read back the live, marker and difference columns. The selection
 * tests show and hide items by name and follow the colours that are handed out, given back and
 * reused. Further tests cover the axis editor and the choice of items for a group. The tests share
 * the description loaded in initTestCase and the application language, which a test that switches
 * it sets back at its end.
 */
#include "cchartmodel.h"
#include "citem.h"
#include "cmarkertablemodel.h"
#include "cselecttableitemdelegate.h"
#include "cselecttablemodel.h"
#include "guitest.h"
#include "modelcheck.h"
#include "realisticdescription.h"
#include "selectiongroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

// Key of the time entry in the live and marker maps. The row it fills is labelled "Timestamp", so
// key and label are separate texts.
const QString Time = QStringLiteral("Time of day");
// The first three palette colours in the order they are handed out: blue, red, green. They are
// lower case because QColor::name() returns lower case and the comparisons are on text.
const QString Blue = QStringLiteral("#0055ff");
const QString Red = QStringLiteral("#ff0000");
const QString Green = QStringLiteral("#00aa00");

// The parent owns the item, so callers never delete it except to test deletion. Name and caption
// are set alike, so a test can use one text for looking an item up and for reading its caption
// cell.
CItem *newItem(QObject *parent, const QString &name, CItem::ENUM_DATA_TYPES type, bool visible = true)
{
    auto *item = new CItem(parent);
    item->setObjectName(name);
    item->setCaption(name);
    item->setType(type);
    item->setVisible(visible);
    return item;
}

// A cell without a value also comes out as an empty string here. Tests that must prove a cell is
// empty therefore ask data() for isValid() instead.
QString text(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// The text must carry three digits of milliseconds: a time ending in "10:00:00" does not match the
// format and gives an invalid QDateTime, while "10:00:00.125" is read in full.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// A null entry becomes "(null)", so a wrong list shows up as a readable mismatch rather than a
// crash.
QStringList names(const QList<CItem *> &items)
{
    QStringList result;
    for (const CItem *item : items)
        result.append(item ? item->objectName() : QStringLiteral("(null)"));
    return result;
}

// Selection tables on hand-made items: a group with n numbers.
struct SelectRig
{
    // Owns the items. It is declared before the model and so destroyed after it, which keeps the
    // items alive for as long as the model holds them.
    CItem group{nullptr};
    CSelectTableModel model{nullptr};
    // Plain pointers in row order, v0 in row 0 and so on. A test that deletes an item has to take
    // it out of this list itself.
    QList<CItem *> items;

    explicit SelectRig(int count)
    {
        for (int i = 0; i < count; ++i) {
            CItem *item = newItem(&group, QStringLiteral("v%1").arg(i), CItem::TYPE_INT16_T);
            items.append(item);
            model.appendItem(item);
        }
    }
    // An invalid colour is turned into an empty string, because QColor::name() would report it as
    // "#000000", which looks like a real black.
    QString color(int i) const { return items.at(i)->color().isValid() ? items.at(i)->color().name() : QString(); }
};

} // namespace

// The marker value table and the item selection tables of the diagram page.
class TestDiagramTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Signal spies store arguments as QVariant, so the pointer type must be known to the meta
        // type system before the first spy records an item.
        qRegisterMetaType<CItem *>();
        // If loading fails here, Qt Test runs none of the test functions.
        QVERIFY(description.load());
    }

    void markerEmptyModel()
    {
        CMarkerTableModel model(nullptr);
        // With no item appended the table still has one row, the time row. It stays below all
        // items, so its row number equals the number of items.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(text(model, 0, 0), QStringLiteral("Timestamp"));
        QCOMPARE(text(model, 0, 1), QStringLiteral(" sec"));
        for (int column = 2; column < 6; ++column)
            QVERIFY(!model.data(model.index(0, column)).isValid());
        QStringList headers;
        for (int column = 0; column < 6; ++column)
            headers.append(model.headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers, QStringList({"Color", "Unit", "Live", "M 1", "M 2", "M2 - M1"}));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        // The first marker column sets its alignment itself; the live column returns none and
        // leaves it to the view.
        QCOMPARE(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!model.data(model.index(0, 2), Qt::TextAlignmentRole).isValid());
        // Texts are looked up at each call: the same model answers in German straight after the
        // switch, without being rebuilt.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        QCOMPARE(text(model, 0, 0), QStringLiteral("Zeitstempel"));
        QCOMPARE(text(model, 0, 1), QStringLiteral(" s"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Farbe"));
        // Later tests compare English texts, so the language has to be set back.
        QVERIFY(GuiTest::setLanguage(QString()));
    }

    void markerLiveColumn()
    {
        CItem parent(nullptr);
        CItem *value = newItem(&parent, "A", CItem::TYPE_INT16_T);
        value->setUnit(QStringLiteral("bar"));
        // Differs on purpose from the 7 in the live map below, so the test can tell which of the
        // two the live column shows.
        value->setValue(42);
        value->setColor(QColor(Red));
        CMarkerTableModel model(nullptr);
        model.appendItem(value);
        QCOMPARE(text(model, 0, 1), QStringLiteral("bar"));
        QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).value<QColor>(), QColor(Red));
        // Every cell of the row names its line on hovering; the time row names none.
        for (int column = 0; column < model.columnCount(); ++column) {
            QCOMPARE(model.data(model.index(0, column), Qt::ToolTipRole).toString(), value->extendedCaption());
            QVERIFY(!model.data(model.index(1, column), Qt::ToolTipRole).isValid());
        }
        QVERIFY(!value->extendedCaption().isEmpty());
        // Before the first sample the column stays empty although the item holds a value.
        QVERIFY(!model.data(model.index(0, 2)).isValid());
        QVERIFY(!model.data(model.index(1, 2)).isValid());
        // The item's cell then reads 42, its own value, and not the 7 of the map. The time row has
        // no item behind it and takes its text from the map.
        model.setLiveData({{"A", 7}, {Time, at("2026-12-17 10:00:00.125")}});
        QCOMPARE(text(model, 0, 2), QStringLiteral("42"));
        QCOMPARE(text(model, 1, 2), QStringLiteral("17.12.2026 10:00:00,125"));
        // Empties the live column again although the item still holds 42, the same state as before
        // the first sample.
        model.resetData();
        QVERIFY(!model.data(model.index(0, 2)).isValid());
    }

    void markerDifference_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        // Each row gives the time of the first marker, that of the second, and the text expected
        // for second minus first. From 10:00:00.000 to 10:00:05.250 that is 5250 ms, written as
        // 00:00:05,250.
        QTest::newRow("5.25 s") << "2026-12-17 10:00:00.000" << "2026-12-17 10:00:05.250" << "00:00:05,250";
        // A negative difference is the positive text with a minus in front, not a clock time
        // counted back from midnight.
        QTest::newRow("swapped") << "2026-12-17 10:00:05.250" << "2026-12-17 10:00:00.000" << "-00:00:05,250";
        QTest::newRow("36 minutes") << "2026-12-17 10:00:00.000" << "2026-12-17 10:36:00.000" << "00:36:00,000";
        QTest::newRow("one hour earlier") << "2026-12-17 10:00:00.000" << "2026-12-17 09:00:00.000" << "-01:00:00,000";
        // The day part appears from a full 24 hours on. One millisecond less still gives
        // 23:59:59,999, the full day gives 1 d 00:00:00,000.
        QTest::newRow("a day less 1 ms") << "2026-12-17 10:00:00.000" << "2026-12-18 09:59:59.999" << "23:59:59,999";
        QTest::newRow("one day") << "2026-12-17 10:00:00.000" << "2026-12-18 10:00:00.000" << "1 d 00:00:00,000";
        QTest::newRow("2 days") << "2026-12-15 10:00:00.000" << "2026-12-17 10:00:00.000" << "2 d 00:00:00,000";
        QTest::newRow("22 days 36 minutes") << "2026-11-25 10:00:00.000" << "2026-12-17 10:36:00.000"
                                            << "22 d 00:36:00,000";
        // Beyond the 24.8 days that 32 bits of milliseconds hold.
        QTest::newRow("30 days later") << "2026-11-17 10:00:00.000" << "2026-12-17 10:00:05.000" << "30 d 00:00:05,000";
        // The minus stands once, before the day count, and covers the whole text: 30 days and 5
        // seconds back.
        QTest::newRow("30 days earlier") << "2026-12-17 10:00:05.000" << "2026-11-17 10:00:00.000"
                                         << "-30 d 00:00:05,000";
    }
    void markerDifference()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        CItem parent(nullptr);
        CItem *a = newItem(&parent, "A", CItem::TYPE_INT16_T);
        CItem *b = newItem(&parent, "B", CItem::TYPE_INT16_T);
        CMarkerTableModel model(nullptr);
        model.appendItem(a);
        model.appendItem(b);
        model.setMarkerData(0, {{"A", 100}, {"B", 3}, {Time, at(first)}});
        // B is left out on purpose, so that its row has a first marker value and no second one.
        model.setMarkerData(1, {{"A", 350}, {Time, at(second)}});
        QCOMPARE(text(model, 0, 3), QStringLiteral("100"));
        QCOMPARE(text(model, 0, 4), QStringLiteral("350"));
        // Second marker minus first, as with the times: 350 - 100 = 250.
        QCOMPARE(text(model, 0, 5), QStringLiteral("250"));
        // A key that only one marker holds gets no difference.
        QCOMPARE(text(model, 1, 5), a->valueFormatedToString(QVariant(), false));
        // Two items were appended, so the time row is row 2.
        QCOMPARE(text(model, 2, 5), expected);
        QCOMPARE(text(model, 2, 3), at(first).toString("dd.MM.yyyy hh:mm:ss,zzz"));
    }

    void markerRemoved()
    {
        CItem parent(nullptr);
        CItem *a = newItem(&parent, "A", CItem::TYPE_INT16_T);
        CMarkerTableModel model(nullptr);
        model.appendItem(a);
        model.setMarkerData(0, {{"A", 1}, {Time, at("2026-12-17 10:00:00.000")}});
        model.setMarkerData(1, {{"A", 5}, {Time, at("2026-12-17 10:00:01.000")}});
        QCOMPARE(text(model, 0, 5), QStringLiteral("4"));
        // The spy starts after both markers are set and so counts only what follows.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Markers are numbered 0 and 1. Any other index is ignored without a signal, whether above
        // the range or negative.
        model.setMarkerData(2, {{"A", 9}});
        model.setMarkerData(-1, {{"A", 9}});
        QCOMPARE(changed.count(), 0);
        // An empty map removes the marker. Its own column and the difference lose their values in
        // the item row and in the time row, while the first marker keeps its 1.
        model.setMarkerData(1, {});
        for (int row = 0; row < 2; ++row) {
            QVERIFY(!model.data(model.index(row, 4)).isValid());
            QVERIFY(!model.data(model.index(row, 5)).isValid());
        }
        QCOMPARE(text(model, 0, 3), QStringLiteral("1"));
        // Clearing the marker is announced by one signal for the whole change, not by one per cell
        // or row.
        QCOMPARE(changed.count(), 1);
    }

    void markerRowsFollowTheSelection()
    {
        CItem parent(nullptr);
        CItem *a = newItem(&parent, "A", CItem::TYPE_INT16_T);
        CItem *b = newItem(&parent, "B", CItem::TYPE_INT16_T);
        CItem *other = newItem(&parent, "C", CItem::TYPE_INT16_T);
        CMarkerTableModel model(nullptr);
        QSignalSpy appended(&model, &CMarkerTableModel::itemAppended);
        QSignalSpy removed(&model, &CMarkerTableModel::itemRemoved);
        model.appendItem(a);
        model.appendItem(b);
        // The signal carries the row and the item: b came second, so row 1.
        QCOMPARE(appended.at(1).at(0).toInt(), 1);
        QCOMPARE(appended.at(1).at(1).value<CItem *>(), b);
        // C was never appended. Removing it must neither emit itemRemoved nor touch another row.
        model.removeItem(other);
        QCOMPARE(removed.count(), 0);
        model.removeItem(a);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 0);
        // What remains is b and the time row.
        QCOMPARE(model.rowCount(), 2);

        // Selected again and again, the item still announces each change once; a removed one not at all.
        model.appendItem(a);
        // A connection to the item left over from this round would make the next value change
        // arrive twice, which the count of 1 below rules out.
        model.removeItem(a);
        model.appendItem(a);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        a->setValue(5);
        QCOMPARE(changed.count(), 1);
        model.removeItem(a);
        a->setValue(6);
        QCOMPARE(changed.count(), 1);

        // An item deleted by its model leaves the table.
        delete b;
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(text(model, 0, 0), QStringLiteral("Timestamp"));
    }

    void markerModelTester()
    {
        CItem parent(nullptr);
        CItem *a = newItem(&parent, "A", CItem::TYPE_INT16_T);
        CItem *b = newItem(&parent, "B", CItem::TYPE_BIT);
        CMarkerTableModel model(nullptr);
        // Attached before the first change, so it watches rows being added and removed as well as
        // values changing.
        ModelCheck check(&model);
        model.appendItem(a);
        model.appendItem(b);
        model.setLiveData({{"A", 1}, {Time, at("2026-12-17 10:00:00.000")}});
        model.setMarkerData(0, {{"A", 1}, {Time, at("2026-12-17 10:00:00.000")}});
        a->setValue(3);
        model.removeItem(a);
        model.resetData();
        QCOMPARE(check.failures(true), QStringList());
    }

    void selectPalette()
    {
        SelectRig rig(4);
        QSignalSpy counts(&rig.model, &CSelectTableModel::itemSelectionCountChanged);
        QSignalSpy selected(&rig.model, &CSelectTableModel::itemSelected);
        for (int i = 0; i < 3; ++i)
            rig.model.showItem(rig.items.at(i)->objectName());
        // Each shown item takes the first palette colour not in use, so three items get the first
        // three colours in order.
        QCOMPARE(QStringList({rig.color(0), rig.color(1), rig.color(2)}), QStringList({Blue, Red, Green}));
        QCOMPARE(counts.count(), 3);
        // The signal carries the new number of shown items, not the change: 3 after the third
        // show, 2 after the hide below.
        QCOMPARE(counts.at(2).at(0).toInt(), 3);
        QCOMPARE(selected.at(1).at(0).value<CItem *>(), rig.items.at(1));
        QVERIFY(rig.items.at(2)->isChartVisible());

        QSignalSpy deselected(&rig.model, &CSelectTableModel::itemDeselected);
        // Hiding takes the colour away from the item and frees it. Of the palette's first three
        // colours red is then unused, so v3 gets red and not a fourth colour.
        rig.model.hideItem("v1");
        QVERIFY(!rig.items.at(1)->color().isValid());
        QVERIFY(!rig.items.at(1)->isChartVisible());
        QCOMPARE(deselected.count(), 1);
        QCOMPARE(counts.last().at(0).toInt(), 2);
        rig.model.showItem("v3");
        QCOMPARE(rig.color(3), Red);

        // Shown already, or not in the model: nothing happens.
        counts.clear();
        rig.model.showItem("v3");
        rig.model.setItemVisible("nothing");
        QCOMPARE(counts.count(), 0);
        QCOMPARE(rig.color(3), Red);
    }

    void selectPaletteGrows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::newRow("8 items") << 8 << "#aa5500";
        QTest::newRow("9 items") << 9 << "#00aaaa";
        QTest::newRow("10 items") << 10 << "#800000";
        QTest::newRow("16 items") << 16 << "#00bfff";
        // The palette has sixteen colours. The seventeenth item starts again at the first one,
        // made darker by a factor of 110, so it still differs from the plain blue.
        QTest::newRow("17 items") << 17 << QColor(Blue).darker(110).name();
    }
    void selectPaletteGrows()
    {
        QFETCH(int, count);
        QFETCH(QString, last);
        SelectRig rig(count);
        for (CItem *item : rig.items)
            rig.model.showItem(item->objectName());
        QCOMPARE(rig.color(count - 1), last);
        // Up to sixteen values no two lines share a colour or a shade of one.
        QStringList colors;
        // Stops at sixteen because the next colour is a shade of the first and would fail the
        // distance check below.
        for (int i = 0; i < qMin(count, 16); ++i)
            colors << rig.color(i);
        QCOMPARE(QSet<QString>(colors.cbegin(), colors.cend()).size(), colors.size());
        for (int i = 0; i < colors.size(); ++i) {
            for (int j = 0; j < i; ++j) {
                const QColor a(colors.at(i));
                const QColor b(colors.at(j));
                // Sum of the differences in red, green and blue. For #0055ff and #00bfff only
                // green differs, 191 - 85 = 106, which passes the limit of 80.
                const int distance = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
                QVERIFY2(distance >= 80, qPrintable(colors.at(i) + QLatin1Char(' ') + colors.at(j)));
            }
        }
        // Freed colours are handed out again in palette order.
        rig.model.hideItem(rig.items.at(0)->objectName());
        // Two colours are now free, that of the first item and that of the last. Showing the last
        // one again gives it blue, the earlier in the palette, and not the colour it had before.
        rig.model.hideItem(rig.items.at(count - 1)->objectName());
        rig.model.showItem(rig.items.at(count - 1)->objectName());
        QCOMPARE(rig.color(count - 1), Blue);
    }

    void selectRefusesReadOnly_data()
    {
        QTest::addColumn<bool>("modelReadOnly");
        QTest::newRow("read-only model") << true;
        QTest::newRow("read-only item") << false;
    }
    void selectRefusesReadOnly()
    {
        QFETCH(bool, modelReadOnly);
        SelectRig rig(3);
        rig.model.showItem("v0");
        QCOMPARE(rig.color(0), Blue);
        if (modelReadOnly) {
            rig.model.setReadOnly(true);
            // Makes sure the item itself is writable, so that the refusals below can only come
            // from the model's own flag.
            rig.items.at(0)->setReadOnly(false);
        } else {
            rig.items.at(0)->setReadOnly(true);
        }
        QSignalSpy counts(&rig.model, &CSelectTableModel::itemSelectionCountChanged);
        rig.model.hideItem("v0");
        QCOMPARE(rig.color(0), Blue);
        QVERIFY(rig.items.at(0)->isChartVisible());
        // Writing is refused along with hiding: colour and axis keep their values, and no
        // selection count is sent.
        QVERIFY(!rig.model.setData(rig.model.index(0, 4), Green, Qt::EditRole));
        QVERIFY(!rig.model.setData(rig.model.index(0, 2), 1, Qt::EditRole));
        QCOMPARE(rig.color(0), Blue);
        QCOMPARE(rig.items.at(0)->yAxis(), 0);
        QCOMPARE(counts.count(), 0);
        // A read-only model clears the editable flag of the axis cell, a read-only item does not.
        // For the item it is therefore setData that has to refuse, since the flag would let a view
        // open an editor.
        QCOMPARE(bool(rig.model.flags(rig.model.index(0, 2)) & Qt::ItemIsEditable), !modelReadOnly);
        // Brings both data rows to the same state, a writable model with v0 read-only, so that v1
        // can be shown.
        if (modelReadOnly)
            rig.model.setReadOnly(false);
        rig.items.at(0)->setReadOnly(true);
        // The refused hide kept blue in use: the next item gets red.
        rig.model.showItem("v1");
        QCOMPARE(rig.color(1), Red);
    }

    void selectSetData()
    {
        SelectRig rig(2);
        CItem *item = rig.items.at(0);
        // Three refusals: a role other than EditRole, the caption column, and a row that a table
        // of two items does not have.
        QVERIFY(!rig.model.setData(rig.model.index(0, 5), true, Qt::DisplayRole));
        QVERIFY(!rig.model.setData(rig.model.index(0, 0), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(!rig.model.setData(rig.model.index(5, 5), true, Qt::EditRole));
        // Column 2 holds the axis as a number, 0 for left and 1 for right, while the display text
        // is the word.
        QVERIFY(rig.model.setData(rig.model.index(0, 2), 1, Qt::EditRole));
        QCOMPARE(item->yAxis(), 1);
        QCOMPARE(text(rig.model, 0, 2), QStringLiteral("right"));
        QVERIFY(rig.model.setData(rig.model.index(0, 4), QStringLiteral("#123456"), Qt::EditRole));
        QCOMPARE(rig.model.data(rig.model.index(0, 4), Qt::UserRole).value<QColor>(), QColor("#123456"));
        // A text that is no colour is accepted, not refused: the call returns true and the item
        // ends up without a colour.
        QVERIFY(rig.model.setData(rig.model.index(0, 4), QStringLiteral("no colour"), Qt::EditRole));
        QVERIFY(!item->color().isValid());
        // A colour set from outside is kept when the item is shown, and is no palette colour.
        item->setColor(QColor(Red));
        rig.model.showItem("v0");
        QCOMPARE(rig.color(0), Red);
        // Column 5 shows whether the item is drawn; its state is read under Qt::UserRole + 1 and
        // not as display text.
        QCOMPARE(rig.model.data(rig.model.index(0, 5), Qt::UserRole + 1).toBool(), true);
        rig.model.showItem("v1");
        QCOMPARE(rig.color(1), Blue);
    }

    void selectTexts()
    {
        CItem group(nullptr);
        CItem *number = newItem(&group, "n", CItem::TYPE_REAL);
        number->setUnit(QStringLiteral("mA"));
        CItem *bit = newItem(&group, "b", CItem::TYPE_BIT);
        CSelectTableModel model(nullptr);
        model.appendItem(number);
        model.appendItem(bit);
        // One row per item; unlike the marker table there is no extra time row.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 6);
        QStringList headers;
        for (int column = 0; column < 6; ++column)
            headers.append(model.headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers, QStringList({"Caption", "Type", "Axis", "Unit", "Color", ""}));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QCOMPARE(model.headerData(3, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(QStringList({text(model, 0, 0), text(model, 0, 1), text(model, 1, 1), text(model, 0, 2),
                              text(model, 0, 3)}),
                 QStringList({"n", "analog", "digital", "left", "mA"}));
        QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(!model.data(model.index(0, 3), Qt::TextAlignmentRole).isValid());
        // The colour cell has no display text, since its colour is read under Qt::UserRole. It is
        // not editable in a view either, although setData accepts a colour for it.
        QVERIFY(!model.data(model.index(0, 4)).isValid());
        QVERIFY(!(model.flags(model.index(0, 4)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Farbe"));
        QVERIFY(GuiTest::setLanguage(QString()));
    }

    void appendThroughCoreInterface()
    {
        CItem group(nullptr);
        CSelectTableModel model(nullptr);
        // Appending through the base class pointer must prepare an item for selection just as a
        // direct call does. The nine counts and the ninth colour, the same as in the "9 items" row
        // of the palette test, show that it does.
        CTableModel *core = &model;
        QSignalSpy counts(&model, &CSelectTableModel::itemSelectionCountChanged);
        for (int i = 0; i < 9; ++i)
            core->appendItem(newItem(&group, QStringLiteral("v%1").arg(i), CItem::TYPE_INT16_T));
        for (int i = 0; i < 9; ++i)
            model.showItem(QStringLiteral("v%1").arg(i));
        QCOMPARE(counts.count(), 9);
        QCOMPARE(model.itemAt(8)->color().name(), QStringLiteral("#00aaaa"));
    }

    void selectModelTester()
    {
        SelectRig rig(3);
        ModelCheck check(&rig.model);
        rig.model.appendItem(newItem(&rig.group, "late", CItem::TYPE_BIT));
        rig.model.showItem("v0");
        rig.model.setData(rig.model.index(1, 2), 1, Qt::EditRole);
        rig.items.at(1)->setValue(9);
        rig.items.at(2)->setVisible(false);
        // takeAt removes the pointer from the rig's list before the delete, so no dangling entry
        // stays behind, and the model has to give up the row on its own.
        delete rig.items.takeAt(2);
        QCOMPARE(check.failures(), QStringList());
    }

    void axisEditor()
    {
        SelectRig rig(1);
        rig.items.at(0)->setYAxis(1);
        CSelectTableItemDelegate delegate(nullptr);
        QWidget parent;
        QStyleOptionViewItem option;
        // Only the axis column gets an editor here; for the unit column the delegate returns null.
        QVERIFY(!delegate.createEditor(&parent, option, rig.model.index(0, 3)));
        // Declared after the parent widget, so the editor is destroyed first and leaves its
        // parent's child list before the parent goes.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, rig.model.index(0, 2)));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("left"));
        QVERIFY(box->isEditable());
        // Editable with a read-only line edit: the user can pick an entry from the list but cannot
        // type a text of his own.
        QVERIFY(box->lineEdit()->isReadOnly());
        delegate.setEditorData(box, rig.model.index(0, 2));
        QCOMPARE(box->currentText(), QStringLiteral("right"));
        // Writing back an untouched editor must leave the axis at 1. After choosing entry 0 the
        // same call sets it to 0, so the entry number is the axis number.
        delegate.setModelData(box, &rig.model, rig.model.index(0, 2));
        QCOMPARE(rig.items.at(0)->yAxis(), 1);
        box->setCurrentIndex(0);
        delegate.setModelData(box, &rig.model, rig.model.index(0, 2));
        QCOMPARE(rig.items.at(0)->yAxis(), 0);
    }

    void groupItems()
    {
        CItem root(nullptr);
        CItem *group = newItem(&root, "G", CItem::TYPE_ELEMENT);
        CItem *other = newItem(&root, "H", CItem::TYPE_ELEMENT);
        CTableModel table(QStringLiteral("t"), nullptr);
        // Twelve types go in and only four come out. The result keeps the order of appending and
        // does not sort by type number, as t4, t11, t10, t9 shows.
        const QList<CItem::ENUM_DATA_TYPES> types{
            CItem::TYPE_INT16_T,    CItem::TYPE_TEXT16_T,  CItem::TYPE_LIST16_T,         CItem::TYPE_REAL,
            CItem::TYPE_PASSWORD,   CItem::TYPE_VERSION16_T, CItem::TYPE_DATETIME,       CItem::TYPE_SHORT_TIME15_T,
            CItem::TYPE_BOOL,       CItem::TYPE_TEXT8_T,   CItem::TYPE_LIST32_T,         CItem::TYPE_UINT32_T};
        table.appendItem(group);
        for (CItem::ENUM_DATA_TYPES type : types)
            table.appendItem(newItem(group, QStringLiteral("t%1").arg(int(type)), type));
        CItem *shown = newItem(group, "bits", CItem::TYPE_BIT16_T);
        // The bits are never appended to the table themselves. They still appear in the result,
        // right after their bitfield, so they are reached through the parent item.
        newItem(shown, "bits_a", CItem::TYPE_BIT);
        newItem(shown, "bits_hidden", CItem::TYPE_BIT, false);
        newItem(shown, "bits_c", CItem::TYPE_BIT);
        CItem *hidden = newItem(group, "hiddenbits", CItem::TYPE_BIT8_T, false);
        // Visible itself, but its bitfield is hidden, and that is enough to leave both out.
        newItem(hidden, "hiddenbits_a", CItem::TYPE_BIT);
        table.appendItem(shown);
        table.appendItem(hidden);
        table.appendItem(newItem(group, "hiddennumber", CItem::TYPE_INT8_T, false));
        table.appendItem(newItem(other, "elsewhere", CItem::TYPE_INT8_T));
        QCOMPARE(names(selectionGroupItems(table, *group)),
                 QStringList({"t4", "t11", "t10", "t9", "bits", "bits_a", "bits_c"}));
        // The same table gives another result for another group: only items below the given group
        // count.
        QCOMPARE(names(selectionGroupItems(table, *other)), QStringList({"elsewhere"}));
    }

    // The realistic description offers every process value for charting but one.
    void realisticGroups()
    {
        CChartModel model(QStringLiteral("PabOut_Prozessdaten_Data"), nullptr);
        const CElementMap map = description.object(QStringLiteral("PabOut_Prozessdaten"));
        // Lists and bitfields are handed over first, then the classes that build the items.
        model.setupListEntries(map.listTypes);
        model.setupBitfieldEntries(map.bitfieldTypes);
        model.setupModel(map.classes);
        CItem *values = model.itemByCaption(QStringLiteral("Messwerte"));
        CItem *counters = model.itemByCaption(QStringLiteral("Zählerstände"));
        // Both pointers are dereferenced below, so a caption that is not found must end the test
        // here.
        QVERIFY(values && counters);
        // The status bitfield is followed directly by its seven bits. The relay value after them
        // is an item of its own, with a name close to that of one of the bits.
        QCOMPARE(names(selectionGroupItems(model, *values)),
                 QStringList({"Messwerte_Istwert", "Messwerte_Klemmentemperatur", "Messwerte_Status",
                              "Messwerte_Status_Grenzwert1", "Messwerte_Status_Vorwarnung",
                              "Messwerte_Status_Fuehlerbruch", "Messwerte_Status_Kurzschluss",
                              "Messwerte_Status_RelaisK1", "Messwerte_Status_Quittierung",
                              "Messwerte_Status_Selbsttest", "Messwerte_RelaisK1",
                              "Messwerte_Analogausgang", "Messwerte_Minimalwert", "Messwerte_Maximalwert"}));
        // Declared after the chart model whose items it lists, so it is destroyed before them.
        CSelectTableModel selection(nullptr);
        for (CItem *item : selectionGroupItems(model, *counters))
            selection.appendItem(item);
        QCOMPARE(selection.rowCount(), 3);
        // All three counters are asked to show, but the first one refuses and stays without a
        // colour. It also uses up no palette entry, which is why the second counter gets blue.
        for (int row = 0; row < selection.rowCount(); ++row)
            selection.showItem(selection.itemAt(row)->objectName());
        QStringList shown;
        for (int row = 0; row < selection.rowCount(); ++row) {
            if (selection.itemAt(row)->isChartVisible())
                shown.append(selection.itemAt(row)->objectName());
        }
        QCOMPARE(shown, QStringList({"Zaehlerstaende_Grenzwertverletzungen", "Zaehlerstaende_Quittierungen"}));
        QVERIFY(!selection.itemAt(0)->color().isValid());
        QCOMPARE(selection.itemAt(1)->color(), QColor(Blue));
    }

private:
    // Filled once by initTestCase and then read by realisticGroups; the other tests work on
    // hand-made items.
    RealisticDescription description;
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
KELVARA_GUI_TEST_MAIN(TestDiagramTables)
#include "tst_diagramtables.moc"
