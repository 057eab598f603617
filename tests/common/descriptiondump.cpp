/*
 * Turns device descriptions into compact JSON text and compares two of them directly. The text is
 * built from the inside out: attributes, entries, groups, features, then the fields around them.
 * Equal descriptions must give equal text, so whatever has no order of its own is sorted, and
 * lists keep their order.
 */
#include "descriptiondump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray entryJson(const FeatureAttributes &entry)
{
    // Sorting makes the text independent of the order in which the container returns its keys.
    QList<int> indices = entry.keys();
    std::sort(indices.begin(), indices.end());
    // One triple per attribute: index 2 with (a, b) and index 1 with (c, d) give
    // [[1,"c","d"],[2,"a","b"]].
    QJsonArray attributes;
    for (int index : indices)
        attributes.append(QJsonArray{index, entry.value(index).first, entry.value(index).second});
    return attributes;
}

QJsonObject descriptionJson(const CDeviceDescription &description)
{
    QJsonObject features;
    // The iteration order does not matter here, since QJsonObject keeps its keys sorted.
    for (auto feature = description.features.cbegin(); feature != description.features.cend(); ++feature) {
        QJsonObject groups;
        for (auto group = feature.value().cbegin(); group != feature.value().cend(); ++group) {
            // An array, because the order of entries is part of what is compared.
            QJsonArray entries;
            for (const FeatureAttributes &entry : group.value())
                entries.append(entryJson(entry));
            groups.insert(group.key(), entries);
        }
        features.insert(feature.key(), groups);
    }
    return QJsonObject{{QStringLiteral("name"), description.name},
                       {QStringLiteral("orderNumber"), description.orderNumber},
                       {QStringLiteral("swVersion"), description.swVersion},
                       {QStringLiteral("paraVersion"), description.paraVersion},
                       {QStringLiteral("pabVersion"), description.pabVersion},
                       {QStringLiteral("features"), features},
                       {QStringLiteral("fileName"), description.fileName}};
}

} // namespace

QString describeDescription(const CDeviceDescription &description)
{
    return QString::fromUtf8(QJsonDocument(descriptionJson(description)).toJson(QJsonDocument::Compact));
}

QString describeDescriptions(const QList<CDeviceDescription> &descriptions)
{
    QJsonArray list;
    for (const CDeviceDescription &description : descriptions)
        list.append(descriptionJson(description));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Compares the fields themselves without going through JSON. A field added to CDeviceDescription
// has to be added both here and in descriptionJson(), or the two disagree about what counts as
// equal.
bool sameDescription(const CDeviceDescription &a, const CDeviceDescription &b)
{
    return a.name == b.name && a.orderNumber == b.orderNumber && a.swVersion == b.swVersion
           && a.paraVersion == b.paraVersion && a.pabVersion == b.pabVersion && a.features == b.features
           && a.fileName == b.fileName;
}
