/*
 * Checks the way of an alarm from a device's thread through the pending lists and the dispatch
 * steps to the listeners and the alarm log. Reports are appended on other threads; the GUI thread
 * hands them out in steps that a timer starts, so a test that blocks the GUI thread builds up a
 * backlog. Delivery is bounded and may shed the oldest alarms, which are then counted in the log,
 * while storing has to be complete. Other tests stop, restart or re-enter the intake at awkward
 * moments. DispatchSteps and PendingAlarms are also tested alone, with simulated time and against
 * a plain model.
 */
#include "IntakeFixture.h"

#include "AlarmCtrl/Intake/private/DispatchSteps.h"
#include "AlarmCtrl/Intake/private/PendingAlarms.h"
#include "support/LogCapture.h"
#include "support/Turns.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

using Dispatch = IntakeFixture;

constexpr int kMotion = 3;

/// Keeps the thread busy for at least that long, as a listener's work would.
void Spin(qint64 us)
{
    // steady_clock does not jump when the system time is set. The loop keeps the thread occupied
    // until the deadline, so it can take longer on a loaded machine but not shorter.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < until) {
    }
}

QTimer* DispatchTimer()
{
    // An empty name matches any child, so the timer is found by its type. The search stays with
    // direct children, which keeps a timer of some nested object from being taken for it.
    return AlarmEventManager::Instance()->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Alarms sent from a thread of their own as fast as it can, until stopped.
class EndlessStorm
{
public:
    // The thread works on this object through this from its first moment. That is why the class
    // cannot be copied and why the destructor joins before the members go.
    explicit EndlessStorm(std::function<void()> inject)
        : m_thread([this, inject = std::move(inject)] {
            while (!m_stop) {
                inject();
                // Counted after the call has returned, so a count read elsewhere is of finished
                // injections. After Stop() it is final.
                ++injected;
            }
        })
    {}
    ~EndlessStorm() { Stop(); }
    Q_DISABLE_COPY(EndlessStorm)

    void Stop()
    {
        // May be called more than once: when the destructor follows an explicit Stop(), the thread
        // is no longer joinable and the join is skipped.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<int> injected = 0;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread; ///< Last, so that it starts once the rest is there.
};

TEST_F(Dispatch, AMotionAlarmReachesListenersAndTheLogAsItsSchemeSays)
{
    struct Case
    {
        const char* name;
        std::optional<Scheme> scheme;
        bool delivered;
        bool stored;
    };
    // Delivery and storing are decided separately. An armed scheme gives both, store only gives
    // the row without the call, and the other three cases give neither.
    const Case cases[] = {
        {"armed", Scheme::Armed, true, true},         {"store only", Scheme::StoreOnly, false, true},
        {"disarmed", Scheme::Disarmed, false, false}, {"outside its hours", Scheme::OutsideItsHours, false, false},
        {"no scheme", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts an empty map in place of the schemes of the round before, which is also all that
        // the last case needs.
        AlarmSchemeManager::Instance()->ModifyAlarmScheme(AlarmSchemeMap(), true);
        if (c.scheme)
            SetScheme(CameraSource(), kMotion, *c.scheme);
        m_recorder.alarms.clear();
        int id = 0;
        // Injected on a thread of its own, as a device's report would come in. The join makes the
        // id safe to read here.
        std::thread device([&] { id = Inject(CameraReport(kMotion)); });
        device.join();
        if (c.delivered) {
            ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
        }
        // Runs for the cases that expect nothing too, so that an unwanted call or row has time to
        // show up before it is ruled out.
        Settle();
        ASSERT_EQ(m_recorder.alarms.size(), c.delivered ? 1 : 0);
        if (c.delivered) {
            const AlarmEvent& event = m_recorder.alarms.first();
            EXPECT_EQ(event.typeInfo.strEventSource, CameraSource());
            EXPECT_EQ(event.typeInfo.AlarmType, kMotion);
            EXPECT_EQ(event.nUniqueID, id);
            EXPECT_EQ(event.strAlarmTime, "2024-05-01 08:30:15");
        }
        const QString rows = QString("SELECT HANDLE_STAT FROM adm_log_alarm WHERE UNIQUE_ID = %1").arg(id);
        EXPECT_EQ(Select(qPrintable(rows)), c.stored ? QStringList{"16"} : QStringList());
    }
}

TEST_F(Dispatch, WithoutTheAlarmRightNothingIsDeliveredOrStored)
{
    SetScheme(CameraSource(), kMotion);
    // The scheme is armed, so the user's rights are the one thing that can hold the alarm back:
    // the menus are set to Live alone.
    host::Rights rights;
    rights.menus = MenuRight::Live;
    LogInAs("guard", rights);
    const int id = Inject(CameraReport(kMotion));
    Settle();
    EXPECT_TRUE(m_recorder.alarms.isEmpty());
    EXPECT_TRUE(Select(qPrintable(QString("SELECT ID FROM adm_log_alarm WHERE UNIQUE_ID = %1").arg(id))).isEmpty());
}

TEST_F(Dispatch, AlarmsOfOneSourceArriveOnceAndInOrder)
{
    SetScheme(CameraSource(), kMotion);
    constexpr int kCount = 200;
    std::vector<int> ids;
    std::thread device([&] {
        // Even reports start an alarm and odd ones end it, so the test also covers the order
        // between the two kinds of listener call.
        for (int i = 0; i < kCount; ++i)
            ids.push_back(Inject(CameraReport(kMotion, i % 2 ? AlarmState::Disappearing : AlarmState::Occurring)));
    });
    device.join();
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= kCount; }));
    // An alarm delivered twice would come after the wait above was satisfied; settling first lets
    // it push the count beyond 200.
    Settle();
    ASSERT_EQ(m_recorder.alarms.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(m_recorder.alarms[i].nUniqueID, ids[i]);
        EXPECT_EQ(m_recorder.alarms[i].nAlarmStat, i % 2 ? AlarmState::Disappearing : AlarmState::Occurring);
    }
}

TEST_F(Dispatch, AStormFasterThanTheListenersShedsTheOldestFromDeliveryButStoresEveryAlarm)
{
    SetScheme(CameraSource(), kMotion);
    constexpr int kBound = Ambrel::Intake::PendingAlarms::kMostUndelivered;
    constexpr int kExtra = 500;
    LogCapture log;
    // The GUI thread dispatches nothing until the whole storm has been taken in.
    std::vector<int> ids;
    std::thread device([&] {
        // The bound is exceeded by 500, so the first 500 are shed: delivery has to begin with
        // ids[500] and end with the newest.
        for (int i = 0; i < kBound + kExtra; ++i)
            ids.push_back(Inject(CameraReport(kMotion)));
    });
    device.join();
    // The module first and then the log. In the other order alarms still inside the module would
    // reach the log after its flush, and the count of rows could be short.
    m_host.Sdk().Alarm().Flush();
    m_host.AlarmLog().Flush();
    EXPECT_EQ(Select("SELECT COUNT(*) FROM adm_log_alarm"), QStringList{QString::number(kBound + kExtra)});

    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= kBound; }));
    Settle();
    ASSERT_EQ(m_recorder.alarms.size(), kBound);
    EXPECT_EQ(m_recorder.alarms.first().nUniqueID, ids[kExtra]);
    EXPECT_EQ(m_recorder.alarms.last().nUniqueID, ids.back());
    // The whole storm gives one line with the total, not a line for each alarm shed.
    EXPECT_EQ(log.Count(QByteArray::number(kExtra) + " alarms were not delivered to the listeners"), 1);

    // Once the storm is over, delivery is whole again.
    m_recorder.alarms.clear();
    const int after = Inject(CameraReport(kMotion));
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    EXPECT_EQ(m_recorder.alarms.first().nUniqueID, after);
    EXPECT_EQ(log.Count("were not delivered"), 1);
}

