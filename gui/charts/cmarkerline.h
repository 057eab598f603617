#pragma once

#include <QBrush>
#include <QGraphicsLineItem>
#include <QRectF>

namespace QtCharts {
class QChart;
}

// One line of a chart marker across the plot area, with an optional tag-shaped label
// "M <number>" at its upper (vertical) or right (horizontal) end.
class CMarkerLine : public QGraphicsLineItem
{
public:
    explicit CMarkerLine(QtCharts::QChart *chart);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    void setBrush(const QBrush &brush);
    void setLabelVisible(bool visible);
    bool isLabelVisible() const { return labelVisible; }
    void setNumber(int number);
    int number() const { return m_number; }
    void setPosition(const QPointF &position);
    // All three in chart item coordinates: the line spans the plot from top-left to
    // bottom-right through the anchor.
    void updateLine(const QPointF &anchorPos, const QPointF &topLeftPos, const QPointF &bottomRightPos);

private:
    QRectF bounds;
    int m_orientation = 0;
    bool labelVisible = false;
    int m_number = 0;
};
