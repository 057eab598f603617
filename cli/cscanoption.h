#pragma once

#include "cbaseoption.h"

// scan: finds and identifies the device on a serial port and prints what it found.
class CScanOption : public CBaseOption
{
    Q_OBJECT

public:
    explicit CScanOption(const QStringList &arguments, QObject *parent = nullptr);
    explicit CScanOption(QObject *parent = nullptr);

    int exec() override;
    using CBaseOption::exec;

private slots:
    void started() override;
    void aborted() override;
    void finished() override;

private:
};
