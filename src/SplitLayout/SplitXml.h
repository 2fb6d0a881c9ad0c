#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "kalp/Pugi.h"

/// Fills up to `count` layouts from the "Split" children of `parent`; the first is zeroed even if there is none.
/// The numbers are taken as they stand: see `SplitLayout::IsWithinBounds`.
AMBREL_EXPORT void LoadSplitInfoXML(const kalp::pugi::xml_node& parent, tagSplitInfo* layouts, int count);

/// Appends one "Split" element to `parent` for each of `count` layouts.
AMBREL_EXPORT void SaveSplitInfoXML(kalp::pugi::xml_node& parent, const tagSplitInfo* layouts, int count);
