#pragma once

#include "cpluginbackend.h"

#include <QStringList>
#include <QVariant>

// The parameter groups of the Ostra family and the DT4350: the device-type item "Typ" says
// which of the two groups the unit has; a group it lacks is hidden and locked.
class CGroupRuleBackend : public CPluginBackend
{
    Q_OBJECT

public:
    CGroupRuleBackend(QObject *dataBackend, const QString &pluginName);

    static const QString TypeItem;
    static const QStringList DpGroup;
    static const QStringList IoGroup;

    // Connects the type item's valueChanged to the subclass's setDeviceType(QVariant).
    void connectItems() override;

    // The type as its 32-bit pattern: a variant holding an unsigned number as it is, any
    // other through the variant's own conversion; 0 when that fails.
    static quint32 typeWord(const QVariant &value);

    // The type item's current value; 0 without a type item. A device whose type equals the
    // value the item already holds sends no change, so the groups start from this.
    QVariant currentType() const;

protected:
    // Switches the I/O group by the high word, then the differential-pressure group by the
    // low word; returns the type as a signed value.
    qint32 applyDeviceType(const QVariant &value);
    // On for exactly 1 in the low word.
    void setDpGroupState(int lowWord);
    // On for exactly high word 2 (the type with its low word cleared).
    void setIoGroupState(int highPart);

private:
    void setGroupState(const QStringList &names, bool on);
};
