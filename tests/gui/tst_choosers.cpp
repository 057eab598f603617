/*
 * Drives the table, list and text browser dialogs from outside: fills them through their setters,
 * sends mouse and key events to their child widgets, and compares what they show or return. Each
 * test builds its own dialog, so no dialog state passes between tests, while the language belongs
 * to the whole application and is put back with an empty name at the end. A function ending in
 * _data supplies the rows that the test of the same name reads with QFETCH. Where exec() blocks,
 * the input is queued on a zero timer beforehand.
 */
#include "clistdialog.h"
#include "ctabledialog.h"
#include "ctextbrowserdialog.h"
#include "guitest.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Keys run from 0 to count - 1, with three texts each, so entries(3) ends with key 2 holding
// "Device 2", "1.2" and "40-1002".
QMap<int, QStringList> entries(int count)
{
    QMap<int, QStringList> rows;
    for (int row = 0; row < count; ++row)
        rows.insert(row, {QStringLiteral("Device %1").arg(row), QStringLiteral("1.%1").arg(row),
                          QStringLiteral("40-%1").arg(1000 + row)});
    return rows;
}

// The point is in viewport coordinates, so the click has to go to table->viewport() and not to the
// table itself.
QPoint cellCentre(QTableWidget *table, int row)
{
    return table->visualRect(table->model()->index(row, 0)).center();
}

} // namespace

