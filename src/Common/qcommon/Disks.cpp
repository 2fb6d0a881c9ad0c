#include "Common/qcommon.h"

#include "Common/FileUtil.h"

qint64 QCommon::GetDiskFreeSpaceKB(const std::string& path)
{
    return Common::FreeSpace(QString::fromStdString(path)) / 1024;
}

qint64 QCommon::GetDiskFreeSpaceMB(const std::string& path)
{
    return GetDiskFreeSpaceKB(path) / 1024;
}

qint64 QCommon::GetRemainDiskFreeSpace(const std::string& path)
{
    return GetDiskFreeSpaceMB(path);
}

std::string QCommon::GetFileNameDisk(const char* path)
{
    return Common::MountPoint(QString::fromUtf8(path)).toStdString();
}
