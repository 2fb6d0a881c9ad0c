#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmRecordMarks.h"

#include <algorithm>

bool AlarmRecordMarks::Add(int alarmType, const QString& source, qint64 alarmTime)
{
    if (size() >= kMaxMarks)
        return false;
    // Few cameras link to one, and the latest source is the likeliest.
    const auto known = std::find(m_sources.rbegin(), m_sources.rend(), source);
    auto index = qint32(known.base() - m_sources.begin()) - 1;
    if (known == m_sources.rend()) {
        // A deep copy: sharing the alarm's text would keep its block alive among freed ones for the whole recording.
        m_sources.emplace_back(source.constData(), source.size());
        index = qint32(m_sources.size()) - 1;
    }
    m_marks.push_back({alarmTime, qint32(alarmType), index});
    return true;
}

AlarmRecordMark AlarmRecordMarks::at(int index) const
{
    const Mark& mark = m_marks.at(size_t(index));
    return {mark.alarmType, m_sources[size_t(mark.source)], mark.alarmTime};
}
