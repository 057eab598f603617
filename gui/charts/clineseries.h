#pragma once

#include <QLineSeries>
#include <QString>

// The line of one charted item: a pen of width 2, the item's unit for the tooltip and a
// vertical offset added to every point (the digital chart stacks its bits with it).
class CLineSeries : public QtCharts::QLineSeries
{
    Q_OBJECT

public:
    explicit CLineSeries(QObject *parent);

    void setUnit(const QString &unit) { m_unit = unit; }
    QString unit() const { return m_unit; }
    void setOffset(double offset);
    double offset() const { return m_offset; }
    // Raises every point by the offset, for points that were put in without it.
    void addOffsetToPoints();

public slots:
    void addOffsetToPoint(int index);

private:
    QString m_unit;
    double m_offset = 0;
};
