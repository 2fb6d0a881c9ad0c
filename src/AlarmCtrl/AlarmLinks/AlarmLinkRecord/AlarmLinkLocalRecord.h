#pragma once

#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmRecordMarks.h"
#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"
#include "KWX/RealStream.h"
#include "KWX/RecordAccess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSharedPointer>

class AlarmEventManager;
class AlarmSchemeManager;
class QTimer;
class QWidget;

/// One alarm recording of one camera and stream type.
struct AlarmRecordInfo
{
    /// The alarm that started the recording; it names the record task.
    QList<AlarmEvent> listEvent;
    /// The alarms that asked for the recording since, in arrival order.
    AlarmRecordMarks listMark;
    QString strLinkDevID;
    int iSession = -1; ///< The record stream's session; -1 before it is requested.
    int iRecordId = 0; ///< The record task; 0 while there is none.
    int Preposition = -1;
    int StreamType = -1;
    QDateTime tStartTime; ///< From when the recording time counts.
    int Time = 0;         ///< Seconds.
};

/// The hidden picture stream of a recording, from which one picture is captured.
struct AlarmRecordPicInfo
{
    int iRenderSession = -1;
    int iSession = -1; ///< The record stream of the recording it belongs to.
    int iRenderPort = -1;
    QWidget* pRenderWnd = nullptr; ///< Owned; deleted when the entry is released.
};

/// Records the cameras that an alarm's scheme marks for recording, and the alarm's own camera when the scheme asks,
/// to the client's disk: one recording per camera and stream type, which each further alarm for it restarts and
/// marks. Files go into a folder per camera and day below the record folder, with a picture of the camera beside
/// them; the start and the stop go to the operation log.
///
/// GUI thread; the media components call its listener operations on their threads, which only queue. At most
/// kMaxRecordings are open at once, those still closing among them; more wait in arrival order. A recording ends
/// when its time is up, its stream ends or its task fails; what a close does not finish within a tick's time goes on at
/// the close timer's pace. Owned by the alarm manager.
class AMBREL_EXPORT AlarmLinkLocalRecord : public QObject,
                                           public IAlarmEventListener,
                                           public IACSAlarmEventListener,
                                           public KWX::IRealStreamListener,
                                           public KWX::IRecordAccessListen
{
    Q_OBJECT

public:
    static constexpr int kMaxRecordings = 64;
    static constexpr int kTimerMs = 20;
    /// Opening a recording asks for two streams and a render port, which takes a GUI thread some 10 ms; one a tick
    /// keeps it responsive under a burst, and still opens 50 a second.
    static constexpr int kMostOpensPerTick = 1;
    static constexpr int kMaxMarks = AlarmRecordMarks::kMaxMarks;
    /// Closing a recording hands each of its marks to its task and then stops the task, which finishes the file and
    /// writes the marks: milliseconds for a recording, and microseconds a mark, more while the GUI thread waits for
    /// the allocator, for each of the thousands that a storm leaves on every recording it started, and those end
    /// together. A tick goes on closing while its own time is under this; what is left of a close, marks or the stop,
    /// goes on at the next tick.
    static constexpr qint64 kCloseTickBudgetUs = 10000;

    explicit AlarmLinkLocalRecord(QObject* parent = nullptr);
    ~AlarmLinkLocalRecord() override;

    /// -1 when a manager, the real-stream component or the record-access component is missing; else 0.
    int InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                      QSharedPointer<AlarmSchemeManager> pSchemeManager);
    /// Closes every recording, forgets the waiting ones and unregisters. 0.
    int UninitComponent();

    /// The recordings opened and those waiting, for the host's status display.
    const QList<AlarmRecordInfo>& Recordings() const { return m_listRecord; }
    const QList<AlarmRecordInfo>& WaitingRecordings() const { return m_listWaitRecord; }
    /// Recordings that have ended, still handing their marks to their tasks or to be stopped, in the order they
    /// ended. They take no further alarms.
    const QList<AlarmRecordInfo>& ClosingRecordings() const { return m_listClosing; }
    /// The folder of a camera's recordings of today, ending in "/"; empty for an unknown camera.
    static QString RecordFolderOf(const QString& cameraId);

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    long OnStreamRunState(int state, long session, void* user) override;
    long OnReGetStreamResult(int result, long previous, long current, void* user) override;
    long OnFirstStreamOccur(int result, long session, void* user) override;
    long OnRecordResult(unsigned int session, KWX::Record_Result* result) override;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);
    void SignalFirstStreamOccur(int sessionid);
    void SignalReGetStream(int previous, int current);
    /// A stream session, and the task that reported it (0 when a stream reported it).
    void SignalCloseRecord(int session, int recordId = 0);

public slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnDealWithOpenRecordTimer();
    void OnDealWithCloseRecordTimer();
    void OnDealWithFirstStream(int iSession);
    void OnReGetStream(int previous, int current);
    /// Closes the recordings of the stream session; given a task, only that task's.
    void OnCloseRecord(int session, int recordId = 0);
    void OnCaptureResult(int iRenderPort, bool bSuccess, QString strFilePath);

private:
    /// `waitedBefore`: how many of the waiting recordings waited before the alarm came.
    void DealNotifySaveRecord(const AlarmEvent& event, int waitedBefore);
    /// Adds the alarm to an opened recording of the camera and stream type, or to one of the first `waitedBefore`
    /// waiting ones; false when there is none.
    bool Extend(const QString& cameraId, int streamType, const AlarmEvent& event, const QDateTime& now,
                int waitedBefore);
    void Wait(AlarmRecordInfo record, const AlarmEvent& event);
    int OpenRecord(const AlarmRecordInfo& rec);
    /// Closes the recording at once: its picture stream, all its marks, the stop.
    int CloseRecord(const AlarmRecordInfo& rec);
    /// Takes the recording at `index` of the opened ones to the closing ones, its picture stream released.
    void BeginClose(int index);
    /// The time that a tick of the close timer, or a report, has left to close.
    class CloseTick;
    /// Goes on with the closes begun, in the order they began, while the tick has time; false once it has none.
    bool ContinueClosing(CloseTick& tick);
    void AddMark(const AlarmRecordInfo& rec, int index);
    /// Stops the task, writes the stop to the operation log and closes the record stream.
    void EndRecord(const AlarmRecordInfo& rec);
    /// Releases and forgets the picture stream of a record stream.
    void ReleasePictureOf(int session);
    void ReleaseRecordPic(AlarmRecordPicInfo& pic);
    void UpdateTimers();

    QSharedPointer<AlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    QList<AlarmRecordInfo> m_listRecord;
    QList<AlarmRecordInfo> m_listWaitRecord;
    QList<AlarmRecordPicInfo> m_listRecordPic;
    QList<AlarmRecordInfo> m_listClosing;
    int m_closingMarksHanded = 0; ///< Of the first closing recording.
    bool m_bContinuingClose = false;
    QElapsedTimer m_sinceClosing; ///< Since the last tick or report ended.
    qint64 m_closeSpentUs = 0;    ///< By the last tick and the reports after it.
    QTimer* m_pOpenTimer;
    QTimer* m_pCloseTimer;
    bool m_bMarksDropped = false;
};
