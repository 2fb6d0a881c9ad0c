#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkLocalRecord.h"

#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "Common/ClientLogCtrl.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/Render.h"
#include "PicAccessCtrl/PicAccessForRecord.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "System/qsystem.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/IRecordingService.h"
#include "ULVOLogic/Rights.h"
#include "kalp/Log.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kPictureWindowSize = 100;
constexpr int kRenderProvider = 1;
constexpr int kAlarmRecordMode = 1;
constexpr quint64 kMenuRightLive = MenuRight::Live;
constexpr long kChannelRightRecord = 16;
const char kLogTime[] = "yyyy-MM-dd hh-mm-ss";

/// Whether a camera of a device of that type is recorded at that stream type. Devices that are not cameras and
/// not recorders are never recorded; most of these have no main stream (0) of their own to record.
bool IsRecordable(int deviceType, int streamType)
{
    switch (deviceType) {
    case DeviceType::Camera:
        return true;
    case DeviceType::DigitalRecorder:
    case DeviceType::NetworkRecorder:
    case DeviceType::StorageServer:
    case DeviceType::IntelligentServer:
    case DeviceType::AccessController:
    case DeviceType::VideoEncoder:
    case DeviceType::IndoorMonitor:
    case DeviceType::ThermalCamera:
    case DeviceType::TrafficCamera:
        return streamType != 0;
    default:
        return false;
    }
}

bool IsRecordableDevice(int deviceType)
{
    return IsRecordable(deviceType, 1);
}

std::optional<Ambrel::ChannelId> CameraOf(const QString& cameraId)
{
    return Ambrel::ChannelId::ParseFourFields(cameraId);
}

QString NowText()
{
    return QDateTime::currentDateTime().toString(QLatin1String(kLogTime));
}

} // namespace

AlarmLinkLocalRecord::AlarmLinkLocalRecord(QObject* parent)
    : QObject(parent)
    , m_pOpenTimer(new QTimer(this))
    , m_pCloseTimer(new QTimer(this))
{
    qRegisterMetaType<AlarmEvent>("AlarmEvent_t");
    // The timers run only while there is something to open or to close.
    m_pOpenTimer->setInterval(kTimerMs);
    m_pCloseTimer->setInterval(kTimerMs);
    connect(m_pOpenTimer, &QTimer::timeout, this, &AlarmLinkLocalRecord::OnDealWithOpenRecordTimer);
    connect(m_pCloseTimer, &QTimer::timeout, this, &AlarmLinkLocalRecord::OnDealWithCloseRecordTimer);
    connect(this, &AlarmLinkLocalRecord::SignalEventOccur, this, &AlarmLinkLocalRecord::OnDealWithEventOccur,
            Qt::QueuedConnection);
    connect(this, &AlarmLinkLocalRecord::SignalFirstStreamOccur, this, &AlarmLinkLocalRecord::OnDealWithFirstStream,
            Qt::QueuedConnection);
    connect(this, &AlarmLinkLocalRecord::SignalReGetStream, this, &AlarmLinkLocalRecord::OnReGetStream,
            Qt::QueuedConnection);
    connect(this, &AlarmLinkLocalRecord::SignalCloseRecord, this, &AlarmLinkLocalRecord::OnCloseRecord,
            Qt::QueuedConnection);
}

AlarmLinkLocalRecord::~AlarmLinkLocalRecord()
{
    UninitComponent();
    for (AlarmRecordPicInfo& picture : m_listRecordPic)
        ReleaseRecordPic(picture);
    m_listRecordPic.clear();
}

