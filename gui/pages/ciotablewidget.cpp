/*
 * Shows a CIOTableModel in a table view with checkbox cells and a header whose spans group the
 * columns. The constructor prepares the view; setTableModel attaches the model and builds the
 * header to match its columns.
 */
#include "ciotablewidget.h"

#include "ccheckboxdelegate.h"
#include "ciotablemodel.h"
#include "ctableheaderview.h"
#include "ui_ciotablewidget.h"

#include <QEvent>

namespace {

const int CompactColumnWidth = 36;

} // namespace

CIOTableWidget::CIOTableWidget(QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CIOTableWidget)
{
    ui->setupUi(this);
    // The view does not own its delegate, so this widget does as the parent.
    ui->tableView->setItemDelegate(new CCheckboxDelegate(this));
    // The table keeps its natural size; the page's scroll area scrolls, not the table.
    ui->tableView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CIOTableWidget::~CIOTableWidget()
{
    delete ui;
}

QTableView *CIOTableWidget::tableView() const
{
    return ui->tableView;
}

void CIOTableWidget::setTableModel(int table, CIOTableModel *model)
{
    ui->tableView->setModel(model);
    const int inputs = model->inputCount();
    // The section count is fixed here, so the model needs its input count before this call.
    auto *header = new CTableHeaderView(Qt::Horizontal, 2, model->columnCount(), nullptr);
    ui->tableView->setHorizontalHeader(header);
    // Narrow condition columns; the contents widen what needs more (the row names).
    for (int column = 0; column < model->columnCount(); ++column)
        header->resizeSection(column, CompactColumnWidth);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setUnit(table, inputs);
    header->setCellSpan(0, 0, 2, 0);
    // Each input spans its four condition columns after the name column: input 0 covers 1 to 4,
    // input 1 covers 5 to 8. With 2 inputs the constant follows on 9 and 10.
    for (int input = 0; input < inputs; ++input)
        header->setCellSpan(0, 1 + 4 * input, 1, 4);
    header->setCellSpan(0, inputs * 4 + 1, 1, 2);
}

void CIOTableWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Form"));
    QWidget::changeEvent(event);
}
