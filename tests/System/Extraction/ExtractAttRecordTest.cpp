#include "System/Extraction/ExtractAttRecord.h"
#include "Common/qcommon.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr const char* kFormat = "yyyy-MM-dd hh:mm:ss";

class ExtractAttRecordTest : public HostFixture
{
protected:
    ExtractAttRecordTest()
    {
        m_extractor.InitPtrInterfaceManager(nullptr);
        QObject::connect(&m_extractor, &Ambrel::ExtractAttRecord::sgnExtractTextNotify,
                         [this](const QString& text) { m_texts << text; });
        QObject::connect(&m_extractor, &Ambrel::ExtractAttRecord::sgnExtractFinish, [this] { ++m_finishes; });

        ULVOModel::_PERSON anna;
        anna.strCode = "U1";
        anna.strName = "Anna";
        anna.strCardNo = "CARD0001";
        m_anna = m_host.Persons().AddPerson(anna);
        ULVOModel::_PERSON bert;
        bert.strCode = "U2";
        bert.strName = "Bert";
        bert.strUserId = "P2";
        bert.strCardNo = "BLOCK002";
        bert.nCardType = 4; // on the block list
        m_bert = m_host.Persons().AddPerson(bert);
    }

    qint64 AddDevice(const char* name, int type, bool online = true)
    {
        host::Device device{name, type};
        device.online = online;
        device.address = "10.0.0." + std::to_string(++m_next);
        device.AddChannels(UnitType::Door, 2, "Door");
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return id;
    }

    /// A record at a local instant, as the device keeps it: without the client's offset from UTC.
    ULVOLogic::tagAccessCardRec Swipe(qint64 deviceId, const QDateTime& when, const char* card, const char* user = "")
    {
        ULVOLogic::tagAccessCardRec record;
        record.cardNo = card;
        record.userId = user;
        record.door = 1;
        record.time = when.toMSecsSinceEpoch() - qint64(QCommon::GetDeviceUTCTime(deviceId)) * 1000;
        record.success = true;
        record.openMethod = 3;
        record.readerId = 1;
        return record;
    }

    std::vector<ULVOLogic::tagAccessCardRec> Swipes(qint64 deviceId, const QDateTime& first, int count)
    {
        std::vector<ULVOLogic::tagAccessCardRec> records;
        for (int i = 0; i < count; ++i)
            records.push_back(Swipe(deviceId, first.addSecs(60 * i), "CARD0001"));
        return records;
    }

    int Start(Ambrel::ExtractRecordType type, const QDateTime& begin, const QDateTime& end)
    {
        QString from = begin.toString(kFormat);
        QString to = end.toString(kFormat);
        m_extractor.SetExtractRecordType(type);
        return m_extractor.StartExtractRecord(from, to);
    }

    [[nodiscard]] bool WaitForEnd()
    {
        return WaitUntil([&] { return !m_extractor.ExtractRuning(); }) && WaitUntil([&] { return m_finishes > 0; });
    }

    host::AccessRecordStore& Store() { return m_host.Logic().AccessRecords(); }

    /// An access controller whose sub-controllers keep their logs offline.
    qint64 AddCentralController(std::vector<ULVOModel::AcsSubControlInfo> subControls)
    {
        const qint64 id = AddDevice("Hall", DeviceType::AccessController);
        ULVOModel::AcsDeviceTraits traits;
        traits.inExpandList = true;
        traits.subControls = std::move(subControls);
        m_host.AcsTree().SetTraits(id, traits);
        return id;
    }

    /// Lets each sub-controller sync wait while `gate` is held; `asked` tells that one began.
    void HoldSyncs(std::mutex& gate, std::atomic<bool>& asked)
    {
        m_host.AcsTree().SetSubControlLogSync([this, &gate, &asked](qint64 deviceId, int subIndex) {
            asked = true;
            const std::lock_guard wait(gate);
            return Store().SyncSubControl(deviceId, subIndex);
        });
    }

    Ambrel::ExtractAttRecord m_extractor;
    QStringList m_texts;
    int m_finishes = 0;
    quint32 m_anna = 0;
    quint32 m_bert = 0;
    std::vector<qint64> m_ids;
    int m_next = 0;
    const QDateTime m_now = QDateTime::currentDateTime();
};

