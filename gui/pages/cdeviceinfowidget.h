#pragma once

#include "cfunctionalfeature.h"
#include "ctreewidget.h"

// The device information page; with a clock feature it offers the clock dialog.
class CDeviceInfoWidget : public CTreeWidget
{
    Q_OBJECT

public:
    explicit CDeviceInfoWidget(const CFunctionalFeature &rtcFeature, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setConnected(bool connected) override;
    void retranslate() override;

private slots:
    void setDeviceDateTime();

private:
    CFunctionalFeature rtcFeature;
};
