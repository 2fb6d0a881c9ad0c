#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

#include <optional>

struct sqlite3;

namespace Ambrel {

/// Every stored scheme, reading each table once; nothing unless all of them could be read to their end.
std::optional<AlarmSchemeMap> ReadSchemes(sqlite3* database);

} // namespace Ambrel
