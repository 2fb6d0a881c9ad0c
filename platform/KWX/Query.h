#pragma once

#include "KWX/DeviceRecords.h"
#include "KWX/RecordFile.h"

#include <utility>

namespace JorvSdk {
class IJORVSDKEntity;
}

namespace KWX {

struct QueryRecTagSet;

/// QueryInfoNotify's result for a user who may not see the recordings.
constexpr int kQueryUnauthorized = 2;

/// Receives the answers to queries. Results are not read.
class IQuerySubsscriber
{
public:
    virtual ~IQuerySubsscriber() = default;

    virtual int SmartSearchNotify(int, int, std::pair<qint64, qint64>*) { return 0; }
    /// `records` is valid during the call only. A camera without recordings has a list of no files.
    virtual int QueryInfoNotify(QueryRecFileSet* /*records*/, int /*result*/, bool /*complete*/) { return 0; }
    virtual int QueryHasRecordDate(const char*, const char*, int, int) { return 0; }
    virtual int QueryRecordTagNotify(QueryRecTagSet*) { return 0; }
    virtual int DownloadPictureNotify(int, bool) { return 0; }
};

struct QueryRecMsg
{
    static constexpr int kAnyRecordType = -1;

    char cameraId[32] = {};
    int recordType = kAnyRecordType;
    quint64 startTime = 0; ///< seconds since 1970
    quint64 endTime = 0;
    IQuerySubsscriber* subscriber = nullptr;
    int recordKind = 0; ///< 1 main stream, 2 sub stream
    KWX::DeviceLogin loginInfo{};
};

/// Finds the recordings of cameras. Callable from any thread.
class CQueryComponent
{
public:
    virtual ~CQueryComponent() = default;

    virtual int SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk) = 0;

    /// True from a request until its answer is ready.
    virtual bool IsQueryBusy() = 0;

    /// Starts `count` queries; each is answered through its subscriber's QueryInfoNotify.
    virtual int QueryRecordKiv(const QueryRecMsg* requests, int count) = 0;

    /// Drops the subscriber's unanswered queries and waits for a running answer. Call it before the subscriber dies.
    virtual int RemoveSubscriber(IQuerySubsscriber* subscriber) = 0;
};

} // namespace KWX