/// The two alarms whose rows the alarm log writes itself: a block-list face's alarm and a device's return.
class OwnRows : public IntakeFixture
{
protected:
    static constexpr int kFaceRecognition = 579;
    static constexpr int kBlocklist = 1001;
    static constexpr int kDeviceOffline = 28;

    static QString DeviceSource() { return QString("%1$1$0$0").arg(kCamera); }

    /// A face that a block-list library matched, which raises the block-list alarm.
    void InjectBlocklistFace()
    {
        // The report comes in as type 579, and the match with the block-list library makes the
        // intake raise an alarm of type 1001. Schemes and rows are therefore looked up under 1001.
        host::AlarmModule::Report report = CameraReport(kFaceRecognition);
        qstrcpy(report.head.szMatchClass, "blocklist-library");
        Inject(report);
    }

    /// The device goes away and comes back; the host's device raises the offline alarm and the return ends it.
    void DeviceReturns()
    {
        m_host.Devices().SetOnline(kCamera, false);
        m_host.Devices().SetOnline(kCamera, true);
        // The flushes follow the way of the change, from the device list through the device
        // manager to the alarm module. In another order one of them could return while the change
        // is still waiting in an earlier stage.
        m_host.Devices().Flush();
        m_host.Sdk().DevManager().Flush();
        m_host.Sdk().Alarm().Flush();
    }

    /// Its first connection report is only noted.
    void NoteConnection()
    {
        m_host.Devices().SetOnline(kCamera, true);
        m_host.Devices().Flush();
        m_host.Sdk().DevManager().Flush();
        // Lets the noted report pass through the dispatch, so that it does not mix with what the
        // test does next.
        WaitForTwoDispatches();
    }

    static int BlocklistRows()
    {
        // COUNT(*) gives one row even when nothing matches, so the first entry can be read without
        // a look at the size.
        return Select("SELECT COUNT(*) FROM adm_log_alarm WHERE ALARM_TYPE = 1001")[0].toInt();
    }
    static int ReturnRows()
    {
        return Select("SELECT COUNT(*) FROM adm_log_alarm WHERE ALARM_TYPE = 28 AND ALARM_STAT = 2")[0].toInt();
    }

    int Delivered(int type, int state) const
    {
        // Type and state are compared together, because the offline alarm and the return that ends
        // it share type 28.
        return int(std::count_if(m_recorder.alarms.begin(), m_recorder.alarms.end(), [&](const AlarmEvent& event) {
            return event.typeInfo.AlarmType == type && event.nAlarmStat == state;
        }));
    }
};

TEST_F(OwnRows, ABlocklistAlarmAndADeviceReturnAreStoredOnceWhetherDeliveredOrOnlyStored)
{
    for (const Scheme kind : {Scheme::Armed, Scheme::StoreOnly}) {
        const bool armed = kind == Scheme::Armed;
        SCOPED_TRACE(armed ? "armed" : "store only");
        AlarmSchemeManager::Instance()->ModifyAlarmScheme(AlarmSchemeMap(), true);
        // Rows are removed between the rounds, as the counts below are over the whole table.
        Select("DELETE FROM adm_log_alarm");
        SetScheme(CameraSource(), kBlocklist, kind);
        SetScheme(DeviceSource(), kDeviceOffline, kind);
        m_recorder.alarms.clear();
        NoteConnection();

        InjectBlocklistFace();
        DeviceReturns();
        if (armed) {
            ASSERT_TRUE(WaitUntil([&] { return Delivered(kDeviceOffline, AlarmState::Disappearing) == 1; }));
        }
        // Waits for at least one row of each and compares with exactly one after settling. A
        // second row, written by the general way of storing on top of the alarm's own, would be
        // caught that way.
        ASSERT_TRUE(WaitUntil([&] { return BlocklistRows() >= 1 && ReturnRows() >= 1; }));
        Settle();
        EXPECT_EQ(BlocklistRows(), 1);
        EXPECT_EQ(ReturnRows(), 1);
        EXPECT_EQ(Delivered(kBlocklist, AlarmState::Occurring), armed ? 1 : 0);
        EXPECT_EQ(Delivered(kDeviceOffline, AlarmState::Disappearing), armed ? 1 : 0);
    }
}

TEST_F(OwnRows, AStormThatShedsABlocklistAlarmAndADeviceReturnStillStoresThem)
{
    SetScheme(CameraSource(), kMotion);
    SetScheme(CameraSource(), kBlocklist);
    SetScheme(DeviceSource(), kDeviceOffline);
    NoteConnection();
    LogCapture log;
    // The GUI thread dispatches nothing until the storm behind the two has been taken in.
    DeviceReturns();
    // The return and this face are now the oldest that wait. The storm is 500 longer than the
    // bound, so both are pushed out of delivery, and their rows are all that remains of them.
    InjectBlocklistFace();
    std::thread device([&] {
        for (int i = 0; i < Ambrel::Intake::PendingAlarms::kMostUndelivered + 500; ++i)
            Inject(CameraReport(kMotion));
    });
    device.join();
    m_host.Sdk().Alarm().Flush();

    ASSERT_TRUE(WaitUntil([&] { return BlocklistRows() >= 1 && ReturnRows() >= 1; }));
    Settle();
    EXPECT_EQ(BlocklistRows(), 1);
    EXPECT_EQ(ReturnRows(), 1);
    EXPECT_EQ(Delivered(kBlocklist, AlarmState::Occurring), 0);
    EXPECT_EQ(Delivered(kDeviceOffline, AlarmState::Disappearing), 0);
    EXPECT_EQ(log.Count("alarms were not delivered to the listeners"), 1);
}

TEST_F(OwnRows, AfterAStormThatShedsAComebackAndABlocklistFaceGoOutWithinAFewDispatchPeriods)
{
    // A storm-sized backlog is handed out in a few turns, however the event loop is turned: here as a test's wait
    // turns it, a pass at a time with a pause between.
    constexpr int kMostTicks = 40;
#ifdef AMBREL_SANITIZED
    // There each alarm's calls take a full stack for every allocation, so the turns measure that; what is delivered
    // and stored, and in what order, still holds.
    constexpr bool kBoundsTicks = false;
#else
    constexpr bool kBoundsTicks = true;
#endif
    // Again 500 beyond the bound, so the list is full when the return and the face arrive and
    // motion alarms have to make room for them.
    constexpr int kStorm = Ambrel::Intake::PendingAlarms::kMostUndelivered + 500;
    Select("DELETE FROM adm_log_alarm");
    SetScheme(CameraSource(), kMotion);
    SetScheme(CameraSource(), kBlocklist);
    // Store only, so the return has to leave its row without any listener call, as the count of 0
    // near the end confirms.
    SetScheme(DeviceSource(), kDeviceOffline, Scheme::StoreOnly);
    NoteConnection();
    LogCapture log;
    // The GUI thread dispatches nothing until the storm has been taken in and its rows are stored.
    std::thread device([&] {
        for (int i = 0; i < kStorm; ++i)
            Inject(CameraReport(kMotion));
    });
    device.join();
    m_host.Sdk().Alarm().Flush();
    m_host.AlarmLog().Flush();
    // Counting starts after the storm's rows are written, so the time that the log needed for them
    // is not measured.
    QSignalSpy ticks(DispatchTimer(), &QTimer::timeout);
    DeviceReturns();
    InjectBlocklistFace();
    m_host.Sdk().Alarm().Flush();

    // The comeback is handed to the log before the face reaches the listeners.
    ASSERT_TRUE(WaitUntil([&] { return Delivered(kBlocklist, AlarmState::Occurring) >= 1; }));
    ASSERT_TRUE(WaitUntil([&] { return ReturnRows() >= 1 && BlocklistRows() >= 1; }));
    if (kBoundsTicks) {
        EXPECT_LE(ticks.count(), kMostTicks);
    }
    // Recorded in the test's result as a measurement, even where no limit is asserted.
    RecordProperty("dispatch_ticks", int(ticks.count()));
    Settle();
    EXPECT_EQ(ReturnRows(), 1);
    EXPECT_EQ(BlocklistRows(), 1);
    EXPECT_EQ(Delivered(kBlocklist, AlarmState::Occurring), 1);
    EXPECT_EQ(Delivered(kDeviceOffline, AlarmState::Disappearing), 0);
    // All that the storm left waiting, less the few that the comeback and the face shed, then the face.
    const int motions = Delivered(kMotion, AlarmState::Occurring);
    // A few motion alarms may be shed by the events that follow the storm; the check allows three
    // of them.
    EXPECT_GE(motions, Ambrel::Intake::PendingAlarms::kMostUndelivered - 3);
    EXPECT_EQ(m_recorder.alarms.last().typeInfo.AlarmType, kBlocklist);
    // What was injected less what was delivered must be the number in the log line, so no motion
    // alarm may go missing uncounted.
    EXPECT_EQ(log.Count(QByteArray::number(kStorm - motions) + " alarms were not delivered to the listeners"), 1);
}

