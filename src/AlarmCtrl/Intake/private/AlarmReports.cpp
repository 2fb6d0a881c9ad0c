#include "AlarmCtrl/Intake/private/AlarmReports.h"

#include "ACSRightIssued/RightManagerAnalyse.h"
#include "AlarmCtrl/Intake/private/AlarmFilters.h"
#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/IntakeState.h"
#include "AlarmCtrl/Intake/private/ReportEvents.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "kalp/Log.h"

namespace Ambrel::Intake {

namespace {

constexpr char kBlocklistClass[] = "blocklist";

/// Whether a face-recognition report names a person of the block list, by its match class or by the person's cards.
bool IsBlocklistMatch(IntakeState& state, const JorvSdk::ADSReportAlarmMsg& report)
{
    if (!IsListAlarmAccept(&state, &report, AlarmCode::Blocklist))
        return false;
    if (FieldText(report.szMatchClass).startsWith(kBlocklistClass))
        return true;
    return RightManagerAnalyse::GetInstance()->checkUserInBlackList(FieldText(report.szPersonID).constData());
}

qint64 DeviceOfConnection(const JorvSdk::DevManagerNotifyConnectStatusMsg& message)
{
    std::vector<ULVOLogic::DeviceInfo> devices;
    if (const auto* manager = g_ModuleManager.pDeviceManager)
        manager->GetAllDeviceInfo(devices);
    for (const ULVOLogic::DeviceInfo& device : devices) {
        // Such terminals may be reached through another address than the one they report.
        const bool byPortAlone = message.deviceType == DeviceType::IdentityTerminal;
        if (device.port == message.port && (byPortAlone || device.address == message.address))
            return device.id;
    }
    return -1;
}

} // namespace

int OnAlarmReport(IntakeState& state, JorvSdk::ADSReportAlarmMsg& report)
{
    const int deviceId = static_cast<int>(report.devID);
    const int deviceType = DeviceTypeOf(deviceId);
    if (deviceType == DeviceType::AlarmHost) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] fAlarmCallBack return=-1: device type ALARMHOST not handled here. devID=%d, "
                 "kivAlarmType=%d",
                 deviceId, report.kivAlarmType);
        return -1;
    }
    if (deviceType == DeviceType::SmartLock) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] fAlarmCallBack return=-1: device type SLASM not handled. devID=%d, kivAlarmType=%d",
                 deviceId, report.kivAlarmType);
        return -1;
    }
    if (!AlarmSchemeCommon::IsTypeBelongAlarmModule(report.kivAlarmType)) {
        KALP_LOG(Trace, "[AlarmDiscard] fAlarmCallBack return=0: kivAlarmType=%d not belong to alarm module",
                 report.kivAlarmType);
        return 0;
    }
    constexpr int kDoorStationCall = 118;
    if (deviceType == DeviceType::DoorStation && report.kivAlarmType == kDoorStationCall)
        return -1;
    const QString source = SourceOfReport(report);
    if (source.isEmpty()) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] fAlarmCallBack return=-1: TransferChannelID is empty. devID=%d, kivAlarmType=%d",
                 deviceId, report.kivAlarmType);
        return -1;
    }
    if (ChannelId::DeviceText(source) == QLatin1String("0")) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] fAlarmCallBack return=-1: deviceID parsed as 0. devID=%d, kivAlarmType=%d, "
                 "strUniqueID=%s",
                 deviceId, report.kivAlarmType, qUtf8Printable(source));
        return -1;
    }
    if (AlarmSchemeCommon::IsAlarmIn(report.kivAlarmType) && !IsAlarmAccept(&state, &report, false))
        return 0;
    // Either sign of a block-list face raises the one block-list alarm of the report.
    if (report.kivAlarmType == AlarmCode::TargetRecognition && IsBlocklistMatch(state, report))
        HandleListAlarm(&state, &report, AlarmCode::Blocklist);
    if (report.kivAlarmType == AlarmCode::VehicleExceed)
        AppendSpeed(report);
    if (report.kivAlarmType == AlarmCode::TargetRecognition)
        AppendRecognisedPerson(report);
    if (!FilterAlarmAndSaveToDB(state, &report)) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] fAlarmCallBack return=0: alarm filtered (not triggered/saved). devID=%s, "
                 "kivAlarmType=%d, bOpenAlarmScheme=%d, bOnlySaveData=%d",
                 qUtf8Printable(TransferChannelID(FieldText(report.szChannelID), report.kivAlarmType)),
                 report.kivAlarmType, report.bOpenAlarmScheme, report.bOnlySaveData);
        return 0;
    }
    if (!report.bOpenAlarmScheme)
        return 0;
    AlarmEvent event = EventOfReport(report, source);
    if (!state.Attached().IsComplete())
        return -1;
    // A block-list alarm reaches the listeners only as the one raised above.
    if (event.typeInfo.AlarmType != AlarmCode::Blocklist)
        state.pending.Append(PendingAlarms::Alarms, std::move(event));
    return 0;
}

int OnConnectStatus(IntakeState& state, const JorvSdk::DevManagerNotifyConnectStatusMsg& message)
{
    if (message.subCode != JorvSdk::kConnectStatusChanged)
        return 0;
    const qint64 deviceId = DeviceOfConnection(message);
    if (!state.connections.Reconnected(deviceId, message.connected))
        return 0;
    AlarmEvent event;
    TransferNotifyConnectToAlarm(event, deviceId);
    if (!IsNotifyConnectAccept(&state, event) || !AlarmSchemeCommon::IsTypeBelongAlarmModule(event.typeInfo.AlarmType))
        return 0;
    if (event.strSdkChannelID.isEmpty())
        return -1;
    const Attachment attached = state.Attached();
    if (!attached.IsComplete())
        return -1;
    event.nUniqueID = attached.alarmModule->GetNewUniqueId();
    state.pending.Append(PendingAlarms::Alarms, std::move(event));
    return 0;
}

bool IsNotifyConnectAccept(IntakeState* state, const AlarmEvent& event)
{
    const Attachment attached = state ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return false;
    const AlarmTypeInfo key(event.strSdkChannelID, event.typeInfo.AlarmType);
    const bool active = attached.schemes->IsAlarmTypeActive(key);
    const bool onlySave = attached.schemes->IsAlarmTypeOnlySaveData(key);
    return QCommon::CheckMenuRight(MenuRight::AlarmManager) && (active || onlySave);
}

} // namespace Ambrel::Intake
