#pragma once

namespace Ambrel {

class ACSSQLite3DB;

/// Creates the rights tables that are missing in the shared database, and the per-device person tables in the
/// device database. False when a statement failed.
bool CreateRightTables(ACSSQLite3DB& shared);
bool CreateDeviceTables(ACSSQLite3DB& device);

} // namespace Ambrel
