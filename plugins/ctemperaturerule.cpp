#include "ctemperaturerule.h"

#include "citem.h"
#include "cpluginbackend.h"

#include <QRegularExpression>

#include <algorithm>

const QString CTemperatureRule::Celsius = QStringLiteral("°C");
const QString CTemperatureRule::Fahrenheit = QStringLiteral("°F");

namespace {

double numberOf(const CItem *item)
{
    bool ok = false;
    const double v = item->value().toDouble(&ok);
    return ok ? v : 0.0;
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

bool CTemperatureRule::isDifference(const CItem *item) const
{
    for (const QString &pattern : m_table.differenceItems) {
        if (QRegularExpression(pattern).match(item->objectName()).hasMatch())
            return true;
    }
    return false;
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

void CTemperatureRule::applyInputType(const QVariant &fallback, bool clampValues)
{
    // The key comes from the untranslated list: translated texts would match no row.
    QString typeText = fallback.toString();
    if (const CItem *sensor = firstDataItem(m_table.sensorItem)) {
        typeText = CPluginBackend::listEntry(sensor);
        if (typeText.isEmpty())
            return;
    } else if (typeText.isEmpty()) {
        return;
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
    const bool fahrenheit = firstDataItem(m_table.unitItem) && unitKey(QVariant()) == Fahrenheit;

    for (const QString &pattern : qAsConst(m_table.rangeItems)) {
        for (CItem *item : temperatureItems(pattern)) {
            const double f = item->decimalFactor();
            double minimum = low * f;
            double maximum = high * f;
            if (fahrenheit) {
                minimum = convert(item, minimum, Fahrenheit);
                maximum = convert(item, maximum, Fahrenheit);
            }
            item->setRange(minimum, maximum);
            if (!clampValues)
                continue;
            const double v = numberOf(item);
            const double c = std::max(minimum, std::min(maximum, v));
            if (c != v)
                item->setValue(QVariant(c));
        }
    }
}

void CTemperatureRule::applyUnits(const QVariant &fallback)
{
    m_pending.clear();
    const CItem *unitItem = firstDataItem(m_table.unitItem);
    if (!unitItem && !fallback.isValid())
        return;
    const QString key = unitKey(fallback);
    // Items show the text the user sees; the conversion goes by the description's key.
    const QString text = unitItem ? unitItem->toValueString() : fallback.toString();
    m_pendingUnit = key;

    for (const QString &pattern : qAsConst(m_table.unitItems)) {
        for (CItem *item : temperatureItems(pattern)) {
            if (item->unit() == text)
                continue;
            item->setRange(convert(item, item->min(), key), convert(item, item->max(), key));
            item->setUnit(text);
            m_pending.append(item);
        }
    }
    if (!m_table.unitOnlyItem.isEmpty()) {
        for (CItem *item : temperatureItems(m_table.unitOnlyItem))
            item->setUnit(text);
    }
}

void CTemperatureRule::unitsEdited()
{
    const QList<QPointer<QObject>> pending = m_pending;
    m_pending.clear();
    for (const QPointer<QObject> &object : pending) {
        auto *item = dynamic_cast<CItem *>(object.data());
        if (item)
            item->setValue(QVariant(convert(item, numberOf(item), m_pendingUnit)));
    }
}

void CTemperatureRule::appendItemRows(QList<QStringList> &table) const
{
    const QString receiver = m_backend->objectName();
    if (const CItem *sensor = firstDataItem(m_table.sensorItem)) {
        table.append({sensor->objectName(), QStringLiteral("2valueChanged(QVariant)"), receiver,
                      QStringLiteral("1setInputType(QVariant)")});
        table.append({sensor->objectName(), QStringLiteral("2valueEdited()"), receiver,
                      QStringLiteral("1inputTypeEdited()")});
    }
    if (const CItem *unit = firstDataItem(m_table.unitItem)) {
        table.append({unit->objectName(), QStringLiteral("2newValue(QVariant)"), receiver,
                      QStringLiteral("1unitAssigned()")});
        table.append({unit->objectName(), QStringLiteral("2valueChanged(QVariant)"), receiver,
                      QStringLiteral("1setUnits(QVariant)")});
        table.append({unit->objectName(), QStringLiteral("2valueEdited()"), receiver,
                      QStringLiteral("1unitsEdited()")});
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
}

void CTemperatureBackend::appendRuleRows(QList<QStringList> &table) const
{
    m_rule.appendItemRows(table);
}

void CTemperatureBackend::setInputType(QVariant value)
{
    m_rule.applyInputType(value, false);
}

void CTemperatureBackend::inputTypeEdited()
{
    m_rule.applyInputType(QVariant(), true);
}

void CTemperatureBackend::setUnits(QVariant value)
{
    m_rule.applyUnits(value);
}

void CTemperatureBackend::unitAssigned()
{
    m_rule.unitAssigned();
}

void CTemperatureBackend::unitsEdited()
{
    m_rule.unitsEdited();
}
