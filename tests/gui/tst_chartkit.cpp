/*
 * Exercises the chart view with its markers, callouts and line series against a real chart model.
 * For each test init() fills a new model with eleven records one second apart, and ChartUnderTest
 * builds a view, axes and lines from it. Tests then emit a line's hovered signal or send keys,
 * mouse events and gestures, and read back axis ranges, marker anchors and the order of emitted
 * signals. A hover places the hover marker and the callout, a left click then stores that marker,
 * and the stored marker's signals carry it to a sister chart and to the model. Positions are
 * milliseconds since the epoch in x and axis values in y.
 */
#include "ccallout.h"
#include "cchart.h"
#include "cchartmodel.h"
#include "cchartview.h"
#include "citem.h"
#include "clineseries.h"
#include "cmarker.h"
#include "cmarkerline.h"
#include "guitest.h"
#include "realisticdescription.h"

#include <QDateTimeAxis>
#include <QGesture>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QValueAxis>

#include <memory>

using namespace QtCharts;

namespace {

// Key of the time column, both in the records inserted by init() and in the hash the model reports
// for a marker.
const QString Time = QStringLiteral("Time of day");
const QDateTime Start(QDate(2024, 12, 17), QTime(10, 0));

// In UTC, so that values close to 0 do not depend on the time zone of the machine.
QDateTime ms(qint64 value)
{
    return QDateTime::fromMSecsSinceEpoch(value, Qt::UTC);
}

// The chart with its gesture entry open to the test.
class OpenChart : public CChart
{
public:
    using CChart::sceneEvent;
};

// A chart with its time axis, Y1 and Y2 and one line per given item of the model.
struct ChartUnderTest
{
    // The axes and lines are raw pointers because the chart takes them over when they are added;
    // they live as long as the chart does.
    OpenChart *chart = new OpenChart;
    std::unique_ptr<CChartView> view{new CChartView(chart)};
    QDateTimeAxis *time = new QDateTimeAxis;
    QValueAxis *y1 = new QValueAxis;
    QValueAxis *y2 = new QValueAxis;
    QList<CLineSeries *> series;

    // With one value axis y2 is never added to the chart, so nothing else would free it and it is
    // deleted here. Such a test must not touch y2.
    explicit ChartUnderTest(CChartModel *model, const QStringList &items = {}, int valueAxes = 2)
    {
        view->resize(800, 500);
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(y1, Qt::AlignLeft);
        if (valueAxes > 1)
            chart->addAxis(y2, Qt::AlignRight);
        else
            delete y2;
        time->setFormat(QStringLiteral("hh:mm:ss"));
        // Eleven ticks over ten seconds put one tick on each second.
        time->setTickCount(11);
        time->setRange(Start, Start.addSecs(10));
        y1->setRange(0, 100);
        if (valueAxes > 1)
            y2->setRange(0, 100);
        view->setModel(model);
        for (const QString &name : items) {
            // The object name is the item's name, while the visible name is its caption, or the
            // name again if the model has no such item.
            auto *line = new CLineSeries(nullptr);
            line->setObjectName(name);
            auto *item = model->findChild<CItem *>(name);
            line->setName(item ? item->extendedCaption() : name);
            line->setUnit(QStringLiteral("bar"));
            const int column = model->indexOf(name);
            for (int row = 0; row < model->rowCount(); ++row) {
                // Column 0 holds the time. The points are the model's samples, so a test can work
                // out the expected value from the second alone.
                line->append(model->data(model->index(row, 0)).toDateTime().toMSecsSinceEpoch(),
                             model->data(model->index(row, column)).toDouble());
            }
            // A series has to be in the chart before its axes can be attached. All lines share y1,
            // so y2 has no line of its own.
            chart->addSeries(line);
            line->attachAxis(time);
            line->attachAxis(y1);
            // These connections let a test steer callout and marker by emitting hovered() itself,
            // without having to hit a line with the mouse.
            QObject::connect(line, &CLineSeries::hovered, view.get(), &CChartView::tooltip);
            QObject::connect(line, &CLineSeries::hovered, view.get(), &CChartView::setMarker);
            series.append(line);
        }
    }

