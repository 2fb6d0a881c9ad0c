#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

using namespace ULVOLogic;

namespace {

using HostTest = HostFixture;

struct Observer : IULVOLogicObserver
{
    int ResponseEvent(const ULVOLogicEvent* event) override { return Record(answers, *event); }
    int NotifyEvent(const ULVOLogicEvent* event) override { return Record(notices, *event); }

    int Record(std::vector<ULVOLogicEvent>& events, const ULVOLogicEvent& event)
    {
        events.push_back(event);
        during();
        return 0;
    }

    std::vector<ULVOLogicEvent> answers;
    std::vector<ULVOLogicEvent> notices;
    std::function<void()> during = [] {};
};

TEST_F(HostTest, ObserversHearOfEveryChangeInOrderOnAnotherThread)
{
    host::DeviceManager& devices = m_host.Devices();
    Observer observer;
    observer.during = [caller = std::this_thread::get_id()] { EXPECT_NE(std::this_thread::get_id(), caller); };
    devices.AddObserver(&observer);
    devices.AddObserver(&observer);

    const qint64 id = devices.Add(host::Device::Camera("Gate"));
    EXPECT_TRUE(devices.SetOnline(id, true));
    EXPECT_TRUE(devices.SetOnline(id, false));
    EXPECT_TRUE(devices.Remove(id));
    EXPECT_FALSE(devices.Remove(id));
    devices.Flush();
    devices.RemoveObserver(&observer);

    ASSERT_EQ(observer.notices.size(), 2u);
    EXPECT_EQ(observer.notices[0].type, 1042);
    EXPECT_EQ(observer.notices[1].type, 1041);
    EXPECT_FALSE(observer.notices[1].online);
    ASSERT_EQ(observer.answers.size(), 2u);
    EXPECT_EQ(observer.answers[0].type, 1020);
    EXPECT_EQ(observer.answers[0].deviceId, id);
    EXPECT_EQ(observer.answers[0].result, 0);
    EXPECT_NE(observer.answers[1].result, 0);
}

TEST_F(HostTest, ObserverMayRemoveItselfAndOthersDuringACall)
{
    host::DeviceManager& devices = m_host.Devices();
    Observer first;
    Observer second;
    first.during = [&] {
        devices.RemoveObserver(&first);
        devices.RemoveObserver(&second);
    };
    devices.AddObserver(&first);
    devices.AddObserver(&second);

    AddCamera("Gate");
    AddCamera("Yard");
    devices.Flush();

    EXPECT_EQ(first.notices.size(), 1u);
    EXPECT_TRUE(second.notices.empty());
}

TEST_F(HostTest, RemovalWaitsForTheRunningCall)
{
    std::promise<void> entered;
    std::atomic<bool> removing = false;
    std::atomic<bool> ended = false;
    Observer observer;
    observer.during = [&] {
        entered.set_value();
        while (!removing)
            std::this_thread::yield();
        // Only gives a removal that does not wait the time to get ahead.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended = true;
    };
    m_host.Devices().AddObserver(&observer);
    AddCamera("Gate");

    entered.get_future().wait();
    removing = true;
    m_host.Devices().RemoveObserver(&observer);
    EXPECT_TRUE(ended);
}

TEST_F(HostTest, ReplacedDeviceKeepsTheIdsOfItsRemainingChannels)
{
    host::DeviceManager& devices = m_host.Devices();
    const qint64 id =
        devices.Add(host::Device{"Recorder", DeviceType::NetworkRecorder}.AddChannels(UnitType::Video, 2));
    std::vector<qint64> before;
    ASSERT_EQ(devices.GetChannelIds(id, before), 0);
    const Held<IDevice> oldObject(devices.GetDevice(id));

    host::Device changed = *devices.Find(id);
    changed.channels.erase(changed.channels.begin());
    changed.channels[0].name = "Lobby";
    EXPECT_EQ(devices.Add(changed), id);

    ChannelInfo channel;
    EXPECT_NE(devices.GetChannelInfo(before[0], channel), 0);
    ASSERT_EQ(devices.GetChannelInfo(before[1], channel), 0);
    EXPECT_EQ(channel.id, before[1]);
    EXPECT_EQ(channel.name, "Lobby");
    EXPECT_EQ(oldObject->GetUnitCount(UnitType::Video), 2);

    const Held<IDevice> object(devices.GetDevice(id));
    EXPECT_EQ(Held<IUnit>(object->GetUnit(UnitType::Video, 0))->GetName(), "Lobby");
    EXPECT_EQ(object->GetChannel(UnitType::Video, 0), nullptr);
    EXPECT_EQ(dynamic_cast<IDeviceIPC*>(object.get()), nullptr);
}

TEST_F(HostTest, MainStreamStandsInForAMissingSource)
{
    host::Device camera = host::Device::Camera("Gate", "main.mp4");
    camera.channels[0].sources[2] = "assist.mp4";
    const qint64 id = m_host.Devices().Add(camera);

    EXPECT_EQ(m_host.Devices().SourceAddress(id, 0, 2), "assist.mp4");
    EXPECT_EQ(m_host.Devices().SourceAddress(id, 0, 3), "main.mp4");
    EXPECT_EQ(m_host.Devices().SourceAddress(id, 1, 1), "");
    EXPECT_NE(dynamic_cast<IDeviceIPC*>(Held<IDevice>(m_host.Devices().GetDevice(id)).get()), nullptr);
}

TEST_F(HostTest, RoleLimitsItsAccounts)
{
    host::UserStore& users = m_host.Users();
    const int role = users.AddRole("Guards", {MenuRight::Live, {}, ChannelRight::Live});
    const int guard = users.AddUser("Ann", {MenuRight::All, {{"1$1$0$0", ChannelRight::All}}}, role);

    EXPECT_TRUE(users.CheckMenuRight(guard, MenuRight::Live));
    EXPECT_FALSE(users.CheckMenuRight(guard, MenuRight::Live | MenuRight::Playback));
    EXPECT_TRUE(users.CheckChannelRight(guard, "1$1$0$0", ChannelRight::Live));
    EXPECT_FALSE(users.CheckChannelRight(guard, "1$1$0$0", ChannelRight::Export));
    EXPECT_FALSE(users.CheckChannelRight(guard, "2$1$0$0", ChannelRight::Live));

    EXPECT_EQ(users.AddUser("Ann", {}), IUserManager::kUnknownId);
    EXPECT_EQ(users.AddUser("Bob", {}, role + 1), IUserManager::kUnknownId);
    EXPECT_FALSE(users.LogIn("Bob"));
}

} // namespace

