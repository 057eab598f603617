#include "cthinnedseriesmodel.h"

#include "cchartmodel.h"
#include "cchartsampletimes.h"

#include <algorithm>
#include <cmath>

namespace {

// The rows of one pixel column that keep its picture: first, lowest, highest and last.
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
    void appendTo(QVector<int> *rows) const
    {
        int kept[4] = {first, lowest, highest, last};
        std::sort(kept, kept + 4);
        for (int row : kept) {
            if (rows->isEmpty() || rows->last() != row)
                rows->append(row);
        }
    }
};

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
    return parent.isValid() ? 0 : m_points.size();
}

int CThinnedSeriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(m_model->columnCount(), std::max(m_xColumn, m_yColumn) + 1);
}

QVariant CThinnedSeriesModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_points.size())
        return QVariant();
    if (index.column() == m_xColumn)
        return m_points.at(index.row()).x();
    if (index.column() == m_yColumn)
        return m_points.at(index.row()).y();
    return QVariant();
}

double CThinnedSeriesModel::valueAt(int row) const
{
    // As the model mapper would read the chart model itself.
    return m_model->data(m_model->index(row, m_yColumn)).toReal();
}

bool CThinnedSeriesModel::select(CChartSampleTimes *times, double from, double to, int pixelColumns)
{
    const std::deque<double> &all = times->times();
    const int count = int(all.size());
    QVector<QPointF> chosen;
    if (count > 0 && m_yColumn >= 0 && to > from) {
        const int begin = std::max(0, times->lowerBound(from) - 1);
        const int end = std::min(count - 1, times->lowerBound(to));
        QVector<int> rows;
        if (end - begin + 1 <= 4 * pixelColumns) {
            for (int row = begin; row <= end; ++row)
                rows.append(row);
        } else {
            const double width = (to - from) / pixelColumns;
            PixelColumn column;
            double current = std::floor((all[size_t(begin)] - from) / width);
            for (int row = begin; row <= end; ++row) {
                const double index = std::floor((all[size_t(row)] - from) / width);
                if (index != current) {
                    column.appendTo(&rows);
                    column = PixelColumn();
                    current = index;
                }
                column.add(row, valueAt(row));
            }
            column.appendTo(&rows);
        }
        chosen.reserve(rows.size());
        for (int row : qAsConst(rows))
            chosen.append(QPointF(all[size_t(row)], valueAt(row)));
    }
    if (chosen == m_points)
        return false;
    beginResetModel();
    m_points.swap(chosen);
    endResetModel();
    return true;
}

void CThinnedSeriesModel::clear()
{
    if (m_points.isEmpty())
        return;
    beginResetModel();
    m_points.clear();
    endResetModel();
}
