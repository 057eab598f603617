#pragma once

#include "cpluginbackend.h"

#include <QVariant>

// Keeps the DT4180's pressure items in step with its unit "Einheit": mbar shows them
// divided by 100 with two decimals, Pa undivided. Raw values are never changed.
class CDT4180Backend : public CPluginBackend
{
    Q_OBJECT

public:
    explicit CDT4180Backend(QObject *dataBackend);

    void connectItems() override;

private slots:
    void setCurrentDivider();
    void setUnits(QVariant value);
    void reorganizeUnits();
    // The unit item's new value, handled by its origin.
    void unitChanged(QVariant value);

private:
    int currentDivider = 1;
};
