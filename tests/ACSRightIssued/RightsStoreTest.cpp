#include "RightsFixture.h"

#include "support/Files.h"
#include "support/LogCapture.h"

TEST(ACSSQLite3DB, AClosedConnectionThrowsAndARejectedStatementReadsAsNoRow)
{
    Ambrel::ACSSQLite3DB closed;
    try {
        closed.execQuery("SELECT 1");
        FAIL() << "no exception";
    } catch (const Ambrel::ACSSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), 1000);
        EXPECT_STREQ(error.errorMessage(), "Database not open");
    }
    EXPECT_THROW(closed.execDML("SELECT 1"), Ambrel::ACSSQLite3Exception);

    Ambrel::ACSSQLite3DB db;
    ASSERT_TRUE(db.open(":memory:"));
    EXPECT_EQ(db.execDML(""), -1);
    EXPECT_EQ(db.execDML("CREATE TABLE t(a INTEGER, b TEXT)"), 0);
    auto rejected = db.execQuery("SELECT missing FROM t");
    EXPECT_TRUE(rejected.eof());
    EXPECT_TRUE(rejected.failed());
    EXPECT_EQ(db.execDML("INSERT INTO nowhere VALUES(1)"), -1);

    // Bound values keep their quotes and cannot change the statement.
    EXPECT_EQ(db.execDML("INSERT INTO t VALUES(?, ?)", 1, QStringLiteral("it's'; DROP TABLE t; --")), 0);
    EXPECT_EQ(db.execDML("INSERT INTO t VALUES(?, ?)", 2, nullptr), 0);
    auto rows = db.execQuery("SELECT a, b FROM t ORDER BY a");
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.getStringField(1), "it's'; DROP TABLE t; --");
    EXPECT_STREQ(rows.fieldValue("a"), "1");
    rows.nextRow();
    EXPECT_EQ(rows.fieldValue(1), nullptr);
    rows.nextRow();
    EXPECT_TRUE(rows.eof());
    EXPECT_FALSE(rows.failed());
}

TEST(ACSSQLite3DB, AFailingStatementIsLoggedAsATraceWithItsText)
{
    Ambrel::ACSSQLite3DB db;
    ASSERT_TRUE(db.open(":memory:"));
    kalp::DPrintLog::instance()->SetLevel(kalp::LogTrace);
    QStringList lines;
    {
        const LogCapture log;
        EXPECT_EQ(db.execDML("INSERT INTO nowhere_logged VALUES(1)"), -1);
        EXPECT_EQ(db.execDML("INSERT INTO elsewhere_logged VALUES(?)", 2), -1);
        lines = QString::fromUtf8(ReadFile(TempPath("captured.log"))).split('\n').filter("ACSSQLite3DB::execDML  ");
    }
    kalp::DPrintLog::instance()->SetLevel(kalp::LogInfo);
    for (const char* sql : {"INSERT INTO nowhere_logged VALUES(1)", "INSERT INTO elsewhere_logged VALUES(?)"}) {
        const QStringList found = lines.filter(sql);
        ASSERT_EQ(found.size(), 1) << sql;
        EXPECT_TRUE(found[0].contains(" TRACE [")) << found[0].toStdString();
        EXPECT_TRUE(found[0].contains(QStringLiteral("sqlite3_exec error Info : no such table: ")))
            << found[0].toStdString();
        EXPECT_TRUE(found[0].endsWith(QStringLiteral(" sql = ") + sql)) << found[0].toStdString();
    }
}

TEST_F(RightsFixture, ConfigurationRowsAreOnePerTypeAndKeepTheirTexts)
{
    Ambrel::AcsRightConfigInfo untouched;
    untouched.value = 77;
    EXPECT_FALSE(Access::ReadConfig(untouched, Ambrel::AcsRightConfigure_Tree1));
    EXPECT_EQ(untouched.value, 77);

    EXPECT_TRUE(Engine().SaveExceptionTaskTimeRunInfo(QTime(8, 30), false));
    EXPECT_TRUE(Engine().SaveExceptionTaskTimeRunInfo(QTime(9, 15), false));
    EXPECT_EQ(Column("SELECT ConfigureValue FROM ACS_RIGHT_CONFIGURE WHERE ConfigureType = 0"),
              QStringList{QString::number((9 * 60 + 15) * 60 * 1000)});
    QTime time;
    bool enabled = true;
    EXPECT_TRUE(Engine().ReadExceptionTaskTimeRunInfo(time, enabled));
    EXPECT_EQ(time, QTime(9, 15));
    EXPECT_FALSE(enabled);

    Ambrel::AcsRightConfigInfo named;
    named.type = 3;
    named.strName = "O'Brien's";
    named.strExtendInfo = "x";
    ASSERT_TRUE(Access::SaveConfig(named));
    Exec("UPDATE ACS_RIGHT_CONFIGURE SET ConfigureEnable = 2 WHERE ConfigureType = 3");
    Ambrel::AcsRightConfigInfo read;
    read.bEnable = true;
    ASSERT_TRUE(Access::ReadConfig(read, static_cast<Ambrel::AcsRightConfigureType_e>(3)));
    EXPECT_EQ(read.strName, "O'Brien's");
    EXPECT_FALSE(read.bEnable);
}

