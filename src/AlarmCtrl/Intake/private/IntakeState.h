#pragma once

#include "AlarmCtrl/Intake/private/ConnectionStates.h"
#include "AlarmCtrl/Intake/private/DispatchSteps.h"
#include "AlarmCtrl/Intake/private/EventCodeMemory.h"
#include "AlarmCtrl/Intake/private/PendingAlarms.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/EventFileWriter.h"

#include <QReadWriteLock>
#include <QSharedPointer>

class AlarmSchemeManager;

namespace JorvSdk {
class IJORVSDKAlarm;
class IJORVSDKDevManager;
} // namespace JorvSdk

namespace Ambrel::Intake {

/// What Init attached, as one consistent copy. Producers on SDK threads work only with such a copy, since
/// DetachComponent may clear the originals at any moment.
struct Attachment
{
    JorvSdk::IJORVSDKAlarm* alarmModule = nullptr; ///< Borrowed from the SDK, which outlives the manager.
    QSharedPointer<AlarmSchemeManager> schemes;

    bool IsComplete() const { return alarmModule && schemes; }
};

/// All that the producers of alarms share with the dispatcher. Callable from any thread.
struct IntakeState
{
    Attachment Attached() const
    {
        const QReadLocker locker(&attachmentLock);
        return attachment;
    }

    mutable QReadWriteLock attachmentLock;
    Attachment attachment;
    JorvSdk::IJORVSDKDevManager* devManagerModule = nullptr; ///< Under attachmentLock.

    PendingAlarms pending{&AlarmEventDBManager::WritesOwnRow};
    DispatchSteps steps; ///< The dispatcher's own, on the GUI thread.
    /// Counts the dispatches, so that a step queued for one that the intake's stop ended does nothing.
    quint64 dispatches = 0;
    EventCodeMemory codes;
    ConnectionStates connections;
    EventFileWriter files;
};

/// The capture folder without a trailing separator; empty means that no event file is written.
QString CaptureFolder();
/// "<capture folder>/<folder>/<name>", or empty without a capture folder.
QString CapturePath(const QString& folder, const QString& name);

} // namespace Ambrel::Intake
