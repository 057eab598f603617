/*
 * Turns the attribute table of one optional device function into a type, an enabled flag and typed
 * attribute values. setName derives the type from the name, setup stores the groups and works out
 * the enabled flag, and value then looks one attribute up in the stored groups, so it finds
 * nothing while these are empty. An entry is itself a small set of name and value pairs, from
 * which attributeOf picks one value. Names are compared exactly, case included.
 */
#include "cfunctionalfeature.h"

#include <QStringList>

const QString CFunctionalFeature::Feature_Base_Key = QStringLiteral("Base");
const QString CFunctionalFeature::Feature_Entry_Key = QStringLiteral("Entry");
const QString CFunctionalFeature::QZL_ATTRIBUTE_NAME = QStringLiteral("name");
const QString CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT = QStringLiteral("Default");
const QString CFunctionalFeature::QZL_ATTRIBUTE_LIST = QStringLiteral("List");

// The six names below are what setName compares with; a changed spelling here would leave the
// feature at FEATURE_NONE.
const QString CFunctionalFeature::Feature_RTC = QStringLiteral("RTC");
const QString CFunctionalFeature::Feature_ErrorLog = QStringLiteral("Fehlerspeicher");
const QString CFunctionalFeature::Feature_Update = QStringLiteral("Firmwareupdate");
const QString CFunctionalFeature::Feature_IOMapping = QStringLiteral("IOMapping");
const QString CFunctionalFeature::Feature_Programme = QStringLiteral("Programme");
const QString CFunctionalFeature::Feature_DataLogger = QStringLiteral("Datenlogger");

const QString CFunctionalFeature::Feature_Attribute_Access = QStringLiteral("Access");
const QString CFunctionalFeature::Feature_Attribute_Enabled = QStringLiteral("Enabled");
const QString CFunctionalFeature::Feature_Attribute_FC_RD = QStringLiteral("FC_RD");
const QString CFunctionalFeature::Feature_Attribute_FC_WR = QStringLiteral("FC_WR");
const QString CFunctionalFeature::Feature_Attribute_FC_WRS = QStringLiteral("FC_WRS");
const QString CFunctionalFeature::Feature_Attribute_FC_RW = QStringLiteral("FC_RW");
const QString CFunctionalFeature::Feature_Attribute_Addr_RD = QStringLiteral("Address_RD");
const QString CFunctionalFeature::Feature_Attribute_Addr_WR = QStringLiteral("Address_WR");
const QString CFunctionalFeature::Feature_Attribute_Addr_WRS = QStringLiteral("Address_WRS");
const QString CFunctionalFeature::Feature_Attribute_Addr_RW = QStringLiteral("Address_RW");
const QString CFunctionalFeature::Feature_Attribute_Function_ = QStringLiteral("Function_");
const QString CFunctionalFeature::Feature_Attribute_Function_RD = QStringLiteral("Function_RD");
const QString CFunctionalFeature::Feature_Attribute_Function_WR = QStringLiteral("Function_WR");
const QString CFunctionalFeature::Feature_Attribute_Function_RW = QStringLiteral("Function_RW");
const QString CFunctionalFeature::Feature_Attribute_Count = QStringLiteral("Anzahl");
const QString CFunctionalFeature::Feature_Attribute_List = QStringLiteral("List");
const QString CFunctionalFeature::Feature_Attribute_Type = QStringLiteral("Type");
const QString CFunctionalFeature::Feature_Attribute_IOs = QStringLiteral("IOs");
const QString CFunctionalFeature::Feature_Attribute_Ref = QStringLiteral("Reference");
const QString CFunctionalFeature::Feature_Attribute_Format = QStringLiteral("Format");
const QString CFunctionalFeature::Feature_Attribute_Access_Static = QStringLiteral("static");
const QString CFunctionalFeature::Feature_Attribute_Access_Dynamic = QStringLiteral("dynamic");
const QString CFunctionalFeature::Feature_Attribute_Enabled_True = QStringLiteral("true");
const QString CFunctionalFeature::Feature_Attribute_Enabled_False = QStringLiteral("false");
const QString CFunctionalFeature::Feature_Attribute_Function_Standard = QStringLiteral("standard");
const QString CFunctionalFeature::Feature_Attribute_Function_Special = QStringLiteral("special");
const QString CFunctionalFeature::Feature_Attribute_Type_DIn = QStringLiteral("DIn");
const QString CFunctionalFeature::Feature_Attribute_Type_AIn = QStringLiteral("AIn");
const QString CFunctionalFeature::Feature_Attribute_Type_DOut = QStringLiteral("DOut");
const QString CFunctionalFeature::Feature_Attribute_Type_AOut = QStringLiteral("AOut");

