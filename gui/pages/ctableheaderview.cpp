/*
 * Draws and measures a header whose sections are stacks of cells, some of them merged across
 * columns or rows. A merge is stored only at its first cell, the owner; the other cells find it by
 * searching back along their row or column. Painting and sizing both look up the owners first and
 * then add up the stored cell sizes over the span. Those sizes are the shared state: the
 * constructor fills them in and each section resize writes the new width back, so the sums follow
 * what the user drags.
 */
#include "ctableheaderview.h"

#include "ctableheadermodel.h"

#include <QIcon>
#include <QPainter>

CTableHeaderView::CTableHeaderView(Qt::Orientation orientation, int rows, int columns, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    auto *model = new CTableHeaderModel(rows, columns, this);
    // Each cell gets a size before the view sees the model, because the span sums and the painted
    // rectangles are built from these stored sizes and not from the section sizes.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            model->setData(model->index(row, column), QSize(defaultSectionSize(), 24), Qt::SizeHintRole);
    }
    setModel(model);
    connect(this, SIGNAL(sectionResized(int,int,int)), this, SLOT(onSectionResized(int,int,int)));
}

CTableHeaderModel *CTableHeaderView::headerModel() const
{
    // Gives null for any other model, so the header has to keep the one its constructor set.
    return qobject_cast<CTableHeaderModel *>(model());
}

void CTableHeaderView::setUnit(int unitNumber, int inputCount)
{
    headerModel()->setUnitNumber(unitNumber);
    headerModel()->setInputCount(inputCount);
}

void CTableHeaderView::setCellSpan(int row, int column, int rowSpan, int columnSpan)
{
    CTableHeaderModel *cells = headerModel();
    const QModelIndex cell = cells->index(row, column);
    // The two directions are stored apart, and a span of 0 or less leaves the stored one as it
    // was. A span of 1 makes the cell an owner of itself alone.
    if (rowSpan > 0)
        cells->setData(cell, rowSpan, CTableHeaderModel::ROLE_SPAN_ROWS);
    if (columnSpan > 0)
        cells->setData(cell, columnSpan, CTableHeaderModel::ROLE_SPAN_COLUMNS);
}

QSize CTableHeaderView::cellSize(const QModelIndex &cell) const
{
    return cell.data(Qt::SizeHintRole).toSize();
}

// Searches leftwards from the cell itself, within its own row, and takes the nearest span that
// reaches it. With a span of 4 stored at column 1, column 4 is covered because 4 < 1 + 4, while
// column 5 is not. An invalid index means the cell stands alone in this direction.
QModelIndex CTableHeaderView::columnSpanOwner(const QModelIndex &cell) const
{
    const QAbstractItemModel *cells = model();
    for (int column = cell.column(); column >= 0; --column) {
        const QModelIndex candidate = cells->index(cell.row(), column);
        const QVariant span = candidate.data(CTableHeaderModel::ROLE_SPAN_COLUMNS);
        if (span.isValid() && cell.column() < column + span.toInt())
            return candidate;
    }
    return QModelIndex();
}

// The same search upwards, within the cell's own column.
QModelIndex CTableHeaderView::rowSpanOwner(const QModelIndex &cell) const
{
    const QAbstractItemModel *cells = model();
    for (int row = cell.row(); row >= 0; --row) {
        const QModelIndex candidate = cells->index(row, cell.column());
        const QVariant span = candidate.data(CTableHeaderModel::ROLE_SPAN_ROWS);
        if (span.isValid() && cell.row() < row + span.toInt())
            return candidate;
    }
    return QModelIndex();
}

int CTableHeaderView::spannedWidth(int row, int firstColumn, int count) const
{
    int width = 0;
    for (int column = firstColumn; column < firstColumn + count; ++column) {
        const QVariant size = model()->index(row, column).data(Qt::SizeHintRole);
        width += size.isValid() ? size.toSize().width() : -1;
    }
    return width;
}

int CTableHeaderView::spannedHeight(int column, int firstRow, int count) const
{
    // A count of 0 gives 0, which callers use for the top of row 0; with rows 24 high, the top of
    // row 2 is 48.
    int height = 0;
    for (int row = firstRow; row < firstRow + count; ++row)
        height += cellSize(model()->index(row, column)).height();
    return height;
}

void CTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const QAbstractItemModel *cells = model();
    for (int row = 0; row < cells->rowCount(); ++row) {
        // Kept apart from cell, which may become the column owner below: the row owner has to be
        // searched in this section's own column.
        const QModelIndex own = cells->index(row, logicalIndex);
        QModelIndex cell = own;
        const QSize size = cellSize(cell);
        QRect area(rect.left(), spannedHeight(logicalIndex, 0, row), size.width(), size.height());

        const QModelIndex columnOwner = columnSpanOwner(cell);
        if (columnOwner.isValid()) {
            const int span = columnOwner.data(CTableHeaderModel::ROLE_SPAN_COLUMNS).toInt();
            // The whole merged cell is laid out from its owner's position, not just this section's
            // slice, so the text is centred over the full span. The left edge is set before the
            // width because QRect keeps its right edge when the left one moves; the same holds for
            // top and height.
            area.setLeft(sectionViewportPosition(columnOwner.column()));
            area.setWidth(spannedWidth(columnOwner.row(), columnOwner.column(), span));
            const QVariant rowSpan = columnOwner.data(CTableHeaderModel::ROLE_SPAN_ROWS);
            if (rowSpan.isValid()) {
                area.setTop(spannedHeight(columnOwner.column(), 0, columnOwner.row()));
                area.setHeight(spannedHeight(columnOwner.column(), columnOwner.row(), rowSpan.toInt()));
                // Leaves row at the last row of the span so that the loop's increment goes on
                // below it: an owner in row 0 with a span of 2 gives 1, and row 2 comes next.
                row = columnOwner.row() + rowSpan.toInt() - 1;
            }
            cell = columnOwner;
        }
        // Applied after the column owner, so where both exist the row owner decides the content
        // and the vertical extent.
        const QModelIndex rowOwner = rowSpanOwner(own);
        if (rowOwner.isValid()) {
            const int span = rowOwner.data(CTableHeaderModel::ROLE_SPAN_ROWS).toInt();
            row = rowOwner.row() + span - 1;
            area.setTop(spannedHeight(rowOwner.column(), 0, rowOwner.row()));
            area.setHeight(spannedHeight(rowOwner.column(), rowOwner.row(), span));
            const QVariant columnSpan = rowOwner.data(CTableHeaderModel::ROLE_SPAN_COLUMNS);
            if (columnSpan.isValid()) {
                area.setLeft(sectionViewportPosition(rowOwner.column()));
                area.setWidth(spannedWidth(rowOwner.row(), rowOwner.column(), columnSpan.toInt()));
            }
            cell = rowOwner;
        }

        const QVariant value = cell.data(Qt::DisplayRole);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.textAlignment = Qt::AlignCenter;
        option.iconAlignment = Qt::AlignCenter;
        option.section = logicalIndex;
        // An icon has no text form, so it must reach the style as an icon.
        if (value.userType() == QMetaType::QIcon)
            option.icon = value.value<QIcon>();
        else
            option.text = value.toString();
        option.rect = area;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
}

QSize CTableHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QAbstractItemModel *cells = model();
    int row = 0;
    while (row < cells->rowCount()) {
        const QModelIndex cell = cells->index(row, logicalIndex);
        size = cellSize(cell);
        const QModelIndex columnOwner = columnSpanOwner(cell);
        if (columnOwner.isValid())
            size.setWidth(spannedWidth(columnOwner.row(), columnOwner.column(),
                                       columnOwner.data(CTableHeaderModel::ROLE_SPAN_COLUMNS).toInt()));
        const QModelIndex rowOwner = rowSpanOwner(cell);
        if (rowOwner.isValid()) {
            const int span = rowOwner.data(CTableHeaderModel::ROLE_SPAN_ROWS).toInt();
            size.setHeight(spannedHeight(rowOwner.column(), rowOwner.row(), span));
            // No 1 is taken off here, unlike in paintSection(), because this loop does not
            // increment after a span.
            row = rowOwner.row() + span;
        } else {
            ++row;
        }
    }
    return size;
}

void CTableHeaderView::onSectionResized(int logicalIndex, int, int newSize)
{
    QAbstractItemModel *cells = model();
    int left = sectionViewportPosition(logicalIndex);
    int top = 0;
    // The new width goes into every row, since any of them may be summed as part of a span.
    for (int row = 0; row < cells->rowCount(); ++row) {
        const QModelIndex cell = cells->index(row, logicalIndex);
        QSize size = cellSize(cell);
        size.setWidth(newSize);
        cells->setData(cell, size, Qt::SizeHintRole);
    }
    // Repainting starts at the left edge of the merged cell this section belongs to in row 0, as
    // its text moves when the total width changes. It runs to the viewport's far corner because
    // the sections after this one shift too.
    const QModelIndex first = cells->index(0, logicalIndex);
    const QModelIndex columnOwner = columnSpanOwner(first);
    if (columnOwner.isValid())
        left = sectionViewportPosition(columnOwner.column());
    const QModelIndex rowOwner = rowSpanOwner(first);
    if (rowOwner.isValid())
        top = spannedHeight(rowOwner.column(), 0, rowOwner.row());
    viewport()->update(QRect(QPoint(left, top), viewport()->rect().bottomRight()));
}
