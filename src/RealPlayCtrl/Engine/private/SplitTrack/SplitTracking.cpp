#include "RealPlayCtrl/Engine/private/SplitTrack/SplitTracking.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "RealPlayCtrl/Engine/DisplayZoom.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/Engine/private/ScreenFactor.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDevice.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>

namespace LiveEngine {

using namespace Split;

namespace {

QString CameraOf(const Play_Wnd_Info& record)
{
    return QString::fromUtf8(record.strCameraID.c_str());
}

std::vector<SplitDrawData> DrawDataOf(const Regions& regions, int count)
{
    std::vector<SplitDrawData> entries;
    for (int index = 0; index < count; ++index) {
        const auto region = regions.find(index);
        SplitDrawData entry;
        if (region != regions.end()) {
            entry.left = region->second.left;
            entry.top = region->second.top;
            entry.right = region->second.right;
            entry.bottom = region->second.bottom;
        }
        entries.push_back(entry);
    }
    return entries;
}

void SetEdges(Region& region, const tagRECT& edges)
{
    region.left = edges.left;
    region.top = edges.top;
    region.right = edges.right;
    region.bottom = edges.bottom;
}

tagRECT EdgesOf(const Region& region)
{
    return {region.left, region.top, region.right, region.bottom};
}

/// Whether the camera's device can track targets for its sub-windows; nothing if the device manager cannot tell.
std::optional<bool> TracksTargets(const std::string& cameraId)
{
    const auto id = Ambrel::ChannelId::ReadFourFields(QString::fromStdString(cameraId));
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!id || !manager)
        return std::nullopt;
    const qint64 deviceId = id->deviceId;
    if (manager->GetDeviceType(deviceId) != DeviceType::Camera)
        return std::nullopt;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager->GetDevice(deviceId));
    const auto* camera = dynamic_cast<const ULVOLogic::IDeviceIPC*>(device.get());
    if (!camera)
        return std::nullopt;
    return camera->IsSupportTrackSplit();
}

} // namespace

SplitTracking::SplitTracking(EngineContext& context, std::function<void()> wake)
    : m_context(context)
    , m_wake(std::move(wake))
{}

std::optional<QSize> SplitTracking::PictureSize(int port) const
{
    int width = 0;
    int height = 0;
    m_context.render->GetSourcePictureSize(port, &width, &height);
    return width > 0 && height > 0 ? std::optional(QSize(width, height)) : std::nullopt;
}

