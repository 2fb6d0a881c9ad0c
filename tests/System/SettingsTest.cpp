#include "Common/Edition.h"
#include "Encryption/Aes.h"
#include "Encryption/EncCommonAPI.h"
#include "ResourceManager/ResourceManager.h"
#include "SystemFixture.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOLogic/IAlarmDataModule.h"
#include "support/Prompts.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr char kConfig[] = "SystemConfig.ini";
constexpr char kProduct[] = "Settings.ini";

class SettingsTest : public SystemFixture
{
protected:
    static QString Stored(const char* file, const char* section, const char* key)
    {
        return UICommonMdl::CIniFile(UserFile(file)).ReadValue(section, key, "<absent>").toString();
    }

    static QString Shipped(const QString& name) { return QCoreApplication::applicationDirPath() + '/' + name; }
};

TEST_F(SettingsTest, FirstStartHasDefaultsAndTheShippedFiles)
{
    EXPECT_TRUE(Values().m_bFirstInstalled);
    EXPECT_EQ(Values().m_strBackupPath, QGetUserDataDirPath() + "Backup");
    EXPECT_EQ(Values().m_strCapturePath, QGetPictureDirPath() + "Capture");
    EXPECT_EQ(Values().m_lstAttTimeExtractTime, QStringList{"08:00"});
    EXPECT_EQ(Values().m_lstSMTPReceiver, QStringList{""});
    EXPECT_EQ(Product().m_iPlanState, -1);
    EXPECT_EQ(Product().m_strStyleSheetFile, ":/Ambrel/General/General_Skin_en_white.css");
    EXPECT_EQ(Product().m_strLicenseAgreementFile, Shipped("Ambrel_License Agreement_Eng.html"));
    EXPECT_TRUE(Product().m_vecServerList.isEmpty());
    EXPECT_TRUE(ReadFile(Values().m_strGlobalSoundPath).startsWith("RIFF"));
    EXPECT_TRUE(m_host.Devices().DeviceSupport());
    EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());

    RestartWith("role.xml", "edited");
    EXPECT_TRUE(ReadFile(UserFile("role.xml")).contains("<Roles>"));
}

TEST_F(SettingsTest, EveryGroupSurvivesARestartBesideForeignSections)
{
    RestartWith(kConfig, "[DefaultAlarm]\nOpenList=7\n[NormalConfig]\nPrepointCount=300\n");
    const QStringList times = {"08:00", "", "12:30"};
    const QStringList receivers = {"a@example.org", "b@example.org"};
    Values().m_strProductName = "Süd; \"Tor\"";
    Values().m_i64LoginFailedTime = 1LL << 40;
    Values().m_strShortKey[10] = "Ctrl+,";
    Values().m_lstAttTimeExtractTime = times;
    Values().m_strCapturePath = R"(D:\Pictures\Capture)";
    Values().m_strIvsPath = "/elsewhere";
    Values().m_strSmbStr = "//nas/share";
    Values().m_bUsingTTS = true;
    Values().m_bOpenSound = false;
    Values().m_lstSMTPReceiver = receivers;
    Values().m_strAlarmSound[69] = "/sounds/card.wav";
    Values().m_iEventCenterRealPlaySplit = 9;
    Values().m_iLikeSplite3 = 8;
    Values().m_iOverLevelRatio2 = 3;
    Product().m_strSelectedSkin = "DustyBlue";
    Product().m_iPlanState = 1;
    Product().m_iMaxDepId = 41;
    System().WriteSystemConfig();
    System().WriteAlarmConfig();
    System().WriteAlarmCenterConfig();
    System().WriteACSConfig();
    System().WriteATTConfig();
    System().WriteMaxDepId();
    System().WriteVideoScaleInfo(3);
    EXPECT_EQ(Product().m_strSkin, "White");
    EXPECT_EQ(Stored(kConfig, "NormalConfig", "UsingTTS"), "1");

    Restart();
    EXPECT_EQ(Values().m_strProductName, "Süd; \"Tor\"");
    EXPECT_EQ(Values().m_i64LoginFailedTime, 1LL << 40);
    EXPECT_EQ(Values().m_strShortKey[10], "Ctrl+,");
    EXPECT_EQ(Values().m_lstAttTimeExtractTime, times);
    EXPECT_EQ(Values().m_strCapturePath, "D:/Pictures/Capture");
    EXPECT_EQ(Values().m_strIvsPath, QGetPictureDirPath() + "IvsPic");
    EXPECT_EQ(Values().m_strSmbStr, "//nas/share");
    EXPECT_FALSE(Values().m_bUsingTTS);
    EXPECT_FALSE(Values().m_bFirstInstalled);
    EXPECT_FALSE(Values().m_bOpenSound);
    EXPECT_EQ(Values().m_lstSMTPReceiver, receivers);
    EXPECT_EQ(Values().m_strAlarmSound[69], "/sounds/card.wav");
    EXPECT_EQ(Values().m_iEventCenterRealPlaySplit, 9);
    EXPECT_EQ(Values().m_iLikeSplite3, 8);
    EXPECT_EQ(Values().m_iOverLevelRatio2, 3);
    EXPECT_EQ(Values().m_iPrepointCount, 300);
    EXPECT_EQ(Product().m_strSkin, "DustyBlue");
    EXPECT_EQ(Product().m_iPlanState, 1);
    EXPECT_EQ(Product().m_iMaxDepId, 41);
    EXPECT_EQ(Product().m_iVideoScale, 3);
    EXPECT_EQ(Stored(kConfig, "DefaultAlarm", "OpenList"), "7");
}

