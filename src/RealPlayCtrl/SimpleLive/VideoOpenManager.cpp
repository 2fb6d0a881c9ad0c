/*
 * Keeps two maps keyed by window number: the records open now and those set aside for opening
 * again. The constructor gives each window an empty record and later calls only overwrite or swap
 * these, so the open map holds all 64 keys. Filling or emptying a window drops its saved record,
 * so a save does not outlast either call.
 */
#include "RealPlayCtrl/SimpleLive/VideoOpenManager.h"

#include "Common/ChannelId.h"

#include <QString>

namespace {

constexpr int kEmapStream = -2;
constexpr int kLowestStream = -2;
constexpr int kHighestStream = 4;

bool IsWindow(int window)
{
    return window >= 0 && window < VideoOpenManager::kWindowCount;
}

} // namespace

VideoOpenManager::VideoOpenManager(QObject* parent)
    : QObject(parent)
    , m_emptyInfo{"", -1, false}
{
    ClearAllOpenVideoInfo();
}

VideoOpenManager::~VideoOpenManager() = default;

int VideoOpenManager::GetOpenVideoInfo(int window, RealChnlInfo& info)
{
    if (!IsWindow(window))
        return -1;
    info = m_mapOpen.value(window, m_emptyInfo);
    return 0;
}

int VideoOpenManager::AddOpenVideoInfo(int window, std::string cameraId, int streamType)
{
    // -1 passes as a stream type although empty records carry it too, so the other methods tell an
    // empty window by its camera id. A refused record changes neither map.
    if (!IsWindow(window) || cameraId.empty() || streamType < kLowestStream || streamType > kHighestStream)
        return -1;
    m_mapOpen[window] = {std::move(cameraId), streamType, true};
    m_mapSaved.remove(window);
    return 0;
}

int VideoOpenManager::RemoveOpenVideoInfo(int window)
{
    if (!IsWindow(window))
        return -1;
    m_mapOpen[window] = m_emptyInfo;
    m_mapSaved.remove(window);
    return 0;
}

int VideoOpenManager::SaveRemoveOpenVideoInfo(int window)
{
    if (!IsWindow(window))
        return -1;
    m_mapSaved[window] = m_mapOpen.value(window, m_emptyInfo);
    return 0;
}

int VideoOpenManager::GetSupportReOpenVideoInfo(QMap<int, RealChnlInfo>& saved)
{
    saved = m_mapSaved;
    return 0;
}

int VideoOpenManager::ReplayVideo(int window)
{
    if (!IsWindow(window))
        return -1;
    const auto saved = m_mapSaved.constFind(window);
    if (saved != m_mapSaved.cend()) {
        // Copied out because AddOpenVideoInfo removes the entry that the iterator points at.
        const RealChnlInfo record = saved.value();
        // An empty record saved from an empty window is refused and stays saved.
        AddOpenVideoInfo(window, record.cameraId, record.streamType);
    }
    return 0;
}

int VideoOpenManager::ClearAllOpenVideoInfo()
{
    for (int window = 0; window < kWindowCount; ++window)
        RemoveOpenVideoInfo(window);
    return 0;
}

int VideoOpenManager::SwapOpenVideoInfo(int a, int b)
{
    if (!IsWindow(a) || !IsWindow(b) || a == b)
        return -1;
    std::swap(m_mapOpen[a], m_mapOpen[b]);
    return 0;
}

bool VideoOpenManager::IsAllWndOpenedVideo(int window)
{
    if (!IsWindow(window))
        return false;
    // With cameras in 0, 1 and 3, asking for 1 gives true and asking for 3 gives false, as window
    // 2 is empty.
    for (int w = 0; w <= window; ++w) {
        if (m_mapOpen.value(w).cameraId.empty())
            return false;
    }
    return true;
}

int VideoOpenManager::GetToOpenWndCount()
{
    // Searched from the top, so gaps count: cameras in 0 and 5 give 6.
    for (int window = kWindowCount - 1; window >= 0; --window) {
        if (!m_mapOpen.value(window).cameraId.empty())
            return window + 1;
    }
    return 1;
}

int VideoOpenManager::findMapInfo(qint64 id, QList<int>& windows)
{
    // The map is sorted by key, so windows are added in ascending order, after whatever the list
    // already holds.
    for (auto record = m_mapOpen.cbegin(); record != m_mapOpen.cend(); ++record) {
        if (record->streamType != kEmapStream)
            continue;
        const auto mapId = Ambrel::ChannelId::DeviceOf(QString::fromStdString(record->cameraId));
        if (mapId && *mapId == id)
            windows.append(record.key());
    }
    return 0;
}
