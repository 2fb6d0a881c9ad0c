#pragma once

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>

/// One detected object of an IVS rule file; the rectangle's corners are inclusive, in the 0..8192 rule space.
struct IvsObjectInfo
{
    char type[64] = {};
    QRect rect{0, 0, 0, 0};
};

/// One face recognition candidate: where its picture lies in the alarm's picture file, and who it is.
struct IvsCandidateInfo
{
    int offset = 0;
    int length = 0;
    int similarity = 0; ///< percent
    char id[32] = {};
    char name[64] = {};
};

/// Reads an alarm's IVS event file ("IvsRule") into a fixed-size record; every parse starts from a reset record.
/// One thread at a time; each user owns its instance.
class QIvsRuleParser
{
public:
    static constexpr int kMaxPoints = 20;
    static constexpr int kMaxObjects = 16;
    static constexpr int kMaxCandidates = 50;
    /// The alarm type of a reset record: read as a whole picture.
    static constexpr int kNoAlarmType = 300;

    QIvsRuleParser();
    virtual ~QIvsRuleParser();

    void Reset();
    /// True when the file was loaded and has an IvsRule root. On false the reset record stays.
    bool Parse(const char* path);

    int GetChannelNo() const { return m_channelNo; }
    int GetAlarmType() const { return m_alarmType; }
    QString GetRuleName() const { return QString::fromUtf8(m_ruleName); }
    int GetRuleCount() const { return m_ruleCount; }
    QDateTime GetNetTime() const { return m_netTime; }
    double GetPts() const { return m_pts; }
    int GetDirection() const { return m_direction; }
    /// As the file says; at most kMaxPoints are stored.
    int GetPointCount() const { return m_pointCount; }
    /// Only for indexes below min(GetPointCount(), kMaxPoints).
    QPoint GetPoint(int index) const;
    int GetObjectCount() const { return m_objectCount; }
    /// 0, or -1 with `out` untouched outside the stored objects.
    int GetObject(int index, IvsObjectInfo& out) const;
    int GetDetectOffset() const { return m_detectOffset; }
    int GetDetectLength() const { return m_detectLength; }
    int GetRecognitionCount() const { return m_recognitionCount; }
    /// 0, or -1 with `out` untouched outside the stored candidates.
    int GetCandidate(int index, IvsCandidateInfo& out) const;

private:
    int m_channelNo = -1;
    int m_alarmType = kNoAlarmType;
    char m_ruleName[128] = {};
    int m_ruleCount = 0;
    QDateTime m_netTime;
    double m_pts = 0.0;
    int m_direction = 0;
    int m_pointCount = 0;
    QPoint m_points[kMaxPoints];
    int m_objectCount = 0;
    IvsObjectInfo m_objects[kMaxObjects];
    int m_detectOffset = 0;
    int m_detectLength = 0;
    int m_recognitionCount = 0;
    IvsCandidateInfo m_candidates[kMaxCandidates];
};
