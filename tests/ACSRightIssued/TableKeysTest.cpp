#include "RightsFixture.h"

TEST_F(RightsFixture, KeysComeFromTheTablesLargestAndNeverRepeat)
{
    Exec("INSERT INTO ACS_DOOR_GROUP(DoorGroupID) VALUES(3), (10)");
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_DOOR_GROUP", "DoorGroupID"), 11u);
    Access::Keys().SetMaxValue(" ACS_DOOR_GROUP ", 1);
    EXPECT_EQ(Access::Keys().GetMaxValue("  ACS_DOOR_GROUP", "DoorGroupID "), 13u);

    // A raise before any question starts from what the table holds, not from nothing.
    Exec("INSERT INTO ACS_FIRSTENTER(KeyID) VALUES(40)");
    Access::Keys().SetMaxValue("ACS_FIRSTENTER", 1);
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_FIRSTENTER", "KeyID"), 42u);

    // A rejected question reads as an empty table but caches nothing, so a later one still finds the largest key.
    Exec("INSERT INTO ACS_TIME(TimeID) VALUES(7)");
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_TIME", "NoSuchColumn"), 1u);
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_TIME", "TimeID"), 8u);
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_DOOR_GROUP; DROP TABLE ACS_TIME", "KeyID"), 1u);
    EXPECT_EQ(Access::Keys().GetMaxValue("ACS_TIME", "TimeID"), 9u);
    EXPECT_EQ(Engine().GetTableKeyValue(Ambrel::RightTable_DoorGroup), 13u);
    EXPECT_EQ(Engine().GetTableKeyValue(static_cast<Ambrel::RightManagerTableName_e>(42)), 0u);
}

TEST_F(RightsFixture, AHolidayKeyPrefersTheOneBelowTheSmallest)
{
    struct Case
    {
        const char* rows;
        unsigned long expected;
    };
    for (const Case& test :
         {Case{"(5),(6),(7),(8),(9)", 4}, Case{"(1),(2),(9)", 10}, Case{"(0),(3)", 4}, Case{"", 1}}) {
        Exec("DELETE FROM ACS_HOLIDAY");
        if (*test.rows)
            Exec(QStringLiteral("INSERT INTO ACS_HOLIDAY(HolidayID) VALUES %1").arg(test.rows));
        EXPECT_EQ(Access::Keys().GetMinNoUseValue("ACS_HOLIDAY", "HolidayID"), test.expected) << test.rows;
    }
}
