#include "System/qsystem.h"

#include "Common/Edition.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/ThreadTimer.h"
#include "System/QRestoreAndBackup.h"
#include "System/SystemNotify.h"
#include "System/private/AlarmSounds.h"
#include "System/private/AutoExportQueue.h"
#include "System/private/AutostartEntry.h"
#include "System/private/BackupFileList.h"
#include "System/private/DeviceTimeSync.h"
#include "System/private/ExtractionMissions.h"
#include "System/private/FolderResetPrompt.h"
#include "System/private/ImportTransaction.h"
#include "System/private/LanguageTable.h"
#include "System/private/MissionScheduler.h"
#include "System/private/P2PServers.h"
#include "System/private/PathRules.h"
#include "System/private/ProductSections.h"
#include "System/private/Retention.h"
#include "System/private/Scenes.h"
#include "System/private/ShippedFiles.h"
#include "System/private/StyleSheetFont.h"
#include "System/private/SystemSections.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOLogic/IAlarmDataModule.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <atomic>

namespace {

constexpr int kTickMs = 1000;
constexpr int kHighDeviceLimit = 256;
constexpr int kLowDeviceLimit = 64;

std::atomic<QSystem*> g_instance{nullptr};
QBasicMutex g_instanceMutex;

std::unique_ptr<UICommonMdl::CIniFile> OpenUserFile(const char* name)
{
    return std::make_unique<UICommonMdl::CIniFile>(QGetUserConfDirPath() + name);
}

std::unique_ptr<ThreadTimer> StartTimer(QSystem* system, void (QSystem::*onTick)())
{
    auto timer = std::make_unique<ThreadTimer>();
    timer->InitTmer(kTickMs);
    QObject::connect(timer.get(), &ThreadTimer::SignalThreadRun, system, onTick, Qt::DirectConnection);
    timer->Start();
    return timer;
}

/// The host has no levels 4 and 5.
int HostNetAbility(int level)
{
    return level == 4 || level == 5 ? level - 2 : level;
}

} // namespace

QSystem* QSystem::GetInstance()
{
    // Not locked, so that a mission can still get here while DelInstance waits for it.
    if (QSystem* instance = g_instance)
        return instance;

    const QMutexLocker lock(&g_instanceMutex);
    if (!g_instance)
        g_instance = new QSystem;
    return g_instance;
}

void QSystem::DelInstance()
{
    const QMutexLocker lock(&g_instanceMutex);
    delete g_instance.load();
    g_instance = nullptr;
}

