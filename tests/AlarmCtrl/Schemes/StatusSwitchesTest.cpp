/*
 * Runs the same check on four on/off switches, each given by pointers to its setter, getter and
 * signal.
 */
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"

#include <gtest/gtest.h>

TEST(AlarmStatusSwitches, EachSignalsOnlyItsChangesAndMayBeSetFromASlot)
{
    using Status = AlarmEventStatusManager;
    const struct
    {
        void (Status::*set)(bool);
        bool (Status::*get)() const;
        void (Status::*changed)(bool);
    } switches[] = {
        {&Status::StopRefreshVideo, &Status::IsVideoRefreshStoped, &Status::SignalVideoStatusChanged},
        {&Status::StopRefreshDisplay, &Status::IsDisplayRefreshStoped, &Status::SignalDisplayStoped},
        {&Status::DisableSound, &Status::IsSoundDisabled, &Status::SignalSoundDisabled},
        {&Status::DisableLinkVideo, &Status::IsLinkVideoDisabled, &Status::SignalLinkVideoDisabled},
    };
    for (const auto& each : switches) {
        Status status;
        std::vector<bool> heard;
        // The slot sets the switch back while its signal is still being delivered, so the getter
        // must already return the new value.
        QObject::connect(&status, each.changed, [&](bool value) {
            heard.push_back(value);
            EXPECT_EQ((status.*each.get)(), value);
            (status.*each.set)(false);
        });
        (status.*each.set)(false);
        (status.*each.set)(true);
        // Setting false on a fresh object is silent. Setting true signals true, the slot's false
        // signals false, and the nested slot's false changes nothing, which ends the recursion.
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
}
