#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

namespace LiveEngine {

class CellCloser;
class CrowdMaps;
class IvsOverlays;
class OpenFailures;

/// Places the requests for live video. `StreamResults` takes the answers.
class StreamOpener
{
public:
    /// It owns its camera id, because an open first clears the record that the id may come from.
    struct Request
    {
        int provider = 0;
        std::string cameraId;
        int streamType = 0;
        quint64 window = 0;
        bool keepStreamType = false;
        bool getIvsRule = true;
        int streamParam1 = -1;
        int streamParam2 = -1;
        bool drawOnFrames = true;
    };

    StreamOpener(EngineContext& context, const OpenFailures& failures, IvsOverlays& overlays, CellCloser& closer,
                 CrowdMaps& crowd);

    int Open(long cell, const Request& request);
    int ExchangeStreamType(int cell, int streamType, bool keepStreamType);
    /// Reopens the cells that wait for the device to come back.
    int ReopenDevice(const char* deviceId);

private:
    bool CanOpen() const;
    Play_Wnd_Info RecordFor(int cell, const Request& request, int deviceId) const;

    EngineContext& m_context;
    const OpenFailures& m_failures;
    IvsOverlays& m_overlays;
    CellCloser& m_closer;
    CrowdMaps& m_crowd;
};

} // namespace LiveEngine