int AlarmLinkLocalRecord::InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                                        QSharedPointer<AlarmSchemeManager> pSchemeManager)
{
    if (!pEventManager || !pSchemeManager || !g_ModuleManager.pRealStreamModule || !g_ModuleManager.pRecordAccessModule)
        return -1;
    m_pEventManager = pEventManager;
    m_pSchemeManager = pSchemeManager;
    m_pEventManager->AddListener(this);
    m_pEventManager->AddACSListener(this);
    g_ModuleManager.pRealStreamModule->AddListener(this, nullptr);
    g_ModuleManager.pRecordAccessModule->AddListener(this, this);
    if (QPicAccessCtrl* pictures = g_ModuleManager.pPicAccessCtrl) {
        if (PicAccessForRecord* record = pictures->GetRecPicAccessCtrl()) {
            disconnect(record, &PicAccessForRecord::SignalCaptureResult, this, &AlarmLinkLocalRecord::OnCaptureResult);
            connect(record, &PicAccessForRecord::SignalCaptureResult, this, &AlarmLinkLocalRecord::OnCaptureResult);
        }
    }
    return 0;
}

int AlarmLinkLocalRecord::UninitComponent()
{
    // Those whose close began ended first; what they have not handed yet goes now.
    for (const AlarmRecordInfo& record : std::exchange(m_listClosing, {})) {
        for (int mark = std::exchange(m_closingMarksHanded, 0); record.iRecordId != 0 && mark < record.listMark.size();
             ++mark)
            AddMark(record, mark);
        EndRecord(record);
    }
    for (const AlarmRecordInfo& record : m_listRecord)
        CloseRecord(record);
    // Closed recordings are not left listed as if still open.
    m_listRecord.clear();
    m_listWaitRecord.clear();
    if (m_pEventManager) {
        m_pEventManager->DelListener(this);
        m_pEventManager->DelACSListener(this);
    }
    m_pEventManager.reset();
    m_pSchemeManager.reset();
    // Removing a listener waits for a call that is running, so none reaches this object afterwards.
    if (g_ModuleManager.pRealStreamModule)
        g_ModuleManager.pRealStreamModule->RemoveListener(this, nullptr);
    if (g_ModuleManager.pRecordAccessModule)
        g_ModuleManager.pRecordAccessModule->RemoveListener(this);
    UpdateTimers();
    return 0;
}

// Listener operations

int AlarmLinkLocalRecord::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkLocalRecord::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkLocalRecord::OnACSEventOccur(const AlarmEvent& event)
{
    if (!event.bNoPopup)
        emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkLocalRecord::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

long AlarmLinkLocalRecord::OnStreamRunState(int, long session, void*)
{
    emit SignalCloseRecord(int(session), 0);
    return 0;
}

long AlarmLinkLocalRecord::OnReGetStreamResult(int, long previous, long current, void*)
{
    emit SignalReGetStream(int(previous), int(current));
    return 0;
}

long AlarmLinkLocalRecord::OnFirstStreamOccur(int result, long session, void* user)
{
    if (result == 0 && user == this)
        emit SignalFirstStreamOccur(int(session));
    return 0;
}

long AlarmLinkLocalRecord::OnRecordResult(unsigned int session, KWX::Record_Result* result)
{
    // The record-access component reports the stream session, with the task in the result.
    emit SignalCloseRecord(int(session), result ? result->recordId : 0);
    return 0;
}

// An alarm arrives

void AlarmLinkLocalRecord::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!m_pEventManager || !m_pSchemeManager || !devices)
        return;
    const QString recordPath = QSystem::GetInstance()->m_SystemSetting.m_strRecordPath;
    KALP_LOG(Trace, "strRecPath:[%s]", qUtf8Printable(recordPath));
    // Finding the disk reads the whole mount table, so it is done only for a log that will show it.
    if (!recordPath.isEmpty() && kalp::DPrintLog::instance()->IsEnabled(kalp::LogTrace)) {
        const std::string disk = QCommon::GetFileNameDisk(recordPath.toUtf8().constData());
        KALP_LOG(Trace, "strDir:[%s], iFreeSpace:[%ld]", disk.c_str(),
                 static_cast<long>(QCommon::GetRemainDiskFreeSpace(disk)));
    }
    AlarmNotify notify;
    AlarmVideoLinkInfo video;
    if (m_pSchemeManager->GetAlarmNotifyByType(event.typeInfo, notify) != 0 ||
        m_pSchemeManager->GetAlarmVideoByType(event.typeInfo, video) != 0)
        return;
    bool sourceCovered = false;
    // Two windows of one alarm that link the same camera make two recordings of it; only what waited before the alarm
    // takes it in.
    const int waitedBefore = m_listWaitRecord.size();
    for (const AlarmVideoWndInfo& window : video.mapWndVideo) {
        if (!window.bRecord || window.Time <= 0)
            continue;
        const std::optional<Ambrel::ChannelId> camera = CameraOf(window.strLinkDevID);
        if (!camera || !IsRecordable(devices->GetDeviceType(camera->deviceId), window.StreamType))
            continue;
        const QDateTime now = QDateTime::currentDateTime();
        KALP_LOG(Info, "time %s , start record: %s",
                 qUtf8Printable(event.dtAlarmTime.toString(QLatin1String(kLogTime))),
                 qUtf8Printable(now.toString(QLatin1String(kLogTime))));
        if (Extend(window.strLinkDevID, window.StreamType, event, now, waitedBefore))
            continue;
        AlarmRecordInfo record;
        record.strLinkDevID = window.strLinkDevID;
        record.StreamType = window.StreamType;
        record.Preposition = window.Preposition;
        record.Time = window.Time;
        record.tStartTime = now;
        // The source text may carry the channel's lookup id where the link has its number; the SDK's text has the
        // number.
        if (notify.bSaveRecord &&
            (event.typeInfo.strEventSource == window.strLinkDevID || event.strSdkChannelID == window.strLinkDevID)) {
            sourceCovered = true;
            record.Time = std::max(window.Time, notify.Time);
        }
        Wait(record, event);
    }
    if (!sourceCovered)
        DealNotifySaveRecord(event, waitedBefore);
    UpdateTimers();
}

