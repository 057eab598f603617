#pragma once

#include <QObject>

#include <deque>

class CChartModel;

// The time column of a chart model as milliseconds, kept in step with the model's rows: a
// live row appended at the back or dropped at the front costs one conversion, not a day's.
class CChartSampleTimes : public QObject
{
    Q_OBJECT

public:
    explicit CChartSampleTimes(CChartModel *model, QObject *parent = nullptr);

    const std::deque<double> &times();
    // The first row whose time is not before t; the row count when every time is before it.
    int lowerBound(double t);
    // Rows dropped at the front since the times were last read in whole: a row's number plus
    // this names the same sample for as long as the generation stays.
    qint64 dropped() const { return m_dropped; }
    // Changes whenever the times are read in whole (a reset, a record, a changed column).
    int generation() const { return m_generation; }

private slots:
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void invalidate();

private:
    double timeAt(int row) const;
    void rebuild();

    CChartModel *m_model;
    int m_timeColumn = -1;
    std::deque<double> m_times;
    bool m_valid = false;
    qint64 m_dropped = 0;
    int m_generation = 0;
};
