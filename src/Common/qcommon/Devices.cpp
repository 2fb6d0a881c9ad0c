#include "Common/qcommon.h"

#include "Common/DeviceLookup.h"
#include "Common/TextUtil.h"
#include "ULVOComponent/GroupTreeCtrl.h"

#include <QDateTime>
#include <QStandardItem>

#include <algorithm>

using Ambrel::DeviceTypeOf;
using Ambrel::FindChannel;
using Ambrel::FindDevice;

namespace {

constexpr int kMaxDeviceNameLength = 50;
constexpr int kMaxChannelNameLength = 31;
constexpr int kSubsystemArmModeAlarm = 53;
constexpr int kFirstAcsGeneration = 1;

constexpr const char* kIdentityTerminalModel = "ASH";
/// The access controllers that report local time.
constexpr const char* kLocalTimeModels[] = {"AC-LT100", "AC-LT200", "AC-LT400"};

std::string ModelOf(qint64 deviceId)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    return manager ? manager->GetDeviceModel(deviceId) : std::string();
}

bool Contains(const std::string& model, const char* name)
{
    return *name && model.find(name) != std::string::npos;
}

QString AreaName(int channel, int alarmType)
{
    const QString kind =
        alarmType == kSubsystemArmModeAlarm ? QObject::tr("SubsystemArea") : QObject::tr("DefenceArea");
    return kind + QString::number(channel + 1);
}

} // namespace

std::string QCommon::GetDeviceName(qint64 deviceId)
{
    const auto device = FindDevice(deviceId);
    if (!device)
        return {};
    return Common::CutToLength(QString::fromStdString(device->name), kMaxDeviceNameLength).toStdString();
}

std::string QCommon::GetChannelName(qint64 deviceId, int channel, int unitType, int alarmType)
{
    auto device = FindDevice(deviceId);
    if (!device)
        return {};

    // Of several channels with one number, the last gives the name.
    std::reverse(device->channelIds.begin(), device->channelIds.end());
    const auto found = FindChannel(*device, channel, unitType);
    if (!found)
        return {};

    const bool isArea = unitType == UnitType::AlarmInput && DeviceTypeOf(deviceId) == DeviceType::AlarmHost;
    const QString name = isArea ? AreaName(channel, alarmType) : QString::fromStdString(found->name);
    return Common::CutToLength(name, kMaxChannelNameLength).toStdString();
}

int QCommon::GetDeviceNameAndChannelName(const std::string& idText, std::string& deviceName, std::string& channelName)
{
    int deviceId = 0;
    int number = 0;
    if (GetDevIdAndChannelId(idText.c_str(), deviceId, number) != ResultCode::Ok)
        return ResultCode::Failed;
    const auto device = FindDevice(deviceId);
    if (!device)
        return ResultCode::Failed;

    deviceName = device->name;
    if (const auto channel = FindChannel(*device, number, UnitType::Video))
        channelName = channel->name;
    return ResultCode::Ok;
}

int QCommon::GetDevType(qint64 deviceId)
{
    return Contains(ModelOf(deviceId), kIdentityTerminalModel) ? DeviceType::IdentityTerminal : DeviceTypeOf(deviceId);
}

bool QCommon::IsDeviceExist(qint64 deviceId)
{
    return FindDevice(deviceId).has_value();
}

bool QCommon::IsDeviceOnLine(qint64 deviceId)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    return manager && manager->IsDeviceOnline(deviceId);
}

bool QCommon::IsDeviceChannelOnLine(qint64 deviceId, int channel)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    return manager && manager->GetChannelState(deviceId, channel) == ChannelState::Online;
}

int QCommon::GetDeviceUTCTime(qint64 deviceId)
{
    const std::string model = deviceId == 0 ? std::string() : ModelOf(deviceId);
    const bool reportsLocalTime = std::any_of(std::begin(kLocalTimeModels), std::end(kLocalTimeModels),
                                              [&](const char* name) { return Contains(model, name); });
    return reportsLocalTime ? 0 : QDateTime::currentDateTime().offsetFromUtc();
}

int QCommon::GetACSDevGeneration(int deviceId)
{
    const auto* manager = g_ModuleManager.pDeviceManager;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager ? manager->GetDevice(deviceId) : nullptr);
    return device ? device->GetACSGeneration() : kFirstAcsGeneration;
}

bool QCommon::SupportDevCfg(int deviceType)
{
    return deviceType == DeviceType::AccessController || deviceType == DeviceType::AlarmHost ||
           deviceType == DeviceType::AttendanceTerminal || deviceType == DeviceType::Turnstile;
}

void QCommon::SetDevTreeChecked(ULVOComponent::GroupTreeCtrl* tree, bool checked)
{
    if (!tree)
        return;
    std::vector<QStandardItem*> items;
    tree->GetAllCheckedItem(items);
    for (QStandardItem* item : items)
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
