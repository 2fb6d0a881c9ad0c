#include "System/Extraction/private/AccessConversion.h"

#include <gtest/gtest.h>

using namespace AccessConversion;

TEST(AccessConversionTest, OnlyLongAlphanumericCardNumbersNameACard)
{
    const struct
    {
        const char* card;
        bool kept;
    } cases[] = {
        {"00000000", false}, {"1234567", false}, {"1234-5678", false}, {"", false},
        {"12345678", true},  {"AbC0d1E2", true}, {"000000001", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidCardNo(c.card), c.kept ? QString(c.card) : QString()) << c.card;
}

TEST(AccessConversionTest, AlarmTypeFollowsOutcomeCardAndOpenMethod)
{
    const struct
    {
        bool success;
        int error;
        int cardType;
        int method;
        int type;
    } cases[] = {
        {true, 0, 4, 3, kBlocklistAlarm},
        {true, 0, 3, 3, kPatrolCardAlarm},
        {true, 0, 0, 1, 106},
        {true, 0, 0, 13, 118},
        {true, 0, 0, 14, 147},
        {true, 0, 0, 27, 160},
        {true, 0, 0, 0, 104},
        {true, 0, 0, 28, 104},
        {false, 0x1A, 0, 3, 130},
        {false, 0x12, 0, 3, 120},
        {false, 0xA8, 0, 3, 189},
        {false, 0x99, 0, 3, -1},
        {true, 0x10, 4, 3, 120}, // a refused verification is its error, whatever the card
    };
    for (const auto& c : cases) {
        Ambrel::tagAttendanceCardRec record;
        record.bStatus = c.success;
        record.nErrorCode = c.error;
        record.nCardType = c.cardType;
        record.nOpenMethod = c.method;
        EXPECT_EQ(AccessSubAlarmType(record), c.type) << c.error << " " << c.cardType << " " << c.method;
    }
}

TEST(AccessConversionTest, DirectionDependsOnReaderParityOnlyAtTwoWayDoors)
{
    EXPECT_EQ(PassDirection(999, true, true), NoDirection);
    EXPECT_EQ(PassDirection(1, true, true), Entering);
    EXPECT_EQ(PassDirection(2, true, false), Entering);
    EXPECT_EQ(PassDirection(2, true, true), Leaving);
    EXPECT_EQ(PassDirection(-1, true, true), Entering); // odd by the signed remainder
    EXPECT_EQ(PassDirection(2, false, true), Entering);
    EXPECT_EQ(PassDirection(1, false, false), Leaving);
}

TEST(AccessConversionTest, LogsShowOnlyTheEndOfACardNumber)
{
    EXPECT_EQ(MaskedCardNo("12345678"), "****5678");
    EXPECT_EQ(MaskedCardNo("123"), "***");
    EXPECT_EQ(PictureName("a/b/c.jpg"), "c.jpg");
    EXPECT_EQ(PictureName("c.jpg"), "c.jpg");
    EXPECT_EQ(PictureName("a/b/"), "");
}
