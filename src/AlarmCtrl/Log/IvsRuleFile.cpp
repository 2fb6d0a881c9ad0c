#include "AlarmCtrl/Log/IvsRuleFile.h"

#include "Common/ByteReader.h"
#include "Common/TextUtil.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace IvsRuleFile {
namespace {

namespace Object = JorvSdk::IvsRecord::Object;
namespace Candidate = JorvSdk::IvsRecord::Candidate;

constexpr int kNameBuffer = 128;
constexpr int kNameField = 128;
constexpr int kSubTypeField = Object::kSize - Object::kSubType;
constexpr int kNoDirection = -1;
constexpr int kStandardName = 4;
constexpr int kStandardPts = 136;
constexpr int kStandardTime = 144;
constexpr int kStandardObject = 184;
constexpr int kTimeSize = static_cast<int>(sizeof(__STRUCT_N_TIME_EX));
constexpr int kPointSize = static_cast<int>(sizeof(STRUCT_N_POINT_INFO_INFO));

enum class Count
{
    None,     ///< No RuleCount element.
    Zero,     ///< RuleCount with count 0.
    AtOffset, ///< RuleCount with the int32 at `countAt`.
};

enum class Direction
{
    None,      ///< No DetectLines element.
    Constant,  ///< -1.
    Byte,      ///< The byte at `directionAt`.
    Corrected, ///< The same, corrected for a clockwise polygon.
};

enum class Items
{
    None,
    OneObject,     ///< The object record at 184.
    CountedObject, ///< `itemCountAt` objects at `itemsAt`.
    Faces,         ///< Detected face at 600, `itemCountAt` candidates at `itemsAt`.
};

struct Layout
{
    int type;
    Count count = Count::Zero;
    int countAt = 0;
    int nameAt = kStandardName;
    int timeAt = kStandardTime;
    int ptsAt = kStandardPts; ///< -1 for a pts of 0.
    Direction direction = Direction::None;
    int directionAt = 0;
    int pointCountAt = 0;
    int pointsAt = 0;
    Items items = Items::None;
    int itemCountAt = 0;
    int itemsAt = 0;
    bool needsObject = false;  ///< Written only when the object record's first field is set.
    bool eventWriters = false; ///< Written by the event twins of the writers.
    int extraAt = -1;          ///< The byte handed back by ParserRuleData.
};

constexpr Layout Lines(int type, Count count, int countAt, Direction direction, int directionAt, int pointCountAt,
                       int pointsAt, Items items = Items::OneObject)
{
    Layout layout{type, count, countAt};
    layout.direction = direction;
    layout.directionAt = directionAt;
    layout.pointCountAt = pointCountAt;
    layout.pointsAt = pointsAt;
    layout.items = items;
    return layout;
}

constexpr Layout Counted(Layout layout, int itemCountAt, int itemsAt)
{
    layout.items = Items::CountedObject;
    layout.itemCountAt = itemCountAt;
    layout.itemsAt = itemsAt;
    return layout;
}

constexpr Layout WithObject(Layout layout, int extraAt = -1)
{
    layout.needsObject = true;
    layout.extraAt = extraAt;
    return layout;
}

constexpr Layout Plain(int type, Count count = Count::Zero, int countAt = 0, int nameAt = kStandardName)
{
    Layout layout{type, count, countAt};
    layout.nameAt = nameAt;
    return layout;
}

constexpr Layout Extra(Layout layout, int extraAt)
{
    layout.extraAt = extraAt;
    return layout;
}

constexpr Layout Objects(Layout layout)
{
    layout.items = Items::OneObject;
    return layout;
}

constexpr Layout ByEventWriters(Layout layout)
{
    layout.eventWriters = true;
    return layout;
}

constexpr Layout Crowd()
{
    Layout layout = Plain(856, Count::Zero, 0, 60);
    layout.timeAt = 16;
    layout.ptsAt = 8;
    return layout;
}

constexpr Layout Recognition()
{
    Layout layout{579, Count::AtOffset, 134380};
    layout.timeAt = 136;
    layout.ptsAt = -1;
    layout.items = Items::Faces;
    layout.itemCountAt = 864;
    layout.itemsAt = 872;
    return layout;
}

constexpr Layout NoCount(Layout layout)
{
    layout.count = Count::None;
    return layout;
}

constexpr Count C = Count::AtOffset;
constexpr Count Z = Count::Zero;
constexpr Direction K = Direction::Constant;
constexpr int kFaceByte = 879;

const Layout kLayouts[] = {
    Lines(302, C, 1360, Direction::Byte, 1089, 1000, 920),
    Counted(Lines(303, C, 1360, Direction::Corrected, 1089, 1000, 920), 1900, 1904),
    Lines(304, C, 1012, K, 0, 920, 924),
    Lines(305, C, 1276, K, 0, 924, 928),
    Lines(306, Z, 0, K, 0, 924, 928),
    Counted(Lines(307, C, 13008, K, 0, 12656, 12660), 232, 236),
    Lines(308, C, 1276, K, 0, 924, 928),
    Lines(309, C, 1360, K, 0, 924, 928),
    Lines(310, C, 1276, K, 0, 924, 928),
    Counted(Lines(311, C, 11660, K, 0, 11308, 11312), 184, 188),
    Counted(Lines(314, C, 11660, K, 0, 11308, 11312), 184, 188),
    Plain(316),
    Plain(319, C, 500),
    ByEventWriters(Objects(Plain(323))),
    WithObject(Lines(326, C, 1272, K, 0, 924, 928), kFaceByte),
    WithObject(NoCount(Lines(564, Z, 0, K, 0, 1668, 1672)), 1575),
    Lines(575, C, 1444, K, 0, 1044, 1048),
    Lines(577, C, 1276, K, 0, 876, 880),
    Lines(578, C, 1276, K, 0, 876, 880),
    Recognition(),
    Lines(586, C, 1288, K, 0, 876, 880),
    Lines(587, C, 1444, Direction::Byte, 1173, 876, 880),
    Lines(596, C, 1012, K, 0, 924, 928),
    Lines(597, Z, 0, K, 0, 924, 928),
    Plain(675),
    Plain(826),
    ByEventWriters(Plain(833)),
    Crowd(),
    Lines(886, Z, 0, K, 0, 876, 880),
    Extra(Lines(892, C, 1272, K, 0, 924, 928), kFaceByte),
    Extra(Lines(893, C, 1272, K, 0, 924, 928), kFaceByte),
    Extra(Lines(894, C, 1272, K, 0, 924, 928), kFaceByte),
    Plain(953, Z, 0, 8),
    ByEventWriters(Objects(Plain(1003))),
    Plain(1080, Z, 0, 8),
};

const Layout* FindLayout(int alarmType)
{
    for (const Layout& layout : kLayouts)
        if (layout.type == alarmType)
            return &layout;
    return nullptr;
}

int Bounded(std::optional<int32_t> count, int limit)
{
    return qBound(0, count.value_or(0), limit);
}

/// How many records of this size the data holds from the offset on, at most `count`.
int Fitting(const Common::ByteReader& data, int offset, int recordSize, int count)
{
    const qint64 room = offset >= 0 && offset <= data.Size() ? (data.Size() - offset) / recordSize : 0;
    return static_cast<int>(qMin<qint64>(count, room));
}

void Attribute(pugi::xml_node& node, const char* name, long long value)
{
    node.append_attribute(name).set_value(value);
}

std::vector<STRUCT_N_POINT_INFO_INFO> ReadPoints(const Common::ByteReader& data, int at, int count)
{
    std::vector<STRUCT_N_POINT_INFO_INFO> points(static_cast<size_t>(Fitting(data, at, kPointSize, count)));
    for (size_t i = 0; i < points.size(); ++i) {
        const qint64 offset = at + static_cast<qint64>(i) * kPointSize;
        points[i].nx = data.Read<int16_t>(offset).value_or(0);
        points[i].ny = data.Read<int16_t>(offset + 2).value_or(0);
    }
    return points;
}

__STRUCT_N_TIME_EX ReadTime(const Common::ByteReader& data, int at)
{
    return data.Read<__STRUCT_N_TIME_EX>(at).value_or(__STRUCT_N_TIME_EX{});
}

} // namespace

