#pragma once

#include "AlarmCtrl/Log/EventFileInfo.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

struct __STRUCT_N_TIME_EX;

/// Writes the pictures and IVS rule files of alarms under the capture folder. Producers on any thread queue a record;
/// a timer thread calls WriteQueued. Every file goes to a path of its own: an existing file is never overwritten, and a
/// path that is handed back is the file as written.
///
/// Teardown: Stop, then end the timer thread (waiting for a tick in progress), then destroy the writer.
class EventFileWriter
{
public:
    /// Gives the capture folder; the default reads the "CapturePath" setting. Empty means that nothing is written.
    using FolderSource = std::function<QString()>;

    explicit EventFileWriter(FolderSource captureFolder = {});
    ~EventFileWriter();
    Q_DISABLE_COPY(EventFileWriter)

    /// Callable from any thread.
    void Enqueue(std::unique_ptr<EventFileInfo> record);
    /// Writes the queued records until the queue is empty. After Stop it only discards them.
    void WriteQueued();
    /// Records queued later, and those still queued, are discarded.
    void Stop();
    int QueuedCount() const;

    /// Writes a picture into `folder` of the capture folder. A taken name gets "_n" suffixes. The path written, or
    /// empty if nothing was.
    QString SaveEventPicFile(const QString& folder, const QString& fileName, const char* data, qint64 length);
    /// Writes an access-control picture into "EventPic" + `subFolder`. A file of that path with the same bytes is
    /// reused; one with other bytes keeps them and the new picture gets a suffix. The path, or empty.
    QString SaveEventFile(const QString& fileName, const QString& subFolder, const char* data, qint64 length);
    /// Writes the IVS rule file of an alarm type that has one. The path, or empty.
    QString SaveEventXmlFile(const QString& folder, const QString& fileName, int channel, int alarmType,
                             const char* ruleData, qint64 length);

    /// Trims a folder of the configuration folder to its 1000 newest entries that match the filter. Always true.
    static bool EventDataHouseKeeping(const QString& folder, const QString& nameFilter);
    /// The same for the "*.jpg" of "EventPic".
    static void RemoveEventPicFile();

    /// Writes the rule file of the alarm to `path` as given, replacing a file there. 0, or -1 if the type has no rule
    /// file or the file could not be written. `time` is cleared; `extra` receives a byte of some layouts.
    static int ParserRuleData(const char* path, int devType, int channel, int alarmType, const char* ruleData,
                              qint64 length, __STRUCT_N_TIME_EX& time, int& extra);

private:
    void Write(const EventFileInfo& record);
    /// The folder below the capture folder, created; empty if it cannot be, or if `relative` would leave it.
    static QString MakeFolder(const QString& captureFolder, const QString& relative);

    FolderSource m_captureFolder;
    mutable QMutex m_mtxQueue;
    std::deque<std::unique_ptr<EventFileInfo>> m_queue;
    std::atomic<bool> m_bExit = false;
};
