#pragma once

#include <QString>
#include <QStringList>

#include <array>

/// The values of "SystemConfig.ini". Each field is named after its key, misspellings included; the defaults are in the
/// tables of private/SystemSections.cpp.
struct tagSystemSetting
{
    /// The m_iInitialPage with which the client starts on the windows of its last run.
    static constexpr int kInitialPageLastWindows = 4;
    static constexpr int kShortKeyCount = 11;
    static constexpr int kAlarmSoundCount = 124;
    static constexpr int kDecodeTypeNotChosen = -1;

    /// Values of m_iBackupPeriod and m_iAttTimeExtractPeriod. Extraction takes all but kDaily as weekly.
    static constexpr int kDaily = 0;
    static constexpr int kWeekly = 1;
    static constexpr int kMonthly = 2;

    /// Positions in the split tool bar's list of layouts.
    using FavouriteSplits = std::array<int, 3>;

    FavouriteSplits GetFavouriteSplits() const { return {m_iLikeSplite1, m_iLikeSplite2, m_iLikeSplite3}; }

    void SetFavouriteSplits(const FavouriteSplits& splits)
    {
        m_iLikeSplite1 = splits[0];
        m_iLikeSplite2 = splits[1];
        m_iLikeSplite3 = splits[2];
    }

    // [NormalConfig]
    int m_iPrepointCount = 0;
    int m_iNetAbility = 0;
    int m_iDeviceTreeTypeCopy = 0; ///< The tree type as it was loaded.
    int m_iDeviceTreeType = 0;
    int m_iLogHoldTime = 0; ///< Days that alarm log records are kept.
    bool m_bIsAutoReg = false;
    bool m_bIsResumePre = false;
    bool m_bIsOpenChannelNumberSetting = false;
    bool m_bIsAutoLoginKIV = false;
    bool m_bIsAutoCheckTime = false; ///< Set the devices' clocks every day...
    QString m_strAutoCheckTime;      ///< ...at this "hh:mm:ss".
    bool m_bIsShortTime = false;
    bool m_bUsingTTS = false;
    int m_iInstantReplayTime = 0; ///< Seconds.
    int m_iSnapShotNum = 0;
    int m_iSnapShotInterval = 0;
    int m_iCaptureFormat = 0;
    bool m_bVideoWallAssist = false;
    int m_iMaxRecordTime = 0;
    int m_iMaxDownloadNum = 0;
    int m_iDefaultRealWnd = 0;         ///< Windows of a new live grid.
    int m_iExchangeExtraStreamNum = 0; ///< Window count from which cells take the extra stream.
    QString m_strProductName;
    int m_iCaptureShowWnd = 0;
    int m_iFullWndScale = 0;
    int m_iStartDorvex = 0; ///< Start the companion recorder.
    int m_iAutoLoginDevices = 0;
    int m_iIvsFaceHomepageInterval = 0;
    int m_iIvsFaceQueryInterval = 0; ///< Seconds.
    int m_iIvsFaceQuerySimilarity = 0;
    std::array<QString, kShortKeyCount> m_strShortKey;
    bool m_bOpenDebugLog = false;
    QString m_strDefaultDevUserName;
    QString m_strDefaultDevPassWord; ///< Plain here, enciphered in the file.
    bool m_bIsManualDefineChnlNum = false;
    int m_iQueryRecordInterval = 0;
    int m_iMaxMonitorTaskNum = 0;
    int m_iInitialPage = 0;
    int m_iMaximumBehavior = 0;
    bool m_bShowFloatingWindow = false;
    int m_iDefaultVideoScale = 0; ///< 1: a new picture fills its cell.
    bool m_bAutoFillUserAndKey = false;
    bool m_bRecordSaveDevSelection = false;
    bool m_bFirstInstalled = false; ///< True until the section has been written and loaded again.
    int m_iQueryPictureShowNum = 0;
    int m_iUseD3D = 0;
    int m_iAudioEnhanceLevel = 0;
    int m_iDefaultStreamType = 0; ///< 0: the window count chooses between main and extra stream.
    int m_iDecodeType = 0;
    int m_iLoginFailedNum = 0;
    qint64 m_i64LoginFailedTime = 0;
    bool m_bIsShowIVSRule = false;
    bool m_bAgeValid = false;
    bool m_bSexValid = false;
    bool m_bExpressValid = false;
    bool m_bGlassValid = false;
    bool m_bMaskValid = false;
    bool m_bBeardValid = false;
    QString m_strDateFormat;
    int m_iTimeFormat = 0;
    int m_iDataSaveTime = 0; ///< Days. Negative, as a stored text that is no number loads: delete nothing.
    int m_iPicSaveTime = 0;  ///< Likewise.
    bool m_bTimingClear = false;
    bool m_bAutoBackup = false;
    QString m_strBackupPath;
    int m_iBackupPeriod = 0;
    int m_iBackupWeek = 0;   ///< 0 Sunday to 6 Saturday.
    QString m_strBackupDay;  ///< Day of the month.
    QString m_strBackupTime; ///< "hh:mm:ss"
    bool m_bAttTimeExtract = false;
    bool m_bACSTimeExtract = false;
    bool m_bACSExtractPic = false;
    int m_iAttTimeExtractPeriod = 0;
    int m_iAttTimeExtractWeek = 0;       ///< 0 Sunday to 6 Saturday.
    QStringList m_lstAttTimeExtractTime; ///< "hh:mm" each; a weekly extraction uses the first.
    bool m_bAttAutoExtract = false;
    int m_iAttAutoExtractTime = 0; ///< Least seconds between two automatic extractions of one device.
    bool m_bAutoStart = false;
    int m_iCarSpeedSnapshotMode = 0;
    int m_iOverSpeedCarToBlocklist = 0;
    int m_iEventCenterRealPlaySplit = 0;
    QString m_strSmbStr;
    int m_iP2PTest = 0; ///< Not 0: the test server replaces the P2P server list.

