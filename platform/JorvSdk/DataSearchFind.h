#pragma once

#include "JorvSdk/JORVSDKCBMessage.h"

#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <cstddef>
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

// The condition records of the five finds, laid out byte for byte as the devices read them (little-endian, 4-byte
// aligned): each begins with its own size, and every byte that no field names is 0. The constant fields hold the
// values that the devices expect; what they stand for is the SDK's.

/// What a face-recognition find looks for.
struct FaceRecognitionFindCondition
{
    int size = kSize;
    FindTime begin;
    FindTime end;
    char reserved1[260] = {};
    int flagA = 1;
    char reserved2[2252] = {};
    int channel = -1;
    char reserved3[8196] = {};
    int flagB = 1;
    char reserved4[2031] = {};
    quint8 flagC = 1;
    char reserved5[628] = {};
    int group = -1;
    char reserved6[8] = {};
    int rangeLow = 0;
    int rangeHigh = 200;
    int flagD = 1;
    char reserved7[2032] = {};
    int flagE = 1;
    /// The similarity range of a match, in percent.
    int similarityLow = 0;
    int similarityHigh = 100;
    int flagF = 1;

    static constexpr int kSize = 15504;
};

/// What a face-detection find looks for.
struct FaceDetectionFindCondition
{
    int size = kSize;
    int channel = -1;
    FindTime begin;
    FindTime end;
    char reserved1[60] = {};
    int flag = 1;
    int rangeLow = 0;
    int rangeHigh = 200;
    char reserved2[148] = {};

    static constexpr int kSize = 276;
};

/// What a vehicle-detection find looks for.
struct VehicleDetectionFindCondition
{
    int size = kSize;
    int padding = 0;
    int channel = -1;
    FindTime begin;
    FindTime end;
    int flag = 1;
    char reserved[248] = {};

    static constexpr int kSize = 312;
};

/// What a human-detection find looks for.
struct HumanDetectionFindCondition
{
    int size = kSize;
    int channel = -1;
    FindTime begin;
    FindTime end;
    char reserved[80] = {};
    int rangeLow = 0;
    int rangeHigh = 200;

    static constexpr int kSize = 144;
};

/// What a find of line-crossing and intrusion events looks for.
struct IvsEventFindCondition
{
    int size = kSize;
    int channel = -1;
    FindTime begin;
    FindTime end;
    int flagA = 1;
    int reserved1 = 0;
    int kinds = 2;
    char reserved2[1020] = {};
    int flagB = 1;
    char reserved3[592] = {};

    static constexpr int kSize = 1684;
};

static_assert(sizeof(FindTime) == 24);
static_assert(sizeof(FaceRecognitionFindCondition) == FaceRecognitionFindCondition::kSize);
static_assert(
    offsetof(FaceRecognitionFindCondition, end) == 28 && offsetof(FaceRecognitionFindCondition, flagA) == 312 &&
    offsetof(FaceRecognitionFindCondition, channel) == 2568 && offsetof(FaceRecognitionFindCondition, flagB) == 10768 &&
    offsetof(FaceRecognitionFindCondition, flagC) == 12803 && offsetof(FaceRecognitionFindCondition, group) == 13432 &&
    offsetof(FaceRecognitionFindCondition, rangeLow) == 13444 &&
    offsetof(FaceRecognitionFindCondition, flagD) == 13452 && offsetof(FaceRecognitionFindCondition, flagE) == 15488 &&
    offsetof(FaceRecognitionFindCondition, similarityLow) == 15492 &&
    offsetof(FaceRecognitionFindCondition, flagF) == 15500);
static_assert(sizeof(FaceDetectionFindCondition) == FaceDetectionFindCondition::kSize);
static_assert(offsetof(FaceDetectionFindCondition, begin) == 8 && offsetof(FaceDetectionFindCondition, end) == 32 &&
              offsetof(FaceDetectionFindCondition, flag) == 116 &&
              offsetof(FaceDetectionFindCondition, rangeLow) == 120);
static_assert(sizeof(VehicleDetectionFindCondition) == VehicleDetectionFindCondition::kSize);
static_assert(offsetof(VehicleDetectionFindCondition, channel) == 8 &&
              offsetof(VehicleDetectionFindCondition, begin) == 12 &&
              offsetof(VehicleDetectionFindCondition, end) == 36 &&
              offsetof(VehicleDetectionFindCondition, flag) == 60);
static_assert(sizeof(HumanDetectionFindCondition) == HumanDetectionFindCondition::kSize);
static_assert(offsetof(HumanDetectionFindCondition, begin) == 8 && offsetof(HumanDetectionFindCondition, end) == 32 &&
              offsetof(HumanDetectionFindCondition, rangeLow) == 136);
static_assert(sizeof(IvsEventFindCondition) == IvsEventFindCondition::kSize);
static_assert(offsetof(IvsEventFindCondition, begin) == 8 && offsetof(IvsEventFindCondition, end) == 32 &&
              offsetof(IvsEventFindCondition, flagA) == 56 && offsetof(IvsEventFindCondition, kinds) == 64 &&
              offsetof(IvsEventFindCondition, flagB) == 1088);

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
