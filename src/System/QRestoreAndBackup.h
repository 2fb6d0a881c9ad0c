#pragma once

#include "Common/Export.h"
#include "System/BackupFileInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFile;

/// Backs the settings and data files up into one password-protected archive, and brings them back on this or another
/// installation. Which files is QSystem's backup file list.
///
/// Every operation is static and blocks its caller while the archiver runs. Backups and imports take one lock, so
/// they never overlap, and they resolve every name against the configuration base folder without changing the
/// process's working folder. A failure leaves the files as they were: an archive that existed is not damaged, and a
/// failed import puts back every file it changed.
class AMBREL_EXPORT QRestoreAndBackup
{
public:
    /// Writes the settings-and-data archive, "<name>.yrdata", whatever the extension given. 0 once it holds
    /// everything; -1 otherwise, and an archive that was there before is as it was.
    static int BackupSystemData(QString path);

    /// Where an entry of the backup file list lies.
    static QString GetBackUpFileInfo(const tagFileInfo& info);
    /// The same relative to the configuration base folder.
    static QString GetBackUpFileRelativelyPath(const tagFileInfo& info);

    /// Copies the file that the user chose, a settings file or an archive by its extension, into place for
    /// ImportSystemSetting. False if it could not be copied; then nothing waits.
    static bool CopyImportWaitDir(QString path);
    /// Whether a copy made by CopyImportWaitDir in this process waits. Deletes one left by an earlier process.
    static bool WantImportSystemSetting();
    /// Restores what waits, and binds its secrets to this installation. Call it before the databases are opened,
    /// then QSystem::LoadConfing. 0 when nothing waited or all was restored; -1 when nothing changed, or every
    /// change was put back. GUI thread: it may show a message.
    static int ImportSystemSetting();
    /// Resets the folder settings of "SystemConfig.ini" that name a folder missing here, and says which. GUI thread.
    static void RecoverBadCfgPath();

    /// Set once an import was handed over in this process.
    static bool m_bImportSettings;

private:
    enum BackupVersion_e
    {
        BackupVersion_None = 0,
        BackupVersion_Settings = 1,
        BackupVersion_SettingsAndData = 2,
    };

    static int ExportSystemSetting(QString path);
    static int CompressBackUpFile(const QString& archive, const QString& source);
    static QStringList UnCompressBackUpFile(const QString& archive, const QString& folder);
    static QList<QString> SettingFiles();
    static QList<QString> ACSVTODataFiles();
    static QList<QString> FaceDataFiles();

    static int ImportSystemSettingByFile(QString path, bool rekey);
    static QByteArray ReadVersion(QFile* file);
    static int ReplaceOtherKeys(QByteArray oldValue, QByteArray newValue);
    static QString TransOldBackupPathToNew(QString name);

    static BackupVersion_e m_emBackupVersion;
};
