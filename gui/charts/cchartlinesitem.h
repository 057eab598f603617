#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QSet>

namespace QtCharts {
class QChart;
class QXYSeries;
}

// Draws the lines of a chart, two pixels wide, in the chart's order. Qt Charts strokes a wide
// pen segment by segment through the path stroker, and even a one-pixel pen is blended pixel by
// pixel, on every paint; a day's thinned line runs up and down each pixel column of the plot.
// This item sets the pixels of each line once per change into a buffer of line numbers, widens
// every line by one pixel to the left and up (a later line over an earlier one, as drawing them
// in turn would give) and keeps the picture until a line, an axis range or the plot changes.
// The lines themselves keep a pen without stroke: Qt Charts still hit-tests them for hover.
class CChartLinesItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit CChartLinesItem(QtCharts::QChart *chart);

    // Takes over the drawing of the line and repaints whenever its points, colour or
    // visibility change.
    void track(QtCharts::QXYSeries *line);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void refresh();

private slots:
    void plotAreaChanged();

private:
    void render();

    QPointer<QtCharts::QChart> m_chart;
    // The lines taken over; other series of the chart draw themselves.
    QSet<const QObject *> m_tracked;
    QRectF m_plot;
    QImage m_picture;
    QPoint m_origin;
    bool m_stale = true;
};
