#include "DataSearchExport/private/ExportJob.h"

#include "Common/Archiver.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "DataSearchExport/DataSearchExport.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace Ambrel {
namespace {

constexpr char kStampFormat[] = "yyyy-MM-dd_hh_mm_ss";
constexpr int kTitleRow = 1;

/// Deletes a file, or a folder with all it holds; false when there is nothing at the path.
bool RemoveFileOrDir(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    if (info.isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    return true;
}

/// Working folders are "job-" and six letters or digits, each with its owner's lock file "<folder>.lock" beside it.
const QRegularExpression kJobFolder(QStringLiteral("^job-[A-Za-z0-9]{6}$"));
constexpr char kLockSuffix[] = ".lock";
constexpr int kNameLetters = 6;
constexpr int kNameTries = 100;

/// Holds the owner lock of a working folder; false when a live process holds it already.
bool TakeOwnerLock(QLockFile& lock)
{
    // A lock of a process that is gone is taken over; the lock's age alone never makes it stale.
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}

/// Removes the working folders, and their lock files, of exports whose process is gone: killed, or ended before its
/// folder went. Only entries of the working folders' own names, directly in the Export root, are looked at; links
/// are never followed, and a folder whose owner still runs is left alone.
void ClearLeftovers(const QString& exportRoot)
{
    const QDir root(exportRoot);
    QStringList jobs;
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink())
            continue;
        QString name = entry.fileName();
        if (entry.isFile() && name.endsWith(kLockSuffix))
            name.chop(int(sizeof kLockSuffix) - 1);
        else if (!entry.isDir())
            continue;
        if (kJobFolder.match(name).hasMatch() && !jobs.contains(name))
            jobs << name;
    }
    for (const QString& job : jobs) {
        QLockFile owner(root.filePath(job + kLockSuffix));
        if (!TakeOwnerLock(owner))
            continue;
        const QFileInfo folder(root.filePath(job));
        if (folder.isDir() && !folder.isSymLink()) {
            QDir(folder.filePath()).removeRecursively();
            KALP_LOG(Info, "ExportExcelFile: cleared %s, left by an export that did not end",
                     qUtf8Printable(folder.filePath()));
        }
        // The lock file goes with `owner`.
    }
}

QString RandomLetters(int count)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

/// "name(2).ext" for the second source of "name.ext".
std::string NumberedName(const std::string& name, int number)
{
    const size_t dot = name.rfind('.');
    const std::string suffix = "(" + std::to_string(number) + ")";
    return dot == std::string::npos || dot == 0 ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

} // namespace

/// Packs the stamp folder of the Export root into the archive; false, logged, when the archiver is missing or fails.
bool compress_File(const QString& exportRoot, const QString& stamp, const QString& archivePath)
{
    const QString folder = exportRoot + "/" + stamp;
    KALP_LOG(Info, "compressExcelFile:cmd %s", qUtf8Printable(QStringList({"7z", "a", archivePath, folder}).join(' ')));
    const Archiver::Result result = Archiver().Add(archivePath, {folder});
    if (!result)
        KALP_LOG(Error, "compressExcelFile:%s", qUtf8Printable(result.error));
    RemoveFileOrDir(folder);
    return result.ok && QFileInfo(archivePath).isFile();
}

ExportJob::ExportJob(DataSearchExport& owner, const QString& targetPath)
    : m_owner(owner)
    , m_targetPath(targetPath)
    , m_targetName(targetPath.mid(targetPath.lastIndexOf('/') + 1))
{}

ExportJob::~ExportJob()
{
    if (!m_ownerLock)
        return;
    const QString root = QFileInfo(m_workFolder).absolutePath();
    QDir(m_workFolder).removeRecursively();
    // The folder goes before its lock, so that no other export takes it for a leftover while it is still written.
    m_ownerLock.reset();
    // Another export may still be using the Export root.
    QDir().rmdir(root);
}

bool ExportJob::MakeFolder()
{
    // The Export root beside the picture folder, as the temporary archive path of the target's name would have it.
    const QString workingRoot = QFileInfo(QGetPictureDirPath() + m_targetName).absoluteDir().absolutePath();
    QString exportRoot;
    if (!m_owner.CreateDir(workingRoot.toStdString(), "Export", exportRoot))
        return false;
    ClearLeftovers(exportRoot);
    // The lock comes first and the folder after it, so that a folder without a live owner is always a leftover.
    for (int attempt = 0; attempt < kNameTries && !m_ownerLock; ++attempt) {
        const QString folder = exportRoot + "/job-" + RandomLetters(kNameLetters);
        auto lock = std::make_unique<QLockFile>(folder + kLockSuffix);
        if (!TakeOwnerLock(*lock))
            continue;
        if (QFileInfo(folder).isSymLink() || (QFileInfo::exists(folder) && !QDir(folder).removeRecursively()))
            continue;
        if (!QDir().mkdir(folder)) {
            KALP_LOG(Error, "[%s]create failed!", qUtf8Printable(folder));
            return false;
        }
        m_workFolder = folder;
        m_ownerLock = std::move(lock);
    }
    if (!m_ownerLock) {
        KALP_LOG(Error, "[%s/job-*]create failed!", qUtf8Printable(exportRoot));
        return false;
    }
    m_stamp = QDateTime::currentDateTime().toString(kStampFormat);
    QString folder;
    if (!m_owner.CreateDir(m_workFolder.toStdString(), m_stamp.toStdString(), folder))
        return false;
    m_exportFolder = folder;
    m_workbookPath = QString("%1/%2.xlsx").arg(m_exportFolder, m_stamp);
    // A name that is no file name must not make the archive path a folder. The archiver adds ".7z" to a name
    // without an extension, so such a name gets it here and loses it again in the move.
    const bool plainName = !m_targetName.isEmpty() && m_targetName != "." && m_targetName != "..";
    QString archiveName = plainName ? m_targetName : QString("export.zip");
    if (QFileInfo(archiveName).suffix().isEmpty())
        archiveName += ".7z";
    m_archivePath = m_workFolder + "/" + archiveName;
    return true;
}

