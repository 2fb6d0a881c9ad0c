#pragma once

#include "host/media/Packet.h"

namespace host::media {

struct Rates
{
    double framesPerSecond = 0;
    double kbitPerSecond = 0;
};

/// Measures a stream over each second of its own time. During the first it goes by what has come so far.
class RateMeter
{
public:
    void Count(const Packet& packet)
    {
        if (packet.IsVideo()) {
            const qint64 span = packet.data->dts - m_start;
            const bool isGap = m_frames == 0 || span < 0 || span > kLongestSpan;
            if (m_rates.framesPerSecond == 0)
                m_rates.framesPerSecond = packet.format->frameRate;
            if (!isGap && span > 0 && (span >= kSecond || !m_isSettled)) {
                const double seconds = static_cast<double>(span) / kSecond;
                m_rates = {m_frames / seconds, m_bytes / kBytesPerKbit / seconds};
                m_isSettled = span >= kSecond;
            }
            if (isGap || span >= kSecond) {
                m_start = packet.data->dts;
                m_frames = m_bytes = 0;
            }
            ++m_frames;
        }
        m_bytes += packet.Size();
    }

    Rates Current() const { return m_rates; }

private:
    static constexpr qint64 kLongestSpan = 5 * kSecond;
    static constexpr double kBytesPerKbit = 125;

    Rates m_rates;
    qint64 m_start = 0;
    qint64 m_frames = 0;
    qint64 m_bytes = 0;
    bool m_isSettled = false;
};

} // namespace host::media
