/*
 * Covers text conversion into fixed buffers, byte limits, checks for digits and blanks, IP
 * addresses, style sheets and alarm names; cuts must fall between whole characters.
 */
#include "Common/qcommon.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(Text, NarrowCopyIsPaddedAndCutBetweenCharacters)
{
    // The buffer has one extra byte, and everything starts as "#": the last one must survive,
    // which shows that nothing is written past the given size. Zero bytes are shown as "_".
    const auto copy = [](const QString& text, int size) {
        QByteArray buffer(size + 1, '#');
        QCommon::QStringToMultiChar(text, buffer.data(), size);
        return buffer.replace('\0', '_');
    };
    EXPECT_EQ(copy("", 4), "____#");
    EXPECT_EQ(copy("abcdef", 4), "abc_#");
    // Each 门 takes 3 bytes in UTF-8. Of 6 bytes one is for the terminator, so "a" and one 门 (4
    // bytes) fit, and the remaining 2 are zeroed.
    EXPECT_EQ(copy("a门门", 6), "a门__#");
    EXPECT_EQ(copy("abc", 0), "#");

    QString text = "old";
    QCommon::MultiCharToQString("大门", text);
    EXPECT_EQ(text, "大门");
}

TEST(Text, ByteLimitSplitsNoCharacter)
{
    for (const auto cut : {QCommon::GetValidByteLenString, QCommon::GetValidByteLenStringEx}) {
        // Ten characters take 30 bytes; the 31st would be only a third of the next one. Unlike
        // above, no byte is set aside for a terminator.
        EXPECT_EQ(cut(QString("门").repeated(20), 31), QString("门").repeated(10));
        EXPECT_EQ(cut("abc", 31), "abc");
        EXPECT_EQ(cut("a😀", 4), "a");
        EXPECT_EQ(cut("abc", -1), "");
    }
}

TEST(Text, ConversionBuffersCutAndTerminateWhatDoesNotFit)
{
    EXPECT_STREQ(CMultiCharToWide("大门"), L"大门");
    EXPECT_STREQ(CWideToMultiChar(L"大门", 3), "大门");
    EXPECT_STREQ(CWideToMultiChar(nullptr), "");
    EXPECT_EQ(std::wcslen(CMultiCharToWide(std::string(5000, 'a').c_str())), 1023u);
    // At two bytes each, 511 letters take 1022 bytes; one more would make 1024 and leave no room
    // for the terminator in a buffer of that size.
    EXPECT_EQ(QString(CWideToMultiChar(std::wstring(5000, L'é').c_str())), QString("é").repeated(511));
}

TEST(Text, DigitsAndBlanksAreRecognised)
{
    // The result is 0 for digits and -1 otherwise. An empty text passes, while the full-width
    // digit does not.
    for (const char* digits : {"", "0123456789"})
        EXPECT_EQ(QCommon::isDigitStr(digits), 0) << digits;
    for (const char* other : {"12a", " 1", "-1", "１"})
        EXPECT_EQ(QCommon::isDigitStr(other), -1) << other;

    // The ideographic space U+3000 counts as blank like the ordinary one, but a tab does not.
    EXPECT_TRUE(QCommon::IsQStrEmpty(" \u3000 "));
    EXPECT_FALSE(QCommon::IsQStrEmpty("\t"));
}

TEST(Text, AddressStartsWithItsLowestByte)
{
    char text[16];
    // The bytes from the lowest up are C0, A8, 01 and 0A, which are 192, 168, 1 and 10. With a
    // size of 4, three characters and the terminator remain.
    QCommon::ConvertToIPStr(0x0A01A8C0, text, sizeof text);
    EXPECT_STREQ(text, "192.168.1.10");
    QCommon::ConvertToIPStr(0x0A01A8C0, text, 4);
    EXPECT_STREQ(text, "192");
}

TEST(Text, MissingStyleSheetLeavesTheDestination)
{
    QString sheet = "old";
    EXPECT_FALSE(QCommon::loadStyleSheet(TempPath("a.qss"), sheet));
    EXPECT_EQ(sheet, "old");

    WriteFile(TempPath("a.qss"), "* { font-family: 宋体 }");
    EXPECT_TRUE(QCommon::loadStyleSheet(TempPath("a.qss"), sheet));
    EXPECT_EQ(sheet, "* { font-family: 宋体 }");
}

TEST(Text, AlarmTypesHaveNames)
{
    const std::pair<int, const char*> names[] = {
        {1, "Video Lost"},      {31, "Voltage Alarm(Low)"}, {32, "Voltage Alarm(High)"},
        {302, "Line Crossing"}, {833, "Human Detection"},   {4499, "Normal Face"},
        {-1, "Unknow Alarm"},   {11, "Unknow Alarm"},       {4500, "Unknow Alarm"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(QCommon::GetAlarmNameByType(type), name) << type;
}