    // [FileConfig]
    QString m_strCapturePath;
    QString m_strAccessCapPath;
    QString m_strRecordPath;
    QString m_strFacePath;
    QString m_strHumanTraitPath;
    QString m_strVehicleTraitPath;
    QString m_strFaceGatherPath;
    QString m_strIvsPath;
    QString m_strConfigPath;
    bool m_bModifyPathTip = false; ///< QSystem::PathNoAdminCheck has yet to run.

    // [AlarmConfig]
    bool m_bOpenSound = false;
    bool m_bLoop = false;
    bool m_bEmapFlash = false;
    bool m_bGlobalSoundConfig = false; ///< Every alarm plays the global sound, not that of its slot.
    int m_iLinkVideoStreamType = 0;
    QString m_strGlobalSoundPath;
    std::array<QString, kAlarmSoundCount> m_strAlarmSound; ///< By sound slot; 52 to 57 stay empty.
    bool m_bSMTPSwitch = false;
    QString m_strSMTPServer;
    int m_iSMTPPort = 0;
    QString m_strSMTPUser;
    QString m_strSMTPPassword; ///< Plain here, enciphered in the file.
    QString m_strSMTPSender;
    QStringList m_lstSMTPReceiver; ///< May hold empty entries.
    int m_iSMTPEncryptStyle = 0;
    int m_iEmailSendInterval = 0; ///< Seconds.

    // [ACSConfig]
    int m_iLikeSplite1 = 0;
    int m_iLikeSplite2 = 0;
    int m_iLikeSplite3 = 0;
    /// The family code in the model text of standalone access units; empty matches no device.
    QString m_strStandaloneModelCode;

    // [ATTConfig]
    int m_iRound = 0;
    int m_iOverLevel1 = 0;
    int m_iOverLevel2 = 0;
    int m_iOverLevel3 = 0;
    int m_iOverLevelRatio1 = 0;
    int m_iOverLevelRatio2 = 0;
    int m_iOverLevelRatio3 = 0;
    int m_iWeekendOverType = 0;
};
