/*
 * Cuts the samples of a visible time range down to what a plot of a given width can show, and
 * offers them as a table for a model mapper. select() finds the rows in view and either takes them
 * all or keeps up to four for each pixel column. When only rows at the ends changed since the last
 * call for the same view, the middle of the previous selection is reused. The table is reset only
 * if the resulting points differ, so an unchanged picture causes no redraw.
 */
#include "cthinnedseriesmodel.h"

#include "cchartmodel.h"
#include "cchartsampletimes.h"

#include <algorithm>
#include <cmath>

namespace {

// The samples of one pixel column that keep its picture: first, lowest, highest and last.
struct PixelColumn
{
    int first = -1;
    int lowest = -1;
    int highest = -1;
    int last = -1;
    double low = 0;
    double high = 0;

    void add(int row, double value)
    {
        // A negative first row marks an empty column. The comparisons are strict, so among equal
        // extremes the earliest row is kept.
        if (first < 0) {
            first = lowest = highest = row;
            low = high = value;
        } else if (value < low) {
            lowest = row;
            low = value;
        } else if (value > high) {
            highest = row;
            high = value;
        }
        last = row;
    }
    // The kept rows in time order, each once.
    int kept(int rows[4]) const
    {
        // The extremes can come in either order and can coincide with the ends: first 5, lowest 7,
        // highest 5, last 9 sorts to 5, 5, 7, 9 and gives 5, 7, 9.
        int all[4] = {first, lowest, highest, last};
        std::sort(all, all + 4);
        int count = 0;
        for (int row : all) {
            if (count == 0 || rows[count - 1] != row)
                rows[count++] = row;
        }
        return count;
    }
};

double pixelColumn(double time, double from, double width)
{
    // Rounding down, not towards zero, keeps a sample left of the view out of column 0: with from
    // 100 and width 2, time 99 falls in column -1 and time 103 in column 1.
    return std::floor((time - from) / width);
}

} // namespace

CThinnedSeriesModel::CThinnedSeriesModel(CChartModel *model, int xColumn, int yColumn, QObject *parent)
    : QAbstractTableModel(parent)
    , m_model(model)
    , m_xColumn(xColumn)
    , m_yColumn(yColumn)
{
}

int CThinnedSeriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_chosen.points.size();
}

int CThinnedSeriesModel::columnCount(const QModelIndex &parent) const
{
    // Wide enough for both filled columns even while the chart model has fewer.
    return parent.isValid() ? 0 : std::max(m_model->columnCount(), std::max(m_xColumn, m_yColumn) + 1);
}

QVariant CThinnedSeriesModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_chosen.points.size())
        return QVariant();
    if (index.column() == m_xColumn)
        return m_chosen.points.at(index.row()).x();
    if (index.column() == m_yColumn)
        return m_chosen.points.at(index.row()).y();
    return QVariant();
}

double CThinnedSeriesModel::valueAt(int row) const
{
    // As the model mapper would read the chart model itself.
    return m_model->data(m_model->index(row, m_yColumn)).toReal();
}

void CThinnedSeriesModel::thin(const std::deque<double> &all, int first, int last, qint64 dropped,
                               Selection *chosen) const
{
    PixelColumn column;
    double current = first <= last ? pixelColumn(all[size_t(first)], m_view.from, m_columnWidth) : 0;
    auto flush = [&] {
        int rows[4];
        const int count = column.kept(rows);
        for (int i = 0; i < count; ++i) {
            chosen->points.append(QPointF(all[size_t(rows[i])], valueAt(rows[i])));
            // The row alone would shift when rows are dropped at the front; with the dropped count
            // added, the number stays with its sample.
            chosen->samples.append(rows[i] + dropped);
            chosen->columns.append(current);
        }
    };
    for (int row = first; row <= last; ++row) {
        const double index = pixelColumn(all[size_t(row)], m_view.from, m_columnWidth);
        if (index != current) {
            flush();
            column = PixelColumn();
            current = index;
        }
        column.add(row, valueAt(row));
    }
    // The loop flushes a column only when the next one begins, so the last one is still open here.
    // An empty row range leaves nothing to flush.
    if (column.first >= 0)
        flush();
}

