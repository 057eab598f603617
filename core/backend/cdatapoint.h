#pragma once

#include "citem.h"

#include <QString>
#include <QVariant>

// One entry of a parameter list, as collected from a tree model or read from a parameter
// file. Entries read from a file carry only name, id, type and value.
struct CDataPoint
{
    QString parameter;
    QString caption;
    QString unit;
    int id = -1;
    CItem::ENUM_DATA_TYPES type = CItem::TYPE_NONE;
    QVariant value;
    QString valueText;
    bool visible = false;
};