TEST_F(OwnRows, BlocklistAlarmsNotDeliveredWhenTheIntakeStopsAreStoredAndCounted)
{
    using Ambrel::Intake::DispatchSteps;
    struct Case
    {
        const char* name;
        void (*stop)();
        int alarms;
        /// Stopped between the first two steps of a dispatch, or before the first dispatch.
        bool betweenSteps;
        /// What each call costs: a dear one ends the first step by its time, before it has handed out all it took.
        qint64 callUs = 0;
    };
    // More than wait for delivery, so that some are kept aside as shed; or more than a first step takes.
    constexpr int kMany = Ambrel::Intake::PendingAlarms::kMostUndelivered + 5000;
    // Four times what a first step takes, so at least three quarters of the alarms are still
    // waiting when the intake is stopped after it.
    constexpr int kSteps = 4 * DispatchSteps::kFirstTake;
    const auto detach = [] { Manager().DetachComponent(); };
    // Both ways of stopping in three situations: before any dispatch, after a step that ended by
    // its number, and after one that ended by its time. In the last pair a call costs a quarter of
    // the budget, so a few calls use it up while most of what the step took is still in its hands.
    const Case cases[] = {
        {"detach while they wait", detach, kMany, false},
        {"shutdown while they wait", &AlarmEventManager::FreeInstance, kMany, false},
        {"detach between two steps", detach, kSteps, true},
        {"shutdown between two steps", &AlarmEventManager::FreeInstance, kSteps, true},
        {"detach after a step that its time ended", detach, kSteps, true, DispatchSteps::kStepBudgetUs / 4},
        {"shutdown after a step that its time ended", &AlarmEventManager::FreeInstance, kSteps, true,
         DispatchSteps::kStepBudgetUs / 4},
    };
    LogCapture log;
    // The captured log runs on through the cases, so a line with the same number turns up again.
    // Both cases that stop before the first dispatch leave kMany alarms undelivered, and so they
    // expect that line once and then twice. A number not seen before starts at 1.
    std::map<int, int> stops;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends with a stopped intake, so each one has to begin by starting it.
        ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
        struct Stopper : Recorder
        {
            int OnEventOccur(const AlarmEvent& event) override
            {
                // Queued at the first alarm, the stop runs once control is back in the event loop,
                // after this step and before the next. The list is still empty at that alarm
                // because it is recorded further down.
                if (stop && alarms.isEmpty())
                    QMetaObject::invokeMethod(qApp, stop, Qt::QueuedConnection);
                Spin(callUs);
                return Recorder::OnEventOccur(event);
            }
            void (*stop)() = nullptr;
            qint64 callUs = 0;
        } stopper;
        if (c.betweenSteps)
            stopper.stop = c.stop;
        stopper.callUs = c.callUs;
        Manager().AddListener(&stopper);
        SetScheme(CameraSource(), kBlocklist);
        Select("DELETE FROM adm_log_alarm");
        // The GUI thread dispatches nothing until they all wait.
        std::thread device([&] {
            for (int i = 0; i < c.alarms; ++i)
                InjectBlocklistFace();
        });
        device.join();
        m_host.Sdk().Alarm().Flush();
        if (c.betweenSteps) {
            // The queued stop runs inside this wait. It shows in the manager no longer having a
            // database manager.
            ASSERT_TRUE(WaitUntil([&] { return !Manager().GetEventDBManager(); }));
        } else {
            c.stop();
        }
        // The first step, whose time may end it early.
        const int delivered = int(stopper.alarms.size());
        if (c.betweenSteps) {
            EXPECT_GT(delivered, 0);
            // A step ends at the first look at the clock after its budget is used up, so one call
            // may run past it. At a quarter of the budget each, that is at most 4 + 1 = 5 calls.
            EXPECT_LE(delivered,
                      c.callUs > 0 ? int(DispatchSteps::kStepBudgetUs / c.callUs) + 1 : DispatchSteps::kFirstTake);
        } else {
            EXPECT_EQ(delivered, 0);
        }
        EXPECT_EQ(BlocklistRows(), c.alarms);
        // As many different ids as rows: an alarm that the step had already handed out must not be
        // stored again with the rest.
        EXPECT_EQ(Select("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"),
                  QStringList{QString::number(c.alarms)});
        const int notDelivered = c.alarms - delivered;
        EXPECT_EQ(log.Count(QByteArray::number(notDelivered) + " alarms taken in were not delivered"),
                  ++stops[notDelivered]);
    }
}

TEST_F(OwnRows, BlocklistAlarmsLeftWhenAListenerStopsTheIntakeInsideAStepAreStoredOnceAndCounted)
{
    constexpr int kAlarms = 1000;
    // Inside the first step, which holds more.
    constexpr int kStopAt = 10;
    const std::pair<const char*, void (*)()> stops[] = {
        {"detach", [] { Manager().DetachComponent(); }},
        {"shutdown", &AlarmEventManager::FreeInstance},
    };
    LogCapture log;
    int stopped = 0;
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
        struct Stopper : IAlarmEventListener
        {
            int OnEventOccur(const AlarmEvent&) override
            {
                // The stop happens inside the listener's call, with the step that made the call
                // still running. The alarm of this call counts as delivered, so 1000 - 10 = 990
                // are left for the log line.
                if (++calls == kStopAt)
                    stop();
                return 0;
            }
            int OnEventDisappear(const AlarmEvent&) override { return 0; }
            void (*stop)() = nullptr;
            int calls = 0;
        } stopper;
        stopper.stop = stop;
        Manager().AddListener(&stopper);
        SetScheme(CameraSource(), kBlocklist);
        Select("DELETE FROM adm_log_alarm");
        // The GUI thread dispatches nothing until they all wait.
        std::thread device([&] {
            for (int i = 0; i < kAlarms; ++i)
                InjectBlocklistFace();
        });
        device.join();
        m_host.Sdk().Alarm().Flush();
        ASSERT_TRUE(WaitUntil([&] { return stopper.calls >= kStopAt; }));
        // Runs whatever the stopped dispatch may have left in the event queue, so that a further
        // call would show in the count below.
        QCoreApplication::processEvents();
        ++stopped;
        EXPECT_EQ(stopper.calls, kStopAt);
        EXPECT_EQ(BlocklistRows(), kAlarms);
        EXPECT_EQ(Select("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"), QStringList{QString::number(kAlarms)});
        // Both ways of stopping leave 990 alarms in the same captured log, so the line is there
        // once after the first and twice after the second.
        EXPECT_EQ(log.Count(QByteArray::number(kAlarms - kStopAt) + " alarms taken in were not delivered"), stopped);
    }
}

