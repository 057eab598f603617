#pragma once

#include "cbasewidget.h"

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QSet>
#include <QStringList>

class CChartLegend;
class CChartLinesItem;
class CChartModel;
class CChartSampleTimes;
class CChartView;
class CItem;
class CLineSeries;
class CThinnedSeriesModel;
namespace QtCharts {
class QChart;
class QVXYModelMapper;
}
namespace Ui {
class CScrollWidget;
}

// The analog chart of the diagram page: one line per numeric or bit-set value of a chart
// model over a time axis with a left and a right value axis. A line is in the chart while its
// item is marked visible for charts; the widget keeps the axis ranges, scales them to the data,
// follows live data in continuous mode and keeps its scroll bar in step with a sister chart.
class CChartWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CChartWidget(QWidget *parent = nullptr);
    ~CChartWidget() override;

    void setModel(QAbstractItemModel *model) override;
    virtual void applyAxisXRange();
    virtual void applyAxisY1Range();
    virtual void applyAxisY2Range();

    bool hasStoredMarkers() const;
    // The least height of the widget with a legend of one row; each further row of the
    // legend adds its height, so that the plot keeps its room.
    void setLeastHeight(int height);
    void updateModelTranslation();
    void retranslateSeries();

    CChartView *chartView() const { return m_chartView; }
    CChartLegend *legend() const { return m_legend; }
    QtCharts::QChart *chart() const { return m_chart; }
    // The stored value-axis ranges (minimum, maximum), as the last setAxisY1Range/Y2Range left them.
    QPair<double, double> axisY1Range() const { return {m_y1Min, m_y1Max}; }
    QPair<double, double> axisY2Range() const { return {m_y2Min, m_y2Max}; }
    // The line of the item of that object name; null when it has none.
    CLineSeries *series(const QString &name) const;

signals:
    void axisXRangeChanged(QDateTime, QDateTime);
    void axisY1RangeChanged(double, double);
    void axisY2RangeChanged(double, double);
    void horizontalSliderChanged(double);
    void seriesAdded(QString);
    void seriesRemoved(QString);
    void markerChanged(bool, QPointF);
    void markerStored(QPointF);
    void markerRemoved(QPointF, int);
    void markerMoved(QPointF, QPointF, int);
    void markerVisibleChanged(bool, QPointF, int);

public slots:
    void updateChart();
    void resetChart();
    void setAxisXRange(QDateTime min, QDateTime max);
    void setAxisY1Range(double min, double max);
    void setAxisY2Range(double min, double max);
    void continuousProgress(bool state);
    void autoScale();
    void scrollTo(double valueInPercent);
    void updateMarker(bool state, QPointF anchor);
    void storeMarker(QPointF anchor);
    void removeMarker(QPointF anchor, int number);
    void moveMarker(QPointF old, QPointF anchor, int number);
    void changeMarkerVisibility(bool visible, QPointF anchor, int number);
    void removeAllMarker();

protected slots:
    void setSeriesVisibility(bool state);
    void setSeriesColor(QColor color);
    void updateSeriesAxis();

private slots:
    void scrolled(int value);
    void plotAreaChanged();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Keeps the model when it is a chart model, builds a line and its mapper for every item of
    // it whose data type passes the filter and connects the model; returns the items and lines.
    QList<QPair<CItem *, CLineSeries *>> adoptModel(QAbstractItemModel *model, bool (*charted)(int type),
                                                    bool digital);
    CItem *itemOf(const QString &name) const;
    // The first line of the sending item; null when the sender is no item or has none.
    CLineSeries *senderSeries(CItem **item = nullptr) const;
    void applyValueRange(int axisIndex, double min, double max, int ticks);

    CChartModel *m_model = nullptr;
    QtCharts::QChart *m_chart = nullptr;
    CChartView *m_chartView = nullptr;
    QMap<QtCharts::QVXYModelMapper *, CLineSeries *> m_seriesByMapper;
    QStringList m_pendingSeries;
    QDateTime m_xMin;
    QDateTime m_xMax;
    double m_y1Min = -100;
    double m_y1Max = 100;
    double m_y2Min = -100;
    double m_y2Max = 100;
    bool m_continuous = true;

private:
    void attachSeries(CLineSeries *series, bool silent);
    void detachSeries(CLineSeries *series, bool silent);
    QtCharts::QVXYModelMapper *mapperOf(const CLineSeries *series) const;
    bool anySeriesVisible() const;
    // Gives every linked line the samples of the visible time range, thinned to the plot.
    void refreshSeries();
    // Takes the samples in view into the mapper's window; true when they changed.
    bool selectSamples(QtCharts::QVXYModelMapper *mapper);
    // Shows [start, end] on the time axis, moved right to start at the first sample at the latest.
    void showWindow(qint64 start, qint64 end);
    void fitTimeLabels();
    void fitValueLabels();
    void updateLegend();
    void fitLeastHeight(bool mayShrink);

    Ui::CScrollWidget *form;
    CChartSampleTimes *m_times = nullptr;
    QMap<QtCharts::QVXYModelMapper *, CThinnedSeriesModel *> m_windows;
    // Mappers that feed their line: a mapper keeps the address of a line it was taken off.
    QSet<QtCharts::QVXYModelMapper *> m_linked;
    CChartLinesItem *m_lines = nullptr;
    CChartLegend *m_legend = nullptr;
    int m_leastHeight = 0;
    bool m_holdRefresh = false;
    // The tick counts the value ranges ask for, before fitting them to the plot's height.
    int m_valueTicks[2] = {0, 0};
    int m_plotColumns = 0;
    // The time axis's tick count for its range; fewer are shown where the labels lack room.
    int m_timeTicks = 7;
};
