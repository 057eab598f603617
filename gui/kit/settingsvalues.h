#pragma once

#include <QStringList>
#include <QVariant>

class QSettings;
class QString;

// Every reader of the settings store goes through here. A key with choices reads as stored
// only when the settings dialog offers that value; anything else (a value that does not
// convert, is out of range or is not in the list) reads as the default the dialog shows, so
// that the program uses what the dialog shows.
namespace SettingsValues {

// The stored value of the key; the fallback applies to keys without choices when the store
// holds none.
QVariant read(const QString &group, const QString &key, const QVariant &fallback = QVariant());

// Writes the object's changes into the store now, merged with what the store holds at this
// moment (another program's changes to other keys stay); false when the store could not be
// written, so that the caller can tell the user.
bool commit(QSettings &settings);

// The texts the dialog offers for "Baudrate" and "DataBits".
const QStringList &baudRates();
const QStringList &dataBits();

} // namespace SettingsValues