TEST_F(Dispatch, AnIntakeStoppedBetweenTwoStepsAndStartedAgainDeliversAtItsNextDispatch)
{
    SetScheme(CameraSource(), kMotion);
    struct : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent&) override
        {
            // Queued and not called directly, so the current step is finished first and the stop
            // falls between two steps.
            if (++calls == 1)
                QMetaObject::invokeMethod(
                    qApp, [] { Manager().DetachComponent(); }, Qt::QueuedConnection);
            return 0;
        }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        int calls = 0;
    } stopper;
    Manager().AddListener(&stopper);
    // Ten times what a first step takes, so the stopped dispatch still has plenty in hand, which
    // must not get in the way of the next one.
    InjectBacklog(10 * Ambrel::Intake::DispatchSteps::kFirstTake, kMotion);
    ASSERT_TRUE(WaitUntil([&] { return !Manager().GetEventDBManager(); }));
    EXPECT_GT(stopper.calls, 0);
    EXPECT_LE(stopper.calls, Ambrel::Intake::DispatchSteps::kFirstTake);

    ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
    m_recorder.alarms.clear();
    Manager().AddListener(&m_recorder);
    // Looked up after Init(), since the timer of the stopped intake need not be the one that runs
    // now.
    auto* dispatch = Manager().findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(dispatch);
    InjectBacklog(1, kMotion);
    QSignalSpy ticks(dispatch, &QTimer::timeout);
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    // Nothing of the stopped dispatch holds the new one back.
    EXPECT_LE(ticks.count(), 2);
}

TEST_F(Dispatch, ABacklogIsHandedOutInStepsThatFitTheirTimeInOrderAndEveryAlarmIsStored)
{
    using Ambrel::Intake::DispatchSteps;
    SetScheme(CameraSource(), kMotion);
    // Each alarm costs its call and a call that it queues; a step and the calls it queued fill about a budget, but
    // what the queued calls cost brings a step no lower than the least.
    constexpr qint64 kCallUs = 100;
    constexpr qint64 kQueuedUs = 1600;
    // At 1700 microseconds for a call and what it queues, the backlog is about a second of work
    // for the GUI thread, too much for a single step.
    constexpr int kBacklog = 600;
    // Each turn's count ends with a call queued at its first alarm.
    struct : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent&) override
        {
            turns.Count();
            Spin(kCallUs);
            // Posted to the context object, so whatever is still queued when this listener is
            // destroyed is dropped along with it.
            QMetaObject::invokeMethod(
                &turns.context, [] { Spin(kQueuedUs); }, Qt::QueuedConnection);
            return 0;
        }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        TurnCounts turns;
    } slow;
    Manager().AddListener(&slow);
    const std::vector<int> ids = InjectBacklog(kBacklog, kMotion);
    // The rows are complete before the GUI thread has handed out anything, so storing does not
    // depend on the pace of the listeners.
    m_host.AlarmLog().Flush();
    EXPECT_EQ(Select("SELECT COUNT(*) FROM adm_log_alarm"), QStringList{QString::number(kBacklog)});

    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= kBacklog; }));
    Settle();
    Manager().DelListener(&slow);
    ASSERT_EQ(m_recorder.alarms.size(), kBacklog);
    for (int i = 0; i < kBacklog; ++i)
        ASSERT_EQ(m_recorder.alarms[i].nUniqueID, ids[i]) << i;
    const std::vector<int>& turns = slow.turns.turns;
    // The turns add up to the backlog, so the limits checked below cover every alarm.
    EXPECT_EQ(std::accumulate(turns.begin(), turns.end(), 0), kBacklog);
    // The first step knows only its own time; the later ones know what their calls queue too. A loaded machine
    // only makes them shorter.
    EXPECT_LE(turns.front(), int(DispatchSteps::kStepBudgetUs / kCallUs) + 1);
    // From the second step on, an alarm is reckoned at 100 + 1600 microseconds. Where that would
    // allow fewer than kLeastByQueued, the least applies. The added 1 is for the call during which
    // the time runs out.
    for (std::size_t turn = 1; turn < turns.size(); ++turn)
        EXPECT_LE(turns[turn], std::max(int(DispatchSteps::kStepBudgetUs / (kCallUs + kQueuedUs)) + 1,
                                        DispatchSteps::kLeastByQueued))
            << turn;
}

TEST_F(Dispatch, AListenerThatRunsANestedEventLoopGetsNoLaterAlarmInsideItsCallAndLaterOnesAfterItInOrder)
{
    SetScheme(CameraSource(), kMotion);
    constexpr int kFirst = 4 * Ambrel::Intake::DispatchSteps::kFirstTake;
    constexpr int kDuringTheLoop = 200;
    auto* dispatch = Manager().findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(dispatch);
    // Like a modal dialog opened by its call in the second step: the dispatch timer ticks in the loop.
    struct Modal : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent& event) override
        {
            ids.push_back(event.nUniqueID);
            // More than 1 means a call inside a call, which happens if the dispatch goes on within
            // the nested loop.
            if (++depth > 1)
                ++reentered;
            turns.Count();
            // True at the first alarm of the second turn. One step is complete by then, and the
            // current one still holds alarms that it could wrongly hand out in the loop.
            if (turns.turns.size() == 2 && turns.turns.back() == 1) {
                more = injectMore();
                // Ten ticks of the dispatch timer pass while this call is open, and each is an
                // occasion on which a later alarm could be delivered too early.
                QSignalSpy ticks(dispatch, &QTimer::timeout);
                EXPECT_TRUE(WaitUntil([&] { return ticks.count() >= 10; }));
            }
            --depth;
            return 0;
        }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        std::function<std::vector<int>()> injectMore;
        QTimer* dispatch = nullptr;
        TurnCounts turns;
        std::vector<int> ids;
        std::vector<int> more;
        int depth = 0;
        int reentered = 0;
    } modal;
    modal.injectMore = [this] { return InjectBacklog(kDuringTheLoop, kMotion); };
    modal.dispatch = dispatch;
    Manager().AddListener(&modal);
    std::vector<int> expected = InjectBacklog(kFirst, kMotion);
    ASSERT_TRUE(WaitUntil([&] { return modal.ids.size() >= std::size_t(kFirst + kDuringTheLoop); }));
    Settle();
    Manager().DelListener(&modal);
    EXPECT_EQ(modal.reentered, 0);
    // The alarms injected during the loop belong behind the whole first backlog, although they
    // arrived while it was being handed out.
    expected.insert(expected.end(), modal.more.begin(), modal.more.end());
    EXPECT_EQ(modal.ids, expected);
}

