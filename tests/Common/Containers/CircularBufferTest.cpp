#include "Common/CircularBuffer.h"

#include <gtest/gtest.h>

TEST(FrameBuffer, DropsOnlyTheOldestOrTheFrameThatWasRead)
{
    // A letter writes a frame, '?' reads and '-' pops.
    const struct
    {
        int limit;
        std::string_view steps;
        std::string_view left;
    } cases[] = {
        {3, "ABCD", "BCD"}, {5, "AB??CD", "BCD"}, {5, "AB?-C", "BC"}, {2, "AB?C-D", "CD"},
        {5, "?-AB", "AB"},  {1, "A?B", "B"},      {0, "AB", ""},      {-1, "ABCD", "ABCD"},
    };
    for (const auto& [limit, steps, left] : cases) {
        SCOPED_TRACE(steps);
        CircularBuffer buffer(limit);
        quint64 length = 0;
        for (const char step : steps) {
            if (step == '?')
                buffer.readOneFrame(length);
            else if (step == '-')
                buffer.popOneFrame();
            else
                EXPECT_EQ(buffer.write(std::string(10, step).data(), 10), limit == 0 ? 0u : 10u);
        }

        EXPECT_EQ(buffer.size(), 10 * left.size());
        std::string held;
        while (const char* frame = buffer.readOneFrame(length)) {
            held += frame[length - 1];
            buffer.popOneFrame();
        }
        EXPECT_EQ(held, left);
        EXPECT_EQ(length, 0u);
        EXPECT_FALSE(buffer.popOneFrame());
    }
}

TEST(FrameBuffer, FrameThatWasReadCanBeWrittenBack)
{
    const std::string frame = std::string(3 << 20, 'x') + "end";
    CircularBuffer buffer(1);
    buffer.write(frame.data(), frame.size());
    quint64 length = 0;
    const char* bytes = buffer.readOneFrame(length);
    EXPECT_EQ(buffer.write(bytes, length), frame.size());
    EXPECT_EQ(buffer.write(frame.data(), 0), 0u);
    bytes = buffer.readOneFrame(length);
    EXPECT_TRUE(std::string_view(bytes, length) == frame);
}
