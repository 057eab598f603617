/*
 * Puts the tree page on small models built in place and on models from the fixture, then works it
 * as a user would. A typical test sets an item's value, shows the page expanded, opens the editor
 * in the value column, types, commits, and then compares the item, the cell's text and the number
 * of valueEdited() signals. The fixture has to be activated before a test asks it for a model,
 * which initTestCase() does. Item values are the device's raw numbers, so with a divider of 10 the
 * number 235 is shown as 23,5. Tests that change an item's setup, range or read-only state for a
 * special case put it back where they need to.
 */
#include "cbuttonbar.h"
#include "citem.h"
#include "cpushbutton.h"
#include "ctreemodel.h"
#include "ctreewidget.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "testenv.h"

#include <QComboBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QScopeGuard>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QLineEdit>
#include <QSignalSpy>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

#include "ctimeedit.h"

using Features = QList<QPair<QString, QString>>;
// The alias is needed because the comma inside QPair<QString, QString> would split the argument of
// a macro such as this one or QFETCH.
Q_DECLARE_METATYPE(Features)

namespace {

// Writes each button as its type number, a "c" when it is checkable, and its tooltip, for example
// "2c Read Data, 3 Write Data". An empty bar gives an empty string. The expected rows contain the
// numbers of the type enum, so renumbering it breaks them.
QString describe(CButtonBar *bar)
{
    QStringList out;
    for (CPushButton *b : bar->buttons())
        out << QStringLiteral("%1%2 %3").arg(b->type()).arg(b->isCheckable() ? "c" : "").arg(b->toolTip());
    return out.join(", ");
}

} // namespace

class TestCTreeWidget : public QObject
{
    Q_OBJECT

private:
    QTreeView *view(CTreeWidget &page) { return page.findChild<QTreeView *>("treeView"); }

    // Opens the editor of the item's value cell; null when the delegate gives none.
    template<typename Editor>
    Editor *open(CTreeWidget &page, CTreeModel *model, CItem *item)
    {
        // Column 1 holds the value; column 0 is the caption.
        const QModelIndex index = PagesFixture::indexOf(model, item, 1);
        if (!index.isValid())
            return nullptr;
        view(page)->scrollTo(index);
        view(page)->edit(index);
        // A view parents its editors to the viewport, so the editor is found there by type. The
        // result is also null when an editor opened but is not an Editor, so a test asking for the
        // wrong class fails as if none had opened.
        return view(page)->viewport()->findChild<Editor *>();
    }

    void showExpanded(CTreeWidget &page, CTreeModel *model)
    {
        // The model comes first, since expandTree() has nothing to open without one. Everything is
        // expanded because the items under test may sit below a collapsed group, where their cells
        // have no place on screen.
        page.setModel(model);
        page.expandTree(true);
        page.show();
    }

    void commit(QWidget *editor)
    {
        // Qt's item delegate lets the editor handle Enter first and queues the commit, so the item
        // has its new value only after the events are processed. The view then closes the editor,
        // so callers must not use the pointer afterwards.
        QTest::keyClick(editor, Qt::Key_Enter);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the other tests and skips them all if it fails.
        QVERIFY(PagesFixture::activate());
    }

    void buttons_data()
    {
        QTest::addColumn<Features>("features");
        QTest::addColumn<QString>("buttons");
        const QString rw = QStringLiteral("ReadWrite Data"), rd = QStringLiteral("Read Data"),
                      wr = QStringLiteral("Write Data");
        // FC_RW takes precedence: with it present, FC_RD and FC_WR add no buttons of their own.
        QTest::newRow("rw static with others") << Features{{"FC_RD", "3"}, {"FC_WR", "16"}, {"FC_RW", "23"}, {"Access", "static"}}
                                               << "5 " + rw;
        QTest::newRow("rw dynamic") << Features{{"FC_RW", "23"}, {"Access", "dynamic"}} << "6c " + rw;
        // With both directions and dynamic access only reading becomes cyclic and checkable (2c),
        // while writing stays one-shot (3). Writing is cyclic (4c) only when it stands alone, as
        // the row further down shows.
        QTest::newRow("read write dynamic") << Features{{"FC_RD", "3"}, {"FC_WR", "16"}, {"Access", "dynamic"}}
                                            << "2c " + rd + ", 3 " + wr;
        QTest::newRow("read write static") << Features{{"FC_RD", "3"}, {"FC_WRS", "6"}, {"Access", "static"}}
                                           << "1 " + rd + ", 3 " + wr;
        // The comparison with "dynamic" is case-sensitive; another spelling, or no Access entry,
        // gives the one-shot buttons.
        QTest::newRow("Dynamic counts as static") << Features{{"FC_RD", "3"}, {"Access", "Dynamic"}} << "1 " + rd;
        QTest::newRow("no access") << Features{{"FC_RD", "3"}} << "1 " + rd;
        // FC_WRS is enough for a write button, just as FC_WR is.
        QTest::newRow("wrs alone") << Features{{"FC_WRS", "6"}} << "3 " + wr;
        QTest::newRow("write alone dynamic") << Features{{"FC_WR", "16"}, {"Access", "dynamic"}} << "4c " + wr;
        QTest::newRow("none") << Features{{"Access", "dynamic"}} << "";
    }
    void buttons()
    {
        QFETCH(Features, features);
        QFETCH(QString, buttons);
        CTreeModel model(QStringLiteral("Probe"), nullptr);
        model.setupFeatures(features);
        CTreeWidget page;
        page.setModel(&model);
        QCOMPARE(describe(page.buttonBar()), buttons);
        // The icon follows the kind: cyclic start, one-shot read, one-shot save.
        for (CPushButton *b : page.buttonBar()->buttons()) {
            QVERIFY(!b->icon().isNull());
            // The page has not been told of a connection, so every button starts out disabled.
            QVERIFY(!b->isEnabled());
        }
    }

