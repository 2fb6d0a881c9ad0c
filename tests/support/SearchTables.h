#pragma once

/// Empties the data model's search tables, which live as long as the data root.
void ClearSearchTables();
