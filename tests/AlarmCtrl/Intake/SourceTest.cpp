#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/EventCodeMemory.h"
#include "AlarmCtrl/Intake/private/ReportEvents.h"
#include "IntakeFixture.h"
#include "JorvSdk/AlarmMessages.h"
#include "host/sdk/AlarmModule.h"
#include "support/Files.h"

namespace {

using Ambrel::Intake::EventCodeMemory;

TEST(EventCodes, TheFirstCodeOfADeviceHoldsUntilALaterOneOfTheListTakesOver)
{
    EventCodeMemory memory;
    constexpr qint64 A = 1, B = 2, C = 3;
    const struct
    {
        qint64 device, type, code;
        bool passes;
    } steps[] = {
        {A, 3, 8591, true},
        {A, 3, 8450, false},
        {A, 3, 8591, true},
        {B, 3, 8450, true},
        {B, 3, 8591, false},
        {B, 3, 8591, true},
        {B, 3, 8450, false},
        {A, 7, 1, true},
        {A, 7, 2, true},
        {B, 12, 12647, true},
        {B, 12, 8579, false},
        // Codes outside the list stand level with each other, so each switch is remembered.
        {C, 3, 9001, true},
        {C, 3, 9002, false},
        {C, 3, 9002, true},
        {C, 3, 9001, false},
        {C, 3, 8450, false},
        {C, 3, 8450, true},
        {C, 3, 9001, false},
        {C, 3, 8450, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(memory.Check(step.device, step.type, step.code), step.passes)
            << step.device << " " << step.type << " " << step.code;
    memory.Forget(B);
    EXPECT_TRUE(memory.Check(B, 3, 8450));
}

class Sources : public HostFixture
{
protected:
    qint64 Add(int type, std::initializer_list<std::pair<int, int>> units)
    {
        host::Device device{"Device"};
        device.type = type;
        for (const auto& [unitType, count] : units)
            device.AddChannels(unitType, count);
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return id;
    }

    qint64 ChannelId(qint64 device, int unitType, int number)
    {
        const auto info = Ambrel::FindDevice(device);
        const auto channel = info ? Ambrel::FindChannel(*info, number, unitType) : std::nullopt;
        return channel ? channel->id : -1;
    }
};

TEST_F(Sources, ReportsAreNamedByTheClientsChannelIds)
{
    const qint64 camera = Add(DeviceType::Camera, {{UnitType::Video, 1}});
    const qint64 twin = Add(DeviceType::Camera, {{UnitType::Video, 2}});
    const qint64 recorder = Add(DeviceType::NetworkRecorder, {{UnitType::Video, 4}, {UnitType::AlarmInput, 2}});
    const qint64 panel = Add(DeviceType::AlarmHost, {{UnitType::AlarmInput, 2}});
    const qint64 doors = Add(DeviceType::AccessController, {{UnitType::Door, 2}});
    const auto id = [](qint64 device, int unit, qint64 channel) {
        return Ambrel::MakeChannelId(device, unit, 0, channel);
    };
    const struct
    {
        QString sdk;
        int type;
        QString expected;
    } cases[] = {
        {QString("%1$1$0$5").arg(camera), 3, id(camera, 1, 0)},
        {QString("%1$1$0$1").arg(twin), 3, id(twin, 1, ChannelId(twin, UnitType::Video, 1))},
        {QString("%1$1$0$9").arg(twin), 3, id(twin, 1, 0)},
        {QString("%1$1$0$2").arg(recorder), 3, id(recorder, 1, ChannelId(recorder, UnitType::Video, 2))},
        {QString("%1$1$0$9").arg(recorder), 3, QString()},
        {QString("%1$1$0").arg(recorder), 3, id(recorder, 1, 0)},
        {QString("%1$1$0").arg(recorder), 2, QString()},
        {QString("%1$3$0$1").arg(recorder), 2, id(recorder, 3, ChannelId(recorder, UnitType::AlarmInput, 1))},
        {QString("%1$3$0$7").arg(recorder), 2, QString()},
        {QString("%1$3$0$1").arg(panel), 45, id(panel, 3, 0)},
        {QString("%1$6$0$1").arg(doors), 108, id(doors, 1, ChannelId(doors, UnitType::Door, 1))},
        {"999$1$0$0", 3, QString()},
        {"", 3, "0$1$0$0"}, // callers refuse device 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ambrel::Intake::TransferChannelID(c.sdk.toUtf8(), c.type), c.expected) << qPrintable(c.sdk);
}

TEST_F(Sources, AccessControllersNameDoorsAndInputsApart)
{
    const qint64 doors = Add(DeviceType::AccessController, {{UnitType::Door, 2}, {UnitType::AlarmInput, 2}});
    const QByteArray sdk = QString("%1$6$0$1").arg(doors).toUtf8();
    EXPECT_EQ(Ambrel::Intake::TransferACSChannelID(sdk, 108),
              Ambrel::MakeChannelId(doors, 1, 0, ChannelId(doors, UnitType::Door, 1)));
    EXPECT_EQ(Ambrel::Intake::TransferACSChannelID(sdk, 2),
              Ambrel::MakeChannelId(doors, 3, 1, ChannelId(doors, UnitType::AlarmInput, 1)));
    EXPECT_EQ(Ambrel::Intake::TransferACSChannelID("garbage", 108), QString());
}

TEST_F(Sources, ASmartLockIsFoundByTheCardItKnows)
{
    host::Device lock{"Lock"};
    lock.type = DeviceType::SmartLock;
    lock.AddChannels(UnitType::Lock, 2);
    lock.channels[1].cards = {"C-77"};
    const qint64 id = m_host.Devices().Add(lock);
    m_host.Devices().Flush();
    const QByteArray sdk = QString("%1$7$0$0").arg(id).toUtf8();
    bool found = false;
    QString sdkText;
    EXPECT_EQ(Ambrel::Intake::TransferSmartLockChannelID(sdk, 145, "C-77", found, sdkText),
              Ambrel::MakeChannelId(id, 1, 0, ChannelId(id, UnitType::Lock, 1)));
    EXPECT_TRUE(found);
    EXPECT_EQ(sdkText, QString("%1$1$0$1").arg(id));
    EXPECT_EQ(Ambrel::Intake::TransferSmartLockChannelID(sdk, 24, "nobody", found, sdkText),
              QString("%1$1$0$0").arg(id));
    EXPECT_FALSE(found);
    EXPECT_EQ(sdkText, QString("%1$1$0$-1").arg(id));
}

TEST(UniqueIds, NoIdRepeatsAfterARestart)
{
    const QString file = TempPath("ids.dat");
    int last = 0;
    {
        host::AlarmModule first(file);
        for (int i = 0; i < 5000; ++i)
            last = first.GetNewUniqueId();
    }
    host::AlarmModule second(file);
    EXPECT_GT(second.GetNewUniqueId(), last);
}

using Reconnections = IntakeFixture;

TEST_F(Reconnections, OnlyAComebackAfterADisconnectionEndsTheOfflineAlarm)
{
    const QString device = QString("%1$1$0$0").arg(kCamera);
    SetScheme(device, 28);
    const auto flush = [&] {
        m_host.Devices().Flush();
        m_host.Sdk().DevManager().Flush();
        WaitForTwoDispatches();
    };
    m_host.Devices().SetOnline(kCamera, true); // first report: only noted
    flush();
    m_host.Devices().SetOnline(kCamera, true);
    flush();
    EXPECT_TRUE(m_recorder.alarms.isEmpty());
    m_host.Devices().SetOnline(kCamera, false);
    m_host.Devices().SetOnline(kCamera, true);
    // The host's device reports its going offline as the alarm; the comeback ends it.
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() == 2; }));
    m_host.Devices().SetOnline(kCamera, true);
    m_host.Sdk().Alarm().Flush();
    flush();
    ASSERT_EQ(m_recorder.alarms.size(), 2);
    const auto ended = std::find_if(m_recorder.alarms.begin(), m_recorder.alarms.end(), [](const AlarmEvent& alarm) {
        return alarm.nAlarmStat == AlarmState::Disappearing;
    });
    ASSERT_NE(ended, m_recorder.alarms.end());
    EXPECT_EQ(std::count_if(m_recorder.alarms.begin(), m_recorder.alarms.end(),
                            [](const AlarmEvent& alarm) { return alarm.nAlarmStat == AlarmState::Occurring; }),
              1);
    const AlarmEvent& event = *ended;
    EXPECT_EQ(event.typeInfo.AlarmType, 28);
    EXPECT_EQ(event.nAlarmStat, AlarmState::Disappearing);
    EXPECT_EQ(event.strSdkChannelID, device);
    EXPECT_EQ(event.typeInfo.strEventSource, device);
    EXPECT_NE(event.nUniqueID, 0);
}

} // namespace

