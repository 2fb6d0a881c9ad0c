/*
 * Checks how the manager answers questions about alarms: whether a scheme is armed at a moment,
 * whether an alarm counts or is only stored, and which scheme supplies its linkages. The later
 * tests cover listeners and threads: calls back into the manager, a manager made or last held on
 * another thread, and lookups during changes. Most tests put schemes in with ModifyAlarmScheme and
 * then ask by source and type.
 */
#include "AlarmCtrl/Schemes/private/SchemeLookups.h"
#include "SchemeFixture.h"
#include "support/Wait.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

struct Listener : IAlarmSchemeListener
{
    void OnAlarmSchemeChanged() override
    {
        ++calls;
        // Calling an empty std::function throws, and some tests only count.
        if (action)
            action();
    }

    int calls = 0;
    std::function<void()> action;
};

class SchemeLookup : public SchemeFixture
{
protected:
    // Leaves the scheme enabled or store-only as it was but without a window on any day, so the
    // results do not depend on when the test runs.
    static AlarmInfo NeverArmed(AlarmInfo scheme)
    {
        for (DefenceWindows& day : scheme.listDefenceTime)
            day.clear();
        return scheme;
    }
};

TEST(SchemeHours, WindowsIncludeBothEndsAndTheWeekStartsOnSunday)
{
    AlarmInfo scheme;
    // The windows are out of order on purpose: the second must be found although the first starts
    // later.
    scheme.listDefenceTime[0] = {{50000, 50001}, {3600, 7200}};
    scheme.listDefenceTime[1] = {};
    // 2024-05-05 is a Sunday, day 0. 00:59:59 is second 3599, just before the window 3600 to 7200,
    // and 02:00:01 is 7201, just after it. The Saturday before keeps its default window, which
    // reaches 23:59:59, and Monday has none. Text that is no date gives an invalid time, which is
    // never armed.
    const std::pair<const char*, bool> cases[] = {
        {"2024-05-04T23:59:59", true}, {"2024-05-05T00:59:59", false}, {"2024-05-05T01:00:00", true},
        {"2024-05-05T02:00:00", true}, {"2024-05-05T02:00:01", false}, {"2024-05-06T01:00:00", false},
        {"no time at all", false},
    };
    for (const auto& [time, armed] : cases) {
        const auto moment = Ambrel::Schemes::WeekTime::Of(QDateTime::fromString(time, Qt::ISODate));
        EXPECT_EQ(Ambrel::Schemes::IsArmedAt(scheme, moment), armed) << time;
    }
}

TEST_F(SchemeLookup, WhichAlarmsCountAndWhichAreOnlyStored)
{
    AlarmInfo storeOnly;
    storeOnly.bOnlySave = true;
    Manager().ModifyAlarmScheme({{{"7$1$0$0", 3}, Enabled()},
                                 {{"7$1$0$0", 1}, NeverArmed(Enabled())},
                                 {{"7$1$0$0", 6}, storeOnly},
                                 {{"7$1$0$0", 21}, NeverArmed(storeOnly)},
                                 {{"7$1$0$0", 9999}, Enabled()},
                                 {{"7$1$0$0", 31}, Enabled()},
                                 {{"7$1$0$0", 32}, storeOnly},
                                 {{"7$6$0$1", 141}, NeverArmed(Enabled())},
                                 {{"7$6$0$2", 141}, Enabled()},
                                 {{"7$6$0$2", 112}, NeverArmed(AlarmInfo())},
                                 {{"112$3$0$9", 52}, NeverArmed(Enabled())},
                                 {{"12$1$0$0", 52}, storeOnly}},
                                true);
    const struct
    {
        // Type 32 is active although its own scheme only stores, beside an enabled 31 on the same
        // source. For 52 on 112$3$0$1 the enabled scheme of channel 9 is enough, even with no
        // hours. Devices 11 and 12 must not profit from it, though their digits begin and end 112:
        // the device number has to match whole.
        const char* source;
        int type;
        bool active;
        bool stored;
    } cases[] = {
        {"7$1$0$0", 3, true, false},     {"7$1$0$1", 3, false, false},   {"7$1$0$0", 1, false, false},
        {"7$1$0$0", 6, false, true},     {"7$1$0$0", 21, false, false},  {"7$1$0$0", 9999, false, false},
        {"7$1$0$0", 32, true, true},     {"7$1$0$1", 32, false, false},  {"7$6$0$1", 112, true, false},
        {"7$6$0$2", 112, false, false},  {"7$6$0$3", 112, false, false}, {"112$3$0$1", 52, true, false},
        {"112$3$0$1", 53, false, false}, {"11$3$0$1", 52, false, false}, {"12$3$0$1", 52, false, false},
    };
    for (const auto& [source, type, active, stored] : cases) {
        EXPECT_EQ(Manager().IsAlarmTypeActive({source, type}), active) << source << ' ' << type;
        EXPECT_EQ(Manager().IsAlarmTypeOnlySaveData({source, type}), stored) << source << ' ' << type;
    }
    // Nobody put in a 112 scheme for this source; it has one beside its enabled 141. Channel 3 has
    // no 141 and gets none, and channel 2 keeps its own disabled 112.
    EXPECT_TRUE(Schemes().contains({"7$6$0$1", 112}));
    EXPECT_FALSE(Schemes().contains({"7$6$0$3", 112}));
}

