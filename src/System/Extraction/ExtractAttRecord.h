#pragma once

#include "Common/Export.h"
#include "System/Extraction/AttendanceCardRec.h"
#include "System/Extraction/FindMetaTypes.h"
#include "System/Extraction/private/FacePages.h"
#include "System/IRecordExtractor.h"
#include "ULVOLogic/AccessRecords.h"
#include "ULVOLogic/Events.h"
#include "kalp/DMutex.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace JorvSdk {
class IJORVSDKIntelligent;
struct JORVSDKCBMessage;
} // namespace JorvSdk
namespace KWX {
struct DeviceLogin;
}
namespace ULVOLogic {
class IDeviceManager;
class ILogicModule;
} // namespace ULVOLogic
namespace ULVOModel {
class ACSTreeModelExpand;
class ACSUserDataManager;
struct _AcsReaderInfo;
} // namespace ULVOModel

namespace Ambrel {

class CInterfaceSetManager;

/// Pulls the records of access controllers and attendance terminals into the client's attendance and access tables.
///
/// It lives on the thread that creates it, whose event loop runs its queued slots (the scheduler's mission thread).
/// The logic module calls the observer operations on its own thread; they only filter, count and queue. The module
/// interfaces are borrowed.
class AMBREL_EXPORT ExtractAttRecord : public QObject, public ULVOLogic::IULVOLogicObserver, public IRecordExtractor
{
    Q_OBJECT
public:
    /// Reads the reader of a door; false leaves the record as it is. Set once at start-up.
    using DoorReaderLookup = std::function<bool(qint64 doorId, ULVOModel::_AcsReaderInfo& reader)>;
    static void SetDoorReaderLookup(DoorReaderLookup lookup);

    ExtractAttRecord();
    ~ExtractAttRecord() override;

    /// Takes the module interfaces from the registry, or those the host gave at start-up for null.
    void InitPtrInterfaceManager(CInterfaceSetManager* services);

    void SetExtractRecordType(ExtractRecordType type) override;
    ExtractRecordType GetExtractRecordType() const;
    /// Creates the event picture folder when pictures are wanted.
    void SetIsExtractPic(bool withPictures) override;
    bool IsExtractPic() const;

    /// Each returns 0 once devices are queued, -1 when none is, or the window is empty or unreadable.
    int StartExtractRecord(QString& begin, QString& end) override;
    int StartExtractRecordByDevID(QString& begin, QString& end, qint64 deviceId);
    int StartExtractRecordByDevID(QString& begin, QString& end, std::vector<qint64> deviceIds);
    /// Each device from where its last extraction ended (or `begin`) up to now.
    int StartExtractRecordByDevID(QString& begin, std::vector<qint64> deviceIds) override;
    void StopExtractRecord();

    /// True from the moment a start queues devices until the last of them is done.
    bool ExtractRuning() override;
    bool ExtractRuning(std::vector<qint64>& deviceIds);

    /// Keeps converted attendance rows for the caller instead of writing them.
    void SetManualInsertEnable(bool manual);
    void ExtractDataInsertDB();
    void GetExtractDataVec(std::vector<ULVOLogic::tagAccessAttendanceData>& rows);
    /// 0, or -1 without a device manager or for an unknown device.
    int CreateDevLoginInfo(qint64 deviceId, KWX::DeviceLogin& info);

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void sgnRefreshProgressBar(int step);
    void sgnExtractTextNotify(QString text);
    void sgnExtractFinish();
    void SignalDrawCardRec(QVector<AttendanceCardRec_t> records);
    void SignalStopDrawCardRec(int64_t deviceId);
    void sgnFindRecognition(int64_t deviceId, int64_t findHandle, const int total);
    /// One page of a face find; the slot owns `records`, an array of `count` (freed with the extractor should the
    /// page still be queued then).
    void sgnDoFindRecognition(int64_t deviceId, int64_t findHandle, int passThrough, int count,
                              JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                              const std::vector<std::string>& picturePaths, bool lastPage);
    void sgnStartDrawRecord();
    void sgnLastDevDrawRecord();

public slots:
    void OnDrawCardRec(QVector<AttendanceCardRec_t> records);
    void OnDrawAccessRec(QVector<AttendanceCardRec_t> records);
    void OnDrawAttendaceRec(QVector<AttendanceCardRec_t> records);
    void OnStopDrawCardRec(int64_t deviceId);
    /// The tree model has brought the device's sub-controller logs in: the device's own query starts.
    void OnSyncSubOfflineLogFinshed(int64_t deviceId);
    void OnStopSyncSubOfflineLog(int64_t deviceId, int subIndex, bool ok);
    void OnRefreshProgressBar(int step);
    void OnStartDrawRecord();
    void OnFindRecognition(int64_t deviceId, int64_t findHandle, int total);
    void OnDoFindRecognition(int64_t deviceId, int64_t findHandle, int passThrough, int count,
                             JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                             const std::vector<std::string>& picturePaths, bool lastPage);
    /// Closes the face find with this handle.
    void OnStopFindRecognition(int64_t findHandle);

private:
    struct DeviceExtractState
    {
        int state = 0;
        bool firstVELKOrVEMKChip = false;
        int requestResult = 0;
        int deviceTotal = 0;
        int receivedNum = 0;
        qint64 findHandle = 0;
        // Kept per device, so that one device's end neither counts another's records nor depends on its timing.
        ExtractRecordType recordType = ExtractRecord_Attendance;
        qint64 beginMs = 0;
        qint64 endMs = 0;
        int validRecords = 0;
        bool failed = false;      ///< Refused, broken off or not written: its last time stays.
        bool writeFailed = false; ///< Its records did not all reach the tables, so no end count is shown.
        bool ending = false;      ///< Its stop is queued; later reports change nothing.
        int nextStart = 0;        ///< Of the device's face find: each find pages from its own index.
        int findRequest = 0;      ///< The number of the request that opens its face find, once known.
        bool syncing = false;     ///< Its sub-controllers' logs are being brought in; its query waits for them.
        /// A sub-controller's logs did not come, so the span stays for the next run whatever this one brings.
        bool subSyncFailed = false;
    };

