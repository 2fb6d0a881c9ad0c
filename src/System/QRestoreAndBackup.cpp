#include "System/QRestoreAndBackup.h"

#include "Common/Archiver.h"
#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Encryption/EncCommonAPI.h"
#include "Encryption/PCValue.h"
#include "System/UserFileRekeyers.h"
#include "System/private/BackupFiles.h"
#include "System/private/BackupWriter.h"
#include "System/private/ImportTransaction.h"
#include "System/private/SafeArchive.h"
#include "System/private/SettingsRecords.h"
#include "System/qsystem.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOLogic/ILogicModule.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "kalp/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <functional>
#include <optional>

using namespace BackupFiles;
using BackupWriter::kFolderArchiveExtension;
using BackupWriter::kFolderGroup;
using BackupWriter::kSettingsExtension;
using BackupWriter::kSettingsGroup;
using SettingsRecords::Entry;

bool QRestoreAndBackup::m_bImportSettings = false;
QRestoreAndBackup::BackupVersion_e QRestoreAndBackup::m_emBackupVersion = BackupVersion_SettingsAndData;

namespace {

constexpr char kDataGroup[] = "NormalData";
constexpr char kUserFolderPrefix[] = "ConfUser/";
constexpr char kOldUserFolderPrefix[] = "Conf/User";
constexpr char kPCValueFile[] = "code.dat";
constexpr char kSafetyCopy[] = "SystemCfg.vqb.backup";
constexpr char kSettingsImport[] = "SystemCfg.vqb.tmp";
constexpr char kArchiveImport[] = "SystemCfgAndDb.yrdata.tmp";
constexpr char kRestoreFolder[] = "RestoreFileDir";
constexpr char kLoginFile[] = "loginconfig.ini";

QMutex g_mutex; // One backup or import at a time.

BackupFileGroups Groups()
{
    return QSystem::GetInstance()->Snapshot().backupFiles;
}

Archiver MakeArchiver()
{
    return Archiver(QSystem::GetInstance()->Snapshot().product.m_strArchivePassword);
}

void Notify(const QString& text)
{
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(text);
}

/// The entry of a group whose file name is exactly `fileName`.
const tagFileInfo* FindByFileName(const QList<tagFileInfo>& group, const QString& fileName, const QString& suffix = {})
{
    for (const tagFileInfo& entry : group) {
        if (LastComponent(entry.name) + suffix == fileName)
            return &entry;
    }
    return nullptr;
}

/// The re-keying of an imported installation's secrets. Every file it changes is protected by the transaction.
int Rekey(QByteArray imported, ImportTransaction& transaction,
          const std::function<int(QByteArray, QByteArray)>& replaceOtherKeys)
{
    if (imported.isEmpty())
        imported = PCValue::DefaultValue().toBase64();

    const QString users = QGetUserConfDirPath() + "conf.xml";
    const QString questions = QGetUserConfDirPath() + "ClientConfig.xml";
    for (const QString& file :
         {QGetUserConfDirPath() + kPCValueFile, users, questions, QGetUserConfDirPath() + "SystemConfig.ini"}) {
        if (!transaction.Protect(file))
            return -1;
    }

    KALP_LOG(Info, "1");
    // Files re-keyed to a value that "code.dat" does not hold would be unreadable after the next start.
    if (!g_pcValue.Reset(imported))
        return -1;
    const QByteArray newValue = EncCommonAPI::GetPCValue();
    KALP_LOG(Info, "2");

    // An absent file has nothing bound to the old value.
    if (QFile::exists(users) && UserFileRekeyers::RekeyUsers(newValue) != 0) {
        KALP_LOG(Info, "3");
        return -1;
    }
    if (ULVOLogic::ILogicModule* logic = g_ModuleManager.pLogicModule) {
        const QByteArray folder = QFile::encodeName(QGetAbsolutePath(QString()));
        if (logic->ImportData(folder.constData(), imported.constData(), folder.constData(), newValue.constData()) !=
            0) {
            KALP_LOG(Info, "4");
            return -1;
        }
    }
    if (replaceOtherKeys(imported, newValue) != 0)
        return -1;
    if (QFile::exists(questions) && !UserFileRekeyers::RekeyQuestions()) {
        KALP_LOG(Info, "6");
        return -1;
    }
    KALP_LOG(Info, "Out");
    return 0;
}

} // namespace