class TestChoosers : public QObject
{
    Q_OBJECT

private slots:
    // The two cases lie on either side of the minimum of ten rows: 3 entries are padded with seven
    // fillers, 12 entries get exactly 12 rows. The expected border differs as well.
    void tableRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("border");
        QTest::newRow("3 entries") << 3 << 10 << "border-left: 1px solid #707070";
        QTest::newRow("12 entries") << 12 << 12 << "border: 1px solid #707070";
    }

    void tableRows()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(QString, border);
        CTableDialog dialog;
        dialog.setHeader({QStringLiteral("Name"), QStringLiteral("Parameterversion"),
                          QStringLiteral("Bestellnummer")});
        dialog.setData(entries(count));
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->columnCount(), 3);
        // Among equal rules in a style sheet the later one wins, so only the text from the last
        // QTableView rule onwards is searched.
        const int lastRule = table->styleSheet().lastIndexOf(QStringLiteral("QTableView {"));
        QVERIFY(table->styleSheet().mid(lastRule).contains(border));
        // Fillers need items too. item() returns null for a cell that was never set, so the inner
        // loop checks this before text() is called. With 3 entries, rows 3 to 9 must be blank in
        // the first column.
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 3; ++column)
                QVERIFY(table->item(row, column));
            QCOMPARE(table->item(row, 0)->text().isEmpty(), row >= count);
        }
        dialog.show();
        // Row positions are only dependable once the window is laid out and on screen, so the
        // clicks wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Every filler row refuses the selection; a filled row keeps it.
        for (int row = count; row < rows; ++row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, row));
            QVERIFY2(table->selectedItems().isEmpty(), qPrintable(QString::number(row)));
        }
        // Row 1 is filled in both cases. Clicking it after the fillers shows that a refused click
        // doesn't block a later selection, which must return all three texts.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, 1));
        QCOMPARE(dialog.selectedTexts(), entries(count).value(1));
    }

    // With three entries, row 2 is the last filled one and row 5 is a filler.
    void tableDoubleClick_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("result");
        QTest::newRow("filled row") << 2 << int(QDialog::Accepted);
        QTest::newRow("filler row") << 5 << int(QDialog::Rejected);
    }

    void tableDoubleClick()
    {
        QFETCH(int, row);
        QFETCH(int, result);
        CTableDialog dialog;
        dialog.setHeader({QStringLiteral("Name"), QStringLiteral("Version")});
        QMap<int, QStringList> rows = entries(3);
        // entries() makes three texts, but this table has two columns and skips an entry with too
        // many, so the last text goes. The loop needs a reference to change the map itself.
        for (auto &texts : rows)
            texts.removeLast();
        dialog.setData(rows);
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        // exec() runs its own event loop and returns only when the dialog closes, so the clicks
        // are queued first. The captured locals outlive the lambda's run because exec() is still
        // on the stack.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, row));
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, row));
            // A double click on a filler leaves the dialog open, and exec() would then never
            // return. After a filled row the dialog is already hidden, so its Accepted result
            // isn't overwritten.
            if (dialog.isVisible())
                dialog.reject();
        });
        QCOMPARE(dialog.exec(), result);
        if (result == QDialog::Accepted)
            QCOMPARE(dialog.selectedTexts(), rows.value(row));
        else
            QVERIFY(dialog.selectedTexts().isEmpty());
    }

    // Too many strings for the columns, and keys the table has no row for.
    void tableSkipsEntriesThatDoNotFit()
    {
        CTableDialog dialog;
        dialog.setHeader({QStringLiteral("Name"), QStringLiteral("Version")});
        QMap<int, QStringList> rows;
        rows.insert(0, {QStringLiteral("A"), QStringLiteral("1")});
        // Three texts for two columns: the entry is dropped whole, not cut, so even its first two
        // cells stay blank below.
        rows.insert(1, {QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("x")});
        // The keys -1 and 40 lie outside rows 0 to 9. Key 40 must not stretch the table either,
        // hence the row count of 10.
        rows.insert(-1, {QStringLiteral("C"), QStringLiteral("3")});
        rows.insert(40, {QStringLiteral("D"), QStringLiteral("4")});
        dialog.setData(rows);
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("A"));
        QCOMPARE(table->item(1, 0)->text(), QString());
        QCOMPARE(table->item(1, 1)->text(), QString());
    }

    // Matching is case sensitive, and a text that isn't found selects the first item, "alpha".
    void listCurrentText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::newRow("exact") << "beta" << "beta";
        QTest::newRow("case differs") << "Beta" << "alpha";
        QTest::newRow("unknown") << "gamma" << "alpha";
    }

    void listCurrentText()
    {
        QFETCH(QString, text);
        QFETCH(QString, current);
        CListDialog dialog;
        dialog.setText(QStringLiteral("Choose"));
        dialog.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
        // Starts on "beta", so a miss that merely kept the old choice would fail the two rows
        // expecting "alpha".
        dialog.setCurrentIndex(1);
        dialog.setCurrentText(text);
        QCOMPARE(dialog.currentText(), current);
    }

    void listEmpty()
    {
        // With no items there is neither a match nor a first item to fall back on, and the result
        // must be an empty string.
        CListDialog dialog;
        dialog.setCurrentText(QStringLiteral("x"));
        QCOMPARE(dialog.currentText(), QString());
    }

    void textBrowserLoadsPageAndEscapeCloses()
    {
        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("history.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>Version 4.0</h1><p>First release.</p></body></html>");
        // Closing flushes the buffered text to disk before the dialog reads the page.
        page.close();
        CTextBrowserDialog dialog;
        dialog.setWindowTitle(QStringLiteral("History"));
        dialog.setSource(QUrl::fromLocalFile(page.fileName()).toString());
        auto *browser = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("First release.")));
        // A language switch must keep the title set by the caller, yet replace the help text's key
        // with a translation.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_en.qm")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("History"));
        QVERIFY(browser->whatsThis() != QStringLiteral("HELP_TEXT_HISTORY_TEXT_BROWSER"));
        QVERIFY(GuiTest::setLanguage(QString()));
        QTimer::singleShot(0, &dialog, [&] {
            // focusWidget() is null when nothing in the application has focus, and the key then
            // goes to the dialog itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                            Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void screenshots()
    {
        // Set before the dialogs are built, so that they start out in German.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        CTableDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Gerät auswählen"));
        dialog.setText(QStringLiteral("Bitte ein Gerät auswählen:"));
        dialog.setHeader({QStringLiteral("Name"), QStringLiteral("Parameterversion"),
                          QStringLiteral("Bestellnummer")});
        dialog.setData(entries(3));
        QVERIFY(GuiTest::saveScreenshot(&dialog, QStringLiteral("tabledialog")));
        CListDialog list;
        list.setWindowTitle(QStringLiteral("Auswahl"));
        list.setText(QStringLiteral("Eintrag"));
        list.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
        QVERIFY(GuiTest::saveScreenshot(&list, QStringLiteral("listdialog")));
        QVERIFY(GuiTest::setLanguage(QString()));
    }
};

KELVARA_GUI_TEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
