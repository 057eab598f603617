#pragma once

#include <QString>

namespace PageSettings {

// The language of device texts as the settings hold it ("deutsch" when none is stored).
QString language();

} // namespace PageSettings