// Paths

QString QRestoreAndBackup::GetBackUpFileInfo(const tagFileInfo& info)
{
    if (info.path.isEmpty())
        return QGetAbsolutePath(QString(), QGetCurrentDirPath()) + '/' + info.name;
    return QGetAbsolutePath(QString()) + '/' + info.path + '/' + info.name;
}

QString QRestoreAndBackup::GetBackUpFileRelativelyPath(const tagFileInfo& info)
{
    return info.path.isEmpty() ? info.name : info.path + '/' + info.name;
}

QList<QString> QRestoreAndBackup::SettingFiles()
{
    static const QList<QString> files{
        "SystemConfig.ini",
        "Settings.ini",
        "TaskScheme.xml",
        "AlarmScheme.db",
        "role.xml",
        "conf.xml",
        "Organization/*.xml",
        "OrganizationBackup/*.xml",
        "ViewGroup.dat",
        "ViewItem.dat",
        "EmapImage/*.xml",
        "EmapImage/*.png",
        "EmapImage/*.jpg",
        "EmapImage/*.bmp",
        QString("../%1/Config/*").arg(kSibling),
        QString("../%1/Win32/*").arg(kSibling),
        "DefineDeviceChannelNumber.xml",
        "ClientConfig.xml",
        kPCValueFile,
        "ReserveDevs.dat",
        "ModuleConfig.ini",
    };
    return files;
}

QList<QString> QRestoreAndBackup::ACSVTODataFiles()
{
    static const QList<QString> files{"AccessControl.db", "ACSManagerDbFile.db", "ACSRightDeviceDbFile.db",
                                      "VideoTalk.db"};
    return files;
}

QList<QString> QRestoreAndBackup::FaceDataFiles()
{
    static const QList<QString> files{"FaceCandidate.db", "FaceRecognition.db", "FaceGather/Gather.db"};
    return files;
}

// Backup

int QRestoreAndBackup::ExportSystemSetting(QString path)
{
    const std::optional<QList<Entry>> entries = CollectSettings(Groups().value(kSettingsGroup));
    if (!entries || !Common::SaveAtomically(path, SettingsRecords::Encode(*entries), Common::FileAccess::OwnerOnly)) {
        KALP_LOG(Error, "Open file failed.");
        return -1;
    }
    return 0;
}

int QRestoreAndBackup::CompressBackUpFile(const QString& archive, const QString& source)
{
    if (const auto error = BackupWriter::Compress(MakeArchiver(), archive, source)) {
        Notify(BackupWriter::CompressFailedNotice(*error));
        return -1;
    }
    return 0;
}

int QRestoreAndBackup::BackupSystemData(QString path)
{
    BackupWriter::Outcome outcome;
    {
        const QMutexLocker lock(&g_mutex);
        // A backup of what an interrupted import left half done would carry that on.
        if (!ImportTransaction::Recover(QGetAbsolutePath(ImportTransaction::kImportJournal)))
            return -1;
        outcome = BackupWriter::Write(MakeArchiver(), path,
                                      {Groups(), &GetBackUpFileInfo, &QRestoreAndBackup::ExportSystemSetting});
    }
    for (const QString& notice : outcome.notices)
        Notify(notice);
    return outcome.result;
}

// Restore

