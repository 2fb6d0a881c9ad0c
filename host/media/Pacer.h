#pragma once

#include "host/media/Feed.h"

#include <optional>

namespace host::media {

/// Tells when a moment of a stream is due. It steps over gaps in the stream, and after a delay it goes on from there
/// rather than hurrying.
class Pacer
{
public:
    /// `speed` times the stream's own pace. A moment lasts `length` (a picture its own time, at most the longest step),
    /// which counts where a gap follows it: the moment before a gap still lasts, and then the gap is stepped over.
    Clock::time_point DueTime(qint64 time, double speed = 1, qint64 length = 0)
    {
        const Clock::time_point now = Clock::now();
        const std::chrono::microseconds step(m_lastTime ? time - *m_lastTime : 0);
        const bool onTime = m_lastTime && now - m_lastDue <= kLongestDelay;
        const std::chrono::microseconds lasts = std::chrono::abs(step) <= kLongestStep ? step : m_lastLength;
        m_lastDue = onTime ? m_lastDue + std::chrono::duration_cast<Clock::duration>(lasts / speed) : now;
        m_lastTime = time;
        // A damaged file may give a picture any length: none holds the playback for longer than a step may last.
        m_lastLength =
            std::min<std::chrono::microseconds>(std::chrono::microseconds(std::max<qint64>(length, 0)), kLongestStep);
        return m_lastDue;
    }

    void Restart() { m_lastTime.reset(); }

private:
    static constexpr std::chrono::seconds kLongestStep{2};
    static constexpr std::chrono::seconds kLongestDelay{1};

    std::optional<qint64> m_lastTime;
    std::chrono::microseconds m_lastLength{0};
    Clock::time_point m_lastDue;
};

} // namespace host::media