    QPair<qint64, qint64> timeRange() const
    {
        return {time->min().toMSecsSinceEpoch(), time->max().toMSecsSinceEpoch()};
    }
    // A hover on the sample at second s of the first series, then a left click beside the plot.
    void clickSample(int s, int line = 0)
    {
        // The y of 1 is no sample value: the marker takes its value from the sample at that time.
        // The click position does not matter either, as the click stores the marker where the
        // hover put it.
        emit series.at(line)->hovered(QPointF(Start.addSecs(s).toMSecsSinceEpoch(), 1), true);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Looks a marker up by its number, since a replaced marker passes its number on; null if no
    // stored marker has it.
    CMarker *stored(int number) const
    {
        for (CMarker *m : view->storedMarkers()) {
            if (m->number() == number)
                return m;
        }
        return nullptr;
    }
    void repaint() { view->viewport()->repaint(); }
};

// Finds direct children of the chart only, in the order of childItems(). Other items, such as
// callouts, are passed over.
QList<CMarkerLine *> markerLines(QChart *chart)
{
    QList<CMarkerLine *> lines;
    for (QGraphicsItem *item : chart->childItems()) {
        if (auto *line = dynamic_cast<CMarkerLine *>(item))
            lines.append(line);
    }
    return lines;
}

} // namespace

// The chart kit on the core's chart model of the realistic description.
class TestChartKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Loading is done once for all tests; the model made from it is rebuilt for each one.
        QVERIFY(description.load());
    }

    void init()
    {
        // Qt Test calls init() before each test and each data row, so markers or records of one
        // test cannot reach the next.
        model = std::make_unique<CChartModel>(QStringLiteral("PabOut_Prozessdaten_Data"), nullptr);
        const CElementMap map = description.object(QStringLiteral("PabOut_Prozessdaten"));
        model->setupListEntries(map.listTypes);
        model->setupBitfieldEntries(map.bitfieldTypes);
        model->setupModel(map.classes);
        QVector<QVariant> times;
        for (int s = 0; s <= 10; ++s)
            times.append(Start.addSecs(s));
        QVector<QVariant> first, second;
        for (int s = 0; s <= 10; ++s) {
            // Rises by 10 per second, apart from 3.14159 at second 3, which is there for the
            // rounding in the tooltip. At second 4 the value is 40.
            first.append(s == 3 ? 3.14159 : 10.0 * s);
            // Falls from 80 to 30, so both lines stay within the axis range of 0 to 100.
            second.append(80.0 - 5 * s);
        }
        // secondItem() searches the model, so the model has to be set up before this line.
        items = QStringList{QStringLiteral("Messwerte_Istwert"), secondItem()};
        QVERIFY(!items.at(1).isEmpty());
        // Records are keyed by caption, not by object name. With an empty second name the values
        // would have no column to go to, hence the check above.
        model->insertRecord({{Time, times},
                             {captionOf(items.at(0)), first},
                             {captionOf(items.at(1)), second}},
                            QString());
        QCOMPARE(model->rowCount(), 11);
    }

    void metaMethodsInOrder()
    {
        // Compares the complete list in declaration order, signals before slots. Adding, renaming
        // or moving one in the class requires the same change here.
        const QStringList expected{
            "markerChanged(QPointF,int,bool)", "markerChanged(bool,QPointF)", "markerStored(QPointF)",
            "markerRemoved(QPointF,int,bool)", "markerMoved(QPointF,QPointF,int)",
            "markerVisibleChanged(bool,QPointF,int)", "tooltip(QPointF,bool)", "setVerticalMarker(bool,QPointF)",
            "storeVerticalMarker(QPointF)", "removeVerticalMarker(QPointF,int)",
            "moveVerticalMarker(QPointF,QPointF,int)", "changeVerticalMarkerVisibility(bool,QPointF,int)",
            "setMarker(QPointF,bool)", "storeMarker(CMarker*)", "removeMarker(CMarker*)", "removeAllMarker()",
            "keepCallout()", "markerVisChanged(bool)"};
        const QMetaObject &meta = CChartView::staticMetaObject;
        QCOMPARE(ownMethods(meta), expected);
        // Offset 17 is the 18th and last entry, markerVisChanged(bool).
        QCOMPARE(meta.method(meta.methodOffset() + 17).access(), QMetaMethod::Private);
        QCOMPARE(ownMethods(CMarker::staticMetaObject),
                 QStringList({"visibleChanged(bool)", "anchorChanged(QPointF,int,bool)", "setVisible(bool)", "hide()",
                              "show()", "update()", "changeVisible()"}));
        QCOMPARE(ownMethods(CLineSeries::staticMetaObject), QStringList({"addOffsetToPoint(int)"}));
    }

    void calloutGeometry()
    {
        // Declared before the callout, so it is destroyed after it.
        CChart chart;
        CCallOut callout(&chart);
        callout.setText(QStringLiteral("One line"));
        const QRectF text = callout.textRect();
        const QRectF balloon = callout.balloonRect();
        // The balloon leaves 5 around the text on each side, 10 in total per direction.
        QCOMPARE(balloon.width(), text.width() + 10);
        QCOMPARE(balloon.height(), text.height() + 10);
        QCOMPARE(text.topLeft() - balloon.topLeft(), QPointF(5, 5));
        callout.setAnchor(QPointF(200, 300));
        callout.updateGeometry();
        // The anchor lies 10 left of and 50 below the item's origin, which puts the origin at
        // (210, 250).
        QCOMPARE(callout.mapFromParent(QPointF(200, 300)), QPointF(-10, 50));
        // The bounding rectangle has to cover the tip as well as the balloon, since Qt does not
        // repaint reliably what an item draws outside it.
        QVERIFY(callout.boundingRect().contains(QPointF(-10, 50)));
        QVERIFY(callout.boundingRect().contains(balloon));
        // At the plot's right and upper edges the balloon turns back into the plot, where
        // the chart does not cut it; its tip still points at the anchor.
        const QRectF plot(60, 40, 300, 200);
        chart.setPlotArea(plot);
        // With the usual offset the first anchor (358, 120) would put the origin at x = 368,
        // beyond the right edge at 360. The last one (62, 42) would put it at y = -8, above the
        // upper edge at 40.
        for (const QPointF &anchor : {QPointF(plot.right() - 2, 120), QPointF(plot.right() - 2, plot.top() + 2),
                                      QPointF(plot.left() + 2, plot.top() + 2)}) {
            callout.setAnchor(anchor);
            callout.updateGeometry();
            QVERIFY2(plot.contains(callout.mapRectToParent(balloon)), qPrintable(QStringLiteral("%1,%2").arg(anchor.x()).arg(anchor.y())));
            QVERIFY(callout.boundingRect().contains(callout.mapFromParent(anchor)));
        }
    }

    void markerLineGeometry()
    {
        CMarkerLine line(nullptr);
        line.setOrientation(1);
        line.setBrush(QBrush(Qt::black));
        QCOMPARE(line.pen().width(), 1);
        // The line is as long as the distance between the two corner points in y, 300 - 100 = 200,
        // and is given in the item's own coordinates, starting at 0.
        line.updateLine(QPointF(50, 100), QPointF(0, 100), QPointF(400, 300));
        QCOMPARE(line.line(), QLineF(0, 0, 0, 200));
        const QRectF bare = line.boundingRect();
        QCOMPARE(bare, QGraphicsLineItem(line.line()).boundingRect());
        line.setLabelVisible(true);
        // The label widens the rectangle to 16 on each side and 21 above the line's start; the
        // bottom is at 201. dragByLabel() relies on this place when it aims at the label.
        QCOMPARE(line.boundingRect(), QRectF(-16, -21, 32, 222));
    }

    void markerKinds()
    {
        CChart chart;
        CMarker vertical(&chart, 1, nullptr);
        QVERIFY(vertical.horizontalLineRect().isNull());
        QVERIFY(!vertical.isVisible());
        QSignalSpy shown(&vertical, &CMarker::visibleChanged);
        vertical.show();
        QVERIFY(vertical.isVisible());
        // Showing a visible marker changes nothing, so it must not signal a second time.
        vertical.show();
        QCOMPARE(shown.count(), 1);

        // A chart of its own, so that markerLines() finds only the lines of this one marker.
        CChart other;
        CMarker both(&other, 2, nullptr);
        const QList<CMarkerLine *> lines = markerLines(&other);
        QCOMPARE(lines.size(), 2);
        lines.at(0)->setNumber(1);
        lines.at(1)->setNumber(2);
        // Two lines with different numbers give the marker no common number, so it reports 0 until
        // setNumber() is called.
        QCOMPARE(both.number(), 0);
        both.setNumber(2);
        QCOMPARE(both.number(), 2);
        both.show();
        QSignalSpy hidden(&both, &CMarker::visibleChanged);
        both.hide();
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(hidden.at(0).at(0).toBool(), false);

        // A kind other than the two above yields a marker that is not visible and has number 0.
        CMarker none(&chart, 7, nullptr);
        QVERIFY(!none.isVisible());
        QCOMPARE(none.number(), 0);
    }

    void markerAnchorIndex_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("index");
        // The signal carries an index counted from 0 while numbers start at 1: number 2 is index
        // 1, and number 0, meaning none, becomes -1.
        QTest::newRow("M 2") << 2 << 1;
        QTest::newRow("no number") << 0 << -1;
    }
    void markerAnchorIndex()
    {
        QFETCH(int, number);
        QFETCH(int, index);
        CChart chart;
        CMarker marker(&chart, 1, nullptr);
        marker.setNumber(number);
        QSignalSpy moved(&marker, &CMarker::anchorChanged);
        marker.setPosition(QPointF(5, 6), QPointF(0, 10), QPointF(10, 0));
        // The same position again must not signal, hence the single emission expected below.
        marker.setPosition(QPointF(5, 6), QPointF(0, 10), QPointF(10, 0));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toPointF(), QPointF(5, 6));
        QCOMPARE(moved.at(0).at(1).toInt(), index);
        QCOMPARE(moved.at(0).at(2).toBool(), false);
    }

    void lineSeriesOffset_data()
    {
        QTest::addColumn<QList<double>>("offsets");
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::newRow("2") << QList<double>{2} << QVector<QPointF>{{0, 2}, {1, 3}};
        // An offset replaces the earlier one and does not add to it: after 2, setting 5 moves the
        // points by 3 more, from 2 to 5.
        QTest::newRow("2 then 5") << QList<double>{2, 5} << QVector<QPointF>{{0, 5}, {1, 6}};
        QTest::newRow("5 twice") << QList<double>{2, 5, 5} << QVector<QPointF>{{0, 5}, {1, 6}};
        QTest::newRow("back to 0") << QList<double>{2, 0} << QVector<QPointF>{{0, 0}, {1, 1}};
    }
    void lineSeriesOffset()
    {
        QFETCH(QList<double>, offsets);
        QFETCH(QVector<QPointF>, points);
        CLineSeries series(nullptr);
        QCOMPARE(series.pen().width(), 2);
        series.append(0, 0);
        series.append(1, 1);
        for (double offset : offsets)
            series.setOffset(offset);
        QCOMPARE(series.pointsVector(), points);
    }

    void addOffsetToPoint_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVector<QPointF>>("points");
        // Only 0 to count - 1 are valid indexes; -1 and the count itself must leave the points
        // alone.
        QTest::newRow("-1") << -1 << QVector<QPointF>{{0, 0}, {1, 1}};
        QTest::newRow("count") << 2 << QVector<QPointF>{{0, 0}, {1, 1}};
        QTest::newRow("last") << 1 << QVector<QPointF>{{0, 0}, {1, 4}};
    }
    void addOffsetToPoint()
    {
        QFETCH(int, index);
        QFETCH(QVector<QPointF>, points);
        CLineSeries series(nullptr);
        // Set while the series is empty. Points appended later keep their raw values, and
        // addOffsetToPoint() then raises a single one: 1 + 3 = 4.
        series.setOffset(3);
        series.append(0, 0);
        series.append(1, 1);
        series.addOffsetToPoint(index);
        QCOMPARE(series.pointsVector(), points);
    }

    void scrollLeft_data()
    {
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("newMin");
        // A step is a twentieth of the span, here 2000 / 20 = 100 ms. From 50 that would end at
        // -50, so the range stops at 0.
        QTest::newRow("50 ms after 0: stops at 0") << qint64(50) << qint64(2050) << qint64(0);
        QTest::newRow("after 0: a full step") << qint64(10000) << qint64(12000) << qint64(9900);
        const qint64 old = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // A range that already starts before 0 is not stopped: 20000 / 20 = 1000 ms further back.
        QTest::newRow("1900: a full step") << old << old + 20000 << old - 1000;
    }
    void scrollLeft()
    {
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(qint64, newMin);
        ChartUnderTest c(model.get());
        c.time->setRange(ms(min), ms(max));
        QTest::keyClick(c.view.get(), Qt::Key_Left);
        // The end moves along with the start, so the span stays the same even when the step is cut
        // short at 0.
        QCOMPARE(c.timeRange(), qMakePair(newMin, newMin + max - min));
        QTest::keyClick(c.view.get(), Qt::Key_Right);
        QCOMPARE(c.timeRange().first, newMin + (max - min) / 20);
    }

    void valueZoom_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("axes");
        // Ranges are packed into points, with x as the minimum and y as the maximum.
        QTest::addColumn<QPointF>("range");
        QTest::addColumn<QPointF>("result");
        // PageUp doubles both ends and PageDown halves them, so the range also moves unless it
        // starts at 0. With a single value axis neither happens.
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 2 << QPointF(10, 20) << QPointF(20, 40);
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 2 << QPointF(-4, 8) << QPointF(-2, 4);
        QTest::newRow("one axis") << int(Qt::Key_PageUp) << 1 << QPointF(10, 20) << QPointF(10, 20);
        // Moves by a twentieth of the span, 20 / 20 = 1, as the time axis does.
        QTest::newRow("Up") << int(Qt::Key_Up) << 2 << QPointF(0, 20) << QPointF(1, 21);
    }
    void valueZoom()
    {
        QFETCH(int, key);
        QFETCH(int, axes);
        QFETCH(QPointF, range);
        QFETCH(QPointF, result);
        ChartUnderTest c(model.get(), {}, axes);
        c.y1->setRange(range.x(), range.y());
        QTest::keyClick(c.view.get(), Qt::Key(key));
        QCOMPARE(QPointF(c.y1->min(), c.y1->max()), result);
    }

    void keysDisabled()
    {
        ChartUnderTest c(model.get());
        c.view->setKeysEnabled(false);
        const auto before = c.timeRange();
        QTest::keyClick(c.view.get(), Qt::Key_Left);
        QTest::keyClick(c.view.get(), Qt::Key_PageUp);
        QCOMPARE(c.timeRange(), before);
        QCOMPARE(c.y1->max(), 100.0);
    }

    void rightDrag_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("mouse");
        // In steps of 500 ms, a twentieth of the ten seconds shown. Negative means towards earlier
        // times.
        QTest::addColumn<int>("steps");
        // Dragging to the right pulls earlier times into view, like moving a sheet of paper.
        QTest::newRow("40 right, 10 down") << QPoint(100, 100) << QPoint(140, 110) << true << -1;
        QTest::newRow("40 left") << QPoint(200, 100) << QPoint(160, 110) << true << 1;
        // As far down as to the right, so it does not count as a sideways drag.
        QTest::newRow("30, 30") << QPoint(100, 100) << QPoint(130, 130) << true << 0;
        QTest::newRow("from x = 74") << QPoint(74, 100) << QPoint(140, 110) << true << 0;
        QTest::newRow("mouse disabled") << QPoint(100, 100) << QPoint(140, 110) << false << 0;
    }
    void rightDrag()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(bool, mouse);
        QFETCH(int, steps);
        ChartUnderTest c(model.get());
        c.view->setMouseEnabled(mouse);
        const auto before = c.timeRange();
        QTest::mousePress(c.view->viewport(), Qt::RightButton, Qt::NoModifier, press);
        QTest::mouseRelease(c.view->viewport(), Qt::RightButton, Qt::NoModifier, release);
        QCOMPARE(c.timeRange().first - before.first, steps * 500);
        QCOMPARE(c.timeRange().second - before.second, steps * 500);
    }

    void gestures()
    {
        ChartUnderTest c(model.get(), items);
        c.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.view.get()));
        const auto before = c.timeRange();
        QPanGesture pan;
        // The pan moves by the difference between offset and last offset, here 40 to the right.
        pan.setLastOffset(QPointF(0, 0));
        pan.setOffset(QPointF(40, 0));
        QGestureEvent panned({&pan});
        // Handed straight to the chart, which OpenChart makes possible, so no gesture recognizer
        // is involved.
        c.chart->sceneEvent(&panned);
        QVERIFY(c.timeRange().first < before.first);
        // The span may differ by a millisecond, as the axis ends are rounded to whole ones.
        QVERIFY(qAbs((c.timeRange().second - c.timeRange().first) - (before.second - before.first)) <= 1);

        QPinchGesture pinch;
        pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        pinch.setScaleFactor(2);
        QGestureEvent pinched({&pinch});
        const qint64 span = c.timeRange().second - c.timeRange().first;
        c.chart->sceneEvent(&pinched);
        // A factor of 2 halves the time shown. Doubling the new span doubles its rounding error
        // too, hence the tolerance of 2.
        QVERIFY(qAbs(2 * (c.timeRange().second - c.timeRange().first) - span) <= 2);

        // A touch sequence makes the synthesised mouse presses act no more until a release.
        QTouchEvent::TouchPoint point(0);
        point.setPos(QPointF(100, 100));
        point.setState(Qt::TouchPointPressed);
        QTouchEvent touch(QEvent::TouchBegin, QTest::createTouchDevice(), Qt::NoModifier, Qt::TouchPointPressed,
                          {point});
        // sendEvent() delivers at once, so the touch is already known when the mouse press
        // follows.
        QCoreApplication::sendEvent(c.view->viewport(), &touch);
        const auto touched = c.timeRange();
        QTest::mousePress(c.view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseRelease(c.view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(140, 100));
        QCOMPARE(c.timeRange(), touched);
        // The release ended the sequence: the next drag scrolls.
        QTest::mousePress(c.view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseRelease(c.view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(140, 100));
        QVERIFY(c.timeRange().first < touched.first);
    }

    void tooltip()
    {
        ChartUnderTest c(model.get(), items);
        // Neither the time nor the y is a sample's: 3.2 s has to snap to the sample at 3 s, whose
        // 3.14159 is then shown with two decimals.
        emit c.series.at(0)->hovered(QPointF(Start.addMSecs(3200).toMSecsSinceEpoch(), 7), true);
        CCallOut *callout = c.view->currentCallout();
        QVERIFY(callout->isVisible());
        const QStringList lines = callout->text().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(2), QStringLiteral("Y: 3,14 bar"));
        QVERIFY(lines.at(1).startsWith("X: " + Start.addSecs(3).toString(CItem::dateTimeFormat(true))));
        emit c.series.at(0)->hovered(QPointF(), false);
        QVERIFY(!callout->isVisible());
    }

    void keptCallouts()
    {
        ChartUnderTest c(model.get());
        QList<CCallOut *> kept;
        for (int i = 0; i < 11; ++i) {
            kept.append(c.view->currentCallout());
            // Only callouts 3 and 5 are hidden when they are kept.
            c.view->currentCallout()->setVisible(i != 3 && i != 5);
            c.view->keepCallout();
        }
        // Ten is the limit. The eleventh pushes out the first hidden one, number 3, rather than
        // the oldest; number 5 is hidden as well but stays, since one place is enough.
        QCOMPARE(c.view->keptCallouts().size(), 10);
        QVERIFY(!c.view->keptCallouts().contains(kept.at(3)));
        QVERIFY(c.view->keptCallouts().contains(kept.at(5)));
        QVERIFY(c.view->keptCallouts().contains(kept.at(0)));
        // keepCallout() puts a new, still hidden callout in the place of the kept one.
        QVERIFY(!c.view->currentCallout()->isVisible());
    }

    void storedMarkersMirrored()
    {
        ChartUnderTest a(model.get(), items);
        ChartUnderTest b(model.get(), items);
        // Mirroring works in one direction per call, so both calls are needed for two charts that
        // follow each other.
        CChartView::mirrorMarkers(a.view.get(), b.view.get());
        CChartView::mirrorMarkers(b.view.get(), a.view.get());
        for (ChartUnderTest *c : {&a, &b}) {
            // Changes and removals go to the same model slot. Their last argument tells them
            // apart: false for a change, true for a removal.
            connect(c->view.get(), qOverload<QPointF, int, bool>(&CChartView::markerChanged), model.get(),
                    &CChartModel::setMarkerData);
            connect(c->view.get(), &CChartView::markerRemoved, model.get(), &CChartModel::setMarkerData);
        }
        QSignalSpy markerData(model.get(), &CChartModel::newMarkerData);

        emit a.series.at(0)->hovered(QPointF(Start.addSecs(2).toMSecsSinceEpoch(), 1), true);
        QVERIFY(a.view->hoverMarker()->isVisible());
        a.clickSample(2);
        a.clickSample(4);
        QCOMPARE(a.view->storedMarkers().size(), 2);
        QCOMPARE(b.view->storedMarkers().size(), 2);
        // Taken now, because the marker it belongs to is replaced below.
        const QPointF oldAnchor = a.stored(1)->anchor();
        QCOMPARE(oldAnchor.x(), double(Start.addSecs(2).toMSecsSinceEpoch()));

        // The third marker replaces the oldest and takes its number.
        QStringList order;
        // The first line's sample at second 6 has the value 60.
        const QPointF newAnchor(Start.addSecs(6).toMSecsSinceEpoch(), 60);
        connect(a.view.get(), &CChartView::markerVisibleChanged, this, [&](bool v, QPointF p, int n) {
            order << QStringLiteral("visible %1 %2 %3").arg(v).arg(p == oldAnchor).arg(n);
        });
        connect(a.view.get(), &CChartView::markerRemoved, this, [&](QPointF p, int i, bool r) {
            order << QStringLiteral("removed %1 %2 %3").arg(p == oldAnchor).arg(i).arg(r);
        });
        connect(a.view.get(), qOverload<QPointF, int, bool>(&CChartView::markerChanged), this,
                [&](QPointF p, int i, bool r) {
                    order << QStringLiteral("changed %1 %2 %3").arg(p == newAnchor).arg(i).arg(r);
                });
        connect(a.view.get(), &CChartView::markerStored, this,
                [&](QPointF p) { order << QStringLiteral("stored %1").arg(p == newAnchor); });
        a.clickSample(6);
        // The old marker is hidden and removed with its old anchor before the new one is reported,
        // first as changed and then as stored. Listeners can thus clear index 0 before it is
        // filled again.
        QCOMPARE(order, QStringList({"visible 0 1 1", "removed 1 0 1", "changed 1 0 0", "stored 1"}));
        order.clear();
        QCOMPARE(a.stored(1)->anchor(), newAnchor);
        QCOMPARE(b.stored(1)->anchor().x(), newAnchor.x());
        QCOMPARE(b.view->storedMarkers().size(), 2);

        // A single removal is mirrored, and the next marker is "M 1" again.
        QVERIFY(a.view->removeMarker(a.stored(1)));
        QCOMPARE(b.view->storedMarkers().size(), 1);
        QCOMPARE(b.stored(2)->anchor().x(), double(Start.addSecs(4).toMSecsSinceEpoch()));
        markerData.clear();
        // Number 1 is free again while number 2 stays at second 4, so this marker gets 1 and is
        // reported as index 0.
        a.clickSample(8);
        QVERIFY(a.stored(1) && a.stored(2));
        QVERIFY(b.stored(1) && b.stored(2));
        QCOMPARE(b.stored(1)->anchor().x(), double(Start.addSecs(8).toMSecsSinceEpoch()));
        QVERIFY(!markerData.isEmpty());
        QCOMPARE(markerData.last().at(0).toInt(), 0);
        QCOMPARE(markerData.last().at(1).toHash().value(Time).toDateTime(), Start.addSecs(8));

        // Clicking at a stored marker's time after a repaint stores a further marker.
        a.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(a.view.get()));
        a.repaint();
        a.clickSample(8);
        // Two is the limit, so the older marker at second 4 gives way and both numbers now stand
        // at second 8.
        QCOMPARE(a.view->storedMarkers().size(), 2);
        QCOMPARE(a.stored(1)->anchor().x(), double(Start.addSecs(8).toMSecsSinceEpoch()));
        QCOMPARE(a.stored(2)->anchor().x(), double(Start.addSecs(8).toMSecsSinceEpoch()));
    }

    void hoverAndVerticalMarkers()
    {
        ChartUnderTest c(model.get(), items);
        QSignalSpy hover(c.view.get(), qOverload<bool, QPointF>(&CChartView::markerChanged));
        emit c.series.at(0)->hovered(QPointF(Start.addMSecs(4100).toMSecsSinceEpoch(), 1), true);
        QCOMPARE(hover.count(), 1);
        QCOMPARE(hover.at(0).at(0).toBool(), true);
        // 4.1 s snaps to the sample at 4 s, and its value 40 replaces the y of 1 from the hover.
        QCOMPARE(hover.at(0).at(1).toPointF(), QPointF(Start.addSecs(4).toMSecsSinceEpoch(), 40));
        emit c.series.at(0)->hovered(QPointF(), false);
        QCOMPARE(hover.at(1).at(0).toBool(), false);
        QCOMPARE(hover.at(1).at(1).toPointF(), QPointF(0, 0));
        QVERIFY(!c.view->hoverMarker()->isVisible());

        // Storing at a stored marker's very point removes it instead.
        c.clickSample(4);
        QCOMPARE(c.view->storedMarkers().size(), 1);
        // Created after the first click, so that only the effects of the second one are counted.
        QSignalSpy removed(c.view.get(), &CChartView::markerRemoved);
        QSignalSpy stored(c.view.get(), &CChartView::markerStored);
        c.clickSample(4);
        QCOMPARE(c.view->storedMarkers().size(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        QCOMPARE(stored.count(), 0);

        // Markers handed in from the sister chart: found by time and number only.
        const qint64 t = Start.addSecs(3).toMSecsSinceEpoch();
        c.view->setVerticalMarker(true, QPointF(t, 0));
        c.view->storeVerticalMarker(QPointF(t, 0));
        // A marker handed in brings only its time. Its y becomes the top of the value axis, 100,
        // not the 0 passed in.
        QCOMPARE(c.stored(1)->anchor(), QPointF(t, 100));
        // One call is a millisecond off and the other has the wrong number, so neither may remove
        // the marker.
        c.view->removeVerticalMarker(QPointF(t + 1, 0), 1);
        c.view->removeVerticalMarker(QPointF(t, 0), 2);
        QCOMPARE(c.view->storedMarkers().size(), 1);
        // The new time is taken as it is: t + 500 lies between two samples and is not snapped.
        c.view->moveVerticalMarker(QPointF(t, 0), QPointF(t + 500, 0), 1);
        QCOMPARE(c.stored(1)->anchor(), QPointF(t + 500, 100));
        // Hiding does not remove the marker, which can still be found by time and number
        // afterwards.
        c.view->changeVerticalMarkerVisibility(false, QPointF(t + 500, 0), 1);
        QVERIFY(!c.stored(1)->isVisible());
        c.view->removeVerticalMarker(QPointF(t + 500, 0), 1);
        QVERIFY(c.view->storedMarkers().isEmpty());
        // Removed markers leave no lines behind: only the hover marker's remains.
        QCOMPARE(markerLines(c.chart).size(), 1);
    }

    void markersFollowAxes()
    {
        ChartUnderTest c(model.get(), items);
        c.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.view.get()));
        c.clickSample(2);
        CMarker *stored = c.stored(1);
        QVERIFY(stored && stored->isVisible());
        QSignalSpy visible(c.view.get(), &CChartView::markerVisibleChanged);
        QSignalSpy changed(c.view.get(), qOverload<QPointF, int, bool>(&CChartView::markerChanged));

        // The marker's second 2 is now left of the visible range.
        c.time->setRange(Start.addSecs(5), Start.addSecs(15));
        c.repaint();
        QTRY_VERIFY(!stored->isVisible());
        QCOMPARE(visible.count(), 1);
        QCOMPARE(visible.at(0).at(0).toBool(), false);
        QCOMPARE(visible.at(0).at(2).toInt(), 1);

        // It must be the same marker that returns, as the pointer fetched above is still used.
        c.time->setRange(Start, Start.addSecs(10));
        c.repaint();
        QTRY_VERIFY(stored->isVisible());

        changed.clear();
        c.y1->setRange(0, 250);
        c.repaint();
        QTRY_VERIFY(!changed.isEmpty());
        // A stored marker reaches up to the top of the value axis, so its y follows the new
        // maximum of 250.
        QCOMPARE(changed.last().at(0).toPointF(), QPointF(Start.addSecs(2).toMSecsSinceEpoch(), 250));
        QCOMPARE(changed.last().at(1).toInt(), 0);
    }

    void dragByLabel()
    {
        ChartUnderTest c(model.get(), items);
        c.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.view.get()));
        c.clickSample(2);
        c.repaint();
        CMarker *stored = c.stored(1);
        QVERIFY(stored && stored->isVisible());
        const QPointF old = stored->anchor();
        // The upper end of the marker's line in chart coordinates, from which the label position
        // is worked out.
        const QPointF top = c.chart->mapToPosition(old, c.series.at(0));
        // The label lies above the line's start, from -21 to 0 and 16 to either side, so this
        // point is well inside it.
        const QPoint label = QPointF(top.x() - 1, top.y() - 11).toPoint();
        auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
            // Moves have no button of their own; a held button appears only in the set of buttons,
            // which is how a drag differs from a plain move.
            QMouseEvent event(type, pos, c.view->viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(c.view->viewport(), &event);
        };
        send(QEvent::MouseMove, label, Qt::NoButton, Qt::NoButton);
        QCOMPARE(c.view->cursor().shape(), Qt::SizeHorCursor);
        QSignalSpy moved(c.view.get(), &CChartView::markerMoved);
        send(QEvent::MouseButtonPress, label, Qt::LeftButton, Qt::LeftButton);
        const qint64 target = Start.addSecs(5).toMSecsSinceEpoch();
        // 200 ms past the sample, so the drag has to snap back to second 5 and its value 50. The
        // distance is many times larger than the rounding to whole pixels.
        const double x = c.chart->mapToPosition(QPointF(target + 200, 0), c.series.at(0)).x();
        send(QEvent::MouseMove, QPoint(qRound(x), label.y()), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toPointF(), old);
        QCOMPARE(moved.at(0).at(1).toPointF(), QPointF(target, 50));
        QCOMPARE(moved.at(0).at(2).toInt(), 1);
        QCOMPARE(stored->anchor(), QPointF(target, 50));
        send(QEvent::MouseButtonRelease, QPoint(qRound(x), label.y()), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(c.view->cursor().shape(), Qt::ArrowCursor);
        // The release ends the drag and must not store a further marker.
        QCOMPARE(c.view->storedMarkers().size(), 1);
    }

    void screenshot()
    {
        ChartUnderTest c(model.get(), items);
        c.series.at(0)->setColor(QColor(QStringLiteral("#1f77b4")));
        c.series.at(1)->setColor(QColor(QStringLiteral("#d62728")));
        c.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.view.get()));
        c.clickSample(2);
        // The second line's marker, so the picture shows stored markers of both lines.
        c.clickSample(7, 1);
        emit c.series.at(0)->hovered(QPointF(Start.addSecs(5).toMSecsSinceEpoch(), 50), true);
        QVERIFY(c.view->hoverMarker()->isVisible());
        QVERIFY(c.view->currentCallout()->isVisible());
        c.repaint();
        QVERIFY(GuiTest::saveScreenshot(c.view.get(), QStringLiteral("chartview_markers")));
    }

private:
    static QStringList ownMethods(const QMetaObject &meta)
    {
        QStringList methods;
        // Starts at the class's own first method, which leaves out what it inherits.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            methods.append(QString::fromLatin1(meta.method(i).methodSignature()));
        return methods;
    }
    QString captionOf(const QString &name) const
    {
        auto *item = model->findChild<CItem *>(name);
        // An empty caption means that no such item exists; secondItem() uses this to skip names
        // without an item.
        return item ? item->extendedCaption() : QString();
    }
    // A second numeric value of the process data.
    QString secondItem() const
    {
        // Takes the first other name that has a caption, in the order of objectNames().
        for (const QString &name : model->objectNames()) {
            if (name != Time && name != QLatin1String("Messwerte_Istwert") && !captionOf(name).isEmpty())
                return name;
        }
        return QString();
    }

    RealisticDescription description;
    // Views hold a plain pointer to this model. They are local to a test and gone before the next
    // init() replaces it.
    std::unique_ptr<CChartModel> model;
    QStringList items;
};

KELVARA_GUI_TEST_MAIN(TestChartKit)
#include "tst_chartkit.moc"
