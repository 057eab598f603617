#include "ctemperaturerule.h"

#include "citem.h"
#include "cpluginbackend.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

const QString CTemperatureRule::Celsius = QStringLiteral("°C");
const QString CTemperatureRule::Fahrenheit = QStringLiteral("°F");

namespace {

double numberOf(const CItem *item)
{
    bool ok = false;
    const double v = item->value().toDouble(&ok);
    return ok ? v : 0.0;
}

// Onto the register's resolution: whole numbers for an integer register, single precision
// for a float one (adding 0 turns a rounded -0 into 0). So 850 °C becomes 1562,0 °F exactly.
double onGrid(const CItem *item, double value)
{
    double low = 0.0;
    double high = 0.0;
    if (CItem::registerBounds(item->type(), &low, &high))
        return std::round(value) + 0.0;
    if (item->type() == CItem::TYPE_REAL)
        return double(float(value)) + 0.0;
    return value;
}

QString shown(const CItem *item, double value)
{
    return (item->valueFormatedToString(QVariant(value), true) + QLatin1Char(' ') + item->unit()).trimmed();
}

bool isDataItem(const CItem *item)
{
    const CItem::ENUM_DATA_TYPES type = item->type();
    return type != CItem::TYPE_NONE && type != CItem::TYPE_CLASS && type != CItem::TYPE_ELEMENT;
}

} // namespace

CTemperatureRule::CTemperatureRule(CPluginBackend *backend, const CTemperatureRuleTable &table)
    : m_backend(backend)
    , m_table(table)
{
}

QList<CItem *> CTemperatureRule::dataItems(const QString &pattern) const
{
    QList<CItem *> items;
    for (QObject *object : m_backend->findItems(pattern)) {
        // The core's items are of another copy of the class: only dynamic_cast sees them.
        auto *item = dynamic_cast<CItem *>(object);
        if (item && isDataItem(item))
            items.append(item);
    }
    return items;
}

QList<CItem *> CTemperatureRule::temperatureItems(const QString &pattern) const
{
    // The patterns also match longer names: a bit field or its member, a list, a text or a
    // counter named after a limit must never be converted or clamped.
    QStringList units{Celsius, Fahrenheit, QStringLiteral("K")};
    if (const CItem *unit = firstDataItem(m_table.unitItem)) {
        for (const QString &entry : unit->texte()) {
            if (!entry.isEmpty())
                units << entry;
        }
    }
    QList<CItem *> items;
    for (CItem *item : dataItems(pattern)) {
        if (item->isNumber() && units.contains(item->unit()))
            items.append(item);
    }
    return items;
}

CItem *CTemperatureRule::firstDataItem(const QString &pattern) const
{
    if (pattern.isEmpty())
        return nullptr;
    const QList<CItem *> items = dataItems(pattern);
    return items.isEmpty() ? nullptr : items.first();
}

namespace {

bool matchesAny(const QStringList &patterns, const CItem *item)
{
    for (const QString &pattern : patterns) {
        if (QRegularExpression(pattern).match(item->objectName()).hasMatch())
            return true;
    }
    return false;
}

} // namespace

bool CTemperatureRule::isDifference(const CItem *item) const
{
    return matchesAny(m_table.differenceItems, item);
}

bool CTemperatureRule::followsUnit(const CItem *item) const
{
    return matchesAny(m_table.unitItems, item);
}

double CTemperatureRule::convert(const CItem *item, double value, const QString &unit) const
{
    return isDifference(item) ? convertDifference(value, unit)
                              : convertTemperature(value, item->decimalFactor(), unit);
}

QString CTemperatureRule::unitKey(const QVariant &fallback) const
{
    // The description's own entry: a translated "°F" would never select Fahrenheit.
    if (const CItem *unit = firstDataItem(m_table.unitItem))
        return CPluginBackend::listEntry(unit);
    return fallback.toString();
}

