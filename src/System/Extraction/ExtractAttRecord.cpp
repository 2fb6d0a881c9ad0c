#include "System/Extraction/ExtractAttRecord.h"

#include "Common/ChannelId.h"
#include "Common/InterfaceSetManager.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "JorvSdk/DevLogin_Info.h"
#include "JorvSdk/IJORVSDKIntelligent.h"
#include "System/Extraction/private/AccessConversion.h"
#include "System/qsystem.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "ULVOModel/ACSTreeModelExpand.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/DTime.h"
#include "kalp/Log.h"

#include <QDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace Ambrel {
namespace {

constexpr int kProgressSteps = 20;
constexpr int kCardPasswordOpen = 2;
constexpr int kDefaultOpenMethod = 3;
constexpr int kBlocklistedPerson = 4;
constexpr int kFacePageSize = 20;
/// How a recognised face is entered among the ways a door opens.
constexpr int kFaceOpenMethod = 15;
/// The least similarity of a face that counts for attendance, in percent.
constexpr int kAttendanceSimilarity = 80;

ExtractAttRecord::DoorReaderLookup& DoorReaders()
{
    static ExtractAttRecord::DoorReaderLookup lookup;
    return lookup;
}

bool IsCardDevice(int type)
{
    return type == DeviceType::AccessController || type == DeviceType::AttendanceTerminal;
}

bool IsVideoDevice(int type)
{
    return type == DeviceType::Camera || type == DeviceType::NetworkRecorder || type == DeviceType::IntelligentServer;
}

std::string Local8(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

void ExtractAttRecord::SetDoorReaderLookup(DoorReaderLookup lookup)
{
    DoorReaders() = std::move(lookup);
}

ExtractAttRecord::ExtractAttRecord()
    : m_dtBegin(QDateTime::currentDateTime().addDays(-30))
    , m_dtEnd(QDateTime::currentDateTime())
{
    qRegisterMetaType<QVector<AttendanceCardRec_t>>("QVector<AttendanceCardRec_t>");
    qRegisterMetaType<AttendanceCardRec_t>("AttendanceCardRec_t");
    qRegisterMetaType<int64_t>("int64_t");
    qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
    qRegisterMetaType<JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO*>("STRUCT_MEDIAFILE_FACERECOGNITION_INFO");

    connect(this, &ExtractAttRecord::sgnRefreshProgressBar, this, &ExtractAttRecord::OnRefreshProgressBar);
    connect(this, &ExtractAttRecord::SignalDrawCardRec, this, &ExtractAttRecord::OnDrawCardRec, Qt::QueuedConnection);
    connect(this, &ExtractAttRecord::SignalStopDrawCardRec, this, &ExtractAttRecord::OnStopDrawCardRec,
            Qt::QueuedConnection);
    connect(this, &ExtractAttRecord::sgnStartDrawRecord, this, &ExtractAttRecord::OnStartDrawRecord);
    connect(this, &ExtractAttRecord::sgnFindRecognition, this, &ExtractAttRecord::OnFindRecognition);
    connect(this, &ExtractAttRecord::sgnDoFindRecognition, this, &ExtractAttRecord::OnDoFindRecognition);
}

ExtractAttRecord::~ExtractAttRecord()
{
    if (m_pLogicModule) {
        StopExtractRecord();
        m_pLogicModule->RemoveObserver(this);
    }
    RegisterFaceCallback(nullptr);
}

void ExtractAttRecord::RegisterFaceCallback(JorvSdk::IJORVSDKIntelligent* intelligent)
{
    // Registered twice, every message would be handled twice.
    if (m_pIntelligent)
        m_pIntelligent->RemoveMessageCallback(&ExtractAttRecord::fpFaceRecognitionCallBack, this);
    m_pIntelligent = intelligent;
    if (m_pIntelligent)
        m_pIntelligent->AddMessageCallback(&ExtractAttRecord::fpFaceRecognitionCallBack, this);
}

void ExtractAttRecord::InitPtrInterfaceManager(CInterfaceSetManager* services)
{
    if (m_pLogicModule)
        m_pLogicModule->RemoveObserver(this);
    JorvSdk::IJORVSDKEntity* sdk = nullptr;
    if (services) {
        m_pACSUserDataManager = services->GetACSUserDataManager();
        m_pLogicModule = services->GetLogicModule();
        m_pDeviceManager = services->GetDeviceManager();
        m_pACSTreeModel = services->GetACSTreeModelExpand();
        sdk = services->GetJorvSdk();
    } else {
        m_pACSUserDataManager = g_ModuleManager.pACSUserDataManager;
        m_pLogicModule = g_ModuleManager.pLogicModule;
        m_pDeviceManager = g_ModuleManager.pDeviceManager;
        m_pACSTreeModel = g_ModuleManager.pACSTreeModelExpand;
        sdk = g_ModuleManager.pJorvSdk;
        const kalp::DMutexGuard lock(m_mutexDevice);
        m_mapDeviceID.clear();
    }
    if (m_pLogicModule)
        m_pLogicModule->AddObserver(this);
    RegisterFaceCallback(JorvSdk::FindModule<JorvSdk::IJORVSDKIntelligent>(sdk));
}

void ExtractAttRecord::SetExtractRecordType(ExtractRecordType type)
{
    m_eRecordType = type;
}

ExtractRecordType ExtractAttRecord::GetExtractRecordType() const
{
    return m_eRecordType;
}

void ExtractAttRecord::SetIsExtractPic(bool withPictures)
{
    m_bExtractPic = withPictures;
    if (withPictures) {
        const QString folder = QGetPictureDirPath() + "/ACSEventPic";
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            KALP_LOG(Error, "Cannot create the event picture folder %s", qUtf8Printable(folder));
    }
}

bool ExtractAttRecord::IsExtractPic() const
{
    return m_bExtractPic;
}

void ExtractAttRecord::ResetStart()
{
    {
        const QMutexLocker lock(&m_mutexCount);
        m_iTotal = 0;
        m_iProgressStep = 1;
        m_iDeviceRecordNum = 0;
        m_iRecognitionNum = 0;
        m_iCountOneTime = 0;
    }
    std::map<qint64, DeviceExtractState> running;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        running.swap(m_mapDeviceID);
    }
    // A query left running would deliver its late batches into this start.
    for (const auto& [deviceId, entry] : running)
        StopDeviceQuery(deviceId, entry);
    m_vecExtractData.clear();
    m_vecDeviceWindow.clear();
    m_iAttendanceNum = 0;
}

bool ExtractAttRecord::ResetWindow(const QString& begin, const QString& end, unsigned& from, unsigned& to)
{
    const QDateTime first = QDateTime::fromString(begin, Common::kLocalTimeFormat);
    const QDateTime last = QDateTime::fromString(end, Common::kLocalTimeFormat);
    if (!first.isValid() || !last.isValid()) {
        KALP_LOG(Error, "Extract refused: unreadable window [%s, %s]", qUtf8Printable(begin), qUtf8Printable(end));
        return false;
    }
    ResetStart();
    m_dtBegin = first;
    m_dtEnd = last;
    from = static_cast<unsigned>(first.toSecsSinceEpoch());
    to = static_cast<unsigned>(last.toSecsSinceEpoch());
    return true;
}

int ExtractAttRecord::StartExtractRecord(QString& begin, QString& end)
{
    unsigned from = 0;
    unsigned to = 0;
    return ResetWindow(begin, end, from, to) ? StartExtractRecord(from, to) : -1;
}

int ExtractAttRecord::StartExtractRecordByDevID(QString& begin, QString& end, qint64 deviceId)
{
    unsigned from = 0;
    unsigned to = 0;
    return ResetWindow(begin, end, from, to) ? StartExtractRecord(from, to, deviceId) : -1;
}

int ExtractAttRecord::StartExtractRecordByDevID(QString& begin, QString& end, std::vector<qint64> deviceIds)
{
    unsigned from = 0;
    unsigned to = 0;
    return ResetWindow(begin, end, from, to) ? StartExtractRecord(from, to, std::move(deviceIds)) : -1;
}

int ExtractAttRecord::StartExtractRecordByDevID(QString& begin, std::vector<qint64> deviceIds)
{
    const QDateTime from = QDateTime::fromString(begin, Common::kLocalTimeFormat);
    if (!from.isValid()) {
        KALP_LOG(Error, "Extract refused: unreadable begin %s", qUtf8Printable(begin));
        return -1;
    }
    ResetStart();
    if (!m_pLogicModule)
        return -1;
    const QDateTime now = QDateTime::currentDateTime();
    for (qint64 deviceId : deviceIds) {
        const qint64 last = m_pLogicModule->GetLastExtractTime(deviceId);
        const QDateTime deviceBegin = last > 0 ? QDateTime::fromSecsSinceEpoch(last) : from;
        const auto beginSeconds = static_cast<unsigned>(deviceBegin.toSecsSinceEpoch());
        const auto endSeconds = static_cast<unsigned>(now.toSecsSinceEpoch());
        // The new last time is stored only once the device has ended well, so that a failure loses nothing.
        if (beginSeconds <= endSeconds)
            m_vecDeviceWindow.push_back({deviceId, deviceBegin, now});
        else
            KALP_LOG(Trace, "ExtractRecord Time Error!dateBegin:[%lld];dateEnd:[%lld]",
                     static_cast<long long>(beginSeconds), static_cast<long long>(endSeconds));
    }
    return StartExtractRecord();
}

bool ExtractAttRecord::WindowIsEmpty(unsigned begin, unsigned end)
{
    if (end > begin)
        return false;
    emit sgnExtractTextNotify(tr("Begin time can't exceed end time!"));
    return true;
}

bool ExtractAttRecord::IsIntelligentDevice(qint64 deviceId) const
{
    const ULVOLogic::Held<ULVOLogic::IDevice> device(m_pDeviceManager->GetDevice(deviceId));
    // Only the video devices' interfaces answer the capability query.
    const bool video = dynamic_cast<ULVOLogic::IDeviceIPC*>(device.get()) ||
                       dynamic_cast<ULVOLogic::IDeviceNVR*>(device.get()) ||
                       dynamic_cast<ULVOLogic::IDeviceIVSS*>(device.get());
    return video && device->IsSupportFaceRecognition();
}

int ExtractAttRecord::StartExtractRecord(unsigned begin, unsigned end)
{
    if (!m_pLogicModule || !m_pDeviceManager || WindowIsEmpty(begin, end))
        return -1;
    std::vector<qint64> all;
    m_pDeviceManager->GetAllDeviceIds(all);

    const kalp::DMutexGuard lock(m_mutexDevice);
    if (m_eRecordType == ExtractRecord_Attendance) {
        bool offlinePoint = false;
        for (const ULVOLogic::AttendancePoint& point : m_pLogicModule->GetAttendancePoints()) {
            const int type = m_pDeviceManager->GetDeviceType(point.deviceId);
            if (!m_pDeviceManager->IsDeviceOnline(point.deviceId))
                offlinePoint = true;
            else if (type == DeviceType::AccessController || IsVideoDevice(type))
                m_mapDeviceID[point.deviceId] = {};
        }
        for (qint64 deviceId : all) {
            if (m_pDeviceManager->GetDeviceType(deviceId) != DeviceType::AttendanceTerminal)
                continue;
            if (m_pDeviceManager->IsDeviceOnline(deviceId))
                m_mapDeviceID[deviceId] = {};
            else
                offlinePoint = true;
        }
        return FinishSelection(
            offlinePoint ? tr("There is no online attendance point") : tr("There is no attendance point"), true);
    }

    for (qint64 deviceId : all) {
        if (!m_pDeviceManager->IsDeviceOnline(deviceId))
            continue;
        const int type = m_pDeviceManager->GetDeviceType(deviceId);
        if (type == DeviceType::AccessController ||
            (type == DeviceType::AttendanceTerminal && m_eRecordType == ExtractRecord_Both) ||
            (IsVideoDevice(type) && IsIntelligentDevice(deviceId)))
            m_mapDeviceID[deviceId] = {};
    }
    return FinishSelection(m_eRecordType == ExtractRecord_AccessControl
                               ? tr("There is no QRND or Intelligent Device")
                               : tr("There is no QRND,VELK or Intelligent Device"),
                           false);
}

int ExtractAttRecord::StartExtractRecord(unsigned begin, unsigned end, qint64 deviceId)
{
    if (!m_pLogicModule || !m_pDeviceManager || WindowIsEmpty(begin, end))
        return -1;
    const int type = m_pDeviceManager->GetDeviceType(deviceId);
    const kalp::DMutexGuard lock(m_mutexDevice);
    if (m_eRecordType == ExtractRecord_Attendance) {
        if (type == DeviceType::AttendanceTerminal) {
            m_mapDeviceID[deviceId] = {};
        } else {
            const std::vector<ULVOLogic::AttendancePoint> points = m_pLogicModule->GetAttendancePoints();
            if (points.empty()) {
                emit sgnExtractTextNotify(tr("There is no attendance point"));
                return -1;
            }
            for (const ULVOLogic::AttendancePoint& point : points) {
                if (point.deviceId == deviceId)
                    m_mapDeviceID[deviceId] = {};
            }
        }
        return FinishSelection(tr("No records!"), true);
    }

    const ULVOLogic::Held<ULVOLogic::IDevice> device(m_pDeviceManager->GetDevice(deviceId));
    if (!device) {
        KALP_LOG(Error, "GetDevice Info is NULL:%lld", static_cast<long long>(deviceId));
        return -1;
    }
    if (type == DeviceType::AccessController ||
        (type == DeviceType::AttendanceTerminal && m_eRecordType == ExtractRecord_Both) ||
        (IsVideoDevice(type) && IsIntelligentDevice(deviceId)))
        m_mapDeviceID[deviceId] = {};
    return FinishSelection(tr("Current device is not QRND,VELK or Intelligent Device!"), false);
}

int ExtractAttRecord::StartExtractRecord(unsigned begin, unsigned end, std::vector<qint64> deviceIds)
{
    if (!m_pLogicModule || !m_pDeviceManager || WindowIsEmpty(begin, end))
        return -1;
    const kalp::DMutexGuard lock(m_mutexDevice);
    for (qint64 deviceId : deviceIds) {
        const int type = m_pDeviceManager->GetDeviceType(deviceId);
        if (IsCardDevice(type)) {
            m_mapDeviceID[deviceId] = {};
            continue;
        }
        const ULVOLogic::Held<ULVOLogic::IDevice> device(m_pDeviceManager->GetDevice(deviceId));
        if (!device) {
            KALP_LOG(Error, "GetDevice Info is NULL:%lld", static_cast<long long>(deviceId));
            continue;
        }
        if (IsVideoDevice(type) && IsIntelligentDevice(deviceId))
            m_mapDeviceID[deviceId] = {};
    }
    return FinishSelection(tr("Current device is not attendance point!"), m_eRecordType == ExtractRecord_Attendance);
}

int ExtractAttRecord::StartExtractRecord()
{
    if (!m_pLogicModule || !m_pDeviceManager)
        return -1;
    const kalp::DMutexGuard lock(m_mutexDevice);
    for (const DeviceTimeWindow& window : m_vecDeviceWindow) {
        if (IsCardDevice(m_pDeviceManager->GetDeviceType(window.deviceId)))
            m_mapDeviceID[window.deviceId] = {};
    }
    return FinishSelection(tr("Current device is not attendance point!"), true);
}

int ExtractAttRecord::FinishSelection(const QString& noDeviceText, bool announce)
{
    if (m_mapDeviceID.empty()) {
        emit sgnExtractTextNotify(noDeviceText);
        return -1;
    }
    if (m_pACSTreeModel) {
        connect(m_pACSTreeModel, &ULVOModel::ACSTreeModelExpand::SignalStopSyncSubOfflineLog, this,
                &ExtractAttRecord::OnStopSyncSubOfflineLog,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        connect(m_pACSTreeModel, &ULVOModel::ACSTreeModelExpand::SignalSyncSubOfflineLogFinshed, this,
                &ExtractAttRecord::OnSyncSubOfflineLogFinshed,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    if (announce)
        emit sgnExtractTextNotify(tr("Start to extract attendance records."));
    emit sgnStartDrawRecord();
    return 0;
}

void ExtractAttRecord::OnStartDrawRecord()
{
    std::vector<qint64> devices;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        for (const auto& entry : m_mapDeviceID)
            devices.push_back(entry.first);
    }
    for (qint64 deviceId : devices) {
        // A central controller's sub-controllers first hand over the logs they kept offline, so that its query
        // holds them too; the device starts when the tree model says they are in.
        if (m_pACSTreeModel && DeviceTypeOf(deviceId) == DeviceType::AccessController &&
            m_pACSTreeModel->DeviceIsInExpandList(deviceId)) {
            SetSyncing(deviceId, true);
            bool ok = false;
            CentralControlSyncRecord(deviceId, ok);
            if (ok)
                continue;
            SetSyncing(deviceId, false);
        }
        DrawRecord(deviceId, true);
    }
}

void ExtractAttRecord::SetSyncing(qint64 deviceId, bool syncing)
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    const auto found = m_mapDeviceID.find(deviceId);
    if (found != m_mapDeviceID.end())
        found->second.syncing = syncing;
}

void ExtractAttRecord::CentralControlSyncRecord(qint64 deviceId, bool& ok)
{
    const int result =
        m_pACSTreeModel ? m_pACSTreeModel->SyncSubControlRecord(deviceId) : ULVOModel::ACSTreeModelExpand::kCannotSync;
    ok = result == ULVOModel::ACSTreeModelExpand::kSyncStarted;
    if (result != ULVOModel::ACSTreeModelExpand::kSyncRunning)
        return;
    // A sync that an earlier start asked for still moves logs: the device waits for its end, and keeps its span for
    // the next run, as the sub-controllers that ended before this start went unheard.
    ok = true;
    const kalp::DMutexGuard lock(m_mutexDevice);
    const auto found = m_mapDeviceID.find(deviceId);
    if (found != m_mapDeviceID.end())
        found->second.subSyncFailed = true;
}

void ExtractAttRecord::OnSyncSubOfflineLogFinshed(int64_t deviceId)
{
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        // A sync that another caller asked for, or that outlived its extraction, starts nothing.
        if (found == m_mapDeviceID.end() || !found->second.syncing)
            return;
        found->second.syncing = false;
    }
    DrawRecord(deviceId, false);
}

void ExtractAttRecord::OnStopSyncSubOfflineLog(int64_t deviceId, int subIndex, bool ok)
{
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        if (found == m_mapDeviceID.end() || !found->second.syncing)
            return;
        if (!ok)
            found->second.subSyncFailed = true;
    }
    ULVOLogic::DeviceInfo device;
    const QString name = m_pDeviceManager && m_pDeviceManager->GetDeviceInfo(deviceId, device) == 0
                             ? QString::fromStdString(device.name)
                             : QString();
    ULVOModel::AcsSubControlInfo sub;
    if (m_pACSTreeModel && m_pACSTreeModel->GetSubControlInfo(deviceId, subIndex, sub) && !ok)
        emit sgnExtractTextNotify(tr("%1-%2 sync offline log failed.").arg(name, sub.name));
}

