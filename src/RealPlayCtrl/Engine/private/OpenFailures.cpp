/*
 * Stores failures by cell but matches them by camera and stream type, so one cell's failure also
 * answers for others.
 */
#include "RealPlayCtrl/Engine/private/OpenFailures.h"

namespace LiveEngine {

std::optional<int> OpenFailures::CodeFor(const Play_Wnd_Info& record) const
{
    std::optional<int> code;
    // There is no early exit: the map runs in ascending order, so with matches in cells 2 and 5
    // the code of 5 remains.
    for (const auto& [cell, failed] : m_mapOpenFailedInfo) {
        if (ShowsStream(failed, record.strCameraID, record.nStreamType))
            code = failed.nOpenFailCode;
    }
    return code;
}

void OpenFailures::Forget(int cell, const Play_Wnd_Info& record)
{
    const auto found = m_mapOpenFailedInfo.find(cell);
    if (found != m_mapOpenFailedInfo.end() && ShowsStream(found->second, record.strCameraID, record.nStreamType))
        m_mapOpenFailedInfo.erase(found);
}

void OpenFailures::ForgetStream(const std::string& cameraId, int streamType)
{
    for (auto entry = m_mapOpenFailedInfo.begin(); entry != m_mapOpenFailedInfo.end();)
        entry = ShowsStream(entry->second, cameraId, streamType) ? m_mapOpenFailedInfo.erase(entry) : std::next(entry);
}

void OpenFailures::Exchange(int a, int b)
{
    // Both entries leave the map before either is noted again, or the first `Note` would overwrite
    // the other cell's failure.
    const auto ofA = m_mapOpenFailedInfo.extract(a);
    const auto ofB = m_mapOpenFailedInfo.extract(b);
    if (ofA)
        Note(b, ofA.mapped());
    if (ofB)
        Note(a, ofB.mapped());
}

} // namespace LiveEngine
