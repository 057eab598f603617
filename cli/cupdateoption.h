#pragma once

#include "cbaseoption.h"

// update: flashes a firmware file into the device and shows its progress as a row of "#".
// It flashes only: the device's parameters are neither saved before nor written back after.
class CUpdateOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CUpdateOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CUpdateOption(QObject *parent = nullptr);

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;
    void setupProgress();
    void setProgress(int step);
    void updateFinished(int result);

private:
    static constexpr int ProgressWatchdogMs = 12000;

    QString file;
    bool updating = false;
    // "[" has been written and the row is not closed yet.
    bool progressOpen = false;
    // The device has gone into its bootloader for the flash and the flash has not ended.
    bool flashing = false;
};
