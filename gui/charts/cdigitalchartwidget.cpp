/*
 * Stacks the shown bit lines above each other on the left axis. setModel lets the base class build
 * the lines, then ties each item's visibility to setSeriesOffset, which keeps one offset per shown
 * line in m_offsets. A change there sets the top of the value range, applies it to the axis and
 * hands the line its offset. Points added later are raised by the line itself.
 */
#include "cdigitalchartwidget.h"

#include "cchartview.h"
#include "citem.h"
#include "clineseries.h"

#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace QtCharts;

namespace {

bool isBit(int type)
{
    return type == CItem::TYPE_BIT;
}

// The largest stored offset; none when nothing is stacked.
double topOffset(const QHash<QString, double> &offsets, bool *any)
{
    *any = !offsets.isEmpty();
    // Iterating a QHash yields its values, so this finds the greatest offset; an empty hash has no
    // element to dereference.
    return *any ? *std::max_element(offsets.cbegin(), offsets.cend()) : 0.0;
}

} // namespace

CDigitalChartWidget::CDigitalChartWidget(QWidget *parent)
    : CChartWidget(parent)
{
    m_xMin = QDateTime::currentDateTime();
    m_xMax = m_xMin.addSecs(60);
    m_y1Min = 0;
    m_y1Max = 1;
    m_chartView->setRubberBand(QChartView::HorizontalRubberBand);
    m_chartView->setScrollYEnabled(false);
    m_chartView->setZoomYEnabled(false);
    const QList<QAbstractAxis *> vertical = m_chart->axes(Qt::Vertical);
    if (auto *y1 = vertical.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(vertical.first())) {
        y1->setMinorTickCount(0);
        y1->setMinorGridLineVisible(false);
        y1->setLabelsVisible(false);
        y1->setLabelsEditable(false);
    }
}

CDigitalChartWidget::~CDigitalChartWidget() = default;

void CDigitalChartWidget::setModel(QAbstractItemModel *model)
{
    const QList<QPair<CItem *, CLineSeries *>> built = adoptModel(model, isBit, true);
    for (const auto &entry : built) {
        connect(entry.first, &CItem::chartVisibleChanged, this, &CDigitalChartWidget::setSeriesOffset);
        connect(entry.second, &CLineSeries::pointAdded, entry.second, &CLineSeries::addOffsetToPoint);
    }
    applyAxisXRange();
    applyAxisY1Range();
}

void CDigitalChartWidget::applyAxisY1Range()
{
    // One grid line per unit of the stack.
    const double units = std::trunc(m_y1Max - m_y1Min) + 1;
    // Both ends get a tick, so 0 to 4 asks for 5. The bound comes before the cast because a double
    // outside the range of int has no defined conversion.
    applyValueRange(0, m_y1Min, m_y1Max, int(qBound(0.0, units, 10000.0)));
}

// With a bitLength() of 1 the height is 2: showing A, B and C gives offsets 0, 2 and 4 and a top
// of 6. Hiding B then lowers C to 2 and the top to 4.
void CDigitalChartWidget::setSeriesOffset(bool visibility)
{
    CItem *item = nullptr;
    CLineSeries *line = senderSeries(&item);
    if (!line)
        return;
    const QString name = line->objectName();
    const double height = item->bitLength() + 1;
    const double old = m_offsets.value(name, 0);
    double offset = 0;
    bool any = false;
    if (visibility) {
        // A repeated show signal keeps the place the line already has.
        if (m_offsets.contains(name)) {
            offset = m_offsets.value(name);
        } else {
            const double top = topOffset(m_offsets, &any);
            offset = any ? top + height : 0;
            m_offsets.insert(name, offset);
        }
    } else {
        m_offsets.remove(name);
        for (auto it = m_offsets.begin(); it != m_offsets.end(); ++it) {
            if (it.value() <= old)
                continue;
            it.value() -= height;
            CLineSeries *above = series(it.key());
            if (above && above->isVisible())
                above->setOffset(it.value());
        }
    }
    const double top = topOffset(m_offsets, &any);
    m_y1Max = height + (any ? top : 0);
    applyAxisY1Range();
    line->setOffset(offset);
}