bool ConvertCharset(int direction, char* output, int outputSize, const char* input, int inputLength)
{
    if (!output || !input)
        return false;
    if ((direction != 0 && direction != 1) || outputSize < 1)
        return true;
    const int length = static_cast<int>(qstrnlen(input, static_cast<size_t>(qMax(inputLength, 0))));
    const std::string_view fitting =
        Common::CutUtf8(std::string_view(input, static_cast<size_t>(length)), static_cast<size_t>(outputSize - 1));
    std::memcpy(output, fitting.data(), fitting.size());
    return true;
}

bool IsPointClockwise(const STRUCT_N_POINT_INFO_INFO* points, int count)
{
    if (!points)
        return false;
    int sum = 0;
    for (int i = 0; i < count - 2; ++i) {
        const qint64 cross = (qint64(points[i + 1].nx) - points[i].nx) * (qint64(points[i + 2].ny) - points[i + 1].ny) -
                             (qint64(points[i + 1].ny) - points[i].ny) * (qint64(points[i + 2].nx) - points[i + 1].nx);
        sum += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    return sum < 0;
}

int CheckDetectDirection(int direction, const STRUCT_N_POINT_INFO_INFO* points, int count)
{
    if ((direction == 0 || direction == 1) && IsPointClockwise(points, count))
        return 1 - direction;
    return direction;
}

int ParserCount(const kalp::pugi::xml_node* parent, const char* ruleName, int count)
{
    char name[kNameBuffer] = {};
    ConvertCharset(0, name, kNameBuffer, ruleName ? ruleName : "", ruleName ? static_cast<int>(qstrlen(ruleName)) : 0);
    pugi::xml_node node = pugi::xml_node(*parent).append_child("RuleCount");
    node.append_attribute("name").set_value(name);
    Attribute(node, "count", count);
    return 0;
}

int ParserTime(const kalp::pugi::xml_node* parent, const __STRUCT_N_TIME_EX& time, double pts)
{
    pugi::xml_node node = pugi::xml_node(*parent).append_child("NetTime");
    Attribute(node, "year", time.dwYear);
    Attribute(node, "month", time.dwMonth);
    Attribute(node, "day", time.dwDay);
    Attribute(node, "hour", time.dwHour);
    Attribute(node, "minute", time.dwMinute);
    Attribute(node, "second", time.dwSecond);
    Attribute(node, "millisecond", time.dwMillisecond);
    node.append_attribute("pts").set_value(pts);
    return 0;
}

int ParserDetectLines(const kalp::pugi::xml_node* parent, int direction, int count,
                      const STRUCT_N_POINT_INFO_INFO* points)
{
    pugi::xml_node node = pugi::xml_node(*parent).append_child("DetectLines");
    const int shown = points ? qMax(count, 0) : 0;
    Attribute(node, "direction", direction);
    Attribute(node, "count", shown);
    for (int i = 0; i < shown; ++i) {
        pugi::xml_node point = node.append_child("Point");
        Attribute(point, "x", points[i].nx);
        Attribute(point, "y", points[i].ny);
    }
    return 0;
}

int ParserObjects(const kalp::pugi::xml_node* parent, int count, const char* objects)
{
    pugi::xml_node node = pugi::xml_node(*parent).append_child("Objects");
    const int shown = objects ? qMax(count, 0) : 0;
    Attribute(node, "count", shown);
    const Common::ByteReader data(objects, static_cast<qint64>(shown) * Object::kSize);
    for (int i = 0; i < shown; ++i) {
        const qint64 at = static_cast<qint64>(i) * Object::kSize;
        pugi::xml_node object = node.append_child("Object");
        object.append_child("SubType").append_attribute("type").set_value(
            data.Text(at + Object::kSubType, kSubTypeField).constData());
        pugi::xml_node rect = object.append_child("Rect");
        Attribute(rect, "left", data.Read<int32_t>(at + Object::kLeft).value_or(0));
        Attribute(rect, "top", data.Read<int32_t>(at + Object::kTop).value_or(0));
        Attribute(rect, "right", data.Read<int32_t>(at + Object::kRight).value_or(0));
        Attribute(rect, "bottom", data.Read<int32_t>(at + Object::kBottom).value_or(0));
    }
    return 0;
}

int ParserFaceRecognition(const kalp::pugi::xml_node* parent, const STRUCT_N_PICTURE_INFORMATION& detected, int count,
                          const char* candidates)
{
    pugi::xml_node node = pugi::xml_node(*parent).append_child("FaceRecognition");
    pugi::xml_node detect = node.append_child("Detect");
    Attribute(detect, "offset", detected.dwOffSet);
    Attribute(detect, "length", detected.dwFileLenth);
    pugi::xml_node recognition = node.append_child("Recognition");
    const int shown = candidates ? qMax(count, 0) : 0;
    Attribute(recognition, "count", shown);
    const Common::ByteReader data(candidates, static_cast<qint64>(shown) * Candidate::kSize);
    for (int i = 0; i < shown; ++i) {
        const qint64 at = static_cast<qint64>(i) * Candidate::kSize;
        pugi::xml_node candidate = recognition.append_child("Candidate");
        Attribute(candidate, "offset", data.Read<int32_t>(at + Candidate::kOffset).value_or(0));
        Attribute(candidate, "length", data.Read<int32_t>(at + Candidate::kLength).value_or(0));
        Attribute(candidate, "similarity", data.Read<uint8_t>(at + Candidate::kSimilarity).value_or(0));
        candidate.append_attribute("id").set_value(data.Text(at + Candidate::kId, Candidate::kIdSize).constData());
        const QByteArray rawName = data.Bytes(at + Candidate::kName, Candidate::kNameSize);
        char name[kNameBuffer] = {};
        ConvertCharset(0, name, kNameBuffer, rawName.constData(), rawName.size());
        candidate.append_attribute("name").set_value(name);
    }
    return 0;
}

bool ParserEventCount(const kalp::pugi::xml_node* parent, const char* ruleName, int count)
{
    return ParserCount(parent, ruleName, count) == 0;
}

bool ParserEventTime(const kalp::pugi::xml_node* parent, const __STRUCT_N_TIME_EX& time, double pts)
{
    return ParserTime(parent, time, pts) == 0;
}

bool ParserEventObjects(const kalp::pugi::xml_node* parent, int count, const char* objects)
{
    return ParserObjects(parent, count, objects) == 0;
}

std::optional<QByteArray> Build(int devType, int channel, int alarmType, const QByteArray& ruleData, int* extra)
{
    const Layout* layout = FindLayout(alarmType);
    const Common::ByteReader data(ruleData);
    if (!layout || data.Size() == 0)
        return std::nullopt;
    const int objectAt = kStandardObject;
    if (layout->needsObject && data.Read<int32_t>(objectAt + Object::kPresent).value_or(0) == 0)
        return std::nullopt;
    if (extra && layout->extraAt >= 0) {
        if (const std::optional<uint8_t> byte = data.Read<uint8_t>(layout->extraAt))
            *extra = *byte;
    }

    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("IvsRule");
    root.append_attribute("version").set_value("1.1");
    root.append_child("DevType").text().set(devType);
    root.append_child("ChannelNo").text().set(channel);
    root.append_child("AlarmType").text().set(alarmType);

    if (layout->count != Count::None) {
        const int count = layout->count == Count::AtOffset ? data.Read<int32_t>(layout->countAt).value_or(0) : 0;
        const QByteArray name = data.Text(layout->nameAt, kNameField);
        if (layout->eventWriters)
            ParserEventCount(&root, name.constData(), count);
        else
            ParserCount(&root, name.constData(), count);
    }
    const double pts = layout->ptsAt >= 0 ? data.Read<double>(layout->ptsAt).value_or(0) : 0;
    if (layout->eventWriters)
        ParserEventTime(&root, ReadTime(data, layout->timeAt), pts);
    else
        ParserTime(&root, ReadTime(data, layout->timeAt), pts);

    if (layout->direction != Direction::None) {
        const std::vector<STRUCT_N_POINT_INFO_INFO> points =
            ReadPoints(data, layout->pointsAt, Bounded(data.Read<int32_t>(layout->pointCountAt), kMaxPoints));
        const int count = static_cast<int>(points.size());
        int direction = kNoDirection;
        if (layout->direction != Direction::Constant)
            direction = data.Read<uint8_t>(layout->directionAt).value_or(0);
        if (layout->direction == Direction::Corrected)
            direction = CheckDetectDirection(direction, points.data(), count);
        ParserDetectLines(&root, direction, count, points.data());
    }

    switch (layout->items) {
    case Items::None:
        break;
    case Items::OneObject: {
        const int count = Fitting(data, objectAt, Object::kSize, 1);
        const char* objects = ruleData.constData() + (count ? objectAt : 0);
        if (layout->eventWriters)
            ParserEventObjects(&root, count, objects);
        else
            ParserObjects(&root, count, objects);
        break;
    }
    case Items::CountedObject: {
        const int wanted = Bounded(data.Read<int32_t>(layout->itemCountAt), kMaxObjects);
        const int count = Fitting(data, layout->itemsAt, Object::kSize, wanted);
        ParserObjects(&root, count, ruleData.constData() + (count ? layout->itemsAt : 0));
        break;
    }
    case Items::Faces: {
        constexpr int kDetectedAt = 600;
        STRUCT_N_PICTURE_INFORMATION detected;
        detected.dwOffSet = data.Read<int32_t>(kDetectedAt).value_or(0);
        detected.dwFileLenth = data.Read<int32_t>(kDetectedAt + 4).value_or(0);
        const int wanted = Bounded(data.Read<int32_t>(layout->itemCountAt), kMaxCandidates);
        const int count = Fitting(data, layout->itemsAt, Candidate::kSize, wanted);
        ParserFaceRecognition(&root, detected, count, ruleData.constData() + (count ? layout->itemsAt : 0));
        break;
    }
    }

    std::ostringstream text;
    document.save(text, "\t", pugi::format_indent, pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}

} // namespace IvsRuleFile
