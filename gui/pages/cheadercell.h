#pragma once

#include <QHash>
#include <QPair>
#include <QVariant>

// One cell of a multi-row table header: its role values and the cells filed below it.
class CHeaderCell
{
public:
    explicit CHeaderCell(CHeaderCell *parent = nullptr);
    CHeaderCell(int row, int column, CHeaderCell *parent);
    ~CHeaderCell();
    CHeaderCell(const CHeaderCell &) = delete;
    CHeaderCell &operator=(const CHeaderCell &) = delete;

    CHeaderCell *child(int row, int column) const;
    // Files a new cell under (row, column); a cell filed there before is deleted.
    CHeaderCell *addChild(int row, int column);
    QVariant data(int role) const;
    void setData(const QVariant &value, int role);
    void clear();

    CHeaderCell *parent() const { return m_parent; }
    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    CHeaderCell *m_parent;
    qint32 m_row;
    qint32 m_column;
    QHash<QPair<int, int>, CHeaderCell *> m_children;
    QHash<int, QVariant> m_roleData;
};
