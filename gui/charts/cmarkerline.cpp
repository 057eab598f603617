/*
 * Draws one line of a marker over a chart and, when the label is on, a pointed tag with the
 * marker's number at its end. The line and its bounds are kept relative to the anchor, so the item
 * itself must be placed at the anchor for them to fall on the plot. updateLine() leaves room for
 * the tag in the bounds and paint() derives the tag from those same bounds, so the two must change
 * together.
 */
#include "cmarkerline.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTextOption>

namespace {
const double TagSide = 13.333333333333334;
}

CMarkerLine::CMarkerLine(QtCharts::QChart *chart)
    : QGraphicsLineItem(chart)
{
}

QRectF CMarkerLine::boundingRect() const
{
    return labelVisible ? bounds : QGraphicsLineItem::boundingRect();
}

void CMarkerLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsLineItem::paint(painter, option, widget);
    if (!labelVisible)
        return;

    QFont font(QStringLiteral("Segoe UI Semibold"));
    font.setPointSize(10);
    const QString text = QStringLiteral("M %1").arg(m_number);
    const QRectF r = bounds;
    const double w = pen().widthF();
    QPolygonF tag;
    QRectF box;
    if (m_orientation == 1) {
        // The fourth point is the tip: 15 right of and 20 below the inner corner of the bounds,
        // which is where updateLine() put the upper end of the line.
        tag << QPointF(r.left() + w, r.top() + w) << QPointF(r.right() - w, r.top() + w)
            << QPointF(r.right() - w, r.top() + w + TagSide) << QPointF(r.left() + w + 15, r.top() + w + 20)
            << QPointF(r.left() + w, r.top() + w + TagSide);
        box = QRectF(r.left() + w - 1, r.top() + w - 1, 30, 20);
    } else {
        tag << QPointF(r.right() - w, r.top() + w) << QPointF(r.right() - w, r.bottom() - w)
            << QPointF(r.right() - w - TagSide, r.bottom() - w) << QPointF(r.right() - w - 20, r.bottom() - w - 15)
            << QPointF(r.right() - w - TagSide, r.top() + w);
        box = QRectF(r.right() - w - 21, r.top() + w - 1, 20, 30);
    }
    tag << tag.first();
    QPainterPath path;
    path.addPolygon(tag);
    painter->drawPath(path);

    QRectF textRect = QFontMetricsF(font).boundingRect(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    textRect.translate(m_orientation == 1 ? QPointF(1.5, -1.0) : QPointF(4.0, 0.5));
    QPen textPen = painter->pen();
    textPen.setBrush(QColor(Qt::black));
    painter->setFont(font);
    painter->setPen(textPen);
    painter->drawText(textRect, text, QTextOption());
}

void CMarkerLine::setOrientation(int orientation)
{
    m_orientation = orientation;
}

void CMarkerLine::setBrush(const QBrush &brush)
{
    QPen p = pen();
    p.setBrush(brush);
    p.setWidth(1);
    setPen(p);
    update();
}

void CMarkerLine::setLabelVisible(bool visible)
{
    labelVisible = visible;
}

void CMarkerLine::setNumber(int number)
{
    if (m_number == number)
        return;
    m_number = number;
    update();
}

void CMarkerLine::setPosition(const QPointF &position)
{
    // The view places its markers after every paint: an unchanged place must not schedule
    // the next paint, or the view would repaint without end.
    if (position == pos())
        return;
    prepareGeometryChange();
    setPos(position);
}

void CMarkerLine::updateLine(const QPointF &anchorPos, const QPointF &topLeftPos, const QPointF &bottomRightPos)
{
    const double w = pen().widthF();
    QRectF next;
    if (m_orientation == 1) {
        setLine(0, topLeftPos.y() - anchorPos.y(), 0, bottomRightPos.y() - anchorPos.y());
        // With pen width 1, an anchor at y 100 and a plot from 20 to 220, the line runs from -80
        // to 120 and the bounds from -101 to 121: 20 above for the tag and the pen width at both
        // ends.
        next = QRectF(line().x1() - w - 15, line().y1() - w - 20, 2 * w + 30,
                      2 * w + (bottomRightPos.y() - topLeftPos.y()) + 20);
    } else {
        setLine(topLeftPos.x() - anchorPos.x(), 0, bottomRightPos.x() - anchorPos.x(), 0);
        next = QRectF(line().x1() - w, line().y1() - w - 15, 2 * w + (bottomRightPos.x() - topLeftPos.x()) + 20,
                      2 * w + 30);
    }
    // The scene must be told before the bounds change, as it still needs the old area. Equal
    // bounds are left alone so that no needless repaint is scheduled.
    if (next != bounds) {
        prepareGeometryChange();
        bounds = next;
    }
}
