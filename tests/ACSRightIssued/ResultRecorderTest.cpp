#include "RightsFixture.h"

#include "support/Files.h"
#include "support/LogCapture.h"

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

TEST_F(RightsFixture, AnUpdateResultRewritesTheStoredRowsRightAndRecordNumber)
{
    const qint64 device = 5000000001LL;
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    // Still waiting in the batch when the update arrives.
    Access::Result(PersonResult(4, device, 0, task));
    auto update = PersonResult(4, device, 0, task, DownloadPersonResult::Update);
    update.doorRight = 6;
    update.recordNumber = 77;
    Access::Result(update);
    Access::Recorder().FlushDeviceRows();
    auto rows = Access::DeviceDb().execQuery(
        "SELECT DoorRight, DeviceRecNo, COUNT(*) FROM ACS_DEVICE_PERSION WHERE DeviceID = ? AND UserCode = 4", device);
    EXPECT_EQ(rows.getIntField(0), 6);
    EXPECT_EQ(rows.getIntField(1), 77);
    EXPECT_EQ(rows.getIntField(2), 1);
}

TEST_F(RightsFixture, PersonRecordFailuresAreLoggedAtTheirLevels)
{
    Ambrel::AcsChangePersonInfo change;
    const unsigned long task = Access::RegisterTask(change);
    kalp::DPrintLog::instance()->SetLevel(kalp::LogTrace);
    QStringList lines;
    {
        const LogCapture log;
        Access::DeviceDb().execDML("DROP TABLE ACS_DEVICE_PERSION");
        Access::DeviceDb().execDML("DROP TABLE SMARTLOCK_DEVICE_PERSION");
        Access::Result(PersonResult(1, 9, 0, task));
        Access::Recorder().FlushDeviceRows();
        Access::Result(PersonResult(1, 9, 0, task, DownloadPersonResult::Update));
        Access::Result(PersonResult(1, 9, 0, task, DownloadPersonResult::Delete));
        auto lock = PersonResult(2, 9, 0, task);
        lock.serialNumber = "SN'1";
        Access::Result(lock);
        lines = QString::fromUtf8(ReadFile(TempPath("captured.log"))).split('\n');
    }
    kalp::DPrintLog::instance()->SetLevel(kalp::LogInfo);
    const auto line = [&](const QString& text) {
        const QStringList found = lines.filter(text);
        return found.isEmpty() ? QString() : found.front();
    };
    for (const char* text :
         {"InsertPersonInfoRefDevice error", "UpdatePersonInfoRefDevice error", "DeletePersonInfoRefDevice error"})
        EXPECT_TRUE(line(text).contains(" TRACE [")) << text << ": " << line(text).toStdString();
    const QString smartLock = line("UpdateSmartLockDevicePersonRight sql = ");
    EXPECT_TRUE(smartLock.contains(" ERROR [")) << smartLock.toStdString();
    EXPECT_TRUE(smartLock.contains(
        "sql = INSERT INTO SMARTLOCK_DEVICE_PERSION (DeviceID,SN,UserCode,DoorGroupID,StatusTime,Status,ErrorInfo) "
        "VALUES(9,'SN''1',2,7,'"))
        << smartLock.toStdString();
    EXPECT_TRUE(smartLock.contains("',1,'');")) << smartLock.toStdString();
}
