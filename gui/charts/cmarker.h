#pragma once

#include <QBrush>
#include <QChart>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace QtCharts {
class QAbstractSeries;
}
class CMarkerLine;

// A point in time (and value) shown on a chart by one or two lines across the plot area.
// kind 0: horizontal line only, 1: vertical line only, 2: both, any other: no line.
class CMarker : public QObject
{
    Q_OBJECT

public:
    CMarker(QtCharts::QChart *chart, int kind, QObject *parent);
    ~CMarker() override;

    void setSeries(QtCharts::QAbstractSeries *series);
    QtCharts::QAbstractSeries *series() const { return m_series; }
    // All three in value coordinates; the corners are those of the plot area.
    void setPosition(QPointF anchor, QPointF topLeft, QPointF bottomRight);
    QPointF anchor() const { return m_anchor; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    int number() const;
    void setNumber(int number);
    bool isVisible() const;
    bool isLabelVisible() const;
    void setLabelVisible(bool visible);
    QRectF verticalLineRect() const;
    QRectF horizontalLineRect() const;

signals:
    void visibleChanged(bool);
    void anchorChanged(QPointF, int, bool);

public slots:
    void setVisible(bool visible);
    void hide() { setVisible(false); }
    void show() { setVisible(true); }
    void update();

private slots:
    void changeVisible();

private:
    CMarkerLine *createLine(int orientation);
    QList<CMarkerLine *> lines() const;

    QPointer<QtCharts::QChart> chart;
    QtCharts::QAbstractSeries *m_series = nullptr;
    CMarkerLine *verticalLine = nullptr;
    CMarkerLine *horizontalLine = nullptr;
    QPointF m_anchor;
    QBrush m_brush;
    int kind;
};
