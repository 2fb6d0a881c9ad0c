#pragma once

#include "Playback/RecordSegment.h"

#include <QColor>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// The arithmetic of the time line: pixels and times, the scale, the labels, zoom, pan and the cut range. Plain
/// values, without widgets. Products are formed in 64 bits, so that wide widgets and long windows cannot overflow.
namespace TimeLine {

constexpr int kRecordTypes = 6;
constexpr quint32 kDay = 86400;
/// The room of an hour label, "hh:mm"; the last one is held back this far from the right edge.
constexpr int kLabelWidth = 30;

/// The whole range and the part of it that is shown, in display time, and the width they are shown in.
struct View
{
    quint32 dayStart = 0;
    quint32 dayEnd = 0;
    quint32 visibleStart = 0;
    quint32 visibleEnd = 0;
    int width = 0;

    quint32 Span() const { return visibleEnd - visibleStart; }
    /// Nothing can be shown or chosen before the width and the window are known.
    bool IsUsable() const { return width > 0 && visibleEnd != visibleStart; }
};

struct ScaleStep
{
    int level;
    quint32 major;
    quint32 minor;
    int minorsPerMajor;
    quint32 label;        ///< seconds between two hour labels
    quint32 labelMinutes; ///< the same in minutes
};

/// The colour of a record type; nothing for a type outside 0 to 5.
std::optional<QColor> ColourOf(int type);

/// The time under a pixel column; the visible start while the view is not usable.
quint32 TimeAt(const View& view, int x);
/// The column of a time; a time before the visible start lands beyond the right edge.
double XOf(const View& view, quint32 time);
/// 0 before the window, the offset inside it, the span after it.
quint32 ClampedOffset(const View& view, quint32 time);

/// The step of the scale for the ratio of the visible span to the day span.
const ScaleStep& StepFor(const View& view);

struct Label
{
    double x;
    QString text;
};
/// The hour labels; `localSeconds` is the local time of day of the visible start in seconds since midnight.
std::vector<Label> Labels(const View& view, const ScaleStep& step, int localSeconds);

/// Seconds of the segments inside [from, to], each second counted once however the segments overlap.
quint32 RecordedSeconds(const RecordSegmentList& segments, quint32 from, quint32 to);
bool IsTimeInRecord(const RecordSegmentList& segments, quint32 time);

/// The window after one wheel step at column x; nothing when the step is refused.
std::optional<std::pair<quint32, quint32>> Zoom(const View& view, int x, int delta);
/// The window after a pan by dx pixels; it keeps its span within the day range.
std::pair<quint32, quint32> Pan(const View& view, int dx);
/// The cut range that starts at the play position.
std::pair<quint32, quint32> CutRangeFrom(quint32 position, quint32 dayEnd);

} // namespace TimeLine
