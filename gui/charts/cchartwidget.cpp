/*
 * Draws the items of a chart model as lines over a time axis and two value axes. For each charted
 * item adoptModel builds a chain of thinned window model, mapper and line; attachSeries and
 * detachSeries link that chain and move the line in and out of the chart. The range members hold
 * the truth: a change from an axis, the model or a caller goes through a setter that stores it,
 * applies it to the axis and emits it, and for time also selects the samples anew. New data enters
 * through updateChart; resetChart parks the shown lines until then.
 */
#include "cchartwidget.h"

#include "cchart.h"
#include "cchartlegend.h"
#include "cchartlinesitem.h"
#include "cchartmodel.h"
#include "cchartsampletimes.h"
#include "cchartview.h"
#include "citem.h"
#include "clineseries.h"
#include "cmarker.h"
#include "cthinnedseriesmodel.h"
#include "pagesettings.h"
#include "ui_cscrollwidget.h"

#include <QDateTimeAxis>
#include <QEvent>
#include <QFontMetrics>
#include <QLegend>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVXYModelMapper>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace QtCharts;

namespace {

// One minute: the time range before any data, and the one autoScale gives a lone sample.
constexpr qint64 DefaultWindowMs = 60000;
// Pixel columns assumed while the plot has no size yet.
constexpr int FallbackColumns = 2000;
// 0.1 in single precision, as the value range's least height.
const double LeastHeight = double(0.1f);
// Room between two time labels, and what Qt Charts keeps around a label's text.
constexpr int LabelGap = 24;
// What Qt Charts keeps free around a value label (padding above and below, the text item's
// margins); a label with less height than this and its text is cut to "...".
constexpr int ValueLabelFrame = 14;

// Object name of the item that holds the times. adoptModel looks up the x column with it and keeps
// that item from becoming a line.
QString timeName()
{
    return QString::fromLatin1(CItemTexts::AxisXDataName);
}

// Relies on the order of the enumerators in CItem: each range takes in every type between its two
// ends, so a type inserted there counts as analog too.
bool isAnalog(int type)
{
    return (type >= CItem::TYPE_INT16_T && type <= CItem::TYPE_REAL)
           || (type >= CItem::TYPE_BIT8_T && type <= CItem::TYPE_BIT32_T);
}

// Null without a horizontal axis or when the first one is no date-time axis; callers check for it.
QDateTimeAxis *timeAxisOf(const QChart *chart)
{
    const QList<QAbstractAxis *> axes = chart->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QDateTimeAxis *>(axes.first());
}

// An index without an axis gives null, where QList::at would assert, so an axis number from an
// item can be passed in unchecked.
QAbstractAxis *verticalAxis(const QChart *chart, int index)
{
    const QList<QAbstractAxis *> axes = chart->axes(Qt::Vertical);
    return index >= 0 && index < axes.size() ? axes.at(index) : nullptr;
}

QDateTime timeOf(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

// An invalid time becomes 0, which can't be told from the epoch itself; where the difference
// matters, ask isValid first.
qint64 msecsOf(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// The largest number of ticks up to wanted that the given number fits; where it can, one
// that keeps every tick of the wanted ones, so the labels stay round numbers.
int fittingTicks(int wanted, int fitting)
{
    if (wanted <= fitting)
        return wanted;
    // A count of ticks has one interval less, so ticks stay on wanted positions when ticks - 1
    // divides wanted - 1. With 11 wanted and room for 8, the counts 8 and 7 fail (10 % 7, 10 % 6)
    // and 6 is taken: every second tick stays.
    for (int ticks = fitting; ticks >= 3; --ticks) {
        if ((wanted - 1) % (ticks - 1) == 0)
            return ticks;
    }
    // No divisor fits, as with 8 wanted and room for 5: the 5 are used and the labels change. At
    // least both ends of the axis are kept, even with room for none.
    return qMax(2, fitting);
}

// The decimal comma of every other number the program shows, without digit grouping.
QLocale chartLocale()
{
    QLocale locale(QLocale::German, QLocale::Germany);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Whole tens of the range plus one, as an axis of 6 to 11 ticks shows them.
int tickCount(double min, double max)
{
    // Fractions drop out twice: 0 to 87.9 gives 87, then 8 tens, so 9 ticks. 0 to 30 would give 4
    // and is raised to 6; 0 to 250 would give 26 and is lowered to 11.
    const double tens = std::trunc(std::trunc(max - min) / 10);
    // Bounded while still a double, so that a huge range can't overflow the int.
    return int(qBound(6.0, tens + 1, 11.0));
}

} // namespace

CChartWidget::CChartWidget(QWidget *parent)
    : CBaseWidget(parent)
    , form(new Ui::CScrollWidget)
{
    form->setupUi(this);
    m_xMin = QDateTime::currentDateTime();
    m_xMax = m_xMin.addMSecs(DefaultWindowMs);

    auto *timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(CItem::dateTimeFormat(false));
    timeAxis->setMinorGridLineVisible(true);
    timeAxis->setLabelsEditable(true);
    // The setter applies the range to the axis again, which may emit once more; its comparison
    // with the stored range ends that circle. The value axes below work the same way.
    connect(timeAxis, &QDateTimeAxis::rangeChanged, this, &CChartWidget::setAxisXRange);
    auto *y1 = new QValueAxis;
    auto *y2 = new QValueAxis;
    for (QValueAxis *axis : {y1, y2}) {
        axis->setMinorTickCount(4);
        axis->setMinorGridLineVisible(true);
        axis->setLabelsEditable(true);
    }
    connect(y1, &QValueAxis::rangeChanged, this, &CChartWidget::setAxisY1Range);
    connect(y2, &QValueAxis::rangeChanged, this, &CChartWidget::setAxisY2Range);

    m_chart = new CChart(nullptr);
    m_chart->setLocale(chartLocale());
    m_chart->setLocalizeNumbers(true);
    m_chart->addAxis(timeAxis, Qt::AlignBottom);
    // Left before right: the axis number of an item, 0 or 1, is used as index into the vertical
    // axes in the order they are added here.
    m_chart->addAxis(y1, Qt::AlignLeft);
    m_chart->addAxis(y2, Qt::AlignRight);
    m_lines = new CChartLinesItem(m_chart);
    // The chart's own legend keeps one row and cuts every label to fit it; the widget above
    // the chart wraps its entries instead.
    m_chart->legend()->hide();
    m_legend = new CChartLegend(this);
    m_legend->hide();
    form->horizontalLayout->addWidget(m_legend);

    // The view takes ownership of the chart, so the chart lives as long as the view does.
    m_chartView = new CChartView(m_chart, this);
    connect(m_chartView, qOverload<bool, QPointF>(&CChartView::markerChanged), this,
            qOverload<bool, QPointF>(&CChartWidget::markerChanged));
    connect(m_chartView, &CChartView::markerStored, this, &CChartWidget::markerStored);
    // The view counts from 0 for the chart model; between two charts markers go by number.
    connect(m_chartView, &CChartView::markerRemoved, this,
            [this](QPointF anchor, int index, bool) { emit markerRemoved(anchor, index + 1); });
    connect(m_chartView, &CChartView::markerMoved, this, &CChartWidget::markerMoved);
    connect(m_chartView, &CChartView::markerVisibleChanged, this, &CChartWidget::markerVisibleChanged);
    connect(form->scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CChartWidget::scrolled);
    connect(m_chart, &QChart::plotAreaChanged, this, &CChartWidget::plotAreaChanged);
    form->gridLayout_content->addWidget(m_chartView);
}

CChartWidget::~CChartWidget()
{
    delete form;
    // A mapper keeps the address of a line it no longer feeds: it goes first. Lines outside the
    // chart have no owner but this widget.
    const QList<QVXYModelMapper *> mappers = m_seriesByMapper.keys();
    // Taken before the map is cleared, which is the only way to reach lines outside the chart.
    const QList<CLineSeries *> lines = m_seriesByMapper.values();
    qDeleteAll(mappers);
    m_seriesByMapper.clear();
    // addSeries gives a line to the chart and removeSeries gives it back, so membership decides
    // who deletes it. The chart is still alive here, since child widgets go only after this body.
    const QList<QAbstractSeries *> inChart = m_chart->series();
    for (CLineSeries *line : lines) {
        if (!inChart.contains(line))
            delete line;
    }
}

// --- model and lines ---

void CChartWidget::setModel(QAbstractItemModel *model)
{
    // Only builds the lines; they enter the chart through attachSeries. The stored ranges are
    // applied directly because the setters would return early on unchanged values.
    adoptModel(model, isAnalog, false);
    applyAxisXRange();
    applyAxisY1Range();
    applyAxisY2Range();
}

// Returns the new pairs in the order of the model's object names and leaves it to the caller to
// attach them. The function charted picks the items by type. A null model, or one of another
// class, leaves m_model null and gives an empty list.
QList<QPair<CItem *, CLineSeries *>> CChartWidget::adoptModel(QAbstractItemModel *model, bool (*charted)(int),
                                                             bool digital)
{
    QList<QPair<CItem *, CLineSeries *>> built;
    m_model = dynamic_cast<CChartModel *>(model);
    m_chartView->setModel(m_model);
    if (!m_model)
        return built;
    // One object with the sample times serves the windows of all lines; selectSamples passes it to
    // each.
    m_times = new CChartSampleTimes(m_model, this);
    const int xColumn = m_model->indexOf(timeName());
    for (const QString &name : m_model->objectNames()) {
        if (name == timeName())
            continue;
        const int yColumn = m_model->indexOf(name);
        CItem *item = itemOf(name);
        if (!item || !charted(item->type()))
            continue;
        // Without a parent, because ownership changes each time the line enters or leaves the
        // chart.
        auto *line = new CLineSeries(nullptr);
        line->setObjectName(item->objectName());
        line->setName(item->extendedCaption());
        line->setUnit(item->unit());
        if (item->color().isValid())
            line->setColor(item->color());
        line->setVisible(item->isChartVisible());

        // The mapper reads this thinned window instead of the model, yet with the model's own
        // column numbers.
        auto *window = new CThinnedSeriesModel(m_model, xColumn, yColumn, this);
        auto *mapper = new QVXYModelMapper(this);
        mapper->setXColumn(xColumn);
        mapper->setYColumn(yColumn);
        mapper->setModel(window);
        // From here the mapper stands for the line: m_windows and m_linked use the same key. It
        // has no series yet, so it fills nothing until attachSeries links it.
        m_seriesByMapper.insert(mapper, line);
        m_windows.insert(mapper, window);

        connect(item, &CItem::colorChanged, this, &CChartWidget::setSeriesColor);
        connect(item, &CItem::chartVisibleChanged, this, &CChartWidget::setSeriesVisibility);
        // In a digital chart a line doesn't follow later changes of its item's axis.
        if (!digital)
            connect(item, &CItem::yAxisChanged, this, &CChartWidget::updateSeriesAxis);
        m_lines->track(line);
        connect(line, &CLineSeries::hovered, m_chartView, &CChartView::tooltip);
        connect(line, &CLineSeries::hovered, m_chartView, &CChartView::setMarker);
        built.append({item, line});
    }
    connect(m_model, &CChartModel::offlineAxisXRangeChanged, this, &CChartWidget::setAxisXRange);
    connect(m_model, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), this,
            &CChartWidget::updateChart);
    connect(m_model, &CChartModel::dataReseted, this, &CChartWidget::resetChart);
    connect(m_chartView, qOverload<QPointF, int, bool>(&CChartView::markerChanged), m_model,
            &CChartModel::setMarkerData);
    connect(m_chartView, &CChartView::markerRemoved, m_model, &CChartModel::setMarkerData);
    return built;
}

// Items are looked up among the model's children at any depth, by object name.
CItem *CChartWidget::itemOf(const QString &name) const
{
    return m_model ? m_model->findChild<CItem *>(name, Qt::FindChildrenRecursively) : nullptr;
}

// Compares with the object name that adoptModel copied from the item. Null for an item that isn't
// charted, which attachSeries and detachSeries accept.
CLineSeries *CChartWidget::series(const QString &name) const
{
    for (CLineSeries *line : m_seriesByMapper) {
        if (line->objectName() == name)
            return line;
    }
    return nullptr;
}

// Works only in a slot that an item's signal has called: on a direct call sender() is null, and so
// is the result. The item is handed out even when it has no line.
CLineSeries *CChartWidget::senderSeries(CItem **item) const
{
    auto *source = qobject_cast<CItem *>(sender());
    if (item)
        *item = source;
    return source ? series(source->objectName()) : nullptr;
}

// Searches the map by value. The const_cast only meets the map's value type; the line isn't
// changed.
QVXYModelMapper *CChartWidget::mapperOf(const CLineSeries *line) const
{
    return m_seriesByMapper.key(const_cast<CLineSeries *>(line), nullptr);
}

// Asks the lines' own flag, not their place in the chart: a line that resetChart has parked still
// counts as visible.
bool CChartWidget::anySeriesVisible() const
{
    return std::any_of(m_seriesByMapper.cbegin(), m_seriesByMapper.cend(),
                       [](const CLineSeries *line) { return line->isVisible(); });
}

// Each step is skipped where it's already done, so a line may be attached again. Silent leaves out
// seriesAdded, for lines that return after a reset.
void CChartWidget::attachSeries(CLineSeries *line, bool silent)
{
    if (!line)
        return;
    QVXYModelMapper *mapper = mapperOf(line);
    if (mapper && !m_linked.contains(mapper)) {
        // Filled while outside the chart: one pass over the points, not one per point.
        selectSamples(mapper);
        mapper->setSeries(line);
        m_linked.insert(mapper);
    }
    if (!m_chart->series().contains(line)) {
        // The line must be in the chart before it can take an axis.
        m_chart->addSeries(line);
        // removeSeries takes the axes off a line, so a returning line gets the value axis that the
        // model names for it now.
        if (line->attachedAxes().isEmpty()) {
            if (QDateTimeAxis *time = timeAxisOf(m_chart))
                line->attachAxis(time);
            if (QAbstractAxis *value = verticalAxis(m_chart, m_model ? m_model->axisY(line->objectName()) : 0))
                line->attachAxis(value);
        }
    }
    m_lines->refresh();
    updateLegend();
    if (!silent)
        emit seriesAdded(line->objectName());
}

// The legend names a line by its caption alone, which the lines of one group tell apart
// where the full names all start with the group; a caption that two lines share keeps the
// full name. The full name shows on hovering.
void CChartWidget::updateLegend()
{
    const QList<QAbstractSeries *> lines = m_chart->series();
    QStringList captions;
    for (QAbstractSeries *line : lines) {
        const CItem *item = itemOf(line->objectName());
        // One entry for every series, also for one the loop below skips, so that an index means
        // the same line in both lists.
        captions << (item ? item->caption() : line->name());
    }
    QList<CChartLegend::Entry> entries;
    for (int index = 0; index < lines.size(); ++index) {
        auto *line = qobject_cast<CLineSeries *>(lines.at(index));
        if (!line)
            continue;
        // Two lines with the caption "Speed" both show their full names, while a single "Torque"
        // keeps its caption.
        const QString label = captions.count(captions.at(index)) > 1 ? line->name() : captions.at(index);
        entries.append({label, line->name(), line->color()});
    }
    m_legend->setEntries(entries);
    // Other entries may wrap into fewer rows, so the least height may shrink here.
    fitLeastHeight(true);
}

// A height of 0 or less turns the rule off: fitLeastHeight then leaves the minimum height as it
// is.
void CChartWidget::setLeastHeight(int height)
{
    m_leastHeight = height;
    fitLeastHeight(true);
}

// On a resize the least height only grows: a page scroll bar that comes and goes with it
// would change the width and the legend's rows back and forth.
void CChartWidget::fitLeastHeight(bool mayShrink)
{
    if (m_leastHeight <= 0)
        return;
    const QMargins margins = form->gridLayout->contentsMargins();
    const int legendWidth = width() - margins.left() - margins.right();
    // Only what the legend needs beyond its minimum hint is added. With a least height of 300, a
    // hint of 20 and 60 needed at this width, the widget asks for 340.
    const int rows = m_legend->isHidden() ? 0
                                          : m_legend->heightForWidth(legendWidth) - m_legend->minimumSizeHint().height();
    const int least = m_leastHeight + qMax(0, rows);
    if (least > minimumHeight() || (mayShrink && least != minimumHeight()))
        setMinimumHeight(least);
}

void CChartWidget::resizeEvent(QResizeEvent *event)
{
    CBaseWidget::resizeEvent(event);
    fitLeastHeight(false);
}

// The line is kept, with its mapper and window, for the next attachSeries; only the chart and the
// mapper let go of it.
void CChartWidget::detachSeries(CLineSeries *line, bool silent)
{
    if (!line)
        return;
    if (m_chart->series().contains(line))
        m_chart->removeSeries(line);
    QVXYModelMapper *mapper = mapperOf(line);
    if (mapper && m_linked.contains(mapper)) {
        // Without a series the mapper writes no more points, and refreshSeries skips it. The
        // samples are selected anew when it's linked again.
        mapper->setSeries(nullptr);
        m_linked.remove(mapper);
    }
    m_lines->refresh();
    updateLegend();
    if (!silent)
        emit seriesRemoved(line->objectName());
}

void CChartWidget::setSeriesVisibility(bool state)
{
    CLineSeries *line = senderSeries();
    if (!line)
        return;
    // A hidden line also leaves the chart, so it costs no refilling. The flag stays with the line
    // and tells anySeriesVisible which lines count.
    line->setVisible(state);
    if (state)
        attachSeries(line, false);
    else
        detachSeries(line, false);
}

void CChartWidget::setSeriesColor(QColor color)
{
    CLineSeries *line = senderSeries();
    if (line && line->color() != color) {
        line->setColor(color);
        // The legend holds its own copy of the colour.
        updateLegend();
    }
}

void CChartWidget::updateSeriesAxis()
{
    CItem *item = nullptr;
    CLineSeries *line = senderSeries(&item);
    // A line outside the chart needs nothing here, since attachSeries picks its axis.
    if (!line || !m_chart->series().contains(line) || !line->isVisible())
        return;
    QAbstractAxis *current = nullptr;
    for (QAbstractAxis *axis : line->attachedAxes()) {
        if (axis->orientation() == Qt::Vertical)
            current = axis;
    }
    QAbstractAxis *target = verticalAxis(m_chart, item->yAxis());
    // An axis number without an axis leaves the line on its present one.
    if (!target || target == current)
        return;
    // The old axis goes first, so that the line is never tied to two vertical axes.
    if (current)
        line->detachAxis(current);
    line->attachAxis(target);
    m_lines->refresh();
}

// --- samples shown ---

bool CChartWidget::selectSamples(QVXYModelMapper *mapper)
{
    CThinnedSeriesModel *window = m_windows.value(mapper);
    if (!window || !m_times)
        return false;
    // Milliseconds since the epoch fit a double exactly. The fallback serves until plotAreaChanged
    // has stored a width.
    return window->select(m_times, double(msecsOf(m_xMin)), double(msecsOf(m_xMax)),
                   m_plotColumns > 0 ? m_plotColumns : FallbackColumns);
}

void CChartWidget::refreshSeries()
{
    // Set while updateChart moves the window, which does its own refresh at the end.
    if (m_holdRefresh)
        return;
    for (auto it = m_seriesByMapper.cbegin(); it != m_seriesByMapper.cend(); ++it) {
        if (!m_linked.contains(it.key()))
            continue;
        CLineSeries *line = it.value();
        bool changed = false;
        {
            // The mapper refills the line point by point; the chart hears of it once.
            const QSignalBlocker quiet(line);
            changed = selectSamples(it.key());
        }
        // Outside the blocker's scope: signals sent within it would be lost, and the chart would
        // go on showing the old points.
        if (changed)
            line->addOffsetToPoints();
    }
}

void CChartWidget::plotAreaChanged()
{
    const int columns = qRound(m_chart->plotArea().width());
    // Labels are fitted on every change, since height counts for them as well. The samples depend
    // on the width in whole pixels alone and are selected again only when that changes.
    fitTimeLabels();
    fitValueLabels();
    if (columns <= 0 || columns == m_plotColumns)
        return;
    m_plotColumns = columns;
    refreshSeries();
}

// --- ranges ---

void CChartWidget::applyAxisXRange()
{
    QDateTimeAxis *axis = timeAxisOf(m_chart);
    if (!axis)
        return;
    axis->setRange(m_xMin, m_xMax);
    const qint64 span = m_xMin.msecsTo(m_xMax);
    // A tick every ten seconds within 6 to 11: 60 s gives 7, 20 s would give 3 and gets 6, an hour
    // gets 11. The wanted number is stored, so that fitTimeLabels can return to it when the plot
    // grows.
    m_timeTicks = int(qBound<qint64>(6, span / 10000 + 1, 11));
    axis->setTickCount(m_timeTicks);
    fitTimeLabels();
}

void CChartWidget::fitTimeLabels()
{
    QDateTimeAxis *axis = timeAxisOf(m_chart);
    const double width = m_chart->plotArea().width();
    if (!axis || width <= 0 || m_timeTicks < 2)
        return;
    // Date and time side by side need room; where they have none, the time goes below the
    // date, and where even that is too wide, fewer labels rather than all cut short.
    const QFontMetrics metrics(axis->labelsFont());
    const QString oneLine = CItem::dateTimeFormat(false);
    // The end of the range stands in for all labels when measuring.
    const QString sample = m_xMax.toString(oneLine);
    // Width of the wider part, which counts once date and time stand on two lines.
    int narrow = 0;
    for (const QString &part : sample.split(QLatin1Char(' ')))
        narrow = qMax(narrow, metrics.horizontalAdvance(part));
    // Neighbouring ticks are width / (ticks - 1) apart: 700 pixels and 8 ticks leave 100, so a
    // label of up to 76 fits with its gap.
    const auto fitsAt = [width](int label, int ticks) { return label + LabelGap <= width / (ticks - 1); };
    int ticks = m_timeTicks;
    QString format = oneLine;
    if (!fitsAt(metrics.horizontalAdvance(sample), ticks)) {
        format.replace(QLatin1Char(' '), QStringLiteral("<br>"));
        // Two ticks are the least, which also keeps the divisor in fitsAt above zero.
        while (ticks > 2 && !fitsAt(narrow, ticks))
            --ticks;
    }
    // Set only when different: a new count or format can change the plot area and lead back here
    // through plotAreaChanged.
    if (axis->tickCount() != ticks)
        axis->setTickCount(ticks);
    if (axis->format() != format)
        axis->setFormat(format);
}

void CChartWidget::applyValueRange(int axisIndex, double min, double max, int ticks)
{
    auto *axis = qobject_cast<QValueAxis *>(verticalAxis(m_chart, axisIndex));
    if (!axis)
        return;
    axis->setRange(min, max);
    // The wanted count, not the shown one, so that a plot that grows gets its labels back.
    m_valueTicks[axisIndex == 0 ? 0 : 1] = ticks;
    axis->setTickCount(ticks);
    fitValueLabels();
}

void CChartWidget::fitValueLabels()
{
    const double height = m_chart->plotArea().height();
    if (height <= 0)
        return;
    // The tick count follows the range; in a low plot only as many labels as it has room for.
    for (int index : {0, 1}) {
        auto *axis = qobject_cast<QValueAxis *>(verticalAxis(m_chart, index));
        if (!axis || !axis->labelsVisible() || m_valueTicks[index] < 2)
            continue;
        const int slot = QFontMetrics(axis->labelsFont()).height() + ValueLabelFrame;
        // A plot 120 high with slots of 30 has room for 4; of 11 wanted ticks 3 are shown, as 4
        // would miss the round values.
        const int ticks = fittingTicks(m_valueTicks[index], int(height / slot));
        if (axis->tickCount() != ticks)
            axis->setTickCount(ticks);
    }
}

void CChartWidget::applyAxisY1Range()
{
    applyValueRange(0, m_y1Min, m_y1Max, tickCount(m_y1Min, m_y1Max));
}

void CChartWidget::applyAxisY2Range()
{
    applyValueRange(1, m_y2Min, m_y2Max, tickCount(m_y2Min, m_y2Max));
}

void CChartWidget::setAxisXRange(QDateTime min, QDateTime max)
{
    if (min == m_xMin && max == m_xMax)
        return;
    // Stored before it's applied: the axis answers with rangeChanged, which calls this method
    // again and must find the values equal. The same comparison stops two charts that pass their
    // ranges to each other.
    m_xMin = min;
    m_xMax = max;
    applyAxisXRange();
    // Selected before the signal goes out, so receivers find the lines already matching the new
    // range.
    refreshSeries();
    emit axisXRangeChanged(min, max);
}

void CChartWidget::setAxisY1Range(double min, double max)
{
    if (min == m_y1Min && max == m_y1Max)
        return;
    m_y1Min = min;
    m_y1Max = max;
    // No refresh of the samples, because their selection depends on time and width, not on values.
    applyAxisY1Range();
    emit axisY1RangeChanged(min, max);
}

void CChartWidget::setAxisY2Range(double min, double max)
{
    if (min == m_y2Min && max == m_y2Max)
        return;
    m_y2Min = min;
    m_y2Max = max;
    applyAxisY2Range();
    emit axisY2RangeChanged(min, max);
}

// Fits the time range to the record, with a fifth of its span free at the end, and each value axis
// to the visible lines on it.
void CChartWidget::autoScale()
{
    if (!m_model || !m_model->isValid())
        return;
    const qint64 first = msecsOf(m_model->axisXMin());
    const qint64 last = msecsOf(m_model->axisXMax());
    const qint64 span = qAbs(last - first);

    bool grouped[2] = {false, false};
    double low[2] = {0, 0};
    double high[2] = {0, 0};
    for (const CLineSeries *line : qAsConst(m_seriesByMapper)) {
        if (!line->isVisible())
            continue;
        const QString name = line->objectName();
        double lo = m_model->axisYMin(name);
        double hi = m_model->axisYMax(name);
        // A twentieth of the span on either side: values from 0 to 100 are shown from -5 to 105.
        const double margin = qAbs(hi - lo) / 20;
        lo -= margin;
        hi += margin;
        const int group = m_model->axisY(name) == 1 ? 1 : 0;
        // The first line of an axis sets the bounds; compared with the initial 0, lines between 50
        // and 60 would be shown from 0.
        low[group] = grouped[group] ? std::min(low[group], lo) : lo;
        high[group] = grouped[group] ? std::max(high[group], hi) : hi;
        grouped[group] = true;
    }
    // A single sample has no span: it gets the window a loaded record gets.
    setAxisXRange(timeOf(first), timeOf(span == 0 ? first + DefaultWindowMs : last + span / 5));
    // An axis without a visible line keeps its range. A constant value of 5 has no height and gets
    // about 5 to 5.1.
    if (grouped[0])
        setAxisY1Range(low[0], std::max(high[0], low[0] + LeastHeight));
    if (grouped[1])
        setAxisY2Range(low[1], std::max(high[1], low[1] + LeastHeight));
}

// Needs a model; both callers check for it.
void CChartWidget::showWindow(qint64 start, qint64 end)
{
    const qint64 width = end - start;
    const QDateTime first = m_model->axisXMin();
    if (first.isValid() && start < first.toMSecsSinceEpoch()) {
        // Shifted, not cut: with the first sample at 10 s, a window from 4 to 64 s becomes 10 to
        // 70 s.
        start = first.toMSecsSinceEpoch();
        end = start + width;
    }
    // Only the axis is set; its rangeChanged signal brings the window to setAxisXRange, which
    // stores it and tells others.
    if (QDateTimeAxis *axis = timeAxisOf(m_chart))
        axis->setRange(timeOf(start), timeOf(end));
}

void CChartWidget::continuousProgress(bool state)
{
    // Kept even when nothing can be moved yet, as updateChart reads it with each new batch of
    // data.
    m_continuous = state;
    if (!state || !m_model || !anySeriesVisible())
        return;
    const qint64 width = m_xMin.msecsTo(m_xMax);
    const QDateTime last = m_model->axisXMax();
    if (last.isValid()) {
        // Keeps the width and leaves a fifth of it free after the newest sample: 60 s wide with a
        // sample at 100 s gives 52 to 112 s.
        const qint64 end = last.toMSecsSinceEpoch() + width / 5;
        showWindow(end - width, end);
    } else {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        showWindow(now - width, now + width / 5);
    }
}

void CChartWidget::updateChart()
{
    // Back in the order they had, so that the legend keeps its order.
    const QStringList pending = m_pendingSeries;
    m_pendingSeries.clear();
    // Silent, just as resetChart took them out. A name without a line gives null, which
    // attachSeries ignores.
    for (const QString &name : pending)
        attachSeries(series(name), true);
    // showWindow may reach refreshSeries through the axis; held back, each line is filled once,
    // below, even if the window doesn't move.
    m_holdRefresh = true;
    if (m_continuous && m_model && anySeriesVisible()) {
        const qint64 width = m_xMin.msecsTo(m_xMax);
        const QDateTime last = m_model->axisXMax();
        const qint64 newest = last.isValid() ? last.toMSecsSinceEpoch() : 0;
        // The end follows the newest sample but doesn't go back for it: a 60 s window ending at
        // 100 s moves to 43 to 103 s for a sample at 103 s and stays put for one at 90 s.
        qint64 end = last.isValid() ? std::max(m_xMax.toMSecsSinceEpoch(), newest) : m_xMax.toMSecsSinceEpoch();
        qint64 start = end - width;
        // The window lies wholly after the newest sample: it is placed as continuousProgress
        // places it, with the newest sample in view.
        if (last.isValid() && newest < start) {
            // With a window from 200 to 260 s and the newest sample at 100 s, this gives 52 to 112
            // s.
            end = newest + width / 5;
            start = end - width;
        }
        showWindow(start, end);
    }
    // Released first, or the refresh would return at once.
    m_holdRefresh = false;
    refreshSeries();
}

void CChartWidget::resetChart()
{
    m_chartView->resetMarkers();
    // Lines that an earlier reset took out wait for the next data as well: a second reset
    // before any data (play stopped at once, then a record loaded) must not lose them.
    const QList<QAbstractSeries *> inChart = m_chart->series();
    for (QAbstractSeries *shown : inChart) {
        auto *line = qobject_cast<CLineSeries *>(shown);
        if (!line || !mapperOf(line))
            continue;
        // Collected in chart order, which updateChart restores. The line keeps its visible flag.
        m_pendingSeries.append(line->objectName());
        detachSeries(line, true);
    }
    // Hidden lines are emptied too. The lines taken out above are no longer linked, so clearing a
    // window doesn't reach them and each line is cleared itself.
    for (auto it = m_seriesByMapper.cbegin(); it != m_seriesByMapper.cend(); ++it) {
        if (CThinnedSeriesModel *window = m_windows.value(it.key()))
            window->clear();
        it.value()->clear();
    }
}

// --- scrolling ---

void CChartWidget::scrolled(int value)
{
    const QScrollBar *bar = form->scrollArea->horizontalScrollBar();
    // Zero when the content fits and there is nothing to scroll; it would be the divisor below.
    const int range = bar->maximum() - bar->minimum();
    if (range == 0)
        return;
    // A percentage, so that a chart of another width can follow: 150 of 600 is sent as 25.
    emit horizontalSliderChanged(value * 100.0 / range);
}

void CChartWidget::scrollTo(double valueInPercent)
{
    // Bounding doesn't catch a NaN, and casting one to int is undefined.
    if (!std::isfinite(valueInPercent))
        return;
    QScrollBar *bar = form->scrollArea->horizontalScrollBar();
    const double range = double(bar->maximum()) - bar->minimum();
    // The reverse of scrolled: 25 percent of 600 is 150. Values outside 0 to 100 stop at the ends.
    const int target = int(std::round(qBound(0.0, range * valueInPercent / 100, range)));
    // Only this connection is cut, so that following another chart isn't reported back to it.
    // Blocking the bar's signals would also keep the scroll area from moving its content.
    disconnect(bar, &QScrollBar::valueChanged, this, &CChartWidget::scrolled);
    if (bar->value() != target)
        bar->setValue(target);
    connect(bar, &QScrollBar::valueChanged, this, &CChartWidget::scrolled);
}

// --- markers ---

bool CChartWidget::hasStoredMarkers() const
{
    return !m_chartView->storedMarkers().isEmpty();
}

void CChartWidget::updateMarker(bool state, QPointF anchor)
{
    m_chartView->setVerticalMarker(state, anchor);
}

void CChartWidget::storeMarker(QPointF anchor)
{
    m_chartView->storeVerticalMarker(anchor);
}

// The number counts from 1, as the markerRemoved signal of this class sends it.
void CChartWidget::removeMarker(QPointF anchor, int number)
{
    m_chartView->removeVerticalMarker(anchor, number);
}

void CChartWidget::moveMarker(QPointF old, QPointF anchor, int number)
{
    m_chartView->moveVerticalMarker(old, anchor, number);
}

void CChartWidget::changeMarkerVisibility(bool visible, QPointF anchor, int number)
{
    m_chartView->changeVerticalMarkerVisibility(visible, anchor, number);
}

void CChartWidget::removeAllMarker()
{
    m_chartView->removeAllMarker();
}

// --- language ---

void CChartWidget::updateModelTranslation()
{
    if (m_model)
        m_model->updateModelTranslation(PageSettings::language());
}

void CChartWidget::retranslateSeries()
{
    if (!m_model)
        return;
    // The model's texts change first, because the names are read from its items right after.
    updateModelTranslation();
    for (const QString &name : m_model->objectNames()) {
        CItem *item = itemOf(name);
        // Null for the time item and for items that aren't charted, which are passed over.
        CLineSeries *line = series(name);
        if (item && line)
            line->setName(item->extendedCaption());
    }
    // The legend shows copies of the names and captions and has to be given the new ones.
    updateLegend();
}

void CChartWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslateSeries();
    QWidget::changeEvent(event);
}
