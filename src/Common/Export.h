#pragma once

#include <QtGlobal>

/// Marks what hosts and plug-ins may use; everything else in the library is hidden.
#define AMBREL_EXPORT Q_DECL_EXPORT
