#pragma once

#include <QAbstractTableModel>
#include <QPointF>
#include <QVector>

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
    const QVector<QPointF> &points() const { return m_points; }

private:
    double valueAt(int row) const;

    CChartModel *m_model;
    int m_xColumn;
    int m_yColumn;
    QVector<QPointF> m_points;
};