TEST_F(Dispatch, AStormThatNeverEndsLetsTheWindowRunAndDeliversOrCountsEveryAlarmInOrder)
{
    SetScheme(CameraSource(), kMotion);
    LogCapture log;
    EndlessStorm storm([this] { Inject(CameraReport(kMotion)); });
    // The window's own timer keeps running while the storm goes on, and so does delivery.
    QTimer window;
    int ticks = 0;
    QObject::connect(&window, &QTimer::timeout, [&] { ++ticks; });
    window.start(10);
    // Both have to hold together: the ticks show that the event loop keeps turning, and the 2000
    // alarms that delivery goes on beside it.
    const bool running = WaitUntil([&] { return ticks >= 30 && m_recorder.alarms.size() >= 2000; });
    // Stopped before the assertion, and the thread is joined by it, so the count read next no
    // longer changes.
    storm.Stop();
    const int injected = storm.injected;
    ASSERT_TRUE(running) << ticks << " ticks, " << m_recorder.alarms.size() << " alarms";
    m_host.Sdk().Alarm().Flush();

    // What was shed from delivery, as the log counts it.
    const auto shed = [&] {
        // Sums the numbers of the matching lines, since a long storm can be reported in several
        // portions. The file is read anew on each call, so the wait below sees lines written
        // meanwhile.
        qint64 count = 0;
        static const QRegularExpression line("(\\d+) alarms were not delivered to the listeners");
        for (auto match = line.globalMatch(QString::fromUtf8(ReadFile(TempPath("captured.log")))); match.hasNext();)
            count += match.next().captured(1).toLongLong();
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() + shed() >= injected; }));
    Settle();
    EXPECT_EQ(m_recorder.alarms.size() + shed(), injected);
    // Greater and not merely the next: shed alarms leave gaps in the ids, while a repeated or
    // exchanged alarm fails here.
    for (int i = 1; i < m_recorder.alarms.size(); ++i)
        ASSERT_GT(m_recorder.alarms[i].nUniqueID, m_recorder.alarms[i - 1].nUniqueID) << i;
}

TEST_F(Dispatch, AListenerRemovedInsideAStepGetsNothingMoreOfIt)
{
    SetScheme(CameraSource(), kMotion);
    constexpr int kBacklog = 2 * Ambrel::Intake::DispatchSteps::kFirstTake;
    // Inside the first step, which holds more.
    constexpr int kRemoveAt = 10;
    Recorder removed;
    struct Remover : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent&) override
        {
            // The tenth alarm is with the remover when the other listener is taken out. That one
            // is called later, so it has had nine alarms and must not get the tenth.
            if (++calls == kRemoveAt) {
                EXPECT_EQ(AlarmEventManager::Instance()->DelListener(other), 0);
            }
            return 0;
        }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        IAlarmEventListener* other = nullptr;
        int calls = 0;
    } remover;
    remover.other = &removed;
    // Called after the remover.
    Manager().AddListener(&remover);
    Manager().AddListener(&removed);
    const std::vector<int> ids = InjectBacklog(kBacklog, kMotion);
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= kBacklog; }));
    Settle();
    Manager().DelListener(&remover);
    // The recorder of the fixture is not touched by the removal and has to receive the whole
    // backlog.
    EXPECT_EQ(m_recorder.alarms.size(), kBacklog);
    EXPECT_EQ(remover.calls, kBacklog);
    ASSERT_EQ(removed.alarms.size(), kRemoveAt - 1);
    for (int i = 0; i < kRemoveAt - 1; ++i)
        EXPECT_EQ(removed.alarms[i].nUniqueID, ids[std::size_t(i)]);
}

TEST_F(Dispatch, TheStepsOfADispatchKeepItsAlarmsBeforeItsAccessEvents)
{
    using Ambrel::Intake::DispatchSteps;
    SetScheme(CameraSource(), kMotion);
    // Ten alarms more than a first step takes, so the change from alarms to access events does not
    // coincide with the end of that step.
    constexpr int kAlarms = DispatchSteps::kFirstTake + 10;
    constexpr int kAccessEvents = DispatchSteps::kFirstTake;
    std::vector<std::pair<char, int>> order;
    struct Both : IAlarmEventListener, IACSAlarmEventListener
    {
        explicit Both(std::vector<std::pair<char, int>>& order)
            : order(order)
        {}
        int OnEventOccur(const AlarmEvent& event) override { return Note('a', event); }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        int OnACSEventOccur(const AlarmEvent& event) override { return Note('c', event); }
        int OnACSEventDisappear(const AlarmEvent&) override { return 0; }
        int Note(char kind, const AlarmEvent& event)
        {
            // An alarm is known by its unique id, an access event by the number that was passed in
            // as its source.
            order.emplace_back(kind, kind == 'a' ? event.nUniqueID : event.typeInfo.strEventSource.toInt());
            return 0;
        }
        std::vector<std::pair<char, int>>& order;
    } both(order);
    Manager().AddListener(&both);
    Manager().AddACSListener(&both);
    // Both lists wait before the first dispatch, which holds them all.
    const std::vector<int> ids = InjectBacklog(kAlarms, kMotion);
    for (int i = 0; i < kAccessEvents; ++i)
        Manager().OnSignalRemoteIgnore(QString::number(i));
    ASSERT_TRUE(WaitUntil([&] { return order.size() >= std::size_t(kAlarms + kAccessEvents); }));
    Settle();
    Manager().DelListener(&both);
    Manager().DelACSListener(&both);
    ASSERT_EQ(order.size(), std::size_t(kAlarms + kAccessEvents));
    for (int i = 0; i < kAlarms; ++i)
        EXPECT_EQ(order[std::size_t(i)], std::make_pair('a', ids[std::size_t(i)])) << i;
    for (int i = 0; i < kAccessEvents; ++i)
        EXPECT_EQ(order[std::size_t(kAlarms + i)], std::make_pair('c', i)) << i;
}

/// Steps of one dispatch at simulated times: each event costs its call `ownUs` and, after the step, its queued call
/// `queuedUs`.
class SimulatedSteps
{
public:
    using DispatchSteps = Ambrel::Intake::DispatchSteps;
    using PendingAlarms = Ambrel::Intake::PendingAlarms;

    /// A dispatch of `alarms` alarms and `accessEvents` access-control events.
    SimulatedSteps(int alarms, int accessEvents)
    {
        // Ids count up from 1 through the alarms and then through the access events, which is also
        // the order in which a dispatch has to hand them out.
        for (int i = 0; i < alarms + accessEvents; ++i) {
            AlarmEvent event;
            event.nUniqueID = ++m_last;
            pending.Append(i < alarms ? PendingAlarms::Alarms : PendingAlarms::AccessEvents, std::move(event));
        }
        // The dispatch is started with the counts of this moment, so that what arrives later is
        // left for the next one.
        PendingAlarms::Counts waiting;
        EXPECT_TRUE(pending.Waiting(waiting));
        steps.Start(waiting);
    }

    /// One step; the ids it handed out, in order. `cost` gives the own cost of the n-th event of the step.
    std::vector<int> Step(const std::function<qint64(int)>& cost, qint64 queuedUs)
    {
        // The flag is false for the first step, as there is no earlier step whose queued calls
        // could be measured.
        steps.Begin(m_now, m_stepped);
        // The step first takes its events out of the pending lists. Next() then gives them out one
        // at a time and returns null when the list or the step's time is used up.
        steps.TakeFrom(pending);
        std::vector<int> ids;
        for (const PendingAlarms::List list : {PendingAlarms::Alarms, PendingAlarms::AccessEvents}) {
            while (const AlarmEvent* event = steps.Next(list, m_now)) {
                ids.push_back(event->nUniqueID);
                // The clock moves before Next() is asked again, so the step knows the cost of this
                // event when it decides on another.
                m_now += cost(int(ids.size()) - 1);
            }
        }
        steps.End(m_now);
        // The event loop sleeps or does other work; then the marker runs, the queued calls, and the next step.
        steps.MarkerRan(m_now += 10000);
        // This share alone lies between the marker and the next Begin(), so it is what gets
        // measured as the cost of the queued calls. The 10000 microseconds before the marker stay
        // out of it.
        m_now += qint64(ids.size()) * queuedUs;
        m_stepped = true;
        return ids;
    }