TEST_F(SchemeLookup, SomeLinkagesComeFromAnotherScheme)
{
    Manager().ModifyAlarmScheme({{{"7$1$0$0", 53}, Enabled(1)},
                                 {{"7$3$0$5", 53}, Enabled(2)},
                                 {{"7$1$0$0", 54}, Enabled(3)},
                                 {{"7$3$0$5", 54}, Enabled(4)},
                                 {{"12$3$0$10", 53}, Enabled(5)},
                                 {{"12$3$0$20", 53}, Enabled(6)},
                                 {{"7$6$0$1", 112}, Enabled(7)},
                                 {{"7$6$0$2", 141}, Enabled(8)}},
                                true);
    const struct
    {
        // For 53, channel 5 of device 7 gets mark 1 from 7$1$0$0, not its own 2, yet channel 6,
        // with no scheme of its own, gets nothing. Type 54 uses its own mark 4, and device 12,
        // which has no 12$1$0$0 scheme, its own 6. For 112 without a scheme, the video comes from
        // 141, mark 8, but no notification does.
        const char* source;
        int type;
        int notifyMark; ///< 0: none.
        int videoMark;
        int videoResult;
    } cases[] = {
        {"7$3$0$5", 53, 1, 1, 0},   {"7$3$0$6", 53, 0, 0, -1},  {"7$3$0$5", 54, 4, 4, 0},
        {"12$3$0$20", 53, 6, 6, 0}, {"7$6$0$1", 112, 7, 7, -1}, {"7$6$0$2", 112, 0, 8, 0},
    };
    for (const auto& [source, type, notifyMark, videoMark, videoResult] : cases) {
        SCOPED_TRACE(testing::Message() << source << ' ' << type);
        AlarmNotify notify;
        // Cleared so that a lookup that finds nothing leaves 0, the table's mark for none.
        notify.Time = 0;
        AlarmVideoLinkInfo video;
        EXPECT_EQ(Manager().GetAlarmNotifyByType({source, type}, notify), notifyMark ? 0 : -1);
        // The result has its own column because it does not follow from the mark: 112 on 7$6$0$1
        // fills in the video and still returns -1.
        EXPECT_EQ(Manager().GetAlarmVideoByType({source, type}, video), videoResult);
        EXPECT_EQ(notify.Time, notifyMark);
        EXPECT_EQ(video.tSplitInfo.row, videoMark);
    }
}

