#pragma once

#include "cbasewidget.h"
#include "ui_cdefaultfront.h"

// The front panel shown beside a device page when the device's plug-in brings none: the
// device's name above a picture of the product range.
class CDefaultFront : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CDefaultFront(QWidget *parent = nullptr);

    void setDeviceName(const QString &name);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::CDefaultFront ui;
    QString m_deviceName;
};
