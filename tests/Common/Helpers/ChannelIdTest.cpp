/*
 * Pins down how channel ids, four numbers joined by "$", are read and written. The readers differ
 * in what they forgive: extra fields, unreadable numbers, or trailing text. Tables run the same
 * texts through several readers, so a row shows at once where they part. Other tests cover the
 * playback form, which repeats device and channel after "#", and the texts read by C number rules.
 */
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
    // Lenient reading ignores fields after the fourth and turns an unreadable middle field into 0,
    // but device and channel must still be numbers. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, and 4294967297 is 2^32 + 1, which 32 bits would cut to 1; both must come
    // through whole.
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

    // An id text keeps its own spelling in the playback form.
    EXPECT_EQ(ChannelId::PlaybackText("5$x$0$2", 5, 2), "5$x$0$2#5#2");
    // Without explicit numbers, the first and last fields are copied as text: leading zeros stay,
    // a fifth field 9 takes the place of the fourth, and a text without separators serves as both.
    EXPECT_EQ(ChannelId::PlaybackText("012$1$0$03"), "012$1$0$03#012#03");
    EXPECT_EQ(ChannelId::PlaybackText("7$1$0$2$9"), "7$1$0$2$9#7#9");
    EXPECT_EQ(ChannelId::PlaybackText("abc"), "abc#abc#abc");
}

// The refused texts have, in turn, another device, no channel, no suffix at all, an empty id, a
// channel that is no number, and an id of only three fields.
TEST(ChannelIds, APlaybackFormMustAgreeWithItsIdText)
{
    for (const char* text : {"5$1$0$2#6#2", "5$1$0$2#5", "5$1$0$2", "#5#2", "5$1$0$2#5#x", "5$1$0#5#2"})
        EXPECT_FALSE(ChannelId::ParsePlayback(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ChannelId::ParsePlayback(QStringLiteral("5$1$0$2#5#2")), (ChannelId{5, 1, 0, 2}));
}

TEST(ChannelIds, TheForgivingReadersKeepWhatTheirCallersAlwaysAccepted)
{
    // One row holds the expected answer of seven readers to the same text. ParseFourFields wants
    // exactly four fields with a numeric device and channel; ReadFourFields also wants four but
    // reads anything unreadable as 0; ReadFourOrMoreFields accepts extra fields too. The device,
    // text and count readers work with any number of fields.
    struct Case
    {
        const char* text;
        std::optional<ChannelId> fourFields;
        std::optional<ChannelId> readFourFields;
        std::optional<ChannelId> fourOrMore;
        std::optional<qint64> device;
        const char* deviceText;
        const char* channelText;
        int fieldCount;
    };
    // The channel text is the fourth field, not the last: "12$1$0$3$4" gives "3". An empty text
    // still counts as one field. Blanks around a number do not hinder its reading, but the text
    // readers keep them, so " 012" is device 12 with the text " 012".
    const Case cases[] = {
        {"12$1$0$3", ChannelId{12, 1, 0, 3}, ChannelId{12, 1, 0, 3}, ChannelId{12, 1, 0, 3}, 12, "12", "3", 4},
        {"12$x$y$3", ChannelId{12, 0, 0, 3}, ChannelId{12, 0, 0, 3}, ChannelId{12, 0, 0, 3}, 12, "12", "3", 4},
        {"12$1$0$x", std::nullopt, ChannelId{12, 1, 0, 0}, ChannelId{12, 1, 0, 0}, 12, "12", "x", 4},
        {"x$1$0$3", std::nullopt, ChannelId{0, 1, 0, 3}, ChannelId{0, 1, 0, 3}, std::nullopt, "x", "3", 4},
        {"12$1$0$3$4", std::nullopt, std::nullopt, ChannelId{12, 1, 0, 3}, 12, "12", "3", 5},
        {"x$1$0$$4$41", std::nullopt, std::nullopt, ChannelId{0, 1, 0, 0}, std::nullopt, "x", "", 6},
        {"12$1$0", std::nullopt, std::nullopt, std::nullopt, 12, "12", "", 3},
        {"12", std::nullopt, std::nullopt, std::nullopt, 12, "12", "", 1},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", "", 1},
        {"0$1$0$0", ChannelId{0, 1, 0, 0}, ChannelId{0, 1, 0, 0}, ChannelId{0, 1, 0, 0}, 0, "0", "0", 4},
        {" 012$1$0$03 ", ChannelId{12, 1, 0, 3}, ChannelId{12, 1, 0, 3}, ChannelId{12, 1, 0, 3}, 12, " 012", "03 ", 4},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChannelId::ParseFourFields(text), c.fourFields);
        EXPECT_EQ(ChannelId::ReadFourFields(text), c.readFourFields);
        EXPECT_EQ(ChannelId::ReadFourOrMoreFields(text), c.fourOrMore);
        EXPECT_EQ(ChannelId::DeviceOf(text), c.device);
        EXPECT_EQ(ChannelId::DeviceText(text).toString(), QString::fromUtf8(c.deviceText));
        EXPECT_EQ(ChannelId::ChannelText(text).toString(), QString::fromUtf8(c.channelText));
        EXPECT_EQ(ChannelId::FieldCount(text), c.fieldCount);
    }

    // 2147483647 is the largest 32-bit int; one more must give no number rather than wrap to a
    // negative one.
    EXPECT_EQ((ChannelId{1, 1, 0, 2147483647}.ChannelNumber()), 2147483647);
    EXPECT_EQ((ChannelId{1, 1, 0, 2147483648LL}.ChannelNumber()), std::nullopt);
    // Field indexes start at 0, so index 5 is the sixth field; an index outside the text, on
    // either side, gives an empty result.
    EXPECT_EQ(ChannelId::Field(QStringLiteral("7$1$0$2$3$41"), 5).toString(), "41");
    EXPECT_TRUE(ChannelId::Field(QStringLiteral("7$1$0$2"), 4).isEmpty());
    EXPECT_TRUE(ChannelId::Field(QStringLiteral("7$1$0$2"), -1).isEmpty());
}

TEST(ChannelIds, VideoIdsAreWrittenAsTheHandWrittenFormWroteThem)
{
    // The pairs include a negative device, a negative channel and the largest int, so the sign and
    // every digit must match what QString::arg writes.
    const std::pair<qint64, int> cases[] = {{7, 0}, {1234567890123LL, 15}, {0, -1}, {-3, 2147483647}};
    for (const auto& [device, channel] : cases)
        EXPECT_EQ(ChannelId::Video(device, channel).ToText(), QString("%1$1$0$%2").arg(device).arg(channel));
}

TEST(ChannelIds, SdkTextsAreScannedByCNumberRules)
{
    // As with scanf, leading blanks and a plus sign are accepted and a number ends at the first
    // character that does not belong to it, so "3rest" gives 3. All four numbers must be there,
    // and a null pointer counts as no id.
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

    // The device alone is read however little follows it.
    const std::pair<const char*, std::optional<qint64>> devices[] = {
        {"12$1$0$3", 12},          {"12", 12},         {"12abc", 12},       {" -12$x", -12},
        {"x$1$0$3", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {nullptr, std::nullopt},
    };
    for (const auto& [text, expected] : devices)
        EXPECT_EQ(ChannelId::ScanSdkDevice(text), expected) << (text ? text : "null");
}