QStringList QRestoreAndBackup::UnCompressBackUpFile(const QString& archive, const QString& folder)
{
    QString target = folder;
    if (target.isEmpty()) {
        KALP_LOG(Info, "UnCompressBackUpFile TmpRestoreDir start!");
        target = QGetAbsolutePath(kRestoreFolder);
        KALP_LOG(Info, "UnCompressBackUpFile TmpRestoreDir end dir = %s!", qUtf8Printable(target));
        // What an earlier import left there must not be restored by this one.
        if (QFileInfo::exists(target)) {
            KALP_LOG(Info, "TmpRestoreDir exists!");
            QDir(target).removeRecursively();
        }
    }
    if (!QDir().mkpath(target) || !ExtractSafely(MakeArchiver(), archive, target, folder.isEmpty()))
        return {};

    const QFileInfoList found = QDir(target).entryInfoList({"*.*"}, QDir::Files, QDir::Name);
    KALP_LOG(Info, "lstFileInfo = %d", found.size());
    QStringList files;
    for (const QFileInfo& file : found)
        files << file.absoluteFilePath();
    return files;
}

bool QRestoreAndBackup::CopyImportWaitDir(QString path)
{
    const QMutexLocker lock(&g_mutex);
    const bool archive = path.right(7).toLower() == ".yrdata";
    const QString copy = QGetAbsolutePath(archive ? kArchiveImport : kSettingsImport);
    m_emBackupVersion = archive ? BackupVersion_SettingsAndData : BackupVersion_Settings;
    if (!Common::CopyAtomically(path, copy)) {
        m_emBackupVersion = BackupVersion_None;
        return false;
    }
    m_bImportSettings = true;
    return true;
}

bool QRestoreAndBackup::WantImportSystemSetting()
{
    QString copy;
    if (m_emBackupVersion == BackupVersion_SettingsAndData)
        copy = QGetAbsolutePath(kArchiveImport);
    else if (m_emBackupVersion == BackupVersion_Settings)
        copy = QGetAbsolutePath(kSettingsImport);
    if (copy.isEmpty() || !QFile::exists(copy))
        return false;
    if (!m_bImportSettings)
        QFile::remove(copy);
    return m_bImportSettings;
}

QByteArray QRestoreAndBackup::ReadVersion(QFile* file)
{
    const std::optional<QByteArray> first = SettingsRecords::ReadRecord(*file);
    if (!first)
        return {};
    if (*first == SettingsRecords::kOldFormFirstName) {
        file->seek(0);
        return "Null version";
    }
    return *first;
}

QString QRestoreAndBackup::TransOldBackupPathToNew(QString name)
{
    if (name.contains(QString(kSibling) + '/'))
        return name;
    if (name.startsWith(kOldUserFolderPrefix))
        return name.replace(0, int(qstrlen(kOldUserFolderPrefix)), "ConfUser");
    for (const tagFileInfo& entry : Groups().value(kSettingsGroup)) {
        if (!entry.name.isEmpty() && name.contains(entry.name))
            return GetBackUpFileRelativelyPath(entry);
    }
    return {};
}

int QRestoreAndBackup::ReplaceOtherKeys(QByteArray oldValue, QByteArray newValue)
{
    Q_UNUSED(oldValue)
    // The settings object reads and writes the user configuration folder's file, so that is the one to re-key.
    UICommonMdl::CIniFile file(QGetUserConfDirPath() + "SystemConfig.ini");
    if (file.ReadValue("NormalConfig", "Encryption", QString()).toString().isEmpty())
        return 0;

    QVariantMap rekeyed;
    const auto rekey = [&](const char* section, const char* key) {
        const QByteArray stored = file.ReadValue(section, key, QString()).toString().toUtf8();
        QByteArray plain;
        QByteArray value;
        QByteArray cipher;
        if (stored.isEmpty() || EncCommonAPI::FastUnEnc(stored, plain, value) != 0 || plain.isEmpty())
            return;
        EncCommonAPI::FastEnc(plain, newValue, cipher);
        rekeyed[QString(section) + '/' + key] = QString::fromLatin1(cipher);
    };
    rekey("NormalConfig", "DefaultDevPassWord");
    rekey("AlarmConfig", "SMTPPassword");

    for (auto value = rekeyed.cbegin(); value != rekeyed.cend(); ++value) {
        if (!file.WriteValue(value.key().section('/', 0, 0), value.key().section('/', 1), value.value()))
            return -1;
    }
    return 0;
}