void ExtractAttRecord::DrawRecord(qint64 deviceId, bool)
{
    QDateTime begin = m_dtBegin;
    QDateTime end = m_dtEnd;
    for (const DeviceTimeWindow& window : m_vecDeviceWindow) {
        if (window.deviceId == deviceId) {
            begin = window.begin;
            end = window.end;
        }
    }
    m_llBeginTime = begin.toMSecsSinceEpoch();
    m_llEndTime = end.toMSecsSinceEpoch();
    {
        const QMutexLocker count(&m_mutexCount);
        m_iValidRecordNum = 0;
    }

    const int type = m_pDeviceManager ? m_pDeviceManager->GetDeviceType(deviceId) : DeviceType::Unknown;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        DeviceExtractState& entry = m_mapDeviceID[deviceId];
        const bool subSyncFailed = entry.subSyncFailed;
        entry = {};
        entry.subSyncFailed = subSyncFailed;
        entry.recordType = m_eRecordType;
        entry.beginMs = m_llBeginTime;
        entry.endMs = m_llEndTime;
        entry.firstVELKOrVEMKChip = m_pACSTreeModel && m_pACSTreeModel->IsFirstVELKOrVEMKChip(deviceId);
    }
    const QString name = DeviceName(deviceId);

    if (IsCardDevice(type) && m_pLogicModule) {
        JorvSdk::DevLogin_Info info;
        CreateDevLoginInfo(deviceId, info);
        emit sgnExtractTextNotify(tr("Device %1 start to extract").arg(name));
        // The answer may come before the request returns; it finds the entry, whose result is then still 0, so a
        // refusal is taken from the answer and records wait for the result below.
        const kalp::DMutexGuard lock(m_mutexDevice);
        const int result =
            m_pLogicModule->StartQueryAccessCardRec(deviceId, m_llBeginTime, m_llEndTime, &info, m_bExtractPic);
        const auto found = m_mapDeviceID.find(deviceId);
        if (found != m_mapDeviceID.end()) {
            found->second.requestResult = result;
            if (result == 0)
                EndDevice(deviceId, found->second, true);
        }
        return;
    }

    emit sgnExtractTextNotify(tr("Device %1 start to extract").arg(name));
    if (IsVideoDevice(type) && m_pIntelligent) {
        SearchDeviceFaceInfo(deviceId);
        return;
    }
    // Nothing can answer for it; it ends now rather than keep the extraction running for ever.
    const kalp::DMutexGuard lock(m_mutexDevice);
    const auto found = m_mapDeviceID.find(deviceId);
    if (found != m_mapDeviceID.end())
        EndDevice(deviceId, found->second, true);
}

