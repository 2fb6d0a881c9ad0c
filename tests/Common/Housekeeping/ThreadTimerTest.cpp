/*
 * Checks that a thread timer can be stopped, restarted and destroyed while a tick is still
 * running, using handlers much slower than the 1 ms interval.
 */
#include "Common/ThreadTimer.h"
#include "support/Wait.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

TEST(ThreadTimer, RestartsAndExitsDuringASlowTick)
{
    std::atomic<int> begun{0}, ended{0};
    std::atomic<bool> onGuiThread{false};
    ThreadTimer timer;
    // Without a receiver object the handler runs directly in the thread that emits the signal, so
    // it can tell whether that is the GUI thread. The counters are atomic because both threads use
    // them.
    QObject::connect(&timer, &ThreadTimer::SignalThreadRun, [&] {
        onGuiThread = QThread::currentThread() == qApp->thread();
        ++begun;
        QThread::msleep(150);
        ++ended;
    });
    timer.Stop();
    timer.InitTmer(1);
    timer.Start();
    timer.Stop();
    timer.Start();
    ASSERT_TRUE(WaitUntil([&] { return begun > 0; }));

    timer.Stop();
    timer.Start();
    const int before = begun;
    // Two further ticks are required, because one might have begun between the restart and the
    // reading of the counter.
    ASSERT_TRUE(WaitUntil([&] { return begun > before + 1; }));

    timer.ExitTimer();
    // Equal counters show that ExitTimer() returned only after the running tick had ended.
    EXPECT_EQ(begun, ended);
    EXPECT_FALSE(onGuiThread);
}

TEST(ThreadTimer, DestructionWaitsForTheRunningTick)
{
    std::atomic<bool> begun{false}, ended{false};
    auto timer = std::make_unique<ThreadTimer>();
    QObject::connect(timer.get(), &ThreadTimer::SignalThreadRun, [&] {
        begun = true;
        QThread::msleep(300);
        ended = true;
    });
    timer->InitTmer(1);
    timer->Start();
    ASSERT_TRUE(WaitUntil([&] { return begun.load(); }));

    // The handler still uses local variables of this test, so the destructor must not return
    // before the tick is over.
    timer.reset();
    EXPECT_TRUE(ended);
}
