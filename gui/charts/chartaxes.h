#pragma once

#include <QAbstractSeries>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QValueAxis>

// The time and value axis that markers, tooltips and drags work with; an axis of another
// type counts as missing (null).
struct ChartAxes
{
    QtCharts::QDateTimeAxis *time = nullptr;
    QtCharts::QValueAxis *value = nullptr;

    bool complete() const { return time && value; }
    // (time minimum, value maximum) and (time maximum, value minimum), times in milliseconds.
    QPointF topLeft() const { return QPointF(time->min().toMSecsSinceEpoch(), value->max()); }
    QPointF bottomRight() const { return QPointF(time->max().toMSecsSinceEpoch(), value->min()); }

    // The series' own axes: where several share an orientation, the last one counts.
    static ChartAxes ofSeries(QtCharts::QAbstractSeries *series)
    {
        ChartAxes axes;
        for (QtCharts::QAbstractAxis *axis : series->attachedAxes()) {
            if (axis->orientation() == Qt::Horizontal)
                axes.time = qobject_cast<QtCharts::QDateTimeAxis *>(axis);
            else if (axis->orientation() == Qt::Vertical)
                axes.value = qobject_cast<QtCharts::QValueAxis *>(axis);
        }
        return axes;
    }

    // The chart's first horizontal and first vertical axis.
    static ChartAxes ofChart(const QtCharts::QChart *chart)
    {
        ChartAxes axes;
        const auto horizontal = chart->axes(Qt::Horizontal);
        const auto vertical = chart->axes(Qt::Vertical);
        if (!horizontal.isEmpty())
            axes.time = qobject_cast<QtCharts::QDateTimeAxis *>(horizontal.first());
        if (!vertical.isEmpty())
            axes.value = qobject_cast<QtCharts::QValueAxis *>(vertical.first());
        return axes;
    }
};