namespace {

// The value of the entry's attribute of that name; empty when the entry has none, so an
// entry without "Default" never inherits the one of the entry before it.
QString attributeOf(const FeatureAttributes &entry, const QString &name)
{
    // The hash has no fixed order, so the result is only certain while an attribute name occurs
    // once per entry.
    for (const FeatureElement &attribute : entry) {
        if (attribute.first == name)
            return attribute.second;
    }
    return QString();
}

} // namespace

CFunctionalFeature::CFunctionalFeature() = default;

CFunctionalFeature::CFunctionalFeature(const QString &name)
    : name(name)
{
}

void CFunctionalFeature::setName(const QString &name)
{
    this->name = name;
    // The order has to follow ENUM_FEATURE_TYPE, because the position plus one becomes the type:
    // "Firmwareupdate" at index 2 gives 3, FEATURE_UPDATE.
    const QString *const names[] = {&Feature_RTC,       &Feature_ErrorLog,  &Feature_Update,
                                    &Feature_IOMapping, &Feature_Programme, &Feature_DataLogger};
    // Reset first, so that an unknown name does not keep the type of the name before it.
    type = FEATURE_NONE;
    for (int i = 0; i < 6; ++i) {
        if (name == *names[i]) {
            type = ENUM_FEATURE_TYPE(i + 1);
            break;
        }
    }
}

void CFunctionalFeature::setType(ENUM_FEATURE_TYPE type)
{
    this->type = type;
}

QString CFunctionalFeature::entryAttribute(const FeatureAttributes &entry, const QString &key)
{
    return attributeOf(entry, key);
}

// Overrides what setup worked out; the next setup call works it out afresh and drops this state.
void CFunctionalFeature::setEnabled(bool state)
{
    enabled = state;
}

void CFunctionalFeature::setup(const FeatureGroups &groups)
{
    data = groups;
    // A feature with groups but without an Enabled entry counts as enabled; one without groups is
    // disabled.
    enabled = !groups.isEmpty();
    for (const QList<FeatureAttributes> &entries : groups) {
        for (const FeatureAttributes &entry : entries) {
            if (attributeOf(entry, QZL_ATTRIBUTE_NAME) == Feature_Attribute_Enabled) {
                // Only the exact text "false" disables here, so a missing or empty default leaves
                // the feature enabled, whereas value reports true for "true" alone.
                enabled = attributeOf(entry, QZL_ATTRIBUTE_DEFAULT) != Feature_Attribute_Enabled_False;
                break;
            }
        }
    }
}

// The first entry with the wanted name decides, and the attribute's key fixes the type of the
// result: a text, a list, a bool or an unsigned number.
QVariant CFunctionalFeature::value(const QString &attribute, const QString &group) const
{
    const auto found = data.constFind(group);
    if (found == data.constEnd())
        return QVariant();
    for (const FeatureAttributes &entry : *found) {
        if (attributeOf(entry, QZL_ATTRIBUTE_NAME) != attribute)
            continue;
        const QString text = attributeOf(entry, QZL_ATTRIBUTE_DEFAULT);
        if (attribute == Feature_Attribute_Access || attribute == Feature_Attribute_Type
            || attribute == Feature_Attribute_Ref || attribute == Feature_Attribute_Format)
            return text;
        // Empty parts are kept so that positions stay meaningful: "a,,c" gives three entries, and
        // an empty text gives one empty entry.
        if (attribute == Feature_Attribute_List)
            return text.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (attribute == Feature_Attribute_Enabled)
            return text == Feature_Attribute_Enabled_True;
        // The remaining attributes are read as decimal numbers; a text such as "0x10" or "-1"
        // gives 0, which differs from the invalid value for a missing entry.
        bool ok = false;
        const uint number = text.toUInt(&ok, 10);
        return ok ? number : 0u;
    }
    return QVariant();
}
