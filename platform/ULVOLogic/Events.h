#pragma once

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace ULVOLogic {

enum EventType : int
{
    /// An answer: the device is gone only if the result is ULVOLogicEvent::kSuccess.
    ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE = 1020,
    ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS = 1041,
    /// A device was added or changed, and its channels are known.
    ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH = 1042,
    /// The answer to an add-map request: `requestId` names the request, `deviceId` carries the new map's id.
    ULVOLOGIC_EVENT_EMAP_ADD = 1035,
    /// A map was deleted; `deviceId` carries its id.
    ULVOLOGIC_EVENT_EMAP_DELETE = 1036,
    ULVOLOGIC_EVENT_NOTIFY_ALARM = 1060,
    /// The answer to an open-door request: the result says whether the door opened.
    ULVOLOGIC_EVENT_DOOR_OPENED = 1157,
    /// The answer to a close-door request, as the open one.
    ULVOLOGIC_EVENT_DOOR_CLOSED = 1158,
    /// The answer to a door-state request; `doorOpen` tells the state.
    ULVOLOGIC_EVENT_DOOR_STATE = 1161,
};

/// What an alarm event carries; its kind tells the derived type.
class IAlarmBase
{
public:
    virtual ~IAlarmBase() = default;

    virtual int GetKind() const = 0;
};

struct AlarmHostAlarm final : IAlarmBase
{
    static constexpr int kKind = 2;

    int GetKind() const override { return kKind; }

    int alarmType = 0;
    int channel = 0;
    int state = 0;
    qint64 time = 0; ///< Seconds since 1970; 0 or less when the device gave none.
    std::string text;
};

/// What a citizen ID-card terminal reports: a comparison, or a photo that it took.
struct AlarmCitizenCompare final : IAlarmBase
{
    static constexpr int kKind = 10;
    /// A photo taken on request (IJORVSDKDevControl::StartPersonCapture).
    static constexpr int kCaptureOnRequest = 7;

    int GetKind() const override { return kKind; }

    int captureKind = 0;
    std::string text; ///< In the local 8-bit encoding; names the photo's files.
    /// Every picture of the record; its size is the total that offsets and lengths must stay within.
    std::vector<char> buffer;
    quint32 pictureOffset = 0; ///< Of the captured picture, in the buffer.
    quint32 pictureLength = 0;
};

struct ULVOLogicEvent
{
    static constexpr int kSuccess = 0;

    int type = 0; ///< An EventType.
    int result = kSuccess;
    qint64 deviceId = 0; ///< Or the id of a map.
    int channel = 0;     ///< The lock channel of a door answer.
    bool online = false;
    int requestId = 0; ///< The number that the request was given.
    bool doorOpen = false;
    int alarmId = 0;
    std::shared_ptr<const IAlarmBase> alarm;
};

/// Called on a thread of the logic module. The event lives only for the call, and the result is not read.
class IULVOLogicObserver
{
public:
    virtual ~IULVOLogicObserver() = default;

    /// The answer to a request.
    virtual int ResponseEvent(const ULVOLogicEvent* event) = 0;
    /// Something that happened by itself.
    virtual int NotifyEvent(const ULVOLogicEvent* event) = 0;
};

/// A part of the logic module that can be observed. Callable from any thread.
class IEventSource
{
public:
    virtual ~IEventSource() = default;

    /// The observer is borrowed; adding it again changes nothing.
    virtual void AddObserver(IULVOLogicObserver* observer) = 0;
    /// Waits for a call to the observer that runs on another thread. An observer may remove itself during a call.
    virtual void RemoveObserver(IULVOLogicObserver* observer) = 0;
};

} // namespace ULVOLogic
