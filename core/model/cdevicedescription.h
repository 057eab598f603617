#pragma once

#include "cfunctionalfeature.h"
#include "kelvara_global.h"

#include <QHash>
#include <QString>

// The identification of one device-description file with its functional-feature groups.
struct KELVARA_EXPORT CDeviceDescription
{
    CDeviceDescription();
    CDeviceDescription(const CDeviceDescription &other);
    CDeviceDescription(CDeviceDescription &&other) noexcept;
    ~CDeviceDescription();
    CDeviceDescription &operator=(const CDeviceDescription &other);
    CDeviceDescription &operator=(CDeviceDescription &&other) noexcept;

    void clear();

    QString name;
    QString orderNumber;
    QString swVersion;
    QString paraVersion;
    QString pabVersion;
    // Feature name to that feature's groups.
    QHash<QString, FeatureGroups> features;
    QString fileName;
};

// Sort orders for choosing among fitting descriptions: the higher parameter version first,
// the longer order-number mask first.
KELVARA_EXPORT bool paraVersionHigherThen(const CDeviceDescription &a, const CDeviceDescription &b);
KELVARA_EXPORT bool orderNumberLongerThen(const CDeviceDescription &a, const CDeviceDescription &b);
