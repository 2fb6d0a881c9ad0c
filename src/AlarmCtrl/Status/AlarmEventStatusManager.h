#pragma once

#include "Common/Export.h"

#include <QObject>

#include <atomic>

/// The switches with which the user quiets the alarm screens without touching the schemes. All start off, and none is
/// stored. Callable from any thread; a signal is emitted on the setter's thread, and only for a change.
class AMBREL_EXPORT AlarmEventStatusManager : public QObject
{
    Q_OBJECT

public:
    explicit AlarmEventStatusManager(QObject* parent = nullptr);

    /// The alarm video popup keeps showing what it shows.
    void StopRefreshVideo(bool stop);
    bool IsVideoRefreshStoped() const { return m_videoStopped; }

    /// The alarm list holds new alarms back.
    void StopRefreshDisplay(bool stop);
    bool IsDisplayRefreshStoped() const { return m_displayStopped; }

    void DisableSound(bool disable);
    bool IsSoundDisabled() const { return m_soundDisabled; }

    /// No popup is raised.
    void DisableLinkVideo(bool disable);
    bool IsLinkVideoDisabled() const { return m_linkVideoDisabled; }

signals:
    void SignalVideoStatusChanged(bool stopped);
    void SignalDisplayStoped(bool stopped);
    void SignalSoundDisabled(bool disabled);
    void SignalLinkVideoDisabled(bool disabled);

private:
    std::atomic<bool> m_videoStopped = false;
    std::atomic<bool> m_displayStopped = false;
    std::atomic<bool> m_soundDisabled = false;
    std::atomic<bool> m_linkVideoDisabled = false;
};
