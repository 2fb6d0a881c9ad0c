#pragma once

#include "Common/Singleton.h"

#include <mutex>
#include <string>

namespace Common {

/// Where the client keeps its files: folders under one root, which is the user's XDG data folder unless the host
/// chooses another. Every text is an absolute UTF-8 path that ends in "/"; asking for a folder creates it.
/// Callable from any thread.
class CGlobalDataCenter
{
public:
    /// To be called before the library is used. False if the folder cannot be created or written.
    bool SetRootPath(const std::string& root);

    std::string GetCurrentDirPath() const { return Folder(""); }
    std::string GetConfigDirPath() const { return Folder(""); }
    std::string GetConfigDirPathUnderC() const { return Folder(""); }
    std::string GetSystemConfDirPath() const { return Folder("ConfSystem/"); }
    /// Backup archives name their files by this folder.
    std::string GetUserConfDirPath() const { return Folder("ConfUser/"); }
    std::string GetBackupConfUserDirPath() const { return Folder("Backup/ConfUser/"); }
    std::string GetBackupDataUserDataDirPath() const { return Folder("Backup/UserData/"); }
    std::string GetSystemDataDirPath() const { return Folder("SystemData/"); }
    std::string GetUserDataDirPath() const { return Folder("UserData/"); }
    std::string GetPictureDirPath() const { return Folder("UserData/Picture/"); }
    std::string GetDatabaseDirPath() const { return Folder("Database/"); }
    std::string GetLanguageDbDirPath() const { return Folder("Database/Language/"); }
    std::string GetSoundDirPath() const { return Folder("Sounds/"); }
    std::string GetReportDirPath() const { return Folder("Report/"); }
    std::string GetLogDirPath() const { return Folder("Log/"); }
    std::string GetSolutionsDirPath() const { return Folder("Solutions/"); }
    std::string GetSkinDirPath() const { return Folder("Skin/"); }
    std::string GetLanguageDirPath() const { return Folder("Language/"); }
    std::string GetDefaultFileDirPath() const { return Folder("DefaultFile/"); }

    /// Where the shipped, read-only files are (skins, sounds, default files): beside the program, or, for a host
    /// installed elsewhere, in the program folder of Ambrel's own installation.
    static std::string GetAssetDirPath();

private:
    std::string Folder(const char* name) const;

    mutable std::mutex m_mutex;
    std::string m_root;
};

template <>
CGlobalDataCenter& CSingleton<CGlobalDataCenter>::GetInstance();

inline CGlobalDataCenter& DataCenter()
{
    return CSingleton<CGlobalDataCenter>::GetInstance();
}

} // namespace Common
