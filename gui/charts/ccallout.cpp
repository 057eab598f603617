/*
 * Measures a text, places a balloon beside an anchor and paints both as one shape with a pointed
 * tip. The anchor is in the chart's coordinates while the text and balloon rectangles are in the
 * item's own, so the bounds and the painting both map the anchor back before using it. Text and
 * anchor have to be set before updateGeometry, which picks the position from the balloon's size
 * and the anchor.
 */
#include "ccallout.h"

#include <QChart>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

CCallOut::CCallOut(QtCharts::QChart *chart)
    : QGraphicsItem(chart)
{
}

void CCallOut::setText(const QString &text)
{
    m_text = text;
    // Without a word-wrap flag only line breaks in the text start a new line, and a longer line
    // makes the result wider than 150.
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, 150, 150), Qt::AlignLeft, text);
    m_textRect = QRectF(measured).translated(5, 5);
    prepareGeometryChange();
    rect = m_textRect.adjusted(-5, -5, 5, 5);
}

void CCallOut::updateGeometry()
{
    prepareGeometryChange();
    QPointF position = anchor + QPointF(10, -50);
    // Near the plot's right or upper edge the balloon goes to the other side of its anchor,
    // where the chart's edge does not cut it.
    const auto *chart = qobject_cast<const QtCharts::QChart *>(parentObject());
    const QRectF plot = chart ? chart->plotArea() : QRectF();
    if (plot.isValid()) {
        // With the anchor at x 450, a balloon 100 wide and the plot ending at 500, 460 + 100 is
        // too far, so the balloon starts at 450 - 10 - 100 = 340.
        if (position.x() + rect.right() > plot.right())
            position.setX(qMax(plot.left(), anchor.x() - 10 - rect.right()));
        if (position.y() < plot.top())
            position.setY(qMin(anchor.y() + 10, plot.bottom() - rect.bottom()));
    }
    setPos(position);
}

// Takes in the anchor as well as the balloon, because the tip is painted outside rect and would
// otherwise be cut off or leave traces.
QRectF CCallOut::boundingRect() const
{
    const QPointF a = mapFromParent(anchor);
    QRectF result;
    result.setLeft(qMin(rect.left(), a.x()));
    result.setRight(qMax(rect.right(), a.x()));
    result.setTop(qMin(rect.top(), a.y()));
    result.setBottom(qMax(rect.bottom(), a.y()));
    return result;
}

void CCallOut::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainterPath path;
    path.addRoundedRect(rect, 5, 5);
    const QPointF a = mapFromParent(anchor);
    if (!rect.contains(a)) {
        const QPointF c = rect.center();
        // On each axis exactly one of the four flags is 1, so they can serve as factors in the
        // sums below.
        const int above = a.y() <= rect.top();
        const int aboveCenter = a.y() > rect.top() && a.y() <= c.y();
        const int belowCenter = a.y() > c.y() && a.y() <= rect.bottom();
        const int below = a.y() > rect.bottom();
        const int onLeft = a.x() <= rect.left();
        const int leftOfCenter = a.x() > rect.left() && a.x() <= c.x();
        const int rightOfCenter = a.x() > c.x() && a.x() <= rect.right();
        const int onRight = a.x() > rect.right();
        const double x = (onRight + rightOfCenter) * rect.width();
        const double y = (below + belowCenter) * rect.height();
        const bool corner = (above || below) && (onLeft || onRight);
        const bool vertical = std::abs(a.x() - x) > std::abs(a.y() - y);
        const int h = corner && !vertical;
        const int v = corner && vertical;
        // The tip's base lies on an edge, 10 to 20 from the chosen corner. For a balloon of 100 x
        // 60 and the anchor at (-10, 50), x is 0 and y is 60, and the base runs from (0, 40) to
        // (0, 50).
        const double x1 = x + 10 * leftOfCenter - 20 * rightOfCenter + h * (10 * onLeft - 20 * onRight);
        const double y1 = y + 10 * aboveCenter - 20 * belowCenter + v * (10 * above - 20 * below);
        const double x2 = x + 20 * leftOfCenter - 10 * rightOfCenter + h * (20 * onLeft - 10 * onRight);
        const double y2 = y + 20 * aboveCenter - 10 * belowCenter + v * (20 * above - 10 * below);
        path.moveTo(x1, y1);
        path.lineTo(a);
        path.lineTo(x2, y2);
        // Merges balloon and tip, so that no outline is drawn between them.
        path = path.simplified();
    }
    painter->setBrush(QColor(255, 255, 255));
    painter->drawPath(path);
    painter->drawText(m_textRect, m_text, QTextOption());
}

void CCallOut::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->setAccepted(true);
    hide();
}

void CCallOut::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        setPos(mapToParent(event->pos() - event->buttonDownPos(Qt::LeftButton)));
        event->setAccepted(true);
    } else {
        event->setAccepted(false);
    }
}
