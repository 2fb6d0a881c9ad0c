#pragma once

#include <QSharedPointer>

#include <functional>
#include <memory>

class AlarmEventManager;
class AlarmLinkVideo;
class AlarmSchemeManager;
class EventLinkVideo;
class IAlarmEventListener;

/// The linkage actions that act on alarms (popups, recording, sound, e-mail, alarm outputs), which a higher layer
/// builds. They register themselves with the alarm manager when made, and withdraw when destroyed. GUI thread.
class IAlarmLinkage
{
public:
    /// Frees every linkage object.
    virtual ~IAlarmLinkage() = default;

    /// Whether the alarm video popup and the access-control event popup may be shown.
    virtual void SetLinkWindow(bool allowed) = 0;
    /// The e-mail action, the only receiver of IVS picture items; null without one.
    virtual IAlarmEventListener* EmailAction() const = 0;
    /// The alarm video popup and the access-control event popup, for the host; null without them.
    virtual AlarmLinkVideo* LinkVideo() const { return nullptr; }
    virtual EventLinkVideo* ACSLinkVideo() const { return nullptr; }
};

/// Makes the linkage objects of an initialised manager; null when there are none.
using AlarmLinkageFactory = std::function<std::unique_ptr<IAlarmLinkage>(
    const QSharedPointer<AlarmEventManager>& events, const QSharedPointer<AlarmSchemeManager>& schemes)>;
