#include "Common/SaveParts.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace Common::SaveParts {

bool ProcessRuns(qint64 pid)
{
    // Zero and negative ids name process groups.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool SyncToDisk(QFileDevice& file)
{
    // A file system that cannot sync is no failure; one that fails to write back is.
    return file.handle() >= 0 && (::fsync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP);
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace Common::SaveParts
