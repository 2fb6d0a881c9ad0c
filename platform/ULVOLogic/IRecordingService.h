#pragma once

#include <QtGlobal>

namespace ULVOLogic {

/// Gets a camera ready before the client records it locally.
class IRecordingService
{
public:
    virtual ~IRecordingService() = default;

    /// The result is advice only.
    virtual int PrepareRecordStream(qint64 deviceId, int channel, int streamType) = 0;
};

} // namespace ULVOLogic
