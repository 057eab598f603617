/*
 * Handles mouse, keys and touch for one chart: it scrolls and zooms the axes in steps, shows a
 * callout and a marker at the hovered sample, and keeps at most two stored markers. The members
 * marker and verticalMarker are candidates that follow the hovering; storing one moves it into
 * m_storedMarkers and clears the pointer, so that the next hover creates another. Signals keep a
 * linked view in step, where each marker has a twin with the same time and number but no series.
 * Painting realigns the stored markers with the axes.
 */
#include "cchartview.h"

#include "ccallout.h"
#include "cchartmodel.h"
#include "chartaxes.h"
#include "citem.h"
#include "clineseries.h"
#include "cmarker.h"
#include "cmarkerline.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace QtCharts;

namespace {

const QColor MarkerColor(QStringLiteral("#707070"));
const int MaxKeptCallouts = 10;

QPoint rounded(const QPointF &pos)
{
    return QPoint(qRound(pos.x()), qRound(pos.y()));
}

QDateTime timeOf(double msecs)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs));
}

} // namespace

CChartView::CChartView(QChart *chart, QWidget *parent)
    : QChartView(chart, parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
    setAttribute(Qt::WA_MouseTracking, true);
    setBackgroundBrush(QBrush(Qt::white));
    callout = new CCallOut(chart);
    callout->setZValue(11);
    callout->hide();
}

CChartView::~CChartView()
{
    // The callouts are child items of the chart and are deleted with it, so the list is just
    // emptied.
    m_keptCallouts.clear();
    m_storedMarkers.clear();
}

// Links one direction only. The receiving slots do not emit these signals themselves, so a second
// call with the views swapped links both ways without an endless echo.
void CChartView::mirrorMarkers(CChartView *from, CChartView *to)
{
    connect(from, qOverload<bool, QPointF>(&CChartView::markerChanged), to, &CChartView::setVerticalMarker);
    connect(from, &CChartView::markerStored, to, &CChartView::storeVerticalMarker);
    // The signal carries the chart model's index; the sister looks the marker up by number.
    connect(from, &CChartView::markerRemoved, to,
            [to](QPointF point, int index, bool) { to->removeVerticalMarker(point, index + 1); });
    connect(from, &CChartView::markerMoved, to, &CChartView::moveVerticalMarker);
    connect(from, &CChartView::markerVisibleChanged, to, &CChartView::changeVerticalMarkerVisibility);
}

// --- step scrolling and zoom ---

void CChartView::scrollTime(int direction)
{
    if (!scrollXEnabled || !chart())
        return;
    const ChartAxes axes = ChartAxes::ofChart(chart());
    if (!axes.time)
        return;
    const qint64 min = axes.time->min().toMSecsSinceEpoch();
    const qint64 max = axes.time->max().toMSecsSinceEpoch();
    // A twentieth of the visible range: 72 minutes for a full day. Both ends move by the same
    // step, so the range keeps its length even where the step is shortened below.
    qint64 step = qAbs(max - min) / 20;
    // Towards earlier times a range that starts at or after time 0 stops there; older
    // records (1900 dates) lie before it and scroll on.
    if (direction < 0 && min >= 0 && min <= step)
        step = min;
    axes.time->setRange(timeOf(min + direction * step), timeOf(max + direction * step));
}

void CChartView::scrollLeft()
{
    scrollTime(-1);
}

void CChartView::scrollRight()
{
    scrollTime(1);
}

// The list is empty without a chart or with fewer than two vertical axes, and the callers' loops
// then do nothing.
QList<QValueAxis *> CChartView::stepValueAxes() const
{
    QList<QValueAxis *> result;
    const QList<QAbstractAxis *> vertical = chart() ? chart()->axes(Qt::Vertical) : QList<QAbstractAxis *>();
    // Value steps and zoom need both value axes; of them, each that is a value axis moves.
    if (vertical.size() < 2)
        return result;
    for (int i = 0; i < 2; ++i) {
        if (auto *axis = qobject_cast<QValueAxis *>(vertical.at(i)))
            result.append(axis);
    }
    return result;
}

void CChartView::scrollValueAxes(int direction)
{
    if (!scrollYEnabled)
        return;
    for (QValueAxis *axis : stepValueAxes()) {
        // An axis from 0 to 100 moves by 5, to 5 to 105 when scrolling up.
        const double step = qAbs(axis->max() - axis->min()) / 20;
        axis->setRange(axis->min() + direction * step, axis->max() + direction * step);
    }
}

