/*
 * Pins down the exact results of the static text helpers of CFerrowHttp, above all at their edges:
 * empty input, missing markers, malformed escapes and zero bytes. Many outputs start with stale
 * text or keep the last result, so a check shows whether a call replaced, cleared or left its
 * output. The steps within a test therefore depend on their order.
 */
#include "NetworkManager/HttpClient/FerrowHttp.h"
#include "support/Files.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(HttpText, MarkersSplitsAndReplacements)
{
    std::string out = "old";
    // A missing marker gives the largest 64-bit value and clears the output.
    EXPECT_EQ(CFerrowHttp::fw_getMidString("a<b>c", out, "[", "]", 0), ~uint64_t(0));
    EXPECT_EQ(out, "");
    // An empty match also leaves the output empty, so only the return value tells it from a miss:
    // here 3, the offset just past the end marker.
    EXPECT_EQ(CFerrowHttp::fw_getMidString("x<>y", out, "<", ">", 0), 3u);
    EXPECT_EQ(out, "");
    // The search starts at 3, past "<a>", yet the result 6 counts from the start of the whole
    // text, so it can serve as the next start.
    EXPECT_EQ(CFerrowHttp::fw_getMidString("<a><b>", out, "<", ">", 3), 6u);
    EXPECT_EQ(out, "b");

    std::vector<std::string> parts{"stale"};
    EXPECT_EQ(CFerrowHttp::fw_split("", ",", parts), 1u);
    EXPECT_EQ(parts, std::vector<std::string>{""});
    // Three separators make four parts: neighbouring and trailing commas each yield an empty one.
    EXPECT_EQ(CFerrowHttp::fw_split("a,,b,", ",", parts), 4u);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(CFerrowHttp::fw_split("ab", "", parts), 1u);

    std::string text = "aaa";
    // The replacement contains the searched text, so what was inserted must not be searched again:
    // three letters become six.
    CFerrowHttp::fw_replace(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    CFerrowHttp::fw_replace(text, "", "x");
    EXPECT_EQ(text, "aaaaaa");
}

TEST(HttpText, UrlCodingAndBase64)
{
    struct Case
    {
        std::string in;
        bool upper;
        std::string encoded;
    };
    // The flag picks the case of the hex digits. A lone byte E4 is escaped as it stands.
    for (const Case& c :
         {Case{"a b_c", true, "a+b%5Fc"}, Case{"\xE4-.~", false, "%e4-.~"}, Case{"\xE4", true, "%E4"}}) {
        std::string text = c.in;
        EXPECT_TRUE(CFerrowHttp::fw_urlEncodeUtf8(text, c.upper));
        EXPECT_EQ(text, c.encoded);
    }
    // An escape cut short by the end of the text is kept literally, and the call still reports
    // success.
    for (const auto& [in, decoded] : std::vector<std::pair<std::string, std::string>>{
             {"%4a%4A", "JJ"}, {"a+b", "a b"}, {"end%4", "end%4"}, {"%", "%"}}) {
        std::string text = in;
        EXPECT_TRUE(CFerrowHttp::fw_urlDecodeAnsi(text));
        EXPECT_EQ(text, decoded) << in;
    }

    EXPECT_EQ(CFerrowHttp::fw_base64Encode("abc", 3), "YWJj");
    EXPECT_EQ(CFerrowHttp::fw_base64Encode("ab", 2), "YWI=");
    EXPECT_EQ(CFerrowHttp::fw_base64Encode("a", 1), "YQ==");
    EXPECT_EQ(CFerrowHttp::fw_base64Encode("a", 0), "");
    EXPECT_EQ(CFerrowHttp::fw_base64Decode("YW Jj", 5), "abc");
    EXPECT_EQ(CFerrowHttp::fw_base64Decode("YWI=", 4), "ab");
    // Decoding stops at the foreign character, so the second group is lost, whereas the space
    // above is skipped.
    EXPECT_EQ(CFerrowHttp::fw_base64Decode("YWJj!YWJj", 9), "abc");
    EXPECT_EQ(CFerrowHttp::fw_base64Decode(nullptr, 4), "");
    // The explicit length keeps the leading zero byte from ending the string.
    const std::string binary("\0\xff\x10\x80", 4);
    const std::string encoded = CFerrowHttp::fw_base64Encode(binary.data(), 4);
    EXPECT_EQ(CFerrowHttp::fw_base64Decode(encoded.data(), int(encoded.size())), binary);
}

TEST(HttpText, WideTextKeepsEveryCharacterAndAnEmptyInputLeavesTheOutput)
{
    // Characters of one to four UTF-8 bytes; the last needs a surrogate pair where wchar_t has 16
    // bits.
    const std::string utf8 = "K\xC3\xA4mera \xE6\x91\x84\xE5\x83\x8F \xF0\x9F\x94\x92";
    std::wstring wide = L"stale";
    CFerrowHttp::fw_utf8ToUnicode(utf8, wide);
    EXPECT_EQ(QString::fromStdWString(wide), QString::fromUtf8(utf8.c_str()));
    std::string back = "stale";
    CFerrowHttp::fw_unicodeToUtf8(wide, back);
    EXPECT_EQ(back, utf8);

    CFerrowHttp::fw_utf8ToUnicode("", wide);
    EXPECT_EQ(QString::fromStdWString(wide), QString::fromUtf8(utf8.c_str()));
    CFerrowHttp::fw_unicodeToUtf8(L"", back);
    EXPECT_EQ(back, utf8);

    // The locale's encoding: plain text both ways, and an empty input leaves the output as it was.
    std::wstring fromAnsi = L"stale";
    CFerrowHttp::fw_ansiToUnicode("camera 7", fromAnsi);
    EXPECT_EQ(fromAnsi, L"camera 7");
    std::string toAnsi = "stale";
    CFerrowHttp::fw_unicodeToAnsi(L"camera 7", toAnsi);
    EXPECT_EQ(toAnsi, "camera 7");
    CFerrowHttp::fw_ansiToUnicode("", fromAnsi);
    EXPECT_EQ(fromAnsi, L"camera 7");
    CFerrowHttp::fw_unicodeToAnsi(L"", toAnsi);
    EXPECT_EQ(toAnsi, "camera 7");
    std::string inPlace;
    CFerrowHttp::fw_utf8ToAnsi(inPlace);
    CFerrowHttp::fw_ansiToUtf8(inPlace);
    EXPECT_TRUE(inPlace.empty());
}

TEST(HttpText, FilesAndStamps)
{
    const std::wstring log = TempPath("http.log").toStdWString();
    EXPECT_TRUE(CFerrowHttp::fw_writeLog(log.c_str(), "one"));
    EXPECT_TRUE(CFerrowHttp::fw_writeLog(log.c_str(), "two"));
    std::string text = "stale";
    EXPECT_TRUE(CFerrowHttp::fw_readTextFile(log.c_str(), text));
    // Each call appends its line with CRLF, so the log must be absent or empty beforehand.
    EXPECT_EQ(text, "one\r\ntwo\r\n");

    const std::wstring missing = TempPath("no/such/folder/file").toStdWString();
    EXPECT_FALSE(CFerrowHttp::fw_writeLog(missing.c_str(), "x"));
    EXPECT_FALSE(CFerrowHttp::fw_readTextFile(missing.c_str(), text));
    EXPECT_EQ(text, "one\r\ntwo\r\n");

    // Two clock readings bracket the call, so the shifted stamp needs no tolerance; equal
    // milliseconds pass too.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() - 1000;
    const qint64 stamp = std::stoll(CFerrowHttp::fw_getTimeStamp(-1000));
    const qint64 after = QDateTime::currentMSecsSinceEpoch() - 1000;
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}
