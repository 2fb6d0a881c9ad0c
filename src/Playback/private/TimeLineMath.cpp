#include "Playback/private/TimeLineMath.h"

#include "Common/TimeOfDayLabels.h"

#include <algorithm>
#include <array>

namespace TimeLine {

namespace {

/// The coarsest step whose ratio bound the window is above; the last one takes the rest.
struct StepRow
{
    float above;
    ScaleStep step;
};
const std::array<StepRow, 8> kSteps = {{
    {0.6f, {0, 7200, 1800, 4, 7200, 120}},
    {0.45f, {1, 3600, 900, 4, 3600, 60}},
    {0.3f, {2, 3600, 900, 4, 3600, 60}},
    {0.2f, {3, 1800, 600, 3, 1800, 30}},
    {0.12f, {4, 900, 300, 3, 900, 15}},
    {0.06f, {5, 300, 60, 5, 600, 10}},
    {0.005f, {6, 300, 60, 5, 300, 5}},
    {-1.0f, {7, 60, 30, 2, 60, 1}},
}};

constexpr float kMinZoomRatio = 0.005f;
constexpr double kWheelStep = 50.0;

const std::array<QColor, kRecordTypes> kColours = {
    QColor(58, 170, 36),  QColor(194, 174, 64), QColor(194, 174, 64),
    QColor(194, 174, 64), QColor(0, 255, 255),  QColor(255, 0, 255),
};

float Ratio(const View& view)
{
    const quint32 day = view.dayEnd - view.dayStart;
    return day == 0 ? 1.0f : float(view.Span()) / float(day);
}

quint32 ToTime(double value)
{
    return static_cast<quint32>(static_cast<qint64>(value));
}

} // namespace

std::optional<QColor> ColourOf(int type)
{
    if (type < 0 || type >= kRecordTypes)
        return std::nullopt;
    return kColours[type];
}

quint32 TimeAt(const View& view, int x)
{
    if (!view.IsUsable())
        return view.visibleStart;
    return view.visibleStart + static_cast<quint32>(quint64(std::max(x, 0)) * view.Span() / quint64(view.width));
}

double XOf(const View& view, quint32 time)
{
    return view.Span() == 0 ? 0.0 : double(quint32(time - view.visibleStart)) * view.width / view.Span();
}

quint32 ClampedOffset(const View& view, quint32 time)
{
    if (time <= view.visibleStart)
        return 0;
    return time <= view.visibleEnd ? time - view.visibleStart : view.Span();
}

const ScaleStep& StepFor(const View& view)
{
    const float ratio = Ratio(view);
    for (const StepRow& row : kSteps) {
        if (ratio > row.above)
            return row.step;
    }
    return kSteps.back().step;
}

std::vector<Label> Labels(const View& view, const ScaleStep& step, int localSeconds)
{
    std::vector<Label> labels;
    if (!view.IsUsable() || view.visibleEnd <= view.visibleStart)
        return labels;
    const quint32 span = view.Span();
    const quint32 first = step.label - quint32(localSeconds) % step.label;
    const quint32 count = span >= first ? (span - first) / step.label + 1 : 1;
    const int firstIndex = (localSeconds / 60) / int(step.labelMinutes) + 1;
    const double perLabel = double(view.width) * step.label / span;
    labels.reserve(count);
    for (quint32 k = 0; k < count; ++k) {
        const double x = std::clamp(double(first) * perLabel / step.label + k * perLabel - 13, 0.0,
                                    std::max(0.0, double(view.width - kLabelWidth)));
        const int minute = int((qint64(firstIndex) + k) * step.labelMinutes % kMinutesPerDay);
        labels.push_back({x, TimeOfDayLabels[minute]});
    }
    return labels;
}

quint32 RecordedSeconds(const RecordSegmentList& segments, quint32 from, quint32 to)
{
    quint32 total = 0;
    for (const RecordSegment& segment : segments) {
        if ((from <= segment.start && to <= segment.start) || (from >= segment.end && to >= segment.end))
            continue;
        const quint32 overlapStart = std::max(segment.start, from);
        const quint32 overlapEnd = std::min(segment.end, to);
        if (overlapEnd > overlapStart) {
            total += overlapEnd - overlapStart;
            if (overlapEnd > from)
                from = overlapEnd;
        }
    }
    return total;
}

bool IsTimeInRecord(const RecordSegmentList& segments, quint32 time)
{
    return std::any_of(segments.begin(), segments.end(),
                       [time](const RecordSegment& segment) { return segment.start <= time && time <= segment.end; });
}

std::optional<std::pair<quint32, quint32>> Zoom(const View& view, int x, int delta)
{
    if (delta == 0 || !view.IsUsable())
        return std::nullopt;
    if (Ratio(view) < kMinZoomRatio && delta > 0)
        return std::nullopt;
    const int right = view.width - 1;
    if (x <= 0 || x >= right)
        return std::nullopt;

    const double q = double(x) / double(right - x);
    const double stepLeft = q > 1 ? kWheelStep : kWheelStep * q;
    const double stepRight = q > 1 ? kWheelStep / q : kWheelStep;
    const double span = view.Span();
    const double width = view.width;
    if (delta > 0) {
        const double start = view.visibleStart + stepLeft * span / width;
        const double end = start + (right - stepRight) * (view.visibleEnd - start) / width;
        return std::make_pair(ToTime(start), ToTime(end));
    }
    const double start = view.visibleStart - stepLeft * span / width;
    const double end = start + (right + stepRight) * (view.visibleEnd - start) / width;
    return std::make_pair(ToTime(std::max(start, double(view.dayStart))), ToTime(std::min(end, double(view.dayEnd))));
}

std::pair<quint32, quint32> Pan(const View& view, int dx)
{
    const quint32 span = view.Span();
    if (view.width <= 0)
        return {view.visibleStart, view.visibleEnd};
    const quint64 seconds = quint64(dx > 0 ? dx : -qint64(dx)) * span / quint64(view.width);
    if (dx > 0) {
        if (qint64(view.visibleStart) - qint64(seconds) < qint64(view.dayStart))
            return {view.dayStart, view.dayStart + span};
        return {view.visibleStart - quint32(seconds), view.visibleEnd - quint32(seconds)};
    }
    if (quint64(view.visibleEnd) + seconds > view.dayEnd)
        return {view.dayEnd - span, view.dayEnd};
    return {view.visibleStart + quint32(seconds), view.visibleEnd + quint32(seconds)};
}

std::pair<quint32, quint32> CutRangeFrom(quint32 position, quint32 dayEnd)
{
    constexpr quint32 kMinute = 60;
    constexpr quint32 kHour = 3600;
    if (quint64(position) + kMinute > dayEnd)
        return {position, std::min(dayEnd - 2, position)};
    if (quint64(position) + kHour > dayEnd)
        return {position, std::max(dayEnd - 1, position + 1)};
    return {position, position + kHour};
}

} // namespace TimeLine
