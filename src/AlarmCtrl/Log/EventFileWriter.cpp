/*
 * Writes the pictures and rule files of alarms below the capture folder. Enqueue collects records,
 * and WriteQueued, called by whoever owns the rhythm, takes them one by one and passes each to
 * Write, which cuts the picture buffer into its parts. The save functions can also be called
 * directly; they clean the name, build the folder, create a file that did not exist and fill it,
 * returning its real path or an empty string. Housekeeping thins out a folder to its newest
 * entries, and ParserRuleData writes a rule file to a path that the caller chooses.
 */
#include "AlarmCtrl/Log/EventFileWriter.h"

#include "AlarmCtrl/Log/IvsRuleFile.h"
#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "ResourceManager/ResourceManager.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cstring>

namespace {

// The suffixes for pictures run from 0 to 99, those for rule files from 0 to 999.
constexpr int kPictureSuffixes = 100;
constexpr int kRuleSuffixes = 1000;
constexpr int kMostAttempts = 1000;
// In bytes of UTF-8, not characters.
constexpr int kMostNameBytes = 255;
constexpr int kKeptFiles = 1000;
constexpr int kKeepDays = 30;
constexpr char kEventFolder[] = "EventPic";

QString DefaultCaptureFolder()
{
    return QSystem::GetInstance()->Snapshot().system.m_strCapturePath;
}

/// The path with "_n" put before its extension.
QString WithSuffix(const QString& path, int modulo)
{
    // With modulo 100 the number lies between 0 and 99, so "/a/b.c/pic.jpg" may become
    // "/a/b.c/pic_37.jpg". In "/a/b.c/pic" the last dot stands before the last slash and belongs
    // to the folder, so the suffix goes to the end.
    const int number = static_cast<int>(QRandomGenerator::global()->generate() % static_cast<quint32>(modulo));
    const int dot = path.lastIndexOf('.');
    const int slash = path.lastIndexOf('/');
    const int at = dot > slash ? dot : path.size();
    return path.left(at) + QStringLiteral("_%1").arg(number) + path.mid(at);
}

/// Creates a file that did not exist, at the path or at the path with suffixes. The file is open; null if none could
/// be created.
std::unique_ptr<QFile> CreateNew(QString path, int modulo)
{
    // Suffixes pile up from try to try, as in "pic_5.jpg" and then "pic_5_63.jpg", so the names do
    // not run out after the first hundred.
    for (int attempt = 0; attempt < kMostAttempts; ++attempt, path = WithSuffix(path, modulo)) {
        auto file = std::make_unique<QFile>(path);
        // NewOnly makes the check and the creation one operation; a separate check would let two
        // writers pick the same name and one overwrite the other.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        // The open failed although the name is free, so the cause lies elsewhere, such as the
        // folder or the rights, and another suffix would not help.
        if (!file->exists())
            return nullptr;
    }
    return nullptr;
}

/// Writes and closes the file. A file that could not be written whole is removed: no path names a partial picture.
QString Finish(QFile& file, const char* data, qint64 length)
{
    // The error state is looked at again after closing, because closing can fail too.
    const bool written = file.write(data, length) == length && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return file.fileName();
    KALP_LOG(Error, "Cannot write %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
    file.remove();
    return {};
}

/// A file name from outside as one step of a path, cut to fit a name; empty if it is empty.
QString SafeName(const QString& name)
{
    const QString clean = Common::CleanFileName(name);
    // Measured after encoding: 100 characters of three bytes each make 300 bytes and are too long,
    // although the string has only 100 characters.
    if (clean.toUtf8().size() <= kMostNameBytes)
        return clean;
    const QString cut = Common::FitFileName(clean, kMostNameBytes);
    KALP_LOG(Warning, "The name %s is cut to %s", qUtf8Printable(clean), qUtf8Printable(cut));
    return cut;
}

/// Leave to write, asked for the path that will be written.
bool MayWrite(const QFile& file)
{
    // Needs the final name, so callers create the file first and must remove it, still empty, when
    // the answer is no.
    return ResourceManager::CResourceManager::InsertResource(file.fileName().toUtf8().constData(), true, kKeepDays,
                                                             ResourceManager::AlarmTypeNone) == 0;
}

} // namespace

// The folder is kept as a function and asked for again with each use, so a changed setting applies
// to the next file.
EventFileWriter::EventFileWriter(FolderSource captureFolder)
    : m_captureFolder(captureFolder ? std::move(captureFolder) : FolderSource(&DefaultCaptureFolder))
{}

EventFileWriter::~EventFileWriter() = default;

void EventFileWriter::Enqueue(std::unique_ptr<EventFileInfo> record)
{
    // A null record is ignored, and after Stop new ones are discarded.
    if (!record || m_bExit)
        return;
    const QMutexLocker locker(&m_mtxQueue);
    m_queue.push_back(std::move(record));
}

int EventFileWriter::QueuedCount() const
{
    const QMutexLocker locker(&m_mtxQueue);
    return static_cast<int>(m_queue.size());
}

void EventFileWriter::Stop()
{
    // Only raises the flag: a record being written is finished, and those still queued are
    // discarded by the next WriteQueued.
    m_bExit = true;
}

void EventFileWriter::WriteQueued()
{
    for (;;) {
        std::unique_ptr<EventFileInfo> record;
        {
            // Locked only while the first record is taken out, so Enqueue does not wait for the
            // disk.
            const QMutexLocker locker(&m_mtxQueue);
            if (m_queue.empty())
                return;
            record = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Goes on instead of returning, so that the queue is emptied without writing.
        if (m_bExit)
            continue;
        const QString captureFolder = m_captureFolder();
        KALP_LOG(Trace, "strCapPath:[%s]", qUtf8Printable(captureFolder));
        // The record is already out of the queue, so without a folder, or without space below, it
        // is dropped and not tried again.
        if (captureFolder.isEmpty())
            continue;
        // Measured where the files go, which may be a disk of its own.
        const qint64 freeSpace = QCommon::GetRemainDiskFreeSpace(captureFolder.toStdString());
        KALP_LOG(Trace, "strDir:[%s], iFreeSpace:[%lld]", qUtf8Printable(captureFolder), freeSpace);
        if (freeSpace <= 0) {
            KALP_LOG(Error, "The disk of %s is full: the pictures %s are not written", qUtf8Printable(captureFolder),
                     qUtf8Printable(record->strPicName));
            continue;
        }
        Write(*record);
    }
}

void EventFileWriter::Write(const EventFileInfo& record)
{
    const QByteArray& picture = record.baPicData;
    if (!record.bHasPicParts) {
        SaveEventPicFile(record.strPicFolder, record.strPicName, picture.constData(), picture.size());
    } else {
        // The offsets come with the record and are checked before any pointer is formed. The sum
        // is made in 64 bits, as two large 32-bit values would overflow. In a buffer of 1000
        // bytes, offset 900 with length 100 passes and length 101 does not.
        const auto valid = [&](const EventPicPart& part) {
            return part.nLength > 0 && part.nOffset >= 0 &&
                   static_cast<qint64>(part.nOffset) + part.nLength <= picture.size();
        };
        const auto save = [&](const EventPicPart& part, const QString& name) {
            SaveEventPicFile(record.strPicFolder, name, picture.constData() + part.nOffset, part.nLength);
        };
        const EventPicInfo& parts = record.tPicInfo;
        if (valid(parts.tBig)) {
            save(parts.tBig, record.strPicName);
        } else {
            KALP_LOG(Trace, "BigPicInfo data err, nOffset:%d,nLength:%d,nPicDataLen:%d", parts.tBig.nOffset,
                     parts.tBig.nLength, picture.size());
            // Without a usable big part the whole buffer is saved under the record's name, so the
            // alarm still has its picture. Bad small and face parts are merely skipped.
            SaveEventPicFile(record.strPicFolder, record.strPicName, picture.constData(), picture.size());
        }
        if (valid(parts.tSmall))
            save(parts.tSmall, parts.tSmall.strName);
        else
            KALP_LOG(Trace, "SmallPicInfo data err, nOffset:%d,nLength:%d,nPicDataLen:%d", parts.tSmall.nOffset,
                     parts.tSmall.nLength, picture.size());
        for (const EventPicPart& face : parts.vecFace) {
            if (valid(face))
                save(face, face.strName);
            else
                KALP_LOG(Trace, "FacePicInfo data err, nOffset:%d,nLength:%d,nPicDataLen:%d", face.nOffset,
                         face.nLength, picture.size());
        }
    }
    // Written whatever became of the pictures.
    SaveEventXmlFile(record.strRuleFolder, record.strRuleName, record.nChannelNo, record.nAlarmType,
                     record.baRuleData.constData(), record.baRuleData.size());
}

QString EventFileWriter::MakeFolder(const QString& captureFolder, const QString& relative)
{
    // An empty path would make QDir stand for the working directory, and files would land there.
    if (captureFolder.isEmpty())
        return {};
    QString folder = QDir(captureFolder).absolutePath();
    const QString base = folder;
    // Each step is cleaned by itself, and empty ones vanish: "/a//b/" gives "a" and "b". An empty
    // relative path yields the capture folder itself.
    for (const QString& step : relative.split('/', Qt::SkipEmptyParts)) {
        const QString clean = SafeName(step);
        // A step with nothing left refuses the whole path; skipping it would put the file in a
        // different folder.
        if (clean.isEmpty())
            return {};
        folder += '/' + clean;
    }
    // Cleaned steps cannot climb out; the check keeps it so whatever changes above.
    if (folder != base && !QDir::cleanPath(folder).startsWith(base + '/'))
        return {};
    // Succeeds as well when the folder already exists.
    if (!QDir().mkpath(folder)) {
        KALP_LOG(Error, "Cannot create %s", qUtf8Printable(folder));
        return {};
    }
    return folder;
}

QString EventFileWriter::SaveEventPicFile(const QString& folder, const QString& fileName, const char* data,
                                          qint64 length)
{
    const QString name = SafeName(fileName);
    if (!data || length < 1 || name.isEmpty())
        return {};
    const QString directory = MakeFolder(m_captureFolder(), folder);
    if (directory.isEmpty()) {
        KALP_LOG(Error, "The picture %s is not written: no folder %s", qUtf8Printable(name), qUtf8Printable(folder));
        return {};
    }
    // A taken name leads to a suffixed one, so callers must use the returned path and not the name
    // they asked for.
    std::unique_ptr<QFile> file = CreateNew(QCommon::PatchPath(directory, name), kPictureSuffixes);
    if (!file) {
        KALP_LOG(Error, "The picture %s cannot be created in %s", qUtf8Printable(name), qUtf8Printable(directory));
        return {};
    }
    // On refusal the empty file is removed, so that no name is left without a picture.
    if (!MayWrite(*file)) {
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", "AlarmEventManager::SaveEventPicFile");
        file->close();
        file->remove();
        return {};
    }
    return Finish(*file, data, length);
}

QString EventFileWriter::SaveEventFile(const QString& fileName, const QString& subFolder, const char* data,
                                       qint64 length)
{
    const QString name = SafeName(fileName);
    if (!data || length < 1 || name.isEmpty())
        return {};
    // The date follows "EventPic" without a separator, as existing folders have it.
    const QString directory = MakeFolder(m_captureFolder(), QString(kEventFolder) + subFolder);
    if (directory.isEmpty()) {
        KALP_LOG(Error, "The picture %s is not written: no folder %s%s", qUtf8Printable(name), kEventFolder,
                 qUtf8Printable(subFolder));
        return {};
    }
    const QString path = QCommon::PatchPath(directory, name);
    // Two events of one second share a name; only the same picture may share the file.
    if (QFile::exists(path)) {
        const std::optional<QByteArray> existing = Common::ReadWholeFile(path);
        // The sizes are compared first, which also keeps memcmp within both buffers. The same
        // picture saved twice thus yields one file and the same path.
        if (existing && existing->size() == length && std::memcmp(existing->constData(), data, length) == 0) {
            KALP_LOG(Trace, "[%s] exists!", qUtf8Printable(path));
            return path;
        }
    }
    // Reached with a free name or with one that holds another picture; in the second case
    // CreateNew finds a suffixed name.
    std::unique_ptr<QFile> file = CreateNew(path, kPictureSuffixes);
    if (!file)
        return {};
    if (!MayWrite(*file)) {
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", "AlarmEventManager::SaveEventFile");
        file->close();
        file->remove();
        return {};
    }
    return Finish(*file, data, length);
}

QString EventFileWriter::SaveEventXmlFile(const QString& folder, const QString& fileName, int channel, int alarmType,
                                          const char* ruleData, qint64 length)
{
    const QString name = SafeName(fileName);
    if (!ruleData || length < 1 || name.isEmpty())
        return {};
    // Built before the folder is made, so rule data that gives no document leaves neither a folder
    // nor a file behind.
    const std::optional<QByteArray> document =
        IvsRuleFile::Build(-1, channel, alarmType, EventFileInfo::Copy(ruleData, length));
    if (!document)
        return {};
    const QString directory = MakeFolder(m_captureFolder(), folder);
    if (directory.isEmpty()) {
        KALP_LOG(Error, "The rule file %s is not written: no folder %s", qUtf8Printable(name), qUtf8Printable(folder));
        return {};
    }
    std::unique_ptr<QFile> file = CreateNew(QCommon::PatchPath(directory, name), kRuleSuffixes);
    return file ? Finish(*file, document->constData(), document->size()) : QString();
}

bool EventFileWriter::EventDataHouseKeeping(const QString& folder, const QString& nameFilter)
{
    // Below the configuration folder, never at the root, whatever separators the name has.
    QStringList steps;
    for (const QString& step : folder.split('/', Qt::SkipEmptyParts)) {
        // A step that cleaning would change is refused rather than corrected, since the corrected
        // name could be another folder whose files would then be deleted.
        if (Common::CleanFileName(step) != step)
            return true;
        steps << step;
    }
    // A name made of separators only, or an empty one, has no steps and would mean the
    // configuration folder itself.
    if (steps.isEmpty())
        return true;
    const QDir directory(QGetAbsolutePath(steps.join('/') + '/'));
    if (!directory.exists())
        return true;
    // QDir::Time puts the newest first and Reversed turns that round, so the oldest come first and
    // are the ones removed.
    const QFileInfoList entries = directory.entryInfoList(
        {nameFilter}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Time | QDir::Reversed);
    // With 1200 entries the first 200 are visited; with 1000 or fewer the bound is not positive
    // and nothing happens. Folders and links that match the filter count towards the limit but are
    // not deleted.
    for (int i = 0; i < entries.size() - kKeptFiles; ++i) {
        if (entries[i].isFile() && !entries[i].isSymLink())
            QFile::remove(entries[i].absoluteFilePath());
    }
    return true;
}

void EventFileWriter::RemoveEventPicFile()
{
    // The filter also decides what is counted: files with other endings neither use up the limit
    // nor are removed.
    EventDataHouseKeeping(kEventFolder, QStringLiteral("*.jpg"));
}

int EventFileWriter::ParserRuleData(const char* path, int devType, int channel, int alarmType, const char* ruleData,
                                    qint64 length, __STRUCT_N_TIME_EX& time, int& extra)
{
    // Reset before the checks, so that the caller finds no old values after a failure either.
    time = __STRUCT_N_TIME_EX{};
    if (!path || !ruleData || length < 1)
        return -1;
    // These types have a file only on the tick's road.
    for (const int type : {323, 833, 1003})
        if (alarmType == type)
            return -1;
    // Comes before the open, which truncates: rule data that gives no document leaves an existing
    // file untouched.
    const std::optional<QByteArray> document =
        IvsRuleFile::Build(devType, channel, alarmType, EventFileInfo::Copy(ruleData, length), &extra);
    if (!document)
        return -1;
    QFile file(QString::fromUtf8(path));
    // Unlike the save functions, this writes over a file already at the path, without a suffix.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    // Finish removes a file it could not write whole, so after -1 from here the earlier content is
    // gone too.
    return Finish(file, document->constData(), document->size()).isEmpty() ? -1 : 0;
}