TEST_F(ExtractAttRecordTest, TimedRunStoresAttendanceAndAccessRowsOfEveryDeviceAndFinishesOnce)
{
    const qint64 door = AddDevice("Door", DeviceType::AccessController);
    const qint64 clock = AddDevice("Clock", DeviceType::AttendanceTerminal);
    Store().SetAttendancePoints({{door, 1}});
    Store().AddRecords(door, Swipes(door, m_now.addSecs(-3600), 20));
    Store().AddRecords(clock, Swipes(clock, m_now.addSecs(-7200), 5));
    // After the window's end, and by nobody the client knows.
    Store().AddRecords(clock,
                       {Swipe(clock, m_now.addSecs(600), "CARD0001"), Swipe(clock, m_now.addSecs(-60), "99999999")});

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Both, m_now.addDays(-1), m_now), 0);
    EXPECT_TRUE(m_extractor.ExtractRuning());
    ASSERT_TRUE(WaitForEnd());
    QTest::qWait(50);

    EXPECT_EQ(m_finishes, 1);
    const auto attendance = Store().AttendanceRows();
    ASSERT_EQ(attendance.size(), 25u);
    for (const auto& row : attendance)
        EXPECT_EQ(row.personId, m_anna);
    EXPECT_GT(attendance.front().doorUniqueId, 0);
    const auto access = Store().AccessRows();
    ASSERT_EQ(access.size(), 26u); // the stranger's swipe is an access record all the same
    EXPECT_EQ(access.front().alarmType, 108);
    EXPECT_EQ(access.front().direction, 1);
    EXPECT_TRUE(m_texts.contains("10.0.0.1:\nHad extracted attendance rec 20"));
    EXPECT_TRUE(m_texts.contains("10.0.0.2:\nHad extracted attendance rec 6"));
}

TEST_F(ExtractAttRecordTest, BlocklistedPersonAndCardPasswordOpeningAreRecognised)
{
    const qint64 door = AddDevice("Door", DeviceType::AccessController);
    auto blocked = Swipe(door, m_now.addSecs(-100), "", "U2");
    auto byHex = Swipe(door, m_now.addSecs(-50), "1A");
    byHex.openMethod = 2;
    // Read as "%llx" reads it: the leading digits count, the rest does not.
    auto byHexWithTail = Swipe(door, m_now.addSecs(-40), "1a-x");
    byHexWithTail.openMethod = 2;
    auto notHex = Swipe(door, m_now.addSecs(-30), "zz");
    notHex.openMethod = 2;
    Store().AddRecords(door, {blocked, byHex, byHexWithTail, notHex});
    ULVOModel::_PERSON carl;
    carl.strCode = "26";
    carl.strName = "Carl";
    carl.strUserId = "P26";
    carl.strCardNo = "CARD0026";
    m_host.Persons().AddPerson(carl);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_AccessControl, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    const auto access = Store().AccessRows();
    ASSERT_EQ(access.size(), 4u);
    EXPECT_EQ(access[0].alarmType, 119);
    EXPECT_EQ(access[1].alarmType, 107);
    // Too short to be a card, so user 26 is looked up and the person's own card shown.
    EXPECT_EQ(access[1].cardNo, "CARD0026");
    EXPECT_EQ(access[2].cardNo, "CARD0026");
    EXPECT_EQ(access[3].cardNo, "");
}

TEST_F(ExtractAttRecordTest, StartsThatCannotRunSayWhy)
{
    const struct
    {
        Ambrel::ExtractRecordType type;
        int dayOffset;
        const char* text;
    } cases[] = {
        {Ambrel::ExtractRecord_Attendance, 0, "Begin time can't exceed end time!"},
        {Ambrel::ExtractRecord_Attendance, -1, "There is no attendance point"},
        {Ambrel::ExtractRecord_AccessControl, -1, "There is no QRND or Intelligent Device"},
        {Ambrel::ExtractRecord_Both, -1, "There is no QRND,VELK or Intelligent Device"},
    };
    for (const auto& c : cases) {
        m_texts.clear();
        EXPECT_EQ(Start(c.type, m_now.addDays(c.dayOffset), m_now), -1) << c.text;
        EXPECT_EQ(m_texts, QStringList{c.text});
    }

    AddDevice("Clock", DeviceType::AttendanceTerminal, false);
    m_texts.clear();
    EXPECT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), -1);
    EXPECT_EQ(m_texts, QStringList{"There is no online attendance point"});

    QString bad = "yesterday";
    QString end = m_now.toString(kFormat);
    EXPECT_EQ(m_extractor.StartExtractRecord(bad, end), -1);
    EXPECT_FALSE(m_extractor.ExtractRuning());
}

