#pragma once

#include "Common/AlarmEvent.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <algorithm>
#include <iterator>
#include <list>

// The values that make up an alarm scheme. Durations are in seconds.

struct AlarmNotify
{
    bool bOpenSound = false;
    bool bEmapTwinkle = false;
    bool bSendEmail = false;
    bool bDetailsPopup = false;
    bool bSaveRecord = false; ///< Record the source's own channel, with the stream type and for the time below.
    int StreamType = 2;
    int Time = 20;
};

/// What one window of the alarm video popup shows.
struct AlarmVideoWndInfo
{
    /// The StreamType of a window that shows a map; the first field of strLinkDevID is then the map's id.
    static constexpr int kEmap = -2;

    QString strLinkDevID; ///< A channel id text.
    int Preposition = -1; ///< The preset to call; -1 for none.
    int StreamType = -1;  ///< -1 when not set.
    bool bOpenVideo = true;
    bool bRecord = false;
    int Time = 20;
};

struct AlarmVideoLinkInfo
{
    /// For the host's own use; not stored.
    struct Spare
    {
        bool bSpare = false;
        int iSpare = 30;
    };

    tagSplitInfo tSplitInfo;
    Spare tSpare;
    QMap<int, AlarmVideoWndInfo> mapWndVideo; ///< By window index.
};

struct AlarmOutInfo
{
    QString strLinkAlarmID; ///< The id text of the output.
    bool bAutoOpen = true;
    int Time = 20;
};

struct AlarmDoorInfo
{
    QString AlarmLinkDoorID; ///< In decimal digits.
    bool bAlwaysOpen = false;
};

/// The armed windows of one day: first and last second since local midnight, both included. They may overlap.
using DefenceWindows = QList<QPair<int, int>>;

/// What the client does when one source raises one type of alarm.
struct AlarmInfo
{
    static constexpr int kDays = 7;
    static constexpr QPair<int, int> kWholeDay{0, 86399};

    AlarmInfo() { std::fill(std::begin(listDefenceTime), std::end(listDefenceTime), DefenceWindows{kWholeDay}); }

    bool bOnlySave = false; ///< The alarm is logged even when the scheme is not enabled.
    bool bOpen = false;     ///< Enabled.
    bool bAttachPic = true;
    AlarmNotify tNotify;
    AlarmVideoLinkInfo tVideoLink;
    QList<AlarmOutInfo> listAlarmOut;
    std::list<AlarmDoorInfo> listDoor;
    DefenceWindows listDefenceTime[kDays]; ///< Sunday first.
};

using AlarmSchemeMap = QMap<AlarmTypeInfo, AlarmInfo>;
