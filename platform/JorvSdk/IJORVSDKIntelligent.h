#pragma once

#include "JorvSdk/DataSearchFind.h"
#include "JorvSdk/IJORVSDKEntity.h"

#include <QtGlobal>

#include <string>

namespace JorvSdk {

/// The analysis rules of the camera that a stream session shows.
struct IvsRuleMsg : JORVSDKCBMessage
{
    static constexpr int kType = 502;

    IvsRuleMsg()
        : JORVSDKCBMessage(kType)
    {}

    int session = -1;
    std::string rules;
};

/// Talks to devices that analyse their own video. Commands return 0 once they are on their way.
class IJORVSDKIntelligent : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::Intelligent;
    /// Positions are in this many parts of the picture's width and height.
    static constexpr int kPictureUnits = 8192;

    int SetRuleCallback(MessageCallback callback, void* user) { return AddMessageCallback(callback, user); }
    int RemoveRuleCallback(MessageCallback callback, void* user) { return RemoveMessageCallback(callback, user); }

    /// A camera that has rules answers with an IvsRuleMsg for `session`.
    virtual int GetRuleInfo(const char* cameraId, int session) = 0;

    // For speed domes
    virtual int LockTarget(const char* cameraId, int flags, int left, int top, int right, int bottom) = 0;
    virtual int TrackPoint(qint64 deviceId, int x, int y) = 0;
    virtual int TrackObject(qint64 deviceId, int objectId) = 0;

    // Finds of the records that devices keep. Each answer is a message to every callback: 518 when a find opened,
    // 519 for each page, 520 when it closed. A start returns the request's number, above 0, which its 518 carries as
    // its sequence, so that a caller can tell its own find from another's; -1 when it was not sent.

    virtual int StopFindFaceFile(qint64 /*findHandle*/) { return -1; }
    virtual int StartFindFaceRecognition(qint64 /*deviceId*/, const FaceRecognitionFindCondition* /*condition*/)
    {
        return -1;
    }
    virtual int StartFindFaceDetection(qint64 /*deviceId*/, const FaceDetectionFindCondition* /*condition*/)
    {
        return -1;
    }
    virtual int StartFindHumanDetection(qint64 /*deviceId*/, const HumanDetectionFindCondition* /*condition*/)
    {
        return -1;
    }
    virtual int StartFindVehicleDetection(qint64 /*deviceId*/, const VehicleDetectionFindCondition* /*condition*/)
    {
        return -1;
    }
    virtual int StartFindIvsEvent(qint64 /*deviceId*/, const IvsEventFindCondition* /*condition*/) { return -1; }
    /// Asks for `count` records from the `start`th of the find; `passThrough` comes back in the page.
    virtual int DoFindFaceFile(qint64 /*deviceId*/, int /*passThrough*/, qint64 /*findHandle*/, int /*start*/,
                               int /*count*/, bool /*withPictures*/, int /*findType*/)
    {
        return -1;
    }
    /// The folder in which the module keeps the pictures that it fetches with the records; empty when it keeps none.
    virtual std::string GetPictureFolder() const { return {}; }
};

} // namespace JorvSdk