void AlarmLinkLocalRecord::DealNotifySaveRecord(const AlarmEvent& event, int waitedBefore)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!m_pEventManager || !m_pSchemeManager || !devices)
        return;
    AlarmNotify notify;
    if (m_pSchemeManager->GetAlarmNotifyByType(event.typeInfo, notify) != 0 || !notify.bSaveRecord || notify.Time < 0)
        return;
    const std::optional<Ambrel::ChannelId> camera = CameraOf(event.strSdkChannelID);
    if (!camera || !IsRecordableDevice(devices->GetDeviceType(camera->deviceId)))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (Extend(event.strSdkChannelID, notify.StreamType, event, now, waitedBefore))
        return;
    AlarmRecordInfo record;
    record.strLinkDevID = event.strSdkChannelID;
    record.StreamType = notify.StreamType;
    record.Time = notify.Time;
    record.Preposition = -1;
    record.tStartTime = now;
    Wait(record, event);
    KALP_LOG(Info, "event notify time %s : start record time is %s",
             qUtf8Printable(event.dtAlarmTime.toString(QLatin1String(kLogTime))),
             qUtf8Printable(now.toString(QLatin1String(kLogTime))));
}

bool AlarmLinkLocalRecord::Extend(const QString& cameraId, int streamType, const AlarmEvent& event,
                                  const QDateTime& now, int waitedBefore)
{
    const auto takes = [&](AlarmRecordInfo& record) {
        if (record.strLinkDevID != cameraId || record.StreamType != streamType)
            return false;
        record.tStartTime = now;
        if (!record.listMark.Add(event.typeInfo.AlarmType, event.strSdkChannelID, event.nAlarmTime) &&
            !m_bMarksDropped) {
            m_bMarksDropped = true;
            KALP_LOG(Warning, "AlarmLinkLocalRecord: %s keeps its first %d marks", qUtf8Printable(cameraId), kMaxMarks);
        }
        return true;
    };
    // A recording that waited before this alarm takes it too, so that a burst records each camera once.
    return std::any_of(m_listRecord.begin(), m_listRecord.end(), takes) ||
           std::any_of(m_listWaitRecord.begin(),
                       m_listWaitRecord.begin() + std::min<int>(waitedBefore, m_listWaitRecord.size()), takes);
}

