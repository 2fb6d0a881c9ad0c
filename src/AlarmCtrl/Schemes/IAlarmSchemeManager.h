#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

class IAlarmSchemeListener
{
public:
    /// Called after every change, on the thread that made it. It may call the manager.
    virtual void OnAlarmSchemeChanged() = 0;

protected:
    ~IAlarmSchemeListener() = default;
};

/// The alarm schemes. Callable from any thread. An `int` result is 0 or -1; a lookup fails, and leaves its output
/// alone, when the key has no scheme. Only the source and the type of a key count.
class IAlarmSchemeManager
{
public:
    virtual ~IAlarmSchemeManager() = default;

    virtual int GetAlarmScheme(AlarmSchemeMap& schemes) = 0;
    virtual int GetAlarmInfoByType(const AlarmTypeInfo& key, AlarmInfo& info) = 0;
    /// Here and for the video part, the mode changes of an alarm host's input follow the host's own scheme, if any.
    virtual int GetAlarmNotifyByType(const AlarmTypeInfo& key, AlarmNotify& notify) = 0;
    /// A multi-person opening follows the combined-verification scheme. Without that it fails, but still gives its own.
    virtual int GetAlarmVideoByType(const AlarmTypeInfo& key, AlarmVideoLinkInfo& video) = 0;
    virtual int GetAlarmOutByType(const AlarmTypeInfo& key, QList<AlarmOutInfo>& outputs) = 0;

    /// Sets one scheme, or removes it if it is not enabled; high voltage follows low voltage. Returns when that is
    /// stored. After -1 the change is in effect, but not stored.
    virtual int ModifyAlarmScheme(const AlarmTypeInfo& key, const AlarmInfo& info) = 0;
    /// Replaces all schemes, dropping those at their defaults and those of unknown devices, and saves them in the
    /// background. Unless `quiet`, a notice tells the user once they are stored. -1 if no save could be started.
    virtual int ModifyAlarmScheme(const AlarmSchemeMap& schemes, bool quiet, bool unused) = 0;

    /// Whether such an alarm counts now. Never waits for the database.
    virtual bool IsAlarmTypeActive(const AlarmTypeInfo& key) = 0;

    /// The listener is borrowed; adding it again changes nothing.
    virtual int AddAlarmSchemeListener(IAlarmSchemeListener* listener) = 0;
    /// Waits for a call to the listener that runs on another thread.
    virtual int DelAlarmSchemeListener(IAlarmSchemeListener* listener) = 0;
};