int ExtractAttRecord::CreateDevLoginInfo(qint64 deviceId, KWX::DeviceLogin& info)
{
    if (!g_ModuleManager.pDeviceManager && !m_pDeviceManager)
        return -1;
    ULVOLogic::IDeviceManager* manager = m_pDeviceManager ? m_pDeviceManager : g_ModuleManager.pDeviceManager;
    if (deviceId == -1)
        return -1;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(manager->GetDevice(deviceId));
    if (!device)
        return -1;
    info.deviceId = deviceId;
    info.port = device->GetPort();
    info.address = device->GetAddress();
    info.userName = device->GetUserName();
    info.password = device->GetPassword();
    info.isIdCardDevice = manager->GetDeviceType(deviceId) == DeviceType::IdentityTerminal;
    return 0;
}

void ExtractAttRecord::StopExtractRecord()
{
    if (!m_pLogicModule)
        return;
    std::map<qint64, DeviceExtractState> running;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        running.swap(m_mapDeviceID);
    }
    for (const auto& [deviceId, entry] : running)
        StopDeviceQuery(deviceId, entry);
    m_vecExtractData.clear();
    emit sgnExtractFinish();
}

void ExtractAttRecord::StopDeviceQuery(qint64 deviceId, const DeviceExtractState& entry)
{
    const int type = m_pDeviceManager ? m_pDeviceManager->GetDeviceType(deviceId) : DeviceType::Unknown;
    if (m_pLogicModule && IsCardDevice(type))
        m_pLogicModule->StopQueryAccessCardRec(deviceId);
    else if (m_pIntelligent && entry.findHandle != 0)
        m_pIntelligent->StopFindFaceFile(entry.findHandle);
}