TEST_F(ExtractAttRecordTest, RefusedQueryEndsItsDeviceAndTheOthersGoOn)
{
    const qint64 refusing = AddDevice("Refusing", DeviceType::AccessController);
    const qint64 door = AddDevice("Door", DeviceType::AccessController);
    Store().SetBehaviour(refusing, {8, true, -1});
    Store().AddRecords(door, Swipes(door, m_now.addSecs(-600), 3));

    ASSERT_EQ(Start(Ambrel::ExtractRecord_AccessControl, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Store().AccessRows().size(), 3u);
    EXPECT_TRUE(m_texts.contains("Refusing Failed to get Data!"));
    EXPECT_EQ(m_finishes, 1);
}

TEST_F(ExtractAttRecordTest, AutomaticRunThatFailsKeepsItsGapForTheNextWithoutDuplicates)
{
    const qint64 clock = AddDevice("Clock", DeviceType::AttendanceTerminal);
    Store().AddRecords(clock, Swipes(clock, m_now.addSecs(-3000), 30));
    Store().SetBehaviour(clock, {8, false, 2}); // two batches arrive, then the device fails
    Store().SetLastExtractTime(clock, m_now.addSecs(-4000).toSecsSinceEpoch());

    QString begin = m_now.addDays(-1).toString(kFormat);
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {clock}), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Store().AttendanceRows().size(), 16u);
    EXPECT_EQ(Store().LastExtractTime(clock), m_now.addSecs(-4000).toSecsSinceEpoch());
    EXPECT_TRUE(m_texts.contains("Clock Failed to get Data!"));

    Store().SetBehaviour(clock, {});
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {clock}), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 2; }));
    EXPECT_EQ(Store().AttendanceRows().size(), 30u);
    EXPECT_GE(Store().LastExtractTime(clock), m_now.toSecsSinceEpoch());
}

TEST_F(ExtractAttRecordTest, FailedWriteCountsAsAFailedDevice)
{
    const qint64 clock = AddDevice("Clock", DeviceType::AttendanceTerminal);
    Store().AddRecords(clock, Swipes(clock, m_now.addSecs(-300), 3));
    Store().SetWritesFail(true);

    QString begin = m_now.addDays(-1).toString(kFormat);
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {clock}), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Store().LastExtractTime(clock), 0);
    EXPECT_FALSE(m_texts.join("\n").contains("Had extracted"));
}

TEST_F(ExtractAttRecordTest, SubControllerLogsComeInBeforeTheirControllerIsReadAndAFailureKeepsTheGap)
{
    const qint64 hall = AddCentralController({{1, "Annex"}, {2, "Garage"}});
    Store().AddRecords(hall, Swipes(hall, m_now.addSecs(-900), 4));
    Store().AddSubControlRecords(hall, 1, Swipes(hall, m_now.addSecs(-2000), 3));
    Store().AddSubControlRecords(hall, 2, Swipes(hall, m_now.addSecs(-3000), 2));
    Store().SetSubControlReachable(hall, 2, false);
    const qint64 before = m_now.addSecs(-4000).toSecsSinceEpoch();
    Store().SetLastExtractTime(hall, before);

    m_extractor.SetExtractRecordType(Ambrel::ExtractRecord_AccessControl);
    QString begin = m_now.addDays(-1).toString(kFormat);
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {hall}), 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Store().AccessRows().size(), 7u);
    EXPECT_TRUE(m_texts.contains("Hall-Garage sync offline log failed.")) << m_texts.join('|').toStdString();
    EXPECT_FALSE(m_texts.contains("Hall-Annex sync offline log failed."));
    EXPECT_EQ(Store().LastExtractTime(hall), before) << "the garage's records still lie in the gap";

    Store().SetSubControlReachable(hall, 2, true);
    m_texts.clear();
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {hall}), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 2; }));
    EXPECT_EQ(Store().AccessRows().size(), 9u);
    EXPECT_FALSE(m_texts.join('|').contains("sync offline log failed"));
    EXPECT_GE(Store().LastExtractTime(hall), m_now.toSecsSinceEpoch());
}

