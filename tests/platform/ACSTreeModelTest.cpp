/*
 * Tests how the tree model fetches the offline logs of a controller's sub-controllers: one after
 * another, away from the calling thread, with a signal for each and a last one for the device. The
 * test supplies the fetch function itself and holds it at a mutex, which makes the running state
 * observable.
 */
#include "ULVOModel/ACSTreeModelExpand.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using ULVOModel::ACSTreeModelExpand;

constexpr qint64 kController = 7;

TEST(ACSTreeModel, SubControllersSyncInTurnAndTheDeviceEndsOnceAfterThem)
{
    ACSTreeModelExpand tree;
    ULVOModel::AcsDeviceTraits traits;
    traits.subControls = {{1, "Annex"}, {2, "Garage"}};
    tree.SetTraits(kController, traits);
    EXPECT_EQ(tree.SyncSubControlRecord(kController), ACSTreeModelExpand::kCannotSync)
        << "nothing reaches the sub-controllers yet";
    EXPECT_EQ(tree.SyncSubControlRecord(kController + 1), ACSTreeModelExpand::kCannotSync)
        << "a device without sub-controllers";

    // Held here until the second request has been made, so the first sync cannot get past its
    // first sub-controller and must still be running then.
    std::mutex gate;
    std::unique_lock held(gate);
    tree.SetSubControlLogSync([&](qint64, int subIndex) {
        const std::lock_guard wait(gate);
        return subIndex != 2;
    });
    // The slots have no context object and so run in the emitting thread, while the test reads the
    // list in its own.
    std::mutex eventsMutex;
    std::vector<QString> events;
    QObject::connect(&tree, &ACSTreeModelExpand::SignalStopSyncSubOfflineLog, [&](int64_t device, int sub, bool ok) {
        const std::lock_guard lock(eventsMutex);
        events.push_back(QString("%1-%2-%3").arg(device).arg(sub).arg(ok));
    });
    QObject::connect(&tree, &ACSTreeModelExpand::SignalSyncSubOfflineLogFinshed, [&](int64_t device) {
        const std::lock_guard lock(eventsMutex);
        events.push_back(QString("%1 done").arg(device));
    });

    ASSERT_EQ(tree.SyncSubControlRecord(kController), ACSTreeModelExpand::kSyncStarted);
    EXPECT_EQ(tree.SyncSubControlRecord(kController), ACSTreeModelExpand::kSyncRunning)
        << "one sync of a device at a time";
    held.unlock();
    const auto finished = [&] {
        const std::lock_guard lock(eventsMutex);
        return events.size() == 3;
    };
    ASSERT_TRUE(WaitUntil(finished));
    {
        const std::lock_guard lock(eventsMutex);
        // Each entry is device, sub-controller and success; the failure of 2 does not keep the
        // device from ending.
        EXPECT_EQ(events, (std::vector<QString>{"7-1-1", "7-2-0", "7 done"}));
    }
    ULVOModel::AcsSubControlInfo info;
    ASSERT_TRUE(tree.GetSubControlInfo(kController, 2, info));
    EXPECT_EQ(info.name, "Garage");
    EXPECT_FALSE(tree.GetSubControlInfo(kController, 3, info));

    EXPECT_EQ(tree.SyncSubControlRecord(kController), ACSTreeModelExpand::kSyncStarted)
        << "once ended, the device can sync again";
    // Three more events make six. Waiting for them also keeps the captured locals alive until the
    // second sync has reported.
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(eventsMutex);
        return events.size() == 6;
    }));
}

} // namespace