bool ExtractAttRecord::ExtractRuning()
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    return !m_mapDeviceID.empty();
}

bool ExtractAttRecord::ExtractRuning(std::vector<qint64>& deviceIds)
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    for (qint64 deviceId : deviceIds) {
        if (m_mapDeviceID.count(deviceId))
            return true;
    }
    return false;
}

void ExtractAttRecord::SetManualInsertEnable(bool manual)
{
    m_bManualInsert = manual;
}

void ExtractAttRecord::ExtractDataInsertDB()
{
    if (m_vecExtractData.empty() || !m_pLogicModule)
        return;
    if (m_pLogicModule->InsertAttendanceData(m_vecExtractData) != 0) {
        // Kept, so that the caller can try again.
        KALP_LOG(Error, "Writing %d kept attendance records failed", static_cast<int>(m_vecExtractData.size()));
        return;
    }
    m_vecExtractData.clear();
}

void ExtractAttRecord::GetExtractDataVec(std::vector<ULVOLogic::tagAccessAttendanceData>& rows)
{
    rows = m_vecExtractData;
}

int ExtractAttRecord::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event || event->type != ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_QUERY_STARTED ||
        event->result == ULVOLogic::ULVOLogicEvent::kSuccess)
        return 0;
    const kalp::DMutexGuard lock(m_mutexDevice);
    const auto found = m_mapDeviceID.find(event->deviceId);
    if (found != m_mapDeviceID.end()) {
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(event->deviceId)));
        EndDevice(event->deviceId, found->second, true);
    }
    return 0;
}

int ExtractAttRecord::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    return event ? DealWithNotifyEvent(event) : 0;
}

