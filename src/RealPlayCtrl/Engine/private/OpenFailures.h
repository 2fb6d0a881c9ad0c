#pragma once

#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"

#include <map>
#include <optional>

namespace LiveEngine {

/// Why a device last turned each cell's stream down. The reason keeps showing, in every cell of that camera and
/// stream type, while the stream component tries again. GUI thread only.
class OpenFailures
{
public:
    void Note(int cell, const Play_Wnd_Info& record) { m_mapOpenFailedInfo[cell] = record; }
    /// The failure code for the record's camera and stream type; that of the highest cell if there are several.
    std::optional<int> CodeFor(const Play_Wnd_Info& record) const;

    /// Forgets the cell's failure if it is about the record's stream.
    void Forget(int cell, const Play_Wnd_Info& record);
    void ForgetStream(const std::string& cameraId, int streamType);
    void Clear() { m_mapOpenFailedInfo.clear(); }
    void Exchange(int a, int b);

private:
    std::map<int, Play_Wnd_Info> m_mapOpenFailedInfo;
};

inline bool ShowsStream(const Play_Wnd_Info& record, const std::string& cameraId, int streamType)
{
    return record.strCameraID == cameraId && record.nStreamType == streamType;
}

} // namespace LiveEngine
