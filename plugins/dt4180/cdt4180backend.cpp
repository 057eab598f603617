#include "cdt4180backend.h"

#include "cdt4180plugin.h"
#include "citem.h"

namespace {
const QString UnitItem = QStringLiteral("Einheit");
// In the order they are handled.
const QStringList PressureItems{
    QStringLiteral("dpMessbereich"),   QStringLiteral("HighAlarm"),
    QStringLiteral("ObereSchwelle"),   QStringLiteral("UntereSchwelle"),
    QStringLiteral("LowAlarm"),        QStringLiteral("Nachreinigungsschwelle"),
    QStringLiteral("dpOffset"),        QStringLiteral("PrecoatingOffset"),
    QStringLiteral("Druck")};
} // namespace

CDT4180Backend::CDT4180Backend(QObject *dataBackend)
    : CPluginBackend(dataBackend, CDT4180Plugin::Name)
{
    // Follows the description's default until the device is read; no item changes yet.
    setCurrentDivider();
}

void CDT4180Backend::connectItems()
{
    QList<QStringList> items;
    appendItemRows(items, UnitItem, {{QStringLiteral("2valueChanged(QVariant)"), QStringLiteral("1unitChanged(QVariant)")}});
    connectByPattern(items);
    // A complete read applies its unit as a whole, also one that stayed as it was.
    connectByName({{QStringLiteral("Parameter"), QStringLiteral("2dataFinished(QByteArray)"), objectName(),
                    QStringLiteral("1reorganizeUnits()")}});
}

void CDT4180Backend::unitChanged(QVariant value)
{
    // The user's and a file's unit take their divider at once; a read's at its end.
    if (senderOrigin() == CItem::ORIGIN_READ)
        setUnits(value);
    else
        reorganizeUnits();
}

void CDT4180Backend::setCurrentDivider()
{
    // The description's own entry decides: the shown text may be a device translation.
    const QString entry = listEntry(item(UnitItem));
    if (entry == QLatin1String("mbar"))
        currentDivider = 100;
    else if (entry == QLatin1String("Pa"))
        currentDivider = 1;
}

void CDT4180Backend::setUnits(QVariant value)
{
    const QString unit = value.toString();
    const int precision = CItem::precisionFromDivider(QString::number(currentDivider));
    for (const QString &name : PressureItems) {
        const CItem *first = item(name);
        if (!first)
            continue;
        // The process-data chart keeps items of its own under the same name; they show the
        // unit in the diagram page's tables.
        for (QObject *found : findItems(name)) {
            auto *pressure = dynamic_cast<CItem *>(found);
            if (!pressure || pressure->objectName() != first->objectName())
                continue;
            pressure->setUnit(QVariant(unit));
            pressure->setDecimalFactor(double(currentDivider));
            pressure->setPrecision(precision);
        }
    }
}

void CDT4180Backend::reorganizeUnits()
{
    setCurrentDivider();
    if (CItem *unit = item(UnitItem))
        setUnits(QVariant(unit->toValueString()));
}
