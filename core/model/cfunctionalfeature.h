#pragma once

#include "citem.h"
#include "kelvara_global.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// One entry of a feature: attribute index to (attribute name, attribute value).
typedef QHash<int, FeatureElement> FeatureAttributes;
// Group name to the group's entries in document order.
typedef QHash<QString, QList<FeatureAttributes>> FeatureGroups;

// An optional device function named in a device description (clock, error log, update ...)
// with its attribute table, grouped by name. A plain value; users read the fields directly.
class KELVARA_EXPORT CFunctionalFeature
{
public:
    enum ENUM_FEATURE_TYPE {
        FEATURE_NONE = 0,
        FEATURE_RTC = 1,
        FEATURE_ERROR_LOG = 2,
        FEATURE_UPDATE = 3,
        FEATURE_IO_MAPPING = 4,
        FEATURE_PROGRAMME = 5,
        FEATURE_DATA_LOGGER = 6
    };

    static const QString Feature_Base_Key;
    static const QString Feature_Entry_Key;
    static const QString QZL_ATTRIBUTE_NAME;
    static const QString QZL_ATTRIBUTE_DEFAULT;
    static const QString QZL_ATTRIBUTE_LIST;

    static const QString Feature_RTC;
    static const QString Feature_ErrorLog;
    static const QString Feature_Update;
    static const QString Feature_IOMapping;
    static const QString Feature_Programme;
    static const QString Feature_DataLogger;

    static const QString Feature_Attribute_Access;
    static const QString Feature_Attribute_Enabled;
    static const QString Feature_Attribute_FC_RD;
    static const QString Feature_Attribute_FC_WR;
    static const QString Feature_Attribute_FC_WRS;
    static const QString Feature_Attribute_FC_RW;
    static const QString Feature_Attribute_Addr_RD;
    static const QString Feature_Attribute_Addr_WR;
    static const QString Feature_Attribute_Addr_WRS;
    static const QString Feature_Attribute_Addr_RW;
    static const QString Feature_Attribute_Function_;
    static const QString Feature_Attribute_Function_RD;
    static const QString Feature_Attribute_Function_WR;
    static const QString Feature_Attribute_Function_RW;
    static const QString Feature_Attribute_Count;
    static const QString Feature_Attribute_List;
    static const QString Feature_Attribute_Type;
    static const QString Feature_Attribute_IOs;
    static const QString Feature_Attribute_Ref;
    static const QString Feature_Attribute_Format;
    static const QString Feature_Attribute_Access_Static;
    static const QString Feature_Attribute_Access_Dynamic;
    static const QString Feature_Attribute_Enabled_True;
    static const QString Feature_Attribute_Enabled_False;
    static const QString Feature_Attribute_Function_Standard;
    static const QString Feature_Attribute_Function_Special;
    static const QString Feature_Attribute_Type_DIn;
    static const QString Feature_Attribute_Type_AIn;
    static const QString Feature_Attribute_Type_DOut;
    static const QString Feature_Attribute_Type_AOut;

    CFunctionalFeature();
    // Keeps the name as it is; only setName derives the type from it.
    explicit CFunctionalFeature(const QString &name);

    void setName(const QString &name);
    void setType(ENUM_FEATURE_TYPE type);
    void setEnabled(bool state);
    void setup(const FeatureGroups &groups);

    // The value of the entry's attribute key; empty when the entry has none.
    static QString entryAttribute(const FeatureAttributes &entry, const QString &key);

    // The "Default" of the entry named attribute in group, typed by the attribute key;
    // invalid when the group or the entry does not exist.
    QVariant value(const QString &attribute, const QString &group) const;

    QString name;
    ENUM_FEATURE_TYPE type = FEATURE_NONE;
    bool enabled = false;
    FeatureGroups data;
};