    /// An alarm that arrives during the dispatch.
    void Arrives()
    {
        AlarmEvent event;
        event.nUniqueID = ++m_last;
        pending.Append(PendingAlarms::Alarms, std::move(event));
    }

    PendingAlarms pending;
    DispatchSteps steps;

private:
    qint64 m_now = 1000000;
    int m_last = 0;
    bool m_stepped = false;
};

TEST(DispatchSteps, EachStepHandsOutWhatFitsItsTimeAtTheCostsJustMeasured)
{
    using DispatchSteps = Ambrel::Intake::DispatchSteps;
    constexpr qint64 kBudget = DispatchSteps::kStepBudgetUs;
    constexpr int kFirst = DispatchSteps::kFirstTake;
    constexpr int kLeast = DispatchSteps::kLeastByQueued;
    struct Case
    {
        const char* name;
        qint64 ownUs;
        qint64 queuedUs;
        std::vector<int> counts; ///< Of the steps, in order.
    };
    // Calls of a tenth of the budget end a step after 10. Calls of 1/1000 with queued calls of
    // 5/1000 fill the first step to its number, since the queued part is not known yet, and then
    // 1000 / (1 + 5) gives 166. Calls of 1/100 with 9/100 queued let 100 through at first and
    // would then allow 10, which the least raises to kLeast.
    const Case cases[] = {
        {"cheap calls grow a step to the most", 1, 0, {kFirst, 2 * kFirst, 4 * kFirst, 8 * kFirst, 16 * kFirst}},
        {"dear calls end it by its own time", kBudget / 10, 0, {10, 10, 10}},
        {"dear queued calls end it by what they cost", kBudget / 1000, kBudget / 200, {kFirst, 166, 166}},
        {"queued calls end it no sooner than at the least", kBudget / 100, 9 * kBudget / 100, {100, kLeast, kLeast}},
        {"queued calls alone are known from the second step", 0, kBudget / 10, {kFirst, kLeast, kLeast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case expects growth to end at 16 * kFirst, so its numbers hold just as long as
        // the most is that value.
        ASSERT_EQ(DispatchSteps::kMostTake, 16 * kFirst);
        SimulatedSteps simulated(Ambrel::Intake::PendingAlarms::kMostUndelivered, 0);
        int next = 1;
        for (const int count : c.counts) {
            const std::vector<int> ids = simulated.Step([&](int) { return c.ownUs; }, c.queuedUs);
            ASSERT_EQ(int(ids.size()), count);
            // The ids run on from step to step, so an event that a step took but did not hand out
            // has to come first in the next.
            for (const int id : ids)
                ASSERT_EQ(id, next++);
        }
    }
}

TEST(DispatchSteps, AStepAlwaysHandsOutOneAndRecoversAfterAnEventThatTookLong)
{
    SimulatedSteps simulated(Ambrel::Intake::PendingAlarms::kMostUndelivered, 0);
    constexpr std::size_t kFirst = Ambrel::Intake::DispatchSteps::kFirstTake;
    // A call that opens a dialog for a second ends its step. The next one takes nothing more at that cost, but its
    // own time lets it hand out the rest it holds; then steps grow again.
    EXPECT_EQ(simulated.Step([](int n) { return n == 0 ? 1000000 : 1; }, 0).size(), 1u);
    // The first step took kFirst events and handed out one, so kFirst - 1 are still held and go
    // out now. Growth then doubles what was handed out and not what had been taken, which gives 2
    // * (kFirst - 1).
    EXPECT_EQ(simulated.Step([](int) { return 1; }, 0).size(), kFirst - 1);
    EXPECT_EQ(simulated.Step([](int) { return 1; }, 0).size(), 2 * (kFirst - 1));
    // However dear, each step hands out one.
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(simulated.Step([](int) { return 1000000; }, 1000000).size(), 1u);
}

TEST(DispatchSteps, ADispatchHandsOutWhatWaitedWhenItBeganAlarmsFirstInOrder)
{
    using PendingAlarms = Ambrel::Intake::PendingAlarms;
    constexpr int kFirst = Ambrel::Intake::DispatchSteps::kFirstTake;
    constexpr int kAlarms = kFirst + 10;
    constexpr int kAccessEvents = kFirst;
    SimulatedSteps simulated(kAlarms, kAccessEvents);
    std::vector<int> ids;
    // Two steps are enough: kFirst alarms, then up to twice as many, which covers the other 10
    // alarms and the kFirst access events. One alarm arrives after each step, hence the two that
    // wait at the end.
    while (simulated.steps.InProgress()) {
        const std::vector<int> step = simulated.Step([](int) { return 1; }, 0);
        ASSERT_FALSE(step.empty());
        ids.insert(ids.end(), step.begin(), step.end());
        // What arrives meanwhile waits for the next dispatch.
        simulated.Arrives();
    }
    std::vector<int> expected(kAlarms + kAccessEvents);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ids, expected);
    PendingAlarms::Counts waiting;
    ASSERT_TRUE(simulated.pending.Waiting(waiting));
    EXPECT_EQ(waiting[PendingAlarms::Alarms], 2);
    EXPECT_EQ(waiting[PendingAlarms::AccessEvents], 0);
}

TEST(DispatchSteps, AMarkerThatRunsInsideItsOwnStepMeasuresNothing)
{
    using PendingAlarms = Ambrel::Intake::PendingAlarms;
    constexpr int kFirst = Ambrel::Intake::DispatchSteps::kFirstTake;
    SimulatedSteps simulated(Ambrel::Intake::PendingAlarms::kMostUndelivered, 0);
    Ambrel::Intake::DispatchSteps& steps = simulated.steps;
    qint64 now = 0;
    steps.Begin(now, false);
    steps.TakeFrom(simulated.pending);
    // A listener's own event loop runs the marker at once.
    steps.MarkerRan(now);
    int handed = 0;
    while (steps.Next(PendingAlarms::Alarms, now)) {
        ++handed;
        // One microsecond for each event, so that this step ends by its number and not by its
        // time.
        ++now;
    }
    steps.End(now);
    EXPECT_EQ(handed, kFirst);
    // The event loop sleeps before the next step; had the marker counted, the sleep would pass for queued work.
    steps.Begin(now + 100000, true);
    EXPECT_EQ(steps.Fits(), 2 * kFirst);
}

/// The pending lists against plain queues that shed their oldest beyond the bound, on random appends and takes.
TEST(PendingAlarms, TakesAndShedsAsPlainQueuesWould)
{
    using Ambrel::Intake::EventQueue;
    using Ambrel::Intake::PendingAlarms;
    constexpr int kOwnRow = 1001;
    constexpr int kBound = PendingAlarms::kMostUndelivered;
    // Takes around the block size, a turn's worth, the bound and all.
    const int takes[] = {
        1,          EventQueue::kBlockSize - 1,     EventQueue::kBlockSize, EventQueue::kBlockSize + 1, 1000,
        kBound + 1, std::numeric_limits<int>::max()};
    // The predicate names the alarms that must still be stored when they are shed. In this test
    // they are those with an id divisible by 5.
    PendingAlarms pending([](const AlarmEvent& event) { return event.typeInfo.AlarmType == kOwnRow; });
    std::deque<int> model[PendingAlarms::kListCount];
    qint64 modelShed[PendingAlarms::kListCount] = {};
    QList<int> modelShedToStore;
    // A fixed seed makes the sequence the same in each run, so a failing round can be repeated.
    std::mt19937 random(7);
    int next = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Some rounds fill a list far past its bound.
        const int appends = int(random() % (round % 7 == 3 ? 3 * kBound : 2000));
        for (int i = 0; i < appends; ++i) {
            // Eight in ten events go to the alarms and the rest to the other two lists, so the
            // lists fill at different speeds.
            const auto list =
                PendingAlarms::List(random() % 10 < 8 ? int(PendingAlarms::Alarms) : int(random() % 2 + 1));
            AlarmEvent event;
            event.nUniqueID = ++next;
            event.strSdkChannelID = QString::number(next);
            // The model makes room before it appends, so its length stays within the bound. A shed
            // event is counted for its own list, and it is kept for storing if it came from the
            // alarms and its id is divisible by 5.
            if (int(model[list].size()) == kBound) {
                const int oldest = model[list].front();
                model[list].pop_front();
                ++modelShed[list];
                if (list == PendingAlarms::Alarms && oldest % 5 == 0)
                    modelShedToStore.append(oldest);
            }
            model[list].push_back(next);
            // The own-row alarms are told apart by their id in the model.
            event.typeInfo.AlarmType = next % 5 == 0 ? kOwnRow : kMotion;
            pending.Append(list, std::move(event));
        }
        // The number applies to each list separately, so a batch can hold that many from every one
        // of them.
        const int most = takes[random() % std::size(takes)];
        PendingAlarms::Batch batch;
        const bool any = pending.Take(batch, most);
        // Take() has to report true even if all it brings is a count of shed events or alarms kept
        // for storing.
        bool modelAny = !modelShedToStore.isEmpty();
        for (int list = 0; list < PendingAlarms::kListCount; ++list) {
            SCOPED_TRACE(list);
            modelAny = modelAny || !model[list].empty() || modelShed[list] > 0;
            const std::size_t count = std::min<std::size_t>(std::size_t(most), model[list].size());
            ASSERT_EQ(batch.lists[list].size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(batch.lists[list][i].nUniqueID, model[list][i]);
                ASSERT_EQ(batch.lists[list][i].strSdkChannelID, QString::number(model[list][i]));
            }
            model[list].erase(model[list].begin(), model[list].begin() + std::ptrdiff_t(count));
            // The exchange sets the model back to 0: one Take() reports what was shed, and the
            // next must not report it again.
            EXPECT_EQ(batch.shed[list], std::exchange(modelShed[list], 0));
        }
        EXPECT_EQ(any, modelAny);
        QList<int> shedToStore;
        for (const AlarmEvent& event : batch.shedToStore)
            shedToStore.append(event.nUniqueID);
        EXPECT_EQ(shedToStore, std::exchange(modelShedToStore, {}));
    }
}

