/*
 * Gives the device description its value-type members and the two comparisons by which fitting
 * descriptions can be sorted.
 */
#include "cdevicedescription.h"

#include "cglobals.h"

CDeviceDescription::CDeviceDescription() = default;
CDeviceDescription::CDeviceDescription(const CDeviceDescription &other) = default;
CDeviceDescription::CDeviceDescription(CDeviceDescription &&other) noexcept = default;
CDeviceDescription::~CDeviceDescription() = default;
CDeviceDescription &CDeviceDescription::operator=(const CDeviceDescription &other) = default;
CDeviceDescription &CDeviceDescription::operator=(CDeviceDescription &&other) noexcept = default;

void CDeviceDescription::clear()
{
    name.clear();
    orderNumber.clear();
    swVersion.clear();
    paraVersion.clear();
    pabVersion.clear();
    features.clear();
    fileName.clear();
}

// The texts are compared as numbers, and a text that is no number counts as 0.
bool paraVersionHigherThen(const CDeviceDescription &a, const CDeviceDescription &b)
{
    return a.paraVersion.toFloat() > b.paraVersion.toFloat();
}

// Only the lengths of the masks count: "1234XX" keeps "1234" and comes before "12XXXX", which
// keeps "12".
bool orderNumberLongerThen(const CDeviceDescription &a, const CDeviceDescription &b)
{
    return CGlobals::orderNumberMask(a.orderNumber).size()
        > CGlobals::orderNumberMask(b.orderNumber).size();
}
