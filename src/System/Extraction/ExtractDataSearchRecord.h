#pragma once

#include "Common/Export.h"
#include "System/Extraction/FindMetaTypes.h"
#include "System/Extraction/private/FacePages.h"
#include "ULVOLogic/Events.h"
#include "ULVOModel/DataSearchRecords.h"
#include "kalp/DMutex.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QVector>

#include <deque>
#include <map>
#include <vector>

namespace JorvSdk {
class IJORVSDKIntelligent;
} // namespace JorvSdk
namespace KWX {
struct DeviceLogin;
}
namespace ULVOLogic {
class IDeviceManager;
}

namespace Ambrel {

class CInterfaceSetManager;

/// The record kinds of an intelligent extraction.
enum DataSearchExtractRecordType
{
    DataSearchExtract_Ivs = 0,
    DataSearchExtract_Vehicle = 1,
    DataSearchExtract_Face = 2,
    DataSearchExtract_Human = 3,
    DataSearchExtract_All = 4,
};

/// Pulls the face, body, vehicle and IVS records that recorders and intelligent servers stored into the search
/// database, one find per device and record kind, 20 records a page.
///
/// It lives on the thread that creates it (the host's GUI thread), which runs the page handlers and the database
/// writes; the platform SDK's callback only copies pages and queues them. The module interfaces are borrowed.
class AMBREL_EXPORT ExtractDataSearchRecord : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    ExtractDataSearchRecord();
    /// Closes the finds that are still open.
    ~ExtractDataSearchRecord() override;

    void InitPtrInterfaceManager(CInterfaceSetManager* services);
    void SetExtractRecordType(DataSearchExtractRecordType type);
    DataSearchExtractRecordType GetExtractRecordType() const;
    /// Pictures wanted: also prepares the picture folder.
    void SetIsExtractPic(bool withPictures);
    bool IsExtractPic() const;

    /// Starts on the recorders and servers of the list. Always -1: progress and the end come only as signals.
    int StartExtractRecordByDevID(QString& begin, QString& end, QVector<qint64> deviceIds);
    /// Closes every find and ends the extraction.
    void StopExtractRecord();

    // Kept for callers of the other extractors' interface; they do nothing.
    int StartExtractRecord(QString&, QString&) { return 0; }
    int StartExtractRecordByDevID(QString&, QString&, qint64) { return 0; }
    int StartExtractRecordByDevID(QString&, QVector<qint64>) { return 0; }
    void SetManualInsertEnable(bool) {}
    void ExtractDataInsertDB() {}
    int CreateDevLoginInfo(int, KWX::DeviceLogin&) { return 0; }
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }

signals:
    void sgnRefreshProgressBar(int step);
    void sgnExtractDataSearchTextNotify(const QString& text);
    void sgnExtractFinish();
    void sgnFindRecognition(qint64 deviceId, qint64 findHandle, int reportedTotal, int findType);
    void sgnDoFindRecognition(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                              JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                              const std::vector<std::string>& picturePaths, bool lastPage, int findType);
    void sgnDoFindFaceDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                JorvSdk::FaceDetectionPage records, const std::vector<std::string>& picturePaths,
                                bool lastPage, int findType);
    void sgnDoFindHumanDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                 JorvSdk::HumanTraitPage records, const std::vector<std::string>& picturePaths,
                                 bool lastPage, int findType);
    void sgnDoFindVehicleDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                   JorvSdk::TrafficCarPage records, const std::vector<std::string>& picturePaths,
                                   bool lastPage, int findType);
    void sgnDoFindIvsAlarm(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                           JorvSdk::IvsEventPage records, const std::vector<std::string>& picturePaths, bool lastPage,
                           int findType);
    void SignalStopDrawCardRec(qint64 deviceId, int findType);
    void SignalDrawCardRec(std::vector<ULVOModel::FaceFeatureData> faces,
                           std::vector<ULVOModel::BodyFeatureData> bodies,
                           std::vector<ULVOModel::tagVehicleData> vehicles,
                           std::vector<ULVOModel::tagBehaviorAnalysisData> behaviours);

