#include "Common/ClientLogCtrl.h"

#include "Common/CurrentLogin.h"
#include "Common/DeviceLookup.h"
#include "kalp/DStr.h"
#include "kalp/DTime.h"

#include <QCoreApplication>

#include <mutex>
#include <utility>

namespace {

struct OperationName
{
    KWX::clientlog_decrinfo_e kind;
    const char* context;
    const char* text;
};

constexpr OperationName kOperationNames[] = {
    {KWX::CLIENTLOG_USER_LOGIN, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "User Login")},
    {KWX::CLIENTLOG_USER_LOGOUT, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "User Logout")},
    {KWX::CLIENTLOG_START_PLAY, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Start Play")},
    {KWX::CLIENTLOG_STOP_PLAY, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Stop Play")},
    {KWX::CLIENTLOG_START_RECORD, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Start Record")},
    {KWX::CLIENTLOG_STOP_RECORD, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Stop Record")},
    {KWX::CLIENTLOG_START_PLAYBACK, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Start Playback")},
    {KWX::CLIENTLOG_STOP_PLAYBACK, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Stop Playback")},
    {KWX::CLIENTLOG_DOWNLOAD_RECORD, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Download Record")},
    {KWX::CLIENTLOG_PTZ_CONTROL, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "PTZ Control")},
    {KWX::CLIENTLOG_ADD_GROUP, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Add Group")},
    {KWX::CLIENTLOG_DELETE_GROUP, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Delete Group")},
    {KWX::CLIENTLOG_ADD_DEVICE, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Add Device")},
    {KWX::CLIENTLOG_DELETE_DEVICE, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Delete Device")},
    {KWX::CLIENTLOG_MODIFY_DEVICE, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Modify Device")},
    {KWX::CLIENTLOG_QUERY_FORM, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Query Form")},
    {KWX::CLIENTLOG_ADD_ROLE, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Add Role")},
    {KWX::CLIENTLOG_DELETE_ROLE, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Delete Role")},
    {KWX::CLIENTLOG_ADD_USER, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Add User")},
    {KWX::CLIENTLOG_DELETE_USER, "ClientLogCtrl", QT_TRANSLATE_NOOP("ClientLogCtrl", "Delete User")},
    {KWX::CLIENTLOG_VIDEO_LOST, "QObject", QT_TRANSLATE_NOOP("QObject", "Video Lost")},
    {KWX::CLIENTLOG_EXTERNAL_ALARM, "QObject", QT_TRANSLATE_NOOP("QObject", "External Alarm")},
    {KWX::CLIENTLOG_MOTION_DETECTION, "QObject", QT_TRANSLATE_NOOP("QObject", "Motion Detection")},
    {KWX::CLIENTLOG_VIDEO_SHELTER, "QObject", QT_TRANSLATE_NOOP("QObject", "Video Shelter")},
    {KWX::CLIENTLOG_AUDIO_EXCEPTION, "QObject", QT_TRANSLATE_NOOP("QObject", "Audio Exception")},
    {KWX::CLIENTLOG_MUTATION_DETECTION, "QObject", QT_TRANSLATE_NOOP("QObject", "Mutation Detection")},
    {KWX::CLIENTLOG_DEFOCUS_DETECTION, "QObject", QT_TRANSLATE_NOOP("QObject", "Defocus Detection")},
    {KWX::CLIENTLOG_ABNORMALITY_ALARM, "QObject", QT_TRANSLATE_NOOP("QObject", "Abnormality Alarm")},
    {KWX::CLIENTLOG_IVS_ANALYSE, "QObject", QT_TRANSLATE_NOOP("QObject", "IVS Analyse")},
};

std::mutex instanceMutex;

template <std::size_t Size>
void Put(char (&field)[Size], const std::string& text)
{
    kalp::DStr::strcpy_x(field, Size, text.c_str());
}

/// Channels of different kinds share their numbers, and what is logged is mostly done to video.
std::string ChannelName(const ULVOLogic::DeviceInfo& device, int number)
{
    auto channel = Ambrel::FindChannel(device, number, UnitType::Video);
    if (!channel)
        channel = Ambrel::FindChannel(device, [=](const ULVOLogic::ChannelInfo& any) { return any.number == number; });
    return channel ? channel->name : std::string();
}

} // namespace

ClientLogCtrl* ClientLogCtrl::m_pClientLogCtrl = nullptr;

ClientLogCtrl* ClientLogCtrl::GetInstance()
{
    const std::lock_guard lock(instanceMutex);
    if (!m_pClientLogCtrl)
        m_pClientLogCtrl = new ClientLogCtrl;
    return m_pClientLogCtrl;
}

void ClientLogCtrl::DelInstance()
{
    const std::lock_guard lock(instanceMutex);
    delete std::exchange(m_pClientLogCtrl, nullptr);
}

void ClientLogCtrl::WriteClientOperateLog(KWX::clientlog_decrinfo_e kind, int deviceId, int channel, std::string detail)
{
    KWX::IClientLogComponent* log = g_ModuleManager.pClientLogModule;
    if (!log)
        return;

    KWX::ClientLogInfo record;
    Put(record.userName, Ambrel::UserNameOf(Ambrel::CurrentLogin()).toStdString());
    record.time = kalp::DTime::GetTime() / 1000;
    record.category = KWX::ClientLogInfo::kOperationCategory;
    Put(record.categoryName, tr("Operate Log").toStdString());
    record.operation = kind;
    Put(record.operationName, GetOperateName(kind).toStdString());
    Put(kind == KWX::CLIENTLOG_DELETE_DEVICE ? record.deviceName : record.detail, detail);

    const bool concernsDevice = kind != KWX::CLIENTLOG_ADD_GROUP && kind != KWX::CLIENTLOG_DELETE_GROUP;
    if (const auto device = concernsDevice ? Ambrel::FindDevice(deviceId) : std::nullopt) {
        Put(record.deviceName, device->name);
        Put(record.channelName, ChannelName(*device, channel));
    }
    log->WriteLog(&record);
}

QString ClientLogCtrl::GetOperateName(KWX::clientlog_decrinfo_e kind)
{
    for (const OperationName& name : kOperationNames) {
        if (name.kind == kind)
            return QCoreApplication::translate(name.context, name.text);
    }
    return {};
}
