#include "SplitLayout/SplitStream.h"

#include <QDataStream>

#include <algorithm>

namespace SplitLayout {

int StreamedSlots(std::int32_t rows, std::int32_t columns)
{
    // The product wraps at 32 bits, as in the files other clients write, so two negative sizes still stream slots.
    const auto cells =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(rows) * static_cast<std::uint32_t>(columns));
    return cells < 1 ? 0 : std::min<int>(cells, tagSplitInfo::kMaxSlots);
}

void WriteLayout(QDataStream& stream, const tagSplitInfo& layout, const SlotExtra& extra)
{
    stream << layout.col << layout.row << layout.count;
    for (int index = 0; index < StreamedSlots(layout.row, layout.col); ++index) {
        const tagCustomWnd& slot = layout.wnd[index];
        stream << slot.enable << slot.combine << slot.x1 << slot.x2 << slot.y1 << slot.y2;
        if (extra)
            extra(stream, index);
    }
}

void ReadLayout(QDataStream& stream, tagSplitInfo& layout, const SlotExtra& extra)
{
    stream >> layout.col >> layout.row >> layout.count;
    for (int index = 0; index < StreamedSlots(layout.row, layout.col) && stream.status() == QDataStream::Ok; ++index) {
        tagCustomWnd& slot = layout.wnd[index];
        stream >> slot.enable >> slot.combine >> slot.x1 >> slot.x2 >> slot.y1 >> slot.y2;
        if (extra)
            extra(stream, index);
    }
}

} // namespace SplitLayout
