#include "RightsFixture.h"

TEST_F(RightsFixture, ResultsKeepTheDevicesPersonRecordsAndTheirRecordNumbers)
{
    const qint64 device = 5000000001LL; // beyond 32 bits
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    Access::Result(PersonResult(1, device, 0, task));
    Access::Result(PersonResult(1, device, 1, task));
    Access::Result(PersonResult(2, device, 0, task));
    // Added again, and an update of a row the table lost: both keep the record number.
    Access::Result(PersonResult(2, device, 0, task));
    auto update = PersonResult(3, device, 0, task, DownloadPersonResult::Update);
    Access::Result(update);
    Access::Result(PersonResult(2, device, 0, task));
    Access::Recorder().FlushDeviceRows();
    auto rows = Access::DeviceDb().execQuery("SELECT COUNT(*) FROM ACS_DEVICE_PERSION WHERE DeviceID = ?", device);
    EXPECT_EQ(rows.getIntField(0), 4);
    rows.finalize();
    Ambrel::AcsDownDevice record;
    Engine().GetPersonRecNo(device, record);
    EXPECT_EQ(record.personRecNo.at(1), "41|41|1");
    EXPECT_EQ(record.personRecNo.at(2), "42|-1|1");
    EXPECT_EQ(record.personRecNo.at(3), "43|-1|1");
    EXPECT_EQ(Access::ResultDevices().count(device), 1u);

    // A whole-device clear of faces removes every face row and nothing else.
    auto clear = PersonResult(0, device, 3, task, DownloadPersonResult::Delete);
    Access::Result(clear);
    auto faces = Access::DeviceDb().execQuery("SELECT COUNT(*) FROM ACS_DEVICE_PERSION WHERE MsgType = 1");
    EXPECT_EQ(faces.getIntField(0), 0);
    faces.finalize();
    // A failed deletion deletes nothing; a later success keeps the failure.
    Access::Result(PersonResult(2, device, 5, task, DownloadPersonResult::Delete));
    Access::Result(PersonResult(2, device, 0, task, DownloadPersonResult::Delete));
    EXPECT_EQ(Access::PersonResults().at(2).at(device), 5);
}

TEST_F(RightsFixture, EveryFailureCodeAddsALineEvenForAnUnknownDevice)
{
    const qint64 known = AddController("Known");
    AddPerson(1, "Ann");
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    Access::Result(PersonResult(1, known, 6, task));
    Access::Result(PersonResult(1, 777, 40, task));
    Access::Result(PersonResult(1, known, 11, task, DownloadPersonResult::Update));
    Access::Result(PersonResult(1, known, 3, 9999)); // no such task: nothing
    EXPECT_EQ(Access::Task(task)->FailDescribe,
              "Known:(Ann)\r\n777:Send data failure(Ann)\r\nKnown:face photo id invalid(Ann)\r\n");
    EXPECT_EQ(Access::PersonResults().at(1).at(777), 40);
}

TEST_F(RightsFixture, SmartLockResultsAreKeptPerSerialNumber)
{
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    int refreshes = 0;
    QObject::connect(
        &Engine(), &Ambrel::RightManagerAnalyse::SignalRefreshSmartLockPersonInfo, &m_context, [&] { ++refreshes; },
        Qt::DirectConnection);
    auto result = PersonResult(1, 9, 0, task);
    result.serialNumber = "SN'1";
    Access::Result(result);
    result.resultCode = 7;
    Access::Result(result);
    auto rows = Access::DeviceDb().execQuery("SELECT SN, Status FROM SMARTLOCK_DEVICE_PERSION");
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.getStringField(0), "SN'1");
    EXPECT_EQ(rows.getIntField(1), 2);
    rows.nextRow();
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(refreshes, 2);
}
