// Cost of one appended row of a chart model with 20 process values, fed through the device
// reply path at one row per simulated second, measured early, later, and once the model
// keeps a full day and drops a row at the front for every row it appends.

#include "cchartmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QtEndian>

namespace {

constexpr int Columns = 20;
constexpr int Window = 1000;

// One block of 20 int16 values at register 0, as a description object would give it.
QList<CElementClass> processData()
{
    CElementClass block;
    block.name = "Process";
    block.text = "Process";
    block.features = {{"Address_RD", "0"}};
    CElement element;
    element.name = "Values";
    element.text = "Values";
    for (int i = 0; i < Columns; ++i) {
        element.values.append({{"Parameter", QStringLiteral("V%1").arg(i)},
                               {"Datatype", "int16_t"},
                               {"DataId", QString::number(i)},
                               {"Divider", "10"},
                               {"Text", QStringLiteral("Value %1").arg(i)}});
    }
    block.elements = {element};
    return {block};
}

QByteArray reply(int row)
{
    QByteArray bytes(2 + 2 * Columns, '\0');
    for (int i = 0; i < Columns; ++i)
        qToBigEndian<quint16>(quint16((row * 7 + i * 13) % 2000), bytes.data() + 2 + 2 * i);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CChartModel chart("Bench_Data", nullptr);
    if (chart.setupModel(processData()) || chart.columnCount() != Columns + 1) {
        QTextStream(stderr) << "chart model set-up failed\n";
        return 1;
    }
    QDateTime now = QDateTime::currentDateTime();
    chart.setClock([&now] { return now; });

    // Replies prepared up front, so that only the model's work is timed.
    QVector<QByteArray> replies;
    for (int i = 0; i < 2 * Window; ++i)
        replies.append(reply(i));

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
