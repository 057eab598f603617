// Cost of one appended row of a chart model with 20 process values, fed through the device
// reply path at one row per simulated second, measured early, later, and once the model
// keeps a full day and drops a row at the front for every row it appends.

#include "cchartmodel.h"
#include "chartmodelfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

constexpr int Columns = 20;
constexpr int Window = 1000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CChartModel chart("Bench_Data", nullptr);
    if (chart.setupModel(ChartModelFixture::processData(Columns)) || chart.columnCount() != Columns + 1) {
        QTextStream(stderr) << "chart model set-up failed\n";
        return 1;
    }
    QDateTime now = QDateTime::currentDateTime();
    chart.setClock([&now] { return now; });

    // Replies prepared up front, so that only the model's work is timed.
    QVector<QByteArray> replies;
    for (int i = 0; i < 2 * Window; ++i)
        replies.append(ChartModelFixture::reply(i, Columns));

    QTextStream out(stdout);
    const QList<QPair<int, QString>> marks{{1000, "1k"}, {10000, "10k"}, {86400, "86.4k"}};
    int appended = 0;
    for (const auto &mark : marks) {
        while (appended < mark.first) {
            chart.newMultipleData(replies.at(appended % replies.size()));
            now = now.addSecs(1);
            ++appended;
        }
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Window; ++i) {
            chart.newMultipleData(replies.at(appended % replies.size()));
            now = now.addSecs(1);
            ++appended;
        }
        const double perRow = double(timer.nsecsElapsed()) / 1000.0 / Window;
        out << "chart_append_at_" << mark.second << ": " << QString::number(perRow, 'f', 2) << " us/row\n";
    }
    out << "chart_rows_kept: " << chart.rowCount() << " rows\n";
    return chart.rowCount() == 86401 ? 0 : 1;
}