namespace {

std::optional<SettingsRecords::Contents> ReadSettingsFile(const QString& path)
{
    KALP_LOG(Info, "In [%s]", qUtf8Printable(path));
    if (!QFile::exists(path)) {
        KALP_LOG(Info, "File is not existed.");
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = Common::ReadWholeFile(path);
    if (!bytes) {
        KALP_LOG(Error, "Open file failed.");
        return std::nullopt;
    }
    std::optional<SettingsRecords::Contents> contents = SettingsRecords::Decode(*bytes);
    if (!contents)
        KALP_LOG(Error, "ERROR file read!");
    return contents;
}

/// One import: what it restores, in order, and the transaction that can put it all back.
class Import
{
public:
    explicit Import(const std::function<int(QByteArray, QByteArray)>& replaceOtherKeys,
                    const std::function<QString(QString)>& translate)
        : m_replaceOtherKeys(replaceOtherKeys)
        , m_translate(translate)
    {}

    ImportTransaction& Transaction() { return m_transaction; }

    /// The settings of a settings file that was read whole. Wildcard files that the safety copy holds are cleared
    /// first, so that those the import lacks do not stay.
    int ApplySettings(const SettingsRecords::Contents& contents, bool rekey, const QStringList& toClear)
    {
        for (const QString& name : toClear) {
            if (!m_transaction.Remove(InBase(name)))
                return -1;
        }

        QByteArray imported;
        for (Entry entry : contents.entries) {
            if (entry.name.contains("Settings.ini"))
                continue;
            if (!entry.name.contains(kUserFolderPrefix))
                entry.name = m_translate(entry.name).replace('\\', '/');
            const QString fileName = entry.name.section('/', -1);
            KALP_LOG(Info, "backup filename:[%s]", qUtf8Printable(fileName));
            if (fileName == kPCValueFile) {
                imported = entry.content.toBase64();
                continue;
            }
            KALP_LOG(Info, "backup filename dir:[%s]", qUtf8Printable(Base()));
            const QString target = ContainedTarget(entry.name);
            if (target.isEmpty()) {
                KALP_LOG(Warning, "Not restored, as it lies outside the configuration: [%s]",
                         qUtf8Printable(entry.name));
                continue;
            }
            KALP_LOG(Info, "backup filename path:[%s]", qUtf8Printable(QFileInfo(target).absolutePath()));
            if (!m_transaction.Write(target, entry.content))
                return -1;
        }
        if (!rekey || contents.oldForm)
            return 0;
        return Rekey(imported, m_transaction, m_replaceOtherKeys);
    }

    /// The files of an unpacked archive: data files and folders first, the settings, and the re-keying with them,
    /// last. Data files that cannot be replaced are named in `failedFiles` and do not fail the import.
    int ApplyArchive(const QStringList& files, const QStringList& toClear, QString& failedFiles)
    {
        if (files.isEmpty()) {
            KALP_LOG(Info, "listFileNames size = 0");
            return -1;
        }
        const BackupFileGroups groups = Groups();
        std::optional<SettingsRecords::Contents> settings;
        for (const QString& file : files) {
            KALP_LOG(Info, "strRestoreFile = %s", qUtf8Printable(file));
            const QString fileName = QFileInfo(file).fileName();
            if (file.endsWith(kSettingsExtension)) {
                settings = ReadSettingsFile(file);
                KALP_LOG(Info, "VORLANE_SETTING_BACKUP_FILE_NAME iRet = %d", settings ? 0 : -1);
                if (!settings)
                    return -1;
            } else if (file.endsWith(kFolderArchiveExtension)) {
                KALP_LOG(Info, "strRestoreFile.contains('.zip')");
                const tagFileInfo* entry =
                    FindByFileName(groups.value(kFolderGroup), fileName, kFolderArchiveExtension);
                if (entry && !ApplyFolder(file, *entry, failedFiles))
                    return -1;
            } else if (const tagFileInfo* entry = FindByFileName(groups.value(kDataGroup), fileName)) {
                const QString target = QRestoreAndBackup::GetBackUpFileInfo(*entry);
                if (!m_transaction.Copy(target, file) || !RemoveSideFiles(target)) {
                    failedFiles += entry->name + ',';
                    KALP_LOG(Error, "copy restore file(%s) failed.", qUtf8Printable(file));
                }
            }
        }
        return settings ? ApplySettings(*settings, true, toClear) : 0;
    }

private:
    /// A database's write-ahead log, its index or a journal left beside the file that replaced it would be read as
    /// part of the restored file by the next connection, bringing back the rows it replaced; they go with the file,
    /// and come back with it on a rollback.
    bool RemoveSideFiles(const QString& database)
    {
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const QString side = database + suffix;
            if (QFileInfo::exists(side) && !m_transaction.Remove(side))
                return false;
        }
        return true;
    }

    /// False if a file of the folder could not be replaced; an archive that cannot be unpacked is only named.
    bool ApplyFolder(const QString& folderArchive, const tagFileInfo& entry, QString& failedFiles)
    {
        const QString target = QRestoreAndBackup::GetBackUpFileInfo(entry);
        KALP_LOG(Info, "strNewZipDir = %s", qUtf8Printable(target + '/'));
        const QString unpacked = folderArchive + ".d";
        if (!QDir().mkpath(unpacked) || !ExtractSafely(MakeArchiver(), folderArchive, unpacked, false)) {
            failedFiles += entry.name + ',';
            return true;
        }
        const QDir from(unpacked);
        for (QDirIterator found(unpacked, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); found.hasNext();) {
            const QString source = found.next();
            if (!m_transaction.Copy(target + '/' + from.relativeFilePath(source), source))
                return false;
        }
        return true;
    }

    std::function<int(QByteArray, QByteArray)> m_replaceOtherKeys;
    std::function<QString(QString)> m_translate;
    ImportTransaction m_transaction{QGetAbsolutePath(ImportTransaction::kImportJournal)};
};

/// The wildcard files that the safety copy holds: those an import may clear.
QStringList WildcardFilesIn(const SettingsRecords::Contents& safetyCopy)
{
    QStringList files;
    for (const tagFileInfo& entry : Groups().value(kSettingsGroup)) {
        if (!IsWildcard(entry))
            continue;
        const QStringList matching = WildcardFiles(entry);
        for (const Entry& saved : safetyCopy.entries) {
            if (matching.contains(saved.name) && !files.contains(saved.name))
                files << saved.name;
        }
    }
    return files;
}

} // namespace

