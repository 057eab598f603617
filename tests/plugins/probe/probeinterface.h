#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// What the probe plug-in offers the test: it looks up an item by object name below a root
// object, keeps the values it sees, and writes through its own copy of the item class.
class ProbeInterface
{
public:
    virtual ~ProbeInterface() = default;
    virtual bool attach(QObject *root, const QString &itemName) = 0;
    virtual QVariantList seenValues() const = 0;
    virtual void writeValue(const QVariant &value) = 0;
    virtual QString formatted() const = 0;
    virtual bool qobjectCastWorks() const = 0;
};

#define ProbeInterface_iid "org.morvane.kelvara.test.probe/1.0"
Q_DECLARE_INTERFACE(ProbeInterface, ProbeInterface_iid)