TEST_F(SchemeLookup, AListenerHearsOnceAndMayCallTheManager)
{
    const AlarmTypeInfo key("7$1$0$0", 3);
    Listener listener;
    // Runs inside the notification, so a manager that held a plain lock while calling its
    // listeners would hang here. The listener removes itself before the second change, which would
    // otherwise call it again.
    listener.action = [&] {
        EXPECT_TRUE(Manager().IsAlarmTypeActive(key));
        Manager().DelAlarmSchemeListener(&listener);
        Manager().ModifyAlarmScheme(key, AlarmInfo());
    };
    EXPECT_EQ(Manager().AddAlarmSchemeListener(nullptr), -1);
    Manager().AddAlarmSchemeListener(&listener);
    Manager().AddAlarmSchemeListener(&listener);
    Manager().ModifyAlarmScheme(key, Enabled());
    // One call, although the listener was added twice and the scheme changed twice.
    EXPECT_EQ(listener.calls, 1);
    bool modified = false;
    Manager().GetAlarmSchemeIsModify(modified);
    EXPECT_TRUE(modified);
    EXPECT_EQ(Manager().Init(nullptr), -1);
}

TEST_F(SchemeLookup, AnUpdatedRecorderTellsTheListenersEvenIfAnotherThreadMadeTheManager)
{
    // Joined at once, so the thread that made the manager has ended before the test uses it.
    std::thread(&AlarmSchemeManager::CreateInstance).join();
    Manager().ModifyAlarmScheme({"7$1$0$0", 302}, Enabled());
    Listener listener;
    // Added after the scheme is in, so that change is not among the calls counted below.
    Manager().AddAlarmSchemeListener(&listener);
    m_host.Devices().Add(host::Device{"Door", DeviceType::AccessController}.AddChannels(UnitType::Video, 1));
    m_host.Devices().Add(host::Device{"Recorder", DeviceType::NetworkRecorder}.AddChannels(UnitType::Video, 2));
    m_host.Devices().Flush();
    EXPECT_TRUE(WaitUntil([&] { return listener.calls > 0; }));
    // Two devices were added, but the listener hears once.
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(Listing(), "7$1$0$0:302=20");
}

TEST_F(SchemeLookup, AManagerLastHeldOnAnotherThreadIsDestroyedOnItsOwn)
{
    QSharedPointer<AlarmSchemeManager> held = AlarmSchemeManager::Instance();
    std::atomic<QThread*> destroyedOn = nullptr;
    // Connected without a context object, the lambda runs directly on the thread that destroys the
    // manager, and so records that thread.
    QObject::connect(held.data(), &QObject::destroyed, [&] { destroyedOn = QThread::currentThread(); });
    AlarmSchemeManager::FreeInstance();
    // Moving the pointer in leaves the test without a share, so the reset on the other thread
    // drops the last one.
    std::thread([last = std::move(held)]() mutable { last.reset(); }).join();
    // The destruction may come after that thread has ended, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return destroyedOn != nullptr; }));
    EXPECT_EQ(destroyedOn, QThread::currentThread());
}

TEST_F(SchemeLookup, AnArmedSchemeStaysActiveWhileOthersChange)
{
    const AlarmTypeInfo key("7$1$0$0", 3);
    Manager().ModifyAlarmScheme(key, Enabled());
    std::atomic<bool> done = false;
    std::thread changer([&] {
        for (int mark = 1; mark <= 5; ++mark) {
            // Replaces the scheme that the other thread is asking about with one that is also
            // armed. A manager that took the old one out before putting the new one in could be
            // caught in between.
            Manager().ModifyAlarmScheme({{key, Enabled(mark)}}, true);
            Manager().ModifyAlarmScheme({"12$1$0$0", 3}, Enabled());
            Manager().RemoveByDevId(12);
        }
        done = true;
    });
    int missed = 0;
    while (!done) {
        // Adds 1 for each lookup that finds the scheme inactive.
        missed += !Manager().IsAlarmTypeActive(key);
        std::this_thread::yield();
    }
    changer.join();
    EXPECT_EQ(missed, 0);
    // Mark 5 is the last one written, and device 12's scheme went at the end of each round, so a
    // new manager finds this one alone.
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:3=5");
}

} // namespace
