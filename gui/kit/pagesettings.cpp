#include "pagesettings.h"

#include "settingskeys.h"

#include <QSettings>

namespace PageSettings {

QString language()
{
    QSettings settings;
    settings.beginGroup(SettingsTool);
    return settings.value(Language, DefaultLanguage).toString();
}

} // namespace PageSettings
