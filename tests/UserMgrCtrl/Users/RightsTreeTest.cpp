/*
 * Checks which devices and channels the rights-aware trees show and when they work this out again.
 * The fixture supplies a camera and a recorder; a test logs a user in or sets a validator, builds
 * trees and asks them which nodes are shown. Later changes reach the trees as events, either sent
 * through the host's device list or handed to the observer methods directly. Because the
 * recomputation happens after the event, such results are waited for.
 */
#include "Common/ChannelId.h"
#include "ULVOLogic/Events.h"
#include "ULVOModel/GroupTreeModel.h"
#include "UserMgrCtrl/ChannelRightValidators.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "UserMgrCtrl/RegionTreeWithChannelRight.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItem>

#include <atomic>

using Ambrel::GroupTreeWithChannelRight;
using Ambrel::RegionTreeWithChannelRight;

namespace {

/// Counts the channels it is asked about, and allows those it is told to.
struct CountingValidator : Ambrel::IChannelRightValidator
{
    // Counting the questions lets a test see how much was recomputed, not just what the outcome
    // was.
    bool CheckChannel(QString channelId) override
    {
        ++asked;
        return allowed.contains(channelId);
    }
    // Atomic, so that it can be raised on one thread while the test reads it on another.
    std::atomic<int> asked = 0;
    QStringList allowed;
};

/// A camera "Gate", and a recorder with four video channels and an alarm input.
class RightsTree : public HostFixture
{
protected:
    RightsTree()
    {
        gate = ChannelOf(AddCamera("Gate"));
        host::Device recorder{"Recorder", DeviceType::NetworkRecorder};
        recorder.AddChannels(UnitType::Video, 4, "Lane").AddChannels(UnitType::AlarmInput, 1, "Door contact");
        recorderId = m_host.Devices().Add(recorder);
        m_host.Devices().Flush();
    }
    // The parsed ID is used without a check, so the text must be a well-formed camera ID.
    static qint64 ChannelOf(const QString& cameraId) { return Ambrel::ChannelId::ParseStrict(cameraId)->deviceId; }
    // Numbers start at 0 but names at 1, so Lane(1) is the channel called "Lane 2".
    QString Lane(int number) const { return CameraId(recorderId, number); }

    /// Whether the tree shows the channel, and its device.
    static bool Shown(const ULVOComponent::GroupTreeCtrl& tree, qint64 deviceId, int number = -1)
    {
        // Without a number the device itself is looked up. With one, the channel is found by its
        // text: 1 searches for "Lane 2". A channel that is not in the tree counts as not shown.
        const auto* model = qobject_cast<const ULVOModel::GroupTreeModel*>(tree.model());
        const QStandardItem* device = model ? model->DeviceItem(deviceId) : nullptr;
        if (number < 0)
            return tree.IsNodeShown(device);
        for (int row = 0; device && row < device->rowCount(); ++row)
            if (device->child(row)->text() == QString("Lane %1").arg(number + 1))
                return tree.IsNodeShown(device->child(row));
        return false;
    }

    qint64 gate = 0;
    qint64 recorderId = 0;
};

} // namespace