void AlarmLinkLocalRecord::Wait(AlarmRecordInfo record, const AlarmEvent& event)
{
    record.listEvent.append(event);
    m_listWaitRecord.append(record);
}

// Opening

void AlarmLinkLocalRecord::OnDealWithOpenRecordTimer()
{
    // A recording whose time ran out while it waited would be closed before its first frame: it is not opened. One
    // that was given no time at all is still opened, and closed at the next check, as its scheme says.
    const QDateTime now = QDateTime::currentDateTime();
    m_listWaitRecord.erase(std::remove_if(m_listWaitRecord.begin(), m_listWaitRecord.end(),
                                          [&](const AlarmRecordInfo& record) {
                                              return record.Time > 0 && record.tStartTime.msecsTo(now) >=
                                                                            qint64(record.Time) * kMsPerSecond;
                                          }),
                           m_listWaitRecord.end());
    // Those still closing keep their streams until they are stopped.
    const int open = m_listRecord.size() + m_listClosing.size();
    if (!m_listWaitRecord.isEmpty() && open < kMaxRecordings) {
        const int count = std::min<int>({m_listWaitRecord.size(), kMaxRecordings - open, kMostOpensPerTick});
        for (int i = 0; i < count; ++i) {
            OpenRecord(m_listWaitRecord.first());
            m_listWaitRecord.removeFirst();
        }
    }
    UpdateTimers();
}

int AlarmLinkLocalRecord::OpenRecord(const AlarmRecordInfo& rec)
{
    KWX::IRealStreamComponent* streams = g_ModuleManager.pRealStreamModule;
    KWX::IRecordAccessComponent* records = g_ModuleManager.pRecordAccessModule;
    KWX::IRenderComponent* render = g_ModuleManager.pRenderModule;
    if (!streams || !records || !g_ModuleManager.pKIVService13 || !render)
        return -1;
    const QByteArray camera = rec.strLinkDevID.toUtf8();
    if (!QCommon::CheckMenuRight(kMenuRightLive) ||
        !QCommon::CheckChannelRight(camera.constData(), kChannelRightRecord))
        return -1;
    const int session =
        streams->GetStream(camera.constData(), rec.StreamType, records->GetRecordSink(), records, this, -1, -1);
    if (session < 0)
        return -1;
    AlarmRecordInfo opened = rec;
    opened.iSession = session;
    m_listRecord.append(opened);

    AlarmRecordPicInfo picture;
    picture.iSession = session;
    const int renderSession =
        streams->GetStream(camera.constData(), rec.StreamType, render->GetStreamSink(), render, this, -1, -1);
    if (renderSession < 0)
        return -1;
    picture.iRenderSession = renderSession;
    picture.pRenderWnd = new QWidget;
    picture.pRenderWnd->resize(kPictureWindowSize, kPictureWindowSize);
    if (render->OpenRender(kRenderProvider, picture.pRenderWnd->winId(), renderSession, &picture.iRenderPort) == 0)
        m_listRecordPic.append(picture);
    else
        ReleaseRecordPic(picture);
    return 0;
}

QString AlarmLinkLocalRecord::RecordFolderOf(const QString& cameraId)
{
    const std::optional<Ambrel::ChannelId> camera = CameraOf(cameraId);
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!camera || !devices)
        return {};
    const int unitType =
        devices->GetDeviceType(camera->deviceId) == DeviceType::AccessController ? UnitType::Door : UnitType::Video;
    const std::string deviceName = QCommon::GetDeviceName(camera->deviceId);
    const std::string channelName = QCommon::GetChannelName(camera->deviceId, int(camera->channel), unitType, -1);
    return RecordFolder::Root(QSystem::GetInstance()->m_SystemSetting.m_strRecordPath) + QLatin1Char('/') +
           RecordFolder::ChannelDayStep(deviceName, channelName, QDate::currentDate(), camera->deviceId,
                                        RecordFolder::kRecordingDeviceNameBytes) +
           QLatin1Char('/');
}

