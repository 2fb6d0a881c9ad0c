#include "Common/Edition.h"
#include "Encryption/Aes.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "kalp/Json.h"
#include "kalp/Log.h"

// The JSON bodies of the four usage reports. A container that receives nothing is null, as the server expects.

namespace {

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

kalp::Json::Value Common(const char* method, const QString& uuid)
{
    kalp::Json::Value root;
    root["method"] = method;
    root["uuid"] = Utf8(uuid);
    root["productname"] = EDITION_NAME;
    return root;
}

QString Styled(const kalp::Json::Value& root)
{
    return QString::fromUtf8(root.toStyledString().c_str());
}

} // namespace

QString ExperienceReport::BuildPlatformUseRecord(QVector<OperateNoteInfo>& notes)
{
    kalp::Json::Value root = Common("PlatformUseRecord", m_uuid);
    root["version"] = AMBREL_VERSION;
    kalp::Json::Value solutions;
    for (auto code = m_solutionNames.keyBegin(); code != m_solutionNames.keyEnd(); ++code)
        solutions.append(*code);
    root["solutions"] = solutions;
    kalp::Json::Value value;
    for (const OperateNoteInfo& note : notes) {
        kalp::Json::Value entry;
        entry["solution"] = note.nSolutionType;
        entry["module"] = note.nModuleType;
        entry["operate"] = note.nOperate;
        entry["time"] = Utf8(note.szOperateTime);
        value.append(entry);
    }
    root["value"] = value;
    return Styled(root);
}

QString ExperienceReport::BuildPCDevice(PCDeviceInfo& device)
{
    kalp::Json::Value root = Common("PCDevice", m_uuid);
    kalp::Json::Value value;
    value["system"] = Utf8(device.szSystem);
    value["cpu"] = Utf8(device.szCpu);
    value["disk"] = kalp::Json::Int64(device.nDiskFreeMB);
    value["memory"] = kalp::Json::Int64(device.nMemoryMB);
    root["value"] = value;
    return Styled(root);
}

QString ExperienceReport::BuildResourcesWarning(QVector<ResourcesWarningInfo>& warnings)
{
    kalp::Json::Value root = Common("ResourcesWarning", m_uuid);
    kalp::Json::Value value;
    for (const ResourcesWarningInfo& warning : warnings) {
        kalp::Json::Value entry;
        entry["systemCpu"] = warning.nSystemCpu;
        entry["systemMemory"] = warning.nSystemMemory;
        entry["processCpu"] = warning.nProcessCpu;
        entry["processMemory"] = warning.nProcessMemory;
        entry["occurTime"] = Utf8(warning.szOuccerTime);
        value.append(entry);
    }
    root["value"] = value;
    return Styled(root);
}

QString ExperienceReport::BuildUserFeedback(UserFeedbackInfo& feedback)
{
    kalp::Json::Value root = Common("UserFeedback", m_uuid);
    kalp::Json::Value value;
    value["type"] = feedback.nSolutionType;
    value["content"] = Utf8(feedback.szMsg);
    kalp::Json::Value contact;
    contact["type"] = feedback.nContactType;
    contact["content"] = Utf8(AESEncryptBase64Data(feedback.szContact));
    value["contact"] = contact;
    kalp::Json::Value accessory;
    for (const UserFeedbackAffixInfo& affix : feedback.affixes) {
        kalp::Json::Value entry;
        entry["type"] = affix.nAffixType;
        entry["content"] = Utf8(affix.szAffix);
        accessory.append(entry);
    }
    value["accessory"] = accessory;
    root["value"] = value;
    return Styled(root);
}

QString ExperienceReport::AESEncryptBase64Data(QString text)
{
    QByteArray cipher;
    const auto key = Ambrel::GetDeploymentKey(Ambrel::DeploymentKey::UsageReport);
    const int code = key ? Ambrel::AES_EncryptWithKey(text.toUtf8(), cipher, *key) : Ambrel::ERR_CODE_CIPHER_FAILED;
    if (code != Ambrel::ERR_CODE_OK) {
        KALP_LOG(Error, "AES_Encrypt attribute value failed! code is: %d", code);
        cipher.clear();
    }
    return QString::fromLatin1(cipher.toBase64());
}
