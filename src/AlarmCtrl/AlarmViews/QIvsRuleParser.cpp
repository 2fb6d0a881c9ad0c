/*
 * Reads an IVS rule file, an XML document with the root IvsRule, into fixed arrays and plain
 * members. Parse resets everything first and then copies the sections it finds, so a missing
 * section keeps its reset value and nothing survives from an earlier file. Counts are kept as the
 * file states them, even beyond the arrays, so the loops here and the getters apply the array
 * limits themselves.
 */
#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"

#include "Common/TextUtil.h"
#include "kalp/Pugi.h"

#include <algorithm>
#include <cstdlib>

namespace pugi = kalp::pugi;

QIvsRuleParser::QIvsRuleParser()
{
    Reset();
}

QIvsRuleParser::~QIvsRuleParser() = default;

// The time becomes the current one, so a record without NetTime carries the moment of the parse.
// Direction 0 is a real direction to QIvsRuleDraw::DrawLines; "none" is -1 there.
void QIvsRuleParser::Reset()
{
    m_channelNo = -1;
    m_alarmType = kNoAlarmType;
    m_ruleName[0] = '\0';
    m_ruleCount = 0;
    m_netTime = QDateTime::currentDateTime();
    m_pts = 0.0;
    m_direction = 0;
    m_pointCount = 0;
    std::fill(std::begin(m_points), std::end(m_points), QPoint(0, 0));
    m_objectCount = 0;
    std::fill(std::begin(m_objects), std::end(m_objects), IvsObjectInfo{});
    m_detectOffset = 0;
    m_detectLength = 0;
    m_recognitionCount = 0;
    std::fill(std::begin(m_candidates), std::end(m_candidates), IvsCandidateInfo{});
}

bool QIvsRuleParser::Parse(const char* path)
{
    // Comes before the path check so that every false return leaves a reset record.
    Reset();
    if (!path)
        return false;
    pugi::xml_document document;
    if (!document.load_file(path, pugi::parse_default, pugi::encoding_auto))
        return false;
    const pugi::xml_node root = document.child("IvsRule");
    if (!root)
        return false;

    if (const pugi::xml_node channel = root.child("ChannelNo"))
        m_channelNo = std::atoi(channel.text().get());
    // An AlarmType element without text gives 0, not kNoAlarmType, which stays only when the
    // element is missing.
    if (const pugi::xml_node type = root.child("AlarmType"))
        m_alarmType = std::atoi(type.text().get());
    if (const pugi::xml_node rule = root.child("RuleCount")) {
        Common::CopyText(m_ruleName, rule.attribute("name").as_string());
        m_ruleCount = rule.attribute("count").as_int();
    }
    if (const pugi::xml_node time = root.child("NetTime")) {
        // Missing attributes read as 0, and month or day 0 makes the date invalid. An incomplete
        // NetTime therefore replaces the current time with an invalid one.
        const QDate date(time.attribute("year").as_int(), time.attribute("month").as_int(),
                         time.attribute("day").as_int());
        const QTime clock(time.attribute("hour").as_int(), time.attribute("minute").as_int(),
                          time.attribute("second").as_int());
        m_netTime = QDateTime(date, clock);
        m_pts = time.attribute("pts").as_double();
    }
    if (const pugi::xml_node lines = root.child("DetectLines")) {
        m_direction = lines.attribute("direction").as_int();
        m_pointCount = lines.attribute("count").as_int();
        // Children are taken by position, whatever their names.
        pugi::xml_node point = lines.first_child();
        // Runs to the count even when the nodes end, since a null node yields null siblings and
        // zero attributes: count 4 with two nodes leaves points 2 and 3 at (0, 0).
        for (int i = 0; i < std::min(m_pointCount, kMaxPoints); ++i, point = point.next_sibling())
            m_points[i] = QPoint(point.attribute("x").as_int(), point.attribute("y").as_int());
    }
    if (const pugi::xml_node objects = root.child("Objects")) {
        m_objectCount = objects.attribute("count").as_int();
        pugi::xml_node object = objects.first_child();
        // Stops at the last node, but the count stays: with count 10 and three nodes, GetObject(5)
        // still succeeds and returns a reset object.
        for (int i = 0; i < std::min(m_objectCount, kMaxObjects) && object; ++i, object = object.next_sibling()) {
            if (const pugi::xml_node subType = object.child("SubType"))
                Common::CopyText(m_objects[i].type, subType.attribute("type").as_string());
            // Built from two corners, which QRect treats as inclusive: left 10 and right 20 give
            // width 11.
            if (const pugi::xml_node rect = object.child("Rect"))
                m_objects[i].rect = QRect(QPoint(rect.attribute("left").as_int(), rect.attribute("top").as_int()),
                                          QPoint(rect.attribute("right").as_int(), rect.attribute("bottom").as_int()));
        }
    }
    if (const pugi::xml_node face = root.child("FaceRecognition")) {
        if (const pugi::xml_node detect = face.child("Detect")) {
            m_detectOffset = detect.attribute("offset").as_int();
            m_detectLength = detect.attribute("length").as_int();
        }
        if (const pugi::xml_node recognition = face.child("Recognition")) {
            m_recognitionCount = recognition.attribute("count").as_int();
            pugi::xml_node candidate = recognition.first_child();
            // Limited by the file's count, the array and the nodes present, whichever ends first;
            // a negative count stores nothing.
            for (int i = 0; i < std::min(m_recognitionCount, kMaxCandidates) && candidate;
                 ++i, candidate = candidate.next_sibling()) {
                IvsCandidateInfo& out = m_candidates[i];
                out.offset = candidate.attribute("offset").as_int();
                out.length = candidate.attribute("length").as_int();
                out.similarity = candidate.attribute("similarity").as_int();
                Common::CopyText(out.id, candidate.attribute("id").as_string());
                Common::CopyText(out.name, candidate.attribute("name").as_string());
            }
        }
    }
    // True says only that the root was found; each section may still be missing.
    return true;
}

// Checks against the array and not the point count, so an unused slot and an index out of range
// both give (0, 0).
QPoint QIvsRuleParser::GetPoint(int index) const
{
    return index >= 0 && index < kMaxPoints ? m_points[index] : QPoint();
}

// Returns 0 on success and -1 for an index outside the file's count or the array, leaving out
// untouched.
int QIvsRuleParser::GetObject(int index, IvsObjectInfo& out) const
{
    if (index < 0 || index >= m_objectCount || index >= kMaxObjects)
        return -1;
    out = m_objects[index];
    return 0;
}

int QIvsRuleParser::GetCandidate(int index, IvsCandidateInfo& out) const
{
    // Both limits are needed because the file may state more candidates than the array holds.
    if (index < 0 || index >= m_recognitionCount || index >= kMaxCandidates)
        return -1;
    out = m_candidates[index];
    return 0;
}
