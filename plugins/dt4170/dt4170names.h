#pragma once

#include <QString>

namespace DT4170 {

// The plug-in's name, also the stem of its backend's and front's object names.
const QString PluginName = QStringLiteral("DT 4170");

} // namespace DT4170