void ExportJob::CopyPicture(const std::string& source)
{
    if (!HasFolder() || source.empty() || m_copyBySource.count(source))
        return;
    std::string& copyName = m_copyBySource[source];
    const QString sourcePath = QString::fromStdString(source);
    const QFileInfo info(sourcePath);
    std::string name = m_translator.TransFileName(source);
    if (!info.isFile() || info.size() == 0 || name.empty())
        return;
    // A link stops at "#", which starts a place inside the target: the copy is named without one.
    std::replace(name.begin(), name.end(), '#', '_');
    std::string candidate = name;
    for (int number = 2; m_namesTaken.count(candidate); ++number)
        candidate = NumberedName(name, number);
    m_namesTaken.insert(candidate);
    QFile file(sourcePath);
    if (file.copy(m_exportFolder + "/" + QString::fromStdString(candidate)))
        copyName = candidate;
    else
        KALP_LOG(Warning, "ExportExcelFile: %s cannot be copied: %s", source.c_str(),
                 qUtf8Printable(file.errorString()));
}

bool ExportJob::OpenWorkbook(int count)
{
    // Refused before anything is written, rather than after a sheet's worth of rows.
    if (count > kLastSheetRow - kTitleRow) {
        KALP_LOG(Error, "ExportExcelFile: more than %d records do not fit in one sheet", kLastSheetRow - kTitleRow);
        return false;
    }
    const QString namePart = m_workbookPath.mid(m_workbookPath.lastIndexOf('/'));
    if (m_workbookPath.isEmpty() || !m_workbook.OpenExcel(QFile::encodeName(m_workbookPath).toStdString(), true)) {
        KALP_LOG(Error, "ExportExcelFile_OpenExcel:%s, fail!", qUtf8Printable(namePart));
        return false;
    }
    KALP_LOG(Trace, "ExportExcelFile_OpenExcel:%s, iFaceFeatureCount:%d", qUtf8Printable(m_workbookPath), count);
    return true;
}

void ExportJob::WriteTitles(const QStringList& titles)
{
    m_workbook.SetCellHeaderProperty();
    int column = 1;
    for (const QString& title : titles)
        m_workbook.SetCellValue(kTitleRow, column++, title.toStdString());
    m_workbook.SetCellContextProperty();
}

bool ExportJob::BeginRecord()
{
    if (m_row >= kLastSheetRow) {
        KALP_LOG(Error, "ExportExcelFile: more than %d records do not fit in one sheet", kLastSheetRow - kTitleRow);
        return false;
    }
    ++m_row;
    m_column = 1;
    ++m_records;
    Text(std::to_string(m_records));
    return true;
}

void ExportJob::Text(const std::string& text)
{
    m_workbook.SetCellValue(m_row, m_column++, text);
}

void ExportJob::Picture(const std::string& source)
{
    const auto copy = m_copyBySource.find(source);
    if (copy != m_copyBySource.end() && !copy->second.empty())
        m_workbook.SetCellHyperlinkValue(m_row, m_column++, copy->second, copy->second);
    else
        Text(std::string());
}

const std::string& ExportJob::ChannelName(qint64 deviceId, int channel)
{
    const auto key = std::make_pair(deviceId, channel);
    auto found = m_channelNames.find(key);
    if (found == m_channelNames.end())
        found = m_channelNames.emplace(key, QCommon::GetChannelName(deviceId, channel, 1, -1)).first;
    return found->second;
}

const std::string& ExportJob::EventName(int type)
{
    auto found = m_eventNames.find(type);
    if (found == m_eventNames.end())
        found = m_eventNames.emplace(type, QCommon::GetAlarmNameByType(type, 0).toStdString()).first;
    return found->second;
}

bool ExportJob::Finish()
{
    const QString namePart = m_workbookPath.mid(m_workbookPath.lastIndexOf('/'));
    if (!m_workbook.Save()) {
        KALP_LOG(Error, "ExportExcelFile_SaveExcel:%s, fail!", qUtf8Printable(namePart));
        return false;
    }
    KALP_LOG(Info, "ExportExcelFile_It's successful to export.");
    return Pack() && Move();
}

bool ExportJob::Pack()
{
    const QString exportRoot = m_exportFolder.left(m_exportFolder.lastIndexOf('/'));
    return compress_File(exportRoot, m_stamp, m_archivePath);
}

bool ExportJob::Move()
{
    if (QFileInfo::exists(m_targetPath)) {
        KALP_LOG(Error, "compressExcelFile: %s exists already and is left as it is", qUtf8Printable(m_targetPath));
        return false;
    }
    if (!QFile::rename(m_archivePath, m_targetPath) || !QFileInfo(m_targetPath).isFile()) {
        KALP_LOG(Error, "compressExcelFile: the archive cannot be moved to %s", qUtf8Printable(m_targetPath));
        return false;
    }
    KALP_LOG(Info, "compressExcelFile:comPressFileName_%s", qUtf8Printable(m_stamp));
    return true;
}

} // namespace Ambrel
