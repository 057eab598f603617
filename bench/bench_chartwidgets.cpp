// Cost of live charts: a page of 1280 x 800 with the analog and the digital chart on one chart
// model of 20 process values and a bit set of 8 bits, fed one row per simulated second through
// the model's own input (a day kept, then one row dropped at the front per row). Each row is
// followed by one processEvents and one grab() of the page. Per model size and number of shown
// analog values (the digital chart shows 4 bits throughout): ms per row in continuous mode
// (60 s window) and with the whole range in view. Then the time of insertRecord with its refill
// of the shown lines, for a tenth of a day and for a day.

#include "cchartmodel.h"
#include "cchartwidget.h"
#include "cdigitalchartwidget.h"
#include "chartmodelfixture.h"
#include "citem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int Values = 20;
constexpr int Bits = 8;
constexpr int ShownBits = 4;

struct Page
{
    QWidget widget;
    CChartWidget *analog = new CChartWidget;
    CDigitalChartWidget *digital = new CDigitalChartWidget;

    explicit Page(CChartModel *model)
    {
        widget.resize(1280, 800);
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(analog, 3);
        layout->addWidget(digital, 2);
        analog->setModel(model);
        digital->setModel(model);
        // The page's time link between its charts, both ways.
        QObject::connect(analog, &CChartWidget::axisXRangeChanged, digital, &CChartWidget::setAxisXRange);
        QObject::connect(digital, &CChartWidget::axisXRangeChanged, analog, &CChartWidget::setAxisXRange);
        widget.show();
        QApplication::processEvents();
    }
};

void show(CChartModel *model, int values)
{
    for (int i = 0; i < Values; ++i) {
        auto *item = model->findChild<CItem *>(QStringLiteral("Values_V%1").arg(i));
        item->setColor(QColor::fromHsv(i * 17 % 360, 200, 200));
        item->setChartVisible(i < values);
    }
    for (int i = 0; i < Bits; ++i)
        model->findChild<CItem *>(QStringLiteral("Values_Status_B%1").arg(i))->setChartVisible(i < ShownBits);
}

QString figure(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    std::unique_ptr<CChartModel> model(ChartModelFixture::create(QStringLiteral("Bench_Data"), Values, Bits));
    if (!model) {
        QTextStream(stderr) << "chart model set-up failed\n";
        return 1;
    }
    QDateTime now = QDateTime::currentDateTime();
    model->setClock([&now] { return now; });
    Page page(model.get());

    int appended = 0;
    // Time spent per phase of a row: the model's input with the charts' refresh, the events
    // (the page's paint) and the grab.
    double phases[3] = {0, 0, 0};
    auto append = [&](bool draw) {
        QElapsedTimer phase;
        phase.start();
        model->newMultipleData(ChartModelFixture::reply(appended, Values, Bits));
        now = now.addSecs(1);
        ++appended;
        if (draw) {
            phases[0] += double(phase.nsecsElapsed()) / 1e6;
            phase.restart();
            QApplication::processEvents();
            phases[1] += double(phase.nsecsElapsed()) / 1e6;
            phase.restart();
            page.widget.grab();
            phases[2] += double(phase.nsecsElapsed()) / 1e6;
        }
    };

    // "--day" measures only the model that keeps a day.
    QList<QPair<int, QString>> sizes{{1000, "1k"}, {10000, "10k"}, {86400, "86.4k"}};
    if (QCoreApplication::arguments().contains(QStringLiteral("--day")))
        sizes = {{86400, "86.4k"}};
    QHash<QString, double> perRow;
    for (const auto &size : sizes) {
        show(model.get(), 0);
        while (appended < size.first)
            append(false);
        for (int values : {5, 20}) {
            show(model.get(), values);
            for (bool continuous : {true, false}) {
                if (continuous) {
                    const QDateTime last = model->axisXMax();
                    page.analog->setAxisXRange(last.addSecs(-60), last);
                } else {
                    page.analog->autoScale();
                }
                page.analog->continuousProgress(continuous);
                page.digital->continuousProgress(continuous);
                const int rows = continuous ? 100 : 20;
                for (int i = 0; i < 3; ++i)
                    append(true);
                std::fill(std::begin(phases), std::end(phases), 0.0);
                QElapsedTimer timer;
                timer.start();
                for (int i = 0; i < rows; ++i)
                    append(true);
                const double ms = double(timer.nsecsElapsed()) / 1e6 / rows;
                const QString name = QStringLiteral("%1_%2series_at_%3")
                                         .arg(continuous ? "continuous60s" : "wholerange")
                                         .arg(values)
                                         .arg(size.second);
                perRow.insert(name, ms);
                out << name << ": " << figure(ms) << " ms/row (input " << figure(phases[0] / rows) << ", paint "
                    << figure(phases[1] / rows) << ", grab " << figure(phases[2] / rows) << ")\n";
                out.flush();
            }
        }
    }
    out << "rows_kept: " << model->rowCount() << " rows\n";
    for (int values : {5, 20}) {
        const QString key = QStringLiteral("continuous60s_%1series_at_").arg(values);
        out << "continuous60s_" << values << "series_86.4k_over_1k: "
            << figure(perRow.value(key + "86.4k") / perRow.value(key + "1k")) << " x\n";
    }

    // A record loaded while 20 values and 4 bits are shown: the model's insertRecord and the
    // charts' refill of their lines, with the events that follow it.
    QHash<int, double> refill;
    for (int rows : {8640, 86400}) {
        const auto record = ChartModelFixture::record(*model, now, rows, [](const QString &name, int row) {
            return name.contains(QLatin1String("Status_B")) ? double((row / 300) % 2)
                                                            : 50 * std::sin(row / 900.0) + qHash(name) % 20;
        });
        QVector<double> times;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            model->insertRecord(record, QString());
            QApplication::processEvents();
            times.append(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        refill.insert(rows, times.at(1));
        out << "insertrecord_refill_" << rows << ": " << figure(times.at(1)) << " ms\n";
    }
    out << "insertrecord_refill_86400_over_8640: " << figure(refill.value(86400) / refill.value(8640)) << " x\n";
    return 0;
}
