#pragma once

#include <QStringList>
#include <QVariant>

class QString;

// Every reader of the settings store goes through here. A key with choices reads as stored
// only when the settings dialog offers that value; anything else (a value that does not
// convert, is out of range or is not in the list) reads as the default the dialog shows, so
// that the program uses what the dialog shows.
namespace SettingsValues {

// The stored value of the key; the fallback applies to keys without choices when the store
// holds none.
QVariant read(const QString &group, const QString &key, const QVariant &fallback = QVariant());

// The texts the dialog offers for "Baudrate" and "DataBits".
const QStringList &baudRates();
const QStringList &dataBits();

} // namespace SettingsValues
