/*
 * Keeps a tree of header cells in which each cell owns the cells filed below it. Deleting or
 * clearing a cell deletes its whole branch, so a pointer got from child or addChild ends with its
 * cell's replacement or clearing; the parent pointer is only a back reference.
 */
#include "cheadercell.h"

CHeaderCell::CHeaderCell(CHeaderCell *parent)
    : CHeaderCell(0, 0, parent)
{
}

CHeaderCell::CHeaderCell(int row, int column, CHeaderCell *parent)
    : m_parent(parent)
    , m_row(row)
    , m_column(column)
{
}

CHeaderCell::~CHeaderCell()
{
    clear();
}

CHeaderCell *CHeaderCell::child(int row, int column) const
{
    return m_children.value(qMakePair(row, column), nullptr);
}

CHeaderCell *CHeaderCell::addChild(int row, int column)
{
    auto *cell = new CHeaderCell(row, column, this);
    // Replacing an entry must not leak the cell it held.
    delete m_children.value(qMakePair(row, column), nullptr);
    m_children.insert(qMakePair(row, column), cell);
    return cell;
}

QVariant CHeaderCell::data(int role) const
{
    return m_roleData.value(role);
}

void CHeaderCell::setData(const QVariant &value, int role)
{
    m_roleData.insert(role, value);
}

void CHeaderCell::clear()
{
    for (CHeaderCell *cell : qAsConst(m_children))
        delete cell;
    m_children.clear();
}
