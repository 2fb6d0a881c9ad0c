#pragma once

#include "JorvSdk/JORVSDKCBMessage.h"

#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace JorvSdk {

/// The kinds of record that a device's find looks for.
namespace FindType {
constexpr int Recognition = 0; ///< Face recognition, as the attendance search asks for it.
constexpr int FaceRecognition = 3;
constexpr int VehicleDetection = 5;
constexpr int FaceDetection = 6;
constexpr int IvsEvent = 7;
constexpr int HumanDetection = 11;
} // namespace FindType

namespace MessageType {
constexpr int StartFindFaceFile = 518;
constexpr int DoFindFaceFile = 519;
constexpr int StopFindFaceFile = 520;
} // namespace MessageType

/// A device's local time of a record, as six numbers.
struct FindTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

constexpr int kPathLength = 260;
constexpr int kShortPathLength = 128;
constexpr int kUserIdLength = 32;

/// One recognised face. Texts are NUL-terminated 8-bit strings, and a device may leave them unterminated.
struct __MEDIAFILE_FACERECOGNITION_INFO
{
    int capturePresent = 0;
    char capturePath[kPathLength] = {};
    char facePath[kPathLength] = {};
    FindTime time;
    int channel = 0;
    int valid = 0;
    quint8 gender = 0;
    char userId[kUserIdLength] = {};
    quint8 glasses = 0;
    quint8 age = 0;
    int attribute = 0;
    int mask = 0;
    int beard = 0;
    quint8 recognition = 0;
    int nameChannel = 0; ///< The channel whose name the record is shown with.
};
using STRUCT_MEDIAFILE_FACERECOGNITION_INFO = __MEDIAFILE_FACERECOGNITION_INFO;

/// One face that a device's detection captured.
struct __MEDIAFILE_FACE_DETECTION_INFO
{
    int channel = 0;
    char scenePath[kShortPathLength] = {};
    FindTime time;
    int gender = 0;
    int age = 0;
    int attribute = 0;
    int glasses = 0;
    int mask = 0;
    int beard = 0;
    char facePath[kShortPathLength] = {};
};

/// One person that a device's human detection captured.
struct __STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO
{
    int channel = 0;
    FindTime time;
    char capturePath[kPathLength] = {};
    char bodyPath[kPathLength] = {};
    int coatColor = 0;
    int trousersColor = 0;
    int coat = 0;
    int trousers = 0;
    int hat = 0;
    int gender = 0;
    int attribute = 0;
    int bag = 0;
};

/// One vehicle that a device's detection captured. The names are the devices' own, to be looked up.
struct __STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX
{
    int channel = 0;
    char scenePath[kShortPathLength] = {};
    FindTime time;
    char plateNumber[64] = {};
    char plateColor[16] = {};
    char vehicleColor[32] = {};
    char vehicleType[64] = {};
    char vehicleBrand[64] = {};
    int firstCoded = 0;
    int value = 0;
    int listCount = 0;
    int listFirst = 0;
};

/// One line-crossing or intrusion event.
struct __MEDIAFILE_IVS_EVENT_INFO
{
    int channel = 0;
    FindTime time;
    char picturePath[kShortPathLength] = {};
    int ruleType = 0;
    int objectType = 0;
};

using FaceDetectionPage = std::vector<boost::shared_ptr<__MEDIAFILE_FACE_DETECTION_INFO>>;
using HumanTraitPage = std::vector<boost::shared_ptr<__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO>>;
using TrafficCarPage = std::vector<boost::shared_ptr<__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX>>;
using IvsEventPage = std::vector<boost::shared_ptr<__MEDIAFILE_IVS_EVENT_INFO>>;

/// What a find of the other kinds looks for: the window, on every channel.
struct RecordFindCondition
{
    FindTime begin;
    FindTime end;
};

using FaceDetectionFindCondition = RecordFindCondition;
using VehicleDetectionFindCondition = RecordFindCondition;
using HumanDetectionFindCondition = RecordFindCondition;
using IvsEventFindCondition = RecordFindCondition;

/// What a face-recognition find looks for; the constant fields keep the values that the devices expect.
struct FaceRecognitionFindCondition
{
    FindTime begin;
    FindTime end;
    /// The similarity range of a match, in percent.
    int similarityLow = 0;
    int similarityHigh = 100;
};

/// The answer to a start-find request.
struct StartFindFaceFileMsg : JORVSDKCBMessage
{
    StartFindFaceFileMsg()
        : JORVSDKCBMessage(MessageType::StartFindFaceFile)
    {}

    qint64 deviceId = 0;
    int findType = 0;
    qint64 findHandle = 0;
    int total = 0;
};

/// One page of a find. Everything it holds belongs to the module and lives only for the call.
struct DoFindFaceFileMsg : JORVSDKCBMessage
{
    DoFindFaceFileMsg()
        : JORVSDKCBMessage(MessageType::DoFindFaceFile)
    {}

    qint64 deviceId = 0;
    int passThrough = 0;
    qint64 findHandle = 0;
    int asked = 0;
    int count = 0;
    int findType = 0;
    const __MEDIAFILE_FACERECOGNITION_INFO* faceRecognition = nullptr; ///< `count` of them.
    FaceDetectionPage faceDetection;
    HumanTraitPage humanDetection;
    TrafficCarPage vehicleDetection;
    IvsEventPage ivsEvents;
    std::vector<std::string> picturePaths;
};

struct StopFindFaceFileMsg : JORVSDKCBMessage
{
    StopFindFaceFileMsg()
        : JORVSDKCBMessage(MessageType::StopFindFaceFile)
    {}

    qint64 findHandle = 0;
};

} // namespace JorvSdk