TEST_F(SettingsTest, PasswordsAreNeverStoredClearAndOutliveLaterWrites)
{
    Values().m_strDefaultDevPassWord = "device-sécret";
    Values().m_strSMTPPassword = "mail-secret";
    for (int start = 0; start < 2; ++start) {
        System().WriteSystemConfig();
        System().WriteAlarmConfig();
        Restart();
    }
    EXPECT_EQ(Values().m_strDefaultDevPassWord, "device-sécret");
    EXPECT_EQ(Values().m_strSMTPPassword, "mail-secret");
    EXPECT_FALSE(ReadFile(UserFile(kConfig)).contains("cret"));
    EXPECT_EQ(Stored(kConfig, "NormalConfig", "Encryption"), "2.00.1");

    QByteArray foreign;
    ASSERT_EQ(EncCommonAPI::FastEnc("theirs", "another installation", foreign), 0);
    RestartWith(kConfig, "[AlarmConfig]\nSMTPPassword=\"" + foreign + "\"\n[NormalConfig]\nDefaultDevPassWord=typed\n");
    EXPECT_EQ(Values().m_strSMTPPassword, "");
    EXPECT_EQ(Values().m_strDefaultDevPassWord, "");
}

TEST_F(SettingsTest, ResetsChangeOnlyTheirOwnFieldsAndOnlyInMemory)
{
    RestartWith(kConfig, "[NormalConfig]\nNetAbility=1\nAgeValid=0\nShortKey_ItemKey9=X\n"
                         "[FileConfig]\nRecordPath=/r\nModifyPathTip=0\n");
    System().ReSetNorConfig();
    EXPECT_EQ(Values().m_iNetAbility, 5);
    EXPECT_EQ(Values().m_iDecodeType, 0);
    EXPECT_TRUE(Values().m_bACSTimeExtract);
    EXPECT_FALSE(Values().m_bAgeValid);
    EXPECT_EQ(Values().m_strShortKey[8], "X");
    EXPECT_EQ(Values().m_strRecordPath, "/r");

    System().ReSetShortCut();
    System().ReSetFileConfig();
    EXPECT_EQ(Values().m_strShortKey[8], "F10");
    EXPECT_EQ(Values().m_strRecordPath, QGetUserDataDirPath() + "Record");
    EXPECT_FALSE(Values().m_bModifyPathTip);
    EXPECT_EQ(Stored(kConfig, "NormalConfig", "NetAbility"), "1");
}

TEST_F(SettingsTest, HostModulesAreToldWhatConcernsThem)
{
    struct Network : ULVOLogic::IAlarmDataModule
    {
        int SetNetAbility(int, int newLevel) override { return level = newLevel, 0; }
        void SetAlarmLogDatabase(sqlite3*) override {}
        void SetExpireTime(int64_t) override {}
        int DeleteExpiredRecords() override { return 0; }
        int level = -1;
    } network;
    m_host.Modules().pAlarmDataModule = &network;

    RestartWith(kProduct, "[SpecialSetting]\nSupportedDev=True\n");
    EXPECT_FALSE(m_host.Devices().DeviceSupport());

    Values().m_iPicSaveTime = 7;
    for (const auto& [level, handedOn] : {std::pair{1, 1}, {4, 2}, {5, 3}}) {
        Values().m_iNetAbility = level;
        System().WriteNorConfig();
        EXPECT_EQ(network.level, handedOn);
    }
    EXPECT_TRUE(ResourceManager::CResourceManager::GetDataClearConf().enabled);
    EXPECT_EQ(ResourceManager::CResourceManager::GetDataClearConf().keepDays, 7);
}

