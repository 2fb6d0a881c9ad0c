#include "System/private/ProductSections.h"

#include "Common/Edition.h"
#include "Encryption/Aes.h"
#include "UICommonMdl/IniFile.h"
#include "kalp/Log.h"

#include <algorithm>

namespace Settings {
namespace {

constexpr char kFunction[] = "Function";
constexpr char kSecurity[] = "Security";

// All installations start with this one, so that they can read each other's archives.
constexpr char kDefaultArchivePassword[] = "qmk19871436";

Sections Switches(tagProductSettings& p)
{
    return {
        {kFunction,
         {
             {"AutoStreamType", &p.m_iAutoStreamType, 0, kRead},
             {"AutoSwitch", &p.m_iAutoSwitch, 0, kRead},
             {"ShowIVSBtn", &p.m_iShowIVSBtn, 0, kRead},
         }},
        {"VersionControl", {{"Abroad", &p.m_bAbroad, true, kRead}, {"AC", &p.m_bAC, true, kRead}}},
        {"DevconfigLog", {{"EnableDevconfigLog", &p.m_bEnableDevconfigLog, false, kRead}}},
        {kSecurity, {{"ArchivePassword", &p.m_strArchivePassword, kDefaultArchivePassword, kRead}}},
    };
}

QString LanguageText(UICommonMdl::CIniFile& file, const QString& key, const QString& fallback = {})
{
    return file.ReadValue(kLanguage, key, fallback).toString();
}

void ReadLanguage(UICommonMdl::CIniFile& file, tagProductSettings& p)
{
    p.m_iLanguageCount = file.ReadValue(kLanguage, "LanguageCount", 0).toInt();
    p.m_vecLanguageNames.clear();
    for (int entry = 1; entry <= std::min(p.m_iLanguageCount, kMaxListLength); ++entry)
        p.m_vecLanguageNames.append(LanguageText(file, NumberedKey("LanguageName", entry)));

    p.m_strLanguageCode = LanguageText(file, NumberedKey("LanguageCode", p.m_iCurrentLanguage));

    const QString styleKey = NumberedKey("StyleSheetFile", p.m_iCurrentLanguage) + p.m_strSkin;
    p.m_strStyleSheetFile =
        QString(":/%1/General/%2").arg(EDITION_NAME, LanguageText(file, styleKey, kWhiteStyleSheet));
}

void ReadDocuments(UICommonMdl::CIniFile& file, const QString& folder, tagProductSettings& p)
{
    const auto key = [&p](const char* name) { return NumberedKey(name, p.m_iCurrentLanguage); };
    const auto page = [&p](const QString& pattern) {
        return p.IsChinese() ? pattern.arg("VorlanePlus", "Chn") : pattern.arg(EDITION_NAME, "Eng");
    };

    const struct
    {
        QString key;
        QString* field;
        QString fallback = {};
    } documents[] = {
        {key("HelpFile"), &p.m_strHelpFile},
        {key("AttInstruct"), &p.m_strAttInstruct},
        {key("AttIntruduction"), &p.m_strAttIntruduction},
        {key("AcsInstruct"), &p.m_strAcsInstruct},
        {key("AcsIntruduction"), &p.m_strAcsIntruduction},
        {key("VisitorInstruct"), &p.m_strVisitorInstruct},
        {key("MonitorInstruct"), &p.m_strMonitorInstruct},
        {key("SpeedIntruduction"), &p.m_strSpeedIntruduction},
        {key("LedDisplayInstruct"), &p.m_strLedDisplayInstruct},
        {key("ParkingIntruduction"), &p.m_strParkingIntruduction},
        {key("PerimeterIntruduction"), &p.m_strPerimeterIntruduction},
        {key("LicenseAgreementFile"), &p.m_strLicenseAgreementFile, page("%1_License Agreement_%2.html")},
        {key("OpenSourceStatementFile"), &p.m_strOpenSourceStatementFile, page("%1_Opensource Statement_%2.html")},
        {key("UserPrivacyFile"), &p.m_strUserPrivacyFile, page("%1_Privacy Policy_%2.html")},
        {key("UserExperienceFile"), &p.m_strUserExperienceFile, page("%1_Experience Plan_%2.html")},
        {"ReleaseNote", &p.m_strReleaseNote, "Release Note.txt"},
    };
    for (const auto& document : documents)
        *document.field = folder + '/' + LanguageText(file, document.key, document.fallback);
}

} // namespace

Section SelectedLanguageAndSkin(tagProductSettings& p)
{
    return {kLanguage, {{"CurrentLanguage", &p.m_iSelectedLanguage, 1}, {"Skin", &p.m_strSelectedSkin, "White"}}};
}

Section Consent(tagProductSettings& p)
{
    return {"UserExperiencePlan",
            {{"PlanState", &p.m_iPlanState, -1}, {"LicenseAgreement", &p.m_iLicenseAgreement, 0}}};
}

Section Parking(tagProductSettings& p)
{
    return {"ParkingConfig",
            {{"ParkingMode", &p.m_iParkingMode, 1}, {"ParkingRepeatFilterTime", &p.m_iParkingRepeatFilterTime, 10}}};
}

Section DepartmentCounter(tagProductSettings& p)
{
    return {kFunction, {{"MAXDEPID", &p.m_iMaxDepId, 0}}};
}

Section LiveView(tagProductSettings& p)
{
    return {"LiveView", {{"VideoScale", &p.m_iVideoScale, 0}}};
}

Section DeviceSupport(QString& supportedVersions, QString& unsupportedVersions, QString& supported)
{
    return {"SpecialSetting",
            {
                {"SupportedDevVerList", &supportedVersions, "", kRead},
                {"NotSupportedDevVerList", &unsupportedVersions, "", kRead},
                {"SupportedDev", &supported, "true", kRead},
            }};
}

void ApplyAesKey(UICommonMdl::CIniFile& file)
{
    // The deployment's own keys, as 64 hexadecimal digits; there is none by default.
    const std::pair<const char*, Ambrel::DeploymentKey> deploymentKeys[] = {
        {"ServerClusterKey", Ambrel::DeploymentKey::ServerCluster},
        {"UsageReportKey", Ambrel::DeploymentKey::UsageReport},
    };
    for (const auto& [name, which] : deploymentKeys) {
        const QByteArray key = QByteArray::fromHex(file.ReadValue(kSecurity, name, "").toString().toLatin1());
        if (!Ambrel::SetDeploymentKey(which, key))
            KALP_LOG(Warning, "%s does not have the length of a key; it is not used.", name);
    }

    if (Ambrel::SetAesKey(file.ReadValue(kSecurity, "AesKey", Ambrel::kDefaultAesKey).toString().toUtf8()))
        return;
    KALP_LOG(Warning, "AesKey does not have the length of a key; the built-in one is used.");
    Ambrel::SetAesKey(Ambrel::kDefaultAesKey);
}

void ReadProduct(UICommonMdl::CIniFile& file, const QString& documentFolder, tagProductSettings& p)
{
    Read(file, {SelectedLanguageAndSkin(p), Consent(p), Parking(p), DepartmentCounter(p), LiveView(p)});
    Read(file, Switches(p));

    p.m_iCurrentLanguage = p.m_iSelectedLanguage;
    p.m_strSkin = p.m_strSelectedSkin;
    ReadLanguage(file, p);
    ReadDocuments(file, documentFolder, p);

    p.m_strP2PServer = kEditionP2PServer;
    p.m_strCloudServer = kEditionCloudServer;
}

} // namespace Settings