void AlarmLinkLocalRecord::OnDealWithFirstStream(int iSession)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    ULVOLogic::IRecordingService* preparation = g_ModuleManager.pKIVService13;
    KWX::IRecordAccessComponent* records = g_ModuleManager.pRecordAccessModule;
    if (!devices || !preparation || !records)
        return;
    for (int i = 0; i < m_listRecord.size();) {
        AlarmRecordInfo& record = m_listRecord[i];
        const std::optional<Ambrel::ChannelId> camera = CameraOf(record.strLinkDevID);
        if (record.iSession != iSession || !camera || record.listEvent.isEmpty()) {
            ++i;
            continue;
        }
        const int deviceType = devices->GetDeviceType(camera->deviceId);
        const int unitType = deviceType == DeviceType::AccessController ? UnitType::Door : UnitType::Video;
        const std::string deviceName = QCommon::GetDeviceName(camera->deviceId);
        const std::string channelName = QCommon::GetChannelName(camera->deviceId, int(camera->channel), unitType, -1);
        const QByteArray folder = RecordFolderOf(record.strLinkDevID).toUtf8();
        preparation->PrepareRecordStream(camera->deviceId, int(camera->channel), record.StreamType);
        const AlarmEvent& first = record.listEvent.first();
        record.iRecordId = records->CreateAlarmRecord(iSession, record.strLinkDevID.toUtf8().constData(),
                                                      record.StreamType, first.typeInfo.AlarmType, first.nAlarmTime,
                                                      first.strSdkChannelID.toUtf8().constData(), folder.constData(),
                                                      deviceName.c_str(), channelName.c_str(), this, kAlarmRecordMode);
        if (record.iRecordId == 0 || records->StartLocalRecord(record.iRecordId, true) != 0) {
            if (g_ModuleManager.pRealStreamModule)
                g_ModuleManager.pRealStreamModule->CloseStream(iSession);
            if (record.iRecordId != 0)
                records->StopLocalRecord(record.iRecordId);
            // The picture stream, its port and its window go with the recording.
            ReleasePictureOf(iSession);
            m_listRecord.removeAt(i);
            continue;
        }
        if (QPicAccessCtrl* pictures = g_ModuleManager.pPicAccessCtrl) {
            for (const AlarmRecordPicInfo& picture : m_listRecordPic) {
                if (picture.iSession == iSession) {
                    pictures->CapturePicForRecord(picture.iRenderPort, record.strLinkDevID, record.StreamType,
                                                  KWX::PicFormatJpeg, QString(), false);
                    break;
                }
            }
        }
        if (deviceType == DeviceType::TrafficCamera) {
            KALP_LOG(Info, "Time %s", qUtf8Printable(NowText()));
            record.tStartTime = QDateTime::currentDateTime();
        }
        KALP_LOG(Info, "Open Video Success!");
        Ambrel::AlarmLinks::CallLinkedPreset(record.strLinkDevID, record.Preposition);
        ClientLogCtrl::GetInstance()->WriteClientOperateLog(KWX::CLIENTLOG_START_RECORD, int(camera->deviceId),
                                                            int(camera->channel), std::string());
        ++i;
    }
    UpdateTimers();
}

// Ending

class AlarmLinkLocalRecord::CloseTick
{
public:
    /// A tick of the close timer has a tick's time of its own. A report closes with what the tick or the reports
    /// before it left, until a timer's interval has gone without closing, so that the reports that come together (a
    /// device's many, or those of streams it does not hold) close no more at once than a tick.
    CloseTick(AlarmLinkLocalRecord& owner, bool ofTimer)
        : m_owner(owner)
        , m_worked(!ofTimer)
    {
        if (ofTimer || !owner.m_sinceClosing.isValid() || owner.m_sinceClosing.hasExpired(kTimerMs))
            owner.m_closeSpentUs = 0;
        m_clock.start();
    }
    ~CloseTick()
    {
        m_owner.m_closeSpentUs += m_clock.nsecsElapsed() / 1000;
        m_owner.m_sinceClosing.start();
    }
    CloseTick(const CloseTick&) = delete;
    CloseTick& operator=(const CloseTick&) = delete;