/// Producers on several threads append while the dispatcher takes turns: each event is taken once, in each
/// producer's order, or counted as shed.
TEST(PendingAlarms, EveryEventAppendedMeanwhileIsTakenOnceInOrderOrCountedShed)
{
    using Ambrel::Intake::PendingAlarms;
    constexpr int kProducers = 3;
    constexpr int kEach = 40000;
    PendingAlarms pending;
    std::vector<std::thread> producers;
    std::atomic<int> done = 0;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&, producer] {
            for (int i = 0; i < kEach; ++i) {
                AlarmEvent event;
                // ChannelNo carries the producer's number and the id its running count. The
                // threads mix freely, so order can be checked within one producer but not between
                // them.
                event.typeInfo.ChannelNo = producer;
                event.nUniqueID = i;
                pending.Append(PendingAlarms::Alarms, std::move(event));
            }
            ++done;
        });
    }
    // Starts at -1, so that the first id of a producer, which is 0, passes the comparison.
    std::vector<int> last(kProducers, -1);
    qint64 taken = 0;
    qint64 shed = 0;
    const auto takeTurn = [&](int most) {
        PendingAlarms::Batch batch;
        // The result of Take() is not used, since it can be true for shed events alone. The loops
        // need to know whether alarms were taken.
        pending.Take(batch, most);
        shed += batch.shed[PendingAlarms::Alarms];
        for (const AlarmEvent& event : batch.lists[PendingAlarms::Alarms]) {
            EXPECT_GT(event.nUniqueID, last[event.typeInfo.ChannelNo]);
            last[event.typeInfo.ChannelNo] = event.nUniqueID;
        }
        taken += qint64(batch.lists[PendingAlarms::Alarms].size());
        return !batch.lists[PendingAlarms::Alarms].empty();
    };
    std::mt19937 random(11);
    // Limited takes while the producers run, then unlimited ones until one comes back without
    // alarms. done is raised after a producer's last append, so nothing can be added behind the
    // final take.
    while (done < kProducers)
        takeTurn(int(random() % 3000) + 1);
    while (takeTurn(std::numeric_limits<int>::max())) {
    }
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_EQ(taken + shed, qint64(kProducers) * kEach);
}

TEST_F(Dispatch, ListenersOfTheWrongKindOrStateGetNothing)
{
    SetScheme(CameraSource(), kMotion);
    // The scheme is armed, but the state is neither the start nor the end of an alarm. The access
    // event queued after it serves as the sign that a dispatch has run.
    Inject(CameraReport(kMotion, AlarmState::Unknown));
    Manager().OnSignalRemoteIgnore("12$1$0$1001");
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.accessEvents.isEmpty(); }));
    Settle();
    EXPECT_TRUE(m_recorder.alarms.isEmpty());
    ASSERT_EQ(m_recorder.accessEvents.size(), 1);
    EXPECT_EQ(m_recorder.accessEvents[0].typeInfo.AlarmType, 143);
    EXPECT_EQ(m_recorder.accessEvents[0].typeInfo.strEventSource, "12$1$0$1001");
}

TEST_F(Dispatch, ListenerRegistrationKeepsOneEntryAndRefusesNull)
{
    EXPECT_EQ(Manager().AddListener(nullptr), -1);
    EXPECT_EQ(Manager().DelListener(nullptr), -1);
    // The fixture has already registered this recorder. Adding it again succeeds without a second
    // entry, as the single alarm received below shows.
    EXPECT_EQ(Manager().AddListener(&m_recorder), 0);
    SetScheme(CameraSource(), kMotion);
    Inject(CameraReport(kMotion));
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    Settle();
    EXPECT_EQ(m_recorder.alarms.size(), 1);
    EXPECT_EQ(Manager().DelListener(&m_recorder), 0);
    // Removing a listener that is no longer registered is answered with 0 as well.
    EXPECT_EQ(Manager().DelListener(&m_recorder), 0);
    Inject(CameraReport(kMotion));
    Settle();
    EXPECT_EQ(m_recorder.alarms.size(), 1);
}

TEST_F(Dispatch, AListenerMayWithdrawFromInsideItsOwnCall)
{
    struct Leaver : Recorder
    {
        int OnEventOccur(const AlarmEvent& event) override
        {
            Recorder::OnEventOccur(event);
            // Removes itself while the manager is in the middle of calling its listeners. The
            // recorder must get this alarm and the next one all the same.
            return AlarmEventManager::Instance()->DelListener(this);
        }
    } leaver;
    Manager().AddListener(&leaver);
    SetScheme(CameraSource(), kMotion);
    Inject(CameraReport(kMotion));
    ASSERT_TRUE(WaitUntil([&] { return !leaver.alarms.isEmpty() && !m_recorder.alarms.isEmpty(); }));
    Inject(CameraReport(kMotion));
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() == 2; }));
    Settle();
    EXPECT_EQ(leaver.alarms.size(), 1);
}

