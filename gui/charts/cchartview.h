#pragma once

#include <QChartView>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QPointF>

class CCallOut;
class CChartModel;
namespace QtCharts {
class QValueAxis;
}
class CLineSeries;
class CMarker;

// The view of a chart: rubber-band zoom, step scrolling by keys and right-button drags,
// value-axis zoom, a hover tooltip as call-out, and up to two stored markers.
class CChartView : public QtCharts::QChartView
{
    Q_OBJECT

public:
    CChartView(QtCharts::QChart *chart, QWidget *parent = nullptr);
    ~CChartView() override;

    void setModel(CChartModel *model) { m_model = model; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    void setKeysEnabled(bool state) { keysEnabled = state; }
    void setScrollYEnabled(bool state) { scrollYEnabled = state; }
    void setScrollXEnabled(bool state) { scrollXEnabled = state; }
    void setZoomYEnabled(bool state) { zoomYEnabled = state; }

    void scrollLeft();
    void scrollRight();
    void scrollUp();
    void scrollDown();

    void createMarker();
    void createVerticalMarker();
    void resetMarkers();
    void updateMarkers();
    const QList<CMarker *> &storedMarkers() const { return m_storedMarkers; }
    CMarker *hoverMarker() const { return marker; }
    CCallOut *currentCallout() const { return callout; }
    const QList<CCallOut *> &keptCallouts() const { return m_keptCallouts; }

    // Mirrors the markers of one view in another, as two charts of one page are wired:
    // hover marker, stored, moved, hidden and removed markers. Removals travel by number.
    static void mirrorMarkers(CChartView *from, CChartView *to);

signals:
    void markerChanged(QPointF, int, bool);
    void markerChanged(bool, QPointF);
    void markerStored(QPointF);
    void markerRemoved(QPointF, int, bool);
    void markerMoved(QPointF, QPointF, int);
    void markerVisibleChanged(bool, QPointF, int);

public slots:
    void tooltip(QPointF point, bool state);
    void setVerticalMarker(bool state, QPointF anchor);
    void storeVerticalMarker(QPointF point);
    void removeVerticalMarker(QPointF point, int number);
    void moveVerticalMarker(QPointF old, QPointF point, int number);
    void changeVerticalMarkerVisibility(bool visible, QPointF anchor, int number);
    void setMarker(QPointF point, bool state);
    bool storeMarker(CMarker *newMarker);
    bool removeMarker(CMarker *marker);
    void removeAllMarker();
    void keepCallout();

private slots:
    void markerVisChanged(bool visible);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The series that sent a hover when the model holds its item; null otherwise.
    CLineSeries *hoveredSeries() const;
    // The sample of the item nearest to the time t: false when the model has no valid time.
    bool nearestSample(const QString &item, double t, QDateTime *time, double *value) const;
    // The nearest sample as a point, or the hovered point itself without a valid time.
    QPointF hoveredSample(const QString &item, QPointF point, QDateTime *time) const;
    bool inPlotWindow(const QPoint &pos) const;
    QRectF labelRect(const CMarker *stored) const;
    int lowestFreeNumber() const;
    void zoomValueAxes(double factor);
    QList<QtCharts::QValueAxis *> stepValueAxes() const;
    void scrollTime(int direction);
    void scrollValueAxes(int direction);

    bool mouseEnabled = true;
    bool keysEnabled = true;
    bool scrollYEnabled = true;
    bool scrollXEnabled = true;
    bool zoomYEnabled = true;
    CChartModel *m_model = nullptr;
    CCallOut *callout = nullptr;
    QList<CCallOut *> m_keptCallouts;
    CMarker *marker = nullptr;
    CMarker *verticalMarker = nullptr;
    QList<CMarker *> m_storedMarkers;
    CMarker *dragMarker = nullptr;
    bool gestureActive = false;
    QPoint pressPos;
};