TEST_F(RightsTree, ALimitedUserSeesOnlyPermittedChannelsAndFollowsChanges)
{
    // The user may watch "Lane 2" live and play back "Lane 3", so the two trees must each show a
    // different lane of the same recorder.
    LogInAs("guard", {MenuRight::Live | MenuRight::Playback,
                      {{Lane(1).toStdString(), ChannelRight::Live}, {Lane(2).toStdString(), ChannelRight::Playback}}});
    GroupTreeWithChannelRight live(nullptr, GroupTreeWithChannelRight::kRealPlay);
    GroupTreeWithChannelRight playback(nullptr, GroupTreeWithChannelRight::kPlayback);
    EXPECT_FALSE(Shown(live, gate));
    EXPECT_TRUE(Shown(live, recorderId));
    EXPECT_TRUE(Shown(live, recorderId, 1));
    EXPECT_FALSE(Shown(live, recorderId, 0));
    EXPECT_FALSE(Shown(live, recorderId, 2));
    EXPECT_TRUE(Shown(playback, recorderId, 2));
    EXPECT_FALSE(Shown(playback, recorderId, 1));
    // The alarm input is no video channel.
    EXPECT_EQ(live.HiddenChannels().size(), 5u);
    // The region tree lists video channels alone, and hides those the user may not watch.
    RegionTreeWithChannelRight region(nullptr, 0);
    const auto* regions = qobject_cast<const ULVOModel::GroupTreeModel*>(region.model());
    ASSERT_NE(regions, nullptr);
    // The region tree has the channels as top-level rows, without a device above them, so walking
    // the top level is enough.
    std::vector<QString> shownLanes;
    for (int row = 0; row < regions->rowCount(); ++row)
        if (region.IsNodeShown(regions->item(row)))
            shownLanes.push_back(regions->item(row)->text());
    EXPECT_EQ(shownLanes, std::vector<QString>{"Lane 2"});

    // A new camera that the user may watch appears.
    const QString yardId = CameraId(0);
    host::Device yard = host::Device::Camera("Yard");
    // The ID is fixed in advance because the new user's rights have to name the camera before it
    // is added.
    yard.id = 77;
    m_host.Users().LogOut();
    LogInAs("guard2",
            {MenuRight::Live,
             {{Lane(1).toStdString(), ChannelRight::Live}, {CameraId(77).toStdString(), ChannelRight::Live}}});
    m_host.Devices().Add(yard);
    ASSERT_TRUE(WaitUntil([&] { return Shown(live, 77); }));

    // The recorder loses its only permitted channel and disappears.
    host::Device smaller{"Recorder", DeviceType::NetworkRecorder};
    // The same ID makes this replace the recorder. Only "Lane 1" remains, which the user may not
    // watch, so no permitted channel is left to keep the device visible.
    smaller.id = recorderId;
    smaller.AddChannels(UnitType::Video, 1, "Lane");
    m_host.Devices().Add(smaller);
    ASSERT_TRUE(WaitUntil([&] { return !Shown(live, recorderId); }));
    EXPECT_TRUE(Shown(live, 77));
}

TEST_F(RightsTree, TheAdministratorIsFilteredOnlyForUserManagement)
{
    GroupTreeWithChannelRight live(nullptr, GroupTreeWithChannelRight::kRealPlay);
    RegionTreeWithChannelRight region(nullptr, 0);
    // Built without a type, the tree has no validator at all and so hides nothing.
    GroupTreeWithChannelRight unfiltered;
    EXPECT_EQ(unfiltered.GetValidator(), nullptr);
    EXPECT_TRUE(live.HiddenChannels().empty() && region.HiddenChannels().empty());
    EXPECT_TRUE(unfiltered.HiddenChannels().empty());

    // Without an inner validator, user management hides every channel and device.
    GroupTreeWithChannelRight users(nullptr, GroupTreeWithChannelRight::kUserManagement);
    // All six channels are hidden here, including the alarm input, and with them both devices.
    EXPECT_EQ(users.HiddenChannels().size(), 6u);
    EXPECT_EQ(users.HiddenDevices(), (std::set<qint64>{gate, recorderId}));

    CountingValidator inner;
    inner.allowed = QStringList{CameraId(gate)};
    static_cast<Ambrel::UsermgrChnlValidator*>(users.GetValidator())->SetValidator(&inner);
    // The tree has already been computed without the inner validator, so it is updated to apply
    // the new answers.
    users.Update();
    EXPECT_TRUE(Shown(users, gate));
    // None of the recorder's channels is on the allowed list, so the device is hidden along with
    // them.
    EXPECT_FALSE(Shown(users, recorderId));
}

