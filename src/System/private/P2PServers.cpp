#include "System/private/P2PServers.h"

#include "System/private/SettingsTable.h"
#include "UICommonMdl/IniFile.h"

#include <QDir>

#include <algorithm>

namespace Settings {
namespace {

constexpr char kServerSection[] = "NewServerSetting";

Section ServerCount(tagProductSettings& p)
{
    return {kServerSection, {{"ServerCount", &p.m_iServerCount, 0}}};
}

Section Servers(tagProductSettings& p)
{
    Section section{kServerSection, {}};
    int entry = 0;
    for (auto& server : p.m_vecServerList) {
        ++entry;
        section.rows.push_back({NumberedKey("P2PServer", entry), &server.first});
        section.rows.push_back({NumberedKey("IPServer", entry), &server.second});
    }
    return section;
}

void ReadServers(UICommonMdl::CIniFile& file, tagProductSettings& p)
{
    Read(file, {ServerCount(p)});
    p.m_iServerCount = std::min(p.m_iServerCount, kMaxListLength);
    p.m_vecServerList.resize(std::max(p.m_iServerCount, 0));
    Read(file, {Servers(p)});
}

void WriteDefaultServerConfig(UICommonMdl::CIniFile& userFile, tagProductSettings& p)
{
    Write(userFile, {ServerCount(p), Servers(p)});
}

void MoveServerFromDefaultSetting(UICommonMdl::CIniFile& userFile, const QDir& defaultFolder, tagProductSettings& p)
{
    if (!defaultFolder.exists())
        return;

    UICommonMdl::CIniFile defaults(defaultFolder.filePath("Settings.ini"));
    ReadServers(defaults, p);
    WriteDefaultServerConfig(userFile, p);
}

} // namespace

void LoadP2PServers(UICommonMdl::CIniFile& userFile, const QString& defaultFolder, tagProductSettings& p)
{
    ReadServers(userFile, p);
    if (p.m_vecServerList.isEmpty())
        MoveServerFromDefaultSetting(userFile, defaultFolder, p);
}

} // namespace Settings
