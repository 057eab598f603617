#pragma once

#include "cchartwidget.h"

#include <QHash>
#include <QString>

// The digital chart of the diagram page: the single bits of the device's bit fields, each
// line raised by an offset so that the shown bits lie stacked without gaps on the left axis,
// which always spans the stack.
class CDigitalChartWidget : public CChartWidget
{
    Q_OBJECT

public:
    explicit CDigitalChartWidget(QWidget *parent = nullptr);
    ~CDigitalChartWidget() override;

    void setModel(QAbstractItemModel *model) override;
    void applyAxisY1Range() override;

    // The stacked offset of a shown line; -1 for a line that is not stacked.
    double stackedOffset(const QString &name) const { return m_offsets.value(name, -1); }

private slots:
    void setSeriesOffset(bool visibility);

private:
    QHash<QString, double> m_offsets;
};
