#pragma once

#include "JorvSdk/DataSearchFind.h"
#include "ULVOModel/DataSearchRecords.h"

#include <QString>

/// Turns the platform SDK's search records into rows of the search database. Plain functions of values; the channel
/// names are looked up through the device manager.
namespace IntelligentConversion {

/// Where a row's local pictures go, and what their names are made of.
struct PictureNaming
{
    bool wanted = false;
    QString folder; ///< The extraction picture folder.
    qint64 deviceId = 0;
    int pageIndex = 0; ///< The record's place in its page.
    int nowSeconds = 0;
    bool withPageIndex = false; ///< Whether the names hold `pageIndex`; the IVS conversion sets it.
};

/// Event types of the rows.
constexpr int kFaceRecognitionEvent = 579;
constexpr int kFaceDetectionEvent = 326;
constexpr int kHumanDetectionEvent = 833;
constexpr int kIvsEventBase = 300;

/// The local time text of a record time.
QString TimeText(const JorvSdk::FindTime& time);
/// A text of a record, at most up to its field's end.
std::string BoundedText(const char* text, size_t size);

ULVOModel::FaceFeatureData FromFaceRecognition(const JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO& record,
                                               const PictureNaming& naming);
ULVOModel::FaceFeatureData FromFaceDetection(const JorvSdk::__MEDIAFILE_FACE_DETECTION_INFO& record,
                                             const PictureNaming& naming);
ULVOModel::BodyFeatureData FromHuman(const JorvSdk::__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO& record,
                                     const PictureNaming& naming);
ULVOModel::tagVehicleData FromVehicle(const JorvSdk::__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX& record,
                                      const PictureNaming& naming);
/// `remark` is the translated name of the object type, empty for an unknown one.
ULVOModel::tagBehaviorAnalysisData FromIvsEvent(const JorvSdk::__MEDIAFILE_IVS_EVENT_INFO& record,
                                                const PictureNaming& naming, const QString& remark);

} // namespace IntelligentConversion