int ExtractAttRecord::DealWithNotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    if (m_mapDeviceID.empty() || event->type != ULVOLogic::ULVOLOGIC_EVENT_ACCESS_CARD_RECORDS)
        return 0;
    const qint64 deviceId = event->deviceId;
    const auto found = m_mapDeviceID.find(deviceId);
    if (found == m_mapDeviceID.end()) {
        KALP_LOG(Warning, "not find report devID[%lld], ignore notify!", static_cast<long long>(deviceId));
        return 0;
    }
    DeviceExtractState& entry = found->second;
    if (entry.ending)
        return 0;
    static const std::vector<ULVOLogic::tagAccessCardRec> kNoRecords;
    const std::vector<ULVOLogic::tagAccessCardRec>& batch = event->accessRecords ? *event->accessRecords : kNoRecords;
    const int batchSize = static_cast<int>(batch.size());

    {
        const QMutexLocker count(&m_mutexCount);
        if (entry.state == 0) {
            m_iTotal += event->total;
            entry.state = 1;
            entry.deviceTotal = event->total;
        }
        m_iCountOneTime = m_iTotal / kProgressSteps;
    }
    bool extractEnd = event->endMark;
    entry.receivedNum += batchSize;

    if (event->result != ULVOLogic::ULVOLogicEvent::kSuccess) {
        KALP_LOG(Error, "Extract record num is %d", entry.receivedNum);
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(deviceId)));
        EndDevice(deviceId, entry, true);
        return 0;
    }
    if (entry.requestResult == 0)
        return 0;
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0)
        return 0;
    KALP_LOG(Trace, "IP:[%s] total:[%d] recv:[%d]", info.address.c_str(), entry.deviceTotal, entry.receivedNum);

    const qint64 offsetMs = static_cast<qint64>(QCommon::GetDeviceUTCTime(deviceId)) * 1000;
    QVector<AttendanceCardRec_t> kept;
    kept.reserve(batchSize);
    for (const ULVOLogic::tagAccessCardRec& source : batch) {
        AttendanceCardRec_t record;
        record.llDeviceID = deviceId;
        record.nDoor = source.door;
        record.strCardNo = QString::fromLocal8Bit(source.cardNo.c_str());
        record.llTime = source.time + offsetMs;
        record.strUserID = QString::fromLocal8Bit(source.userId.c_str());
        record.nRecordValue = source.recordValue;
        record.nOpenMethod = source.openMethod;
        record.strPicPath = QString::fromLocal8Bit(source.picturePath.c_str());
        record.strPicName = AccessConversion::PictureName(record.strPicPath);
        record.nReaderID = source.readerId;
        record.nCardType = source.cardType;
        record.bStatus = source.success;
        record.nErrorCode = source.errorCode;
        if (record.llTime > entry.endMs)
            continue;
        if (entry.firstVELKOrVEMKChip && record.llTime < entry.beginMs) {
            KALP_LOG(Trace, "Extract end is %d", extractEnd ? 1 : 0);
            extractEnd = true;
            continue;
        }
        kept.push_back(record);
    }

    entry.validRecords += kept.size();
    {
        const QMutexLocker count(&m_mutexCount);
        m_iValidRecordNum = entry.validRecords;
        m_iDeviceRecordNum += batchSize;
        KALP_LOG(Trace, "Valid records %d, Device record %d", entry.validRecords, m_iDeviceRecordNum);
        KALP_LOG(Trace, "m_iCountOneTime %d,beishu %d = %d ", m_iCountOneTime, m_iProgressStep,
                 m_iCountOneTime * m_iProgressStep);
    }
    {
        const QMutexLocker kinds(&m_mutexKinds);
        m_batchKinds.push_back(entry.recordType);
    }
    emit SignalDrawCardRec(kept);

    {
        const QMutexLocker count(&m_mutexCount);
        if (m_iDeviceRecordNum >= m_iCountOneTime * m_iProgressStep) {
            ++m_iProgressStep;
            if (m_iProgressStep <= kProgressSteps) {
                emit sgnRefreshProgressBar(m_iProgressStep);
                KALP_LOG(Trace, "RefreshProgressBar is %d", m_iProgressStep);
            }
        }
        if (m_iDeviceRecordNum == m_iTotal && m_mapDeviceID.size() == 1)
            KALP_LOG(Trace, "Device all record num is %d , m_iTotal num is %d, m_mapDeviceID size is %d",
                     m_iDeviceRecordNum, m_iTotal, static_cast<int>(m_mapDeviceID.size()));
    }
    if (batchSize != 0 && !extractEnd)
        return 0;
    KALP_LOG(Info, "Extract record num is %d，Insert sql record num is %d,Device all record is %d", entry.receivedNum,
             entry.validRecords, entry.deviceTotal);
    KALP_LOG(Info, "m_pVecCardRec size is %d ,Extract end is %d", batchSize, extractEnd ? 1 : 0);
    EndDevice(deviceId, entry, false);
    return 0;
}

void ExtractAttRecord::EndDevice(qint64 deviceId, DeviceExtractState& entry, bool failed)
{
    if (entry.ending)
        return;
    entry.ending = true;
    entry.failed = entry.failed || failed;
    emit SignalStopDrawCardRec(deviceId);
}

void ExtractAttRecord::OnStopDrawCardRec(int64_t deviceId)
{
    if (!m_pLogicModule)
        return;
    DeviceExtractState entry;
    bool empty = false;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        // A stop of an earlier start finds the device not ending, or not there.
        if (found == m_mapDeviceID.end() || !found->second.ending)
            return;
        entry = found->second;
        m_mapDeviceID.erase(found);
        empty = m_mapDeviceID.empty();
    }
    StopDeviceQuery(deviceId, entry);

    // The device's batches were queued before its stop, so they are written by now.
    const bool cards = m_pDeviceManager && IsCardDevice(m_pDeviceManager->GetDeviceType(deviceId));
    // A card device tells its count only when it ended well and brought records; a face find always tells how far it
    // came, a refused one after its failure text.
    const bool tell = cards ? !entry.failed && entry.validRecords > 0 : !entry.writeFailed;
    if (tell)
        emit sgnExtractTextNotify(QString("%1:\n").arg(cards ? DeviceAddress(deviceId) : DeviceName(deviceId)) +
                                  tr("Had extracted attendance rec %1").arg(entry.validRecords));
    if (!entry.failed) {
        for (const DeviceTimeWindow& window : m_vecDeviceWindow) {
            if (window.deviceId == deviceId && !entry.subSyncFailed)
                m_pLogicModule->SetLastExtractTime(deviceId, window.end.toSecsSinceEpoch());
        }
    }
    m_iAttendanceNum = 0;
    {
        const QMutexLocker count(&m_mutexCount);
        m_iValidRecordNum = 0;
    }
    if (empty) {
        emit sgnExtractFinish();
        emit sgnLastDevDrawRecord();
    }
}

void ExtractAttRecord::OnRefreshProgressBar(int step)
{
    KALP_LOG(Trace, "%d", step);
}

void ExtractAttRecord::OnDrawCardRec(QVector<AttendanceCardRec_t> records)
{
    ExtractRecordType kind = m_eRecordType;
    {
        const QMutexLocker kinds(&m_mutexKinds);
        if (!m_batchKinds.empty()) {
            kind = m_batchKinds.front();
            m_batchKinds.pop_front();
        }
    }
    ConvertBatch(records, kind);
}

