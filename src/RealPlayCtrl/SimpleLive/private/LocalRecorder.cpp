/*
 * Runs a recording in two steps. Start asks for a second stream that feeds the record component
 * and stores its session in the window's entry; the first frame, on a stream thread, finds the
 * entry by session, creates and starts the file and stores its handle. The stop methods and a
 * failed first frame all end in Close, which resets the entry. A session is valid from 0, a handle
 * from 1. Close and Failed take no lock themselves and expect the caller to hold m_mutex.
 * SetComponents must come before Start, which does nothing without both KWX components.
 */
#include "RealPlayCtrl/SimpleLive/private/LocalRecorder.h"

#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/RealStream.h"
#include "KWX/RecordAccess.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/SimpleLive/QRealPlay.h"
#include "System/qsystem.h"
#include "ULVOLogic/IRecordingService.h"

namespace SimpleLive {
namespace {

constexpr int kTextNotification = 1;
constexpr int kRecordNotification = 3;
constexpr int kRecordMode = 1;
constexpr int kDefaultStreamParam = -1;
constexpr int kRecordPictureFormat = 1;

QString FailedText(int window)
{
    // Windows are numbered from 1 for the user, so window 0 reads "Window1".
    return QRealPlay::tr("Window%1 local record failed.").arg(window + 1);
}

} // namespace

LocalRecorder::LocalRecorder(void* user, Hooks hooks)
    : m_user(user)
    , m_hooks(std::move(hooks))
{}

// Open entries are closed through the components last set, so these must still exist here or have
// been replaced by null.
LocalRecorder::~LocalRecorder()
{
    StopAll();
}

void LocalRecorder::SetComponents(KWX::IRealStreamComponent* streams, KWX::IRecordAccessComponent* records,
                                  QRealPlayFunction* engine, QPicAccessCtrl* pictures)
{
    const kalp::DMutexGuard lock(m_mutex);
    m_streams = streams;
    m_records = records;
    m_engine = engine;
    m_pictures = pictures;
}

bool LocalRecorder::IsRecording(int window) const
{
    const kalp::DMutexGuard lock(m_mutex);
    // True as soon as the stream session is stored, so also while the file still waits for its
    // first frame.
    return window >= 0 && window < kWindowCount && m_entries[size_t(window)].sessionId >= 0;
}

QString LocalRecorder::Folder(const QString& recordPath, qint64 deviceId, const QDate& day)
{
    const std::optional<ULVOLogic::DeviceInfo> device = Ambrel::FindDevice(deviceId);
    if (!device)
        return {};
    return RecordFolder::Root(recordPath) + '/' + RecordFolder::DeviceDayStep(device->name, day, deviceId) + '/';
}

void LocalRecorder::Start(int window, const Play_Wnd_Info& cell)
{
    if (window < 0 || window >= kWindowCount || !m_streams || !m_records)
        return;
    int deviceId = -1;
    int channel = -1;
    // An id that does not yield a device and a channel ends here without a notice; the failures
    // further down do notify.
    if (QCommon::GetDevIdAndChannelId(cell.strCameraID.c_str(), deviceId, channel) != 0 || deviceId < 0 || channel < 0)
        return;
    if (ULVOLogic::IRecordingService* service = g_ModuleManager.pKIVService13)
        service->PrepareRecordStream(deviceId, channel, cell.nStreamType);

    // The day is fixed here and not at the first frame: a start just before midnight whose frame
    // comes after it still writes to the earlier day's folder.
    const QString folder =
        Folder(QSystem::GetInstance()->Snapshot().system.m_strRecordPath, deviceId, QDate::currentDate());
    {
        // Held until the entry is stored, so that a first frame that comes at once still finds it.
        const kalp::DMutexGuard lock(m_mutex);
        const int session = m_streams->GetStream(cell.strCameraID.c_str(), cell.nStreamType, m_records->GetRecordSink(),
                                                 m_records, m_user, kDefaultStreamParam, kDefaultStreamParam);
        if (session < 0 || folder.isEmpty()) {
            // For an unknown device the folder is empty although a stream may have been granted.
            // No entry will keep that session, so it is closed at once.
            if (session >= 0)
                m_streams->CloseStream(session);
            m_hooks.notify(QObject::tr("Prompt"), FailedText(window), kTextNotification);
            return;
        }
        // The handle stays -1 until OnFirstFrame sets it. The previous entry is overwritten and
        // not closed, so the window must be idle when Start is called.
        m_entries[size_t(window)] = {session, -1, folder.toStdString(), cell.strCameraID, cell.nStreamType};
    }
    m_hooks.notify(QObject::tr("Prompt"), QRealPlay::tr("Window%1 local record start.").arg(window + 1),
                   kTextNotification);
}

void LocalRecorder::Stop(int window)
{
    if (window < 0 || window >= kWindowCount)
        return;
    {
        const kalp::DMutexGuard lock(m_mutex);
        LocalRecordInfo& entry = m_entries[size_t(window)];
        // The path is asked for before Close clears the handle. A recording still waiting for its
        // first frame has no file to name.
        if (m_records && entry.recordHandle >= 1) {
            const std::string path = m_records->GetLocalRecordFile(entry.recordHandle);
            if (!path.empty())
                m_hooks.notify(QObject::tr("Stop Record"), QString::fromStdString(path), kRecordNotification);
        }
        Close(entry);
    }
    // Called after the lock is released, and also for a window that was not recording.
    m_hooks.stopped(window);
}

void LocalRecorder::StopQuietly(int window)
{
    if (window < 0 || window >= kWindowCount)
        return;
    const kalp::DMutexGuard lock(m_mutex);
    Close(m_entries[size_t(window)]);
}

void LocalRecorder::StopAll()
{
    const kalp::DMutexGuard lock(m_mutex);
    for (LocalRecordInfo& entry : m_entries)
        Close(entry);
}

void LocalRecorder::Swap(int a, int b)
{
    const kalp::DMutexGuard lock(m_mutex);
    // The indexes are used unchecked and must be 0 to 63. OnFirstFrame searches by session, so a
    // frame that arrives after the swap starts the file under the new window.
    std::swap(m_entries[size_t(a)], m_entries[size_t(b)]);
}

// For an idle entry neither component is called, so closing twice changes nothing.
void LocalRecorder::Close(LocalRecordInfo& entry)
{
    // The file is finished before its stream goes, so that its last frames are written.
    if (m_records && entry.recordHandle >= 1)
        m_records->StopLocalRecord(entry.recordHandle);
    if (m_streams && entry.sessionId >= 0)
        m_streams->CloseStream(entry.sessionId);
    entry = {};
}

void LocalRecorder::Failed(int window)
{
    Close(m_entries[size_t(window)]);
    m_hooks.notify(QObject::tr("Prompt"), FailedText(window), kTextNotification);
}

void LocalRecorder::OnFirstFrame(int result, long session)
{
    const kalp::DMutexGuard lock(m_mutex);
    // Idle entries hold session -1, so a negative session would match each of them.
    if (!m_records || session < 0)
        return;
    for (int window = 0; window < kWindowCount; ++window) {
        LocalRecordInfo& entry = m_entries[size_t(window)];
        // A repeated report for a session that already has its file is skipped, so no second file
        // is created.
        if (entry.sessionId != session || entry.recordHandle >= 1)
            continue;
        if (result != 0) {
            Failed(window);
            continue;
        }
        int deviceId = -1;
        int channel = -1;
        if (QCommon::GetDevIdAndChannelId(entry.cameraId.c_str(), deviceId, channel) != 0 || deviceId < 0 ||
            channel < 0) {
            Failed(window);
            continue;
        }
        const std::string deviceName = QCommon::GetDeviceName(deviceId);
        const std::string channelName = QCommon::GetChannelName(deviceId, channel, UnitType::Video, -1);
        const int handle =
            m_records->CreateLocalRecord(session, entry.cameraId.c_str(), entry.streamType, entry.folder.c_str(),
                                         deviceName.c_str(), channelName.c_str(), m_user, kRecordMode);
        if (handle < 1) {
            Failed(window);
            continue;
        }
        // Stored before the start, so that on failure Close sees the handle and stops the record
        // task as well as the stream.
        entry.recordHandle = handle;
        if (m_records->StartLocalRecord(handle) == -1) {
            Failed(window);
            continue;
        }
        m_hooks.started(window);

        Play_Wnd_Info cell;
        // The picture comes from the cell's own port, not from the record stream. When the cell
        // cannot be read, the recording goes on without a picture.
        if (m_pictures && m_engine && m_engine->GetPlayWndInfoByWndIndex(window, &cell) == 0)
            m_pictures->CapturePicForRecord(cell.nPort, QString::fromStdString(cell.strCameraID), cell.nStreamType,
                                            KWX::pic_format_e(kRecordPictureFormat), QString(), true);
    }
}

} // namespace SimpleLive