QSystem::QSystem()
    : m_strAppPath(QCoreApplication::applicationDirPath())
    , m_pSystemConfigIni(OpenUserFile("SystemConfig.ini"))
    , m_pSettingsIni(OpenUserFile("Settings.ini"))
    , m_pSceneConfigIni(OpenUserFile("SceneConfig.ini"))
    , m_pScheduler(std::make_unique<MissionScheduler>())
    , m_pAutoExport(std::make_unique<AutoExportQueue>())
    , m_pExtraction(std::make_unique<ExtractionMissions>())
{
    m_backupHandler = &QRestoreAndBackup::BackupSystemData;
    QDir::setCurrent(m_strAppPath);
    // Before anything is read: the files of an import that was interrupted are put back.
    ImportTransaction::Recover(QGetAbsolutePath(ImportTransaction::kImportJournal));
    ShippedFiles::InstallMissing();
    ReadSettings();
    InitRoleXmlInfo();

    if (const QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
    InitThread();
}

QSystem::~QSystem()
{
    m_pSystemNotify.reset();
    UnInitThread();
}

void QSystem::AttachToDeviceManager()
{
    m_pSystemNotify = std::make_unique<SystemNotify>();

    QString supportedVersions;
    QString unsupportedVersions;
    QString supported;
    GetDeviceSupportedInfo(supportedVersions, unsupportedVersions, supported);
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->SetDeviceSupport(supported == "true");
}

QSystem::SettingsSnapshot QSystem::Snapshot() const
{
    if (QThread::currentThread() == thread())
        PublishSnapshot();

    const QMutexLocker lock(&m_mutexShared);
    return m_snapshot;
}

void QSystem::PublishSnapshot() const
{
    const QMutexLocker lock(&m_mutexShared);
    m_snapshot = {m_SystemSetting, m_stProductSettings, m_mapBackupFileInfo};
}

// Reading

void QSystem::LoadConfing()
{
    CheckP2PServerConfig();
    CheckAndCorrectKIVConfig();
    ReadSettings();
}

void QSystem::ReadSettings()
{
    KALP_LOG(Info, "load_IniFile %s ok.", qUtf8Printable(QGetUserConfDirPath()));
    ReadVorlaneConfig(); // First: the default sounds depend on the language.
    ReadSystemConfig();
    ReadSceneConfig();
    ReadBackupFileInfo();
    PublishSnapshot();
}

void QSystem::ReadVorlaneConfig()
{
    ReadP2PLoginModel();
    Settings::ReadProduct(*m_pSettingsIni, ShippedFiles::Folder(), m_stProductSettings);
    Settings::ApplyAesKey(*m_pSettingsIni);
}

void QSystem::ReadSystemConfig()
{
    ReadNorConfig();
    ReadFileConfig();
    ReadAlarmConfig();
    ReadACSConfig();
    ReadATTConfig();
}

void QSystem::ReadNorConfig()
{
    tagSystemSetting& s = m_SystemSetting;
    Settings::Read(*m_pSystemConfigIni, {Settings::General(s), Settings::Shortcuts(s), Settings::EventCenter(s),
                                         Settings::GeneralSavedWithFolders(s)});
    Retention::ApplyToPictures(s);
}

void QSystem::ReadFileConfig()
{
    Settings::Read(*m_pSystemConfigIni, {Settings::Folders(m_SystemSetting), Settings::PathCheckFlag(m_SystemSetting)});
}

void QSystem::ReadAlarmConfig()
{
    tagSystemSetting& s = m_SystemSetting;
    Settings::Read(*m_pSystemConfigIni, {Settings::Alarms(s), Settings::AlarmSounds(s, m_stProductSettings)});
    Settings::RenameOldAlarmSounds(s);
}

void QSystem::ReadACSConfig()
{
    Settings::Read(*m_pSystemConfigIni, {Settings::FavouriteSplits(m_SystemSetting)});
}

void QSystem::ReadATTConfig()
{
    Settings::Read(*m_pSystemConfigIni, {Settings::Attendance(m_SystemSetting)});
}

void QSystem::ReadP2PLoginModel()
{
    Settings::Read(*m_pSystemConfigIni, {Settings::P2PTestSwitch(m_SystemSetting)});
}

void QSystem::ReadSceneConfig()
{
    m_vecScene = Settings::ReadScenes(*m_pSceneConfigIni);
}

void QSystem::ReadBackupFileInfo()
{
    MergeBackupFileList(QGetSystemConfDirPath() + "BackupFileConfig.xml", m_mapBackupFileInfo);
}

void QSystem::GetDeviceSupportedInfo(QString& supportedVerList, QString& notSupportedVerList, QString& supportedDev)
{
    Settings::Read(*m_pSettingsIni, {Settings::DeviceSupport(supportedVerList, notSupportedVerList, supportedDev)});
}

void QSystem::CheckP2PServerConfig()
{
    if (m_SystemSetting.m_iP2PTest == 0) {
        Settings::LoadP2PServers(*m_pSettingsIni, ShippedFiles::DefaultsFolder(), m_stProductSettings);
        return;
    }
    m_stProductSettings.m_iServerCount = 1;
    m_stProductSettings.m_vecServerList = {{kP2PTestServer, QString()}};
}

// Writing

void QSystem::Save(UICommonMdl::CIniFile& file, const Settings::Sections& sections)
{
    Settings::Write(file, sections);
    PublishSnapshot();
}

void QSystem::WriteSystemConfig()
{
    WriteNorConfig();
    WriteFileConfig();
}

void QSystem::WriteNorConfig()
{
    Save(*m_pSystemConfigIni, {Settings::General(m_SystemSetting), Settings::Shortcuts(m_SystemSetting)});
    WriteDorvexConfig();
    WriteKivConfig();

    if (g_ModuleManager.pAlarmDataModule)
        g_ModuleManager.pAlarmDataModule->SetNetAbility(0, HostNetAbility(m_SystemSetting.m_iNetAbility));
    Retention::ApplyToPictures(m_SystemSetting);
}

void QSystem::WriteFileConfig()
{
    tagSystemSetting& s = m_SystemSetting;
    Save(*m_pSystemConfigIni, {Settings::Folders(s), Settings::PathCheckFlag(s), Settings::GeneralSavedWithFolders(s)});
}

void QSystem::WriteAlarmConfig()
{
    tagSystemSetting& s = m_SystemSetting;
    Save(*m_pSystemConfigIni, {Settings::Alarms(s), Settings::AlarmSounds(s, m_stProductSettings)});
}

void QSystem::WriteAlarmCenterConfig()
{
    Save(*m_pSystemConfigIni, {Settings::EventCenter(m_SystemSetting)});
}

void QSystem::WriteACSConfig()
{
    Save(*m_pSystemConfigIni, {Settings::FavouriteSplits(m_SystemSetting)});
}

void QSystem::WriteATTConfig()
{
    Save(*m_pSystemConfigIni, {Settings::Attendance(m_SystemSetting)});
}

void QSystem::WriteKivConfig()
{
    tagProductSettings& p = m_stProductSettings;
    Save(*m_pSettingsIni, {Settings::SelectedLanguageAndSkin(p), Settings::Consent(p), Settings::Parking(p)});
}

void QSystem::WriteMaxDepId()
{
    Save(*m_pSettingsIni, {Settings::DepartmentCounter(m_stProductSettings)});
}

void QSystem::WriteVideoScaleInfo(int scale)
{
    m_stProductSettings.m_iVideoScale = scale;
    Save(*m_pSettingsIni, {Settings::LiveView(m_stProductSettings)});
}

void QSystem::CheckAndCorrectKIVConfig()
{
    Settings::Write(*m_pSettingsIni, {Settings::EditionLanguages()});
}

void QSystem::WriteSceneConfig()
{
    Settings::WriteScenes(*m_pSceneConfigIni, m_vecScene);
}

void QSystem::WriteDorvexConfig()
{
    ShippedFiles::InstallRecorderLanguage(ShippedFiles::Folder() + "/SystemFiles/Dorvex", m_strAppPath,
                                          m_stProductSettings.IsChinese());
}

void QSystem::WriteIVSSettingsConfig() {}

void QSystem::InitRoleXmlInfo()
{
    ShippedFiles::InstallRoles();
}

int QSystem::SetProgramStartAsSystemLogin(QString name, QString command, bool enable)
{
    const bool done = enable ? AutostartEntry::Add(name, command) : AutostartEntry::Remove(name);
    return done ? 0 : -1;
}

// Changes in memory

void QSystem::ReSetNorConfig()
{
    Settings::Reset({Settings::General(m_SystemSetting)});
}

void QSystem::ReSetShortCut()
{
    Settings::Reset({Settings::Shortcuts(m_SystemSetting)});
}

void QSystem::ReSetFileConfig()
{
    Settings::Reset({Settings::Folders(m_SystemSetting)});
}

void QSystem::InitDecodeType()
{
    if (m_SystemSetting.m_iDecodeType == tagSystemSetting::kDecodeTypeNotChosen)
        m_SystemSetting.m_iDecodeType = 0;
}

void QSystem::InitDevLinitNum()
{
    m_stProductSettings.m_iDevLimitNum1 = m_stProductSettings.m_iDevLimitNum2 = kHighDeviceLimit;
    m_stProductSettings.m_iDevLimitNum3 = m_stProductSettings.m_iDevLimitNum4 = kLowDeviceLimit;
}

void QSystem::SetEnabledSolutions(const QStringList& solutions)
{
    m_lstEnabledSolution = solutions;
}

void QSystem::ParseAppGeneralFont(const QString& styleSheet)
{
    ApplyStyleSheetFont(styleSheet, m_AppGeneralFont);
}

// Paths

void QSystem::PathNoAdminCheck()
{
    tagSystemSetting& s = m_SystemSetting;
    if (!s.m_bModifyPathTip)
        return;

    const bool capture = NeedModify(s.m_strCapturePath);
    const bool record = NeedModify(s.m_strRecordPath);
    if ((capture || record) && AskToResetFolders(capture, record)) {
        if (capture)
            s.m_strCapturePath = QGetAbsolutePath("Capture");
        if (record)
            s.m_strRecordPath = QGetAbsolutePath("Record");
    }

    s.m_bModifyPathTip = false;
    Save(*m_pSystemConfigIni, {Settings::PathCheckFlag(s)});
}

bool QSystem::NeedModify(const QString& path)
{
    if (path.startsWith('/'))
        return !PathRules::IsWritableFolder(path);
    return PathRules::IsOnSystemDriveOutside(path, QGetValidPathUnderC());
}

QString QSystem::MakeRelativeSoundPath(const QString& path)
{
    return PathRules::RelativeToApplication(path);
}

// Missions

void QSystem::InitThread()
{
    m_pTimerRun = StartTimer(this, &QSystem::OnTimerRun);
    m_pTimerExcuteMission = StartTimer(this, &QSystem::OnTimerExcuteMission);

    // A host that never calls DelInstance must not leave the threads running without an application.
    qAddPostRoutine([] {
        if (QSystem* instance = g_instance)
            instance->UnInitThread();
    });
}

void QSystem::UnInitThread()
{
    m_pTimerRun->ExitTimer();
    m_pScheduler->DropMissions();
    m_pTimerExcuteMission->ExitTimer();
}

void QSystem::OnTimerRun()
{
    m_pScheduler->Tick(Snapshot().system, !m_pAutoExport->IsEmpty());

    // Callers assign the fields without a lock, so only their own thread can copy them safely.
    QMetaObject::invokeMethod(this, &QSystem::PublishSnapshot, Qt::QueuedConnection);
}

void QSystem::OnTimerExcuteMission()
{
    if (const std::optional<TimerMission_e> mission = m_pScheduler->TakeMission())
        RunMission(*mission);
}

void QSystem::RunMission(TimerMission_e mission)
{
    switch (mission) {
    case Mission_SyncDeviceTime:
        return SetDeviceTimeAsLocalPCTime();
    case Mission_ExtractAttendance:
    case Mission_ExtractAccessControl:
    case Mission_ExtractBoth:
        return m_pExtraction->ExtractPunchCardRecord(mission, Snapshot().system, m_pScheduler->Now());
    case Mission_Backup:
        return BackupSystemAndDbFile();
    case Mission_ClearExpiredData:
        return TimingToClear();
    case Mission_AutoExtract:
        return m_pExtraction->AutoExtractAttendanceRecord(m_pAutoExport->TakeAll(), Snapshot().system,
                                                          m_pScheduler->Now());
    }
}

void QSystem::SetDeviceTimeAsLocalPCTime() const
{
    DeviceTimeSync::SetOnlineDevices([this] { return m_pScheduler->Now(); });
}

void QSystem::GetDevLoginInfo(qint64 deviceId, JorvSdk::DevLogin_Info& info) const
{
    DeviceTimeSync::FillLoginInfo(deviceId, info);
}

void QSystem::BackupSystemAndDbFile()
{
    QMutexLocker lock(&m_mutexShared);
    const BackupHandler backUp = m_backupHandler;
    const QString folder = m_snapshot.system.m_strBackupPath;
    lock.unlock();

    const QString archive = folder + "/Data" + m_pScheduler->Now().toString("yyyy-MM-dd") + ".yrdata";
    const bool done = backUp && !folder.isEmpty() && QDir().mkpath(folder) && backUp(archive) == 0;
    if (!done)
        KALP_LOG(Error, "The timed backup to %s failed.", qUtf8Printable(archive));

    const auto notify = [done] {
        const QString text = done ? tr("Data backup succeeded.") : tr("Data backup failed.");
        g_ModuleManager.AddNotification(tr("Tip"), text, NotificationType::Text);
    };
    QMetaObject::invokeMethod(this, notify, Qt::QueuedConnection);
}

void QSystem::TimingToClear()
{
    Retention::ClearExpiredData(Snapshot().system, m_pScheduler->Now());
}

void QSystem::AddAutoExportList(qint64 deviceId)
{
    const tagSystemSetting settings = Snapshot().system;
    if (settings.m_bAttAutoExtract)
        m_pAutoExport->Add(deviceId, m_pScheduler->Now().toSecsSinceEpoch(), settings.m_iAttAutoExtractTime);
}

void QSystem::FreeExtractRecord()
{
    m_pExtraction->FreeExtractor();
}

void QSystem::SetBackupHandler(BackupHandler handler)
{
    const QMutexLocker lock(&m_mutexShared);
    m_backupHandler = std::move(handler);
}

void QSystem::SetRecordExtractorFactory(Ambrel::RecordExtractorFactory factory)
{
    m_pExtraction->SetFactory(std::move(factory));
}

void QSystem::SetSchedulerClock(Clock clock)
{
    m_pScheduler->SetClock(std::move(clock));
}