bool CThinnedSeriesModel::thinEnds(const std::deque<double> &all, int begin, int end, qint64 dropped,
                                   Selection *chosen) const
{
    const Selection &old = m_chosen;
    if (old.samples.isEmpty())
        return false;
    const qint64 oldBegin = old.samples.first();
    const qint64 oldEnd = old.samples.last();
    // Only a range that moved forward can be carried on. One that starts or ends earlier needs
    // samples the old selection lacks, or holds some it must lose.
    if (begin + dropped < oldBegin || end + dropped < oldEnd)
        return false;
    // The column the first sample now falls in is taken anew: it may have lost rows.
    const double head = pixelColumn(all[size_t(begin)], m_view.from, m_columnWidth);
    // So is the last column of the previous selection and all after it: rows came to it.
    const double tail = old.columns.last();
    // Past this check the old last sample still lies behind the first row in view, as times
    // ascend, so tailStart below is a valid row.
    if (head >= tail)
        return false;
    int tailStart = int(oldEnd - dropped);
    while (tailStart > begin && pixelColumn(all[size_t(tailStart - 1)], m_view.from, m_columnWidth) >= tail)
        --tailStart;
    int headEnd = begin;
    while (headEnd + 1 < tailStart && pixelColumn(all[size_t(headEnd + 1)], m_view.from, m_columnWidth) == head)
        ++headEnd;

    thin(all, begin, headEnd, dropped, chosen);
    for (int i = 0; i < old.samples.size(); ++i) {
        // With head 3 and tail 9, columns 4 to 8 are copied as they are, while 3 and 9 are built
        // again from the rows.
        if (old.columns.at(i) > head && old.columns.at(i) < tail) {
            chosen->points.append(old.points.at(i));
            chosen->samples.append(old.samples.at(i));
            chosen->columns.append(old.columns.at(i));
        }
    }
    thin(all, tailStart, end, dropped, chosen);
    return true;
}

bool CThinnedSeriesModel::select(CChartSampleTimes *times, double from, double to, int pixelColumns)
{
    const std::deque<double> &all = times->times();
    const int count = int(all.size());
    const qint64 dropped = times->dropped();
    View view;
    view.from = from;
    view.to = to;
    view.pixelColumns = pixelColumns;
    view.generation = times->generation();
    // A view whose samples were all taken, or no view at all, is never carried on.
    const bool sameView = view == m_view;
    m_view = View();
    Selection chosen;
    if (count > 0 && m_yColumn >= 0 && to > from && pixelColumns > 0) {
        const int begin = std::max(0, times->lowerBound(from) - 1);
        const int end = std::min(count - 1, times->lowerBound(to));
        // Thinning keeps up to four samples per pixel column, so it gains nothing below that: for
        // 500 columns, up to 2000 rows are taken whole.
        if (end - begin + 1 <= 4 * pixelColumns) {
            for (int row = begin; row <= end; ++row) {
                chosen.points.append(QPointF(all[size_t(row)], valueAt(row)));
                chosen.samples.append(row + dropped);
                chosen.columns.append(0);
            }
        } else {
            // Both members must be set before thinning, which computes its pixel columns from
            // them.
            m_view = view;
            m_columnWidth = (to - from) / pixelColumns;
            if (!sameView || !thinEnds(all, begin, end, dropped, &chosen)) {
                chosen = Selection();
                thin(all, begin, end, dropped, &chosen);
            }
        }
    }
    // The same points may still come with other sample numbers or columns, for instance when
    // thinning begins, and the next thinEnds() relies on those.
    if (chosen.points == m_chosen.points) {
        m_chosen = chosen;
        return false;
    }
    beginResetModel();
    m_chosen = chosen;
    endResetModel();
    return true;
}

void CThinnedSeriesModel::clear()
{
    // Forgetting the view makes the next select() build its selection from the rows again.
    m_view = View();
    if (m_chosen.points.isEmpty())
        return;
    beginResetModel();
    m_chosen = Selection();
    endResetModel();
}
