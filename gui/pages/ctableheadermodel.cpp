/*
 * Answers for a header's cells from a single grid. What callers store goes into one storage cell
 * per position, while the display value is worked out on each request from the position, the unit
 * number and the input count. index() creates the storage cell the first time a position is asked
 * for and carries its pointer in the index, and data() and setData() reach the storage only
 * through that pointer.
 */
#include "ctableheadermodel.h"

#include "cheadercell.h"

#include <QIcon>

CTableHeaderModel::CTableHeaderModel(int rows, int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , root(new CHeaderCell(nullptr))
    , rows(rows)
    , columns(columns)
{
}

CTableHeaderModel::~CTableHeaderModel()
{
    delete root;
}

void CTableHeaderModel::setUnitNumber(int number)
{
    unitNumber = number;
}

void CTableHeaderModel::setInputCount(int count)
{
    inputCount = count;
}

int CTableHeaderModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    return parent.isValid() ? 0 : rows;
}

int CTableHeaderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QModelIndex CTableHeaderModel::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount() and columnCount() are 0 under a valid parent, so such a parent is refused here
    // and the cells handed out hang under root.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    CHeaderCell *owner = parent.isValid() ? static_cast<CHeaderCell *>(parent.internalPointer()) : root;
    CHeaderCell *cell = owner->child(row, column);
    if (!cell)
        cell = owner->addChild(row, column);
    return createIndex(row, column, cell);
}

QVariant CTableHeaderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows || index.column() >= columns)
        return QVariant();
    if (role != Qt::DisplayRole)
        return static_cast<CHeaderCell *>(index.internalPointer())->data(role);
    const int column = index.column();
    if (column == 0)
        return tr("IO Unit %1").arg(unitNumber);
    // With two inputs, column 1 gives 0 and reads Input 1, column 5 gives 1 and reads Input 2, and
    // column 9 gives 2 and reads Const.
    if (index.row() == 0)
        return column / 4 < inputCount ? tr("Input %1").arg(column / 4 + 1) : tr("Const");
    // Column 0 has already returned, so the default branch serves columns 4, 8 and so on.
    switch (column % 4) {
    case 1:
        return tr("L");
    case 2:
        return tr("H");
    case 3:
        return QIcon(QStringLiteral(":/pixmaps/arrow_down.png"));
    default:
        return QIcon(QStringLiteral(":/pixmaps/arrow_up.png"));
    }
}

bool CTableHeaderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    auto *cell = static_cast<CHeaderCell *>(index.internalPointer());
    if (role == ROLE_SPAN_COLUMNS || role == ROLE_SPAN_ROWS) {
        bool ok = false;
        int span = value.toInt(&ok);
        if (!ok || span < 1)
            return true;
        // A span never reaches past the header's last column or row.
        const int start = role == ROLE_SPAN_COLUMNS ? index.column() : index.row();
        const int count = role == ROLE_SPAN_COLUMNS ? columns : rows;
        // With 7 columns, a span of 4 starting at column 5 is cut to 7 - 5 = 2.
        if (start + span > count)
            span = count - start;
        cell->setData(span, role);
        return true;
    }
    cell->setData(value, role);
    return true;
}

Qt::ItemFlags CTableHeaderModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index);
}
