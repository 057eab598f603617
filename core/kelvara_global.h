#pragma once

#include <QtGlobal>

// KELVARA_LIBRARY: building the core library. KELVARA_STATIC: the private copy of the shared
// classes that a device plug-in compiles in, which must export nothing.
#if defined(KELVARA_STATIC)
#  define KELVARA_EXPORT
#elif defined(KELVARA_LIBRARY)
#  define KELVARA_EXPORT Q_DECL_EXPORT
#else
#  define KELVARA_EXPORT Q_DECL_IMPORT
#endif
