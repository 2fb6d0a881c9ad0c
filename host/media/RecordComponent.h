#pragma once

#include "KWX/RecordAccess.h"
#include "host/media/Context.h"
#include "host/media/Reporter.h"

namespace host::media {

/// Records live sessions as "<device>_<channel>_<stream>_<time>.mkv". A recording's alarm marks lie beside it in
/// "<file>.marks", a JSON array, saved at most once a second while it runs and completed by the stop.
class RecordComponent : public KWX::IRecordAccessComponent
{
public:
    explicit RecordComponent(Context& context);
    ~RecordComponent() override;

    int AddListener(KWX::IRecordAccessListen* listener, void*) override { return m_reporter.Add(listener); }
    int RemoveListener(KWX::IRecordAccessListen* listener) override { return m_reporter.Remove(listener); }
    KWX::StreamSink GetRecordSink() override { return kRecordSink; }

    int CreateLocalRecord(long session, const char* cameraId, int streamType, const char* folder,
                          const char* deviceName, const char* channelName, void* owner, int mode) override;
    int CreateAlarmRecord(long session, const char* cameraId, int streamType, int alarmType, qint64 alarmTime,
                          const char* alarmSourceId, const char* folder, const char* deviceName,
                          const char* channelName, void* owner, int mode) override;
    int StartLocalRecord(int recordId, bool forAlarm = false) override;
    int StopLocalRecord(int recordId) override;
    int AddAlarmMark(int recordId, int alarmType, const char* alarmSourceId, quint32 alarmTime) override;
    std::string GetLocalRecordFile(int recordId) override;

private:
    struct Task;

    Context& m_context;
    std::atomic<int> m_lastId = 0;
    std::mutex m_namingMutex; ///< Held from choosing a free name until the file has it.
    Reporter<KWX::IRecordAccessListen> m_reporter;
    Table<Task> m_tasks;
};

} // namespace host::media
