#include "Common/FileUtil.h"

#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

namespace Common {
namespace {

constexpr qint64 kCopyBlockSize = 1 << 20;
constexpr char kReplacement = '_';

bool Replace(const QString& path, FileAccess access, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    const bool saved = !path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath()) &&
                       file.open(QIODevice::WriteOnly) &&
                       (access == FileAccess::Usual || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) &&
                       write(file) && file.flush() && file.commit(); // commit() overlooks a failed flush.
    if (!saved)
        KALP_LOG(Error, "Cannot save %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return saved;
}

QString NearestExisting(const QString& path)
{
    QFileInfo info(QDir(path).absolutePath());
    while (!info.exists() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

} // namespace

bool FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool RemoveFile(const QString& path)
{
    if (path.isEmpty() || QFile::remove(path) || !FileExists(path))
        return true;
    KALP_LOG(Warning, "Cannot remove %s", qUtf8Printable(path));
    return false;
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

bool SaveAtomically(const QString& path, const QByteArray& content, FileAccess access)
{
    return Replace(path, access, [&](QIODevice& file) { return file.write(content) == content.size(); });
}

bool CopyAtomically(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        KALP_LOG(Error, "Cannot read %s: %s", qUtf8Printable(source), qUtf8Printable(input.errorString()));
        return false;
    }
    const bool isPrivate = !(input.permissions() & (QFile::ReadGroup | QFile::ReadOther));
    return Replace(target, isPrivate ? FileAccess::OwnerOnly : FileAccess::Usual, [&](QIODevice& output) {
        for (QByteArray block; !(block = input.read(kCopyBlockSize)).isEmpty();) {
            if (output.write(block) != block.size())
                return false;
        }
        return input.error() == QFile::NoError;
    });
}

void CopyFileUnlessPresent(const QString& source, const QString& target)
{
    const QString cleaned = QString(target).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == cleaned || !QFile::exists(source) || QFile::exists(cleaned))
        return;
    if (!QFile::copy(source, cleaned))
        KALP_LOG(Trace, "copy file failed: %s-> %s", qUtf8Printable(source), qUtf8Printable(cleaned));
}

bool SetDamagedFileAside(const QString& path)
{
    if (!FileExists(path))
        return true;
    const QString aside = FreeFilePath(path + ".damaged", {});
    if (!QFileInfo(path).isFile() || !QFile::rename(path, aside)) {
        KALP_LOG(Error, "%s is damaged and cannot be set aside", qUtf8Printable(path));
        return false;
    }
    KALP_LOG(Warning, "%s is damaged; kept as %s", qUtf8Printable(path), qUtf8Printable(aside));
    return true;
}

QString FreeFilePath(const QString& stem, const QString& extension)
{
    QString path = stem + extension;
    for (int number = 1; FileExists(path); ++number)
        path = stem + '_' + QString::number(number) + extension;
    return path;
}

qint64 FreeSpace(const QString& path)
{
    // Not QStorageInfo, which reads the whole mount table for each question.
    std::error_code error;
    const auto space = std::filesystem::space(NearestExisting(path).toStdString(), error);
    return error ? 0 : static_cast<qint64>(space.available);
}

QString MountPoint(const QString& path)
{
    const QString root = QStorageInfo(NearestExisting(path)).rootPath();
    return root.isEmpty() ? QDir::rootPath() : root;
}

void ReplaceForbiddenCharacters(QByteArray& name)
{
    constexpr std::string_view kForbidden = "/:*?\"\\<>|";
    for (char& byte : name) {
        if (kForbidden.find(byte) != kForbidden.npos)
            byte = kReplacement;
    }
}

QString CleanFileName(const QString& name)
{
    if (name == "." || name == "..")
        return QString(name.size(), kReplacement);
    QByteArray bytes = name.toUtf8();
    ReplaceForbiddenCharacters(bytes);
    for (char& byte : bytes) {
        if (static_cast<unsigned char>(byte) < ' ')
            byte = kReplacement;
    }
    return QString::fromUtf8(bytes);
}

namespace {

/// The name `cut` + `kept`, with `cut` shortened at a character boundary so that the whole takes at most `maxBytes` of
/// UTF-8. Should `kept` alone be too long, it loses its beginning instead, and `cut` goes.
QString JoinToFit(const QString& cut, const QString& kept, int maxBytes)
{
    const int keptBytes = kept.toUtf8().size();
    if (keptBytes <= maxBytes)
        return CutToBytes(cut, maxBytes - keptBytes) + kept;
    // Cut from the start, so that the ending (the extension above all) stays.
    const QByteArray bytes = kept.toUtf8();
    int start = keptBytes - std::max(maxBytes, 0);
    while (start < keptBytes && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80)
        ++start;
    return QString::fromUtf8(bytes.mid(start));
}

} // namespace

QString FitFileName(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    int ending = name.lastIndexOf('_');
    if (ending < 0)
        ending = name.lastIndexOf('.');
    if (ending < 0)
        ending = name.size();
    return JoinToFit(name.left(ending), name.mid(ending), maxBytes);
}

QString JoinNamesToFit(const QString& first, const QString& second, const QString& ending, int maxBytes)
{
    const QString a = CleanFileName(first);
    const QString b = CleanFileName(second);
    const int budget = maxBytes - 1 - int(ending.toUtf8().size());
    const int aBytes = a.toUtf8().size();
    const int bBytes = b.toUtf8().size();
    if (aBytes + bBytes <= budget)
        return a + '_' + b + ending;
    const int half = std::max(budget, 0) / 2;
    if (aBytes <= bBytes) {
        const QString kept = CutToBytes(a, half);
        return kept + '_' + CutToBytes(b, budget - int(kept.toUtf8().size())) + ending;
    }
    const QString kept = CutToBytes(b, half);
    return CutToBytes(a, budget - int(kept.toUtf8().size())) + '_' + kept + ending;
}

} // namespace Common
