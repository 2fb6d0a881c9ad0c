#include "Common/SaveParts.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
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

bool TakeAccessOf(const QString& replaced, QFileDevice& file, bool ownerOnly)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(replaced).constData(), &status) != 0)
        return errno == ENOENT;
    const int handle = file.handle();
    if (handle < 0)
        return false;
    // Only root may give a file away, and others only to a group of their own: what this process may not set
    // stays its own. An id with no meaning here (EINVAL) is one it may not set either.
    const auto mayNot = [] { return errno == EPERM || errno == EINVAL; };
    if (::fchown(handle, status.st_uid, status.st_gid) != 0) {
        if (!mayNot() || (::fchown(handle, static_cast<uid_t>(-1), status.st_gid) != 0 && !mayNot()))
            return false;
    }
    // After the owner, whose change clears the set-id bits.
    return ::fchmod(handle, status.st_mode & (ownerOnly ? S_IRWXU : 07777)) == 0;
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace Common::SaveParts
