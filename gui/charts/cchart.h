#pragma once

#include <QChart>

class QGestureEvent;

// A cartesian chart without animation, margins or rounded background that scrolls and
// zooms on touch pan and pinch gestures.
class CChart : public QtCharts::QChart
{
public:
    explicit CChart(QGraphicsItem *parent = nullptr);

protected:
    bool sceneEvent(QEvent *event) override;

private:
    bool gestureEvent(QGestureEvent *event);
};
