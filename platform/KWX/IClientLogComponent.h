#pragma once

#include "kalp/DMessage.h"

#include <QtGlobal>

namespace KWX {

/// The operations that are audited.
enum clientlog_decrinfo_e : int
{
    CLIENTLOG_USER_LOGIN = 1,
    CLIENTLOG_USER_LOGOUT = 2,
    CLIENTLOG_START_PLAY = 3,
    CLIENTLOG_STOP_PLAY = 4,
    CLIENTLOG_START_RECORD = 5,
    CLIENTLOG_STOP_RECORD = 6,
    CLIENTLOG_START_PLAYBACK = 7,
    CLIENTLOG_STOP_PLAYBACK = 8,
    CLIENTLOG_DOWNLOAD_RECORD = 9,
    CLIENTLOG_PTZ_CONTROL = 10,
    CLIENTLOG_ADD_GROUP = 11,
    CLIENTLOG_DELETE_GROUP = 12,
    CLIENTLOG_ADD_DEVICE = 13,
    CLIENTLOG_DELETE_DEVICE = 14,
    CLIENTLOG_MODIFY_DEVICE = 15,
    CLIENTLOG_QUERY_FORM = 16,
    CLIENTLOG_ADD_ROLE = 17,
    CLIENTLOG_DELETE_ROLE = 18,
    CLIENTLOG_ADD_USER = 19,
    CLIENTLOG_DELETE_USER = 20,
    CLIENTLOG_VIDEO_LOST = 21,
    CLIENTLOG_EXTERNAL_ALARM = 22,
    CLIENTLOG_MOTION_DETECTION = 23,
    CLIENTLOG_VIDEO_SHELTER = 24,
    CLIENTLOG_AUDIO_EXCEPTION = 25,
    CLIENTLOG_MUTATION_DETECTION = 26,
    CLIENTLOG_DEFOCUS_DETECTION = 27,
    CLIENTLOG_ABNORMALITY_ALARM = 30,
    CLIENTLOG_IVS_ANALYSE = 31,
};

/// One line of the operation log. Its texts are terminated UTF-8.
struct ClientLogInfo : kalp::DMessage
{
    static constexpr int kMessageType = 1;
    static constexpr quint32 kOperationCategory = 2;

    ClientLogInfo()
        : DMessage(kMessageType)
    {}

    char userName[64] = {};
    qint64 time = 0; ///< Seconds since 1970.
    quint32 category = 0;
    char categoryName[64] = {};
    quint32 operation = 0; ///< A clientlog_decrinfo_e.
    char operationName[64] = {};
    char deviceName[256] = {};
    char channelName[256] = {};
    char detail[256] = {};
};

/// Keeps the operation log. Callable from any thread.
class IClientLogComponent
{
public:
    virtual ~IClientLogComponent() = default;

    /// Copies what it keeps of the record. 0 on success.
    virtual int WriteLog(const ClientLogInfo* record) = 0;
};

} // namespace KWX