TEST_F(RightsTree, EachTreeWatchesItsOwnEventCodes)
{
    LogInAs("guard", {});
    GroupTreeWithChannelRight group(nullptr, GroupTreeWithChannelRight::kRealPlay);
    RegionTreeWithChannelRight region(nullptr, 0);
    QSignalSpy groupAsks(&group, &GroupTreeWithChannelRight::SignalNeedRefreshAsyn);
    QSignalSpy regionAsks(&region, &RegionTreeWithChannelRight::SignalNeedRefreshAsyn);
    struct Case
    {
        // The response flag chooses between ResponseEvent and NotifyEvent; the last two flags say
        // which tree should ask for a refresh.
        int code;
        bool response;
        int result;
        bool group;
        bool region;
    };
    // Code 1004 concerns the group tree alone, 1008 the region tree alone and 1003 neither.
    // Response 1002 reaches both even with result -1, whereas 1042 counts only when its result is
    // 0.
    const Case cases[] = {
        {1004, false, 0, true, false}, {1008, false, 0, false, true},  {1003, false, 0, false, false},
        {1002, true, -1, true, true},  {1042, true, -1, false, false}, {1042, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both spies are emptied so that each case counts its own signals only.
        groupAsks.clear();
        regionAsks.clear();
        ULVOLogic::ULVOLogicEvent event;
        event.type = c.code;
        event.result = c.result;
        // The two trees have different types, so the list names their common observer interface.
        for (ULVOLogic::IULVOLogicObserver* tree :
             std::initializer_list<ULVOLogic::IULVOLogicObserver*>{&group, &region})
            c.response ? tree->ResponseEvent(&event) : tree->NotifyEvent(&event);
        EXPECT_EQ(groupAsks.count(), c.group ? 1 : 0);
        EXPECT_EQ(regionAsks.count(), c.region ? 1 : 0);
    }
}

TEST_F(RightsTree, ABurstOfChangesGivesOneRecomputationOfTheChangedDeviceOnly)
{
    GroupTreeWithChannelRight users(nullptr, GroupTreeWithChannelRight::kUserManagement);
    CountingValidator inner;
    static_cast<Ambrel::UsermgrChnlValidator*>(users.GetValidator())->SetValidator(&inner);
    users.Update();
    // The recorder's alarm input is not asked about, which is why the sum is 6 and not 7.
    EXPECT_EQ(inner.asked, 1 + 4 + 1); // the video channels, and the camera itself as a device
    inner.asked = 0;

    ULVOLogic::ULVOLogicEvent event;
    event.type = ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH;
    // Naming the device lets the tree limit its work to the recorder.
    event.deviceId = recorderId;
    users.NotifyEvent(&event);
    // The second event arrives 50 ms after the first, early enough to be merged with it.
    QTest::qWait(50);
    users.NotifyEvent(&event);
    ASSERT_TRUE(WaitUntil([&] { return inner.asked > 0; }));
    // The wait above ends at the first question, so more time is given for any further
    // recomputation to show up.
    QTest::qWait(300);
    // Four questions are one pass over the recorder's lanes. Two passes would give 8, and a pass
    // over all devices 6.
    EXPECT_EQ(inner.asked, 4);
}

TEST_F(RightsTree, DraggedNodesCarryTheirIdKindAndDeviceType)
{
    ULVOModel::GroupTreeModel model(&m_host.Devices(), ULVOModel::GroupTreeModel::kGroupTree);
    const QModelIndex recorder = model.DeviceItem(recorderId)->index();
    const QModelIndex lane = model.DeviceItem(recorderId)->child(1)->index();
    // mimeData hands over a new object that the caller has to delete.
    std::unique_ptr<QMimeData> data(model.mimeData({recorder, lane}));
    std::vector<ULVOModel::GroupTreeModel::tagMimeData> nodes;
    ASSERT_TRUE(ULVOModel::GroupTreeModel::ParserMimeData(data.get(), nodes));
    ASSERT_EQ(nodes.size(), 2u);
    // The nodes come back in the order in which the indexes were passed, the recorder first.
    EXPECT_EQ(nodes[0].nodeId, recorderId);
    EXPECT_EQ(nodes[0].nodeType, ULVOModel::GroupTreeNode::Device);
    EXPECT_EQ(nodes[1].nodeType, ULVOModel::GroupTreeNode::Channel);
    // A channel carries the type of the device it belongs to.
    EXPECT_EQ(nodes[1].deviceType, DeviceType::NetworkRecorder);
    QMimeData other;
    // Data that did not come from the model is refused, so foreign drags can be told apart.
    EXPECT_FALSE(ULVOModel::GroupTreeModel::ParserMimeData(&other, nodes));
}