    struct DeviceTimeWindow
    {
        qint64 deviceId = 0;
        QDateTime begin;
        QDateTime end;
    };

    /// Stops what a previous start left running and empties the run's state.
    void ResetStart();
    /// Reads a window and resets the start for it; false, changing nothing, for an unreadable one.
    bool ResetWindow(const QString& begin, const QString& end, unsigned& from, unsigned& to);
    int StartExtractRecord(unsigned begin, unsigned end);
    int StartExtractRecord(unsigned begin, unsigned end, qint64 deviceId);
    int StartExtractRecord(unsigned begin, unsigned end, std::vector<qint64> deviceIds);
    int StartExtractRecord();
    /// Ends the selection: -1 with the text when nothing was queued, else starts the devices.
    int FinishSelection(const QString& noDeviceText, bool announce);
    bool WindowIsEmpty(unsigned begin, unsigned end);
    bool IsIntelligentDevice(qint64 deviceId) const;
    void DrawRecord(qint64 deviceId, bool flag);
    /// Asks the tree model to bring in the offline logs of the device's sub-controllers; `ok` when it has begun.
    void CentralControlSyncRecord(qint64 deviceId, bool& ok);
    void SetSyncing(qint64 deviceId, bool syncing);
    int DealWithNotifyEvent(const ULVOLogic::ULVOLogicEvent* event);
    /// Queues the device's end once; the caller holds m_mutexDevice.
    void EndDevice(qint64 deviceId, DeviceExtractState& entry, bool failed);
    void StopDeviceQuery(qint64 deviceId, const DeviceExtractState& entry);
    void ConvertBatch(const QVector<AttendanceCardRec_t>& records, ExtractRecordType kind);
    bool CheckIsAttendancePoint(qint64 deviceId, int door) const;
    int GetAccessSubAlarmType(const tagAttendanceCardRec* record) const;
    int GetAlarmTypeByErrorCode(int errorCode) const;
    int GetNameByUniqueID(int door, qint64 deviceId, qint64& uniqueId, QString& name) const;
    qint64 DoorUniqueIdForAttendance(qint64 deviceId, int door) const;
    quint32 FindPerson(const QString& validCard, const QString& userId) const;
    QString DeviceName(qint64 deviceId) const;
    int DeviceTypeOf(qint64 deviceId) const;
    QString DeviceAddress(qint64 deviceId) const;
    static int fpFaceRecognitionCallBack(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    int DealWithFRMsg(JorvSdk::JORVSDKCBMessage* message);
    int SearchDeviceFaceInfo(qint64 deviceId);
    void SetDofindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start, int count);
    void RegisterFaceCallback(JorvSdk::IJORVSDKIntelligent* intelligent);
    /// Marks the devices of the batch's records as failed, so that their last times stay.
    void MarkWriteFailed(const QVector<AttendanceCardRec_t>& records);

    std::map<qint64, DeviceExtractState> m_mapDeviceID;
    ULVOLogic::ILogicModule* m_pLogicModule = nullptr;
    ULVOLogic::IDeviceManager* m_pDeviceManager = nullptr;
    ULVOModel::ACSUserDataManager* m_pACSUserDataManager = nullptr;
    ULVOModel::ACSTreeModelExpand* m_pACSTreeModel = nullptr;
    JorvSdk::IJORVSDKIntelligent* m_pIntelligent = nullptr;
    QDateTime m_dtBegin;
    QDateTime m_dtEnd;
    qint64 m_llBeginTime = 0;
    qint64 m_llEndTime = 0;
    int m_iTotal = 0;
    int m_iRecognitionNum = 0;
    int m_iCountOneTime = 0;
    int m_iProgressStep = 1;
    int m_iDeviceRecordNum = 0;
    int m_iAttendanceNum = 0;
    bool m_bManualInsert = false;
    std::vector<ULVOLogic::tagAccessAttendanceData> m_vecExtractData;
    kalp::DMutex m_mutexDevice;
    /// Guards the counters of a run that the logic module's, the SDK's and this object's threads all change:
    /// m_iTotal, m_iCountOneTime, m_iProgressStep, m_iDeviceRecordNum, m_iRecognitionNum and m_iValidRecordNum, each
    /// read and written only while it is held. Where both locks are needed, m_mutexDevice is taken first.
    QRecursiveMutex m_mutexCount;
    ExtractRecordType m_eRecordType = ExtractRecord_Attendance;
    bool m_bExtractPic = false;
    std::vector<DeviceTimeWindow> m_vecDeviceWindow;
    int m_iValidRecordNum = 0;

    /// The kind of each batch in the queue to OnDrawCardRec, in order, so that a batch keeps its own.
    std::deque<ExtractRecordType> m_batchKinds;
    QMutex m_mutexKinds;
    FacePages m_facePages;
};

} // namespace Ambrel
