#pragma once

#include "cpluginbackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of a sensor table: the list key of the sensor and its range in degrees Celsius.
struct CSensorRange
{
    QString key;
    double minimum;
    double maximum;
};

// What a temperature device's rules work on, as object-name patterns.
struct CTemperatureRuleTable
{
    QString sensorItem;             // list of sensor keys; its first match counts
    QString unitItem;               // list "°C,°F"; its first match counts
    QStringList rangeItems;         // follow the sensor's range, every match in this order
    QStringList unitItems;          // converted with the unit, every match in this order
    QStringList differenceItems;    // of those, temperature differences: scaled, never offset
    QString unitOnlyItem;           // gets the unit text, keeps its value
    QList<CSensorRange> sensors;
};

// The sensor-range and °C/°F rules of the temperature devices. Reads bring values in the
// unit they were stored in: they only set ranges and unit texts. Values move only on the
// user's edit of the sensor or the unit item, and on a parameter file's unit, which the
// file's own values then overwrite.
class CTemperatureRule
{
public:
    static const QString Celsius;
    static const QString Fahrenheit;

    CTemperatureRule(CPluginBackend *backend, const CTemperatureRuleTable &table);

    // The exact factor: a converted end value must be the device's own (850 °C is 1562 °F).
    // Rules put what they convert onto the register's resolution.
    static constexpr double K = 1.8;

    // The unit names the target; the value is taken to be in the other unit. Inline, so the
    // tests reach it without the plug-in's private copies.
    static double convertTemperature(double value, double decimalFactor, const QString &unit)
    {
        if (unit == QStringLiteral("°F"))
            return value * K + 32.0 * decimalFactor;
        if (unit == QStringLiteral("°C"))
            return (value - 32.0 * decimalFactor) / K;
        return value;
    }
    // A difference of temperatures changes by the factor alone.
    static double convertDifference(double value, const QString &unit)
    {
        if (unit == QStringLiteral("°F"))
            return value * K;
        if (unit == QStringLiteral("°C"))
            return value / K;
        return value;
    }

    // Range rule for the sensor item's current entry; values are clamped into the new range
    // only for a user's choice of sensor. Returns a line per clamped value (caption, old and
    // new value).
    QStringList applyInputType(const QVariant &fallback, CItem::ENUM_VALUE_ORIGIN origin);
    void refreshInputType() { applyInputType(QVariant(), CItem::ORIGIN_READ); }

    // Unit rule: ranges converted and unit texts set; the values follow for the user's choice
    // and for a parameter file's unit (so that those the file leaves out or cannot take keep
    // their meaning). An index the list does not name leaves everything as it was.
    void applyUnits(const QVariant &fallback, CItem::ENUM_VALUE_ORIGIN origin);
    void refreshUnits() { applyUnits(QVariant(), CItem::ORIGIN_READ); }

    // Rows of the item table: the sensor and unit items' signals to the backend's slots of
    // CTemperatureBackend.
    void appendItemRows(QList<QStringList> &table) const;

private:
    QList<CItem *> dataItems(const QString &pattern) const;
    // The numeric items in a temperature unit among the matches.
    QList<CItem *> temperatureItems(const QString &pattern) const;
    CItem *firstDataItem(const QString &pattern) const;
    bool isDifference(const CItem *item) const;
    // Converted by the unit rule; the other items keep the description's °C.
    bool followsUnit(const CItem *item) const;
    double convert(const CItem *item, double value, const QString &unit) const;
    QString unitKey(const QVariant &fallback) const;

    CPluginBackend *m_backend;
    CTemperatureRuleTable m_table;
    // The unit the converted items' ranges are given in: the last one the list named.
    QString m_unit = Celsius;
};

// A backend of a temperature device: the rules wired to its sensor and unit items. The
// constructor applies them to the items as they stand, the unit rule first, so that the
// ranges come in the unit shown.
class CTemperatureBackend : public CPluginBackend
{
    Q_OBJECT

public:
    CTemperatureBackend(QObject *dataBackend, const QString &pluginName, const CTemperatureRuleTable &table);

    void connectItems() override;

    static double convertTemperature(double value, double decimalFactor, const QString &unit)
    {
        return CTemperatureRule::convertTemperature(value, decimalFactor, unit);
    }
    void refreshInputType() { m_rule.refreshInputType(); }
    void refreshUnits() { m_rule.refreshUnits(); }

signals:
    // To the core's log and message relay.
    void logMessage(QString message);
    void warningMessage(QString title, QString text);

protected slots:
    // The sensor and unit items' new values, with the origin their items carry.
    void setInputType(QVariant value);
    void setUnits(QVariant value);

protected:
    // The item rows of the sensor and unit items.
    void appendRuleRows(QList<QStringList> &table) const;

private:
    CTemperatureRule m_rule;
};