int QRestoreAndBackup::ImportSystemSettingByFile(QString path, bool rekey)
{
    const std::optional<SettingsRecords::Contents> contents = ReadSettingsFile(path);
    if (!contents)
        return -1;
    Import import(&ReplaceOtherKeys, &TransOldBackupPathToNew);
    if (import.ApplySettings(*contents, rekey, {}) != 0)
        return -1; // The transaction puts back what was written.
    // An import that cannot be committed is rolled back by the transaction, so it did not happen.
    return import.Transaction().Commit() ? 0 : -1;
}

int QRestoreAndBackup::ImportSystemSetting()
{
    QMutexLocker lock(&g_mutex);
    if (!ImportTransaction::Recover(QGetAbsolutePath(ImportTransaction::kImportJournal)))
        return -1;
    if (!WantImportSystemSetting())
        return 0;

    const QString safetyCopy = QGetAbsolutePath(kSafetyCopy);
    const std::optional<SettingsRecords::Contents> saved =
        ExportSystemSetting(safetyCopy) == 0 ? ReadSettingsFile(safetyCopy) : std::nullopt;
    if (!saved) {
        KALP_LOG(Info, "Import failed because of export failure.");
        return -1;
    }

    const PCValue valueBefore = g_pcValue;
    Import import(&ReplaceOtherKeys, &TransOldBackupPathToNew);
    int result = 0;
    const QString importCopy =
        QGetAbsolutePath(m_emBackupVersion == BackupVersion_Settings ? kSettingsImport : kArchiveImport);
    QString failedFiles;

    if (m_emBackupVersion == BackupVersion_Settings) {
        KALP_LOG(Info, "BACKUP_VERSION_200 ImportSystemSettingByFile  start!");
        const std::optional<SettingsRecords::Contents> contents = ReadSettingsFile(importCopy);
        result = contents ? import.ApplySettings(*contents, true, WildcardFilesIn(*saved)) : -1;
        KALP_LOG(Info, "BACKUP_VERSION_200 ImportSystemSettingByFile  end  iRet = %d!", result);
    } else {
        KALP_LOG(Info, "strImportFilePath = %s !", qUtf8Printable(importCopy));
        result = import.ApplyArchive(UnCompressBackUpFile(importCopy, QString()), WildcardFilesIn(*saved), failedFiles);
        QDir(QGetAbsolutePath(kRestoreFolder)).removeRecursively();
    }

    bool keepSafetyCopy = false;
    if (result == 0 && !import.Transaction().Commit()) {
        KALP_LOG(Error, "The import could not be committed; undoing it.");
        result = -1;
    }
    if (result != 0) {
        g_pcValue = valueBefore;
        const bool restored = import.Transaction().Rollback() && g_pcValue.Save();
        // Only if putting the files back failed does the safety copy have to stand in for them.
        if (!restored) {
            KALP_LOG(Error, "The import could not be undone; restoring the settings from %s.",
                     qUtf8Printable(safetyCopy));
            keepSafetyCopy = ImportSystemSettingByFile(safetyCopy, false) != 0;
        }
    }

    QFile::remove(importCopy);
    if (!keepSafetyCopy)
        QFile::remove(safetyCopy);
    QFile::remove(QGetAbsolutePath(kLoginFile));

    // Not under the lock: the box runs an event loop, in which the host might start a backup.
    lock.unlock();
    if (!failedFiles.isEmpty()) {
        const QString message = failedFiles + QObject::tr("restore failed! Please check file permissions or status.");
        KALP_LOG(Info, "%s", qUtf8Printable(message));
        VeskGUI::VeskMessageBox::ShowInformation(nullptr, QObject::tr("Prompt"), message);
    }
    return result;
}

