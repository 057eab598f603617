#include "ctemperaturerule.h"

#include "citem.h"
#include "cpluginbackend.h"

#include <QMetaObject>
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

QStringList CTemperatureRule::applyInputType(const QVariant &fallback, bool clampValues)
{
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

void CTemperatureRule::inputTypeChanged(const QVariant &fallback)
{
    applyInputType(fallback, false);
    m_sensorChanged = true;
    endAssignmentLater();
}

QStringList CTemperatureRule::inputTypeEdited()
{
    // An editor confirmed without a new sensor, or after a read's, clamps nothing.
    if (!m_sensorChanged)
        return QStringList();
    m_sensorChanged = false;
    return applyInputType(QVariant(), true);
}

void CTemperatureRule::applyUnits(const QVariant &fallback)
{
    m_pending.clear();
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
    m_pendingUnit = key;

    for (const QString &pattern : qAsConst(m_table.unitItems)) {
        for (CItem *item : temperatureItems(pattern)) {
            if (item->unit() == text)
                continue;
            item->setRange(onGrid(item, convert(item, item->min(), key)),
                           onGrid(item, convert(item, item->max(), key)));
            item->setUnit(text);
            m_pending.append(item);
        }
    }
    if (!m_pending.isEmpty())
        endAssignmentLater();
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
            item->setValue(QVariant(onGrid(item, convert(item, numberOf(item), m_pendingUnit))));
    }
}

void CTemperatureRule::choicesLoaded()
{
    // The file's unit came with its ranges; what the items hold now was in the former unit.
    unitsEdited();
    m_sensorChanged = false;
}

void CTemperatureRule::endAssignment()
{
    m_pending.clear();
    m_sensorChanged = false;
}

void CTemperatureRule::endAssignmentLater()
{
    if (m_endQueued)
        return;
    m_endQueued = true;
    QMetaObject::invokeMethod(
        m_backend,
        [this]() {
            m_endQueued = false;
            endAssignment();
        },
        Qt::QueuedConnection);
}

void CTemperatureRule::appendItemRows(QList<QStringList> &table) const
{
    const QString receiver = m_backend->objectName();
    if (const CItem *sensor = firstDataItem(m_table.sensorItem)) {
        table.append({sensor->objectName(), QStringLiteral("2newValue(QVariant)"), receiver,
                      QStringLiteral("1sensorAssigned()")});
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
    const QString self = objectName();
    const QString core = dataBackend() ? dataBackend()->objectName() : QString();
    connectByName({
        {QStringLiteral("Parameter"), QStringLiteral("2dataFinished(QByteArray)"), self, QStringLiteral("1readFinished()")},
        {QStringLiteral("Parameter"), QStringLiteral("2choicesLoaded()"), self, QStringLiteral("1choicesLoaded()")},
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
    m_rule.inputTypeChanged(value);
}

void CTemperatureBackend::inputTypeEdited()
{
    const QStringList clamped = m_rule.inputTypeEdited();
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

void CTemperatureBackend::sensorAssigned()
{
    m_rule.sensorAssigned();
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

void CTemperatureBackend::readFinished()
{
    // What a read brought is in the device's unit already: nothing of it waits for an edit.
    m_rule.endAssignment();
}

void CTemperatureBackend::choicesLoaded()
{
    m_rule.choicesLoaded();
}
