#pragma once

#include "JorvSdk/IJORVSDKIntelligent.h"
#include "host/sdk/SdkModule.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace host {

/// The intelligent module for simulated devices. Their cameras have no analysis rules and no dome to steer, so it
/// answers no rule request and accepts every tracking command. Recorders keep face-recognition records, which finds
/// page by the caller's start index. Callable from any thread; every answer comes on the module's thread.
class IntelligentModule : public SdkModule<JorvSdk::IJORVSDKIntelligent>
{
public:
    /// A recognised face with the picture path the device names for it.
    struct FaceRecord
    {
        JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO info;
        std::string picturePath;
    };
    struct FaceBehaviour
    {
        bool refuseFind = false;
        int failPage = -1; ///< This page request (from 0) is answered with a failure.
    };

    ~IntelligentModule() override;

    void AddFaceRecords(qint64 deviceId, std::vector<FaceRecord> records);
    /// Records of the other find types; `time` gives each one's capture time.
    void AddRecords(qint64 deviceId, JorvSdk::FaceDetectionPage records);
    void AddRecords(qint64 deviceId, JorvSdk::HumanTraitPage records);
    void AddRecords(qint64 deviceId, JorvSdk::TrafficCarPage records);
    void AddRecords(qint64 deviceId, JorvSdk::IvsEventPage records);
    void SetFaceBehaviour(qint64 deviceId, const FaceBehaviour& behaviour);
    /// Where the recorders keep their pictures. Records added afterwards get a picture file there, of content of its
    /// own, for each picture path they leave empty. Pages asked for without pictures name none.
    void SetPictureFolder(const QString& folder);
    /// The finds that were opened and not yet closed.
    int OpenFinds() const;
    /// The start indexes of the page requests so far, in order.
    std::vector<int> PageStarts() const;
    /// The bytes of the condition record of the last find of that type that was asked for; empty if none was.
    QByteArray LastCondition(int findType) const;

    int GetRuleInfo(const char* cameraId, int session) override;
    int LockTarget(const char* cameraId, int flags, int left, int top, int right, int bottom) override;
    int TrackPoint(qint64 deviceId, int x, int y) override;
    int TrackObject(qint64 deviceId, int objectId) override;

    int StopFindFaceFile(qint64 findHandle) override;
    std::string GetPictureFolder() const override;
    /// Opens a find over the records of the condition's window.
    int StartFindFaceRecognition(qint64 deviceId, const JorvSdk::FaceRecognitionFindCondition* condition) override;
    int StartFindFaceDetection(qint64 deviceId, const JorvSdk::FaceDetectionFindCondition* condition) override;
    int StartFindHumanDetection(qint64 deviceId, const JorvSdk::HumanDetectionFindCondition* condition) override;
    int StartFindVehicleDetection(qint64 deviceId, const JorvSdk::VehicleDetectionFindCondition* condition) override;
    int StartFindIvsEvent(qint64 deviceId, const JorvSdk::IvsEventFindCondition* condition) override;
    int DoFindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start, int count, bool withPictures,
                       int findType) override;

private:
    /// Opens a find of a kind other than face recognition over the window.
    int StartFindRecords(qint64 deviceId, int findType, const JorvSdk::FindTime& begin, const JorvSdk::FindTime& end);
    /// Checks and keeps the condition of such a find, then opens it.
    template <class Condition>
    int StartFindOfKind(qint64 deviceId, int findType, const Condition* condition);
    template <class Condition>
    void KeepCondition(int findType, const Condition& condition);

    /// Gives each empty picture path of the record a new picture file; the caller holds m_mutex.
    template <class Record>
    void GivePictures(Record& record);

    struct Stored
    {
        JorvSdk::FaceDetectionPage faceDetection;
        JorvSdk::HumanTraitPage humanDetection;
        JorvSdk::TrafficCarPage vehicleDetection;
        JorvSdk::IvsEventPage ivsEvents;
    };
    struct Find
    {
        qint64 deviceId = 0;
        int findType = 0;
        std::vector<FaceRecord> records;
        Stored others;
        int pages = 0;
        int Total() const;
    };

    mutable std::mutex m_mutex;
    std::map<qint64, std::vector<FaceRecord>> m_faces;
    std::map<qint64, FaceBehaviour> m_behaviours;
    std::map<qint64, Stored> m_others;
    std::map<qint64, Find> m_finds;
    std::vector<int> m_pageStarts;
    std::map<int, QByteArray> m_conditions;
    QString m_pictureFolder;
    int m_pictures = 0;
    qint64 m_nextHandle = 100;
    int m_requests = 0;
};

} // namespace host
