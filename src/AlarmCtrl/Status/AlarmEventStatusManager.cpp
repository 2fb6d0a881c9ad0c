/*
 * Keeps four independent switches and announces their changes. Each setter swaps in the new value
 * and compares it with the old one in a single atomic step, so when two threads set the same value
 * at once, only one of them emits.
 */
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"

AlarmEventStatusManager::AlarmEventStatusManager(QObject* parent)
    : QObject(parent)
{}

void AlarmEventStatusManager::StopRefreshVideo(bool stop)
{
    if (m_videoStopped.exchange(stop) != stop)
        emit SignalVideoStatusChanged(stop);
}

void AlarmEventStatusManager::StopRefreshDisplay(bool stop)
{
    if (m_displayStopped.exchange(stop) != stop)
        emit SignalDisplayStoped(stop);
}

void AlarmEventStatusManager::DisableSound(bool disable)
{
    if (m_soundDisabled.exchange(disable) != disable)
        emit SignalSoundDisabled(disable);
}

void AlarmEventStatusManager::DisableLinkVideo(bool disable)
{
    if (m_linkVideoDisabled.exchange(disable) != disable)
        emit SignalLinkVideoDisabled(disable);
}