namespace {

std::shared_future<void> g_filterOpens;

bool WaitingFilter(JorvSdk::ADSReportAlarmMsg*, bool)
{
    g_filterOpens.wait();
    return false;
}

} // namespace

TEST_F(HostTest, AFloodOfAlarmsIsHeldBackInsteadOfQueuedWithoutEnd)
{
    std::promise<void> open;
    g_filterOpens = open.get_future().share();
    host::AlarmModule& alarms = m_host.Sdk().Alarm();
    alarms.SetAlarmFilter(&WaitingFilter, nullptr);

    constexpr int kFlood = host::AlarmModule::kMostQueued + 10;
    std::atomic<int> injected = 0;
    std::thread device([&] {
        for (int i = 0; i < kFlood; ++i) {
            alarms.Inject({});
            ++injected;
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return injected == host::AlarmModule::kMostQueued; }));
    // The device waits while the module is stuck on its first report.
    QTest::qWait(200);
    EXPECT_EQ(injected, host::AlarmModule::kMostQueued);

    open.set_value();
    device.join();
    EXPECT_EQ(injected, kFlood);
    alarms.Flush();
    alarms.SetAlarmFilter(nullptr, nullptr);
}

namespace {

/// What the filter saw of each report: its id, and its remark, its detail bytes ("-" for none) and whether the fields
/// that the filter writes came to it unwritten.
std::mutex g_seenMutex;
std::vector<std::pair<int, std::string>> g_seen;

bool RecordingFilter(JorvSdk::ADSReportAlarmMsg* report, bool)
{
    g_filterOpens.wait();
    const std::string detail =
        report->pDetail ? std::string(static_cast<const char*>(report->pDetail), report->nDetailLen) : std::string("-");
    const bool unwritten = !report->bOpenAlarmScheme && report->strPicPath.empty();
    report->bOpenAlarmScheme = true;
    report->strPicPath = "written by the filter";
    const std::lock_guard lock(g_seenMutex);
    g_seen.emplace_back(report->nUniqueID,
                        std::string(report->szRemark) + "/" + detail + (unwritten ? "" : " (written before)"));
    return false;
}

int SeenWithPrefix(const std::string& prefix)
{
    const std::lock_guard lock(g_seenMutex);
    return int(std::count_if(g_seen.begin(), g_seen.end(),
                             [&](const auto& seen) { return seen.second.rfind(prefix, 0) == 0; }));
}

} // namespace