void ExtractAttRecord::ConvertBatch(const QVector<AttendanceCardRec_t>& records, ExtractRecordType kind)
{
    switch (kind) {
    case ExtractRecord_Attendance:
        OnDrawAttendaceRec(records);
        break;
    case ExtractRecord_AccessControl:
        OnDrawAccessRec(records);
        break;
    case ExtractRecord_Both:
        OnDrawAttendaceRec(records);
        OnDrawAccessRec(records);
        break;
    }
}

void ExtractAttRecord::MarkWriteFailed(const QVector<AttendanceCardRec_t>& records)
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    for (const AttendanceCardRec_t& record : records) {
        const auto found = m_mapDeviceID.find(record.llDeviceID);
        if (found != m_mapDeviceID.end()) {
            found->second.failed = true;
            found->second.writeFailed = true;
        }
    }
}

quint32 ExtractAttRecord::FindPerson(const QString& validCard, const QString& userId) const
{
    if (!m_pACSUserDataManager)
        return 0;
    quint32 personId = 0;
    QString name;
    if (!validCard.isEmpty())
        m_pACSUserDataManager->GetPersonByCard(validCard, personId, name);
    if (personId == 0 && !userId.isEmpty())
        personId = m_pACSUserDataManager->GetPersonCode(userId);
    return personId;
}

int ExtractAttRecord::GetAccessSubAlarmType(const tagAttendanceCardRec* record) const
{
    return record ? AccessConversion::AccessSubAlarmType(*record) : -1;
}

int ExtractAttRecord::GetAlarmTypeByErrorCode(int errorCode) const
{
    return AccessConversion::AlarmTypeByErrorCode(errorCode);
}

bool ExtractAttRecord::CheckIsAttendancePoint(qint64 deviceId, int) const
{
    if (m_pDeviceManager && m_pDeviceManager->GetDeviceType(deviceId) == DeviceType::AttendanceTerminal)
        return true;
    if (!m_pLogicModule)
        return false;
    for (const ULVOLogic::AttendancePoint& point : m_pLogicModule->GetAttendancePoints()) {
        if (point.deviceId == deviceId)
            return true;
    }
    return false;
}

qint64 ExtractAttRecord::DoorUniqueIdForAttendance(qint64 deviceId, int door) const
{
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0)
        return 0;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(m_pDeviceManager->GetDevice(deviceId));
    if (!device)
        return 0;
    const bool doorsOnly = device->GetType() == DeviceType::AccessController;
    for (qint64 channelId : info.channelIds) {
        ULVOLogic::ChannelInfo channel;
        if (m_pDeviceManager->GetChannelInfo(channelId, channel) != 0 || channel.number != door)
            continue;
        if (doorsOnly && channel.unitType != UnitType::Door)
            continue;
        return channel.id;
    }
    return 0;
}

void ExtractAttRecord::OnDrawAttendaceRec(QVector<AttendanceCardRec_t> records)
{
    // Fetched once per batch: each lookup asks the logic module or walks all channels of the device.
    std::set<qint64> points;
    if (m_pLogicModule) {
        for (const ULVOLogic::AttendancePoint& point : m_pLogicModule->GetAttendancePoints())
            points.insert(point.deviceId);
    }
    std::map<std::pair<qint64, int>, qint64> doorIds;
    std::map<std::pair<QString, QString>, quint32> persons;
    std::vector<ULVOLogic::tagAccessAttendanceData> rows;
    rows.reserve(static_cast<size_t>(records.size()));
    for (const AttendanceCardRec_t& record : records) {
        const bool logged = kalp::DPrintLog::instance()->IsEnabled(kalp::LogInfo);
        const QString time =
            logged ? QDateTime::fromMSecsSinceEpoch(record.llTime).toString(Common::kLocalTimeFormat) : QString();
        const QString masked = logged ? AccessConversion::MaskedCardNo(record.strCardNo) : QString();
        KALP_LOG(Info, "Extract Attendance:DeviceID [%lld], ChannelID[%d], CardID[%s], UserID [%s], Time[%s]",
                 static_cast<long long>(record.llDeviceID), record.nDoor, qUtf8Printable(masked),
                 qUtf8Printable(record.strUserID), qUtf8Printable(time));
        const bool isPoint =
            points.count(record.llDeviceID) ||
            (m_pDeviceManager && m_pDeviceManager->GetDeviceType(record.llDeviceID) == DeviceType::AttendanceTerminal);
        if (!isPoint) {
            KALP_LOG(Info,
                     "Extract Attendance continue:not Atteandance, Point DeviceID [%lld], ChannelID[%d], CardID[%s], "
                     "UserID [%s], Time[%s]",
                     static_cast<long long>(record.llDeviceID), record.nDoor, qUtf8Printable(masked),
                     qUtf8Printable(record.strUserID), qUtf8Printable(time));
            continue;
        }
        const auto who = std::make_pair(AccessConversion::ValidCardNo(record.strCardNo), record.strUserID);
        auto person = persons.find(who);
        if (person == persons.end())
            person = persons.emplace(who, FindPerson(who.first, who.second)).first;
        const quint32 personId = person->second;
        if (personId == 0) {
            KALP_LOG(Info,
                     "Extract Attendance continue:PersonID = 0, DeviceID [%lld], ChannelID[%d], CardID[%s], "
                     "UserID [%s], Time[%s]",
                     static_cast<long long>(record.llDeviceID), record.nDoor, qUtf8Printable(masked),
                     qUtf8Printable(record.strUserID), qUtf8Printable(time));
            continue;
        }
        const auto door = std::make_pair(record.llDeviceID, record.nDoor);
        auto doorId = doorIds.find(door);
        if (doorId == doorIds.end())
            doorId = doorIds.emplace(door, DoorUniqueIdForAttendance(record.llDeviceID, record.nDoor)).first;

        ULVOLogic::tagAccessAttendanceData row;
        row.personId = personId;
        row.time = record.llTime;
        row.recordValue = record.nRecordValue;
        row.openMethod = record.nOpenMethod;
        row.deviceId = record.llDeviceID;
        row.door = record.nDoor;
        row.doorUniqueId = doorId->second;
        row.pictureName = Local8(record.strPicName);
        row.picturePath = Local8(record.strPicPath);
        (m_bManualInsert ? m_vecExtractData : rows).push_back(row);
        ++m_iAttendanceNum;
    }
    if (!rows.empty() && m_pLogicModule && m_pLogicModule->InsertAttendanceData(rows) != 0) {
        KALP_LOG(Error, "Writing %d attendance records failed", static_cast<int>(rows.size()));
        MarkWriteFailed(records);
    }
}

