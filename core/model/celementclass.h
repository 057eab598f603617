#pragma once

#include "celement.h"
#include "citem.h"

#include <QList>
#include <QString>

// One class of a description object: its name, display text, class features and elements.
struct CElementClass
{
    QString name;
    QString text;
    QList<FeatureElement> features;
    QList<CElement> elements;
};
