#pragma once

#include "cbaseoption.h"

// save_para: scans the device, reads all of its parameters and stores them as a parameter
// file ("prx") or as a PDF document ("pdf") named after the device.
class CSaveParameterOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CSaveParameterOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CSaveParameterOption(QObject *parent = nullptr);
    ~CSaveParameterOption() override;

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;
    void scanFinished();
    void saveParameter();
    void deviceChecked(bool state);

private:
    QString path;
    QString type;
    QString file;
};
