#include "host/media/Pacer.h"
#include "host/media/Packet.h"

#include <gtest/gtest.h>

namespace {

using host::media::kSecond;
using namespace std::chrono_literals;

// A picture is held for its own length before a gap or the end, but a length that a damaged file gives is no reason
// to hold the playback for longer than any one step of it.
TEST(MediaPacer, APictureIsHeldForItsLengthBeforeAGapOrTheEndButNoLongerThanTheLongestStep)
{
    const struct
    {
        const char* what;
        qint64 length;
        qint64 next;
        std::chrono::microseconds held;
    } cases[] = {
        {"a picture, then the end", kSecond / 25, kSecond / 25, 40ms},
        {"a picture, then a gap", kSecond / 25, 60 * kSecond, 40ms},
        {"a picture of a slow camera, then a gap", 2 * kSecond, 60 * kSecond, 2s},
        {"a picture that claims an hour, then the end", 3600 * kSecond, 3600 * kSecond, 2s},
        {"a picture that claims an hour, then a gap", 3600 * kSecond, 7200 * kSecond, 2s},
        {"a picture that claims no length, then a gap", 0, 60 * kSecond, 0s},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.what);
        host::media::Pacer pacer;
        const auto shown = pacer.DueTime(0, 1, step.length);
        EXPECT_EQ(pacer.DueTime(step.next) - shown, step.held);
    }
}

} // namespace
