#pragma once

#include "cbaseoption.h"

// device_info: scans the device and prints its device information once every block of it
// has been read.
class CDeviceInfoOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CDeviceInfoOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CDeviceInfoOption(QObject *parent = nullptr);
    ~CDeviceInfoOption() override;

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;
    void scanFinished();
    void printInfo();

private:
};
