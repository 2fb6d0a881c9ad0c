#pragma once

#include "JorvSdk/IJORVSDKEntity.h"
#include "KWX/RecordFile.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace JorvSdk {

/// The answer to IJORVSDKRecord::QueryRecord.
struct QueryRecordMsg : JORVSDKCBMessage
{
    static constexpr int kType = 302;
    /// The subCode of an answer that lists record files.
    static constexpr int kFileList = 1;

    QueryRecordMsg()
        : JORVSDKCBMessage(kType)
    {
        subCode = kFileList;
    }

    std::string channelId; ///< as the query gave it
    quint32 startTime = 0; ///< the query's range, seconds since 1970
    quint32 endTime = 0;
    std::vector<KWX::RecordFileInfo> files; ///< oldest first
};

/// Finds the recordings of cameras on the devices themselves.
class IJORVSDKRecord : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::Record;
    static constexpr int kAnyRecordType = -1;

    /// Returns 0 once the query is on its way; it is answered by a QueryRecordMsg on the module's thread, which
    /// carries `result` 0 and the files that reach into the range, or a failure. The channel id may carry the
    /// "#device#channel" suffix of the media components.
    virtual int QueryRecord(const char* channelId, int recordType, quint64 start, quint64 end, int recordKind,
                            int flags) = 0;
};

} // namespace JorvSdk
