/*
 * Lets the user pick one entry from a table that is padded with empty rows to at least ten.
 * setHeader must run before setData, since the column count decides which rows fit. m_entryCount
 * separates entries from padding: the selection slot clears a selection beyond it, and a double
 * click accepts only below it. After acceptance the caller reads the choice with selectedTexts().
 */
#include "ctabledialog.h"

namespace {

// Has no right edge, unlike the full border; setData uses it for tables of just ten rows.
const QString SHORT_BORDER = QStringLiteral(
    "QTableView { border: none; border-left: 1px solid #707070; border-top: 1px solid #707070;"
    " border-bottom: 1px solid #707070; }");
const QString FULL_BORDER = QStringLiteral("QTableView { border: 1px solid #707070; }");
const int MIN_ROWS = 10;

} // namespace

CTableDialog::CTableDialog(QWidget *parent)
    : QDialog(parent)
    , m_entryCount(0)
{
    ui.setupUi(this);
    // The selection signal can arrive before the current row has moved, and the slot judges by the
    // current row, so changes of the current item and presses are checked too.
    connect(ui.tableWidget, SIGNAL(itemSelectionChanged()), this, SLOT(checkTableSelection()));
    connect(ui.tableWidget, SIGNAL(currentItemChanged(QTableWidgetItem*,QTableWidgetItem*)), this,
            SLOT(checkTableSelection()));
    connect(ui.tableWidget, SIGNAL(itemPressed(QTableWidgetItem*)), this,
            SLOT(checkTableSelection()));
    connect(ui.tableWidget, SIGNAL(cellDoubleClicked(int,int)), this,
            SLOT(tableDoubleClicked(int,int)));
}

void CTableDialog::setText(const QString &text)
{
    ui.l_caption->setText(text);
}

void CTableDialog::setHeader(const QStringList &labels)
{
    ui.tableWidget->setColumnCount(labels.size());
    for (int column = 0; column < labels.size(); ++column)
        ui.tableWidget->setHorizontalHeaderItem(column, new QTableWidgetItem(labels.at(column)));
}

// The map key is the row number, and keys should run from 0 without gaps. With three entries, key
// 5 would be shown in the ten rows but could not be chosen, because m_entryCount is 3.
void CTableDialog::setData(const QMap<int, QStringList> &rows)
{
    QTableWidget *table = ui.tableWidget;
    table->clearContents();
    table->setRowCount(qMax(rows.size(), MIN_ROWS));
    prepareTable();
    m_entryCount = rows.size();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // A key outside the table would make setItem create nothing but leak the item.
        if (it.key() < 0 || it.key() >= table->rowCount())
            continue;
        const QStringList &texts = it.value();
        // A row with too many texts is left out whole; one with too few keeps blank cells at its
        // end.
        if (texts.size() > table->columnCount())
            continue;
        for (int column = 0; column < texts.size(); ++column) {
            QTableWidgetItem *item = table->item(it.key(), column);
            if (item)
                item->setText(texts.at(column));
            else
                table->setItem(it.key(), column, new QTableWidgetItem(texts.at(column)));
        }
    }
    // The row count is at least ten here, so ten gets the short border and eleven the full one.
    table->setStyleSheet(table->styleSheet()
                         + (table->rowCount() <= MIN_ROWS ? SHORT_BORDER : FULL_BORDER));
    table->resizeColumnsToContents();
}

// Gives one text per selected cell, and an empty list when nothing is selected.
QStringList CTableDialog::selectedTexts() const
{
    QStringList texts;
    const QList<QTableWidgetItem *> items = ui.tableWidget->selectedItems();
    for (const QTableWidgetItem *item : items)
        texts << item->text();
    return texts;
}

// Gives each cell an item, since the table reports itemPressed only for cells that have one.
void CTableDialog::prepareTable()
{
    QTableWidget *table = ui.tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem *item = table->item(row, column))
                item->setText(QString());
            else
                table->setItem(row, column, new QTableWidgetItem(QString()));
        }
    }
}

void CTableDialog::checkTableSelection()
{
    const int row = ui.tableWidget->currentRow();
    // Clearing emits the selection signal and enters this slot again; the second call finds
    // nothing selected and ends there.
    if (row < 0 || row >= m_entryCount)
        ui.tableWidget->clearSelection();
}

void CTableDialog::tableDoubleClicked(int row, int column)
{
    Q_UNUSED(column)
    if (row >= 0 && row < m_entryCount)
        accept();
}