void QRestoreAndBackup::RecoverBadCfgPath()
{
    UICommonMdl::CIniFile file(QGetUserConfDirPath() + "SystemConfig.ini");
    const QString userData = QGetAbsolutePath(QString(), QGetUserDataDirPath());
    const QString pictures = QGetAbsolutePath(QString(), QGetPictureDirPath());
    struct Folder
    {
        const char* section;
        const char* key;
        QString fallback;
    };
    const Folder folders[] = {
        {"NormalConfig", "BackupPath", userData + "/Backup"},
        {"FileConfig", "CapturePath", pictures + "/Capture"},
        {"FileConfig", "RecordPath", userData + "/Record"},
        {"FileConfig", "FacePath", pictures + "/FacePictures"},
        {"FileConfig", "HumanTraitPath", pictures + "/HumanTraitPictures"},
        {"FileConfig", "FaceGatherPath", pictures + "/FaceGather"},
    };

    QString report;
    QDir reached;
    bool first = true;
    for (const Folder& folder : folders) {
        const QString value = file.ReadValue(folder.section, folder.key, QString()).toString().replace('\\', '/');
        bool exists;
        if (first) {
            exists = QDir(value).exists();
            if (exists)
                reached = QDir(value);
            first = false;
        } else {
            exists = value.isEmpty() || reached.cd(value);
        }
        if (exists || value == folder.fallback)
            continue;
        file.WriteValue(folder.section, folder.key, folder.fallback);
        report += value + '\n';
    }
    if (!report.isEmpty())
        VeskGUI::VeskMessageBox::ShowInformation(
            nullptr, QObject::tr("Prompt"),
            QObject::tr("File Path:") + '\n' +
                QObject::tr("%1 dose not exist, will revert to the default path!").arg(report));
}