TEST_F(HostTest, DevicesThatFloodInTurnReuseTheReportsOfTheQueue)
{
    // Each device in turn fills the whole queue while the module is stuck, and every other report has no detail. A
    // report carries nothing of one handled before it, and the module holds no more reports than fit the queue,
    // whichever thread made them.
    host::AlarmModule& alarms = m_host.Sdk().Alarm();
    alarms.SetAlarmFilter(&RecordingFilter, nullptr);
    g_seen.clear();
    constexpr int kDevices = 4;
    std::vector<std::pair<int, std::string>> expected;
    for (int device = 0; device < kDevices; ++device) {
        std::promise<void> open;
        g_filterOpens = open.get_future().share();
        std::vector<std::pair<int, std::string>> sent(host::AlarmModule::kMostQueued);
        std::atomic<int> injected = 0;
        std::thread flood([&] {
            for (int i = 0; i < host::AlarmModule::kMostQueued; ++i) {
                host::AlarmModule::Report report;
                const std::string remark = std::to_string(device) + "." + std::to_string(i);
                qstrcpy(report.head.szRemark, remark.c_str());
                if (i % 2 == 0)
                    report.detail = QByteArray::fromStdString("detail of " + remark);
                const std::string detail = i % 2 == 0 ? "detail of " + remark : "-";
                sent[std::size_t(i)] = {alarms.Inject(std::move(report)), remark + "/" + detail};
                ++injected;
            }
        });
        const bool full = WaitUntil([&] { return injected == host::AlarmModule::kMostQueued; });
        // The whole queue is this device's, and waits.
        EXPECT_EQ(alarms.ReportBuffers(), host::AlarmModule::kMostQueued) << "device " << device;
        open.set_value();
        flood.join();
        ASSERT_TRUE(full);
        alarms.Flush();
        expected.insert(expected.end(), sent.begin(), sent.end());
    }

    ASSERT_EQ(g_seen.size(), expected.size());
    std::size_t firstWrong = 0;
    while (firstWrong < expected.size() && g_seen[firstWrong] == expected[firstWrong])
        ++firstWrong;
    EXPECT_EQ(firstWrong, expected.size()) << "report " << firstWrong << " seen as " << g_seen[firstWrong].second
                                           << ", sent as " << expected[firstWrong].second;

    // Devices at once: once a device's Flush returns, every report it injected before has been handled.
    g_seen.clear();
    std::vector<std::thread> devices;
    std::atomic<int> unhandled = 0;
    for (int device = 0; device < kDevices; ++device) {
        devices.emplace_back([&, device] {
            const std::string prefix = "at once " + std::to_string(device) + ".";
            for (int i = 1; i <= 3000; ++i) {
                host::AlarmModule::Report report;
                qstrcpy(report.head.szRemark, (prefix + std::to_string(i)).c_str());
                alarms.Inject(std::move(report));
                if (i % 250 == 0) {
                    alarms.Flush();
                    unhandled += i - SeenWithPrefix(prefix);
                }
            }
        });
    }
    for (std::thread& device : devices)
        device.join();
    alarms.SetAlarmFilter(nullptr, nullptr);
    EXPECT_EQ(unhandled, 0);
    EXPECT_EQ(g_seen.size(), std::size_t(kDevices * 3000));
    EXPECT_LE(alarms.ReportBuffers(), host::AlarmModule::kMostQueued);
}

TEST_F(HostTest, OperationLogKeepsOnlyItsNewestRecords)
{
    // Every cell that opens or closes writes a record, so a client that runs all night must not keep them all.
    host::OperationLog& log = m_host.Operations();
    constexpr std::size_t kBeyond = 3;
    for (std::size_t i = 0; i < host::OperationLog::kCapacity + kBeyond; ++i) {
        KWX::ClientLogInfo record;
        std::snprintf(record.detail, sizeof record.detail, "%zu", i);
        ASSERT_EQ(log.WriteLog(&record), 0);
    }

    const std::vector<KWX::ClientLogInfo> records = log.Records();
    ASSERT_EQ(records.size(), host::OperationLog::kCapacity);
    EXPECT_STREQ(records.front().detail, std::to_string(kBeyond).c_str());
    EXPECT_STREQ(records.back().detail, std::to_string(host::OperationLog::kCapacity + kBeyond - 1).c_str());
}