    // The button bar of the realistic description's objects.
    void realModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<bool>("expandable");
        QTest::newRow("Parameter") << "Parameter" << "1 Read Data, 3 Write Data" << true;
        QTest::newRow("process data") << "PabOut_Prozessdaten" << "2c Read Data" << true;
        QTest::newRow("Setup") << "Setup" << "5 ReadWrite Data" << true;
    }
    void realModels()
    {
        QFETCH(QString, name);
        QFETCH(QString, buttons);
        QFETCH(bool, expandable);
        CTreeModel *model = PagesFixture::model(name);
        QVERIFY(model);
        CTreeWidget page;
        // The name is set because the page falls back to it as its caption once the model is taken
        // away below.
        page.setObjectName(name);
        page.setModel(model);
        QCOMPARE(describe(page.buttonBar()), buttons);
        // The page is never shown here, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the button would appear together with the page.
        QCOMPARE(page.findChild<QPushButton *>("pb_expand_all")->isVisibleTo(&page), expandable);
        QCOMPARE(page.caption(), model->caption());
        // Clearing the tree model resets the caption to the object name, but the view keeps the
        // model it was given.
        page.setTreeModel(nullptr);
        QCOMPARE(page.caption(), name);
        QCOMPARE(view(page)->model(), model);
    }

    void expandButtonHiddenForFlatModel()
    {
        CTreeModel model(QStringLiteral("Flat"), nullptr);
        // The model is declared before the page, so it is destroyed after it and the view never
        // outlives its model. The other tests that build a model on the stack keep this order too.
        CTreeWidget page;
        page.setModel(&model);
        QVERIFY(!page.findChild<QPushButton *>("pb_expand_all")->isVisibleTo(&page));
        // Collapsing a tree that has nothing to collapse must leave the hidden button unchecked.
        page.expandTree(false);
        QVERIFY(!page.findChild<QPushButton *>("pb_expand_all")->isChecked());
    }

    void expandAll()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CTreeWidget page;
        page.setModel(model);
        QTreeView *tree = view(page);
        const QModelIndex top = model->index(0, 0);
        const QModelIndex inner = model->index(0, 0, top);
        // setModel() itself opens the first level and leaves the deeper ones closed. This is also
        // the state that a second press of the button returns to, so collapsing never closes the
        // top level.
        QVERIFY(tree->isExpanded(top));
        QVERIFY(!tree->isExpanded(inner));
        page.expandTree(true);
        QVERIFY(page.findChild<QPushButton *>("pb_expand_all")->isChecked());
        QVERIFY(tree->isExpanded(inner));
        // expandTree(true) has checked the button, so this click unchecks it and takes the
        // collapsing path.
        page.findChild<QPushButton *>("pb_expand_all")->click();
        QVERIFY(tree->isExpanded(top));
        QVERIFY(!tree->isExpanded(inner));
    }

    // A name the column cuts shows itself whole on hover; a whole one shows no tooltip.
    void cutNameToldOnHover_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        // The widths are those of the whole page. At 600 the column has room for the name, at 180
        // it has not.
        QTest::newRow("room for the names") << 600 << false;
        QTest::newRow("too narrow") << 180 << true;
    }
    void cutNameToldOnHover()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Grenzwert1_Wiederanlaufsperre");
        QVERIFY(item);
        CTreeWidget page;
        showExpanded(page, model);
        page.resize(width, 400);
        // Cell rectangles are only reliable once the window has been exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTreeView *tree = view(page);
        const QModelIndex index = PagesFixture::indexOf(model, item, 0);
        tree->scrollTo(index);
        const QString name = index.data().toString();
        // The width the name needs is measured with the view's own font, so the row for wide pages
        // does not rest on a fixed pixel count. The check is retried because the column may reach
        // its final width only after further events.
        const int needed = QFontMetrics(tree->font()).horizontalAdvance(name);
        if (!cut)
            QTRY_VERIFY(tree->visualRect(index).width() > needed);
        // The tooltip event is sent straight to the viewport, so the test depends neither on the
        // real mouse pointer nor on the hover delay. The event needs the local position and the
        // matching global one.
        QHelpEvent hover(QEvent::ToolTip, tree->visualRect(index).center(),
                         tree->viewport()->mapToGlobal(tree->visualRect(index).center()));
        QApplication::sendEvent(tree->viewport(), &hover);
        if (cut)
            QTRY_COMPARE(QToolTip::text(), name);
        else
            QVERIFY(!QToolTip::isVisible() || QToolTip::text() != name);
        // The tooltip belongs to the whole application, so it is hidden to keep it out of the next
        // row's check.
        QToolTip::hideText();
    }

    // Without a connected device every one-shot write button goes off, nothing else moves.
    void enableWriteTouchesOnlyWrite()
    {
        CTreeModel model(QStringLiteral("Probe"), nullptr);
        model.setupFeatures({{"FC_RD", "3"}, {"FC_WR", "16"}, {"Access", "static"}});
        // A valid model and a connected page switch both buttons on, so the write button found
        // disabled below was disabled by enableWrite().
        model.setValid(true);
        CTreeWidget page;
        page.setModel(&model);
        page.setConnected(true);
        page.enableWrite();
        QVERIFY(page.buttonBar()->button(CPushButton::BUTTON_READ)->isEnabled());
        QVERIFY(!page.buttonBar()->button(CPushButton::BUTTON_WRITE)->isEnabled());

        // The second case has the combined button alone, which also writes. It has to stay
        // enabled, because enableWrite() acts on BUTTON_WRITE and not on everything that writes.
        CTreeModel rw(QStringLiteral("Probe"), nullptr);
        rw.setupFeatures({{"FC_RW", "23"}});
        CTreeWidget rwPage;
        rwPage.setModel(&rw);
        rwPage.setConnected(true);
        rwPage.enableWrite();
        QVERIFY(rwPage.buttonBar()->button(CPushButton::BUTTON_READ_WRITE)->isEnabled());
    }

    // A language change words the expand button anew; retranslate the buttons' tooltips.
    void languageChange()
    {
        CTreeWidget page;
        page.setModel(PagesFixture::model("Parameter"));
        QVERIFY(GuiTest::setLanguage("lang_de.qm"));
        // Qt posts the language change to the widgets, so the expand button has its new text only
        // after this. The tooltips of the button bar need the explicit retranslate().
        QCoreApplication::processEvents();
        page.retranslate();
        // The texts are copied first and compared only after the language is back, because a
        // failed QCOMPARE leaves the function at once and would leave the later tests in German.
        const QString expand = page.findChild<QPushButton *>("pb_expand_all")->text();
        const QString read = page.buttonBar()->button(CPushButton::BUTTON_READ)->toolTip();
        const QString write = page.buttonBar()->button(CPushButton::BUTTON_WRITE)->toolTip();
        GuiTest::setLanguage(QString());
        QCoreApplication::processEvents();
        QCOMPARE(expand, QStringLiteral("Alle aufklappen"));
        QCOMPARE(read, QStringLiteral("Daten lesen"));
        QCOMPARE(write, QStringLiteral("Daten schreiben"));
        // No retranslate() precedes this check: the posted language change alone brings the button
        // back to English.
        QCOMPARE(page.findChild<QPushButton *>("pb_expand_all")->text(), QStringLiteral("Expand all"));
    }

    void numericEditor()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Grenzwert1_Hysterese");
        QVERIFY(item);
        // The divider of 10 applies to everything the editor shows: the value 235 becomes 23.5,
        // the maximum 1000 becomes 100.0, and one raw unit becomes the step of 0.1.
        item->setup({{"Parameter", "Hysterese"}, {"DataId", "1"}, {"Datatype", "int16_t"}, {"Unit", "K"},
                     {"Min", "0"}, {"Max", "1000"}, {"Divider", "10"}});
        item->setValue(235);
        CTreeWidget page;
        showExpanded(page, model);
        // The spy is created after the value has been set, so it counts only what the editor
        // causes.
        QSignalSpy edited(item, SIGNAL(valueEdited()));

        auto *spin = open<QDoubleSpinBox>(page, model, item);
        QVERIFY(spin);
        QCOMPARE(spin->value(), 23.5);
        QCOMPARE(spin->minimum(), 0.0);
        QCOMPARE(spin->maximum(), 100.0);
        QCOMPARE(spin->singleStep(), 0.1);
        QCOMPARE(spin->suffix(), QStringLiteral(" K"));
        spin->setValue(24.0);
        commit(spin);
        // The commit multiplies by the divider again: 24.0 is stored as 240.
        QCOMPARE(item->value().toDouble(), 240.0);
        QCOMPARE(edited.count(), 1);
    }

    void boolFlipsWithoutEditor()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Grenzwert1_Wiederanlaufsperre");
        QVERIFY(item);
        item->setValue(false);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        // Asking for the editor is itself the edit here: each open() flips the value and yields no
        // widget of any kind. The flip does not count as valueEdited().
        QVERIFY(!open<QWidget>(page, model, item));
        QCOMPARE(item->value().toBool(), true);
        QVERIFY(!open<QWidget>(page, model, item));
        QCOMPARE(item->value().toBool(), false);
        QCOMPARE(edited.count(), 0);
    }

    void listEditor()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Sensor_Fuehlertyp");
        QVERIFY(item);
        item->setValue(2);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        auto *combo = open<QComboBox>(page, model, item);
        QVERIFY(combo);
        // The position in the list is the item's number, so value 2 selects entry 2 and choosing
        // entry 4 stores 4.
        QCOMPARE(combo->count(), item->texte().size());
        QCOMPARE(combo->currentIndex(), 2);
        combo->setCurrentIndex(4);
        commit(combo);
        QCOMPARE(item->value().toInt(), 4);
        QCOMPARE(edited.count(), 1);
    }

    void passwordEditor_data()
    {
        QTest::addColumn<QString>("divider");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // The divider sets the number of digits as its own length minus one: "10000" allows four
        // and "100000" five.
        QTest::newRow("four digits") << "10000" << "0042" << "0042" << 42;
        QTest::newRow("keys beyond four digits cut") << "10000" << "12345" << "1234" << 1234;
        QTest::newRow("letters refused") << "10000" << "4a2" << "42" << 42;
        // Five digits: a number beyond 16 bits is refused and never stored as PIN 0.
        QTest::newRow("70000 refused") << "100000" << "70000" << "7000" << 7000;
        QTest::newRow("65535 taken") << "100000" << "65535" << "65535" << 65535;
    }
    void passwordEditor()
    {
        QFETCH(QString, divider);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Zugang_Passwort");
        QVERIFY(item);
        item->setup({{"Parameter", "Passwort"}, {"DataId", "6"}, {"Datatype", "password"}, {"Min", "0"},
                     {"Max", "65535"}, {"Divider", divider}});
        item->setValue(42);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        auto *edit = open<QLineEdit>(page, model, item);
        QVERIFY(edit);
        // The stored 42 opens padded with zeros to the full number of digits, as 0042 or 00042.
        QCOMPARE(edit->text(), QStringLiteral("42").rightJustified(divider.size() - 1, QLatin1Char('0')));
        edit->clear();
        QTest::keyClicks(edit, typed);
        // What is typed is not padded: "4a2" stays as "42" in the editor and is stored as 42.
        QCOMPARE(edit->text(), shown);
        commit(edit);
        QCOMPARE(item->value().toInt(), stored);
        QCOMPARE(edited.count(), 1);
    }

    // Committed past the keyboard's validation: 70000 keeps the stored PIN, an empty text is 0.
    void passwordCommitDirect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("edits");
        // A refused text counts as no edit at all: 4711 stays and no signal is sent. The empty
        // text does count, and stores 0.
        QTest::newRow("70000") << "70000" << 4711 << 0;
        QTest::newRow("empty") << "" << 0 << 1;
        QTest::newRow("0042") << "0042" << 42 << 1;
    }
    void passwordCommitDirect()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(int, edits);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Zugang_Passwort");
        item->setup({{"Parameter", "Passwort"}, {"DataId", "6"}, {"Datatype", "password"}, {"Min", "0"},
                     {"Max", "65535"}, {"Divider", "100000"}});
        item->setValue(4711);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        auto *edit = open<QLineEdit>(page, model, item);
        QVERIFY(edit);
        edit->setText(text);
        const QModelIndex index = PagesFixture::indexOf(model, item, 1);
        // setText() is not checked by a validator, and calling the delegate directly leaves out
        // Enter, so the delegate has to refuse the number by itself.
        view(page)->itemDelegate()->setModelData(edit, model, index);
        QCOMPARE(item->value().toInt(), stored);
        QCOMPARE(edited.count(), edits);
    }

    void textEditor()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Zugang_Messstelle");
        QVERIFY(item);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        auto *edit = open<QLineEdit>(page, model, item);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Kessel Nord 12"));
        // The item takes ten characters, so the "d" of "Nord" and everything after it are refused
        // key by key.
        QCOMPARE(edit->text(), QStringLiteral("Kessel Nor"));
        commit(edit);
        QCOMPARE(item->value().toString(), QStringLiteral("Kessel Nor"));
        QCOMPARE(edited.count(), 1);
    }

    void textRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QString>("stored");
        // Only the refused character is missing; the blank next to it stays and is stored, so "5
        // €" leaves "5 " with its trailing blank.
        QTest::newRow("euro sign typed") << "5 €" << true << "5 ";
        QTest::newRow("omega typed") << "Ω 12" << true << " 12";
        QTest::newRow("euro sign put in") << "5 €" << false << "Kessel";
        // The zero is appended as a QChar because a plain C string would end at it.
        QTest::newRow("zero put in") << QStringLiteral("A") + QChar(0) << false << "Kessel";
    }
    // The device's text register holds Latin-1 without a zero: another character is refused
    // as it is typed, and a text put into the editor past its keys is not taken, so nothing
    // reaches the device as "?".
    void textRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, keys);
        QFETCH(QString, stored);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Zugang_Messstelle");
        QVERIFY(item);
        item->setValue(QStringLiteral("Kessel"));
        CTreeWidget page;
        showExpanded(page, model);
        auto *edit = open<QLineEdit>(page, model, item);
        QVERIFY(edit);
        if (keys) {
            edit->clear();
            for (const QChar c : typed) {
                // The key events are built by hand because QTest::keyClicks() reduces each
                // character to Latin-1, so neither the euro sign nor the omega would reach the
                // editor as itself.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
            QCOMPARE(edit->text(), stored);
            commit(edit);
        } else {
            edit->setText(typed);
            view(page)->itemDelegate()->setModelData(edit, model, PagesFixture::indexOf(model, item, 1));
        }
        QCOMPARE(item->value().toString(), stored);
        // A "?" is what a conversion to Latin-1 usually puts in place of a character it cannot
        // hold, so finding one in the bytes would show that such a character got through.
        QVERIFY(!item->data().contains('?'));
    }

    // A device date and time in the hour the PC's summer time skips opens as the device's
    // fields and goes back as them.
    void dateTimeInSummerTimeGap()
    {
        // The test means something only in a zone where clocks jump over 02:30 on 29.03.2026;
        // elsewhere that time would pass without special care.
        QVERIFY(TestEnv::summerTimeZone());
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Wartung_LetzteWartung");
        QVERIFY(item);
        item->setReadOnly(false);
        // A failed check returns at once, so a guard makes the item read-only again on every way
        // out.
        const auto restore = qScopeGuard([item] { item->setReadOnly(true); });
        // In these bytes 021e is 02:30, 031d is 29 March and 07ea is 2026. A conversion through
        // local time would move the hour, since this one does not exist on the PC.
        item->setData(QByteArray::fromHex("0007021e031d07ea"));
        const QModelIndex index = PagesFixture::indexOf(model, item, 1);
        QCOMPARE(index.data().toString().trimmed(), QStringLiteral("29.03.2026 02:30:00"));
        CTreeWidget page;
        showExpanded(page, model);
        auto *edit = open<QDateTimeEdit>(page, model, item);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("29.03.2026 02:30:00"));
        edit->setTime(QTime(2, 45, 0));
        commit(edit);
        // Only the minutes differ from the bytes put in: 1e (30) has become 2d (45), and the rest
        // goes back unchanged.
        QCOMPARE(item->data().toHex(), QByteArray("0007022d031d07ea"));
        QCOMPARE(index.data().toString().trimmed(), QStringLiteral("29.03.2026 02:45:00"));
    }

    void timeEditor()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Selbsttest_Testdauer");
        QVERIFY(item);
        item->setValue(128);
        CTreeWidget page;
        showExpanded(page, model);
        auto *edit = open<CTimeEdit>(page, model, item);
        QVERIFY(edit);
        // The item's 128 reaches the time editor as no time. The 7 set below is 01:45 and is
        // stored as the same number, without any divider.
        QCOMPARE(edit->text(), QStringLiteral("--:--"));
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        edit->setValue(7);
        commit(edit);
        QCOMPARE(item->value().toInt(), 7);
        QCOMPARE(edited.count(), 1);
    }

    void decimalComma_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        // Every locale is paired with both separators, which gives six rows. addRow() formats the
        // name of each, and decimalComma() relies on the name "C comma" further down.
        for (const char *locale : {"C", "en_US", "de_DE"}) {
            QTest::addRow("%s comma", locale) << locale << "23,5";
            QTest::addRow("%s point", locale) << locale << "23.5";
        }
    }
    // The editor shows the tree's decimal comma and reads a comma or a point as the decimal
    // separator in every locale: 23,5 °C is the device value 235.
    void decimalComma()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        const QLocale before;
        // The default locale is changed before the page and its editor are created, so that both
        // come up under it. It is put back as soon as the editor is open.
        QLocale::setDefault(QLocale(locale));
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Grenzwert1_Grenzwert");
        QVERIFY(item);
        item->setValue(1200);
        CTreeWidget page;
        showExpanded(page, model);
        auto *spin = open<QDoubleSpinBox>(page, model, item);
        QLocale::setDefault(before);
        QVERIFY(spin);
        QCOMPARE(spin->text(), QStringLiteral("120,0 °C"));
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        // One row is enough for the picture, and it is taken before the commit, while the editor
        // is still open with the typed text.
        if (QByteArray(QTest::currentDataTag()) == "C comma")
            QVERIFY(GuiTest::saveScreenshot(&page, QStringLiteral("tree_editor_decimal_comma")));
        commit(spin);
        QCOMPARE(item->value().toDouble(), 235.0);
        // 23,5 times 10 is 235, which is 00eb in the register, high byte first.
        QCOMPARE(item->data(), QByteArray::fromHex("00eb"));
        QCOMPARE(PagesFixture::indexOf(model, item, 1).data().toString(), QStringLiteral("23,5 °C"));
    }

    void typedBeyondRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        for (const bool enter : {true, false}) {
            const char *how = enter ? "Enter" : "cell left";
            QTest::addRow("above the maximum, %s", how) << "1000" << enter << 8500.0 << "850,0 °C";
            QTest::addRow("below the minimum, %s", how) << "-300" << enter << -2000.0 << "-200,0 °C";
            // The 5 replaces the selected text and the backspace then removes it, which leaves the
            // editor empty. The 1200 stays.
            QTest::addRow("emptied, %s", how) << "5\b" << enter << 1200.0 << "120,0 °C";
        }
    }
    // A number typed beyond the range is taken at the limit the tree then shows, never as the
    // number typed on the way to it (100 of 1000); an emptied editor keeps the value.
    void typedBeyondRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Grenzwert1_Grenzwert");
        QVERIFY(item);
        item->setValue(1200);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        auto *spin = open<QDoubleSpinBox>(page, model, item);
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        const QModelIndex index = PagesFixture::indexOf(model, item, 1);
        // Leaving the cell is imitated by calling the delegate directly, so the clamping must not
        // depend on the editor having seen Enter.
        if (enter)
            commit(spin);
        else
            view(page)->itemDelegate()->setModelData(spin, model, index);
        QCOMPARE(item->value().toDouble(), stored);
        QCOMPARE(index.data().toString(), shown);
        // Even the emptied editor counts as one edit although the number is the same afterwards,
        // because keys were typed into it. An editor opened and left untouched reports none.
        QCOMPARE(edited.count(), 1);
    }

    void typedThenStep_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("shown");
        // 0.1 is raw 1 and Down makes it 0, which shows as "aus". Stepping from the old value
        // would start at the special text instead.
        QTest::newRow("0.1 over the special text, Down") << 0 << "0.1" << int(Qt::Key_Down) << 0 << "aus";
        // 2 is raw 20 and Up makes it 21. Stepping from the old 50 would give 51.
        QTest::newRow("2 over 5,0, Up") << 50 << "2" << int(Qt::Key_Up) << 21 << "2,1 s";
        // 5000 is first clamped to the maximum of 999,9 and then stepped down once, which gives
        // 999,8 or raw 9998.
        QTest::newRow("beyond the maximum, Down") << 50 << "5000" << int(Qt::Key_Down) << 9998 << "999,8 s";
    }
    // An arrow key after typing steps from the number typed, taken as a commit takes it
    // (clamped into the range), not from the value the editor held before.
    void typedThenStep()
    {
        QFETCH(int, stored);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(QString, shown);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Relais_Verzoegerung");
        QVERIFY(item);
        item->setValue(stored);
        CTreeWidget page;
        showExpanded(page, model);
        auto *spin = open<QDoubleSpinBox>(page, model, item);
        QVERIFY(spin);
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key(key));
        // The text is compared before the commit, so a wrong step cannot be hidden by what the
        // commit does.
        QCOMPARE(spin->text(), shown);
        commit(spin);
        QCOMPARE(item->value().toInt(), expected);
        QCOMPARE(PagesFixture::indexOf(model, item, 1).data().toString(), shown);
    }

    void specialValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datatype");
        QTest::addColumn<QString>("divider");
        QTest::addColumn<double>("stored");
        // An unsigned register has no room below 0, so its minimum itself carries the special
        // text. The signed one uses the number just below its minimum, -1, which leaves 0 as an
        // ordinary value.
        QTest::newRow("uint16, divider 1: at the minimum") << "Wartung_Wartungsintervall" << "uint16_t" << "1" << 0.0;
        QTest::newRow("uint16, divider 10: at the minimum") << "Relais_Verzoegerung" << "uint16_t" << "10" << 0.0;
        QTest::newRow("int16, divider 1: below the minimum") << "Wartung_Wartungsintervall" << "int16_t" << "1" << -1.0;
    }
    // The special value text stands for a value the item's register holds and the tree shows
    // as that text again.
    void specialValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, datatype);
        QFETCH(QString, divider);
        QFETCH(double, stored);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, name);
        QVERIFY(item);
        // These are kept because the setup() below overrides the datatype and the divider of an
        // item that other rows and tests use as well.
        const CItem::ENUM_DATA_TYPES type = item->type();
        const double factor = item->decimalFactor();
        item->setup({{"Datatype", datatype}, {"Divider", divider}});
        item->setValue(365);
        CTreeWidget page;
        showExpanded(page, model);
        auto *spin = open<QDoubleSpinBox>(page, model, item);
        QVERIFY(spin);
        // The lowest position of the spin box is the one shown as the special text, whichever raw
        // number it stands for.
        spin->setValue(spin->minimum());
        QCOMPARE(spin->text(), QStringLiteral("aus"));
        commit(spin);
        QCOMPARE(item->value().toDouble(), stored);
        // Writing the item's own bytes back makes it read its value from the register form again,
        // so -1 has to survive that trip and still show as "aus".
        item->setData(item->data());
        QCOMPARE(PagesFixture::indexOf(model, item, 1).data().toString(), QStringLiteral("aus"));
        item->setType(type);
        item->setDecimalFactor(factor);
        // The precision was not saved, so it is worked out again from the saved factor.
        item->setPrecision(CItem::precisionFromDivider(QString::number(factor)));
    }

    void openAndLeave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // An editor limits what it shows to its range, so taking its number without an edit would
        // overwrite the device's 65535 with the maximum. For the time, 20 is 05:00, which is
        // likewise above the item's range.
        QTest::newRow("above the maximum") << "Wartung_Wartungsintervall" << 65535 << "65535 d";
        QTest::newRow("time above the maximum") << "Selbsttest_Testdauer" << 20 << "05:00 ";
    }
    // Opening and leaving an editor without an edit keeps the value the device gave and
    // tells of no edit.
    void openAndLeave()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, name);
        QVERIFY(item);
        item->setValue(value);
        CTreeWidget page;
        showExpanded(page, model);
        QSignalSpy edited(item, SIGNAL(valueEdited()));
        // QAbstractSpinBox is the common base that finds both the number editor and the time
        // editor of these rows.
        QWidget *editor = open<QAbstractSpinBox>(page, model, item);
        QVERIFY(editor);
        commit(editor);
        QCOMPARE(item->value().toInt(), value);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(PagesFixture::indexOf(model, item, 1).data().toString(), shown);
    }

    void typedTimeTaken_data()
    {
        QTest::addColumn<int>("leave");
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        // 0 stands for no key; the test then moves the focus elsewhere instead.
        QTest::newRow("focus loss") << 0;
    }
    // Typing over the selected time replaces it, and leaving the editor in any way takes it.
    void typedTimeTaken()
    {
        QFETCH(int, leave);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Selbsttest_Testzeitpunkt");
        QVERIFY(item);
        item->setValue(88);
        CTreeWidget page;
        showExpanded(page, model);
        // A widget has the focus only in an active window, and activation may take a few events,
        // hence the retried check below.
        QApplication::setActiveWindow(&page);
        auto *edit = open<CTimeEdit>(page, model, item);
        QVERIFY(edit);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("21:15"));
        if (leave)
            QTest::keyClick(edit, Qt::Key(leave));
        else
            page.findChild<QPushButton *>("pb_expand_all")->setFocus();
        // The value may arrive only after queued events, so it is retried. 21:15 is 21 * 4 + 1 =
        // 85, replacing the 88 of 22:00.
        QTRY_COMPARE(item->value().toInt(), 85);
        QCOMPARE(PagesFixture::indexOf(model, item, 1).data().toString(), QStringLiteral("21:15 "));
    }

    void timeRange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("typed");
        // As quarter hours 24:00 is 96 and 02:30 is 10, both above what the item takes. An empty
        // typed text selects the stepping case instead.
        QTest::newRow("Testdauer refuses 24:00") << "Selbsttest_Testdauer" << 4 << "24:00";
        QTest::newRow("Testdauer refuses 02:30") << "Selbsttest_Testdauer" << 4 << "02:30";
        QTest::newRow("Testzeitpunkt refuses 24:00") << "Selbsttest_Testzeitpunkt" << 8 << "24:00";
        QTest::newRow("Testzeitpunkt: Up from 23:45") << "Selbsttest_Testzeitpunkt" << 95 << "";
    }
    // A time outside the item's range never reaches the item, typed or stepped to.
    void timeRange()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(QString, typed);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, name);
        QVERIFY(item);
        item->setValue(value);
        CTreeWidget page;
        showExpanded(page, model);
        auto *edit = open<CTimeEdit>(page, model, item);
        QVERIFY(edit);
        if (typed.isEmpty()) {
            // Position 4 is in the minutes, so Up would go one quarter from 95 to 96, which is
            // outside the range.
            edit->findChild<QLineEdit *>()->setCursorPosition(4);
            QTest::keyClick(edit, Qt::Key_Up);
            // The editor shows no time the item would not take on leaving it.
            QCOMPARE(edit->findChild<QLineEdit *>()->text(), QStringLiteral("23:45"));
        } else {
            edit->findChild<QLineEdit *>()->clear();
            QTest::keyClicks(edit, typed);
        }
        commit(edit);
        // The refused keys leave an incomplete text or none, and the commit then has to fall back
        // to the starting value.
        QCOMPARE(item->value().toInt(), value);
    }

    // An item whose range cannot be used gets no editor and keeps its value.
    void invertedRange()
    {
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, "Vorwarnung_Grenzwert");
        QVERIFY(item);
        const double min = item->min();
        const double max = item->max();
        // The lower limit now lies above the upper one. The value is set afterwards, so it must be
        // kept even under such a range.
        item->setRange(8500, -2000);
        item->setValue(1200);
        CTreeWidget page;
        showExpanded(page, model);
        QVERIFY(!open<QAbstractSpinBox>(page, model, item));
        QCOMPARE(item->value().toInt(), 1200);
        // The usable limits go back, so the item offers an editor again to whoever opens it later.
        item->setRange(min, max);
    }

    void noEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        // There are three separate reasons for having no editor: the item is read-only, the column
        // is the caption, or the item is a bit field whose own value cell cannot be edited.
        QTest::newRow("read-only item") << "Wartung_LetzteWartung" << 1;
        QTest::newRow("caption") << "Zugang_Messstelle" << 0;
        QTest::newRow("bit field") << "Relais_Alarmmaske" << 1;
    }
    void noEditor()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        CTreeModel *model = PagesFixture::model("Parameter");
        CItem *item = PagesFixture::item(model, name);
        QVERIFY(item);
        const QVariant before = item->value();
        CTreeWidget page;
        showExpanded(page, model);
        const QModelIndex index = PagesFixture::indexOf(model, item, column);
        QVERIFY(index.isValid());
        view(page)->edit(index);
        // The kinds of editor are looked for one by one, because the line edit inside a spin box
        // or an editable combo box would be found as well.
        QVERIFY(view(page)->viewport()->findChildren<QLineEdit *>().isEmpty());
        QVERIFY(view(page)->viewport()->findChildren<QAbstractSpinBox *>().isEmpty());
        QVERIFY(view(page)->viewport()->findChildren<QComboBox *>().isEmpty());
        // The view asks the delegate only for cells the model marks as editable, so the delegate
        // is also called directly: it has to refuse on its own.
        QVERIFY(!view(page)->itemDelegate()->createEditor(view(page)->viewport(), QStyleOptionViewItem(), index));
        // Some items change as soon as an editor is requested, as the boolean one does, so an
        // unchanged value is checked as well as the missing editor.
        QCOMPARE(item->value(), before);
    }
};

KELVARA_GUI_TEST_MAIN(TestCTreeWidget)
#include "tst_ctreewidget.moc"