    /// Whether the tick may do one more piece of work: a mark, a stop or the beginning of a close. The timer's first
    /// piece always goes, so that every tick gets on.
    bool Proceeds()
    {
        if (!std::exchange(m_worked, true))
            return true;
        return m_owner.m_closeSpentUs + m_clock.nsecsElapsed() / 1000 < kCloseTickBudgetUs;
    }

private:
    AlarmLinkLocalRecord& m_owner;
    QElapsedTimer m_clock;
    bool m_worked;
};

void AlarmLinkLocalRecord::OnDealWithCloseRecordTimer()
{
    CloseTick tick(*this, true);
    const QDateTime now = QDateTime::currentDateTime();
    // A recording whose time is up begins to close only when the closes before it are done, so that they end in
    // order and at most one is left half done for the next tick; until it begins, a further alarm still extends it.
    bool timeLeft = ContinueClosing(tick);
    for (int i = 0; timeLeft && i < m_listRecord.size();) {
        const AlarmRecordInfo& record = m_listRecord[i];
        const qint64 elapsed = record.tStartTime.msecsTo(now);
        const qint64 limit = qint64(record.Time) * kMsPerSecond;
        if (elapsed < limit && elapsed >= -limit) {
            ++i;
            continue;
        }
        if (!tick.Proceeds())
            break;
        KALP_LOG(Info, "occur time %s,end time is %s",
                 qUtf8Printable(record.tStartTime.toString(Common::kLocalTimeFormat)),
                 qUtf8Printable(now.toString(Common::kLocalTimeFormat)));
        KALP_LOG(Info, "Record time is %d", record.Time);
        BeginClose(i);
        timeLeft = ContinueClosing(tick);
    }
    UpdateTimers();
}

void AlarmLinkLocalRecord::BeginClose(int index)
{
    const AlarmRecordInfo closing = m_listRecord.takeAt(index);
    if (!g_ModuleManager.pRecordAccessModule || !g_ModuleManager.pRealStreamModule)
        return;
    ReleasePictureOf(closing.iSession);
    m_listClosing.append(closing);
}

bool AlarmLinkLocalRecord::ContinueClosing(CloseTick& tick)
{
    // A host call that runs an event loop can bring a report or a tick here again; the close under way goes on
    // from where it is, once that call returns.
    if (m_bContinuingClose)
        return false;
    const QScopedValueRollback<bool> continuing(m_bContinuingClose, true);
    while (!m_listClosing.isEmpty()) {
        // A copy, read again after each host call: one that runs an event loop may end the closes under it.
        const AlarmRecordInfo record = m_listClosing.first();
        const int marks = record.iRecordId != 0 ? record.listMark.size() : 0;
        if (!tick.Proceeds())
            return false;
        if (m_closingMarksHanded < marks) {
            // Counted before the call, so that what goes on after it does not hand this mark again.
            AddMark(record, m_closingMarksHanded++);
            continue;
        }
        m_closingMarksHanded = 0;
        EndRecord(m_listClosing.takeFirst());
    }
    return true;
}

int AlarmLinkLocalRecord::CloseRecord(const AlarmRecordInfo& rec)
{
    if (!g_ModuleManager.pRecordAccessModule || !g_ModuleManager.pRealStreamModule)
        return -1;
    ReleasePictureOf(rec.iSession);
    for (int mark = 0; rec.iRecordId != 0 && mark < rec.listMark.size(); ++mark)
        AddMark(rec, mark);
    EndRecord(rec);
    return 0;
}

void AlarmLinkLocalRecord::AddMark(const AlarmRecordInfo& rec, int index)
{
    KWX::IRecordAccessComponent* records = g_ModuleManager.pRecordAccessModule;
    if (!records)
        return;
    const AlarmRecordMark mark = rec.listMark.at(index);
    records->AddAlarmMark(rec.iRecordId, mark.alarmType, mark.strSource.toUtf8().constData(), quint32(mark.nAlarmTime));
}