namespace {

TEST(Remarks, SpeedAndTheMostSimilarCandidateAreReadOnlyFromWholeRecords)
{
    JorvSdk::ADSReportAlarmMsg report;
    qstrcpy(report.szRemark, "AB123");
    const qint32 speed = 80;
    report.pDetail = &speed;
    report.nDetailLen = sizeof speed;
    Ambrel::Intake::AppendSpeed(report);
    EXPECT_STREQ(report.szRemark, "AB123$80Km/h");
    report.nDetailLen = 3;
    Ambrel::Intake::AppendSpeed(report);
    EXPECT_STREQ(report.szRemark, "AB123$80Km/h");

    QByteArray faces(872 + 3 * 2664, '\0');
    const auto put = [&](int offset, const QByteArray& bytes) { faces.replace(offset, bytes.size(), bytes); };
    const qint32 count = 3;
    put(864, QByteArray(reinterpret_cast<const char*>(&count), sizeof count));
    const std::pair<const char*, int> candidates[] = {{"first", 70}, {"second", 90}, {"third", 90}};
    for (int i = 0; i < 3; ++i) {
        put(872 + i * 2664 + 20, candidates[i].first);
        put(872 + i * 2664 + 2248, QByteArray(1, char(candidates[i].second)));
    }
    report.pDetail = faces.constData();
    report.nDetailLen = faces.size();
    EXPECT_EQ(Ambrel::Intake::BestCandidateId(report), "third");
    // A count beyond the record reads only the candidates that are there.
    const qint32 wild = 1 << 30;
    put(864, QByteArray(reinterpret_cast<const char*>(&wild), sizeof wild));
    EXPECT_EQ(Ambrel::Intake::BestCandidateId(report), "third");
    report.nDetailLen = 900;
    EXPECT_EQ(Ambrel::Intake::BestCandidateId(report), "");

    memset(report.szRemark, 'x', sizeof report.szRemark);
    report.pDetail = &speed;
    report.nDetailLen = sizeof speed;
    Ambrel::Intake::AppendSpeed(report);
    EXPECT_EQ(qstrlen(report.szRemark), 255u);
}

} // namespace
