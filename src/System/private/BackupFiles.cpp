#include "System/private/BackupFiles.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "System/QRestoreAndBackup.h"
#include "System/private/DatabaseCopy.h"
#include "kalp/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace BackupFiles {
namespace {

QString SiblingFolder()
{
    return QDir::cleanPath(Base() + "/../" + kSibling);
}

bool IsInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + '/');
}

} // namespace

QString Base()
{
    return QDir::cleanPath(QgetConfBasePath());
}

QString InBase(const QString& name)
{
    return Base() + '/' + name;
}

QString LastComponent(const QString& name)
{
    return QDir::cleanPath(QString(name).replace('\\', '/')).section('/', -1);
}

QString ContainedTarget(const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(':') || name.startsWith('/'))
        return {};
    const QString path = QDir::cleanPath(InBase(name));
    const QString base = Base();
    const QString sibling = SiblingFolder();
    if (!IsInside(path, base) && !IsInside(path, sibling))
        return {};
    if (QFileInfo(path).isSymLink())
        return {};

    QString existing = QFileInfo(path).absolutePath();
    while (!QFileInfo::exists(existing) && existing.contains('/'))
        existing = existing.section('/', 0, -2);
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString realSibling = QFileInfo(sibling).canonicalFilePath();
    const bool contained = resolved == realBase || IsInside(resolved, realBase) ||
                           (!realSibling.isEmpty() && (resolved == realSibling || IsInside(resolved, realSibling)));
    return contained ? path : QString();
}

bool IsWildcard(const tagFileInfo& entry)
{
    return entry.name.contains('*');
}

std::optional<QByteArray> ReadForBackup(const QString& path)
{
    if (!DatabaseCopy::IsDatabase(path))
        return Common::ReadWholeFile(path);

    const QTemporaryDir work;
    const QString copy = work.filePath("copy.db");
    if (!work.isValid() || !DatabaseCopy::CopyFile(path, copy))
        return std::nullopt;
    return Common::ReadWholeFile(copy);
}

QStringList WildcardFiles(const tagFileInfo& entry)
{
    QString folder = QString(entry.path).replace('\\', '/');
    QString pattern = QString(entry.name).replace('\\', '/');
    if (pattern.contains('/')) {
        folder = folder.isEmpty() ? pattern.section('/', 0, -2) : folder + '/' + pattern.section('/', 0, -2);
        pattern = pattern.section('/', -1);
    }
    if (folder.endsWith('/'))
        folder.chop(1);

    const QDir base(Base());
    const QDir dir(folder.isEmpty() ? Base() : InBase(folder));
    if (!dir.exists())
        return {};

    QStringList files;
    const QFileInfoList matches =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& match : matches) {
        if (match.isFile()) {
            files << base.relativeFilePath(match.absoluteFilePath());
            continue;
        }
        if (match.fileName().startsWith('.'))
            continue;
        for (QDirIterator below(match.absoluteFilePath(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
             below.hasNext();) {
            const QString file = below.next();
            if (!base.relativeFilePath(file).contains("/."))
                files << base.relativeFilePath(file);
        }
    }
    return files;
}

std::optional<QList<SettingsRecords::Entry>> CollectSettings(const QList<tagFileInfo>& group)
{
    QList<SettingsRecords::Entry> entries;
    const auto add = [&entries](const QString& relative) {
        const QString path = InBase(relative);
        if (!QFileInfo(path).isFile())
            return true;
        const std::optional<QByteArray> content = ReadForBackup(path);
        if (!content)
            KALP_LOG(Error, "Cannot read %s for the backup.", qUtf8Printable(path));
        else
            entries.append({relative, *content});
        return content.has_value();
    };

    for (const tagFileInfo& entry : group) {
        KALP_LOG(Info, "Backup file = %s", qUtf8Printable(entry.path + '/' + entry.name));
        if (!IsWildcard(entry)) {
            if (!add(QRestoreAndBackup::GetBackUpFileRelativelyPath(entry)))
                return std::nullopt;
            continue;
        }
        for (const QString& file : WildcardFiles(entry)) {
            KALP_LOG(Info, "one file = %s", qUtf8Printable(file));
            if (!add(file))
                return std::nullopt;
        }
    }
    return entries;
}

} // namespace BackupFiles
