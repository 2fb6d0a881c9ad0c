#include "Common/qcommon.h"
#include "System/SystemFixture.h"
#include "support/Wait.h"

namespace {

class ExtractionMissionTest : public SystemFixture
{
protected:
    ExtractionMissionTest()
    {
        System().SetSchedulerClock([this] { return QDateTime({2026, 3, 10}, {7, 59, 59}).addSecs(m_elapsed); });
        ULVOModel::_PERSON anna;
        anna.strCode = "U1";
        anna.strCardNo = "CARD0001";
        m_host.Persons().AddPerson(anna);
    }
    ~ExtractionMissionTest() override { QSystem::DelInstance(); }

    qint64 AddDevice(int type)
    {
        host::Device device{"Device", type};
        device.AddChannels(UnitType::Door, 1, "Door");
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return id;
    }

    void AddSwipes(qint64 deviceId, const QDateTime& first, int count)
    {
        std::vector<ULVOLogic::tagAccessCardRec> records;
        for (int i = 0; i < count; ++i) {
            ULVOLogic::tagAccessCardRec record;
            record.cardNo = "CARD0001";
            record.time =
                first.addSecs(60 * i).toMSecsSinceEpoch() - qint64(QCommon::GetDeviceUTCTime(deviceId)) * 1000;
            record.success = true;
            records.push_back(record);
        }
        m_host.Logic().AccessRecords().AddRecords(deviceId, records);
    }

    std::atomic<int> m_elapsed{0};
};

TEST_F(ExtractionMissionTest, TimedMissionStoresTheRowsOfAControllerATerminalAndARecorder)
{
    const qint64 door = AddDevice(DeviceType::AccessController);
    const qint64 clock = AddDevice(DeviceType::AttendanceTerminal);
    host::Device recorder{"Recorder", DeviceType::NetworkRecorder};
    recorder.faceRecognition = true;
    const qint64 recorderId = m_host.Devices().Add(recorder);
    m_host.Devices().Flush();
    std::vector<host::IntelligentModule::FaceRecord> faces(4);
    for (int i = 0; i < 4; ++i) {
        faces[i].info.time = {2026, 3, 9, 20, i, 0};
        faces[i].info.valid = 1;
        faces[i].info.userId[0] = 'U';
        faces[i].info.userId[1] = '1';
    }
    m_host.Sdk().Intelligent().AddFaceRecords(recorderId, faces);
    m_host.Logic().AccessRecords().SetAttendancePoints({{door, 0}, {recorderId, 0}});
    AddSwipes(door, QDateTime({2026, 3, 9}, {12, 0}), 12);
    AddSwipes(clock, QDateTime({2026, 3, 10}, {7, 0}), 7);
    AddSwipes(clock, QDateTime({2026, 3, 10}, {9, 0}), 3); // after the mission's window

    Values().m_bAttTimeExtract = Values().m_bACSTimeExtract = true;
    System().WriteNorConfig();
    m_elapsed = 1;

    host::AccessRecordStore& store = m_host.Logic().AccessRecords();
    ASSERT_TRUE(WaitUntil([&] { return store.AttendanceRows().size() == 23 && store.AccessRows().size() == 23; }));
    EXPECT_TRUE(WaitUntil([&] { return m_host.Logic().QueriesStopped() == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return m_host.Sdk().Intelligent().OpenFinds() == 0; }));
}

} // namespace
