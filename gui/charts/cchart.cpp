/*
 * Grabs pan and pinch in the constructor, picks their events out in sceneEvent and turns them into
 * scroll and zoom calls on the chart.
 */
#include "cchart.h"

#include <QGesture>
#include <QGestureEvent>
#include <QGraphicsLayout>

CChart::CChart(QGraphicsItem *parent)
    : QtCharts::QChart(QtCharts::QChart::ChartTypeCartesian, parent, Qt::WindowFlags())
{
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
    setAnimationOptions(QtCharts::QChart::NoAnimation);
    layout()->setContentsMargins(0, 0, 0, 0);
    setBackgroundRoundness(0);
}

bool CChart::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture)
        return gestureEvent(static_cast<QGestureEvent *>(event));
    return QtCharts::QChart::sceneEvent(event);
}

bool CChart::gestureEvent(QGestureEvent *event)
{
    // Only x is negated: pixel y grows downwards but scroll counts upwards, so the plot follows
    // the finger.
    if (auto *pan = static_cast<QPanGesture *>(event->gesture(Qt::PanGesture)))
        scroll(-pan->delta().x(), pan->delta().y());
    if (auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture))) {
        // The scale factor is the change since the previous event, so successive zooms add up to
        // the whole pinch.
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            zoom(pinch->scaleFactor());
    }
    return QtCharts::QChart::sceneEvent(event);
}
