/*
 * Caches one time per model row and follows the model's signals. Rows appended at the end or
 * removed from the front are applied at once; other changes just mark the cache invalid, and the
 * next call of times() reads the whole column, so a burst of signals costs one reading. The binary
 * search needs times that ascend with the rows.
 */
#include "cchartsampletimes.h"

#include "cchartmodel.h"
#include "citem.h"

#include <algorithm>

CChartSampleTimes::CChartSampleTimes(CChartModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(model, &QAbstractItemModel::rowsInserted, this, &CChartSampleTimes::rowsInserted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CChartSampleTimes::rowsRemoved);
    connect(model, &QAbstractItemModel::modelReset, this, &CChartSampleTimes::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CChartSampleTimes::invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, &CChartSampleTimes::invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &CChartSampleTimes::invalidate);
}

double CChartSampleTimes::timeAt(int row) const
{
    return double(m_model->data(m_model->index(row, m_timeColumn)).toDateTime().toMSecsSinceEpoch());
}

void CChartSampleTimes::rebuild()
{
    // Without a time column the list stays empty and still counts as valid, until a signal
    // invalidates it.
    m_timeColumn = m_model->indexOf(QString::fromLatin1(CItemTexts::AxisXDataName));
    m_times.clear();
    const int rows = m_timeColumn < 0 ? 0 : m_model->rowCount();
    for (int row = 0; row < rows; ++row)
        m_times.push_back(timeAt(row));
    m_valid = true;
    m_dropped = 0;
    ++m_generation;
}

const std::deque<double> &CChartSampleTimes::times()
{
    // The row count is compared only when there is a time column; otherwise the empty list would
    // be rebuilt on each call.
    if (!m_valid || (m_timeColumn >= 0 && int(m_times.size()) != m_model->rowCount()))
        rebuild();
    return m_times;
}

// With times 1000, 2000 and 3000, t = 2000 gives row 1, 2500 gives 2 and 3500 gives 3.
int CChartSampleTimes::lowerBound(double t)
{
    const std::deque<double> &all = times();
    return int(std::lower_bound(all.cbegin(), all.cend(), t) - all.cbegin());
}

void CChartSampleTimes::rowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!m_valid || parent.isValid() || m_timeColumn < 0 || first != int(m_times.size())) {
        invalidate();
        return;
    }
    for (int row = first; row <= last; ++row)
        m_times.push_back(timeAt(row));
}

void CChartSampleTimes::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    const int count = last - first + 1;
    if (!m_valid || parent.isValid() || first != 0 || count > int(m_times.size())) {
        invalidate();
        return;
    }
    m_times.erase(m_times.begin(), m_times.begin() + count);
    // After three rows are dropped, the sample that was row 8 is row 5, and 5 + 3 still names it.
    m_dropped += count;
}

void CChartSampleTimes::invalidate()
{
    m_valid = false;
}
