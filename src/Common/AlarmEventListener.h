#pragma once

struct AlarmEvent;

namespace JorvSdk {
class IJORVSDKEntity;
}

/// Receives the alarms of the alarm module, on the GUI thread while the manager holds its listener lock for reading:
/// it must not add or remove listeners from inside a call. The result is ignored.
class IAlarmEventListener
{
public:
    /// An alarm began, or an IVS picture item arrived (state AlarmState::IvsPicture).
    virtual int OnEventOccur(const AlarmEvent& event) = 0;
    virtual int OnEventDisappear(const AlarmEvent& event) = 0;
};

/// The same for the events of access controllers.
class IACSAlarmEventListener
{
public:
    virtual int OnACSEventOccur(const AlarmEvent& event) = 0;
    virtual int OnACSEventDisappear(const AlarmEvent& event) = 0;
};

/// The hub that hands alarms to listeners. Listeners are borrowed, never deleted.
class IAlarmEventManager
{
public:
    virtual ~IAlarmEventManager() = default;

    /// 0, or -1 on failure.
    virtual int Init(JorvSdk::IJORVSDKEntity* entity) = 0;
    virtual int DetachComponent() = 0;
    /// 0, or -1 for null. Adding a listener twice keeps one entry.
    virtual int AddListener(IAlarmEventListener* listener) = 0;
    /// 0, or -1 for null. Once it returns, no call to the listener is running.
    virtual int DelListener(IAlarmEventListener* listener) = 0;
};