TEST_F(ExtractAttRecordTest, SyncThatEndsAfterAStopStartsNothing)
{
    AddCentralController({{1, "Annex"}});
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> asked{false};
    HoldSyncs(gate, asked);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_AccessControl, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitUntil([&] { return asked.load(); }));
    EXPECT_TRUE(m_extractor.ExtractRuning()) << "a device whose sub-controllers are syncing is still running";
    EXPECT_EQ(m_host.Logic().QueriesStarted(), 0);
    std::atomic<int> finished{0};
    QObject::connect(&m_host.AcsTree(), &ULVOModel::ACSTreeModelExpand::SignalSyncSubOfflineLogFinshed,
                     [&](int64_t) { ++finished; });
    m_extractor.StopExtractRecord();
    held.unlock();
    ASSERT_TRUE(WaitUntil([&] { return finished == 1; }));
    QTest::qWait(20); // lets the extractor's queued copy of the signal arrive
    EXPECT_FALSE(m_extractor.ExtractRuning());
    EXPECT_EQ(m_host.Logic().QueriesStarted(), 0);
    m_host.AcsTree().SetSubControlLogSync(nullptr);
}

TEST_F(ExtractAttRecordTest, AStartDuringAnEarlierSyncWaitsForItAndKeepsTheSpan)
{
    const qint64 hall = AddCentralController({{1, "Annex"}});
    Store().AddRecords(hall, Swipes(hall, m_now.addSecs(-900), 2));
    Store().AddSubControlRecords(hall, 1, Swipes(hall, m_now.addSecs(-2000), 3));
    const qint64 before = m_now.addSecs(-4000).toSecsSinceEpoch();
    Store().SetLastExtractTime(hall, before);
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> asked{false};
    HoldSyncs(gate, asked);

    m_extractor.SetExtractRecordType(Ambrel::ExtractRecord_AccessControl);
    QString begin = m_now.addDays(-1).toString(kFormat);
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {hall}), 0);
    ASSERT_TRUE(WaitUntil([&] { return asked.load(); }));
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, {hall}), 0);
    EXPECT_EQ(m_host.Logic().QueriesStarted(), 0) << "the controller is not read while its logs are moving";
    held.unlock();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(m_host.Logic().QueriesStarted(), 1);
    EXPECT_EQ(Store().AccessRows().size(), 5u);
    EXPECT_EQ(Store().LastExtractTime(hall), before);
    m_host.AcsTree().SetSubControlLogSync(nullptr);
}

TEST_F(ExtractAttRecordTest, NewStartStopsTheRunningQueriesFirst)
{
    const qint64 clock = AddDevice("Clock", DeviceType::AttendanceTerminal);
    Store().AddRecords(clock, Swipes(clock, m_now.addSecs(-6000), 90));
    Store().SetBehaviour(clock, {1, false, -1});

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), 0);
    ASSERT_EQ(Start(Ambrel::ExtractRecord_Both, m_now.addDays(-1), m_now), 0);
    EXPECT_GE(m_host.Logic().QueriesStopped(), 1);
    ASSERT_TRUE(WaitForEnd());
    QTest::qWait(50);
    EXPECT_EQ(Store().AttendanceRows().size(), 90u);
    // Only the second start's batches are converted to access rows, each once.
    EXPECT_EQ(Store().AccessRows().size(), 90u);
}

TEST_F(ExtractAttRecordTest, ManualInsertKeepsAttendanceRowsForTheCaller)
{
    const qint64 clock = AddDevice("Clock", DeviceType::AttendanceTerminal);
    Store().AddRecords(clock, Swipes(clock, m_now.addSecs(-300), 4));
    m_extractor.SetManualInsertEnable(true);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    std::vector<ULVOLogic::tagAccessAttendanceData> kept;
    m_extractor.GetExtractDataVec(kept);
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_TRUE(Store().AttendanceRows().empty());
    m_extractor.ExtractDataInsertDB();
    EXPECT_EQ(Store().AttendanceRows().size(), 4u);
}

} // namespace

namespace {

class FaceAttendanceTest : public ExtractAttRecordTest
{
protected:
    qint64 AddRecorder(const char* name, int faces, int invalidEvery = 0)
    {
        host::Device device{name, DeviceType::NetworkRecorder};
        device.faceRecognition = true;
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        std::vector<host::IntelligentModule::FaceRecord> records;
        for (int i = 0; i < faces; ++i) {
            host::IntelligentModule::FaceRecord record;
            const QDateTime when = m_now.addSecs(-3600 + 30 * i);
            record.info.time = {when.date().year(), when.date().month(),  when.date().day(),
                                when.time().hour(), when.time().minute(), when.time().second()};
            record.info.valid = invalidEvery && i % invalidEvery == 0 ? 0 : 1;
            std::strncpy(record.info.userId, "U1", sizeof record.info.userId);
            record.picturePath = "/faces/" + std::to_string(i) + ".jpg";
            records.push_back(record);
        }
        Intelligent().AddFaceRecords(id, records);
        return id;
    }

