#pragma once

#include "cdevicedescription.h"

#include <QList>
#include <QString>

// Every field of a description as one text (JSON, keys sorted, entries in order with their
// attribute indices), so that two readings compare field by field with a readable difference.
QString describeDescription(const CDeviceDescription &description);
QString describeDescriptions(const QList<CDeviceDescription> &descriptions);
// All seven fields equal, the feature tables entry by entry.
bool sameDescription(const CDeviceDescription &a, const CDeviceDescription &b);