void CChartView::scrollUp()
{
    scrollValueAxes(1);
}

void CChartView::scrollDown()
{
    scrollValueAxes(-1);
}

void CChartView::zoomValueAxes(double factor)
{
    if (!zoomYEnabled)
        return;
    // Scales about zero, not about the middle of the range: with factor 2, 10 to 50 becomes 20 to
    // 100. The zero line keeps its place, and a factor above 1 shows more values.
    for (QValueAxis *axis : stepValueAxes())
        axis->setRange(factor * axis->min(), factor * axis->max());
}

// --- events ---

bool CChartView::inPlotWindow(const QPoint &pos) const
{
    // Fixed margins in the view's pixels, with the right and lower limits excluded. In a view of
    // 400 x 300 this is x from 75 to 364 and y from 66 to 259.
    return pos.x() >= 75 && pos.x() < width() - 35 && pos.y() >= 66 && pos.y() < height() - 40;
}

// The area at the top of a marker's line by which it can be dragged. The callers compare it with
// mouse positions in the view, which relies on chart and view sharing one origin and scale;
// resizeEvent sets the scene rectangle to match.
QRectF CChartView::labelRect(const CMarker *stored) const
{
    const QPointF topLeft =
        chart()->mapToPosition(stored->anchor(), stored->series()) + stored->verticalLineRect().topLeft();
    return QRectF(topLeft, QSizeF(30, 20));
}

void CChartView::mousePressEvent(QMouseEvent *event)
{
    // Set by a right press in the plot or by a touch, and cleared by the next mouse release. Until
    // then presses and moves are ignored.
    if (gestureActive) {
        event->ignore();
        return;
    }
    const QPoint pos = rounded(event->localPos());
    if (event->button() == Qt::LeftButton) {
        const QList<CMarker *> snapshot = m_storedMarkers;
        for (CMarker *stored : snapshot) {
            if (!stored || !stored->isVisible())
                continue;
            // The cursor is part of the condition: mouseMoveEvent sets it over a label, so a drag
            // starts only where the pointer has already shown that it can.
            if (labelRect(stored).contains(pos) && cursor().shape() == Qt::SizeHorCursor) {
                dragMarker = stored;
                break;
            }
        }
    } else if (event->button() == Qt::RightButton) {
        // The null point means that no gesture has begun. It cannot be mistaken for a real start,
        // since the plot window begins at x = 75.
        pressPos = QPoint(0, 0);
        if (!mouseEnabled)
            return;
        if (inPlotWindow(pos)) {
            gestureActive = true;
            pressPos = pos;
        }
    }
    QChartView::mousePressEvent(event);
}

void CChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared ahead of the early returns below; otherwise the view would go on ignoring presses
    // and moves.
    gestureActive = false;
    if (event->button() == Qt::LeftButton) {
        if (dragMarker) {
            dragMarker = nullptr;
            if (cursor().shape() != Qt::ArrowCursor)
                setCursor(Qt::ArrowCursor);
        }
        // On success the list holds the marker, and the pointer must be cleared or the next hover
        // would move the stored one. On false the marker stays the candidate.
        if (marker && marker->isVisible() && storeMarker(marker)) {
            const QPointF anchor = marker->anchor();
            marker = nullptr;
            emit markerStored(anchor);
        }
        QChartView::mouseReleaseEvent(event);
    } else if (event->button() == Qt::RightButton) {
        // The base view never sees it: its right-click zoom-out does not take place.
        if (!mouseEnabled)
            return;
        const QPoint pos = rounded(event->localPos());
        if (!inPlotWindow(pos) || pressPos.isNull())
            return;
        // The longer direction decides, and one gesture makes one step however long it is. A drag
        // of 80 to the right and 30 up scrolls left, to earlier times, so the plot follows the
        // pointer. Equal distances, as in a click without movement, do nothing.
        const int dx = pos.x() - pressPos.x();
        const int dy = pos.y() - pressPos.y();
        if (qAbs(dx) > qAbs(dy)) {
            if (dx > 0)
                scrollLeft();
            else
                scrollRight();
        } else if (qAbs(dy) > qAbs(dx)) {
            if (dy > 0)
                scrollUp();
            else
                scrollDown();
        }
    } else {
        QChartView::mouseReleaseEvent(event);
    }
}

void CChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (gestureActive) {
        event->ignore();
        return;
    }
    const QPoint pos = rounded(event->localPos());
    if (!dragMarker) {
        const QList<CMarker *> snapshot = m_storedMarkers;
        for (CMarker *stored : snapshot) {
            if (!stored || !stored->isVisible())
                continue;
            if (labelRect(stored).contains(pos)) {
                setCursor(Qt::SizeHorCursor);
                // Stops at the first hit, since a miss on the next marker would set the arrow
                // cursor again.
                break;
            }
            if (cursor().shape() != Qt::ArrowCursor)
                setCursor(Qt::ArrowCursor);
        }
        QChartView::mouseMoveEvent(event);
        return;
    }

    QAbstractSeries *series = dragMarker->series();
    if (cursor().shape() != Qt::SizeHorCursor || !m_model || !series
        || !m_model->findChild<QObject *>(series->objectName())) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    const ChartAxes axes = ChartAxes::ofSeries(series);
    if (!axes.complete())
        return;
    // Only the time is taken from the pointer. The value comes from the nearest sample, which
    // keeps the marker on the curve while it is dragged.
    const QPointF value = chart()->mapToValue(chart()->mapFromScene(mapToScene(pos)));
    QDateTime time;
    double y = 0;
    if (nearestSample(series->objectName(), value.x(), &time, &y)) {
        const double x = time.toMSecsSinceEpoch();
        auto *line = qobject_cast<CLineSeries *>(series);
        // The curve is drawn shifted by the series' offset, which the model's values do not
        // contain: a sample of 20 with offset 5 is anchored at 25.
        const QPointF anchor(x, y + (line ? line->offset() : 0.0));
        const QPointF old = dragMarker->anchor();
        const QPointF topLeft = axes.topLeft();
        const QPointF bottomRight = axes.bottomRight();
        // In axis values the top left corner has the largest y, hence the reversed order for y.
        // Outside the visible ranges the marker stays where it was.
        if (topLeft.x() <= x && x <= bottomRight.x() && bottomRight.y() <= anchor.y() && anchor.y() <= topLeft.y()) {
            dragMarker->setPosition(anchor, topLeft, bottomRight);
            // The old anchor goes along because the linked view finds its twin by the old time and
            // the number.
            emit markerMoved(old, anchor, dragMarker->number());
        }
    }
    QChartView::mouseMoveEvent(event);
}

void CChartView::keyPressEvent(QKeyEvent *event)
{
    // With keys disabled the base view does not get the key either, so its own scrolling by arrow
    // keys is off too.
    if (!keysEnabled)
        return;
    switch (event->key()) {
    case Qt::Key_Left:
        scrollLeft();
        break;
    case Qt::Key_Right:
        scrollRight();
        break;
    case Qt::Key_Up:
        scrollUp();
        break;
    case Qt::Key_Down:
        scrollDown();
        break;
    case Qt::Key_PageUp:
        zoomValueAxes(2.0);
        break;
    case Qt::Key_PageDown:
        zoomValueAxes(0.5);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        break;
    }
}

void CChartView::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    updateMarkers();
}

void CChartView::resizeEvent(QResizeEvent *event)
{
    if (scene()) {
        scene()->setSceneRect(0, 0, event->size().width(), event->size().height());
        for (CCallOut *kept : qAsConst(m_keptCallouts)) {
            kept->hide();
            kept->updateGeometry();
            // The bounds include the tip, so a callout comes back only when balloon and anchor
            // both fit into the new scene.
            if (scene()->sceneRect().contains(kept->mapRectToScene(kept->boundingRect())))
                kept->show();
        }
    }
    QChartView::resizeEvent(event);
}

bool CChartView::viewportEvent(QEvent *event)
{
    // Mouse events that accompany the touch are then ignored by the handlers above.
    if (event->type() == QEvent::TouchBegin)
        gestureActive = true;
    return QGraphicsView::viewportEvent(event);
}

// --- tooltip ---

CLineSeries *CChartView::hoveredSeries() const
{
    // sender() is set only while a slot runs for a signal, so tooltip and setMarker have to be
    // connected directly to the series' signal. Called in another way they find no series and act
    // as if nothing were hovered.
    auto *series = qobject_cast<CLineSeries *>(sender());
    if (!series || !m_model || !m_model->findChild<QObject *>(series->objectName()))
        return nullptr;
    return series;
}

