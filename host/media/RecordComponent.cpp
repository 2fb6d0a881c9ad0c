/*
 * Turns calls that name a recording by number into files on disk. Creating one checks the session
 * and stores a task with the stem of a file name; starting picks a free path, joins the session's
 * feed to a recorder and reports the path to the listeners; stopping takes the task out of the
 * table and completes the file. Alarm marks may come before the start and then wait in the task
 * until there is a path to save them beside.
 */
#include "host/media/RecordComponent.h"

#include "Common/FileUtil.h"
#include "host/media/Recorder.h"
#include "host/media/Recordings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace host::media {

namespace {
/// A recording closed after a long alarm gets thousands of marks at once, and each save writes all of them.
constexpr auto kMarksSavePeriod = std::chrono::seconds(1);
} // namespace

struct RecordComponent::Task
{
    QString MarksPath() const { return path + QLatin1String(".marks"); }
    /// Marks wait for the recording to have a file.
    bool SaveMarks()
    {
        // A save that fails counts as one too: the next try comes with a later mark, which writes
        // the whole array again.
        marksSaved = Clock::now();
        hasUnsavedMarks = false;
        // No path or no marks counts as success, so a mark may be added before the start, and a
        // recording without alarms gets no marks file.
        return path.isEmpty() || marks.isEmpty() || Common::SaveAtomically(MarksPath(), QJsonDocument(marks).toJson());
    }
    /// At most once a period while recording; the rest waits for the next mark or the stop.
    bool SaveMarksSoon()
    {
        // The period runs from the last save, the one at the start included. A mark 0.4 s after
        // the start is only flagged as unsaved; one at 1.2 s writes both.
        if (path.isEmpty() || Clock::now() - marksSaved >= kMarksSavePeriod)
            return SaveMarks();
        hasUnsavedMarks = true;
        return true;
    }

    // Guards the fields below except `session` and `stem`, which are set before the task enters
    // the table and stay as they are.
    std::mutex mutex;
    unsigned int session = 0;
    QString stem;
    QString path;
    QJsonArray marks;
    Clock::time_point marksSaved;
    bool hasUnsavedMarks = false;
    std::unique_ptr<Recorder> recorder;
};

RecordComponent::RecordComponent(Context& context)
    : m_context(context)
{}

RecordComponent::~RecordComponent()
{
    m_reporter.Stop();
    for (const auto& [id, task] : m_tasks.All()) {
        const std::lock_guard lock(task->mutex);
        // The failure callbacks use this object, so each running recorder is finished here, while
        // the members still exist.
        if (task->recorder) {
            task->recorder->Finish();
            m_context.SetWritten(task->path, false);
        }
    }
}

int RecordComponent::CreateLocalRecord(long session, const char*, int streamType, const char* folder,
                                       const char* deviceName, const char* channelName, void*, int)
{
    const auto feed = m_context.sessions.Find(session);
    // Only a live feed can be recorded. `qstrlen` gives 0 for null as well, so a null folder is
    // refused like an empty one.
    if (!feed || feed->GetKind() != Feed::Kind::Live || qstrlen(folder) == 0)
        return 0;

    const auto task = std::make_shared<Task>();
    task->session = static_cast<unsigned int>(session);
    // FileStem puts the present time into the name, so the name is settled at creation even if the
    // start comes later.
    task->stem = QDir(QString::fromUtf8(folder)).filePath(FileStem(deviceName, channelName, streamType));
    const int recordId = ++m_lastId;
    m_tasks.Add(recordId, task);
    return recordId;
}

int RecordComponent::CreateAlarmRecord(long session, const char* cameraId, int streamType, int alarmType,
                                       qint64 alarmTime, const char* alarmSourceId, const char* folder,
                                       const char* deviceName, const char* channelName, void* owner, int mode)
{
    const int recordId = CreateLocalRecord(session, cameraId, streamType, folder, deviceName, channelName, owner, mode);
    // There is no file yet, so the mark stays in the task until the start saves it. If creation
    // gave 0, no task has that number and nothing is added.
    AddAlarmMark(recordId, alarmType, alarmSourceId, static_cast<quint32>(alarmTime));
    return recordId;
}

int RecordComponent::StartLocalRecord(int recordId, bool)
{
    const auto task = m_tasks.Find(recordId);
    const auto feed = task ? m_context.sessions.Find(task->session) : nullptr;
    if (!feed)
        return KWX::kFailed;
    // Recordings of one channel created in the same second share a stem. The naming mutex, common
    // to all tasks, keeps the second from seeing a name as free before the first has made its
    // file.
    const std::scoped_lock lock(task->mutex, m_namingMutex);
    if (task->recorder)
        return KWX::kOk;

    const unsigned int session = task->session;
    const std::string path = Common::FreeFilePath(task->stem, Muxer::kExtension).toStdString();
    // Known as written before the file exists, so that no search finds it and takes it for one abandoned.
    m_context.SetWritten(QString::fromStdString(path), true);
    // The callback works on copies and does not take the task's mutex, which a start or stop may
    // be holding while the recorder fails.
    task->recorder = Recorder::Start(feed, QString::fromStdString(path), [=] {
        m_context.SetWritten(QString::fromStdString(path), false);
        m_reporter.Report([=](KWX::IRecordAccessListen& listener) {
            KWX::Record_Result result{recordId, KWX::kFailed, path};
            listener.OnRecordResult(session, &result);
        });
    });
    // Null means that the file was not opened; the failure callback has not run then, so the path
    // is released here.
    if (!task->recorder) {
        m_context.SetWritten(QString::fromStdString(path), false);
        return KWX::kFailed;
    }

    task->path = QString::fromStdString(path);
    task->SaveMarks(); // The video is worth having without them; the failure is in the log.
    m_reporter.Report([=](KWX::IRecordAccessListen& listener) {
        KWX::Record_Status status{recordId, path};
        listener.OnRecordStatus(session, &status);
    });
    return KWX::kOk;
}

int RecordComponent::StopLocalRecord(int recordId)
{
    // Taking the task out makes a second stop of the same number fail. A recording that was never
    // started is dropped here, also with a failure.
    const auto task = m_tasks.Take(recordId);
    if (!task)
        return KWX::kFailed;
    const std::lock_guard lock(task->mutex);
    if (!task->recorder)
        return KWX::kFailed;

    const bool isComplete = task->recorder->Finish();
    m_context.SetWritten(task->path, false);
    // Finish removes a file that stayed empty, and marks without a video are of no use.
    if (!Common::FileExists(task->path))
        Common::RemoveFile(task->MarksPath());
    else if (task->hasUnsavedMarks)
        task->SaveMarks(); // The failure is in the log; the video is complete without them.
    return ToResult(isComplete);
}

int RecordComponent::AddAlarmMark(int recordId, int alarmType, const char* alarmSourceId, quint32 alarmTime)
{
    const auto task = m_tasks.Find(recordId);
    if (!task)
        return KWX::kFailed;
    const std::lock_guard lock(task->mutex);
    task->marks.append(
        QJsonObject{{"type", alarmType}, {"source", QString::fromUtf8(alarmSourceId)}, {"time", qint64{alarmTime}}});
    // Fails only if a save was tried and went wrong; a mark that merely waits counts as added.
    return ToResult(task->SaveMarksSoon());
}

std::string RecordComponent::GetLocalRecordFile(int recordId)
{
    const auto task = m_tasks.Find(recordId);
    if (!task)
        return {};
    const std::lock_guard lock(task->mutex);
    // Empty until the recording has started.
    return task->path.toStdString();
}

} // namespace host::media