QStringList CTemperatureRule::applyInputType(const QVariant &fallback, CItem::ENUM_VALUE_ORIGIN origin)
{
    // A read or a file brings values that belong to its sensor; only the user's choice moves them.
    const bool clampValues = origin == CItem::ORIGIN_EDIT;
    QStringList clamped;
    // The key comes from the untranslated list: translated texts would match no row.
    QString typeText = fallback.toString();
    if (const CItem *sensor = firstDataItem(m_table.sensorItem)) {
        typeText = CPluginBackend::listEntry(sensor);
        if (typeText.isEmpty())
            return clamped;
    } else if (typeText.isEmpty()) {
        return clamped;
    }

    double low = 0.0;
    double high = 0.0;
    for (const CSensorRange &row : qAsConst(m_table.sensors)) {
        if (row.key == typeText) {
            low = row.minimum;
            high = row.maximum;
            break;
        }
    }
    for (const QString &pattern : qAsConst(m_table.rangeItems)) {
        for (CItem *item : temperatureItems(pattern)) {
            // The range in the unit the item holds: the unit rule's last unit (not a list index
            // it could not follow) for the items it converts, °C for those it leaves alone.
            const bool fahrenheit = m_unit == Fahrenheit && followsUnit(item);
            const double f = item->decimalFactor();
            double minimum = low * f;
            double maximum = high * f;
            if (fahrenheit) {
                minimum = onGrid(item, convert(item, minimum, Fahrenheit));
                maximum = onGrid(item, convert(item, maximum, Fahrenheit));
            }
            item->setRange(minimum, maximum);
            if (!clampValues)
                continue;
            const double v = numberOf(item);
            const double c = std::max(minimum, std::min(maximum, v));
            if (c != v) {
                const QString before = shown(item, v);
                item->setValue(QVariant(c));
                clamped.append(QStringLiteral("%1: %2 → %3").arg(item->extendedCaption(), before, shown(item, c)));
            }
        }
    }
    return clamped;
}

void CTemperatureRule::applyUnits(const QVariant &fallback, CItem::ENUM_VALUE_ORIGIN origin)
{
    const CItem *unitItem = firstDataItem(m_table.unitItem);
    if (!unitItem && !fallback.isValid())
        return;
    const QString key = unitKey(fallback);
    // An index the list names no entry for says nothing about the unit: the items stay in
    // the rule as they are, and the next valid unit applies.
    if (key.isEmpty())
        return;
    m_unit = key;
    // Items show the text the user sees; the conversion goes by the description's key.
    const QString text = unitItem ? unitItem->toValueString() : fallback.toString();
    // A read's values are in its unit already; the user's and a file's unit take the values
    // held now along.
    const bool withValues = origin != CItem::ORIGIN_READ;

    for (const QString &pattern : qAsConst(m_table.unitItems)) {
        for (CItem *item : temperatureItems(pattern)) {
            if (item->unit() == text)
                continue;
            item->setRange(onGrid(item, convert(item, item->min(), key)),
                           onGrid(item, convert(item, item->max(), key)));
            item->setUnit(text);
            if (withValues)
                item->setValue(QVariant(onGrid(item, convert(item, numberOf(item), key))));
        }
    }
    if (!m_table.unitOnlyItem.isEmpty()) {
        for (CItem *item : temperatureItems(m_table.unitOnlyItem))
            item->setUnit(text);
    }
}

void CTemperatureRule::appendItemRows(QList<QStringList> &table) const
{
    const QString receiver = m_backend->objectName();
    if (const CItem *sensor = firstDataItem(m_table.sensorItem)) {
        table.append({sensor->objectName(), QStringLiteral("2valueChanged(QVariant)"), receiver,
                      QStringLiteral("1setInputType(QVariant)")});
    }
    if (const CItem *unit = firstDataItem(m_table.unitItem)) {
        table.append({unit->objectName(), QStringLiteral("2valueChanged(QVariant)"), receiver,
                      QStringLiteral("1setUnits(QVariant)")});
    }
}

CTemperatureBackend::CTemperatureBackend(QObject *dataBackend, const QString &pluginName,
                                         const CTemperatureRuleTable &table)
    : CPluginBackend(dataBackend, pluginName)
    , m_rule(this, table)
{
    refreshUnits();
    refreshInputType();
}

void CTemperatureBackend::connectItems()
{
    QList<QStringList> items;
    appendRuleRows(items);
    connectByPattern(items);
    const QString self = objectName();
    const QString core = dataBackend() ? dataBackend()->objectName() : QString();
    connectByName({
        {self, QStringLiteral("2logMessage(QString)"), core, QStringLiteral("2logMessage(QString)")},
        {self, QStringLiteral("2warningMessage(QString,QString)"), core,
         QStringLiteral("2warningMessage(QString,QString)")},
    });
}

void CTemperatureBackend::appendRuleRows(QList<QStringList> &table) const
{
    m_rule.appendItemRows(table);
}

void CTemperatureBackend::setInputType(QVariant value)
{
    const QStringList clamped = m_rule.applyInputType(value, senderOrigin());
    if (clamped.isEmpty())
        return;
    // A limit of a safety device never changes without a word.
    for (const QString &line : clamped)
        emit logMessage(tr("Sensor type changed, set to the new sensor's range: %1").arg(line));
    emit warningMessage(tr("Sensor type"),
                        tr("The range of the new sensor type does not hold these values; they were set to "
                           "its limits:\n%1")
                            .arg(clamped.join(QLatin1Char('\n'))));
}

void CTemperatureBackend::setUnits(QVariant value)
{
    m_rule.applyUnits(value, senderOrigin());
}
