#pragma once

#include <QString>

namespace PageSettings {

// The language of device texts as the settings hold it ("deutsch" when none is stored).
QString language();

// The folder files are saved to by default (the home folder when none is stored).
QString savePath();

} // namespace PageSettings
