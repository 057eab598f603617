#pragma once

#include <QGraphicsObject>
#include <QPointer>

namespace QtCharts {
class QChart;
class QXYSeries;
}

// Gives the lines of a chart their second pixel of weight. The lines themselves carry a pen of
// one pixel, which the raster engine draws on its fast path; a wider pen sends every segment
// through the path stroker, some fifteen times the cost at a day of samples. This item, just
// above the lines, draws each shown line again one pixel to the right, below and diagonally, so
// that it covers the pixels a two-pixel pen would. It keeps the result in a pixmap until a line,
// an axis range or the plot changes.
class CLineWeightItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit CLineWeightItem(QtCharts::QChart *chart);

    // Repaints whenever the points, colour or visibility of the line change.
    void track(QtCharts::QXYSeries *line);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void refresh();

private slots:
    void plotAreaChanged();

private:
    QPointer<QtCharts::QChart> m_chart;
    QRectF m_plot;
};