std::optional<QSize> SplitTracking::CellSize(int cell) const
{
    QRect rect;
    if (!m_context.grid->GetVideoPlayRect(cell, rect) || rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect.size();
}

void SplitTracking::HandOn(int port, int mode, const Regions& regions, QSize picture) const
{
    const ModeInfo* info = FindMode(mode);
    std::array<Region, kMostRegions> shown{};
    for (int index = 0; info && index < info->regions; ++index) {
        const auto region = regions.find(index);
        if (region != regions.end())
            SetEdges(shown[index], EdgesOf(region->second));
        shown[index].picWidth = picture.width();
        shown[index].picHeight = picture.height();
    }
    m_context.render->SetDisplayRegion(port, shown.data());
}

bool SplitTracking::ReadSplitInfoFromXML()
{
    std::vector<std::pair<QString, int>> tracked;
    for (int cell = 0; m_context.draw && cell < kGridCellCount; ++cell) {
        const Play_Wnd_Info record = *m_context.records.Find(cell);
        if (record.nPort <= Play_Wnd_Info::kNoPort)
            continue;
        std::vector<SplitDrawData> entries;
        m_context.draw->GetTrackSplitDrawData(record.nPort, entries);
        for (int index = 0; index < int(entries.size()); ++index) {
            if (!entries[index].bShow)
                tracked.emplace_back(CameraOf(record), index);
        }
    }
    return m_store.ReadSplitInfoFromXML(tracked);
}

void SplitTracking::StartSplitMode(int cell, int mode)
{
    KALP_LOG(Info, "In");
    if (!m_context.render || !m_context.draw || !m_context.grid || !IsGridCell(cell))
        return;
    m_context.records.Set(cell, &Play_Wnd_Info::nEZoomOpen, 0);
    Play_Wnd_Info record = *m_context.records.Find(cell);
    const int port = record.nPort;
    m_context.zoom.CancelZoomWnd(record.hWnd, true);

    const int accepted = m_context.render->SetSplitMode(port, mode);
    KALP_LOG(Info, "Ret:[%d]", accepted);
    if (accepted == 0)
        return;
    m_context.engine.ClearFisheyeLines(cell);
    m_context.draw->SetTrackSplitMode(port, mode);
    m_context.grid->SetWndSpliceMode(cell, mode);
    m_context.records.Set(cell, &Play_Wnd_Info::nSplitMode, mode);

    const std::optional<QSize> picture = PictureSize(port);
    if (!picture)
        return;
    KALP_LOG(Info, "Width:[%d] Height:[%d]", picture->width(), picture->height());

    const QString camera = CameraOf(record);
    ReadSplitInfoFromXML();
    m_store.SetAutoOpenSplitMode(camera, mode);
    m_store.SetWindowSplitMode(cell, camera, mode);

    QRect rect;
    m_context.grid->GetVideoPlayRect(cell, rect);
    tagRECT panorama = PanoramaArea(SplitMode_None, rect.size());
    Regions regions;
    const ModeInfo* info = FindMode(mode);
    if (info) {
        if (const Regions* working = m_store.WorkingRegions(mode, camera)) {
            // Regions saved for another stream of the camera show the same parts of the scene.
            regions = Rescaled(*info, *working, *picture);
            m_store.SetWorkingRegions(mode, camera, regions);
        } else {
            regions = DefaultRegions(mode, *picture);
            m_store.SetWorkingRegions(mode, camera, regions);
        }
        for (int index = 0; index < info->regions; ++index) {
            Region& region = regions[index];
            region.centreX = region.centreY = 0;
            region.picWidth = picture->width();
            region.picHeight = picture->height();
        }
        HandOn(port, mode, regions, *picture);
        panorama = PanoramaArea(mode, rect.size());
        for (int index = 0; index < info->regions; ++index)
            m_store.WriteOrgWinDrawRectSplitData(camera, mode, index, regions[index]);
    }
    m_store.WriteSplitInfoToXML();
    KALP_LOG(Info, "right:[%d],bottom:[%d]", panorama.right, panorama.bottom);

    const int factor = ScreenFactor();
    panorama.right *= factor;
    panorama.bottom *= factor;
    m_context.draw->SetDrawRegion(port, panorama, true);

    if (const std::optional<bool> tracks = TracksTargets(record.strCameraID)) {
        record.bTrackSplitSupport = *tracks;
        m_context.records.Set(cell, &Play_Wnd_Info::bTrackSplitSupport, *tracks);
    }
    if (record.bTrackSplitSupport && mode != SplitMode_None) {
        InstallTrackCallback(cell, record);
        m_context.draw->SetTrackSplitPictureSize(port, picture->width(), picture->height());
        m_context.draw->SetTrackSplitDrawData(port, DrawDataOf(regions, info ? info->regions : 0));
    }
}

void SplitTracking::InstallTrackCallback(int cell, const Play_Wnd_Info& record)
{
    m_context.draw->SetTrackSplitCallBack(record.nPort, QRealPlayFunction::fUpdateTrackSplitCallBack, cell,
                                          &m_context.engine);
}

int SplitTracking::GetCurrentRetSplitWndId(int cell, int mode, int x, int y)
{
    constexpr int kNone = -1;
    if (!m_context.render || !m_context.grid || !IsGridCell(cell) || mode == SplitMode_None)
        return kNone;
    const Play_Wnd_Info record = *m_context.records.Find(cell);
    const std::optional<QSize> picture = PictureSize(record.nPort);
    if (!picture)
        return kNone;
    QRect rect;
    m_context.grid->GetVideoPlayRect(cell, rect);
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return 0;
    if (rect.width() <= 0 || rect.height() <= 0)
        return kNone;
    const Regions* regions = m_store.WorkingRegions(mode, CameraOf(record));
    if (!regions)
        return 0;
    return RegionAtPoint(*info, *regions, *picture, rect.size(), {x, y});
}

bool SplitTracking::SetCurrentWndToControl(int cell, int mode, int region)
{
    if (!IsGridCell(cell))
        return false;
    const Regions* regions = m_store.WorkingRegions(mode, CameraOf(*m_context.records.Find(cell)));
    if (!regions)
        return false;
    const auto found = regions->find(region);
    if (found == regions->end())
        return false;
    m_rcCurCtrlRegion = found->second;
    return true;
}

bool SplitTracking::ControlSplitMove(int cell, int mode, int region, int direction, int steps, int x, int y)
{
    constexpr int kLastRegion = 5;
    if (!m_context.render || !m_context.draw || !m_context.grid || !IsGridCell(cell))
        return false;
    const Play_Wnd_Info record = *m_context.records.Find(cell);
    const int port = record.nPort;
    std::vector<SplitDrawData> entries;
    m_context.draw->GetTrackSplitDrawData(port, entries);
    // A region that follows a target cannot be moved by hand.
    if (region >= 0 && region < int(entries.size()) && !entries[region].bShow && record.bTrackSplitSupport &&
        record.bEPTZLink)
        return false;

    const ModeInfo* info = FindMode(mode);
    if (region < 0 || region > kLastRegion || !info)
        return false;
    const std::optional<QSize> picture = PictureSize(port);
    const std::optional<QSize> size = CellSize(cell);
    if (!picture || !size)
        return false;

    const QString camera = CameraOf(record);
    const Regions* working = m_store.WorkingRegions(mode, camera);
    if (!working || working->empty())
        return true;
    Regions regions = *working;
    if (!MoveRegion(*info, regions, region, m_rcCurCtrlRegion, direction, steps, {x, y}, *picture, *size))
        return false;

    m_store.SetWorkingRegions(mode, camera, regions);
    HandOn(port, mode, regions, *picture);
    const auto moved = regions.find(region);
    m_store.WriteOrgWinDrawRectSplitData(camera, mode, region, moved == regions.end() ? Region() : moved->second);
    m_store.WriteSplitInfoToXML();
    PaintSplitLines(cell, mode, region, true);
    m_context.draw->SetTrackSplitDrawData(port, DrawDataOf(regions, info->regions));
    return true;
}

bool SplitTracking::PaintSplitLines(int cell, int mode, int selected, bool show)
{
    if (mode == SplitMode_None || !m_context.render || !m_context.draw || !m_context.grid || !IsGridCell(cell))
        return false;
    QRect rect;
    m_context.grid->GetVideoPlayRect(cell, rect);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const float ratio = screen ? float(int(screen->devicePixelRatio())) : 1.0f;
    const QSize surface(int(float(rect.width()) * ratio), int(float(rect.height()) * ratio));

    const Play_Wnd_Info record = *m_context.records.Find(cell);
    const std::optional<QSize> picture = PictureSize(record.nPort);
    if (!picture)
        return false;

    Regions regions;
    if (const ModeInfo* info = FindMode(mode)) {
        const QString camera = CameraOf(record);
        const Regions* working = m_store.WorkingRegions(mode, camera);
        if (!working || int(working->size()) < info->fewestRegions)
            return false;
        regions = *working;
        const auto first = regions.find(0);
        const bool sized = first != regions.end() && first->second.picWidth == picture->width() &&
                           first->second.picHeight == picture->height();
        if (!sized) {
            regions = Rescaled(*info, std::move(regions), *picture);
            m_store.SetWorkingRegions(mode, camera, regions);
        }
    }
    m_context.draw->EnableLineDraw(record.nPort, show);
    m_context.draw->SetDrawLines(record.nPort, SplitLines(mode, selected, regions, *picture, surface), false);
    return true;
}

void SplitTracking::OnWriteSplitModeStatus(int cell, int mode)
{
    m_context.records.Set(cell, &Play_Wnd_Info::nSplitMode, mode);
}

void SplitTracking::SetEPTZLinkStatus(int cell, bool on)
{
    if (!IsGridCell(cell))
        return;
    m_context.records.Set(cell, &Play_Wnd_Info::bEPTZLink, on);
    m_store.SetEPTZLinkStatus(CameraOf(*m_context.records.Find(cell)), on);
    m_store.WriteSplitInfoToXML();
}

void SplitTracking::ExchangeCells(int a, int b)
{
    m_store.ExchangeCells(a, b);
    {
        const kalp::DMutexGuard guard(m_mutexUpdateTrackSplit);
        auto first = m_mapUpdateTrackSplit.extract(a);
        auto second = m_mapUpdateTrackSplit.extract(b);
        if (first) {
            first.key() = b;
            m_mapUpdateTrackSplit.insert(std::move(first));
        }
        if (second) {
            second.key() = a;
            m_mapUpdateTrackSplit.insert(std::move(second));
        }
    }
    if (!m_context.draw)
        return;
    // The callback reports with the cell it was installed for.
    for (const int cell : {a, b}) {
        const Play_Wnd_Info record = *m_context.records.Find(cell);
        if (record.bTrackSplitSupport && record.nSplitMode != SplitMode_None && record.nPort > Play_Wnd_Info::kNoPort)
            InstallTrackCallback(cell, record);
    }
}

void SplitTracking::RecvUpdateTrackSplit(std::map<int, tagRECT> targets, int cell)
{
    bool wasIdle = false;
    {
        const kalp::DMutexGuard guard(m_mutexUpdateTrackSplit);
        wasIdle = m_mapUpdateTrackSplit.empty();
        m_mapUpdateTrackSplit[cell] = std::move(targets);
    }
    if (wasIdle && m_wake)
        m_wake();
}

bool SplitTracking::DealUpdateTrackSplit()
{
    std::map<int, std::map<int, tagRECT>> batch;
    {
        const kalp::DMutexGuard guard(m_mutexUpdateTrackSplit);
        if (m_mapUpdateTrackSplit.empty())
            return false;
        if (m_bDealingTrackSplit)
            return true;
        batch.swap(m_mapUpdateTrackSplit);
        m_bDealingTrackSplit = true;
    }
    // A cell that cannot follow its targets now leaves the others to follow theirs.
    for (const auto& [cell, targets] : batch)
        ApplyTrackReport(cell, targets);
    m_bDealingTrackSplit = false;
    return true;
}

bool SplitTracking::ApplyTrackReport(int cell, const std::map<int, tagRECT>& targets)
{
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    if (!record || !record->bEPTZLink || !m_context.draw || !m_context.render || !m_context.grid)
        return false;
    const int port = record->nPort;
    std::vector<SplitDrawData> entries;
    m_context.draw->GetTrackSplitDrawData(port, entries);
    const std::optional<QSize> picture = PictureSize(port);
    QRect rect;
    if (!picture || !m_context.grid->GetVideoPlayRect(cell, rect))
        return false;

    const auto reported = [&targets](int index) {
        const auto found = targets.find(index);
        return found == targets.end() ? tagRECT() : found->second;
    };
    const int shown = std::min(int(entries.size()), kMostRegions);
    std::array<Region, kMostRegions> areas{};
    for (int index = 0; index < shown; ++index) {
        const tagRECT target = reported(index);
        SetEdges(areas[index], target);
        KALP_LOG(Trace, "pAreaRect[%d] left right top bottom:%d,%d,%d,%d", index, target.left, target.right, target.top,
                 target.bottom);
    }

    const QString camera = CameraOf(*record);
    const int mode = m_store.GetWindowSplitMode(cell, camera);
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return false;
    const Regions stored = m_store.StoredRegions(mode, camera);
    const auto storedRegion = [&stored](int index) {
        const auto found = stored.find(index);
        return found == stored.end() ? Region() : found->second;
    };
    for (int index = 0; index < shown; ++index) {
        KALP_LOG(Trace, "vecDrawData[%d].bShow %d", index, int(entries[index].bShow));
        if (!entries[index].bShow)
            SetEdges(areas[index], TrackedArea(reported(index), storedRegion(index), *picture));
        else if (!stored.empty() && index < info->regions)
            SetEdges(areas[index], EdgesOf(storedRegion(index)));
    }

    Regions* working = m_store.WorkingRegions(mode, camera);
    // Sub-windows the draw component does not report stay where they are stored.
    for (int index = shown; index < info->regions; ++index) {
        if (stored.count(index))
            SetEdges(areas[index], EdgesOf(stored.at(index)));
        else if (working && working->count(index))
            SetEdges(areas[index], EdgesOf(working->at(index)));
    }
    for (int index = 0; working && index < info->regions; ++index) {
        const auto region = working->find(index);
        if (region != working->end())
            SetEdges(region->second, EdgesOf(areas[index]));
    }
    for (Region& area : areas) {
        area.picWidth = picture->width();
        area.picHeight = picture->height();
    }
    PaintSplitLines(cell, mode, 0, true);
    m_context.render->SetDisplayRegion(port, areas.data());
    return true;
}

} // namespace LiveEngine
