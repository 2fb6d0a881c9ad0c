/*
 * Checks that a worker thread runs its body once per wake, sleeps between wakes and drops pending
 * wakes when stopped. The body counts its runs in an atomic that the test thread polls, and a flag
 * slows it so that wakes pile up. A last test sets and reads a shared bit mask.
 */
#include "kalp/DThread.h"
#include "Common/CurrentState.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class CountingThread : public kalp::DThread
{
public:
    // The thread must end here, while the atomics that ThreadBody uses still exist.
    ~CountingThread() override { Stop(); }
    std::atomic<int> runs{0};
    std::atomic<bool> slow{false};

protected:
    int ThreadBody() override
    {
        ++runs;
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 0;
    }
};

TEST(DThread, RunsItsBodyOncePerWakeAndSleepsOtherwise)
{
    CountingThread thread;
    thread.Wake(); // before the start: not kept
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    for (int i = 0; i < 5; ++i)
        thread.Wake();
    ASSERT_TRUE(WaitUntil([&] { return thread.runs == 5; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(thread.runs, 5) << "no run without a wake";

    // Stop waits for the body that runs and drops the wakes still pending.
    thread.slow = true;
    for (int i = 0; i < 10; ++i)
        thread.Wake();
    ASSERT_TRUE(WaitUntil([&] { return thread.runs >= 6; }));
    thread.Stop();
    const int stopped = thread.runs;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(thread.runs, stopped);
    // The 5 earlier runs plus all 10 wakes would make 15, so a lower count shows that Stop dropped
    // some.
    EXPECT_LT(stopped, 15);
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();
}

TEST(CurrentState, HoldsTheBitsItIsGiven)
{
    CCurrentState& state = *CCurrentState::Instance();
    state.SetType(CCurrentState::Bypass | CCurrentState::Normal);
    EXPECT_EQ(CCurrentState::Instance()->GetType(), 20);
    state.SetType(0);
}

} // namespace