// Looks up the time next to t, then its row, then the item's value in that row. False means that
// no time was found, and value is left untouched. A sample that is missing or not a number still
// gives true, with the value 0.
bool CChartView::nearestSample(const QString &item, double t, QDateTime *time, double *value) const
{
    const QString timeColumn = QString::fromLatin1(CItemTexts::AxisXDataName);
    *time = m_model->nextTo(timeColumn, QVariant(timeOf(t))).toDateTime();
    if (!time->isValid())
        return false;
    const int index = m_model->indexOfValue(timeColumn, QVariant(*time));
    const QVariant sample = m_model->valueAtIndex(item, index);
    bool ok = false;
    const double number = sample.isValid() ? sample.toDouble(&ok) : 0;
    *value = ok ? number : 0;
    return true;
}

// Without a sample the hovered point itself is returned and time is invalid, which the tooltip
// shows as an empty text.
QPointF CChartView::hoveredSample(const QString &item, QPointF point, QDateTime *time) const
{
    double value = 0;
    if (!nearestSample(item, point.x(), time, &value))
        return point;
    return QPointF(time->toMSecsSinceEpoch(), value);
}

void CChartView::tooltip(QPointF point, bool state)
{
    // Hidden first, so that an early return leaves no callout of an earlier sample on the chart.
    callout->hide();
    CLineSeries *series = state ? hoveredSeries() : nullptr;
    if (!series)
        return;
    QDateTime time;
    const QPointF sample = hoveredSample(series->objectName(), point, &time);
    const double x = sample.x();
    const double y = sample.y();
    const QString timeText = time.isValid() ? time.toString(CItem::dateTimeFormat(true)) : QString();
    const QString valueText = QString::number(y, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // The offset counts for the position alone; the text shows the sample's own value. The series
    // is passed so that its axes are used for the mapping.
    const QPointF anchor = chart()->mapToPosition(QPointF(x, y + series->offset()), series);
    // One call with all the arguments replaces the places in a single pass, so a "%2" inside a
    // series name is left as it is.
    callout->setText(QStringLiteral("%1 \nX: %2 %3 \nY: %4 %5")
                         .arg(series->name(), timeText, tr("sec"), valueText, series->unit()));
    callout->setAnchor(anchor);
    callout->updateGeometry();
    callout->show();
}

void CChartView::keepCallout()
{
    m_keptCallouts.append(callout);
    if (m_keptCallouts.size() > MaxKeptCallouts) {
        // When the eleventh callout is kept, the first hidden one is dropped, or the oldest if all
        // are visible.
        auto hidden = std::find_if(m_keptCallouts.begin(), m_keptCallouts.end(),
                                   [](CCallOut *kept) { return !kept->isVisible(); });
        CCallOut *dropped = hidden != m_keptCallouts.end() ? *hidden : m_keptCallouts.first();
        m_keptCallouts.removeOne(dropped);
        delete dropped;
    }
    // tooltip uses the pointer without a check, so a fresh callout has to take the place of the
    // kept one at once.
    callout = new CCallOut(chart());
    callout->setZValue(11);
    callout->hide();
}

// --- markers ---

void CChartView::createMarker()
{
    marker = new CMarker(chart(), 1, this);
    marker->setBrush(QBrush(MarkerColor));
    marker->hide();
}

void CChartView::createVerticalMarker()
{
    verticalMarker = new CMarker(chart(), 1, this);
    verticalMarker->setBrush(QBrush(MarkerColor));
    verticalMarker->hide();
}

int CChartView::lowestFreeNumber() const
{
    // With only number 2 stored the result is 1; with 1 and 2 stored it is 3.
    int number = 1;
    while (std::any_of(m_storedMarkers.begin(), m_storedMarkers.end(),
                       [number](const CMarker *stored) { return stored && stored->number() == number; }))
        ++number;
    return number;
}

void CChartView::setMarker(QPointF point, bool state)
{
    if (!marker)
        createMarker();
    marker->hide();
    CLineSeries *series = state ? hoveredSeries() : nullptr;
    if (!series || !chart()) {
        // Tells a linked view to hide its candidate as well.
        emit markerChanged(false, QPointF(0, 0));
        return;
    }
    const ChartAxes axes = ChartAxes::ofSeries(series);
    if (!axes.complete())
        return;
    QDateTime time;
    const QPointF sample = hoveredSample(series->objectName(), point, &time);
    const double x = sample.x();
    const double y = sample.y();
    const QPointF anchor(x, y + series->offset());
    marker->setSeries(series);
    marker->setPosition(anchor, axes.topLeft(), axes.bottomRight());
    marker->show();
    emit markerChanged(true, anchor);
}

void CChartView::setVerticalMarker(bool state, QPointF anchor)
{
    if (!verticalMarker)
        createVerticalMarker();
    verticalMarker->hide();
    if (!state || !chart())
        return;
    const ChartAxes axes = ChartAxes::ofChart(chart());
    if (!axes.complete())
        return;
    // Only the time is taken over. The value scales of two linked charts need not agree, so the
    // line is anchored at the top of this chart's own value axis.
    verticalMarker->setPosition(QPointF(anchor.x(), axes.value->max()), axes.topLeft(), axes.bottomRight());
    verticalMarker->show();
}

bool CChartView::storeMarker(CMarker *newMarker)
{
    if (!newMarker)
        return false;
    // removeMarker changes m_storedMarkers, so the loop runs over a copy.
    const QList<CMarker *> snapshot = m_storedMarkers;
    for (CMarker *stored : snapshot) {
        // Storing at the anchor of a stored marker takes that one away instead, and false tells
        // the caller that nothing was added.
        if (stored && stored->anchor() == newMarker->anchor() && removeMarker(stored))
            return false;
    }
    // The lowest free number, so that a removed "M 1" is stored again as "M 1".
    const int number = lowestFreeNumber();
    m_storedMarkers.append(newMarker);
    newMarker->setBrush(QBrush(MarkerColor));
    newMarker->setNumber(number);
    newMarker->setLabelVisible(true);
    connect(newMarker, &CMarker::visibleChanged, this, &CChartView::markerVisChanged);
    connect(newMarker, &CMarker::anchorChanged, this, qOverload<QPointF, int, bool>(&CChartView::markerChanged));
    // With 1 and 2 stored, the new marker first gets 3, then takes number 1 and the brush of the
    // oldest, which is removed. The linked view drops its own number 1 on that signal before it
    // hears of the new marker, so its lowest free number is 1 too.
    while (m_storedMarkers.size() > 2) {
        CMarker *oldest = m_storedMarkers.first();
        newMarker->setNumber(oldest->number());
        newMarker->setBrush(oldest->brush());
        removeMarker(oldest);
    }
    emit markerChanged(newMarker->anchor(), newMarker->number() - 1, false);
    return true;
}

void CChartView::storeVerticalMarker(QPointF point)
{
    if (!verticalMarker)
        createVerticalMarker();
    // The candidate has normally followed the hovering already; this moves it when it was just
    // created or stands at another time.
    if (point.x() != verticalMarker->anchor().x())
        setVerticalMarker(true, point);
    const int number = lowestFreeNumber();
    m_storedMarkers.append(verticalMarker);
    verticalMarker->setBrush(QBrush(MarkerColor));
    verticalMarker->setNumber(number);
    verticalMarker->setLabelVisible(true);
    while (m_storedMarkers.size() > 2) {
        CMarker *oldest = m_storedMarkers.first();
        verticalMarker->setNumber(oldest->number());
        verticalMarker->setBrush(oldest->brush());
        // The new marker already has the same number, but the search starts at the front of the
        // list and so meets the oldest first.
        removeVerticalMarker(oldest->anchor(), oldest->number());
    }
    verticalMarker = nullptr;
}

bool CChartView::removeMarker(CMarker *stored)
{
    if (!stored || !m_storedMarkers.contains(stored))
        return false;
    // Taken off the list before the signal, so that receivers see the list without it, and deleted
    // after the signal, which still reads its anchor and number.
    m_storedMarkers.removeAll(stored);
    stored->hide();
    emit markerRemoved(stored->anchor(), stored->number() - 1, true);
    // A drag may be under way, and mouseMoveEvent would go on using the deleted marker.
    if (dragMarker == stored)
        dragMarker = nullptr;
    delete stored;
    return true;
}

// Compares time and number but not the value, since a twin stands at the top of its own axis. It
// emits no markerRemoved, unlike removeMarker.
void CChartView::removeVerticalMarker(QPointF point, int number)
{
    const QList<CMarker *> snapshot = m_storedMarkers;
    for (CMarker *stored : snapshot) {
        if (stored && stored->anchor().x() == point.x() && stored->number() == number) {
            m_storedMarkers.removeAll(stored);
            stored->hide();
            if (dragMarker == stored)
                dragMarker = nullptr;
            delete stored;
            return;
        }
    }
}

void CChartView::moveVerticalMarker(QPointF old, QPointF point, int number)
{
    for (CMarker *stored : qAsConst(m_storedMarkers)) {
        if (stored && stored->anchor().x() == old.x() && stored->number() == number) {
            const ChartAxes axes = chart() ? ChartAxes::ofChart(chart()) : ChartAxes();
            if (axes.complete())
                stored->setPosition(QPointF(point.x(), axes.value->max()), axes.topLeft(), axes.bottomRight());
            return;
        }
    }
}

void CChartView::changeVerticalMarkerVisibility(bool visible, QPointF anchor, int number)
{
    for (CMarker *stored : qAsConst(m_storedMarkers)) {
        if (stored && stored->anchor().x() == anchor.x() && stored->number() == number) {
            // Setting only a differing state keeps a visibility change from travelling back and
            // forth between linked views.
            if (stored->isVisible() != visible)
                stored->setVisible(visible);
            return;
        }
    }
}

// Goes through removeMarker, so each removal is announced and a linked view drops its twins as
// well.
void CChartView::removeAllMarker()
{
    const QList<CMarker *> snapshot = m_storedMarkers;
    for (CMarker *stored : snapshot)
        removeMarker(stored);
}

// Deletes candidates and stored markers without announcing the removal, so a linked view needs a
// reset of its own.
void CChartView::resetMarkers()
{
    for (CMarker **single : {&marker, &verticalMarker}) {
        if (*single) {
            (*single)->hide();
            delete *single;
            *single = nullptr;
        }
    }
    const QList<CMarker *> snapshot = m_storedMarkers;
    for (CMarker *stored : snapshot) {
        if (!stored)
            continue;
        m_storedMarkers.removeAll(stored);
        stored->hide();
        delete stored;
    }
    m_storedMarkers.clear();
    dragMarker = nullptr;
}

void CChartView::markerVisChanged(bool visible)
{
    // Like hoveredSeries, this needs a direct connection from the marker's signal to know which
    // marker changed.
    if (auto *source = qobject_cast<CMarker *>(sender()))
        emit markerVisibleChanged(visible, source->anchor(), source->number());
}

// Called after each paint, so stored markers follow any scroll, zoom or resize that repaints the
// view.
void CChartView::updateMarkers()
{
    if (m_storedMarkers.isEmpty() || !scene() || !chart())
        return;
    const QList<CMarker *> snapshot = m_storedMarkers;
    for (CMarker *stored : snapshot) {
        if (!stored)
            continue;
        // A marker stored here follows the axes of its series; a twin has no series and follows
        // the chart's.
        const ChartAxes axes = stored->series() ? ChartAxes::ofSeries(stored->series()) : ChartAxes::ofChart(chart());
        if (!axes.complete())
            return;
        const QPointF topLeft = axes.topLeft();
        const QPointF bottomRight = axes.bottomRight();
        const QPointF a(stored->anchor().x(), axes.value->max());
        // After a zoom or scroll of the values the top of the axis has moved, and the anchor is
        // put back there.
        if (stored->anchor().y() != axes.value->max())
            stored->setPosition(a, topLeft, bottomRight);
        const QPointF aPos = chart()->mapToPosition(a, stored->series());
        const QPointF topLeftPos = chart()->mapToPosition(topLeft, stored->series());
        const QPointF bottomRightPos = chart()->mapToPosition(bottomRight, stored->series());
        // Compared in pixels, where y grows downwards. A marker whose time has been scrolled out
        // of the plot is hidden but stays stored.
        if (aPos.x() < topLeftPos.x() || aPos.x() > bottomRightPos.x() || aPos.y() < topLeftPos.y()
            || aPos.y() > bottomRightPos.y()) {
            stored->hide();
        } else {
            stored->update();
            // Shown again once back in the plot, unless its series is hidden. A twin has no series
            // and waits for changeVerticalMarkerVisibility instead.
            if (stored->series() && stored->series()->isVisible() && !stored->isVisible())
                stored->show();
        }
    }
}
