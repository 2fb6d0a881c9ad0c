#pragma once

#include "Common/AlarmEvent.h"

namespace JorvSdk {
class IJORVSDKEntity;
}

/// What receives the alarms of the alarm module. Called on the GUI thread, from the alarm manager's dispatch; a call
/// must not add or remove listeners. The result is not read.
class IAlarmEventListener
{
public:
    /// An alarm began (AlarmState::Occurring), or an IVS picture arrived (AlarmState::IvsPicture).
    virtual int OnEventOccur(const AlarmEvent& event) = 0;
    virtual int OnEventDisappear(const AlarmEvent& event) = 0;
};

/// What receives access-control events, on the same terms as IAlarmEventListener.
class IACSAlarmEventListener
{
public:
    virtual int OnACSEventOccur(const AlarmEvent& event) = 0;
    virtual int OnACSEventDisappear(const AlarmEvent& event) = 0;
};

/// The alarm manager as its listeners reach it.
class IAlarmEventManager
{
public:
    virtual ~IAlarmEventManager() = default;

    /// 0, or -1 when the entity lacks the alarm or the device-manager module; then nothing stays registered.
    virtual int Init(JorvSdk::IJORVSDKEntity* entity) = 0;
    /// 0. Init may follow.
    virtual int DetachComponent() = 0;
    /// 0, or -1 for a null listener. A listener is kept once, and borrowed.
    virtual int AddListener(IAlarmEventListener* listener) = 0;
    /// 0, or -1 for a null listener. Once this returns, no call to the listener is running.
    virtual int DelListener(IAlarmEventListener* listener) = 0;
};
