#include "AlarmCtrl/Intake/private/AlarmFilters.h"

#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/IntakeState.h"
#include "AlarmCtrl/Intake/private/ReportEvents.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace Ambrel::Intake {

namespace {

const QString kIvsFolder = QStringLiteral("IvsPic");
const QString kPictureTime = QStringLiteral("yyyyMMddhhmmss");
constexpr int kFaceDetect = 326;

// Types whose accepted reports are given their picture paths and stored by the alarm module.
constexpr int kStoredTypes[] = {
    33,          // no name of its own
    118,         // no name of its own
    316,         // "NumberState"
    323,         // "Vehicle Speed"
    kFaceDetect, // "Face Detect"
    562,         // "Vehicle Exceed"
    579,         // "Target Recognition"
    833,         // "Human Detection"
    892,         // "Abnormal Face"
    893,         // "Normal Face"
    894,         // "Adjacent Face"
    1002,        // "Stranger"
    1003,        // "CarBlocklist"
};
// Device-health types: checked against the schemes, not stored.
constexpr int kHealthTypes[] = {
    43, // "Battery Low Power"
    45, // "Storage Low Space"
    46, // "Storage Failure"
};

template <std::size_t N>
bool IsOneOf(int type, const int (&types)[N])
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

struct SchemeAnswers
{
    bool active = false;
    bool onlySave = false;

    bool Wanted() const { return active || onlySave; }
};

SchemeAnswers Ask(const Attachment& attached, const QString& source, int alarmType)
{
    const AlarmTypeInfo key(source, alarmType);
    SchemeAnswers answers;
    answers.onlySave = attached.schemes->IsAlarmTypeOnlySaveData(key);
    answers.active = attached.schemes->IsAlarmTypeActive(key);
    return answers;
}

QString SourceOf(const JorvSdk::ADSReportAlarmMsg& report)
{
    return SourceOfReport(report);
}

bool HasAlarmRight()
{
    return QCommon::CheckMenuRight(MenuRight::AlarmManager);
}

QString IvsFolderOf(qint64 deviceId)
{
    return QStringLiteral("%1/@%2").arg(kIvsFolder).arg(deviceId);
}

/// Queues the item and the files under these names.
void QueueIvsFiles(IntakeState& state, AlarmEvent item, const JorvSdk::ADSReportAlarmMsg& report, const QString& folder,
                   const QString& pictureName, const QString& ruleName)
{
    state.pending.Append(PendingAlarms::IvsItems, std::move(item));
    auto files = std::make_unique<EventFileInfo>();
    files->strPicFolder = folder;
    files->strPicName = pictureName;
    files->strRuleFolder = folder;
    files->strRuleName = ruleName;
    files->baRuleData = EventFileInfo::Copy(report.pDetail, report.nDetailLen);
    files->baPicData = EventFileInfo::Copy(report.pPicData, report.nPicLen);
    files->nChannelNo = report.nChannelNo;
    files->nAlarmType = report.kivAlarmType;
    state.files.Enqueue(std::move(files));
}

} // namespace

bool IsAlarmAccept(IntakeState* state, JorvSdk::ADSReportAlarmMsg* report, bool fillPath)
{
    if (!report) {
        KALP_LOG(Trace, "[AlarmDiscard] IsAlarmAccept return=false: msg is null");
        return false;
    }
    const Attachment attached = state ? state->Attached() : Attachment();
    if (!attached.IsComplete()) {
        KALP_LOG(Trace, "[AlarmDiscard] IsAlarmAccept return=false: m_pJorvSdkAlarm or m_pAlarmSchemeManager is null");
        return false;
    }
    const QString source = SourceOf(*report);
    if (source.isEmpty()) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] IsAlarmAccept return=false: TransferChannelID is empty. kivAlarmType=%d, "
                 "lSdkAlarmType=%d",
                 report->kivAlarmType, report->lSdkAlarmType);
        return false;
    }
    const QByteArray sourceText = source.toUtf8();
    const bool codeChecked = state->codes.Check(DeviceIdOf(source), report->kivAlarmType, report->lSdkAlarmType);
    const SchemeAnswers scheme = Ask(attached, source, report->kivAlarmType);
    if (!HasAlarmRight()) {
        KALP_LOG(Trace, "[AlarmDiscard] IsAlarmAccept return=false: no ALARMMGR menu right. devID=%s, alarmType=%d",
                 sourceText.constData(), report->kivAlarmType);
        return false;
    }
    if (!codeChecked || !scheme.Wanted()) {
        KALP_LOG(Trace,
                 "[AlarmDiscard] IsAlarmAccept return=false: devID=%s, kivAlarmType=%d, lSdkAlarmType=%d, "
                 "bCheckRet=%d, bOnlySave=%d, bIsAlarmTypeActive=%d -> reason: %s",
                 sourceText.constData(), report->kivAlarmType, report->lSdkAlarmType, codeChecked, scheme.onlySave,
                 scheme.active,
                 codeChecked ? "alarm scheme NOT active (disabled or not configured)"
                             : "CheckEvent failed (event not registered/subscribed)");
        return false;
    }
    report->bOpenAlarmScheme = scheme.active;
    report->bOnlySaveData = scheme.onlySave;
    KALP_LOG(Trace,
             "[AlarmAccept] accepted: devID=%s, kivAlarmType=%d, lSdkAlarmType=%d, bOnlySave=%d, "
             "bIsAlarmTypeActive=%d",
             sourceText.constData(), report->kivAlarmType, report->lSdkAlarmType, scheme.onlySave, scheme.active);

    if (report->nPicLen == 0 || !scheme.active)
        return true;
    AlarmEvent item = IvsItemOf(*report, source);
    const QString stem = QStringLiteral("%1_%2").arg(item.dtAlarmTime.toString(kPictureTime)).arg(report->nUniqueID);
    const QString folder = IvsFolderOf(report->devID);
    item.strPicPath = CapturePath(folder, stem + ".jpg");
    item.strRulePath = CapturePath(folder, stem + ".xml");
    // Without a capture folder nothing is written, so no path may name a file.
    if (item.strPicPath.isEmpty())
        return true;
    // The report passes here again in the alarm callback; its files are queued only the first time.
    const std::string picturePath = item.strPicPath.toStdString();
    if (report->strPicPath == picturePath)
        return true;
    if (fillPath) {
        report->strPicPath = picturePath;
        report->strRulePath = item.strRulePath.toStdString();
    }
    QueueIvsFiles(*state, std::move(item), *report, folder, stem + ".jpg", stem + ".xml");
    return true;
}

