#pragma once

#include "celement.h"
#include "celementclass.h"
#include "citem.h"

#include <QHash>
#include <QList>
#include <QString>

// The content of one object of a device description, from which a model builds its items.
struct CElementMap
{
    QList<FeatureElement> features;
    QList<CElementClass> classes;
    QList<QHash<QString, QString>> listTypes;
    QList<CElement> bitfieldTypes;
};
