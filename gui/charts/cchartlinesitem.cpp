#include "cchartlinesitem.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QPainter>
#include <QPen>
#include <QVector>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

using namespace QtCharts;

namespace {

// Just above the lines (Qt Charts stacks them at 4) and below the legend at 5.
constexpr qreal LinesZValue = 4.5;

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
    for (int i = 0; i < source.size(); ++i)
        (*points)[i] = QPointF((source.at(i).x() - minX) * deltaX, (source.at(i).y() - minY) * -deltaY + size.height());
    return true;
}

// The pixels lines may cover: the plot's and a row and column beyond, where a line along the
// right or bottom edge of the plot falls.
QRect linePixels(const QRectF &plot)
{
    return plot.toAlignedRect().adjusted(0, 0, 1, 1);
}

// Cuts the segment to the rectangle [0, width] x [0, height]; false when none of it is inside.
bool clipSegment(QPointF *a, QPointF *b, double width, double height)
{
    const QPointF start = *a;
    const QPointF delta = *b - *a;
    const double p[4] = {-delta.x(), delta.x(), -delta.y(), delta.y()};
    const double q[4] = {start.x(), width - start.x(), start.y(), height - start.y()};
    double from = 0;
    double to = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            from = std::max(from, r);
        else
            to = std::min(to, r);
        if (from > to)
            return false;
    }
    *a = start + from * delta;
    *b = start + to * delta;
    return true;
}

// Sets the pixels of a one-pixel line from a to b, one per step along its longer extent. The
// raster engine blends such a line pixel by pixel, too slowly for lines that run up and down
// each pixel column of a day's plot.
void drawSegment(QVector<quint32> *numbers, int width, int height, QPointF a, QPointF b, quint32 number)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())
        || !clipSegment(&a, &b, width, height))
        return;
    const QPointF delta = b - a;
    const int steps = int(std::ceil(std::max(std::abs(delta.x()), std::abs(delta.y()))));
    const QPointF step = steps > 0 ? delta / steps : QPointF();
    quint32 *pixels = numbers->data();
    QPointF at = a;
    for (int i = 0; i <= steps; ++i, at += step) {
        const int x = int(at.x());
        const int y = int(at.y());
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[y * width + x] = number;
    }
}

} // namespace

CChartLinesItem::CChartLinesItem(QChart *chart)
    : QGraphicsObject(chart)
    , m_chart(chart)
{
    setZValue(LinesZValue);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    connect(chart, &QChart::plotAreaChanged, this, &CChartLinesItem::plotAreaChanged);
    for (QAbstractAxis *axis : chart->axes()) {
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &CChartLinesItem::refresh);
        else if (auto *times = qobject_cast<QDateTimeAxis *>(axis))
            connect(times, &QDateTimeAxis::rangeChanged, this, &CChartLinesItem::refresh);
    }
    m_plot = chart->plotArea();
}

void CChartLinesItem::track(QXYSeries *line)
{
    QPen pen = line->pen();
    pen.setStyle(Qt::NoPen);
    line->setPen(pen);
    m_tracked.insert(line);
    connect(line, &QObject::destroyed, this, [this](QObject *gone) { m_tracked.remove(gone); });
    connect(line, &QXYSeries::pointsReplaced, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::pointReplaced, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::pointAdded, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::pointRemoved, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::pointsRemoved, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::penChanged, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::colorChanged, this, &CChartLinesItem::refresh);
    connect(line, &QXYSeries::visibleChanged, this, &CChartLinesItem::refresh);
}

void CChartLinesItem::refresh()
{
    m_stale = true;
    update();
}

void CChartLinesItem::plotAreaChanged()
{
    prepareGeometryChange();
    m_plot = m_chart ? m_chart->plotArea() : QRectF();
    refresh();
}

QRectF CChartLinesItem::boundingRect() const
{
    return QRectF(linePixels(m_plot));
}

void CChartLinesItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_stale)
        render();
    if (!m_picture.isNull())
        painter->drawImage(m_origin, m_picture);
}

void CChartLinesItem::render()
{
    m_stale = false;
    m_picture = QImage();
    if (!m_chart || m_plot.isEmpty())
        return;
    const QRect pixels = linePixels(m_plot);
    m_origin = pixels.topLeft();
    // Each line in turn, one pixel wide, as its number: a later line covers an earlier one as
    // on the chart.
    const int width = pixels.width();
    const int height = pixels.height();
    QVector<quint32> numbers(width * height, 0);
    QVector<QRgb> colours{0};
    const QPointF shift = m_plot.topLeft() - QPointF(m_origin);
    QPolygonF points;
    for (QAbstractSeries *series : m_chart->series()) {
        auto *line = qobject_cast<QXYSeries *>(series);
        if (!line || !m_tracked.contains(line) || !line->isVisible() || line->count() < 2
            || !plotPoints(line, m_plot.size(), &points))
            continue;
        colours.append(qPremultiply(line->color().rgba()));
        const auto number = quint32(colours.size() - 1);
        for (int i = 1; i < points.size(); ++i)
            drawSegment(&numbers, width, height, points.at(i - 1) + shift, points.at(i) + shift, number);
    }
    if (colours.size() == 1)
        return;
    // A pixel shows the latest line drawn on it or on its neighbour to the right, below or below
    // right: each line two pixels wide about where a two-pixel pen would lay it, later lines over
    // earlier ones.
    m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const quint32 *row = numbers.constData() + y * width;
        const quint32 *below = y + 1 < height ? row + width : nullptr;
        auto *out = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool right = x + 1 < width;
            quint32 number = row[x];
            if (right)
                number = std::max(number, row[x + 1]);
            if (below) {
                number = std::max(number, below[x]);
                if (right)
                    number = std::max(number, below[x + 1]);
            }
            out[x] = colours.at(int(number));
        }
    }
}
