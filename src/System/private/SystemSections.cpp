#include "System/private/SystemSections.h"

#include "Common/Edition.h"
#include "Common/Paths.h"

namespace Settings {
namespace {

constexpr char kNormalConfig[] = "NormalConfig";
constexpr char kFileConfig[] = "FileConfig";

QString Inside(const QString& folder, const char* name)
{
    return QGetAbsolutePath(QString(), folder) + '/' + QLatin1String(name);
}

} // namespace

Section General(tagSystemSetting& s)
{
    return {kNormalConfig,
            {
                {"PrepointCount", &s.m_iPrepointCount, 128, kRead},
                {"NetAbility", &s.m_iNetAbility, 5, kAll},
                {"DeviceTreeType", &s.m_iDeviceTreeTypeCopy, 0, kRead},
                {"DeviceTreeType", &s.m_iDeviceTreeType, 0, kAll},
                {"MaxRecordTime", &s.m_iMaxRecordTime, 1800, kAll},
                {"MaxDownloadNum", &s.m_iMaxDownloadNum, 10, kAll},
                {"LogHoldTime", &s.m_iLogHoldTime, 30, kAll},
                {"IsAutoReg", &s.m_bIsAutoReg, false, kAll},
                {"IsShowIVSRule", &s.m_bIsShowIVSRule, true, kAll},
                {"AgeValid", &s.m_bAgeValid, true},
                {"SexValid", &s.m_bSexValid, true},
                {"ExpressValid", &s.m_bExpressValid, true},
                {"GlassValid", &s.m_bGlassValid, true},
                {"MaskValid", &s.m_bMaskValid, true},
                {"BeardValid", &s.m_bBeardValid, true},
                {"IsOpenChannelNumberSetting", &s.m_bIsOpenChannelNumberSetting, false, kAll},
                {"IsAutoLoginKIV", &s.m_bIsAutoLoginKIV, false, kAll},
                {"IsAutoCheckTime", &s.m_bIsAutoCheckTime, false, kAll},
                {"AutoCheckTime", &s.m_strAutoCheckTime, "08:00:00", kAll},
                {"IsShortTime", &s.m_bIsShortTime, false, kAll},
                {"InstantReplayTime", &s.m_iInstantReplayTime, 300, kAll},
                {"SnapShotNum", &s.m_iSnapShotNum, 3, kAll},
                {"SnapShotInterval", &s.m_iSnapShotInterval, 2, kAll},
                {"CaptureFormat", &s.m_iCaptureFormat, 1, kRead},
                {"DefaultRealWnd", &s.m_iDefaultRealWnd, 4, kAll},
                {"ExchangeExtraStreamNum", &s.m_iExchangeExtraStreamNum, 5, kAll},
                {"ProductName", &s.m_strProductName, EDITION_NAME, kAll},
                {"CaptureShowWnd", &s.m_iCaptureShowWnd, 1, kAll},
                {"FullWndScale", &s.m_iFullWndScale, 1, kAll},
                {"StartDorvex", &s.m_iStartDorvex, 1, kAll},
                {"AutoLoginDevices", &s.m_iAutoLoginDevices, 1, kAll},
                {"VideoWallAssist", &s.m_bVideoWallAssist, true, kRead},
                {"IvsFaceHomepageInterval", &s.m_iIvsFaceHomepageInterval, 30, kRead},
                {"IvsFaceQueryInterval", &s.m_iIvsFaceQueryInterval, 604800, kRead},
                {"IvsFaceQuerySimilarity", &s.m_iIvsFaceQuerySimilarity, 70, kRead},
                {"OpenDebugLog", &s.m_bOpenDebugLog, false, kRead},
                {"DefaultDevUserName", &s.m_strDefaultDevUserName},
                {"DefaultDevPassWord", Secret{&s.m_strDefaultDevPassWord}},
                {"Encryption", Constant{}, "2.00.1", kWrite},
                {"QueryRecordInterval", &s.m_iQueryRecordInterval, 1},
                {"MaxMonitorTaskNum", &s.m_iMaxMonitorTaskNum, 50},
                {"InitialPage", &s.m_iInitialPage, 0, kAll},
                {"MaximumBehavior", &s.m_iMaximumBehavior, 0, kAll},
                {"ShowFloatingWindow", &s.m_bShowFloatingWindow, false, kAll},
                {"DefaultVideoScale", &s.m_iDefaultVideoScale, 0, kAll},
                {"AutoFillUserAndKey", &s.m_bAutoFillUserAndKey, false, kAll},
                {"RecordSaveDevSelection", NumericFlag{&s.m_bRecordSaveDevSelection}, false, kAll},
                {"FirstInstalled", NumericFlag{&s.m_bFirstInstalled}, true, kRead},
                {"FirstInstalled", Constant{}, 0, kWrite},
                {"QueryPictureShowNum", &s.m_iQueryPictureShowNum, 2000, kRead},
                {"UseD3D", &s.m_iUseD3D, 0, kRead},
                {"DefaultStreamType", &s.m_iDefaultStreamType, 0, kAll},
                {"DecodeType", &s.m_iDecodeType, tagSystemSetting::kDecodeTypeNotChosen, kAll, 0},
                {"AudioEnhanceLevel", &s.m_iAudioEnhanceLevel, -1, kAll},
                {"LoginFailedNum", &s.m_iLoginFailedNum, 0},
                {"LoginFailedTime", &s.m_i64LoginFailedTime, 0},
                {"DateFormat", &s.m_strDateFormat, "yyyy/MM/dd", kAll},
                {"TimeFormat", &s.m_iTimeFormat, 0, kAll},
                {"AutoBackup", &s.m_bAutoBackup, false, kAll},
                {"BackupPath", Folder{&s.m_strBackupPath}, Inside(QGetUserDataDirPath(), "Backup"), kAll},
                {"BackupPeriod", &s.m_iBackupPeriod, tagSystemSetting::kDaily, kAll},
                {"BackupWeek", &s.m_iBackupWeek, 0, kAll},
                {"BackupDay", &s.m_strBackupDay, "1", kAll},
                {"BackupTime", &s.m_strBackupTime, "08:00:00", kAll},
                {"DataSaveTime", Days{&s.m_iDataSaveTime}, 62, kAll},
                {"PicSaveTime", Days{&s.m_iPicSaveTime}, 62, kAll},
                {"TimingClear", &s.m_bTimingClear, true, kAll},
                {"ACSTimeExtract", &s.m_bACSTimeExtract, false, kAll, true},
                {"ACSExtractPic", &s.m_bACSExtractPic, false, kAll},
                {"AttTimeExtract", &s.m_bAttTimeExtract, false, kAll},
                {"AttTimeExtractPeriod", &s.m_iAttTimeExtractPeriod, tagSystemSetting::kDaily, kAll},
                {"AttTimeExtractWeek", &s.m_iAttTimeExtractWeek, 0, kAll},
                {"AttTimeExtractTime", &s.m_lstAttTimeExtractTime, "08:00", kAll},
                {"AttAutoExtract", &s.m_bAttAutoExtract, false, kAll},
                {"AttAutoExtractTime", &s.m_iAttAutoExtractTime, 1800, kRead | kReset},
                {"AutoStart", &s.m_bAutoStart, true, kAll},
                // Stored, but off at every start.
                {"IsManualDefineChnlNum", &s.m_bIsManualDefineChnlNum, false, kWrite | kReset},
                {"IsResumePre", &s.m_bIsResumePre, false, kWrite | kReset},
                {"UsingTTS", &s.m_bUsingTTS, false, kWrite | kReset},
            }};
}

Section Shortcuts(tagSystemSetting& s)
{
    static constexpr std::array<const char*, tagSystemSetting::kShortKeyCount> kDefaults = {
        "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "Ctrl+R"};

    Section section{kNormalConfig, {}};
    for (int i = 0; i < tagSystemSetting::kShortKeyCount; ++i)
        section.rows.push_back({NumberedKey("ShortKey_ItemKey", i + 1), &s.m_strShortKey[i], kDefaults[i], kAll});
    return section;
}

Section EventCenter(tagSystemSetting& s)
{
    return {kNormalConfig, {{"EventCenterRealPlaySplit", &s.m_iEventCenterRealPlaySplit, 4}}};
}

Section P2PTestSwitch(tagSystemSetting& s)
{
    return {kNormalConfig, {{"P2PTest", &s.m_iP2PTest, 0, kRead}}};
}

Section Folders(tagSystemSetting& s)
{
    const QString pictures = QGetPictureDirPath();
    return {kFileConfig,
            {
                {"CapturePath", Folder{&s.m_strCapturePath}, Inside(pictures, "Capture"), kAll},
                {"AccessCapPath", Folder{&s.m_strAccessCapPath}, Inside(pictures, "AccessCapture"), kAll},
                {"RecordPath", Folder{&s.m_strRecordPath}, Inside(QGetUserDataDirPath(), "Record"), kAll},
                {"FacePath", Folder{&s.m_strFacePath}, Inside(pictures, "FacePictures"), kAll},
                {"HumanTraitPath", Folder{&s.m_strHumanTraitPath}, Inside(pictures, "HumanTraitPictures"), kAll},
                {"VehicleTraitPath", Folder{&s.m_strVehicleTraitPath}, Inside(pictures, "VehicleTraitPictures"), kAll},
                {"FaceGatherPath", Folder{&s.m_strFaceGatherPath}, Inside(pictures, "FaceGather"), kAll},
                {"IvsPath", Folder{&s.m_strIvsPath}, Inside(pictures, "IvsPic"), kWrite | kReset},
                {"ConfigPath", Folder{&s.m_strConfigPath}, QGetAbsolutePath(QGetUserConfDirPath()), kWrite | kReset},
            }};
}

Section PathCheckFlag(tagSystemSetting& s)
{
    return {kFileConfig, {{"ModifyPathTip", &s.m_bModifyPathTip, true}}};
}

Section GeneralSavedWithFolders(tagSystemSetting& s)
{
    return {kNormalConfig,
            {
                {"CarSpeedSnapshotMode", &s.m_iCarSpeedSnapshotMode, 1},
                {"OverSpeedCarToBlocklist", &s.m_iOverSpeedCarToBlocklist, 0},
                {"SmbStr", &s.m_strSmbStr},
            }};
}

Section Alarms(tagSystemSetting& s)
{
    return {kAlarmConfig,
            {
                {"LinkVideoStreamType", &s.m_iLinkVideoStreamType, 1},
                {"OpenSound", &s.m_bOpenSound, true},
                {"Loop", &s.m_bLoop, false},
                {"EmapFlash", &s.m_bEmapFlash, true},
                {"GlobalSoundConfig", &s.m_bGlobalSoundConfig, true},
                {"SMTPSwitch", &s.m_bSMTPSwitch, false},
                {"SMTPServer", &s.m_strSMTPServer},
                {"SMTPPort", &s.m_iSMTPPort, 25},
                {"SMTPUser", &s.m_strSMTPUser},
                {"SMTPPassword", Secret{&s.m_strSMTPPassword}},
                {"SMTPSender", &s.m_strSMTPSender},
                {"SMTPRecieverList", &s.m_lstSMTPReceiver}, // Spelled as existing settings files have it.
                {"SMTPEncryptStyle", &s.m_iSMTPEncryptStyle, 0},
                {"EmailSendInterval", &s.m_iEmailSendInterval, 10},
            }};
}

Section FavouriteSplits(tagSystemSetting& s)
{
    return {"ACSConfig",
            {
                {"LikeSplite1", &s.m_iLikeSplite1, 1},
                {"LikeSplite2", &s.m_iLikeSplite2, 4},
                {"LikeSplite3", &s.m_iLikeSplite3, 5},
                {"StandaloneModelCode", &s.m_strStandaloneModelCode},
            }};
}

Section Attendance(tagSystemSetting& s)
{
    return {"ATTConfig",
            {
                {"Round", &s.m_iRound, 0},
                {"OverLevel1", &s.m_iOverLevel1, 1},
                {"OverLevel2", &s.m_iOverLevel2, 1},
                {"OverLevel3", &s.m_iOverLevel3, 1},
                {"OverLevelRatio1", &s.m_iOverLevelRatio1, 1},
                {"OverLevelRatio2", &s.m_iOverLevelRatio2, 1},
                {"OverLevelRatio3", &s.m_iOverLevelRatio3, 1},
                {"WeekendOverType", &s.m_iWeekendOverType, 0},
            }};
}

} // namespace Settings
