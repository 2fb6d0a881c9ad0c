#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QString>

#include <memory>

namespace host {

/// The usual layouts for the twelve normal window counts, and the same twelve as the custom ones to start from.
std::unique_ptr<WndSplitInfo> DefaultSplitTable();

/// The table in this file, or the default one if the file is missing or unreadable. Nobody edits the normal layouts,
/// so one that is not the layout of its window count is replaced by the default.
std::unique_ptr<WndSplitInfo> LoadSplitTable(const QString& path);

} // namespace host
