/*
 * Draws the visible lines of a chart three more times, each copy shifted by one pixel. Signals
 * from tracked lines and from the axes lead to refresh, which only schedules a repaint; paint then
 * reads points, pens and axis ranges afresh, so the item itself stores just the chart and its plot
 * rectangle. A line must be passed to track for its own changes to trigger a repaint, although
 * paint goes through all series of the chart.
 */
#include "clineweightitem.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QPainter>
#include <QValueAxis>
#include <QXYSeries>

using namespace QtCharts;

namespace {

// Just above the lines (Qt Charts stacks them at 4) and below the legend at 5.
constexpr qreal WeightZValue = 4.5;

bool rangeOf(const QAbstractAxis *axis, double *min, double *max)
{
    if (const auto *values = qobject_cast<const QValueAxis *>(axis)) {
        *min = values->min();
        *max = values->max();
    } else if (const auto *times = qobject_cast<const QDateTimeAxis *>(axis)) {
        *min = double(times->min().toMSecsSinceEpoch());
        *max = double(times->max().toMSecsSinceEpoch());
    } else {
        return false;
    }
    // An empty or reversed range counts as none, which keeps plotPoints from dividing by zero.
    return *max > *min;
}

// The line's points in plot coordinates, computed as Qt Charts computes those it draws.
bool plotPoints(QXYSeries *line, const QSizeF &size, QPolygonF *points)
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool horizontal = false;
    bool vertical = false;
    for (const QAbstractAxis *axis : line->attachedAxes()) {
        if (axis->orientation() == Qt::Horizontal)
            horizontal = rangeOf(axis, &minX, &maxX);
        else
            vertical = rangeOf(axis, &minY, &maxY);
    }
    if (!horizontal || !vertical)
        return false;
    const double deltaX = size.width() / (maxX - minX);
    const double deltaY = size.height() / (maxY - minY);
    const QVector<QPointF> source = line->pointsVector();
    points->resize(source.size());
    // Screen y grows downwards, hence the negative factor: with a height of 200 and a range of 0
    // to 100, the value 25 becomes 25 * -2 + 200 = 150.
    for (int i = 0; i < source.size(); ++i)
        (*points)[i] = QPointF((source.at(i).x() - minX) * deltaX, (source.at(i).y() - minY) * -deltaY + size.height());
    return true;
}

} // namespace

CLineWeightItem::CLineWeightItem(QChart *chart)
    : QGraphicsObject(chart)
    , m_chart(chart)
{
    setZValue(WeightZValue);
    // Leaves mouse and hover events to the items below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Painted once per change; a second paint of the same picture (a grab) costs a copy.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    connect(chart, &QChart::plotAreaChanged, this, &CLineWeightItem::plotAreaChanged);
    // Only axes already on the chart are connected, so they must be added before this item is
    // created.
    for (QAbstractAxis *axis : chart->axes()) {
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &CLineWeightItem::refresh);
        else if (auto *times = qobject_cast<QDateTimeAxis *>(axis))
            connect(times, &QDateTimeAxis::rangeChanged, this, &CLineWeightItem::refresh);
    }
    m_plot = chart->plotArea();
}

void CLineWeightItem::track(QXYSeries *line)
{
    connect(line, &QXYSeries::pointsReplaced, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::pointReplaced, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::pointAdded, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::pointRemoved, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::pointsRemoved, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::penChanged, this, &CLineWeightItem::refresh);
    connect(line, &QXYSeries::visibleChanged, this, &CLineWeightItem::refresh);
}

void CLineWeightItem::refresh()
{
    update();
}

void CLineWeightItem::plotAreaChanged()
{
    // The scene has to be told before boundingRect() changes, or its index would keep the old
    // rectangle.
    prepareGeometryChange();
    m_plot = m_chart ? m_chart->plotArea() : QRectF();
    update();
}

QRectF CLineWeightItem::boundingRect() const
{
    return m_plot;
}

void CLineWeightItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_chart || m_plot.isEmpty())
        return;
    painter->save();
    // Points outside the axis ranges map outside the plot, and the shifted copies can cross its
    // edge by a pixel.
    painter->setClipRect(m_plot);
    painter->setBrush(Qt::NoBrush);
    QPolygonF points;
    // In the chart's order, as the lines themselves are drawn, so that crossings look alike.
    for (QAbstractSeries *series : m_chart->series()) {
        auto *line = qobject_cast<QXYSeries *>(series);
        // plotPoints comes last so that its work is spared for lines that are not drawn; it also
        // rejects a line that lacks a usable time or value range.
        if (!line || !line->isVisible() || line->count() < 2 || !plotPoints(line, m_plot.size(), &points))
            continue;
        painter->setPen(line->pen());
        for (const QPointF &shift : {QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)}) {
            painter->save();
            painter->translate(m_plot.topLeft() + shift);
            painter->drawPolyline(points);
            painter->restore();
        }
    }
    painter->restore();
}