TEST_F(Dispatch, AlarmHostEventsOfTheLogicModuleAreQueuedWhenWanted)
{
    host::Device panel{"Panel"};
    panel.id = 15;
    panel.type = DeviceType::AlarmHost;
    panel.AddChannels(UnitType::AlarmInput, 4, "Zone");
    m_host.Devices().Add(panel);
    m_host.Devices().Flush();
    const qint64 zone = Manager().GetChannelID(15, 2);
    ASSERT_GT(zone, 0);
    // The source ends in the channel's id and not in its number, so zone 2 is looked up first. The
    // number itself stays visible in strSdkChannelID as 15$3$0$2.
    const QString source = QString("15$3$0$%1").arg(zone);
    SetScheme(source, AlarmTypeInfo::kAlarmInput);

    auto alarm = std::make_shared<ULVOLogic::AlarmHostAlarm>();
    alarm->alarmType = AlarmTypeInfo::kAlarmInput;
    alarm->channel = 2;
    alarm->state = AlarmState::Occurring;
    // Longer than the remark can hold, so the text has to be cut to 255 characters and its NUL.
    alarm->text = std::string(300, 'x');
    ULVOLogic::ULVOLogicEvent event;
    event.type = ULVOLogic::ULVOLOGIC_EVENT_NOTIFY_ALARM;
    event.deviceId = 15;
    event.alarmId = 99;
    event.alarm = alarm;
    m_host.Logic().Notify(event);
    // A copy, because the first alarm is shared with an event that may still be waiting; changing
    // its channel in place could alter that event too.
    auto otherZone = std::make_shared<ULVOLogic::AlarmHostAlarm>(*alarm);
    otherZone->channel = 3; // no scheme for that zone
    event.alarm = otherZone;
    m_host.Logic().Notify(event);
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    Settle();
    ASSERT_EQ(m_recorder.alarms.size(), 1);
    const AlarmEvent& got = m_recorder.alarms[0];
    EXPECT_EQ(got.typeInfo.strEventSource, source);
    EXPECT_EQ(got.strSdkChannelID, "15$3$0$2");
    EXPECT_EQ(got.nUniqueID, 99);
    EXPECT_EQ(qstrlen(got.szRemark), 255u);
}

TEST_F(Dispatch, ADetachedManagerTakesNothingAndASecondInitResumes)
{
    SetScheme(CameraSource(), kMotion);
    EndlessStorm storm([this] { Inject(CameraReport(kMotion)); });
    std::atomic<int>& injected = storm.injected;
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    EXPECT_EQ(Manager().DetachComponent(), 0);
    m_recorder.alarms.clear();
    // Reports keep coming after the detachment; none may reach a listener.
    const int atDetach = injected;
    ASSERT_TRUE(WaitUntil([&] { return injected >= atDetach + 200; }));
    // Brings the reports through the module and then lets the GUI thread run what was posted to
    // it, so that a late delivery has its chance before the check.
    m_host.Sdk().Alarm().Flush();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_recorder.alarms.isEmpty());
    ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
    // Init drops the listeners that it found.
    Manager().AddListener(&m_recorder);
    SetScheme(CameraSource(), kMotion);
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
}

TEST_F(Dispatch, InitFailsWithoutTheSdkModulesAndLeavesNothingAttached)
{
    struct NoModules : JorvSdk::IJORVSDKEntity
    {
        // Offers the alarm module and no other. Init() may already have attached itself to that
        // module when the next lookup fails, and it then has to undo this.
        JorvSdk::IJORVSDKModule* GetModule(int id) override { return id == JorvSdk::ModuleId::Alarm ? alarm : nullptr; }
        JorvSdk::IJORVSDKModule* alarm = nullptr;
    } partial;
    partial.alarm = &m_host.Sdk().Alarm();
    EXPECT_EQ(Manager().Init(nullptr), -1);
    EXPECT_EQ(Manager().Init(&partial), -1);
    SetScheme(CameraSource(), kMotion);
    Manager().AddListener(&m_recorder);
    const int id = Inject(CameraReport(kMotion));
    Settle();
    EXPECT_TRUE(m_recorder.alarms.isEmpty());
    EXPECT_TRUE(Select(qPrintable(QString("SELECT ID FROM adm_log_alarm WHERE UNIQUE_ID = %1").arg(id))).isEmpty());
    EXPECT_EQ(AlarmEventManager::IsAlarmAccept(nullptr, true), false);
}

struct CountingLinkage : IAlarmLinkage
{
    CountingLinkage(AlarmEventManager& manager, Recorder& recorder, int& alive)
        : m_manager(manager)
        , m_recorder(recorder)
        , m_alive(alive)
    {
        // Registers during construction, as the factory is called from Init(). If Init() dropped
        // the listeners after making the linkage, the linked recorder would receive nothing.
        ++m_alive;
        m_manager.AddListener(&m_recorder);
    }
    ~CountingLinkage() override
    {
        m_manager.DelListener(&m_recorder);
        --m_alive;
    }
    void SetLinkWindow(bool) override {}
    IAlarmEventListener* EmailAction() const override { return nullptr; }

    AlarmEventManager& m_manager;
    Recorder& m_recorder;
    int& m_alive;
};

TEST_F(Dispatch, EveryInitMakesTheLinkageAgainAndDetachFreesIt)
{
    Recorder linked;
    int alive = 0;
    AlarmEventManager::SetLinkageFactory([&](const QSharedPointer<AlarmEventManager>& events, const auto&) {
        return std::make_unique<CountingLinkage>(*events, linked, alive);
    });
    // Two starts in a row: the second has to free the linkage of the first, or two objects would
    // be alive.
    ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
    ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
    EXPECT_EQ(alive, 1);
    SetScheme(CameraSource(), kMotion);
    Inject(CameraReport(kMotion));
    ASSERT_TRUE(WaitUntil([&] { return !linked.alarms.isEmpty(); }));
    Manager().DetachComponent();
    EXPECT_EQ(alive, 0);
    // The factory refers to local variables of this test, so it has to be withdrawn before they go
    // out of scope.
    AlarmEventManager::SetLinkageFactory({});
}

} // namespace

namespace {

TEST_F(Dispatch, ADeletedDeviceLosesTheCodeItWasKnownBy)
{
    SetScheme(CameraSource(), kMotion);
    const auto motion = [&](int sdkCode) {
        host::AlarmModule::Report report = CameraReport(kMotion);
        report.head.lSdkAlarmType = sdkCode;
        return report;
    };
    // The device is known by the first code seen from it. The same motion under the other code is
    // then dropped, which leaves one alarm.
    Inject(motion(8591));
    Inject(motion(8450)); // the other code of a device that uses 8591
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    Settle();
    EXPECT_EQ(m_recorder.alarms.size(), 1);

    QSignalSpy deleted(&Manager(), &AlarmEventManager::SgnDeleteDevice);
    ASSERT_TRUE(m_host.Devices().Remove(kCamera));
    m_host.Devices().Flush();
    host::Device camera = host::Device::Camera("Gate camera");
    // The same id as the deleted camera, so a code that was still remembered would apply to the
    // new one.
    camera.id = kCamera;
    m_host.Devices().Add(camera);
    m_host.Devices().Flush();
    // The deletion reaches the manager through the GUI thread's queue.
    ASSERT_TRUE(WaitUntil([&] { return deleted.count() >= 1; }));
    QCoreApplication::processEvents();
    // Now 8450 is the first code seen from the device, so it is delivered and brings the count to
    // two.
    Inject(motion(8450));
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() == 2; }));
}

} // namespace
