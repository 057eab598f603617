/*
 * Turns the device type into the state of two item groups. connectItems wires the type item's
 * changes to a slot named setDeviceType in the concrete class, applyDeviceType splits the type
 * word and switches each group as a whole, and currentType gives the value to start from.
 */
#include "cgrouprule.h"

#include "citem.h"

namespace {
const int DpOn = 1;
// Compared with the masked but unshifted high half, so high word 2 is 2 * 65536 = 0x20000.
const int IoOn = 0x20000;
} // namespace

const QString CGroupRuleBackend::TypeItem = QStringLiteral("Typ");

const QStringList CGroupRuleBackend::DpGroup{
    QStringLiteral("dpMessbereich"),        QStringLiteral("HighAlarm"),
    QStringLiteral("ObereSchwelle"),        QStringLiteral("UntereSchwelle"),
    QStringLiteral("LowAlarm"),             QStringLiteral("Nachreinigungsschwelle"),
    QStringLiteral("dpOffset"),             QStringLiteral("dpFilter"),
    QStringLiteral("dpArbeitsbereich"),     QStringLiteral("HighAlarmVerzoegerung"),
    QStringLiteral("LowAlarmVerzoegerung"), QStringLiteral("PrecoatingOffset"),
    QStringLiteral("NachreinigungOffset"),  QStringLiteral("Hintergrundreinigungszeit")};

const QStringList CGroupRuleBackend::IoGroup{
    QStringLiteral("IOSprungAktiv"),      QStringLiteral("IOAnzahl"),
    QStringLiteral("SlaveVentilanzahl0"), QStringLiteral("SlaveVentilanzahl1"),
    QStringLiteral("SlaveVentilanzahl2"), QStringLiteral("SlaveVentilanzahl3"),
    QStringLiteral("SlaveVentilanzahl4")};

CGroupRuleBackend::CGroupRuleBackend(QObject *dataBackend, const QString &pluginName)
    : CPluginBackend(dataBackend, pluginName)
{
}

void CGroupRuleBackend::connectItems()
{
    QList<QStringList> items;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros prepend. The slot is looked up
    // by name at run time, so the subclass must declare it.
    appendItemRows(items, TypeItem, {{QStringLiteral("2valueChanged(QVariant)"), QStringLiteral("1setDeviceType(QVariant)")}});
    connectByPattern(items);
}

quint32 CGroupRuleBackend::typeWord(const QVariant &value)
{
    if (value.type() == QVariant::UInt)
        return value.toUInt();
    bool ok = false;
    const uint u = value.toUInt(&ok);
    return ok ? u : 0u;
}

QVariant CGroupRuleBackend::currentType() const
{
    const CItem *type = item(TypeItem);
    return type ? type->value() : QVariant(0);
}

// 0x20001 turns both groups on, 0x20003 only the I/O group and 1 only the other. A value that is
// no number becomes 0, which switches both off.
qint32 CGroupRuleBackend::applyDeviceType(const QVariant &value)
{
    const quint32 u = typeWord(value);
    setIoGroupState(int(u & 0xFFFF0000u));
    setDpGroupState(int(u & 0xFFFFu));
    // The same bit pattern read as signed: all bits set is -1.
    return qint32(u);
}

void CGroupRuleBackend::setDpGroupState(int lowWord)
{
    setGroupState(DpGroup, lowWord == DpOn);
}

void CGroupRuleBackend::setIoGroupState(int highPart)
{
    setGroupState(IoGroup, highPart == IoOn);
}

void CGroupRuleBackend::setGroupState(const QStringList &names, bool on)
{
    // Writable before visible when switching on, locked before hidden when switching off,
    // so that a page never shows an item in a state it should not have.
    for (const QString &name : names) {
        CItem *found = item(name);
        // A missing item is passed over, and the rest of the group is still switched.
        if (!found)
            continue;
        found->setReadOnly(!on);
        found->setVisible(on);
    }
}
