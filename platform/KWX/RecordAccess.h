#pragma once

#include "KWX/Types.h"

#include <string>

namespace KWX {

struct Record_Status
{
    int recordId = 0;
    std::string path; ///< the file now being written
};

struct Record_Result
{
    int recordId = 0;
    int result = kFailed;
    std::string path;
};

/// `session` is the stream session that the task records. Results are not read.
class IRecordAccessListen
{
public:
    virtual ~IRecordAccessListen() = default;

    /// The task has started.
    virtual long OnRecordStatus(unsigned int /*session*/, Record_Status* /*status*/) { return 0; }
    /// The task cannot go on, for example because the disk is full.
    virtual long OnRecordResult(unsigned int /*session*/, Record_Result* /*result*/) { return 0; }
};

/// Writes live streams to local files. Callable from any thread.
class IRecordAccessComponent
{
public:
    virtual ~IRecordAccessComponent() = default;

    virtual int AddListener(IRecordAccessListen* listener, void* owner) = 0;
    virtual int RemoveListener(IRecordAccessListen* listener) = 0;

    /// The sink to request streams with.
    virtual StreamSink GetRecordSink() = 0;

    /// Returns the id of a new task that will record `session` into `folder`; 0 on failure.
    virtual int CreateLocalRecord(long session, const char* cameraId, int streamType, const char* folder,
                                  const char* deviceName, const char* channelName, void* owner, int mode) = 0;
    /// The same, with the alarm as the recording's first mark. Times are seconds since 1970.
    virtual int CreateAlarmRecord(long session, const char* cameraId, int streamType, int alarmType, qint64 alarmTime,
                                  const char* alarmSourceId, const char* folder, const char* deviceName,
                                  const char* channelName, void* owner, int mode) = 0;

    /// Creates the folder and the file. Returns 0 or -1.
    virtual int StartLocalRecord(int recordId, bool forAlarm = false) = 0;
    /// Finishes the file and forgets the task. Fails if the recording is incomplete or empty.
    virtual int StopLocalRecord(int recordId) = 0;
    virtual int AddAlarmMark(int recordId, int alarmType, const char* alarmSourceId, quint32 alarmTime) = 0;

    /// The path of the task's file; empty when it has none.
    virtual std::string GetLocalRecordFile(int recordId) = 0;
};

/// Lets the host get a camera ready for being recorded.
class IRecordPrepareComponent
{
public:
    virtual ~IRecordPrepareComponent() = default;

    virtual int PrepareRecordStream(qint64 deviceId, int channel, int streamType) = 0;
};

} // namespace KWX