    host::IntelligentModule& Intelligent() { return m_host.Sdk().Intelligent(); }
};

TEST_F(FaceAttendanceTest, RecognisedFacesBecomeAttendanceRowsPageByPageAndTheFindCloses)
{
    const qint64 recorder = AddRecorder("Recorder", 45, 15);
    Store().SetAttendancePoints({{recorder, 0}});
    m_extractor.InitPtrInterfaceManager(nullptr); // a second registration must not double what is heard
    m_extractor.SetManualInsertEnable(true);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    QTest::qWait(50);
    std::vector<ULVOLogic::tagAccessAttendanceData> kept;
    m_extractor.GetExtractDataVec(kept);
    EXPECT_EQ(kept.size(), 42u);
    EXPECT_EQ(Intelligent().PageStarts(), (std::vector<int>{0, 20, 40}));
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
    EXPECT_EQ(m_finishes, 1);
    // The face find's condition is the intelligent extractor's, but for its similarity range.
    const QByteArray condition = Intelligent().LastCondition(JorvSdk::FindType::FaceRecognition);
    ASSERT_EQ(condition.size(), 15504);
    const auto at = [&condition](int offset) {
        qint32 value = 0;
        std::memcpy(&value, condition.constData() + offset, sizeof value);
        return value;
    };
    EXPECT_EQ(at(0), 15504);
    EXPECT_EQ(at(2568), -1);
    EXPECT_EQ(at(13448), 200);
    EXPECT_EQ(at(15492), 80);
    EXPECT_EQ(at(15496), 100);
    EXPECT_EQ(at(15500), 1);
    EXPECT_TRUE(m_texts.contains("Recorder:\nHad extracted attendance rec 42"));
}

// A module that sends a find's open message twice must not get a second run of pages over it, which would count and
// convert every face twice.
TEST_F(FaceAttendanceTest, ARepeatedOpenMessageReadsTheFindOnce)
{
    struct Repeater
    {
        host::IntelligentModule* module = nullptr;
        std::set<qint64> repeated; ///< Only the module's thread touches it.

        static int Callback(int, JorvSdk::JORVSDKCBMessage* message, void* user)
        {
            auto* self = static_cast<Repeater*>(user);
            if (message->type != JorvSdk::MessageType::StartFindFaceFile)
                return 0;
            const auto& opened = *static_cast<const JorvSdk::StartFindFaceFileMsg*>(message);
            if (self->repeated.insert(opened.findHandle).second)
                self->module->PostMessage(opened);
            return 0;
        }
    } repeater{&Intelligent(), {}};
    const qint64 recorder = AddRecorder("Recorder", 45);
    Store().SetAttendancePoints({{recorder, 0}});
    m_extractor.SetManualInsertEnable(true);
    Intelligent().AddMessageCallback(&Repeater::Callback, &repeater);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    Intelligent().Flush();
    QTest::qWait(50);
    Intelligent().RemoveMessageCallback(&Repeater::Callback, &repeater);
    EXPECT_EQ(repeater.repeated.size(), 1u) << "the open message was sent again";
    std::vector<ULVOLogic::tagAccessAttendanceData> kept;
    m_extractor.GetExtractDataVec(kept);
    EXPECT_EQ(kept.size(), 45u);
    EXPECT_EQ(Intelligent().PageStarts(), (std::vector<int>{0, 20, 40}));
    EXPECT_TRUE(m_texts.contains("Recorder:\nHad extracted attendance rec 45"));
}

TEST_F(FaceAttendanceTest, TwoExtractorsOnOneModuleEachTakeOnlyTheirOwnPages)
{
    const qint64 first = AddRecorder("First", 25);
    const qint64 second = AddRecorder("Second", 33);
    Store().SetAttendancePoints({{first, 0}, {second, 0}});
    Ambrel::ExtractAttRecord other;
    other.InitPtrInterfaceManager(nullptr);
    m_extractor.SetManualInsertEnable(true);
    other.SetManualInsertEnable(true);

    QString begin = m_now.addDays(-1).toString(kFormat);
    QString end = m_now.toString(kFormat);
    ASSERT_EQ(m_extractor.StartExtractRecordByDevID(begin, end, first), 0);
    ASSERT_EQ(other.StartExtractRecordByDevID(begin, end, second), 0);
    ASSERT_TRUE(WaitUntil([&] { return !m_extractor.ExtractRuning() && !other.ExtractRuning(); }));
    QTest::qWait(50);
    std::vector<ULVOLogic::tagAccessAttendanceData> mine, theirs;
    m_extractor.GetExtractDataVec(mine);
    other.GetExtractDataVec(theirs);
    EXPECT_EQ(mine.size(), 25u);
    EXPECT_EQ(theirs.size(), 33u);
    for (const auto& row : mine)
        EXPECT_EQ(row.deviceId, first);
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
}

TEST_F(FaceAttendanceTest, FailedFindOrPageEndsTheDeviceWithAFailureText)
{
    const qint64 refusing = AddRecorder("Refusing", 5);
    const qint64 failing = AddRecorder("Failing", 30);
    Store().SetAttendancePoints({{refusing, 0}, {failing, 0}});
    Intelligent().SetFaceBehaviour(refusing, {true, -1});
    Intelligent().SetFaceBehaviour(failing, {false, 1});

    ASSERT_EQ(Start(Ambrel::ExtractRecord_Attendance, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    QTest::qWait(50);
    EXPECT_TRUE(m_texts.contains("Refusing Failed to get Data!"));
    EXPECT_TRUE(m_texts.contains("Failing Failed to get Data!"));
    // Each face find tells how far it came, after its failure.
    EXPECT_GT(m_texts.indexOf("Refusing:\nHad extracted attendance rec 0"),
              m_texts.indexOf("Refusing Failed to get Data!"));
    EXPECT_GT(m_texts.indexOf("Failing:\nHad extracted attendance rec 20"),
              m_texts.indexOf("Failing Failed to get Data!"));
    EXPECT_EQ(Store().AttendanceRows().size(), 20u); // the first page stays
    EXPECT_EQ(Intelligent().OpenFinds(), 0);
    EXPECT_EQ(m_finishes, 1);
}

namespace {

/// Stops the logic module's thread after the first batch of records, once the extractor has had it, until released.
class ParkAfterFirstBatch : public ULVOLogic::IULVOLogicObserver
{
public:
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override
    {
        std::unique_lock lock(m_mutex);
        if (event->type != ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_RECORDS || m_parked)
            return 0;
        m_parked = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
        return 0;
    }
    /// Waits until the thread stops here, then lets it go on.
    bool Release()
    {
        std::unique_lock lock(m_mutex);
        const bool parked = m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_parked; });
        m_released = true;
        m_changed.notify_all();
        return parked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_parked = false;
    bool m_released = false;
};

} // namespace

// The logic module's thread counts card batches and the extractor's thread counts face pages into the same counters;
// a face page that holds their lock to raise the progress keeps a card batch from counting meanwhile.
TEST_F(FaceAttendanceTest, ACardBatchWaitsForTheCountersThatAFacePageHolds)
{
    const qint64 controller = AddDevice("Gate", DeviceType::AccessController);
    Store().AddRecords(controller, Swipes(controller, m_now.addSecs(-3000), 4));
    Store().SetBehaviour(controller, {1});
    AddRecorder("Recorder", 5);
    ParkAfterFirstBatch park;
    m_host.Logic().AddObserver(&park);

    const QThread* extractorThread = QThread::currentThread();
    std::atomic<bool> cardBatchCounted = false;
    bool held = false;
    bool parked = false;
    bool countedWhileHeld = false;
    QObject::connect(
        &m_extractor, &Ambrel::ExtractAttRecord::SignalDrawCardRec, &m_extractor,
        [&](QVector<AttendanceCardRec_t>) {
            if (QThread::currentThread() != extractorThread)
                cardBatchCounted = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        &m_extractor, &Ambrel::ExtractAttRecord::sgnRefreshProgressBar, &m_extractor,
        [&](int) {
            if (QThread::currentThread() != extractorThread || held)
                return;
            held = true;
            parked = park.Release();
            cardBatchCounted = false;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (!cardBatchCounted && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            countedWhileHeld = cardBatchCounted;
        },
        Qt::DirectConnection);

    ASSERT_EQ(Start(Ambrel::ExtractRecord_AccessControl, m_now.addDays(-1), m_now), 0);
    ASSERT_TRUE(WaitForEnd());
    m_host.Logic().RemoveObserver(&park);
    ASSERT_TRUE(held) << "a face page raised the progress";
    ASSERT_TRUE(parked) << "the card batches stopped after the first";
    EXPECT_FALSE(countedWhileHeld);
    EXPECT_EQ(Store().AccessRows().size(), 4u + 5u) << "every swipe and every face";
}

} // namespace
