/*
 * Checks the logger, the timer manager and the bounded copy at their edges: many threads writing
 * across a size cap, a timer destroyed while its tick runs or from within it, and text that does
 * not fit its buffer. The timer tests route each tick through a handler that calls whatever
 * function the test gives it. The logger is one instance for the whole process, and its test
 * leaves it with no file set.
 */
#include "kalp/DStr.h"
#include "kalp/DTimerMgr.h"
#include "kalp/Log.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QDir>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Tick : kalp::DTimerHandler
{
    void OnTimeout(unsigned int timerId) override { action(timerId); }
    std::function<void(unsigned int)> action;
};

} // namespace

TEST(Logger, KeepsEveryLineOfEveryThreadAcrossTheSizeCap)
{
    kalp::DPrintLog* const logger = kalp::DPrintLog::instance();
    ASSERT_TRUE(logger->SetFile(qPrintable(TempPath("new/folder/run"))));
    logger->SetFileSize(20000);
    const std::string longText(10000, 'x');

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (int line = 0; line < 200; ++line)
                KALP_LOG(Info, "line %d\nforged", line);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    KALP_LOG(Error, "%s", longText.c_str());
    KALP_LOG(Trace, "filtered out");
    logger->SetFile(nullptr);
    KALP_LOG(Error, "too late");

    const QFileInfoList files = QDir(TempPath("new/folder")).entryInfoList({"run*.log"});
    QByteArray all;
    for (const QFileInfo& file : files)
        all += ReadFile(file.filePath());
    EXPECT_GT(files.size(), 2);
    // Four threads of 200 lines make 800, and the long line is the 801st. The sum holds only if
    // the line break inside each message is not written as one, the Trace line is filtered, and
    // nothing is written after SetFile(nullptr).
    EXPECT_EQ(all.count('\n'), 801);
    EXPECT_TRUE(all.contains(longText.c_str()));
}

TEST(TimerManager, DestroyingATimerWaitsForItsRunningTick)
{
    QSemaphore entered;
    std::atomic<bool> inTick{false};
    Tick tick;
    tick.action = [&](unsigned int) {
        inTick = true;
        entered.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        inTick = false;
    };
    // Declared after the semaphore, the flag and the handler, so it is destroyed first, while all
    // that a tick uses still exists.
    kalp::DTimerMgr manager;
    const unsigned int id = manager.CreateTimer(&tick);
    manager.StartTimer(id, 1);
    // Waiting for two ticks shows that the timer repeats. The second then still has most of its
    // 100 ms of sleep ahead, so DestroyTimer is called in the middle of it.
    entered.acquire(2);

    EXPECT_EQ(manager.DestroyTimer(id), 0);
    EXPECT_FALSE(inTick);
    EXPECT_EQ(manager.StartTimer(id, 1), -1);
}

TEST(TimerManager, ATickMayDestroyItsOwnTimer)
{
    // Starts at 1 so that a 0 can come only from DestroyTimer succeeding inside the tick.
    std::atomic<int> result{1};
    Tick tick;
    kalp::DTimerMgr manager;
    tick.action = [&](unsigned int id) { result = manager.DestroyTimer(id); };
    manager.StartTimer(manager.CreateTimer(&tick), 1);
    EXPECT_TRUE(WaitUntil([&] { return result == 0; }));
}

TEST(BoundedCopy, TerminatesAndKeepsCharactersWhole)
{
    char buffer[5];
    // The text is three letters and a two-byte character, so with its terminator it needs six
    // bytes. Filling the four usable bytes would leave half a character, so only "abc" is kept,
    // and the cut still counts as success.
    EXPECT_EQ(kalp::DStr::strcpy_x(buffer, sizeof buffer, "abc\xC3\xA9"), 0);
    EXPECT_STREQ(buffer, "abc");
    kalp::DStr::strcpy_x(buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(kalp::DStr::strcpy_x(buffer, 0, "a"), -1);
}
