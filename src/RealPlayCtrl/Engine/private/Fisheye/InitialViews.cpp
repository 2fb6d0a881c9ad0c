#include "RealPlayCtrl/Engine/private/Fisheye/InitialViews.h"

#include "Common/Paths.h"
#include "Common/XmlFile.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeModes.h"
#include "kalp/Log.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace LiveEngine::Fisheye {

namespace {

using kalp::pugi::xml_node;

constexpr const char* kFileNames[] = {"FishInitWallInfo.xml", "FishInitTopInfo.xml", "FishInitTerraInfo.xml"};
constexpr char kFileVersion[] = "1.13.0";
constexpr char kRoot[] = "FisheyeInitInfo";
constexpr char kCamera[] = "CameraInfo";
constexpr char kCameraId[] = "CameraID";
constexpr char kMode[] = "DisplayMode";
constexpr char kModeNumber[] = "Mode";
constexpr char kView[] = "FishInitParam";

template <typename Record>
struct Attribute
{
    const char* name;
    qint32 Record::*field;
};

constexpr Attribute<FisheyeInitModeInfo> kModeAttributes[] = {{"circularOffset", &FisheyeInitModeInfo::circularOffset},
                                                              {"panoramaOffset", &FisheyeInitModeInfo::panoramaOffset},
                                                              {"useRegionParam", &FisheyeInitModeInfo::useRegionParam}};
constexpr Attribute<FishInitParam> kViewAttributes[] = {{"x", &FishInitParam::x},
                                                        {"y", &FishInitParam::y},
                                                        {"hAngle", &FishInitParam::hAngle},
                                                        {"vAngle", &FishInitParam::vAngle},
                                                        {"available", &FishInitParam::available}};

bool IsInstallMode(int installMode)
{
    return installMode >= FishFit_Wall && installMode <= FishFit_Terra;
}

QString PathOf(int installMode)
{
    return QDir(QGetUserConfDirPath()).filePath(kFileNames[installMode]);
}

std::optional<FisheyeInitModeInfo> ReadMode(xml_node element)
{
    xml_node child = element.child(kView);
    if (!child)
        return std::nullopt;

    FisheyeInitModeInfo info;
    for (const auto& [name, field] : kModeAttributes)
        info.*field = element.attribute(name).as_int();
    for (FishInitParam& view : info.views) {
        for (const auto& [name, field] : kViewAttributes)
            view.*field = child.attribute(name).as_int();
        child = child.next_sibling();
    }
    return info;
}

/// Reads the cameras up to the first incomplete one, which counts as damage.
Common::XmlLoad Load(const QString& path, InitialViews::Cameras& cameras)
{
    kalp::pugi::xml_document document;
    const Common::XmlLoad result = Common::LoadXml(path, document, kRoot);
    for (xml_node camera = document.child(kRoot).child(kCamera); camera; camera = camera.next_sibling()) {
        InitialViews::Modes modes;
        for (xml_node mode = camera.child(kMode); mode; mode = mode.next_sibling()) {
            const std::optional<FisheyeInitModeInfo> info = ReadMode(mode);
            if (!info)
                return Common::XmlLoad::Damaged;
            modes[mode.attribute(kModeNumber).as_int()] = *info;
        }
        if (modes.empty())
            return Common::XmlLoad::Damaged;
        cameras[camera.attribute(kCameraId).as_string()] = std::move(modes);
    }
    return result;
}

void WriteMode(xml_node element, const FisheyeInitModeInfo& info)
{
    for (const auto& [name, field] : kModeAttributes)
        element.append_attribute(name) = info.*field;
    for (int position = 0; position < FisheyeInitModeInfo::kViewCount; ++position) {
        xml_node view = element.append_child(kView);
        view.append_attribute("id") = position;
        for (const auto& [name, field] : kViewAttributes)
            view.append_attribute(name) = info.views[position].*field;
    }
}

bool Save(const QString& path, const InitialViews::Cameras& cameras)
{
    kalp::pugi::xml_document document;
    xml_node root = Common::StartXml(document, kRoot);
    root.append_attribute("version") = kFileVersion;
    for (const auto& [cameraId, modes] : cameras) {
        xml_node camera = root.append_child(kCamera);
        camera.append_attribute(kCameraId) = cameraId.c_str();
        int id = 0;
        for (const auto& [displayMode, info] : modes) {
            xml_node mode = camera.append_child(kMode);
            mode.append_attribute("id") = id++;
            mode.append_attribute(kModeNumber) = displayMode;
            WriteMode(mode, info);
        }
    }
    return Common::SaveXml(path, document);
}

} // namespace

