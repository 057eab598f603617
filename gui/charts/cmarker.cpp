/*
 * Draws a marker as a vertical line, a horizontal line or both, and holds it at one point given in
 * axis values. setPosition takes that anchor and maps it to chart coordinates; update maps the
 * stored anchor again for the current axis ranges. Setters pass their value to the lines that
 * exist, and getters combine the lines into one answer. With a series set, the mapping goes
 * through that series.
 */
#include "cmarker.h"

#include "chartaxes.h"
#include "clineseries.h"
#include "cmarkerline.h"

#include <algorithm>

CMarker::CMarker(QtCharts::QChart *chart, int kind, QObject *parent)
    : QObject(parent)
    , chart(chart)
    , kind(kind)
{
    // Kind 0 is horizontal, 1 vertical and 2 both; another value leaves the marker without lines,
    // so number() is 0 and isVisible() false.
    if (kind == 1) {
        verticalLine = createLine(1);
    } else if (kind == 2) {
        horizontalLine = createLine(0);
        verticalLine = createLine(1);
    } else if (kind == 0) {
        horizontalLine = createLine(0);
    }
}

// A removed marker takes its lines off the chart; once the chart is gone they went with it.
CMarker::~CMarker()
{
    if (chart)
        qDeleteAll(lines());
}

CMarkerLine *CMarker::createLine(int orientation)
{
    auto *line = new CMarkerLine(chart);
    line->setOrientation(orientation);
    line->setZValue(10);
    line->hide();
    return line;
}

// Vertical line first, as placing and updating handle them.
QList<CMarkerLine *> CMarker::lines() const
{
    QList<CMarkerLine *> result;
    if (verticalLine)
        result.append(verticalLine);
    if (horizontalLine)
        result.append(horizontalLine);
    return result;
}

void CMarker::setSeries(QtCharts::QAbstractSeries *series)
{
    if (series == m_series)
        return;
    if (m_series)
        disconnect(m_series, &QtCharts::QAbstractSeries::visibleChanged, this, &CMarker::changeVisible);
    if (series)
        connect(series, &QtCharts::QAbstractSeries::visibleChanged, this, &CMarker::changeVisible);
    m_series = series;
}

void CMarker::setPosition(QPointF anchor, QPointF topLeft, QPointF bottomRight)
{
    const QPointF anchorPos = chart->mapToPosition(anchor, m_series);
    const QPointF topLeftPos = chart->mapToPosition(topLeft, m_series);
    const QPointF bottomRightPos = chart->mapToPosition(bottomRight, m_series);
    for (CMarkerLine *line : lines()) {
        line->updateLine(anchorPos, topLeftPos, bottomRightPos);
        line->setPosition(anchorPos);
    }
    // The lines are moved even for the same anchor, since the corners may differ, but the signal
    // is sent only for a new one. It carries the number less one: marker 1 reports 0, and a marker
    // without a common number reports -1.
    if (anchor != m_anchor) {
        m_anchor = anchor;
        emit anchorChanged(anchor, number() - 1, false);
    }
}

void CMarker::setBrush(const QBrush &brush)
{
    m_brush = brush;
    for (CMarkerLine *line : lines())
        line->setBrush(brush);
}

// 0 stands for no lines or for lines that disagree.
int CMarker::number() const
{
    const QList<CMarkerLine *> all = lines();
    if (all.isEmpty())
        return 0;
    for (const CMarkerLine *line : all) {
        if (line->number() != all.first()->number())
            return 0;
    }
    return all.first()->number();
}

void CMarker::setNumber(int number)
{
    for (CMarkerLine *line : lines())
        line->setNumber(number);
}

bool CMarker::isVisible() const
{
    const QList<CMarkerLine *> all = lines();
    // all_of is true for an empty list, so a marker without lines needs the extra check.
    return !all.isEmpty() && std::all_of(all.begin(), all.end(), [](CMarkerLine *l) { return l->isVisible(); });
}

bool CMarker::isLabelVisible() const
{
    const QList<CMarkerLine *> all = lines();
    return !all.isEmpty()
        && std::all_of(all.begin(), all.end(), [](CMarkerLine *l) { return l->isLabelVisible(); });
}

void CMarker::setLabelVisible(bool visible)
{
    for (CMarkerLine *line : lines())
        line->setLabelVisible(visible);
}

QRectF CMarker::verticalLineRect() const
{
    return verticalLine ? verticalLine->boundingRect() : QRectF();
}

QRectF CMarker::horizontalLineRect() const
{
    return horizontalLine ? horizontalLine->boundingRect() : QRectF();
}

void CMarker::setVisible(bool visible)
{
    bool changed = false;
    for (CMarkerLine *line : lines()) {
        if (line->isVisible() != visible) {
            line->setVisible(visible);
            changed = true;
        }
    }
    // Sent once however many lines changed; the value is read back, so it is true only when every
    // line is visible.
    if (changed)
        emit visibleChanged(isVisible());
}

void CMarker::update()
{
    if (!isVisible())
        return;
    // Without a series, the chart's first axes give the corners; if either axis is missing or of
    // another type, the lines stay where they are.
    const ChartAxes axes = m_series ? ChartAxes::ofSeries(m_series) : ChartAxes::ofChart(chart);
    if (!axes.complete())
        return;
    const QPointF anchorPos = chart->mapToPosition(m_anchor, m_series);
    const QPointF topLeftPos = chart->mapToPosition(axes.topLeft(), m_series);
    const QPointF bottomRightPos = chart->mapToPosition(axes.bottomRight(), m_series);
    for (CMarkerLine *line : lines()) {
        line->updateLine(anchorPos, topLeftPos, bottomRightPos);
        line->setPosition(anchorPos);
    }
}

void CMarker::changeVisible()
{
    // Outside a signal sender() is null and nothing changes; a series that is not a CLineSeries is
    // ignored too.
    auto *source = qobject_cast<CLineSeries *>(sender());
    if (source && source == m_series)
        setVisible(source->isVisible());
}
