#pragma once

#include "LogFixture.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/// Far below the seconds that another program's lock used to stop the window for, far above the step of 100 ms that
/// a statement may wait for it, so that a loaded machine does not fail the tests.
inline constexpr qint64 kMostStallMs = 500;
#ifdef AMBREL_SANITIZED
/// There every allocation takes a full stack, and the stalls measure that; the counts, the order and each once still
/// hold.
inline constexpr bool kBoundsTime = false;
#else
inline constexpr bool kBoundsTime = true;
#endif
inline constexpr int kHoldMs = 2000;
/// How long a confirmation waits for its alarm's row.
inline constexpr int kRowWaitSeconds = 30;

/// Another program writing to the log, or backing it up: a connection of its own, on a thread of its own, takes the
/// file's write lock (BEGIN IMMEDIATE) and holds it until the time is up or it is released.
class ForeignWriteLock
{
public:
    explicit ForeignWriteLock(int holdMs)
    {
        m_thread = std::thread([this, holdMs] {
            const Common::SqliteConnection db = Common::OpenSqlite(LogFixture::Path());
            const bool locked = db && Common::SqliteExecute(db.get(), "BEGIN IMMEDIATE");
            m_held = locked;
            m_taken = true;
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(holdMs), [this] { return m_released; });
            if (locked)
                Common::SqliteExecute(db.get(), "ROLLBACK");
            m_over = true;
        });
        // The window goes on meanwhile: the other program may wait a while for the writers' lock, and that is not a
        // stall of the window.
        EXPECT_TRUE(WaitUntil([this] { return m_taken.load(); }));
    }
    ~ForeignWriteLock()
    {
        Release();
        m_thread.join();
    }
    Q_DISABLE_COPY(ForeignWriteLock)

    bool Held() const { return m_held; }
    bool IsOver() const { return m_over; }
    void Release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::atomic<bool> m_taken = false;
    std::atomic<bool> m_held = false;
    std::atomic<bool> m_over = false;
    std::thread m_thread;
};

/// The GUI thread's longest pause, seen by a timer on it.
class StallProbe
{
public:
    StallProbe()
    {
        m_sinceTick.start();
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longestMs = std::max(m_longestMs, m_sinceTick.restart()); });
        m_timer.start(kPeriodMs);
    }
    qint64 LongestMs() const { return m_longestMs; }
    /// What the GUI thread did since the last tick is not counted.
    void Restart() { m_sinceTick.restart(); }

private:
    static constexpr int kPeriodMs = 5;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};

/// The GUI thread's longest stall, or a search's wait, within kMostStallMs where that measures the log; recorded as
/// `what` either way.
inline void ExpectWithinStall(const char* what, qint64 ms, qint64 mostMs = kMostStallMs)
{
    testing::Test::RecordProperty(what, static_cast<int>(ms));
    if constexpr (kBoundsTime) {
        EXPECT_LT(ms, mostMs);
    }
}

/// Rows of the SDK (device 8, channel 1) queued as alarms come in, one every `pause`, from a thread of their own, as
/// the host's SDK queues them.
class SdkRows
{
public:
    SdkRows(host::AlarmLogStore& log, int firstId, std::chrono::microseconds pause = std::chrono::microseconds(200))
        : m_thread([this, &log, firstId, pause] {
            for (int id = firstId; !m_stop; ++id) {
                host::AlarmLogRow row;
                row.deviceId = 8;
                row.channel = 1;
                row.alarmType = 3;
                row.alarmTime = LogFixture::Noon().addSecs(id % 3600);
                row.uniqueId = id;
                row.alarmCode = "8450";
                if (!log.Enqueue(row))
                    ++m_refused;
                ++m_queued;
                std::this_thread::sleep_for(pause);
            }
        })
    {}
    ~SdkRows() { Stop(); }
    Q_DISABLE_COPY(SdkRows)

    /// How many were queued.
    int Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_queued;
    }
    int Refused() const { return m_refused; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_queued = 0;
    std::atomic<int> m_refused = 0;
    std::thread m_thread;
};
