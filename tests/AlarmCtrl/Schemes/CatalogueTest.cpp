/*
 * Checks the static functions that sort alarm types by module and turn an alarm's source string
 * into names. Each test walks a table of cases and prints the failing row, so a new case is one
 * more line. The naming tests first register devices with the host, because a source holds only
 * numbers and the names come from the device records.
 */
#include "AlarmCtrl/Schemes/AlarmInfo.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/ModuleManager.h"
#include "System/qsystem.h"
#include "support/Files.h"
#include "support/HostFixture.h"

namespace {

using Catalogue = AlarmSchemeCommon;
using AlarmCatalogue = HostFixture;

TEST_F(AlarmCatalogue, TypesBelongToTheirModules)
{
    const struct
    {
        // The modules overlap: 2 and 24 belong to both alarm and access. 101 and 198 are access
        // types, while their neighbours 100 and 199 belong to nothing.
        int type;
        bool alarm, access, channel;
    } cases[] = {{2, true, true, false},     {21, true, false, true},   {24, true, true, false},
                 {26, false, true, false},   {32, true, false, false},  {40, true, false, true},
                 {100, false, false, false}, {101, false, true, false}, {198, false, true, false},
                 {199, false, false, false}, {4001, true, false, true}, {1003, false, false, false}};
    for (const auto& [type, alarm, access, channel] : cases) {
        EXPECT_EQ(Catalogue::IsTypeBelongAlarmModule(type), alarm) << type;
        EXPECT_EQ(Catalogue::IsTypeBelongACSModule(type), access) << type;
        EXPECT_EQ(Catalogue::IsChannelAlarm(type), channel) << type;
    }
}

TEST_F(AlarmCatalogue, TheLanguageChangesOnlyTheOrderOfIntelligentTypes)
{
    // A reference into the live settings, so each assignment below takes effect at the next call
    // of IVSAlarm.
    QString& language = QSystem::GetInstance()->m_stProductSettings.m_strLanguageCode;
    language = "en";
    const QList<int> english = Catalogue::IVSAlarm();
    language = "zh_cn";
    const QList<int> chinese = Catalogue::IVSAlarm();
    EXPECT_EQ(english[8], 579);
    EXPECT_EQ(chinese[8], 307);
    // Given both ends of both lists, this also fails if one language has more types than the
    // other.
    EXPECT_TRUE(std::is_permutation(english.begin(), english.end(), chinese.begin(), chinese.end()));
}

TEST_F(AlarmCatalogue, AnyChangeButTheLayoutMakesASchemeConfigured)
{
    // One change per entry. Clearing day 6 counts as a change because a default day has a window.
    void (*const changes[])(AlarmInfo&) = {
        [](AlarmInfo& s) { s.bOpen = true; },
        [](AlarmInfo& s) { s.bOnlySave = true; },
        [](AlarmInfo& s) { s.bAttachPic = false; },
        [](AlarmInfo& s) { s.tNotify.Time = 21; },
        [](AlarmInfo& s) { s.tVideoLink.mapWndVideo[0] = {}; },
        [](AlarmInfo& s) { s.listAlarmOut.append(AlarmOutInfo()); },
        [](AlarmInfo& s) { s.listDoor.emplace_back(); },
        [](AlarmInfo& s) { s.listDefenceTime[6].clear(); },
        [](AlarmInfo& s) { s.listDefenceTime[3][0].second = 86398; },
    };
    for (const auto& change : changes) {
        // A fresh scheme for each change, so that an earlier change cannot hide one that goes
        // unnoticed.
        AlarmInfo scheme;
        // The layout is set before the first check, which must still find the scheme default.
        scheme.tVideoLink.tSplitInfo.count = 4;
        EXPECT_TRUE(Catalogue::IsAlarmInfoDefault(&scheme));
        change(scheme);
        // The loop variable refers to the array element itself, so the subtraction prints its
        // index, counted from 0.
        EXPECT_FALSE(Catalogue::IsAlarmInfoDefault(&scheme)) << &change - changes;
    }
    EXPECT_FALSE(Catalogue::IsAlarmInfoDefault(nullptr));
}

TEST_F(AlarmCatalogue, ASourceIsNamedOrSaysWhyNotAndItsDeviceIsReleased)
{
    host::DeviceManager& devices = m_host.Devices();
    devices.Add(host::Device{"Rack", DeviceType::NetworkRecorder, 1}.AddChannels(UnitType::Video, 2));
    devices.Add(host::Device{"Gate", DeviceType::AccessController, 2}.AddChannels(UnitType::Door, 1, "Door"));
    devices.Add(host::Device{"Dark", DeviceType::Camera, 3, 0, false});
    devices.AddEmap({9, "Yard"});
    const struct
    {
        // The first field is the device or map and the last the channel, counted from 0: "1$1$0$1"
        // is Rack's Channel 2. Mode 0 names the device alone, 1 adds the channel, and -2 looks
        // among the maps, where 1 is unknown although a device has that id. Gate's door is found
        // although the call passes UnitType::Video.
        const char* source;
        int mode;
        const char* name;
        int result;
    } cases[] = {
        {"1$1$0$1", 1, "Rack-Channel 2", 0},  {"1$1$0$1", 0, "Rack", 0},          {"2$1$0$0", 1, "Gate-Door 1", 0},
        {"1$1$0$7", 1, "Unknown Device", -1}, {"1$1$0", 1, "Unknown Device", -1}, {"8$1$0$0", 1, "Unknown Device", -1},
        {"3$1$0$0", 1, "Device Offline", -2}, {"9$0$0$0", -2, "Yard", 0},         {"1$0$0$0", -2, "Unknown Emap", -1},
    };
    for (const auto& [source, mode, name, expected] : cases) {
        // No case expects 1, so a call that leaves the result unset fails.
        int result = 1;
        EXPECT_EQ(Catalogue::GetDevChannelName(source, UnitType::Video, mode, "-", &result), name) << source;
        EXPECT_EQ(result, expected) << source;
    }
    // A device object that was not released would still share the record.
    for (const qint64 id : {1, 2, 3})
        EXPECT_EQ(devices.Find(id).use_count(), 2) << id;
}

TEST_F(AlarmCatalogue, AnAlarmsSourceSplitsIntoNodeDeviceAndChannel)
{
    host::DeviceManager& devices = m_host.Devices();
    devices.AddOrganization({5, "Site"});
    devices.Add(host::Device{"Rack", DeviceType::NetworkRecorder, 1, 5}
                    .AddChannels(UnitType::Video, 1)
                    .AddChannels(UnitType::AlarmInput, 1, "Input"));
    devices.Add(host::Device{"Panel", DeviceType::AlarmHost, 2}.AddChannels(UnitType::AlarmInput, 1, "Zone"));
    devices.Add(host::Device{"Dome", DeviceType::Camera, 3}.AddChannels(UnitType::Video, 1, "Lens"));
    // The last field is 1001, 1002 and 1003 for the first three channels in the order added above,
    // but 0 for the camera's lens. Type 28 drops Rack's video channel and keeps Panel's zone. A
    // unit that the camera lacks empties only the channel, while a fifth field or an unknown
    // device empties all three parts.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"1$1$0$1001", 3, "Site|Rack|Channel 1"},
        {"1$3$0$1002", 2, "Site|Rack|Input 1"},
        {"1$1$0$1001", 28, "Site|Rack|"},
        {"2$3$0$1003", 28, "|Panel|Zone 1"},
        {"3$1$0$0", 3, "|Dome|Lens 1"},
        {"3$3$0$0", 3, "|Dome|"},
        {"3$1$0$0$0", 3, "||"},
        {"8$1$0$0", 3, "||"},
    };
    for (const auto& [source, type, names] : cases)
        EXPECT_EQ(QStringList(Catalogue::ParseStrId(source, type)).join('|'), names) << source;
}

} // namespace
