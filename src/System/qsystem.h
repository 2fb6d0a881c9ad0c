#pragma once

#include "Common/Export.h"
#include "JorvSdk/DevLogin_Info.h"
#include "System/BackupFileInfo.h"
#include "System/IRecordExtractor.h"
#include "System/ProductSettings.h"
#include "System/SceneInfo.h"
#include "System/SystemSetting.h"
#include "System/TimerMission.h"

#include <QDateTime>
#include <QFont>
#include <QMutex>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class AutoExportQueue;
class ExtractionMissions;
class MissionScheduler;
class SystemNotify;
class ThreadTimer;

namespace Settings {
struct Section;
}
namespace UICommonMdl {
class CIniFile;
}
namespace VeskPluginAPI {
struct IMoudleManager;
}

/// The settings of the client, and the jobs that run on their schedule.
///
/// The public records belong to the GUI thread: change a field there, then call the writer of its group. A reset
/// changes memory only. Other threads read Snapshot(). Operations are for the GUI thread unless they say otherwise.
class AMBREL_EXPORT QSystem : public QObject
{
    Q_OBJECT

public:
    struct SettingsSnapshot
    {
        tagSystemSetting system;
        tagProductSettings product;
        BackupFileGroups backupFiles;
    };

    /// Writes the settings-and-data archive to a path and gives 0 on success. Runs on the mission thread.
    using BackupHandler = std::function<int(const QString& archivePath)>;

    /// Gives the local time. Called on any thread.
    using Clock = std::function<QDateTime()>;

    /// The first call reads the settings, makes the application folder current and starts the scheduler. Any thread.
    static QSystem* GetInstance();

    /// Waits for a running mission and drops the queued ones.
    static void DelInstance();

    /// The host's entry into the library: takes over its module interfaces and wires the subsystems together.
    void InitAmbrel(VeskPluginAPI::IMoudleManager& modules);

    /// Reads everything again after the files were replaced. Unlike the first read it also loads the P2P server list
    /// and rewrites the language table.
    void LoadConfing();

    /// A copy of the records for any thread. Off the GUI thread it holds all that was read or written at once, and
    /// any other change of a field about a second later.
    SettingsSnapshot Snapshot() const;

    // "SystemConfig.ini"
    void WriteSystemConfig(); ///< The general settings and the folders.
    void WriteNorConfig();    ///< The general settings, and all that WriteKivConfig writes.
    void WriteFileConfig();
    void WriteAlarmConfig();
    void WriteAlarmCenterConfig();
    void WriteACSConfig(); ///< The favourite splits.
    void WriteATTConfig();
    void ReSetNorConfig();
    void ReSetShortCut();
    void ReSetFileConfig();
    void ReadP2PLoginModel();
    void InitDecodeType(); ///< Chooses the plain decoder if none was chosen yet.

    // "Settings.ini"
    void WriteKivConfig(); ///< The selected language and skin, the consent values and the parking options.
    void WriteMaxDepId();
    void WriteVideoScaleInfo(int scale);
    void GetDeviceSupportedInfo(QString& supportedVerList, QString& notSupportedVerList, QString& supportedDev);
    void InitDevLinitNum();

    // Other files
    void WriteSceneConfig(); ///< Scenes that left m_vecScene stay in the file.
    void ReadBackupFileInfo();
    void InitRoleXmlInfo();        ///< Replaces the user's "role.xml" by the shipped one.
    void WriteDorvexConfig();      ///< Gives the companion recorder, if installed, the language in effect.
    void WriteIVSSettingsConfig(); ///< Does nothing; hosts still call it.

    /// Takes m_AppGeneralFont's size and family from the first QWidget rule.
    void ParseAppGeneralFont(const QString& styleSheet);

    /// Once per installation, offers to reset a capture or record folder for which NeedModify holds. Modal.
    void PathNoAdminCheck();

    /// Whether an ordinary user may be unable to write to a folder.
    static bool NeedModify(const QString& path);

    /// "./" and the rest of the path for a file inside the application folder; any other path as it is.
    static QString MakeRelativeSoundPath(const QString& path);

    /// Adds or removes the entry that runs `command` when this user logs in. 0, or -1 on failure.
    int SetProgramStartAsSystemLogin(QString name, QString command, bool enable);

    /// The solutions that the host has enabled. They gate menu rights.
    void SetEnabledSolutions(const QStringList& solutions);

    // Missions. All of these may be called on any thread.
    void SetDeviceTimeAsLocalPCTime() const;
    void GetDevLoginInfo(qint64 deviceId, JorvSdk::DevLogin_Info& info) const; ///< Leaves `info` if there is no device.
    void TimingToClear();
    void AddAutoExportList(qint64 deviceId);
    void FreeExtractRecord(); ///< Waits for the mission thread. The next extraction makes a new extractor.
    void SetBackupHandler(BackupHandler handler); ///< QRestoreAndBackup::BackupSystemData until replaced.
    void SetRecordExtractorFactory(Ambrel::RecordExtractorFactory factory);
    void SetSchedulerClock(Clock clock); ///< Nothing is due for the time between the old clock and the new.

    tagSystemSetting m_SystemSetting;
    tagProductSettings m_stProductSettings;
    QVector<tagSceneInfo> m_vecScene; ///< Sorted by position.
    QString m_strAppPath;
    QFont m_AppGeneralFont;
    bool m_bDisableAlarmVideoPopup = false; ///< Set by the host to keep the alarm video popup hidden.
    BackupFileGroups m_mapBackupFileInfo;
    QStringList m_lstEnabledSolution;

private slots:
    void OnTimerRun();
    void OnTimerExcuteMission();

private:
    QSystem();
    ~QSystem() override;

    void AttachToDeviceManager();
    void ReadSettings();
    void ReadSystemConfig();
    void ReadNorConfig();
    void ReadFileConfig();
    void ReadAlarmConfig();
    void ReadACSConfig();
    void ReadATTConfig();
    void ReadSceneConfig();
    void ReadVorlaneConfig();
    void CheckAndCorrectKIVConfig();
    void CheckP2PServerConfig();
    void Save(UICommonMdl::CIniFile& file, const std::vector<Settings::Section>& sections);
    void PublishSnapshot() const;

    void InitThread();
    void UnInitThread();
    void RunMission(TimerMission_e mission);
    void BackupSystemAndDbFile();

    std::unique_ptr<UICommonMdl::CIniFile> m_pSystemConfigIni;
    std::unique_ptr<UICommonMdl::CIniFile> m_pSettingsIni;
    std::unique_ptr<UICommonMdl::CIniFile> m_pSceneConfigIni;

    mutable QMutex m_mutexShared; // Guards the next two.
    mutable SettingsSnapshot m_snapshot;
    BackupHandler m_backupHandler;

    std::unique_ptr<MissionScheduler> m_pScheduler;
    std::unique_ptr<AutoExportQueue> m_pAutoExport;
    std::unique_ptr<ExtractionMissions> m_pExtraction;
    std::unique_ptr<ThreadTimer> m_pTimerRun;
    std::unique_ptr<ThreadTimer> m_pTimerExcuteMission;
    std::unique_ptr<SystemNotify> m_pSystemNotify;
};