TEST_F(SettingsTest, SoundsFollowTheLanguageAndOldFileNamesAreReplaced)
{
    WriteFile(UserFile(kProduct), "[Language]\nLanguageCode1=zh_cn\n");
    RestartWith(kConfig,
                "[AlarmConfig]\nAudioAbnomal=audio abnormal.wav\nCrossLine=/s/line crossing and intrusion.wav\n"
                "WanderDetection=/s/Wander detection.wav\nFaceRecognition=/s/default.wav\nNoDisk=" +
                    Shipped("own/disk.wav").toUtf8());
    const std::pair<int, QString> expected[] = {
        {0, QGetSoundDirPath() + "zh_cn/video lost.wav"},
        {2, QGetSoundDirPath() + "zh_cn/motion detection.wav"},
        {3, "audio exception.wav"},
        {12, "/s/line crossing.wav"},
        {32, "/s/Wander detection.wav"},
        {20, "/s/target recognition.wav"},
        {93, "/s/default.wav"},
        {41, "./own/disk.wav"},
        {52, ""},
    };
    for (const auto& [slot, path] : expected)
        EXPECT_EQ(Values().m_strAlarmSound[slot], path) << slot;
    EXPECT_EQ(Product().m_strUserPrivacyFile, Shipped("VorlanePlus_Privacy Policy_Chn.html"));

    System().WriteAlarmConfig();
    EXPECT_EQ(Stored(kConfig, "AlarmConfig", "FaceRecognition"), "/s/default.wav");
}

TEST_F(SettingsTest, ScenesAreSortedAndRemovedOnesComeBack)
{
    RestartWith("SceneConfig.ini",
                "[B]\nPosition=2\nSolution=Door, Video\nSelected=true\n[A]\nPosition=0\n[C]\nCustom=1\n");
    System().m_vecScene.removeFirst();
    System().m_vecScene.append({"Night", {"Video", "Alarm"}, false, true, 1});
    System().WriteSceneConfig();
    Restart();

    QStringList scenes;
    for (const tagSceneInfo& s : System().m_vecScene)
        scenes << QString("%1:%2:%3%4").arg(s.m_strName, s.m_lstSolution.join('+')).arg(s.m_bSelected).arg(s.m_bCustom);
    EXPECT_EQ(scenes.join(' '), "C::01 A::00 Night:Video+Alarm:01 B:Door+Video:10");
}

TEST_F(SettingsTest, ReloadCorrectsTheLanguageTableOfAReplacedFile)
{
    WriteFile(UserFile(kProduct), "[Language]\nCurrentLanguage=7\nLanguageCount=9\nHelpFile7=mine\nReleaseNote=n.txt\n"
                                  "Skin=DustyBlue\n");
    System().LoadConfing();
    EXPECT_EQ(Product().m_vecLanguageNames, (QVector<QString>{"English", "Español", "Français"}));
    EXPECT_EQ(Product().m_strLanguageCode, "th");
    EXPECT_EQ(Product().m_strHelpFile, Shipped("General_User's Manual_th.pdf"));
    EXPECT_EQ(Product().m_strReleaseNote, Shipped("n.txt"));
    EXPECT_EQ(Product().m_strStyleSheetFile, ":/Ambrel/General/General_Skin_en.css");
    EXPECT_EQ(Stored(kProduct, "Language", "UserPrivacyFile2"), "Ambrel_Privacy Policy_Es.html");
}

TEST_F(SettingsTest, P2PServersComeFromTheUserTheDefaultsOrTheTestSwitch)
{
    using Servers = QVector<QPair<QString, QString>>;
    WriteFile(UserFile(kProduct), "[NewServerSetting]\nServerCount=-1\n");
    System().LoadConfing();
    EXPECT_EQ(Product().m_vecServerList, (Servers{{kEditionP2PServer, ""}}));
    EXPECT_EQ(Stored(kProduct, "NewServerSetting", "P2PServer1"), kEditionP2PServer);

    WriteFile(UserFile(kProduct), "[NewServerSetting]\nServerCount=2\nP2PServer1=a\nIPServer1=b\nIPServer2=c\n");
    WriteFile(UserFile(kConfig), "[NormalConfig]\nP2PTest=1\n");
    System().LoadConfing();
    EXPECT_EQ(Product().m_vecServerList, (Servers{{"a", "b"}, {"", "c"}}));

    System().LoadConfing();
    EXPECT_EQ(Product().m_vecServerList, (Servers{{kP2PTestServer, ""}}));
    EXPECT_EQ(Product().m_iServerCount, 1);
}