bool IsAlarmIVSAccept(IntakeState* state, JorvSdk::ADSReportAlarmMsg* report)
{
    const Attachment attached = state && report ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return false;
    if (report->kivAlarmType == kFaceDetect && report->nPicLen != 0 && NoFaceDetected(*report))
        return false;
    const QString source = SourceOf(*report);
    return !source.isEmpty() && HasAlarmRight() && Ask(attached, source, report->kivAlarmType).Wanted();
}

bool IsListAlarmAccept(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report, int alarmType)
{
    const Attachment attached = state && report ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return false;
    const QString source = SourceOf(*report);
    return !source.isEmpty() && HasAlarmRight() && Ask(attached, source, alarmType).Wanted();
}

bool FilterAlarmAndSaveToDB(IntakeState& state, JorvSdk::ADSReportAlarmMsg* report)
{
    if (!report)
        return false;
    if (IsOneOf(report->kivAlarmType, kStoredTypes)) {
        const bool accepted = IsAlarmAccept(&state, report, true);
        if (const Attachment attached = state.Attached(); accepted && attached.alarmModule)
            attached.alarmModule->SaveAlarmReport(report);
        return accepted;
    }
    if (IsOneOf(report->kivAlarmType, kHealthTypes))
        return IsAlarmAccept(&state, report, false);
    return true;
}

bool SaveAlarmDataToDB(IntakeState& state, const JorvSdk::ADSReportAlarmMsg* report)
{
    const Attachment attached = state.Attached();
    return report && attached.alarmModule && attached.alarmModule->SaveAlarmReport(report);
}

int HandleListAlarm(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report, int alarmType)
{
    if (!AlarmSchemeCommon::IsTypeBelongAlarmModule(alarmType))
        return 0;
    const QString source = report ? SourceOf(*report) : QString();
    if (source.isEmpty() || ChannelId::DeviceText(source) == QLatin1String("0"))
        return -1;
    const Attachment attached = state ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return -1;
    AlarmEvent event = ListAlarmOf(*report, source, alarmType);
    // Under the report's own id its row would replace the report's row, pictures and all.
    event.nUniqueID = attached.alarmModule->GetNewUniqueId();
    state->pending.Append(PendingAlarms::Alarms, std::move(event));
    return 1;
}

bool IsAlarmSnapFileAccept(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report)
{
    const Attachment attached = state && report ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return false;
    const QString source = SourceOf(*report);
    if (source.isEmpty())
        return false;
    const bool codeChecked = state->codes.Check(DeviceIdOf(source), report->kivAlarmType, report->lSdkAlarmType);
    const SchemeAnswers scheme = Ask(attached, source, report->kivAlarmType);
    if (!scheme.Wanted() || !codeChecked || !HasAlarmRight())
        return false;
    if (report->nPicLen == 0)
        return true;
    AlarmEvent item = IvsItemOf(*report, source);
    const QString folder = IvsFolderOf(report->devID);
    const QString pictureName =
        QStringLiteral("%1_%2.jpg").arg(QDateTime::currentSecsSinceEpoch()).arg(report->nUniqueID);
    const QString ruleName = QStringLiteral("%1_%2.xml").arg(QDateTime::currentSecsSinceEpoch()).arg(report->nUniqueID);
    item.strPicPath = CapturePath(folder, pictureName);
    item.strRulePath = CapturePath(folder, ruleName);
    if (!item.strPicPath.isEmpty())
        QueueIvsFiles(*state, std::move(item), *report, folder, pictureName, ruleName);
    return true;
}

QString CaptureFolder()
{
    QString folder = QSystem::GetInstance()->m_SystemSetting.m_strCapturePath;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

QString CapturePath(const QString& folder, const QString& name)
{
    const QString capture = CaptureFolder();
    return capture.isEmpty() ? QString() : QStringLiteral("%1/%2/%3").arg(capture, folder, name);
}

} // namespace Ambrel::Intake