void AlarmLinkLocalRecord::EndRecord(const AlarmRecordInfo& rec)
{
    KWX::IRecordAccessComponent* records = g_ModuleManager.pRecordAccessModule;
    KWX::IRealStreamComponent* streams = g_ModuleManager.pRealStreamModule;
    if (records && rec.iRecordId != 0) {
        records->StopLocalRecord(rec.iRecordId);
        const std::optional<Ambrel::ChannelId> camera = CameraOf(rec.strLinkDevID);
        if (g_ModuleManager.pDeviceManager && camera)
            ClientLogCtrl::GetInstance()->WriteClientOperateLog(KWX::CLIENTLOG_STOP_RECORD, int(camera->deviceId),
                                                                int(camera->channel), std::string());
    }
    if (streams && rec.iSession >= 0)
        streams->CloseStream(rec.iSession);
}

void AlarmLinkLocalRecord::ReleasePictureOf(int session)
{
    for (int i = 0; i < m_listRecordPic.size(); ++i) {
        if (m_listRecordPic[i].iSession == session) {
            ReleaseRecordPic(m_listRecordPic[i]);
            m_listRecordPic.removeAt(i);
            return;
        }
    }
}

void AlarmLinkLocalRecord::ReleaseRecordPic(AlarmRecordPicInfo& pic)
{
    if (g_ModuleManager.pRenderModule && pic.iRenderPort >= 0)
        g_ModuleManager.pRenderModule->FreePort(pic.iRenderPort);
    if (g_ModuleManager.pRealStreamModule && pic.iRenderSession >= 0)
        g_ModuleManager.pRealStreamModule->CloseStream(pic.iRenderSession);
    delete pic.pRenderWnd;
    pic = AlarmRecordPicInfo();
}

// Stream and task events

void AlarmLinkLocalRecord::OnReGetStream(int previous, int current)
{
    // One that is closing still closes its stream at the end.
    for (QList<AlarmRecordInfo>* records : {&m_listRecord, &m_listClosing}) {
        const auto record = std::find_if(records->begin(), records->end(),
                                         [&](const AlarmRecordInfo& each) { return each.iSession == previous; });
        if (record != records->end()) {
            record->iSession = current;
            break;
        }
    }
    for (AlarmRecordPicInfo& picture : m_listRecordPic) {
        if (picture.iRenderSession == previous) {
            picture.iRenderSession = current;
            break;
        }
    }
    for (AlarmRecordPicInfo& picture : m_listRecordPic) {
        if (picture.iSession == previous) {
            picture.iSession = current;
            break;
        }
    }
}

void AlarmLinkLocalRecord::OnCloseRecord(int session, int recordId)
{
    for (int i = 0; i < m_listRecord.size();) {
        const AlarmRecordInfo& record = m_listRecord[i];
        // A task's report names its own task as well, so it can close no other camera's recording.
        if (record.iSession == session && (recordId == 0 || record.iRecordId == recordId)) {
            BeginClose(i);
        } else {
            ++i;
        }
    }
    // At once as far as the time that the last tick and the reports since have left goes, the rest at the close
    // timer's pace: a device that goes ends all its recordings together.
    CloseTick tick(*this, false);
    ContinueClosing(tick);
    UpdateTimers();
}

void AlarmLinkLocalRecord::OnCaptureResult(int iRenderPort, bool, QString)
{
    for (int i = 0; i < m_listRecordPic.size(); ++i) {
        if (m_listRecordPic[i].iRenderPort == iRenderPort) {
            ReleaseRecordPic(m_listRecordPic[i]);
            m_listRecordPic.removeAt(i);
            return;
        }
    }
}

void AlarmLinkLocalRecord::UpdateTimers()
{
    const bool opening = !m_listWaitRecord.isEmpty();
    if (opening != m_pOpenTimer->isActive())
        opening ? m_pOpenTimer->start() : m_pOpenTimer->stop();
    const bool closing = !m_listRecord.isEmpty() || !m_listClosing.isEmpty();
    if (closing != m_pCloseTimer->isActive())
        closing ? m_pCloseTimer->start() : m_pCloseTimer->stop();
}
