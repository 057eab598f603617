/*
 * Tests the analog and the digital chart widget against a chart model filled by a fixture rather
 * than a device. Before a test function or data row runs, init() puts a fresh model in the shared
 * member; the test builds its widgets on the stack or heap, hands them that model, shows items and
 * feeds rows. Rows arrive in bulk through insertRecord() or one at a time through
 * newMultipleData() under a clock the test moves. Results are read back from the Qt Charts axes,
 * the line points, signal spies and, for drawing, the pixels of a grabbed picture. Records mostly
 * start at Ten with one row a second, so a point's time converts straight into its row number.
 */
#include "cchartmodel.h"
#include "cchartsampletimes.h"
#include "cchartview.h"
#include "cchartwidget.h"
#include "cdigitalchartwidget.h"
#include "chartmodelfixture.h"
#include "citem.h"
#include "clineseries.h"
#include "cthinnedseriesmodel.h"
#include "guitest.h"
#include "signalspies.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace QtCharts;

namespace {

// Local time, as no time spec is given. Checks that turn a point's x back into a row subtract this
// value, so they hold only for records that begin here.
const QDateTime Ten(QDate(2024, 12, 17), QTime(10, 0));
const QString V0 = QStringLiteral("Values_V0");
const QString V1 = QStringLiteral("Values_V1");
const QString BitA = QStringLiteral("Values_Status_B0");
const QString BitB = QStringLiteral("Values_Status_B1");
const QString BitC = QStringLiteral("Values_Status_B2");

// Gives null if the first horizontal axis is missing or is no QDateTimeAxis; callers use the
// result without a check.
QDateTimeAxis *timeAxis(const CChartWidget &widget)
{
    return qobject_cast<QDateTimeAxis *>(widget.chart()->axes(Qt::Horizontal).value(0));
}

// Index 0 is the axis set through setAxisY1Range(), index 1 the one an item picks with
// setYAxis(1). The index is the place in the chart's list of vertical axes, so the order in which
// the widget adds them matters.
QValueAxis *valueAxis(const CChartWidget &widget, int index)
{
    return qobject_cast<QValueAxis *>(widget.chart()->axes(Qt::Vertical).value(index));
}

QPair<QDateTime, QDateTime> timeRange(const CChartWidget &widget)
{
    return {timeAxis(widget)->min(), timeAxis(widget)->max()};
}

// A wave per series that differs from series to series, for pictures and thinning.
double wave(const QString &name, int row)
{
    // The hash modulo 97 gives 0 to 96, so the phase runs from 0.0 to 9.6 in steps of 0.1. It
    // depends on the name alone, so a series has the same curve in each call.
    const double phase = double(qHash(name) % 97) / 10;
    // Bits get a square wave of 0 and 1, which the stacking tests need: a line that stays within
    // one unit above its offset.
    if (name.contains(QLatin1String("Status_B")))
        return std::sin(row / (600.0 + 37 * phase) + phase) > 0 ? 1 : 0;
    // A slow swing of 40, a fast ripple of 10 and a shift of up to 48 keep the values between -50
    // and 98. The ripple gives neighbouring pixel columns different extremes, which thinning has
    // to keep.
    return 40 * std::sin(row / (3000.0 + 400 * phase) + phase) + 10 * std::sin(row / 97.0) + 5 * phase;
}

// The page's links between its two charts, in both directions.
void link(CChartWidget *a, CChartWidget *b)
{
    // Each pass connects one direction. A change thus comes back to its sender as a slot call, so
    // the slots must not send it out again without end.
    for (auto pair : {qMakePair(a, b), qMakePair(b, a)}) {
        QObject::connect(pair.first, &CChartWidget::axisXRangeChanged, pair.second, &CChartWidget::setAxisXRange);
        QObject::connect(pair.first, &CChartWidget::horizontalSliderChanged, pair.second, &CChartWidget::scrollTo);
        QObject::connect(pair.first, &CChartWidget::markerChanged, pair.second, &CChartWidget::updateMarker);
        QObject::connect(pair.first, &CChartWidget::markerStored, pair.second, &CChartWidget::storeMarker);
        QObject::connect(pair.first, &CChartWidget::markerRemoved, pair.second, &CChartWidget::removeMarker);
        QObject::connect(pair.first, &CChartWidget::markerMoved, pair.second, &CChartWidget::moveMarker);
        QObject::connect(pair.first, &CChartWidget::markerVisibleChanged, pair.second,
                         &CChartWidget::changeMarkerVisibility);
    }
}

} // namespace

