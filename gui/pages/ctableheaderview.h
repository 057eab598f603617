/*
 * Offers callers the unit and span settings, and keeps the owner searches and size sums that
 * painting, sizing and resizing share.
 */
#pragma once

#include <QHeaderView>

class CTableHeaderModel;

// A header of several rows whose cells can span columns and rows; it owns its cell model.
class CTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    CTableHeaderView(Qt::Orientation orientation, int rows, int columns, QWidget *parent = nullptr);

    void setUnit(int unitNumber, int inputCount);
    void setCellSpan(int row, int column, int rowSpan, int columnSpan);

    // Both searches return the cell itself when it holds the span, and an invalid index when no
    // span covers it.
    QModelIndex columnSpanOwner(const QModelIndex &cell) const;
    QModelIndex rowSpanOwner(const QModelIndex &cell) const;
    // Positions and counts are in cells, results in pixels.
    int spannedWidth(int row, int firstColumn, int count) const;
    int spannedHeight(int column, int firstRow, int count) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private slots:
    void onSectionResized(int logicalIndex, int oldSize, int newSize);

private:
    CTableHeaderModel *headerModel() const;
    QSize cellSize(const QModelIndex &cell) const;
};
