/*
 * Checks how IvsRuleFile turns the raw rule data of an alarm into an XML text, and when it gives
 * none. RuleData lays out the bytes by offset, Build makes the text, and Parse and Children read
 * it back, so that the tests compare elements and attributes rather than strings. Further tests
 * cover damaged data, the direction of a polygon and the cutting of names.
 */
#include "AlarmCtrl/Log/IvsRuleFile.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// Rule data of a layout, written field by field.
class RuleData
{
public:
    // Starts as all zeros, so a field that a test does not set reads as 0 and a text ends at its
    // last byte.
    explicit RuleData(int size)
        : m_bytes(size, '\0')
    {}

    // Writes a value at a byte offset. Nothing checks the range: the offset and the size of T must
    // fit the size given to the constructor. T decides how many bytes are written, hence the
    // explicit int32_t and uint8_t in the tests.
    template <typename T>
    RuleData& Put(int offset, T value)
    {
        // Only integers are put into little-endian order; a double goes in as the machine holds
        // it.
        if constexpr (std::is_integral_v<T>)
            value = qToLittleEndian(value);
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    RuleData& Text(int offset, const QByteArray& text)
    {
        std::memcpy(m_bytes.data() + offset, text.constData(), static_cast<size_t>(text.size()));
        return *this;
    }
    RuleData& Point(int offset, int16_t x, int16_t y) { return Put(offset, x).Put(offset + 2, y); }
    /// The standard time, 2024-05-01 08:30:15.250, and pts 12.5.
    RuleData& Time()
    {
        // Seven fields of four bytes each, from offset 144 to 171, right behind the eight bytes of
        // pts at 136.
        const int32_t fields[] = {2024, 5, 1, 8, 30, 15, 250};
        for (int i = 0; i < 7; ++i)
            Put(144 + 4 * i, fields[i]);
        return Put(136, 12.5);
    }
    // An object that starts at `at`. The value at 152 is read back as the bottom of the rectangle:
    // a left of 40 gives a bottom of 50.
    RuleData& Object(int at, const QByteArray& subType, int32_t left)
    {
        return Put(at, int32_t(1)).Put(at + 140, left).Put(at + 152, left + 10).Text(at + 360, subType);
    }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Without a text the expectation fails and the document stays empty. Lookups in it give empty
// nodes, so the test goes on without a crash.
pugi::xml_document Parse(const std::optional<QByteArray>& text)
{
    pugi::xml_document document;
    EXPECT_TRUE(text.has_value());
    if (text) {
        EXPECT_TRUE(document.load_buffer(text->constData(), static_cast<size_t>(text->size())));
    }
    return document;
}

// The names in document order, so that a comparison checks the order of the elements too.
QStringList Children(const pugi::xml_node& node)
{
    QStringList names;
    for (const pugi::xml_node& child : node.children())
        names << child.name();
    return names;
}

TEST(IvsRuleFile, LineCrossingHasTheRuleItsLineAndItsObject)
{
    // The calls return a reference to the temporary, which is copied into `data` before the
    // temporary goes.
    const RuleData data = RuleData(1400)
                              .Text(4, "Nordzaun")
                              .Time()
                              .Object(184, "Human", 40)
                              .Point(920, 10, 20)
                              .Point(924, 30, -40)
                              .Put(1000, int32_t(2))
                              .Put<uint8_t>(1089, 1)
                              .Put(1360, int32_t(3));
    const pugi::xml_document document = Parse(IvsRuleFile::Build(-1, 2, 302, data.Bytes()));
    const pugi::xml_node root = document.child("IvsRule");
    EXPECT_STREQ(root.attribute("version").value(), "1.1");
    EXPECT_EQ(Children(root),
              QStringList({"DevType", "ChannelNo", "AlarmType", "RuleCount", "NetTime", "DetectLines", "Objects"}));
    EXPECT_EQ(root.child("DevType").text().as_int(), -1);
    EXPECT_EQ(root.child("ChannelNo").text().as_int(), 2);
    EXPECT_STREQ(root.child("RuleCount").attribute("name").value(), "Nordzaun");
    EXPECT_EQ(root.child("RuleCount").attribute("count").as_int(), 3);
    EXPECT_EQ(root.child("NetTime").attribute("second").as_int(), 15);
    EXPECT_EQ(root.child("NetTime").attribute("millisecond").as_int(), 250);
    EXPECT_DOUBLE_EQ(root.child("NetTime").attribute("pts").as_double(), 12.5);
    const pugi::xml_node lines = root.child("DetectLines");
    EXPECT_EQ(lines.attribute("direction").as_int(), 1);
    EXPECT_EQ(lines.attribute("count").as_int(), 2);
    // The second of the two points; a negative coordinate must keep its sign.
    EXPECT_EQ(lines.last_child().attribute("y").as_int(), -40);
    const pugi::xml_node object = root.child("Objects").child("Object");
    EXPECT_EQ(root.child("Objects").attribute("count").as_int(), 1);
    EXPECT_STREQ(object.child("SubType").attribute("type").value(), "Human");
    EXPECT_EQ(object.child("Rect").attribute("left").as_int(), 40);
    EXPECT_EQ(object.child("Rect").attribute("bottom").as_int(), 50);
}

TEST(IvsRuleFile, EachTypeHasItsElements)
{
    const struct
    {
        int type;
        const char* elements; ///< Null for no file.
    } cases[] = {
        {302, "RuleCount NetTime DetectLines Objects"},
        {307, "RuleCount NetTime DetectLines Objects"},
        {316, "RuleCount NetTime"},
        {323, "RuleCount NetTime Objects"},
        {326, "RuleCount NetTime DetectLines Objects"},
        {564, "NetTime DetectLines Objects"},
        {579, "RuleCount NetTime FaceRecognition"},
        {856, "RuleCount NetTime"},
        {556, nullptr},
        {3, nullptr},
    };
    // One buffer serves all types: large enough for the layouts and with one object, since a face
    // detection without one gives no file.
    const RuleData data = RuleData(14000).Object(184, "Face", 1);
    for (const auto& c : cases) {
        const std::optional<QByteArray> text = IvsRuleFile::Build(-1, 1, c.type, data.Bytes());
        ASSERT_EQ(text.has_value(), c.elements != nullptr) << c.type;
        // Also keeps the null of a type without a file away from the comparison below.
        if (!text)
            continue;
        // Leaves out DevType, ChannelNo and AlarmType, which each file begins with; the table
        // lists what follows them.
        QStringList names = Children(Parse(text).child("IvsRule")).mid(3);
        EXPECT_EQ(names.join(' '), c.elements) << c.type;
    }
    // Without a detected object a face detection has no rule file.
    EXPECT_FALSE(IvsRuleFile::Build(-1, 1, 326, RuleData(2000).Bytes()));
    // Type 302 has a file in the table above, but not without data.
    EXPECT_FALSE(IvsRuleFile::Build(-1, 1, 302, QByteArray()));
}

TEST(IvsRuleFile, CountsAreCutToTheDataAndToWhatReadersTake)
{
    // 1000 points claimed and 20 stored; 500 objects claimed, 18 in the data; 60 candidates claimed and 3 there.
    const RuleData wander = RuleData(12660 + 4 * 20 + 4).Put(12656, int32_t(1000)).Put(232, int32_t(500));
    const pugi::xml_document wanderDocument = Parse(IvsRuleFile::Build(-1, 1, 307, wander.Bytes()));
    const pugi::xml_node wanderRoot = wanderDocument.child("IvsRule");
    EXPECT_EQ(wanderRoot.child("DetectLines").attribute("count").as_int(), 20);
    EXPECT_EQ(Children(wanderRoot.child("DetectLines")).size(), 20);
    // Two fewer than the 18 that the data holds, so here the limit on objects decides and not the
    // size. The attribute and the elements are both checked, as they must agree.
    EXPECT_EQ(wanderRoot.child("Objects").attribute("count").as_int(), 16);
    EXPECT_EQ(Children(wanderRoot.child("Objects")).size(), 16);

    // The candidates begin at 872 and take 2664 bytes each, so exactly three fit and the claimed
    // 60 must come down to 3.
    RuleData faces(872 + 3 * 2664);
    faces.Put(864, int32_t(60)).Put(600, int32_t(100)).Put(604, int32_t(2000));
    // Fields of the first candidate: its id at 20, its name at 2108 and its similarity, a single
    // byte, at 2248. The umlaut must come through the XML unharmed.
    faces.Text(872 + 20, "P-17").Text(872 + 2108, "Jürgen").Put<uint8_t>(872 + 2248, 91);
    const pugi::xml_document recognition = Parse(IvsRuleFile::Build(-1, 1, 579, faces.Bytes()));
    const pugi::xml_node result = recognition.child("IvsRule").child("FaceRecognition");
    EXPECT_EQ(result.child("Detect").attribute("length").as_int(), 2000);
    EXPECT_EQ(result.child("Recognition").attribute("count").as_int(), 3);
    EXPECT_EQ(Children(result.child("Recognition")).size(), 3);
    const pugi::xml_node first = result.child("Recognition").first_child();
    EXPECT_STREQ(first.attribute("id").value(), "P-17");
    EXPECT_STREQ(first.attribute("name").value(), "Jürgen");
    EXPECT_EQ(first.attribute("similarity").as_int(), 91);
    EXPECT_DOUBLE_EQ(recognition.child("IvsRule").child("NetTime").attribute("pts").as_double(), 0);
}

TEST(IvsRuleFile, RandomAndShortRuleDataBuildsOrNotButNeverReadsOutside)
{
    // A fixed seed gives the same 520 buffers in each run, 40 for each of 13 types, so a failure
    // can be repeated.
    QRandomGenerator random(11);
    for (const int type : {302, 303, 307, 311, 323, 326, 564, 579, 587, 856, 953, 1003, 1080}) {
        for (int round = 0; round < 40; ++round) {
            // From empty to 15999 bytes, so that many buffers end in the middle of a layout.
            QByteArray bytes(static_cast<int>(random.bounded(0, 16000)), '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random.generate());
            if (const std::optional<QByteArray> text = IvsRuleFile::Build(-1, 1, type, bytes)) {
                // Parse also expects the text to load, so random bytes in the names must not break
                // the XML.
                const pugi::xml_document document = Parse(text);
                const pugi::xml_node root = document.child("IvsRule");
                EXPECT_LE(Children(root.child("DetectLines")).size(), IvsRuleFile::kMaxPoints);
                EXPECT_LE(Children(root.child("Objects")).size(), IvsRuleFile::kMaxObjects);
                EXPECT_LE(Children(root.child("FaceRecognition").child("Recognition")).size(),
                          IvsRuleFile::kMaxCandidates);
            }
        }
    }
}

TEST(IvsRuleFile, DirectionFollowsTheTurnOfThePolygon)
{
    using Points = std::vector<STRUCT_N_POINT_INFO_INFO>;
    // By the sum of x1*y2 - x2*y1 around the polygon, a negative sum is clockwise. The first case
    // gives 100 and the second -100; points on one line give 0 and are not clockwise. The fifth
    // begins like the first but sums to -300, so its first corner alone must not decide. The last
    // gives 65535 * 65535 = 4294836225, which in 32 signed bits would wrap to -131071 and turn the
    // answer round.
    const struct
    {
        Points points;
        bool clockwise;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, false},
        {{{0, 0}, {0, 10}, {10, 10}}, true},
        {{{0, 0}, {5, 5}, {10, 10}}, false},
        {{{0, 0}, {10, 10}}, false},
        {{{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 10}}, true},
        {{{-32768, -32768}, {32767, -32768}, {32767, 32767}}, false},
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(c.points.size());
        EXPECT_EQ(IvsRuleFile::IsPointClockwise(c.points.data(), count), c.clockwise) << count;
        // A clockwise polygon swaps directions 0 and 1, any other leaves them; direction 2 stays 2
        // either way.
        EXPECT_EQ(IvsRuleFile::CheckDetectDirection(0, c.points.data(), count), c.clockwise ? 1 : 0);
        EXPECT_EQ(IvsRuleFile::CheckDetectDirection(1, c.points.data(), count), c.clockwise ? 0 : 1);
        EXPECT_EQ(IvsRuleFile::CheckDetectDirection(2, c.points.data(), count), 2);
    }
}

TEST(IvsRuleFile, NamesAreCutBetweenCharactersAndStayTerminated)
{
    char output[128];
    // The longest name that fits: 127 bytes and the terminator fill the 128.
    const QByteArray ascii(127, 'a');
    std::memset(output, 0, sizeof output);
    ASSERT_TRUE(IvsRuleFile::ConvertCharset(0, output, 128, ascii.constData(), ascii.size()));
    EXPECT_EQ(QByteArray(output), ascii);

    const QByteArray umlauts = QString(100, QChar(0xFC)).toUtf8();
    std::memset(output, 0, sizeof output);
    ASSERT_TRUE(IvsRuleFile::ConvertCharset(0, output, 128, umlauts.constData(), umlauts.size()));
    // Each umlaut takes two bytes in UTF-8, so 63 whole ones make 126. Cutting at 127 would leave
    // half a character at the end.
    EXPECT_EQ(QByteArray(output), umlauts.left(126));
    EXPECT_FALSE(IvsRuleFile::ConvertCharset(0, nullptr, 128, "x", 1));
}

} // namespace