// The analog and digital chart widgets on a chart model of a made-up device.
class TestChartWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Replacing the model drops
    // item visibility, axes and samples of the test before; a failed check here skips the test
    // itself.
    void init()
    {
        // Six values, V0 to V5, and three status bits. Calls of reply() pass the same 6 and 3 and
        // must be changed along with these.
        model.reset(ChartModelFixture::create(QStringLiteral("Bench_Data"), 6, 3));
        QVERIFY(model);
    }

    void startRanges()
    {
        // Taken before the widget exists, so the start of its range can be bracketed between this
        // moment and the time of the check.
        const QDateTime before = QDateTime::currentDateTime();
        CChartWidget widget;
        widget.setModel(model.get());
        QVERIFY(widget.chart()->series().isEmpty());
        const auto range = timeRange(widget);
        // The lower bound allows a second, so a start cut to whole seconds still passes.
        QVERIFY(range.first >= before.addMSecs(-1000) && range.first <= QDateTime::currentDateTime());
        QCOMPARE(range.first.msecsTo(range.second), 60000);
        // Seven ticks over 60 s make six steps of 10 s.
        QCOMPARE(timeAxis(widget)->tickCount(), 7);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(valueAxis(widget, i)->min(), -100.0);
            QCOMPARE(valueAxis(widget, i)->max(), 100.0);
            // Eleven ticks over a span of 200 make steps of 20.
            QCOMPARE(valueAxis(widget, i)->tickCount(), 11);
            QCOMPARE(valueAxis(widget, i)->minorTickCount(), 4);
        }

        CDigitalChartWidget digital;
        digital.setModel(model.get());
        QVERIFY(digital.chart()->series().isEmpty());
        QValueAxis *stack = valueAxis(digital, 0);
        // With no bit shown the stack has no height, so the axis holds a plain 0 to 1 with a tick
        // at either end.
        QCOMPARE(qMakePair(stack->min(), stack->max()), qMakePair(0.0, 1.0));
        QCOMPARE(stack->tickCount(), 2);
        QVERIFY(!stack->labelsVisible());
        QVERIFY(!stack->isMinorGridLineVisible());
        QCOMPARE(digital.chartView()->rubberBand(), QChartView::HorizontalRubberBand);
    }

    // Lines follow their items: analog and bit-set values in the analog chart, bits in the digital.
    void linesPerItem()
    {
        // No item is shown here: series() finds a line as soon as the model is set, while the
        // chart itself holds only the lines of visible items.
        CChartWidget analog;
        analog.setModel(model.get());
        CDigitalChartWidget digital;
        digital.setModel(model.get());
        for (int i = 0; i < 6; ++i)
            QVERIFY(analog.series(QStringLiteral("Values_V%1").arg(i)));
        QVERIFY(analog.series(QStringLiteral("Values_Status")));
        QVERIFY(!analog.series(BitA));
        QVERIFY(digital.series(BitA) && digital.series(BitC));
        QVERIFY(!digital.series(V0));
    }

    void visibilityAndAxis()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        QSignalSpy added(&widget, &CChartWidget::seriesAdded);
        QSignalSpy removed(&widget, &CChartWidget::seriesRemoved);
        CItem *v0 = item(V0);
        CItem *v1 = item(V1);
        // Set before the item is shown, so the line has to take the right axis when it first
        // enters the chart.
        v1->setYAxis(1);
        v0->setChartVisible(true);
        v1->setChartVisible(true);
        QCOMPARE(texts(added), QStringList({V0, V1}));
        QCOMPARE(widget.chart()->series().size(), 2);
        QCOMPARE(valueAxisOf(widget, V0), valueAxis(widget, 0));
        QCOMPARE(valueAxisOf(widget, V1), valueAxis(widget, 1));
        QVERIFY(widget.series(V0)->attachedAxes().contains(timeAxis(widget)));

        // A shown line moves at once; a hidden one when it is shown again.
        v0->setYAxis(1);
        // No hide and show in between: the visible line has to leave the left axis at the moment
        // its item changes.
        QCOMPARE(valueAxisOf(widget, V0), valueAxis(widget, 1));
        v1->setChartVisible(false);
        QCOMPARE(texts(removed), QStringList({V1}));
        // Hiding takes the line out of the chart only. The widget keeps it, and the same lookup
        // serves again below once the item is shown.
        QVERIFY(!widget.chart()->series().contains(widget.series(V1)));
        v1->setYAxis(0);
        v1->setChartVisible(true);
        QCOMPARE(valueAxisOf(widget, V1), valueAxis(widget, 0));
    }

    void hiddenAxisChangeApplies()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        // The range is set while the widget is hidden and read once its window is exposed, so a
        // change made out of sight must not get lost.
        widget.hide();
        widget.setAxisY1Range(-5, 5);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(valueAxis(widget, 0)->min(), -5.0);
        QCOMPARE(valueAxis(widget, 0)->max(), 5.0);
    }

    void valueTicks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("ticks");
        // The tick count depends on the span: 50 gives 6 ticks, 10 apart, and 200 gives 11, 20
        // apart. A span of 59.9 still counts as the fifties and keeps 6 ticks.
        QTest::newRow("fifty") << 0.0 << 50.0 << 6;
        QTest::newRow("two hundred") << -100.0 << 100.0 << 11;
        QTest::newRow("just below sixty") << 0.0 << 59.9 << 6;
        // The span of 2e300 is still a finite double, but far beyond any integer type, so the
        // count must not come from a narrowing conversion.
        QTest::newRow("huge") << -1e300 << 1e300 << 11;
    }

    void valueTicks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, ticks);
        CChartWidget widget;
        widget.setModel(model.get());
        // Moves the axis off its starting range of -100 to 100. Without this the "two hundred" row
        // would set the range already in place and see no signal.
        widget.setAxisY1Range(-1, 1);
        QSignalSpy changed(&widget, &CChartWidget::axisY1RangeChanged);
        widget.setAxisY1Range(min, max);
        QCOMPARE(valueAxis(widget, 0)->tickCount(), ticks);
        QCOMPARE(changed.count(), 1);
        // The same range again must stay silent; linked charts rely on that kind of rest to stop
        // passing a range back and forth.
        widget.setAxisY1Range(min, max);
        QCOMPARE(changed.count(), 1);
    }

    void autoScale_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("constant");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<qint64>("window");
        // The values span 20 and get 5 percent, here 1, on either side: 9 to 31. The 601 rows span
        // 600 s, and the window is 1.2 times that: 720 s.
        QTest::newRow("10 to 30 over ten minutes") << 601 << false << 9.0 << 31.0 << qint64(720000);
        // A flat line has no span to take a margin from, so the top goes up by 0.1 held as a
        // float, which is 0.100000001490116. Writing 5.1 would fail, as the fuzzy compare of
        // doubles is finer than that difference. Ten seconds times 1.2 give the 12 s window.
        QTest::newRow("constant 5") << 11 << true << 5.0 << 5.100000001490116 << qint64(12000);
        // One sample spans no time either, so the window falls back to a minute.
        QTest::newRow("one sample") << 1 << false << 10.0 << 10.100000001490116 << qint64(60000);
    }

    void autoScale()
    {
        QFETCH(int, rows);
        QFETCH(bool, constant);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(qint64, window);
        CChartWidget widget;
        widget.setModel(model.get());
        item(V0)->setChartVisible(true);
        // 10 to 30 evenly; a single sample stands at 10.
        model->insertRecord(ChartModelFixture::record(*model, Ten, rows,
                                                      [&](const QString &, int row) {
                                                          // The max() keeps a single row from dividing by
                                                          // zero: row 0 then gives 10. With 601 rows, row 600
                                                          // gives 30.
                                                          return constant ? 5.0 : 10.0 + 20.0 * row / std::max(1, rows - 1);
                                                      }),
                            QString());
        widget.autoScale();
        // The window starts right at the first sample, so the extra fifth of time lies wholly to
        // the right of the data.
        QCOMPARE(timeAxis(widget)->min(), Ten);
        QCOMPARE(timeAxis(widget)->min().msecsTo(timeAxis(widget)->max()), window);
        QCOMPARE(valueAxis(widget, 0)->min(), low);
        QCOMPARE(valueAxis(widget, 0)->max(), high);
        // No line hangs on the right axis, so scaling must leave its range alone.
        QCOMPARE(valueAxis(widget, 1)->min(), -100.0);
    }

    void continuous_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QDateTime>("windowStart");
        QTest::addColumn<QDateTime>("expectedStart");
        // The newest sample is at Ten and the window is 60 s. It is placed four fifths in, 48 s
        // after the left edge, so the window starts at Ten minus 48 s.
        QTest::newRow("data ending at ten") << Ten.addSecs(-600) << 601 << Ten.addSecs(-30) << Ten.addSecs(-48);
        // The newest sample is at Ten plus 20 s. Four fifths in would start the window 28 s before
        // the first sample, so it starts at that sample instead.
        QTest::newRow("data begun 20 s before") << Ten << 21 << Ten << Ten;
        // The window lies after the newest sample: it comes back to hold it.
        QTest::newRow("window after the data") << Ten.addSecs(-600) << 601 << Ten.addSecs(7200) << Ten.addSecs(-48);
        QTest::newRow("window after short data") << Ten << 21 << Ten.addSecs(7200) << Ten;
    }

    void continuous()
    {
        QFETCH(QDateTime, first);
        QFETCH(int, rows);
        QFETCH(QDateTime, windowStart);
        QFETCH(QDateTime, expectedStart);
        CChartWidget widget;
        widget.setModel(model.get());
        item(V0)->setChartVisible(true);
        model->insertRecord(ChartModelFixture::record(*model, first, rows, wave), QString());
        widget.setAxisXRange(windowStart, windowStart.addSecs(60));
        // These two rows switch following on; the other two call only updateChart(), which must
        // fetch back a window that lies beyond the data. The choice goes by tag text, so renaming
        // a row means changing it here too.
        if (QTest::currentDataTag() == QLatin1String("data begun 20 s before")
            || QTest::currentDataTag() == QLatin1String("data ending at ten"))
            widget.continuousProgress(true);
        else
            widget.updateChart();
        QCOMPARE(timeRange(widget), qMakePair(expectedStart, expectedStart.addSecs(60)));
        const QDateTime newest = first.addSecs(rows - 1);
        QVERIFY(timeAxis(widget)->min() <= newest && newest <= timeAxis(widget)->max());
    }

    void continuousFollowsLiveRows()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        item(V0)->setChartVisible(true);
        QDateTime now = Ten;
        // The clock reads the local variable by reference, so moving now forward below sets the
        // time of the next row.
        model->setClock([&now] { return now; });
        // Off and then on makes a real change to online whatever the state was before, and going
        // online starts with empty lines.
        model->setOnline(false);
        model->setOnline(true);
        widget.setAxisXRange(Ten.addSecs(-10), Ten.addSecs(50));
        for (int row = 0; row < 70; ++row) {
            model->newMultipleData(ChartModelFixture::reply(row, 6, 3));
            now = now.addSecs(1);
        }
        // Until the data passes the right edge the window stays; then it follows the newest.
        QCOMPARE(timeRange(widget), qMakePair(Ten.addSecs(9), Ten.addSecs(69)));
        // The window from 9 to 69 s holds 61 samples, and the neighbour at 8 s is added so that
        // the line reaches the left edge.
        QCOMPARE(widget.series(V0)->count(), 62);
    }

    void resetAndReturn()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        QDateTime now = Ten;
        model->setClock([&now] { return now; });
        item(V0)->setChartVisible(true);
        item(V1)->setChartVisible(true);
        model->newMultipleData(ChartModelFixture::reply(0, 6, 3));
        // A marker's x is in milliseconds since the epoch, the same unit as the x of the line
        // points.
        widget.storeMarker(QPointF(Ten.toMSecsSinceEpoch(), 0));
        QVERIFY(widget.hasStoredMarkers());
        // Created after both items were shown, so it counts only what the reset and the return
        // send.
        QSignalSpy added(&widget, &CChartWidget::seriesAdded);
        model->setOnline(false);
        model->setOnline(true);
        // Going online takes the lines off the chart and empties them and the marker store, though
        // both items are still set visible.
        QVERIFY(widget.chart()->series().isEmpty());
        QVERIFY(!widget.hasStoredMarkers());
        QCOMPARE(widget.series(V0)->count(), 0);
        now = now.addSecs(1);
        model->newMultipleData(ChartModelFixture::reply(1, 6, 3));
        // The first new row brings both lines back, holding only that row.
        QCOMPARE(widget.chart()->series().size(), 2);
        QCOMPARE(widget.series(V0)->count(), 1);
        // Silent, because for a listener the two items never stopped being visible.
        QCOMPARE(added.count(), 0);
    }

    void stacking_data()
    {
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QList<double>>("offsets");
        QTest::addColumn<double>("top");
        // Offsets stand in the order A, B, C, with -1 for the hidden bit. Visible lines are 2
        // apart and the top is 2 per visible line: without B, A stays at 0, C drops from 4 to 2
        // and the axis ends at 4.
        QTest::newRow("B") << BitB << QList<double>{0, -1, 2} << 4.0;
        QTest::newRow("A") << BitA << QList<double>{-1, 0, 2} << 4.0;
        QTest::newRow("C") << BitC << QList<double>{0, 2, -1} << 4.0;
    }

    void stacking()
    {
        QFETCH(QString, hidden);
        QFETCH(QList<double>, offsets);
        QFETCH(double, top);
        CDigitalChartWidget widget;
        widget.setModel(model.get());
        model->insertRecord(ChartModelFixture::record(*model, Ten, 30, wave), QString());
        QSignalSpy y1Changed(&widget, &CChartWidget::axisY1RangeChanged);
        const QStringList bits{BitA, BitB, BitC};
        // The order of showing sets the stack: A lands at the bottom and C on top.
        for (const QString &bit : bits)
            item(bit)->setChartVisible(true);
        QCOMPARE(stackedOffsets(widget, bits), QList<double>({0, 2, 4}));
        QCOMPARE(valueAxis(widget, 0)->max(), 6.0);
        // Seven ticks over 0 to 6 put a grid line at each whole unit, so at the foot and the high
        // level of each bit.
        QCOMPARE(valueAxis(widget, 0)->tickCount(), 7);
        QVERIFY(pointsRaisedBy(widget, BitC, 4));

        item(hidden)->setChartVisible(false);
        QCOMPARE(stackedOffsets(widget, bits), offsets);
        QCOMPARE(valueAxis(widget, 0)->min(), 0.0);
        QCOMPARE(valueAxis(widget, 0)->max(), top);
        // The line itself goes back to offset 0, while stackedOffset() answers -1 for it; the two
        // are not interchangeable for a hidden bit.
        QCOMPARE(widget.series(hidden)->offset(), 0.0);
        for (int i = 0; i < 3; ++i) {
            // Lines that moved down must have had their points rewritten, not just their stored
            // offset.
            if (offsets.at(i) >= 0)
                QVERIFY(pointsRaisedBy(widget, bits.at(i), offsets.at(i)));
        }
        // The stack height is the digital chart's own affair. Sent out, it could be taken for a
        // value range chosen by the user.
        QCOMPARE(y1Changed.count(), 0);

        // Shown again, it goes on top of the stack.
        item(hidden)->setChartVisible(true);
        // The place it had is gone: after hiding A, B stands at 0 and C at 2, so A comes back at
        // 4.
        QCOMPARE(widget.stackedOffset(hidden), 4.0);
        QVERIFY(pointsRaisedBy(widget, hidden, 4));
    }

    void scrollBars()
    {
        CChartWidget first;
        CChartWidget sister;
        for (CChartWidget *w : {&first, &sister}) {
            w->setModel(model.get());
            w->resize(400, 300);
            w->show();
        }
        QSignalSpy toSister(&first, &CChartWidget::horizontalSliderChanged);
        QSignalSpy back(&sister, &CChartWidget::horizontalSliderChanged);
        QScrollBar *bar = scrollBar(first);
        QScrollBar *sisterBar = scrollBar(sister);

        // Without room to scroll nothing is sent, and a sister's value moves nothing.
        QCOMPARE(bar->maximum(), 0);
        // The signal is raised by hand while the maximum is 0, where a position in percent would
        // mean dividing by zero.
        scrollBar(first)->valueChanged(0);
        QCOMPARE(toSister.count(), 0);
        // Not a number must be ignored, as it has no sensible conversion to a scroll bar value.
        sister.scrollTo(std::nan(""));
        sister.scrollTo(50);
        QCOMPARE(sisterBar->value(), 0);

        for (CChartWidget *w : {&first, &sister}) {
            // Contents of at least 1000 pixels in a window of 400 leave room to scroll. The layout
            // follows through the event loop, hence the waiting check.
            w->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"))->setMinimumWidth(1000);
            QTRY_VERIFY(scrollBar(*w)->maximum() > 0);
        }
        bar->setValue((bar->maximum() + bar->minimum()) / 2);
        QCOMPARE(toSister.count(), 1);
        // The position travels in percent. Halving an odd maximum loses half a step, for example
        // 300 of 601 gives 49.92, so a deviation below one step is accepted.
        QVERIFY(qAbs(toSister.at(0).at(0).toDouble() - 50) < 100.0 / bar->maximum());
        sister.scrollTo(50);
        QCOMPARE(sisterBar->value(), qRound(sisterBar->maximum() * 0.5));
        // A chart moved by scrollTo() does not report it, which keeps two linked charts from
        // answering each other.
        QCOMPARE(back.count(), 0);
    }

    // The lines get the samples of the time range in view, at most four per pixel column, and
    // keep the lowest and highest of each.
    void linesThinnedToThePlot()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        widget.resize(1000, 500);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        item(V0)->setChartVisible(true);
        // One day at a row a second, far more rows than the plot has pixel columns.
        const int rows = 86400;
        model->insertRecord(ChartModelFixture::record(*model, Ten, rows, wave), QString());
        QTRY_VERIFY(widget.chart()->plotArea().width() > 100);
        widget.autoScale();
        CLineSeries *line = widget.series(V0);
        const int columns = qRound(widget.chart()->plotArea().width());
        QVERIFY2(line->count() <= 4 * columns + 2, qPrintable(QString::number(line->count())));
        // The lower bound catches thinning that goes too far, to one point per column or fewer.
        QVERIFY(line->count() > columns);
        double low = line->at(0).y();
        double high = low;
        for (const QPointF &point : line->pointsVector()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
            // Milliseconds since the epoch fit exactly in a double, so the division gives the true
            // row. Each point must be a real sample, not an average or an interpolated value.
            const int row = int((qint64(point.x()) - Ten.toMSecsSinceEpoch()) / 1000);
            QCOMPARE(point.y(), model->valueAtIndex(V0, row).toDouble());
        }
        // The model's extremes come from the full set of rows, so a peak lost in thinning shows up
        // here.
        QCOMPARE(low, model->axisYMin(V0));
        QCOMPARE(high, model->axisYMax(V0));
        QCOMPARE(line->at(line->count() - 1).x(), double(Ten.addSecs(rows - 1).toMSecsSinceEpoch()));

        // A minute in view: its samples and one neighbour on either side.
        widget.setAxisXRange(Ten.addSecs(3600), Ten.addSecs(3660));
        // The points run from 3599 to 3660 s, which makes 62. The sample exactly on the right edge
        // serves as the right neighbour, whereas one on the left edge still gets its predecessor.
        QCOMPARE(line->count(), 62);
        QCOMPARE(line->at(0).x(), double(Ten.addSecs(3599).toMSecsSinceEpoch()));
    }

    // Live rows under a fixed view renew only the pixel columns at either end of a thinned
    // line; the line stays what a fresh selection of the same samples gives, while rows come at
    // the back and the day's limit drops them at the front.
    void liveRowsKeepTheThinning()
    {
        CChartWidget widget;
        widget.setModel(model.get());
        // Narrow on purpose: the 30 hours below hold 1080 steps of 100 s, so even 260 columns
        // would get more than four rows each, and thinning has to set in.
        widget.resize(260, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        item(V0)->setChartVisible(true);
        QDateTime now = Ten;
        model->setClock([&now] { return now; });
        model->setOnline(false);
        model->setOnline(true);
        // Following the newest row would move the view and force a full selection, hiding the
        // partial renewal under test.
        widget.continuousProgress(false);
        // A row every 100 s: a day keeps 864 of them, several per pixel column.
        widget.setAxisXRange(Ten, Ten.addSecs(86400 + 21600));
        const CLineSeries *line = widget.series(V0);
        const int xColumn = model->indexOf(QString::fromLatin1(CItemTexts::AxisXDataName));
        int checked = 0;
        for (int row = 0; row < 1000; ++row) {
            model->newMultipleData(ChartModelFixture::reply(row, 6, 3));
            now = now.addSecs(100);
            // Starts once the line is well filled and then compares at each multiple of 7, from
            // row 406 to 994: 85 times. A fresh selection for each row would only cost time.
            if (row < 400 || row % 7 != 0)
                continue;
            // Both helpers are built anew for each comparison, so the reference carries nothing
            // over from earlier rows. It must use the range and column count of the widget, or the
            // selections would differ for that reason alone.
            CChartSampleTimes times(model.get());
            CThinnedSeriesModel fresh(model.get(), xColumn, model->indexOf(V0));
            fresh.select(&times, double(timeAxis(widget)->min().toMSecsSinceEpoch()),
                         double(timeAxis(widget)->max().toMSecsSinceEpoch()),
                         qRound(widget.chart()->plotArea().width()));
            QCOMPARE(line->pointsVector(), fresh.points());
            ++checked;
        }
        QVERIFY(checked > 50);
        // Proves that rows were dropped at the front; the next check proves that the line was
        // really thinned. Without both, the comparisons above would say little.
        QVERIFY(model->rowCount() < 1000);
        QVERIFY2(line->count() < model->rowCount(), qPrintable(QString::number(line->count())));
    }

    // The lines stand two pixels wide in their item's colour, where Qt Charts hit-tests them
    // for hover.
    void linesDrawnAndHovered_data()
    {
        QTest::addColumn<bool>("step");
        QTest::newRow("level line, two pixels high") << false;
        QTest::newRow("step, two pixels wide") << true;
    }

    void linesDrawnAndHovered()
    {
        QFETCH(bool, step);
        CChartWidget widget;
        widget.setModel(model.get());
        widget.resize(600, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QColor colour(QStringLiteral("#1f77b4"));
        item(V0)->setColor(colour);
        item(V0)->setChartVisible(true);
        model->insertRecord(ChartModelFixture::record(*model, Ten, 100,
                                                      [](const QString &, int row) { return row < 50 ? 5.0 : 15.0; }),
                            QString());
        // A range of 0 to 20 puts the level of 5 at a quarter of the height and the middle of the
        // step, 10, at half.
        widget.setAxisY1Range(0, 20);
        CLineSeries *line = widget.series(V0);
        QTRY_VERIFY(widget.chart()->plotArea().width() > 100);
        // The value jumps between row 49 and row 50, so 49.5 s lies on the step; 25 s is in the
        // middle of the level part.
        const double at = double(Ten.addMSecs(step ? 49500 : 25000).toMSecsSinceEpoch());
        QChartView *view = widget.chartView();
        // Goes from value to chart, scene and view pixel. Passing the line makes the mapping use
        // the axes that line is attached to.
        const QPoint spot =
            view->mapFromScene(widget.chart()->mapToScene(widget.chart()->mapToPosition(QPointF(at, step ? 10 : 5), line)));
        QApplication::processEvents();
        const QImage picture = view->viewport()->grab().toImage();
        int covered = 0;
        // Probes eleven pixels across the line, sideways for the step and up and down for the
        // level. Only the exact colour counts, so blended edges would change the result.
        for (int d = -5; d <= 5; ++d) {
            const QPoint probe = step ? spot + QPoint(d, 0) : spot + QPoint(0, d);
            if (picture.pixelColor(probe) == colour)
                ++covered;
        }
        QCOMPARE(covered, 2);

        // Hover goes to the topmost item under the pointer that takes it: the line is hit there,
        // and nothing is hit off the line.
        const auto hoverable = [view](const QPoint &point) {
            const QList<QGraphicsItem *> under = view->items(point);
            return std::count_if(under.cbegin(), under.cend(), [](const QGraphicsItem *item) { return item->acceptHoverEvents(); });
        };
        QCOMPARE(hoverable(spot), 1);
        QCOMPARE(hoverable(spot + (step ? QPoint(40, 0) : QPoint(0, 40))), 0);

        if (step)
            return;
        // Moved to the right axis of another range, the line is drawn where that axis puts it.
        widget.setAxisY2Range(0, 40);
        QApplication::processEvents();
        // Paints the line once more under the left axis before the move, so the later picture
        // depends on a redraw caused by the axis change.
        view->viewport()->grab();
        item(V0)->setYAxis(1);
        const QPoint moved =
            view->mapFromScene(widget.chart()->mapToScene(widget.chart()->mapToPosition(QPointF(at, 5), line)));
        // Makes sure the two places are far enough apart for the colour checks below to tell them
        // apart.
        QVERIFY(qAbs(moved.y() - spot.y()) > 10);
        QApplication::processEvents();
        const QImage after = view->viewport()->grab().toImage();
        QCOMPARE(after.pixelColor(moved), colour);
        QVERIFY(after.pixelColor(spot) != colour);
    }

    void markersBetweenCharts()
    {
        CChartWidget analog;
        CDigitalChartWidget digital;
        analog.setModel(model.get());
        digital.setModel(model.get());
        link(&analog, &digital);
        const QPointF at(Ten.toMSecsSinceEpoch(), 0);
        analog.setAxisXRange(Ten.addSecs(-30), Ten.addSecs(30));
        analog.storeMarker(at);
        // The link has already carried the first marker here, so this stores the same point a
        // second time.
        digital.storeMarker(at);
        QSignalSpy removed(&analog, &CChartWidget::markerRemoved);
        analog.removeAllMarker();
        // One signal only: neither the repeated point nor the removal coming back from the digital
        // chart may cause another.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QVERIFY(!analog.hasStoredMarkers());
        QVERIFY(!digital.hasStoredMarkers());
    }

    // Lines outside the chart go with the widget (the sanitizer build checks for leaks).
    void hiddenLinesAtDestruction()
    {
        auto widget = std::make_unique<CDigitalChartWidget>();
        widget->setModel(model.get());
        // A QPointer turns null when its object is destroyed, so the three tell after the reset
        // which lines are gone. They cover a line in the chart, one taken out again and one never
        // put in; Qt Charts owns only the first kind.
        QPointer<CLineSeries> shown = widget->series(BitA);
        QPointer<CLineSeries> hidden = widget->series(BitB);
        QPointer<CLineSeries> neverShown = widget->series(BitC);
        item(BitA)->setChartVisible(true);
        item(BitB)->setChartVisible(true);
        item(BitB)->setChartVisible(false);
        widget.reset();
        QVERIFY(!shown && !hidden && !neverShown);
        // The item belongs to the model and outlives the widget. Changing it now must not reach
        // the destroyed widget.
        item(BitA)->setChartVisible(false);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("continuous");
        QTest::newRow("German, a day") << "lang_de.qm" << "chartwidgets_day_de" << false;
        QTest::newRow("English, a day") << "lang_en.qm" << "chartwidgets_day_en" << false;
        QTest::newRow("German, continuous") << "lang_de.qm" << "chartwidgets_continuous_de" << true;
        QTest::newRow("English, continuous") << "lang_en.qm" << "chartwidgets_continuous_en" << true;
    }

    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(bool, continuous);
        QVERIFY(GuiTest::setLanguage(language));
        QWidget page;
        page.resize(1280, 800);
        auto *layout = new QVBoxLayout(&page);
        // Created without a parent; addWidget() hands both charts to the page, which deletes them
        // at the end of the function.
        auto *analog = new CChartWidget;
        auto *digital = new CDigitalChartWidget;
        layout->addWidget(analog, 3);
        layout->addWidget(digital, 2);
        analog->setModel(model.get());
        digital->setModel(model.get());
        link(analog, digital);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList colors{"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd"};
        for (int i = 0; i < 5; ++i) {
            CItem *value = item(QStringLiteral("Values_V%1").arg(i));
            value->setColor(QColor(colors.at(i)));
            // The fifth value goes to the right axis, so the pictures show both axes in use.
            value->setYAxis(i == 4 ? 1 : 0);
            value->setChartVisible(true);
        }
        for (int i = 0; i < 3; ++i) {
            CItem *bit = item(QStringLiteral("Values_Status_B%1").arg(i));
            bit->setColor(QColor(colors.at(i)));
            bit->setChartVisible(true);
        }
        const QDateTime start = Ten.addDays(-1);
        // The last row is one second before Ten, at start plus 86,399 s.
        model->insertRecord(ChartModelFixture::record(*model, start, 86400, wave), QString());
        if (continuous) {
            // The window is set at the far end of the day, so following has to carry both charts
            // to the newest rows.
            analog->setAxisXRange(start, start.addSecs(60));
            analog->continuousProgress(true);
            digital->continuousProgress(true);
        } else {
            // Called on the analog chart alone; the digital one gets the time range through the
            // link.
            analog->autoScale();
        }
        // The order of the lines must follow the values even though the fifth hangs on another
        // axis.
        QCOMPARE(legendOrder(analog), QStringList({"Values_V0", "Values_V1", "Values_V2", "Values_V3", "Values_V4"}));
        analog->setAxisY1Range(-50, 70);
        analog->setAxisY2Range(-50, 70);
        // With following on, the window runs from 86,351 to 86,411 s after the start, so the
        // marker at 86,380 s is in view. For the whole day it stands in the middle of the data.
        const QDateTime marked = continuous ? start.addSecs(86380) : start.addSecs(43200);
        analog->storeMarker(QPointF(marked.toMSecsSinceEpoch(), 0));
        digital->storeMarker(QPointF(marked.toMSecsSinceEpoch(), 0));
        QVERIFY(GuiTest::saveScreenshot(&page, name));
        QVERIFY(GuiTest::setLanguage(QString()));
    }

private:
    // Finds the item by object name among the model's children. An unknown name gives null, which
    // the callers would dereference.
    CItem *item(const QString &name) const { return model->findChild<CItem *>(name); }
    static QAbstractAxis *valueAxisOf(const CChartWidget &widget, const QString &name)
    {
        // The list holds the time axis too, so the orientation decides. Null means the line is
        // attached to no value axis.
        for (QAbstractAxis *axis : widget.series(name)->attachedAxes()) {
            if (axis->orientation() == Qt::Vertical)
                return axis;
        }
        return nullptr;
    }
    static QList<double> stackedOffsets(const CDigitalChartWidget &widget, const QStringList &bits)
    {
        QList<double> result;
        for (const QString &bit : bits)
            result.append(widget.stackedOffset(bit));
        return result;
    }
    // Every point of the line stands at its sample plus the offset.
    bool pointsRaisedBy(const CChartWidget &widget, const QString &name, double offset) const
    {
        const CLineSeries *line = widget.series(name);
        // An empty line counts as a failure; otherwise the loop below would pass without having
        // checked a point.
        if (line->count() == 0 || line->offset() != offset)
            return false;
        for (const QPointF &point : line->pointsVector()) {
            // Works only while row 0 of the model is the sample at Ten and rows are a second
            // apart.
            const int row = int((qint64(point.x()) - Ten.toMSecsSinceEpoch()) / 1000);
            if (point.y() != model->valueAtIndex(name, row).toDouble() + offset)
                return false;
        }
        return true;
    }
    // Names in the order in which the chart holds its lines, which is the order its legend lists
    // them in.
    static QStringList legendOrder(const CChartWidget *widget)
    {
        QStringList names;
        for (const QAbstractSeries *line : widget->chart()->series())
            names.append(line->objectName());
        return names;
    }
    // Found by the object name given in the widget's form; a rename there leads to a null pointer
    // here.
    static QScrollBar *scrollBar(const CChartWidget &widget)
    {
        return widget.findChild<QScrollArea *>(QStringLiteral("scrollArea"))->horizontalScrollBar();
    }

    // Shared by the tests but renewed by init(). Widgets are local to a test, so they are gone
    // before the model they point to is replaced.
    std::unique_ptr<CChartModel> model;
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
KELVARA_GUI_TEST_MAIN(TestChartWidgets)
#include "tst_chartwidgets.moc"
