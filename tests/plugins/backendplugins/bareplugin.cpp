#include "bareplugin.h"

// The plug-in's only content is its metadata and root object.
