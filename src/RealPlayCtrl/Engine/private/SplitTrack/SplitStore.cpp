/*
 * Keeps each camera's split regions, auto-open mode and EPTZ switch in memory and exchanges them
 * with an XML file that other engines write too. Reading lets the file's values replace those in
 * memory and then rebuilds the working regions from the stored ones. Writing reads the file again,
 * merges in the entries marked as changed, and saves the result only if its text differs. The
 * setters therefore have to set the change marks, and the marks may go only once the file holds
 * the values. The modes of cells stay in memory.
 */
#include "RealPlayCtrl/Engine/private/SplitTrack/SplitStore.h"

#include "Common/Paths.h"
#include "Common/XmlFile.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "kalp/Log.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>

namespace LiveEngine::Split {

namespace {

using kalp::pugi::xml_node;

constexpr char kFileName[] = "SplitInfo.xml";
// Written to the root element; the reading code here does not check it.
constexpr char kFileVersion[] = "1.13.0";
constexpr char kRoot[] = "SplitInfo";
constexpr char kCamera[] = "CameraInfo";
/// Regions the file has room for in every element.
constexpr int kFileRegions = 5;
/// "1+3" also writes the two regions it does not have, as zeros.
constexpr int kRegionsOfFirstMode = 5;

// A region's edges, in the order the file lists them.
constexpr qint32 Region::*kEdges[] = {&Region::left, &Region::right, &Region::top, &Region::bottom};
// Rows go by region index and columns by the order of `kEdges`, so the two tables must change
// together.
constexpr const char* kEdgeNames[kFileRegions][std::size(kEdges)] = {
    {"Wnd0_left", "Wnd0_right", "Wnd0_top", "Wnd0_bottom"},
    {"Wnd1_left", "Wnd1_right", "Wnd1_top", "Wnd1_bottom"},
    {"Wnd2_left", "Wnd2_right", "Wnd2_top", "Wnd2_bottom"},
    {"Wnd3_left", "Wnd3_right", "Wnd3_top", "Wnd3_bottom"},
    {"Wnd4_left", "Wnd4_right", "Wnd4_top", "Wnd4_bottom"}};

// Relies on `operator[]` adding a zeroed region where the index is missing and leaving an existing
// one alone. Region 0 is made whatever the count, because the writer takes the picture size from
// it.
void EnsureRegions(Regions& regions, int count)
{
    regions[0];
    for (int index = 0; index < count; ++index)
        regions[index];
}

/// One element of the file.
struct Entry
{
    const ModeInfo* mode;
    QString cameraId;
    Regions regions;
    bool autoOpen;
    bool eptz;
};

/// Nothing for an element of no known mode.
std::optional<Entry> ReadEntry(xml_node element)
{
    // The callers step through siblings of every kind, so comments and text between the elements
    // arrive here too.
    if (element.type() != kalp::pugi::node_element)
        return std::nullopt;
    const char* name = element.attribute("SplitMode").as_string();
    const auto mode = std::find_if(Modes().begin(), Modes().end(),
                                   [name](const ModeInfo& info) { return qstrcmp(info.name, name) == 0; });
    if (mode == Modes().end())
        return std::nullopt;

    Entry entry{&*mode,
                QString::fromUtf8(element.attribute("CameraID").as_string()),
                {},
                element.attribute("Status").as_int() == 1,
                element.attribute("EPTZLinkStatus").as_int() == 1};
    // Reads five regions whatever the mode. Attributes that are missing give 0, so a mode with
    // fewer regions ends up with extra zeroed ones, and the size of the map does not tell how many
    // regions the mode has.
    for (int index = 0; index < kFileRegions; ++index) {
        Region& region = entry.regions[index];
        for (size_t edge = 0; edge < std::size(kEdges); ++edge)
            region.*kEdges[edge] = element.attribute(kEdgeNames[index][edge]).as_int();
        // The file holds one picture size per element; each region gets a copy of it.
        region.picWidth = element.attribute("PicWidth").as_int();
        region.picHeight = element.attribute("PicHeight").as_int();
    }
    return entry;
}

// Gives the text that is compared byte for byte with the file's content before a save.
QByteArray Serialised(const kalp::pugi::xml_document& document)
{
    std::ostringstream text;
    document.save(text, "\t", kalp::pugi::format_default, kalp::pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}

} // namespace

QString SplitStore::FilePath()
{
    return QDir(QGetUserConfDirPath()).filePath(kFileName);
}

bool SplitStore::ReadSplitInfoFromXML(const std::vector<std::pair<QString, int>>& tracked)
{
    const QString path = FilePath();
    KALP_LOG(Info, "now ReadSplitInfoFromXML path:%s", qUtf8Printable(path));
    kalp::pugi::xml_document document;
    if (Common::LoadXml(path, document) != Common::XmlLoad::Loaded) {
        KALP_LOG(Info, "ReadSplitInfoFromXML failed!");
        return false;
    }
    const xml_node first = document.child(kRoot).child(kCamera);
    if (!first)
        return false;

    // Only the first element is looked up by name; the later siblings are sorted out by
    // `ReadEntry`, which skips those without a known mode.
    for (xml_node element = first; element; element = element.next_sibling()) {
        std::optional<Entry> entry = ReadEntry(element);
        if (!entry)
            continue;
        const int slot = entry->mode->slot;
        const QString& cameraId = entry->cameraId;
        m_mapOrgWinDrawRect[slot][cameraId] = std::move(entry->regions);
        // The file's value has just replaced the one in memory, so there is no longer a change of
        // this engine to write.
        m_changedRegions.erase({slot, cameraId});
        // A camera can have one element per mode, and a status of 0 in one of them says nothing
        // about the others. Hence only a 1 is taken over, and the mode in memory stays if no
        // element has it.
        if (entry->autoOpen) {
            m_mapAutoOpenSplitMode[cameraId] = entry->mode->mode;
            m_changedAutoOpen.erase(cameraId);
        }
        if (entry->eptz) {
            m_mapEPTZLinkStatus[cameraId] = true;
            m_changedEPTZ.erase(cameraId);
        }
    }

    // Copied before the next line overwrites the working regions, since the tracked ones are
    // looked up in it below.
    const ModeRegions working = m_mapSplitWndRect;
    m_mapSplitWndRect = m_mapOrgWinDrawRect;
    if (tracked.empty())
        return true;

    // A region that follows a target stays where the target took it.
    KALP_LOG(Trace, "Have Rect Tracking size(%d)", int(tracked.size()));
    // The mode comes from the state after the merge, so a mode the file has just set decides which
    // slot is searched. Storing the region also marks it as changed, which carries it into the
    // next write.
    for (const auto& [cameraId, index] : tracked) {
        const int mode = GetAutoOpenSplitMode(cameraId);
        const ModeInfo* info = FindMode(mode);
        if (!info)
            continue;
        const auto camera = working[info->slot].find(cameraId);
        if (camera == working[info->slot].end())
            continue;
        const auto region = camera->second.find(index);
        if (region != camera->second.end())
            WriteOrgWinDrawRectSplitData(cameraId, mode, index, region->second);
    }
    return true;
}

bool SplitStore::WriteSplitInfoToXML()
{
    if (std::all_of(m_mapOrgWinDrawRect.begin(), m_mapOrgWinDrawRect.end(),
                    [](const CameraRegions& cameras) { return cameras.empty(); }))
        return false;

    const QString path = FilePath();
    FileState file;
    kalp::pugi::xml_document current;
    const Common::XmlLoad load = Common::LoadXml(path, current);
    const xml_node root = current.child(kRoot);
    // A file that cannot be understood is moved away before a new one takes its place. If that
    // fails, nothing is written, so the old content is not overwritten.
    if (load == Common::XmlLoad::Damaged || (load == Common::XmlLoad::Loaded && !root)) {
        if (!Common::SetDamagedFileAside(path))
            return false;
    } else {
        // Without a root the first element is null and the loop does not run, so the merge starts
        // from an empty state.
        for (xml_node element = root.child(kCamera); element; element = element.next_sibling()) {
            std::optional<Entry> entry = ReadEntry(element);
            if (!entry)
                continue;
            const QString& cameraId = entry->cameraId;
            file.cameras.insert(cameraId);
            file.stored[entry->mode->slot][cameraId] = std::move(entry->regions);
            if (entry->autoOpen)
                file.autoOpen[cameraId] = entry->mode->mode;
            // The switch belongs to the camera but is repeated in each of its elements, so one
            // that is on is enough: 0 in one mode and 1 in another give true.
            file.eptz[cameraId] = file.eptz[cameraId] || entry->eptz;
        }
    }
    const FileState merged = MergedIntoFile(std::move(file));

    kalp::pugi::xml_document document;
    xml_node out = Common::StartXml(document, kRoot);
    out.append_attribute("version") = kFileVersion;
    // Numbered afresh on every write, running on across the modes; the reading code does not use
    // it.
    int id = 0;
    for (const ModeInfo& mode : Modes()) {
        for (const auto& [cameraId, stored] : merged.stored[mode.slot]) {
            Regions regions = stored;
            EnsureRegions(regions, mode.regions);
            xml_node element = out.append_child(kCamera);
            element.append_attribute("id") = id++;
            element.append_attribute("CameraID") = cameraId.toUtf8().constData();
            element.append_attribute("SplitMode") = mode.name;
            const auto autoOpen = merged.autoOpen.find(cameraId);
            // At most one mode of a camera gets 1. With `SplitMode_None` as its auto-open mode,
            // all its elements get 0.
            element.append_attribute("Status") =
                int(autoOpen != merged.autoOpen.end() && autoOpen->second == mode.mode);
            const auto eptz = merged.eptz.find(cameraId);
            element.append_attribute("EPTZLinkStatus") = int(eptz != merged.eptz.end() && eptz->second);
            element.append_attribute("PicWidth") = regions[0].picWidth;
            element.append_attribute("PicHeight") = regions[0].picHeight;
            // "1+3" has three regions of its own, so indexes 3 and 4 are written as zeros; the
            // other modes write just their own count.
            const int written = mode.mode == SplitMode_1Plus3 ? kRegionsOfFirstMode : mode.regions;
            for (int index = 0; index < written; ++index) {
                // Spelled as existing files have it: the regions "1+3" lacks are zeros.
                const Region region = index < mode.regions ? regions[index] : Region();
                for (size_t edge = 0; edge < std::size(kEdges); ++edge)
                    element.append_attribute(kEdgeNames[index][edge]) = region.*kEdges[edge];
            }
        }
    }

    // Every step of a drag comes here.
    const std::optional<QByteArray> before = Common::ReadWholeFile(path);
    // A file that cannot be read counts as different and is saved.
    if (!(before && *before == Serialised(document)) && !Common::SaveXml(path, document))
        return false;
    // Reached only when the file holds the merged state. Clearing the marks before a failed save
    // would make the next merge prefer the file's old values.
    m_changedRegions.clear();
    m_changedAutoOpen.clear();
    m_changedEPTZ.clear();
    return true;
}

// Memory wins for what is marked as changed or what the file does not have; otherwise the file's
// value stays, as another engine may have written it. Regions are merged per camera and mode as a
// whole: changing one region replaces all of that camera's regions in that mode. Missing regions
// are also filled in the store itself.
SplitStore::FileState SplitStore::MergedIntoFile(FileState file)
{
    for (const ModeInfo& mode : Modes()) {
        for (auto& [cameraId, regions] : m_mapOrgWinDrawRect[mode.slot]) {
            EnsureRegions(regions, mode.regions);
            CameraRegions& cameras = file.stored[mode.slot];
            if (m_changedRegions.count({mode.slot, cameraId}) || !cameras.count(cameraId))
                cameras[cameraId] = regions;
        }
    }
    for (const auto& [cameraId, mode] : m_mapAutoOpenSplitMode) {
        // Tests whether the file names the camera, not whether it has an auto-open mode for it. A
        // camera with status 0 in all its elements has no entry in `file.autoOpen`, and testing
        // that would bring back an outdated mode from memory.
        if (m_changedAutoOpen.count(cameraId) || !file.cameras.count(cameraId))
            file.autoOpen[cameraId] = mode;
    }
    for (const auto& [cameraId, on] : m_mapEPTZLinkStatus) {
        if (m_changedEPTZ.count(cameraId) || !file.cameras.count(cameraId))
            file.eptz[cameraId] = on;
    }
    return file;
}

// May create a camera entry that holds just this one region; the others are added as zeros at the
// next merge.
void SplitStore::WriteOrgWinDrawRectSplitData(const QString& cameraId, int mode, int region, const Region& rect)
{
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return;
    m_mapOrgWinDrawRect[info->slot][cameraId][region] = rect;
    m_changedRegions.insert({info->slot, cameraId});
}

int SplitStore::GetAutoOpenSplitMode(const QString& cameraId) const
{
    const auto found = m_mapAutoOpenSplitMode.find(cameraId);
    return found != m_mapAutoOpenSplitMode.end() && FindMode(found->second) ? found->second : SplitMode_None;
}

// `SplitMode_None` is kept as an entry and not erased: the merge goes through the entries, so
// without one the file's old mode would survive.
void SplitStore::SetAutoOpenSplitMode(const QString& cameraId, int mode)
{
    m_mapAutoOpenSplitMode[cameraId] = mode;
    m_changedAutoOpen.insert(cameraId);
}

int SplitStore::GetWindowSplitMode(int cell, const QString& cameraId) const
{
    const auto found = m_mapWndSplitMode.find(cell);
    if (found == m_mapWndSplitMode.end())
        return SplitMode_None;
    const auto camera = found->second.find(cameraId);
    return camera != found->second.end() && FindMode(camera->second) ? camera->second : SplitMode_None;
}

// Replaces all the cell held, so it remembers one camera; asking for another camera in that cell
// gives `SplitMode_None`.
void SplitStore::SetWindowSplitMode(int cell, const QString& cameraId, int mode)
{
    m_mapWndSplitMode[cell] = {{cameraId, mode}};
}

// Both entries are taken out before either goes back, because an insert under a key still in use
// would be refused. If only cell 1 has an entry, exchanging 1 and 2 leaves it under 2 and nothing
// under 1.
void SplitStore::ExchangeCells(int a, int b)
{
    auto first = m_mapWndSplitMode.extract(a);
    auto second = m_mapWndSplitMode.extract(b);
    if (first) {
        first.key() = b;
        m_mapWndSplitMode.insert(std::move(first));
    }
    if (second) {
        second.key() = a;
        m_mapWndSplitMode.insert(std::move(second));
    }
}

bool SplitStore::EPTZLinkStatus(const QString& cameraId) const
{
    const auto found = m_mapEPTZLinkStatus.find(cameraId);
    return found != m_mapEPTZLinkStatus.end() && found->second;
}

// Off is stored as false and marked, so that the merge can overrule a 1 in the file.
void SplitStore::SetEPTZLinkStatus(const QString& cameraId, bool on)
{
    m_mapEPTZLinkStatus[cameraId] = on;
    m_changedEPTZ.insert(cameraId);
}

// The pointer leads into the store's own map, so do not keep it across `ReadSplitInfoFromXML`,
// which reassigns that map. Changes made through it are not marked and reach the file only by way
// of `WriteOrgWinDrawRectSplitData`.
Regions* SplitStore::WorkingRegions(int mode, const QString& cameraId)
{
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return nullptr;
    CameraRegions& cameras = m_mapSplitWndRect[info->slot];
    const auto found = cameras.find(cameraId);
    return found == cameras.end() ? nullptr : &found->second;
}

void SplitStore::SetWorkingRegions(int mode, const QString& cameraId, const Regions& regions)
{
    if (const ModeInfo* info = FindMode(mode))
        m_mapSplitWndRect[info->slot][cameraId] = regions;
}

// Returns a copy, so changing it does not touch the stored regions.
Regions SplitStore::StoredRegions(int mode, const QString& cameraId) const
{
    const ModeInfo* info = FindMode(mode);
    if (!info)
        return {};
    const CameraRegions& cameras = m_mapOrgWinDrawRect[info->slot];
    const auto found = cameras.find(cameraId);
    return found == cameras.end() ? Regions() : found->second;
}

} // namespace LiveEngine::Split