TEST_F(SettingsTest, BuiltInSecretsCanBeReplaced)
{
    const auto enciphered = [] {
        QByteArray cipher;
        Ambrel::AES_Encrypt("text", cipher);
        return cipher;
    };
    const QByteArray withBuiltInKey = enciphered();

    RestartWith(kProduct, "[Security]\nArchivePassword=ours\nAesKey=" + QByteArray(32, 'k'));
    EXPECT_EQ(Product().m_strArchivePassword, "ours");
    EXPECT_NE(enciphered(), withBuiltInKey);

    RestartWith(kProduct, "[Security]\nAesKey=short\n");
    EXPECT_EQ(enciphered(), withBuiltInKey);
}

TEST_F(SettingsTest, BackupGroupsSurviveADamagedList)
{
    const QString path = QGetSystemConfDirPath() + "BackupFileConfig.xml";
    WriteFile(path, R"(<R><G><f name="early"/></G><G><f path="p/" name="a"/><f name="b"/></G></R>)");
    System().ReadBackupFileInfo();
    WriteFile(path, "<R><G>");
    System().ReadBackupFileInfo();

    const QList<tagFileInfo> files = System().m_mapBackupFileInfo.value("G");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].path + files[0].name + files[1].path + files[1].name, "p/ab");
}

TEST_F(SettingsTest, FontComesFromTheFirstWidgetRule)
{
    const QString family = System().m_AppGeneralFont.family();
    System().ParseAppGeneralFont(R"(QLabel{font-size:9px} QWidget {font-size: 14px; font-family:Bare}
                                    QWidget{font-family:"Late"})");
    EXPECT_EQ(System().m_AppGeneralFont.pixelSize(), 14);
    EXPECT_EQ(System().m_AppGeneralFont.family(), family);

    System().ParseAppGeneralFont(R"(QWidget{font-family: "Serif")");
    EXPECT_EQ(System().m_AppGeneralFont.pixelSize(), 14);
    EXPECT_EQ(System().m_AppGeneralFont.family(), "Serif");
}

TEST_F(SettingsTest, UnwritableFolderIsOfferedForResetOnce)
{
    WriteFile(TempPath("file"), "x");
    EXPECT_FALSE(QSystem::NeedModify("D:/Capture"));
    EXPECT_TRUE(QSystem::NeedModify("c:/Capture"));
    const QString record = Values().m_strRecordPath;
    Values().m_strCapturePath = TempPath("file/Capture");

    MessageBoxAnswerer user;
    System().PathNoAdminCheck();
    EXPECT_EQ(Values().m_strCapturePath, QgetConfBasePath() + "Capture");
    EXPECT_EQ(Values().m_strRecordPath, record);

    Restart();
    Values().m_strCapturePath = TempPath("file/Capture");
    System().PathNoAdminCheck();
    ASSERT_EQ(user.texts.size(), 1);
    EXPECT_TRUE(user.texts[0].startsWith("Current capture path may not"));
}

TEST_F(SettingsTest, StartUpEntryEscapesItsCommandAndReportsFailure)
{
    const QString folder = QDir::homePath() + "/.config/autostart/";
    EXPECT_EQ(System().SetProgramStartAsSystemLogin("Client", "", false), 0);
    ASSERT_EQ(System().SetProgramStartAsSystemLogin("Client", "\"/opt/my app/$run\" 50% \"a\nExec=b\"", true), 0);
    EXPECT_TRUE(ReadFile(folder + "Client.desktop")
                    .endsWith(R"(Exec="/opt/my app/\\$run" "50%%" "a\nExec=b")"
                              "\n"));
    EXPECT_EQ(System().SetProgramStartAsSystemLogin("Client", "", false), 0);
    EXPECT_FALSE(QFile::exists(folder + "Client.desktop"));

    ASSERT_TRUE(QDir().mkpath(folder + "Blocked.desktop"));
    EXPECT_EQ(System().SetProgramStartAsSystemLogin("Blocked", "/bin/true", true), -1);
    EXPECT_EQ(System().SetProgramStartAsSystemLogin("../Outside", "/bin/true", true), -1);
}

} // namespace
