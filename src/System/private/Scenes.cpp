#include "System/private/Scenes.h"

#include "System/private/SettingsTable.h"
#include "UICommonMdl/IniFile.h"

#include <algorithm>

namespace Settings {
namespace {

Section Scene(tagSceneInfo& scene)
{
    return {scene.m_strName,
            {
                {"Solution", &scene.m_lstSolution},
                {"Selected", &scene.m_bSelected, false},
                {"Custom", &scene.m_bCustom, false},
                {"Position", &scene.m_iPosition, -1},
            }};
}

} // namespace

QVector<tagSceneInfo> ReadScenes(UICommonMdl::CIniFile& file)
{
    QVector<tagSceneInfo> scenes;
    for (const QString& name : file.ReadAllSecName()) {
        tagSceneInfo scene;
        scene.m_strName = name;
        Read(file, {Scene(scene)});
        scenes.append(scene);
    }
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const tagSceneInfo& a, const tagSceneInfo& b) { return a.m_iPosition < b.m_iPosition; });
    return scenes;
}

void WriteScenes(UICommonMdl::CIniFile& file, QVector<tagSceneInfo> scenes)
{
    Sections sections;
    for (tagSceneInfo& scene : scenes)
        sections.push_back(Scene(scene));
    Write(file, sections);
}

} // namespace Settings