protected slots:
    void OnStopDrawCardRec(qint64 deviceId, int findType);
    void OnFindRecognition(qint64 deviceId, qint64 findHandle, int reportedTotal, int findType);
    void OnDoFindRecognition(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                             JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                             const std::vector<std::string>& picturePaths, bool lastPage, int findType);
    void OnDoFindFaceDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                               JorvSdk::FaceDetectionPage records, const std::vector<std::string>& picturePaths,
                               bool lastPage, int findType);
    void OnDoFindHumanDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                JorvSdk::HumanTraitPage records, const std::vector<std::string>& picturePaths,
                                bool lastPage, int findType);
    void OnDoFindVehicleDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                  JorvSdk::TrafficCarPage records, const std::vector<std::string>& picturePaths,
                                  bool lastPage, int findType);
    void OnDoFindIvsAlarm(qint64 deviceId, qint64 findHandle, int passThrough, int count, JorvSdk::IvsEventPage records,
                          const std::vector<std::string>& picturePaths, bool lastPage, int findType);
    void OnStopFindRecognition(qint64) {}
    void OnDrawInsertDBRec(std::vector<ULVOModel::FaceFeatureData> faces,
                           std::vector<ULVOModel::BodyFeatureData> bodies,
                           std::vector<ULVOModel::tagVehicleData> vehicles,
                           std::vector<ULVOModel::tagBehaviorAnalysisData> behaviours);

private:
    struct FindKey
    {
        qint64 deviceId = 0;
        int findType = 0;
        bool operator<(const FindKey& other) const
        {
            return deviceId != other.deviceId ? deviceId < other.deviceId : findType < other.findType;
        }
    };
    struct FindState
    {
        int state = 0; ///< 0 waiting to open, 1 opened, 2 finished.
        qint64 findHandle = 0;
        // Each find pages, counts and fails on its own.
        int nextStart = 0;
        int extracted = 0;
        bool failed = false;      ///< The device refused it or sent what cannot be read.
        bool writeFailed = false; ///< Its records did not all reach the database, so no end count is shown.
        bool ending = false;
        int request = 0; ///< The number of the request that opens it, once known.
    };
    /// What a page handler found of its find before converting.
    struct PageTicket
    {
        bool live = false;
        int nextStart = 0;
    };

    static int fpDataSearchCallBack(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    int DealWithFRMsg(JorvSdk::JORVSDKCBMessage* message);
    int SearchDeviceRecordInfo(qint64 deviceId);
    int SearchDeviceTargetRecognitionInfo(qint64 deviceId);
    int SearchDeviceFaceDetectionInfo(qint64 deviceId);
    int SearchDeviceVehicleDetectionInfo(qint64 deviceId);
    int SearchDeviceHumanDetectionInfo(qint64 deviceId);
    int SearchDeviceTripwireInfo(qint64 deviceId);
    void SetDofindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start, int count, int findType);
    void RegisterCallback(JorvSdk::IJORVSDKIntelligent* intelligent);
    /// Keeps the number of the request that opens the find; the caller holds m_mutexFind.
    void KeepRequest(qint64 deviceId, int findType, int request);
    void PreparePictureFolder();
    /// Queues the find's end once; the caller holds m_mutexFind.
    void EndFind(const FindKey& key, FindState& find, bool failed);
    /// Counts a handled page and asks for the next, or ends the find.
    void FinishPage(qint64 deviceId, qint64 findHandle, int passThrough, int count, bool lastPage, int findType);
    QString DeviceName(qint64 deviceId) const;
    void CloseAll();

    JorvSdk::IJORVSDKIntelligent* m_pIntelligent = nullptr;
    ULVOLogic::IDeviceManager* m_pDeviceManager = nullptr;
    kalp::DMutex m_mutexFind;
    FacePages m_facePages;
    std::map<FindKey, FindState> m_mapFind;
    QDateTime m_dtBegin;
    QDateTime m_dtEnd;
    bool m_bExtractPic = true;
    QString m_strPicDir;
    QVector<qint64> m_vecDeviceID;
    DataSearchExtractRecordType m_eRecordType = DataSearchExtract_All;
    QMutex m_mutexCount;
    int m_nFindTotal = 0;
    int m_nNextStart = 0;
    int m_nStepSize = 0;
    int m_nProgressStep = 1;
    int m_nExtracted = 0;
    int m_nInserted = 0;
    /// The find of each batch in the queue to the database, in order.
    std::deque<FindKey> m_batchFinds;
};

} // namespace Ambrel

Q_DECLARE_METATYPE(JorvSdk::FaceDetectionPage)
Q_DECLARE_METATYPE(JorvSdk::HumanTraitPage)
Q_DECLARE_METATYPE(JorvSdk::TrafficCarPage)
Q_DECLARE_METATYPE(JorvSdk::IvsEventPage)
Q_DECLARE_METATYPE(std::vector<ULVOModel::FaceFeatureData>)
Q_DECLARE_METATYPE(std::vector<ULVOModel::BodyFeatureData>)
Q_DECLARE_METATYPE(std::vector<ULVOModel::tagVehicleData>)
Q_DECLARE_METATYPE(std::vector<ULVOModel::tagBehaviorAnalysisData>)
