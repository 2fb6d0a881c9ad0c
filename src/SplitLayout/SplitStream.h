#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <functional>

class QDataStream;

/// The data-stream form of a layout that saved views and window-recovery records share: columns, rows and window
/// count, then for each slot that the grid holds (at most 64) enable, combine, x1, x2, y1, y2. Columns come before
/// rows and x2 before y1, as existing files have it.
namespace SplitLayout {

/// Called after each slot, to write or read what a record keeps beside it.
using SlotExtra = std::function<void(QDataStream& stream, int slot)>;

/// The slots that the stream holds for a grid: the 32-bit product rows x columns, none when it is below 1, never
/// more than 64.
int StreamedSlots(std::int32_t rows, std::int32_t columns);

void WriteLayout(QDataStream& stream, const tagSplitInfo& layout, const SlotExtra& extra = {});

/// Reads into `layout`; the slots beyond those streamed keep what they held. The stream's status tells of short data.
void ReadLayout(QDataStream& stream, tagSplitInfo& layout, const SlotExtra& extra = {});

} // namespace SplitLayout
