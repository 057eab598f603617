#pragma once

#include "cgrouprule.h"

// The Ostra 04/10 backend: switches the parameter groups by the device type and passes the
// type on to the front, which chooses its picture by it.
class COstraBackend : public CGroupRuleBackend
{
    Q_OBJECT

public:
    explicit COstraBackend(QObject *dataBackend);

    void frontWired() override;

signals:
    void displayType(int type);

private slots:
    void setDeviceType(QVariant value);
};
