/*
 * Holds a line's points already raised by its offset, so a new offset must first take the old one
 * off every point.
 */
#include "clineseries.h"

#include <QPen>

namespace {
QVector<QPointF> shifted(QVector<QPointF> points, double dy)
{
    for (QPointF &point : points)
        point.ry() += dy;
    return points;
}
} // namespace

CLineSeries::CLineSeries(QObject *parent)
    : QtCharts::QLineSeries(parent)
{
    QPen p = pen();
    p.setWidth(2);
    setPen(p);
}

void CLineSeries::setOffset(double offset)
{
    if (offset == m_offset)
        return;
    replace(shifted(pointsVector(), -m_offset));
    m_offset = offset;
    replace(shifted(pointsVector(), m_offset));
}

void CLineSeries::addOffsetToPoints()
{
    replace(shifted(pointsVector(), m_offset));
}

void CLineSeries::addOffsetToPoint(int index)
{
    if (index < 0 || index >= count())
        return;
    const QPointF point = at(index);
    // This emits pointReplaced rather than pointAdded, so a connection from pointAdded does not
    // run the slot again.
    replace(index, QPointF(point.x(), point.y() + m_offset));
}
