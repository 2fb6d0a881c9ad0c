/*
 * Answers a query for recordings in two steps: the call checks the channel, numbers the answer and
 * returns, and a posted job then searches the files and delivers the list under that number.
 */
#include "host/media/RecordQueryModule.h"

#include "host/media/Recordings.h"

#include <limits>

namespace host::media {
namespace {

constexpr int kNoSuchRange = -1;

quint32 ToMessageTime(quint64 seconds)
{
    // Later times are capped, not wrapped: 4294967301 becomes 4294967295 and not 5.
    return static_cast<quint32>(std::min<quint64>(seconds, std::numeric_limits<quint32>::max()));
}

} // namespace

RecordQueryModule::RecordQueryModule(const Context& context)
    : m_context(context)
{}

RecordQueryModule::~RecordQueryModule()
{
    // Posted jobs use this object, so answering has to stop before its members go.
    StopAnswering();
}

int RecordQueryModule::QueryRecord(const char* channelId, int, quint64 start, quint64 end, int, int)
{
    if (!channelId)
        return -1;
    JorvSdk::QueryRecordMsg answer;
    answer.sequence = ++m_lastSequence;
    answer.channelId = channelId;
    answer.startTime = ToMessageTime(start);
    answer.endTime = ToMessageTime(end);
    Post([this, answer, start, end]() mutable {
        // An empty or reversed range is still answered, with this result and no files.
        if (start >= end)
            answer.result = kNoSuchRange;
        for (const Recording& recording : FindRecordings(m_context, answer.channelId, start, end))
            answer.files.push_back(recording.Describe());
        Deliver(answer);
    });
    return 0;
}

} // namespace host::media
