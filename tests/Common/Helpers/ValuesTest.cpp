/*
 * Checks the small value parsers for settings and card numbers, the password comparison, and the
 * disk space queries, which must also work for a path that is not there yet.
 */
#include "Common/qcommon.h"
#include "support/Files.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

TEST(Values, SettingsTextsNeedExactlyTheirParts)
{
    // The four numbers are the edges, not the size: 110 - 10 gives the width 100 and 220 - 20 the
    // height 200. An empty part reads as 0, hence the width 0 - 10 = -10 in the next line, while a
    // missing part gives an empty rectangle.
    EXPECT_EQ(QCommon::StringToRect(" 10,20,110,220 "), QRect(10, 20, 100, 200));
    EXPECT_EQ(QCommon::StringToRect("10,20,,220"), QRect(10, 20, -10, 200));
    EXPECT_EQ(QCommon::StringToRect("10,20,110"), QRect(0, 0, 0, 0));
    EXPECT_EQ(QCommon::StringToSize("640,480"), QSize(640, 480));
    EXPECT_EQ(QCommon::StringToSize("640"), QSize(0, 0));
    EXPECT_EQ(QCommon::StringToColor("255,0,0"), QColor(Qt::red));
    EXPECT_FALSE(QCommon::StringToColor("255,0").isValid());
}

TEST(Values, CardNumbersHave32Bits)
{
    EXPECT_EQ(QCommon::CardIDToTen("fF"), "255");
    // Hexadecimal 100000000 is 2^32, one more than 32 bits can hold, and gives "0" just as
    // unreadable text does.
    EXPECT_EQ(QCommon::CardIDToTen("100000000"), "0");
    EXPECT_EQ(QCommon::CardIDToSixtenn("4294967295"), "FFFFFFFF");
    EXPECT_EQ(QCommon::CardIDToSixtenn("card"), "0");
}

TEST(Values, WeakPasswordMustMatchExactly)
{
    EXPECT_TRUE(QCommon::CheckWeakPassword("admin123"));
    for (const char* other : {"aDMIN123", "admin123 ", "admin", ""})
        EXPECT_FALSE(QCommon::CheckWeakPassword(other)) << other;
}

TEST(Values, FolderThatDoesNotExistYetHasADiskWithFreeSpace)
{
    const std::string picture = TempPath("not/yet/alarm.jpg").toStdString();
    const std::string disk = QCommon::GetFileNameDisk(picture.c_str());

    EXPECT_EQ(disk, QStorageInfo(TempPath()).rootPath().toStdString());
    EXPECT_GT(QCommon::GetRemainDiskFreeSpace(disk), 0);
    // A megabyte has 1024 kilobytes; comparing with a factor of only 100 leaves room for free
    // space that changes between the two calls.
    EXPECT_GT(QCommon::GetDiskFreeSpaceKB(picture), 100 * QCommon::GetDiskFreeSpaceMB(picture));
}
