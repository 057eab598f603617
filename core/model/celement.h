#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One element of a description class, or one bit-field type: a name, a display text and
// one attribute table per value element, in document order.
struct CElement
{
    QString name;
    QString text;
    QList<QHash<QString, QString>> values;
};
