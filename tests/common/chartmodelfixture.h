#pragma once

#include "cchartmodel.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// A chart model of a made-up device for the chart suites and benchmarks: values int16
// process values "Values_V<i>" (divider 10) at registers 0 and up and, with bits above 0,
// a 16-bit set "Values_Status" after them whose one-bit members are "Values_Status_B<i>".
namespace ChartModelFixture {

QList<CElementClass> processData(int values, int bits = 0);
// Builds the model; null when its set-up fails.
CChartModel *create(const QString &name, int values, int bits = 0);
// The reply to one read of every register, as the device would send it for row.
QByteArray reply(int row, int values, int bits = 0);
// A record of rows samples one second apart from start, as a record file gives them: the
// value of series name at row is sample(name, row).
QHash<QString, QVector<QVariant>> record(const CChartModel &model, const QDateTime &start, int rows,
                                         const std::function<double(const QString &, int)> &sample);

} // namespace ChartModelFixture
