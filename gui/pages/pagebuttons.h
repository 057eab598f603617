#pragma once

#include <QString>

class CPushButton;

namespace PageButtons {

// A new button bar button of that type, icon (resource path) and tooltip, without parent.
CPushButton *make(int type, const QString &icon, const QString &tip, bool checkable = false);

} // namespace PageButtons