int ExtractAttRecord::GetNameByUniqueID(int door, qint64 deviceId, qint64& uniqueId, QString& name) const
{
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0) {
        KALP_LOG(Trace, "GetNameByUniqueID ERROE iUniqueID = %lld iNo = %d", static_cast<long long>(deviceId), door);
        return 0;
    }
    const int unitWanted = IsVideoDevice(info.type) ? UnitType::Video : UnitType::Door;
    name = QString::fromStdString(info.name);
    if (door == -1) {
        uniqueId = 0;
    } else {
        for (qint64 channelId : info.channelIds) {
            ULVOLogic::ChannelInfo channel;
            if (m_pDeviceManager->GetChannelInfo(channelId, channel) != 0 || channel.number != door ||
                channel.unitType != unitWanted)
                continue;
            uniqueId = channel.id;
            name = QString::fromStdString(info.name) + "/" + QString::fromStdString(channel.name);
            break;
        }
    }
    KALP_LOG(Trace, "GetNameByUniqueID SUCCESS iUniqueID = %lld iNo = %d strName = %s",
             static_cast<long long>(deviceId), door, info.name.c_str());
    return 0;
}

void ExtractAttRecord::OnDrawAccessRec(QVector<AttendanceCardRec_t> records)
{
    std::vector<ULVOLogic::tagAccessEventRecord> rows;
    for (AttendanceCardRec_t record : records) {
        ULVOLogic::tagAccessEventRecord row;
        QString name;
        GetNameByUniqueID(record.nDoor, record.llDeviceID, row.doorUniqueId, name);
        row.door = record.nDoor;
        row.time = Local8(QDateTime::fromSecsSinceEpoch(record.llTime / 1000).toString(Common::kLocalTimeFormat));
        row.eventTime = row.time;
        row.openMethod = record.nOpenMethod == 0 ? kDefaultOpenMethod : record.nOpenMethod;
        if (record.nOpenMethod == kCardPasswordOpen && record.strUserID.isEmpty()) {
            // Read as C reads "%llx": the leading hexadecimal digits, whatever follows them.
            unsigned long long number = 0;
            if (std::sscanf(record.strCardNo.toLatin1().constData(), "%llx", &number) == 1 && number > 0)
                record.strUserID = QString::number(number);
        }
        row.alarmType = GetAccessSubAlarmType(&record);

        bool twoWay = false;
        bool readerFlag = true;
        ULVOLogic::DeviceInfo info;
        const bool known = m_pDeviceManager && m_pDeviceManager->GetDeviceInfo(record.llDeviceID, info) == 0;
        if (record.nReaderID != AttendanceCardRec_t::kNoReader && known) {
            ULVOModel::_AcsReaderInfo reader;
            if (DoorReaders())
                DoorReaders()(row.doorUniqueId, reader);
            readerFlag = reader.bEnter;
            if (m_pACSTreeModel) {
                twoWay = m_pACSTreeModel->DeviceIsInExpandList(record.llDeviceID)
                             ? m_pACSTreeModel->SubControlIsBidirection(record.llDeviceID, record.nDoor)
                             : m_pACSTreeModel->IsBidirectionDevice(record.llDeviceID);
            }
        }
        row.direction = record.nReaderID == AttendanceCardRec_t::kNoReader
                            ? AccessConversion::NoDirection
                            : (known ? AccessConversion::PassDirection(record.nReaderID, twoWay, readerFlag)
                                     : AccessConversion::Leaving);

        const QString validCard = AccessConversion::ValidCardNo(record.strCardNo);
        row.cardNo = Local8(validCard);
        row.channelId = ChannelId::Video(record.llDeviceID, record.nDoor).ToText().toStdString();
        row.pictureName = Local8(record.strPicName);

        const quint32 personId = FindPerson(validCard, record.strUserID);
        ULVOModel::_PERSON person;
        if (personId != 0 && m_pACSUserDataManager->GetPersonByID(personId, person, true)) {
            row.personType = person.nCardType;
            if (record.bStatus && record.nErrorCode == 0 && record.nCardType != kBlocklistedPerson &&
                person.nCardType == kBlocklistedPerson)
                row.alarmType = AccessConversion::kBlocklistAlarm;
            row.personText = Local8(person.strUserId);
            row.personName = person.strName.toStdString();
            if (row.cardNo.empty() && !record.strUserID.isEmpty()) {
                if (!person.strCardNo.isEmpty()) {
                    row.cardNo = Local8(person.strCardNo);
                } else {
                    const QStringList cards = m_pACSUserDataManager->GetCardDataFromMemEx(personId);
                    if (!cards.isEmpty())
                        row.cardNo = Local8(cards.first());
                }
            }
        }
        rows.push_back(row);
    }
    if (m_pLogicModule && m_pLogicModule->InsertAccessRecords(rows) != 0) {
        KALP_LOG(Error, "Writing %d access records failed", static_cast<int>(rows.size()));
        MarkWriteFailed(records);
    }
}

int ExtractAttRecord::SearchDeviceFaceInfo(qint64 deviceId)
{
    JorvSdk::FaceRecognitionFindCondition condition;
    const auto toFindTime = [](const QDateTime& time) {
        const QDate date = time.date();
        const QTime clock = time.time();
        return JorvSdk::FindTime{date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
    };
    QDateTime begin = m_dtBegin;
    QDateTime end = m_dtEnd;
    for (const DeviceTimeWindow& window : m_vecDeviceWindow) {
        if (window.deviceId == deviceId) {
            begin = window.begin;
            end = window.end;
        }
    }
    condition.begin = toFindTime(begin);
    condition.end = toFindTime(end);
    condition.similarityLow = kAttendanceSimilarity;
    // Held, so that the answer is matched only once its request's number is known.
    const kalp::DMutexGuard lock(m_mutexDevice);
    const int request = m_pIntelligent->StartFindFaceRecognition(deviceId, &condition);
    const auto found = m_mapDeviceID.find(deviceId);
    if (found != m_mapDeviceID.end())
        found->second.findRequest = request;
    return 0;
}

int ExtractAttRecord::fpFaceRecognitionCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    if (!message || !user)
        return -1;
    return static_cast<ExtractAttRecord*>(user)->DealWithFRMsg(message);
}