TEST_F(RightsFixture, HiddenTreeNodesRoundTripInTheirStoredForm)
{
    const std::map<qint64, std::set<int>> hidden = {{5000000000LL, {1, 4}}, {7, {2}}};
    ASSERT_TRUE(Engine().SaveDeviceTreeHideNodesInfo(Ambrel::ACSDeviceTree_Main, hidden));
    EXPECT_EQ(Column("SELECT ConfigureName || '#' || ConfigureExtendInfo FROM ACS_RIGHT_CONFIGURE WHERE ConfigureType "
                     "= 6"),
              QStringList{"7,5000000000,#2|,1|4|,"});
    std::map<qint64, std::set<int>> read;
    ASSERT_TRUE(Engine().ReadDeviceTreeHideNodesInfo(Ambrel::ACSDeviceTree_Main, read));
    EXPECT_EQ(read, hidden);
    EXPECT_FALSE(Engine().SaveDeviceTreeHideNodesInfo(static_cast<Ambrel::ACSDeviceTreeType_e>(9), hidden));

    // A device with nothing hidden is not one that has hidden nodes, so it cannot shift the others' nodes.
    ASSERT_TRUE(Engine().SaveDeviceTreeHideNodesInfo(Ambrel::ACSDeviceTree_Main, {{3, {}}, {7, {2}}}));
    read.clear();
    ASSERT_TRUE(Engine().ReadDeviceTreeHideNodesInfo(Ambrel::ACSDeviceTree_Main, read));
    EXPECT_EQ(read, (std::map<qint64, std::set<int>>{{7, {2}}}));
}

TEST_F(RightsFixture, AnExceptionRowIsStoredRefreshedAndRemovedByItsObject)
{
    Ambrel::AcsDownRightTask task;
    task.TaskObjectType = Ambrel::AcsTaskObject_MultiDoor;
    EXPECT_EQ(Access::SaveException(task), Ambrel::RightManagerAnalyse_Success);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 0);

    task.TaskObjectType = Ambrel::AcsTaskObject_Person;
    task.TaskObjectID = 9;
    task.TaskObjectName = "O'Neil";
    task.FailType = 2;
    task.TaskExtendInfo = "9";
    task.TaskID = 57;
    ASSERT_EQ(Access::SaveException(task), Ambrel::RightManagerAnalyse_Success);
    task.TaskExtendInfo = "9,10";
    task.TaskObjectName.clear();
    task.TaskID = 58;
    ASSERT_EQ(Access::SaveException(task), Ambrel::RightManagerAnalyse_Success);
    EXPECT_EQ(Column("SELECT TaskObjectName || '#' || TaskExtendInfo FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"),
              QStringList{"O'Neil#9,10"});

    // A new row is stored under its task's id; a refresh keeps the id the row was stored with.
    task.TaskObjectID = 10;
    task.TaskID = 3;
    ASSERT_EQ(Access::SaveException(task), Ambrel::RightManagerAnalyse_Success);
    EXPECT_EQ(Column("SELECT TaskID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK ORDER BY KeyID"), QStringList({"57", "3"}));

    Ambrel::AcsDownRightTask read;
    read.TaskObjectID = 5;
    EXPECT_FALSE(Access::ReadException("SELECT TaskID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE 0", read));
    EXPECT_EQ(read.TaskObjectID, 0u);

    task.FailType = 1;
    ASSERT_EQ(Access::SaveException(task), Ambrel::RightManagerAnalyse_Success);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_RIGHT_DOWN_EXCEPTION_TASK"), 1);
}

TEST_F(RightsFixture, CancellingGroupExceptionsUsesOneConditionForEveryStatement)
{
    for (const unsigned long group : {4ul, 7ul, 9ul}) {
        AddDoorGroup(group, 3);
        AddMember(group, 1, 1);
        AddMember(group, 2, 3);
        AddDoor(group, 1, 0, 1);
        AddDoor(group, 1, 1, 2);
    }
    EXPECT_TRUE(Access::CancelDoorGroupMarks({4, 7}));
    EXPECT_TRUE(Access::CancelDoorGroupMarks({9}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType <> 0"), 0);
    EXPECT_EQ(Column("SELECT UserID FROM ACS_DOOR_GROUP_USER"), QStringList({"2", "2", "2"}));
    EXPECT_EQ(Column("SELECT DoorID FROM ACS_DOOR_GROUP_DOOR"), QStringList({"1", "1", "1"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP WHERE OperatorType = 0"), 3);
}

TEST_F(RightsFixture, TheBlockListNamesOnlyPersonsWithABlockListCard)
{
    Exec("DELETE FROM ACS_CARD");
    EXPECT_FALSE(Engine().checkUserInBlackList("P1")) << "an empty store";

    // Listed through a card of the person store, or through the owner row that the rights store keeps.
    ULVOModel::_PERSON carded;
    carded.strCode = "C1";
    carded.strUserId = "P1";
    carded.strCardNo = "B1";
    carded.nCardType = ULVOModel::kBlocklistCard;
    ASSERT_NE(m_host.Persons().AddPerson(carded), 0u);
    ULVOModel::_PERSON owner;
    owner.nCode = 2;
    owner.strUserId = "P2";
    owner.strCardNo = "B2";
    owner.nCardType = ULVOModel::kBlocklistCard;
    ASSERT_TRUE(m_host.Persons().AddOwner(owner));
    AddPerson(3, "Ordinary card"); // user id P3, card type 0

    const struct
    {
        const char* id;
        bool listed;
    } cases[] = {{"P1", true},   {"P2", true}, {"P3", false},    {"P9", false},           {"P", false},
                 {"P10", false}, {"", false},  {nullptr, false}, {"P1' OR '1'='1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine().checkUserInBlackList(c.id), c.listed) << (c.id ? c.id : "null");
}
