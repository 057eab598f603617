#pragma once

#include <QString>

// Registers the program's seven-segment face and maps the family "7Segment", which the
// device fronts ask for, onto it. Returns the registered family, empty when none loaded.
QString registerApplicationFont();
