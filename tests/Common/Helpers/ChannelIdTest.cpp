#include "Common/ChannelId.h"

#include <gtest/gtest.h>

using Ambrel::ChannelId;

TEST(ChannelIds, StrictAndLenientReadingsDifferOnlyWhereTheyShould)
{
    struct Case
    {
        const char* text;
        std::optional<ChannelId> strict;
        std::optional<ChannelId> lenient;
    };
    const ChannelId camera{12, 1, 0, 3};
    const Case cases[] = {
        {"12$1$0$3", camera, camera},
        {"12$1$0$3$extra", std::nullopt, camera},
        {"12$x$0$3", std::nullopt, ChannelId{12, 0, 0, 3}},
        {"9007199254740993$1$0$4294967297", ChannelId{9007199254740993LL, 1, 0, 4294967297LL},
         ChannelId{9007199254740993LL, 1, 0, 4294967297LL}},
        {"12$1$0", std::nullopt, std::nullopt},
        {"12$1$0$", std::nullopt, std::nullopt},
        {"dev$1$0$3", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-1$1$0$-1", ChannelId{-1, 1, 0, -1}, ChannelId{-1, 1, 0, -1}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ChannelId::ParseStrict(text), c.strict) << c.text;
        EXPECT_EQ(ChannelId::ParseLenient(text), c.lenient) << c.text;
    }
}

TEST(ChannelIds, BothFormsReadBackWhatTheyWrite)
{
    const ChannelId id = ChannelId::Video(1234567890123LL, 7);
    EXPECT_EQ(id.ToText(), "1234567890123$1$0$7");
    EXPECT_EQ(id.ToPlaybackText(), "1234567890123$1$0$7#1234567890123#7");
    EXPECT_EQ(ChannelId::ParseStrict(id.ToText()), id);
    EXPECT_EQ(ChannelId::ParsePlayback(id.ToPlaybackText()), id);
}

TEST(ChannelIds, APlaybackFormMustAgreeWithItsIdText)
{
    for (const char* text : {"5$1$0$2#6#2", "5$1$0$2#5", "5$1$0$2", "#5#2", "5$1$0$2#5#x", "5$1$0#5#2"})
        EXPECT_FALSE(ChannelId::ParsePlayback(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ChannelId::ParsePlayback(QStringLiteral("5$1$0$2#5#2")), (ChannelId{5, 1, 0, 2}));
}

TEST(ChannelIds, TheForgivingReadersKeepWhatTheirCallersAlwaysAccepted)
{
    struct Case
    {
        const char* text;
        std::optional<ChannelId> fourFields;
        std::optional<ChannelId> readFourFields;
        std::optional<qint64> device;
        const char* deviceText;
        int fieldCount;
    };
    const Case cases[] = {
        {"12$1$0$3", ChannelId{12, 1, 0, 3}, ChannelId{12, 1, 0, 3}, 12, "12", 4},
        {"12$x$y$3", ChannelId{12, 0, 0, 3}, ChannelId{12, 0, 0, 3}, 12, "12", 4},
        {"12$1$0$x", std::nullopt, ChannelId{12, 1, 0, 0}, 12, "12", 4},
        {"x$1$0$3", std::nullopt, ChannelId{0, 1, 0, 3}, std::nullopt, "x", 4},
        {"12$1$0$3$4", std::nullopt, std::nullopt, 12, "12", 5},
        {"12$1$0", std::nullopt, std::nullopt, 12, "12", 3},
        {"12", std::nullopt, std::nullopt, 12, "12", 1},
        {"", std::nullopt, std::nullopt, std::nullopt, "", 1},
        {"0$1$0$0", ChannelId{0, 1, 0, 0}, ChannelId{0, 1, 0, 0}, 0, "0", 4},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChannelId::ParseFourFields(text), c.fourFields);
        EXPECT_EQ(ChannelId::ReadFourFields(text), c.readFourFields);
        EXPECT_EQ(ChannelId::DeviceOf(text), c.device);
        EXPECT_EQ(ChannelId::DeviceText(text).toString(), QString::fromUtf8(c.deviceText));
        EXPECT_EQ(ChannelId::FieldCount(text), c.fieldCount);
    }

    EXPECT_EQ((ChannelId{1, 1, 0, 2147483647}.ChannelNumber()), 2147483647);
    EXPECT_EQ((ChannelId{1, 1, 0, 2147483648LL}.ChannelNumber()), std::nullopt);
}

TEST(ChannelIds, SdkTextsAreScannedByCNumberRules)
{
    const std::pair<const char*, std::optional<ChannelId>> cases[] = {
        {"12$1$0$3", ChannelId{12, 1, 0, 3}},
        {" 12$+1$0$3rest", ChannelId{12, 1, 0, 3}},
        {"12$1$0$3$9", ChannelId{12, 1, 0, 3}},
        {"12$1$x$3", std::nullopt},
        {"12$1$0", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
        {"-5$1$0$-2", ChannelId{-5, 1, 0, -2}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ChannelId::ScanSdkText(text), expected) << (text ? text : "null");
}