int ExtractAttRecord::DealWithFRMsg(JorvSdk::JORVSDKCBMessage* message)
{
    const kalp::DMutexGuard lock(m_mutexDevice);
    if (m_mapDeviceID.empty())
        return 0;
    if (message->type == JorvSdk::MessageType::StartFindFaceFile) {
        const auto* opened = static_cast<const JorvSdk::StartFindFaceFileMsg*>(message);
        const auto found = m_mapDeviceID.find(opened->deviceId);
        if (found == m_mapDeviceID.end() || found->second.ending || !IsVideoDevice(DeviceTypeOf(opened->deviceId))) {
            KALP_LOG(Warning, "not find report devID[%lld], ignore notify!", static_cast<long long>(opened->deviceId));
            return 0;
        }
        DeviceExtractState& entry = found->second;
        // Another extractor's find of the same device answers all callbacks too.
        if (entry.findRequest > 0 && opened->sequence != entry.findRequest)
            return 0;
        if (opened->result != 0) {
            emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(opened->deviceId)));
            EndDevice(opened->deviceId, entry, true);
            return 0;
        }
        // A second find of the device would page into the first one's counts, and the same find opened again would
        // be read twice.
        if (entry.state != 0)
            return 0;
        {
            const QMutexLocker count(&m_mutexCount);
            m_iTotal += opened->total;
            entry.state = 1;
            entry.deviceTotal = opened->total;
            entry.findHandle = opened->findHandle;
            m_iCountOneTime = m_iTotal / kProgressSteps;
        }
        emit sgnFindRecognition(opened->deviceId, opened->findHandle, opened->total);
        return 0;
    }
    if (message->type != JorvSdk::MessageType::DoFindFaceFile)
        return 0;

    const auto* page = static_cast<const JorvSdk::DoFindFaceFileMsg*>(message);
    const auto found = m_mapDeviceID.find(page->deviceId);
    // The other extractor hears the same module: only a page of this device's own find counts.
    if (found == m_mapDeviceID.end() || found->second.ending || found->second.findHandle == 0 ||
        found->second.findHandle != page->findHandle)
        return 0;
    DeviceExtractState& entry = found->second;
    const bool readable =
        page->count >= 0 && page->count <= kFacePageSize && (page->count == 0 || page->faceRecognition != nullptr);
    if (page->result != 0 || !readable) {
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(page->deviceId)));
        EndDevice(page->deviceId, entry, true);
        return 0;
    }
    auto* records = m_facePages.Copy(page->faceRecognition, page->count);
    emit sgnDoFindRecognition(page->deviceId, page->findHandle, page->passThrough, page->count, records,
                              page->picturePaths, page->count < kFacePageSize);
    return 0;
}

void ExtractAttRecord::OnFindRecognition(int64_t deviceId, int64_t findHandle, int)
{
    int start = 0;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        if (found == m_mapDeviceID.end() || found->second.findHandle != findHandle)
            return;
        start = found->second.nextStart;
    }
    SetDofindFaceFile(deviceId, 0, findHandle, start, kFacePageSize);
}

void ExtractAttRecord::SetDofindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start, int count)
{
    if (m_pIntelligent)
        m_pIntelligent->DoFindFaceFile(deviceId, passThrough, findHandle, start, count, m_bExtractPic,
                                       JorvSdk::FindType::Recognition);
}

void ExtractAttRecord::OnDoFindRecognition(int64_t deviceId, int64_t findHandle, int passThrough, int count,
                                           JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                                           const std::vector<std::string>& picturePaths, bool lastPage)
{
    const auto owned = m_facePages.Take(records);
    QVector<AttendanceCardRec_t> rows;
    for (int i = 0; i < count; ++i) {
        const JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO& face = records[i];
        if (face.valid == 0)
            continue;
        AttendanceCardRec_t row;
        row.llDeviceID = deviceId;
        row.nDoor = face.channel;
        const JorvSdk::FindTime& t = face.time;
        row.llTime = kalp::DTime::MakeTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
        row.strUserID = QString::fromUtf8(face.userId, static_cast<int>(strnlen(face.userId, sizeof face.userId)));
        row.nRecordValue = AttendanceCardRec_t::kNoReader;
        row.nOpenMethod = kFaceOpenMethod;
        row.nReaderID = AttendanceCardRec_t::kNoReader;
        row.bStatus = true;
        const size_t index = static_cast<size_t>(i);
        if (m_bExtractPic && index < picturePaths.size() && !picturePaths[index].empty()) {
            row.strPicPath = QString::fromLocal8Bit(picturePaths[index].c_str());
            row.strPicName = AccessConversion::PictureName(row.strPicPath);
        }
        rows.push_back(row);
    }

    ExtractRecordType kind = m_eRecordType;
    int nextStart = 0;
    {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        if (found == m_mapDeviceID.end() || found->second.ending || found->second.findHandle != findHandle)
            return; // stopped meanwhile
        DeviceExtractState& entry = found->second;
        entry.nextStart += count;
        entry.receivedNum += count;
        entry.validRecords += rows.size();
        nextStart = entry.nextStart;
        kind = entry.recordType;
        {
            const QMutexLocker counts(&m_mutexCount);
            m_iRecognitionNum += count;
            m_iDeviceRecordNum += count;
        }
        const QMutexLocker kinds(&m_mutexKinds);
        m_batchKinds.push_back(kind);
    }
    emit SignalDrawCardRec(rows);

    {
        const QMutexLocker lock(&m_mutexCount);
        if (m_iDeviceRecordNum >= m_iCountOneTime * m_iProgressStep) {
            ++m_iProgressStep;
            if (m_iProgressStep <= kProgressSteps)
                emit sgnRefreshProgressBar(m_iProgressStep);
        }
    }

    if (lastPage) {
        const kalp::DMutexGuard lock(m_mutexDevice);
        const auto found = m_mapDeviceID.find(deviceId);
        if (found != m_mapDeviceID.end())
            EndDevice(deviceId, found->second, false);
        return;
    }
    SetDofindFaceFile(deviceId, passThrough, findHandle, nextStart, kFacePageSize);
}

void ExtractAttRecord::OnStopFindRecognition(int64_t findHandle)
{
    if (m_pIntelligent)
        m_pIntelligent->StopFindFaceFile(findHandle);
}

int ExtractAttRecord::DeviceTypeOf(qint64 deviceId) const
{
    return m_pDeviceManager ? m_pDeviceManager->GetDeviceType(deviceId) : DeviceType::Unknown;
}

QString ExtractAttRecord::DeviceName(qint64 deviceId) const
{
    if (!m_pDeviceManager)
        return {};
    const ULVOLogic::Held<ULVOLogic::IDevice> device(m_pDeviceManager->GetDevice(deviceId));
    return device ? QString::fromStdString(device->GetName()) : QString();
}

QString ExtractAttRecord::DeviceAddress(qint64 deviceId) const
{
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0)
        return {};
    return QString::fromStdString(info.address);
}

} // namespace Ambrel
