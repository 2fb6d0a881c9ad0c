#pragma once

#include "Common/Export.h"

#include <QString>

#include <vector>

/// A later alarm of a recording, kept as the mark it becomes rather than as the whole alarm.
struct AlarmRecordMark
{
    int alarmType = -1;
    QString strSource; ///< The alarm's channel id text.
    qint64 nAlarmTime = 0;
};

/// The marks of one recording, in arrival order. A camera re-triggered all night gathers thousands, so a mark is a
/// few bytes in one block and each distinct source text is kept once, in a copy of its own: a mark allocates nothing
/// and keeps no part of its alarm alive. A value; not shared between threads.
class AMBREL_EXPORT AlarmRecordMarks
{
public:
    /// The marks one recording keeps; later alarms still extend it.
    static constexpr int kMaxMarks = 4096;

    /// False, and nothing kept, once kMaxMarks are kept.
    bool Add(int alarmType, const QString& source, qint64 alarmTime);

    int size() const { return int(m_marks.size()); }
    bool isEmpty() const { return m_marks.empty(); }
    /// The mark at `index`, from 0 to size() - 1.
    AlarmRecordMark at(int index) const;

private:
    struct Mark
    {
        qint64 alarmTime;
        qint32 alarmType;
        qint32 source; ///< Index in m_sources.
    };

    std::vector<Mark> m_marks;
    std::vector<QString> m_sources;
};
