#pragma once

#include <QAbstractTableModel>
#include <QPointF>
#include <QVector>

#include <deque>

class CChartModel;
class CChartSampleTimes;

// What one series of a chart model shows of it: the samples of the visible time range, at most
// the first, lowest, highest and last of each pixel column of the plot, and the neighbour on
// either side so that the line runs on to the plot's edges. Its columns are those of the chart
// model, filled only in the time and the series' own column, so a model mapper reads it as it
// would read the chart model.
class CThinnedSeriesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    CThinnedSeriesModel(CChartModel *model, int xColumn, int yColumn, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Takes the samples of [from, to] for a plot of the given pixel columns; resets the model
    // and returns true only when they differ from those it holds.
    bool select(CChartSampleTimes *times, double from, double to, int pixelColumns);
    void clear();
    const QVector<QPointF> &points() const { return m_chosen.points; }

private:
    // The samples chosen: their points, their numbers (row plus rows dropped at the front) and
    // the pixel column each falls in (0 throughout when every sample in view is taken).
    struct Selection
    {
        QVector<QPointF> points;
        QVector<qint64> samples;
        QVector<double> columns;
    };
    // The view a selection was made for; a live row leaves it as it is.
    struct View
    {
        double from = 0;
        double to = 0;
        int pixelColumns = 0;
        int generation = -1;
        bool operator==(const View &other) const
        {
            return from == other.from && to == other.to && pixelColumns == other.pixelColumns
                   && generation == other.generation;
        }
    };

    double valueAt(int row) const;
    // Adds the first, lowest, highest and last sample of each pixel column of rows [first, last].
    void thin(const std::deque<double> &all, int first, int last, qint64 dropped, Selection *chosen) const;
    // Renews only the pixel columns at either end, where rows came and went since the last
    // selection for the same view; false when that selection cannot be carried on.
    bool thinEnds(const std::deque<double> &all, int begin, int end, qint64 dropped, Selection *chosen) const;

    CChartModel *m_model;
    int m_xColumn;
    int m_yColumn;
    View m_view;
    double m_columnWidth = 0;
    Selection m_chosen;
};
