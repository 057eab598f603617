/*
 * Reads settings so that dialog and program agree on one usable value even when the store holds
 * something else. read() looks up the group and key in a table of rules, replaces a value the rule
 * refuses by its default, and returns it in the type of that default. Keys without a rule pass
 * through unchecked. The interface is also matched to the protocol, which read() fetches by
 * calling itself.
 */
#include "settingsvalues.h"

#include "cbluetoothdiscovery.h"
#include "settingskeys.h"

#include <QHash>
#include <QSettings>

#include <functional>

namespace {

enum { ProtocolRtu = 0, ProtocolTcp = 1, ProtocolNfc = 2 };
enum { InterfaceSerial = 0, InterfaceBluetooth = 1, InterfaceTcp = 2, InterfaceNfc = 3 };

// What the dialog offers for one key, and what it shows when the store offers nothing it has.
struct Choice
{
    // Its type also decides whether read() returns a number, a bool or a text.
    QVariant fallback;
    std::function<bool(const QVariant &)> offered;
};

// Goes through the text because a store may return numbers as strings. Both bounds are included;
// "12.5" or an empty text fails, and number is then set to 0.
bool integerIn(const QVariant &value, int low, int high, int *number = nullptr)
{
    bool ok = false;
    const int n = value.toString().toInt(&ok, 10);
    if (number)
        *number = n;
    return ok && n >= low && n <= high;
}

Choice range(int fallback, int low, int high)
{
    return {fallback, [low, high](const QVariant &value) { return integerIn(value, low, high); }};
}

// The values must be ascending and not empty, as the first and last serve as bounds. For parity
// {0, 2, 3, 4, 5}, a stored 1 lies within the bounds but is refused by the list.
Choice oneOf(int fallback, QList<int> values)
{
    return {fallback, [values](const QVariant &value) {
                int n = 0;
                return integerIn(value, values.first(), values.last(), &n) && values.contains(n);
            }};
}

Choice text(const QString &fallback, const QStringList &texts)
{
    // The dialog finds a stored text only when it is exactly one of its items.
    return {fallback, [texts](const QVariant &value) { return texts.contains(value.toString()); }};
}

const QHash<QString, Choice> &choices()
{
    // Built on the first call, not at program start, when the key strings it joins might not exist
    // yet.
    static const QHash<QString, Choice> table = {
        {SettingsTool + QLatin1Char('/') + CommunicationLog,
         {false, [](const QVariant &value) {
              return QStringList{QStringLiteral("true"), QStringLiteral("false")}.contains(value.toString());
          }}},
        {SettingsTool + QLatin1Char('/') + RecordingInterval, range(0, 0, 6)},
        {SettingsInterface + QLatin1Char('/') + Protocol, range(ProtocolRtu, ProtocolRtu, ProtocolNfc)},
        {SettingsInterface + QLatin1Char('/') + Interface, range(defaultInterfaceType(), InterfaceSerial, InterfaceNfc)},
        {SettingsInterface + QLatin1Char('/') + Baudrate, text(QStringLiteral("115200"), SettingsValues::baudRates())},
        {SettingsInterface + QLatin1Char('/') + DataBits, text(QStringLiteral("8"), SettingsValues::dataBits())},
        // The values of QSerialPort::StopBits, ::Parity and ::FlowControl the dialog lists.
        {SettingsInterface + QLatin1Char('/') + StopBits, oneOf(1, {1, 2, 3})},
        {SettingsInterface + QLatin1Char('/') + Parity, oneOf(2, {0, 2, 3, 4, 5})},
        {SettingsInterface + QLatin1Char('/') + FlowControl, oneOf(0, {0, 1, 2})},
        {SettingsDevice + QLatin1Char('/') + StatusZyklus, range(1000, 1000, 100000)},
        {SettingsDevice + QLatin1Char('/') + DeviceAddress, range(1, 0, 255)},
    };
    return table;
}

// The fallback covers only a missing key; a stored but unusable value comes back as it is.
QVariant stored(const QString &group, const QString &key, const QVariant &fallback)
{
    QSettings settings;
    settings.beginGroup(group);
    return settings.value(key, fallback);
}

// The interface follows the protocol as the dialog's pages do: TCP and NFC have one
// interface each, Modbus RTU runs over the serial port or the wireless bridge.
QVariant interfaceOf(int protocol, const QVariant &type)
{
    switch (protocol) {
    case ProtocolTcp:
        return InterfaceTcp;
    case ProtocolNfc:
        return InterfaceNfc;
    default:
        // A TCP or NFC interface left over under RTU becomes serial.
        return type.toInt() == InterfaceBluetooth ? InterfaceBluetooth : InterfaceSerial;
    }
}

} // namespace

namespace SettingsValues {

// The caller's fallback is ignored for keys that have a rule.
QVariant read(const QString &group, const QString &key, const QVariant &fallback)
{
    const auto choice = choices().constFind(group + QLatin1Char('/') + key);
    if (choice == choices().constEnd())
        return stored(group, key, fallback);
    QVariant value = stored(group, key, choice->fallback);
    // A refused value is not moved to the nearest bound: a StatusZyklus of 200000 gives 1000, not
    // 100000.
    if (!choice->offered(value))
        value = choice->fallback;
    // The inner call asks for Protocol, which does not enter this branch, so the recursion ends
    // after one step.
    if (group == SettingsInterface && key == Interface)
        return interfaceOf(read(SettingsInterface, Protocol).toInt(), value);
    // Numbers as numbers, whatever form the store keeps them in.
    if (choice->fallback.type() == QVariant::Int)
        return value.toString().toInt();
    if (choice->fallback.type() == QVariant::Bool)
        return value.toString() == QLatin1String("true");
    return value.toString();
}

bool commit(QSettings &settings)
{
    // Writes pending changes now, since the status tells of a failed write only after that. A
    // format error does not count as failure here.
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

// The texts must equal the dialog's items character for character, because the stored rate is
// compared as text.
const QStringList &baudRates()
{
    static const QStringList rates = {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                      QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return rates;
}

const QStringList &dataBits()
{
    static const QStringList bits = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    return bits;
}

} // namespace SettingsValues
