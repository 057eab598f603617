/*
 * Both functions open the store anew on each call, so they return what the settings dialog last
 * saved, without validation.
 */
#include "pagesettings.h"

#include "settingskeys.h"

#include <QDir>
#include <QSettings>

namespace PageSettings {

QString language()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    return settings.value(Language, DefaultLanguage).toString();
}

QString savePath()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    return settings.value(SavePath, QDir::homePath()).toString();
}

} // namespace PageSettings
