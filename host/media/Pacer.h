#pragma once

#include "host/media/Feed.h"

#include <optional>

namespace host::media {

/// Tells when a moment of a stream is due. It steps over gaps in the stream, and after a delay it goes on from there
/// rather than hurrying.
class Pacer
{
public:
    /// `speed` times the stream's own pace.
    Clock::time_point DueTime(qint64 time, double speed = 1)
    {
        const Clock::time_point now = Clock::now();
        const std::chrono::microseconds step(m_lastTime ? time - *m_lastTime : 0);
        const bool follows = m_lastTime && std::chrono::abs(step) <= kLongestStep && now - m_lastDue <= kLongestDelay;
        const auto paced = std::chrono::duration_cast<Clock::duration>(step / speed);
        m_lastDue = follows ? m_lastDue + paced : now;
        m_lastTime = time;
        return m_lastDue;
    }

    void Restart() { m_lastTime.reset(); }

private:
    static constexpr std::chrono::seconds kLongestStep{2};
    static constexpr std::chrono::seconds kLongestDelay{1};

    std::optional<qint64> m_lastTime;
    Clock::time_point m_lastDue;
};

} // namespace host::media
