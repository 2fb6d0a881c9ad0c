#include "Common/FileUtil.h"

#include "Common/SaveParts.h"
#include "Common/TextUtil.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

namespace Common {
namespace {

constexpr qint64 kCopyBlockSize = 1 << 20;
constexpr char kReplacement = '_';

// A save writes "<file>.<process id>-<tag>.ambrel-part" beside its file, then renames it over the file. A part that
// outlives its save was left by a killed process: the process id in its name tells that.
constexpr char kPartSuffix[] = ".ambrel-part";
constexpr int kPartTagLength = 6;
constexpr int kPartAttempts = 16;
// As many links in a row as the system itself follows.
constexpr int kMostLinks = 40;

/// The parts this process writes now, and the folders it has cleared of leftovers. Under one lock, so that clearing
/// never meets a part between its creation and its entry here.
struct OwnParts
{
    std::mutex lock;
    QSet<QString> writing;
    QSet<QString> clearedFolders;
};

OwnParts& Parts()
{
    static OwnParts parts;
    return parts;
}

QString PartTag()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < kPartTagLength; ++i)
        tag += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)]);
    return tag;
}

/// The process that named a part so; nothing for a name that a save does not give.
std::optional<qint64> PartWriter(const QString& name)
{
    static const QRegularExpression kPattern(QStringLiteral("^.+\\.([1-9][0-9]{0,17})-[A-Za-z0-9]{%1}%2$")
                                                 .arg(kPartTagLength)
                                                 .arg(QRegularExpression::escape(kPartSuffix)));
    const QRegularExpressionMatch match = kPattern.match(name);
    return match.hasMatch() ? std::optional(match.captured(1).toLongLong()) : std::nullopt;
}

/// Removes, once per folder and process, the parts of saves whose process has ended. The caller holds the lock.
void ClearLeftovers(OwnParts& parts, const QString& folder)
{
    if (parts.clearedFolders.contains(folder))
        return;
    parts.clearedFolders.insert(folder);
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList names = QDir(folder).entryList({QStringLiteral("*") + kPartSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const std::optional<qint64> writer = PartWriter(name);
        const QString path = folder + QLatin1Char('/') + name;
        // A process that runs may be writing it; this one is only while it is listed.
        if (!writer || parts.writing.contains(path) || (*writer != self && SaveParts::ProcessRuns(*writer)))
            continue;
        if (QFile::remove(path))
            KALP_LOG(Info, "Removed %s, which a save cut short left", qUtf8Printable(path));
    }
}

/// Gives the part the mode bits, owner and group of the file it replaces, of the mode only the owner's bits where
/// asked; a new file gets the user's default or the owner's bits alone.
bool GiveAccess(QFile& part, const QString& target, FileAccess access)
{
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    // Not QFileInfo::permissions(): for root it has read and write for the user whatever the mode says, and
    // setPermissions() sets those as the owner's.
    if (QFileInfo(target).isFile())
        return SaveParts::TakeAccessOf(target, part, ownerOnly);
    return !ownerOnly || part.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

bool Replace(const QString& path, FileAccess access, const std::function<bool(QIODevice&)>& write)
{
    // Links are followed to the file they lead to, as writing in place would; a loop of them is cut where the
    // search stops.
    QFileInfo given(path);
    for (int depth = 0; depth < kMostLinks && given.isSymLink(); ++depth)
        given.setFile(given.symLinkTarget());
    const QString target = QDir::cleanPath(given.absoluteFilePath());
    const QString folder = QFileInfo(target).absolutePath();
    QFile part;
    OwnParts& parts = Parts();
    if (!path.isEmpty() && QDir().mkpath(folder)) {
        const std::lock_guard guard(parts.lock);
        ClearLeftovers(parts, folder);
        for (int attempt = 0; attempt < kPartAttempts && !part.isOpen(); ++attempt) {
            const QString ending =
                QStringLiteral(".%1-%2%3").arg(QCoreApplication::applicationPid()).arg(PartTag(), kPartSuffix);
            // The file's own name may take every byte that a name can have.
            const QString name = CutToBytes(QFileInfo(target).fileName(), kMostFileNameBytes - ending.toUtf8().size());
            part.setFileName(folder + QLatin1Char('/') + name + ending);
            part.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        }
        if (part.isOpen())
            parts.writing.insert(part.fileName());
    }
    const bool created = part.isOpen();
    bool saved = created && GiveAccess(part, target, access);
    QString error = created && !saved ? qt_error_string(errno) : QString();
    saved = saved && write(part) && part.flush() && SaveParts::SyncToDisk(part);
    if (error.isEmpty())
        error = part.errorString();
    part.close();
    if (saved && !SaveParts::RenameOver(part.fileName(), target)) {
        saved = false;
        error = qt_error_string(errno);
    }
    if (created) {
        if (!saved)
            part.remove();
        const std::lock_guard guard(parts.lock);
        parts.writing.remove(part.fileName());
    }
    if (!saved)
        KALP_LOG(Error, "Cannot save %s: %s", qUtf8Printable(path), qUtf8Printable(error));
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

bool WriteAtomically(const QString& path, const std::function<bool(QIODevice&)>& write, FileAccess access)
{
    return Replace(path, access, write);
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