FisheyeInitModeInfo InitialViews::Find(int installMode, const std::string& cameraId, int displayMode) const
{
    if (!IsInstallMode(installMode))
        return {};
    const Cameras& cameras = m_stores[installMode].cameras;
    const auto camera = cameras.find(cameraId);
    if (camera == cameras.end())
        return {};
    const auto mode = camera->second.find(displayMode);
    return mode == camera->second.end() ? FisheyeInitModeInfo() : mode->second;
}

void InitialViews::Record(int installMode, const std::string& cameraId, int displayMode, int position,
                          const KWX::FisheyeView& view)
{
    if (!IsInstallMode(installMode) || position < 0 || position >= FisheyeInitModeInfo::kViewCount)
        return;
    Store& store = m_stores[installMode];
    FisheyeInitModeInfo& info = store.cameras[cameraId][displayMode];
    const FisheyeInitModeInfo before = info;

    const bool circular = InfoOf(displayMode).offset == Offset::Circular;
    info.circularOffset = circular ? view.offset : 0;
    info.panoramaOffset = circular ? 0 : view.offset;
    info.useRegionParam = 1;
    info.views[position] = {view.x, view.y, view.hAngle, view.vAngle, 1};

    static_assert(std::has_unique_object_representations_v<FisheyeInitModeInfo>);
    if (std::memcmp(&info, &before, sizeof info) != 0)
        store.unsaved[cameraId][displayMode].insert(position);
}

void InitialViews::ReadFisheyeInitInfoFromXML()
{
    for (int installMode = FishFit_Wall; installMode <= FishFit_Terra; ++installMode)
        ReadFisheyeModeInfo(installMode);
}

bool InitialViews::WriteFisheyeInitInfoToXML()
{
    if (std::all_of(m_stores.begin(), m_stores.end(), [](const Store& store) { return store.cameras.empty(); }))
        return false;
    bool saved = true;
    for (int installMode = FishFit_Wall; installMode <= FishFit_Terra; ++installMode)
        saved &= WriteFisheyeModeInfo(installMode);
    return saved;
}

bool InitialViews::ReadFisheyeModeInfo(int installMode)
{
    if (!IsInstallMode(installMode)) {
        KALP_LOG(Error, "Read Fisheye Init File Failed, install mode = %d", installMode);
        return false;
    }
    Cameras file;
    const Common::XmlLoad result = Load(PathOf(installMode), file);
    Store& store = m_stores[installMode];
    for (const auto& [cameraId, modes] : file) {
        store.cameras[cameraId] = modes;
        store.unsaved.erase(cameraId);
    }
    return result == Common::XmlLoad::Loaded && !file.empty();
}

bool InitialViews::WriteFisheyeModeInfo(int installMode)
{
    if (!IsInstallMode(installMode)) {
        KALP_LOG(Error, "Save Fisheye Init File Failed, install mode = %d", installMode);
        return false;
    }
    Store& store = m_stores[installMode];
    const QString path = PathOf(installMode);
    // Every step of a drag comes here.
    if (store.unsaved.empty() && Common::FileExists(path))
        return true;

    Cameras file;
    if (Load(path, file) == Common::XmlLoad::Damaged && !Common::SetDamagedFileAside(path))
        return false;
    if (!Save(path, store.MergedInto(std::move(file))))
        return false;
    store.unsaved.clear();
    return true;
}

InitialViews::Cameras InitialViews::Store::MergedInto(Cameras file) const
{
    for (const auto& [cameraId, modes] : cameras)
        file[cameraId].insert(modes.begin(), modes.end());

    for (const auto& [cameraId, modes] : unsaved) {
        for (const auto& [displayMode, positions] : modes) {
            const FisheyeInitModeInfo& ours = cameras.at(cameraId).at(displayMode);
            FisheyeInitModeInfo& merged = file[cameraId][displayMode];
            for (const auto& attribute : kModeAttributes)
                merged.*attribute.field = ours.*attribute.field;
            for (const int position : positions)
                merged.views[position] = ours.views[position];
        }
    }
    return file;
}

} // namespace LiveEngine::Fisheye
