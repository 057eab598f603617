#pragma once

#include "cbaseoption.h"

// load_para: scans the device, reads all of its parameters, takes over the values of a
// parameter file made for this device and parameter version and writes them to the device.
class CLoadParameterOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CLoadParameterOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CLoadParameterOption(QObject *parent = nullptr);
    ~CLoadParameterOption() override;

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;
    void scanFinished();
    void loadParameter();
    void deviceChecked(bool state);

private:
    QString file;
};
