#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <QString>

namespace QtCharts {
class QChart;
}

// A white rounded balloon with a text whose pointed tip points at an anchor on the chart.
class CCallOut : public QGraphicsItem
{
public:
    explicit CCallOut(QtCharts::QChart *chart);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // In the coordinates of the parent item (the chart).
    void setAnchor(QPointF point) { anchor = point; }
    void updateGeometry();

    QRectF textRect() const { return m_textRect; }
    QRectF balloonRect() const { return rect; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_text;
    QRectF m_textRect;
    QRectF rect;
    QPointF anchor;
    QFont font;
};
