/*
 * Drives LinkedCells through a scripted grid, a scripted PTZ component and a clock the tests move
 * by hand, so no video plays and no test waits. Each call LinkedCells makes on the grid changes
 * the cells shown and mostly adds a line to a text log, and the tests compare both with what
 * LinkedCells reports about its links. Two behaviours are covered: the alarm video popup measures
 * time on the clock, while the access-control popup counts its own ticks. Tests that move time
 * must therefore advance m_now for the first and call Tick often enough for the second.
 */
#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"
#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"
#include "Common/ModuleManager.h"
#include "KWX/Ptz.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "support/HostFixture.h"

#include <QStringList>

namespace {

using Ambrel::AlarmLinks::ILinkedCellGrid;
using Ambrel::AlarmLinks::LinkedCells;

/// A grid that keeps what it was told, cell by cell.
struct ScriptedGrid : ILinkedCellGrid
{
    // Stands in for the map view and keeps the ids of the alarms handed to it, so a test can tell
    // a map that was merely opened from one that was also given the alarm.
    struct MapListener : IAlarmEventListener
    {
        int OnEventOccur(const AlarmEvent& event) override
        {
            alarms.append(event.nUniqueID);
            return 0;
        }
        int OnEventDisappear(const AlarmEvent&) override { return 0; }
        QList<int> alarms;
    };

    int CellCount() override { return cells; }
    // Logs the request even when the cell shows nothing, so a test can see a close that had no
    // visible effect.
    void CloseCell(int cell) override
    {
        shown.remove(cell);
        log << QString("close %1").arg(cell);
    }
    void CloseAll() override { shown.clear(); }
    int ApplyLayout(const tagSplitInfo& layout) override
    {
        cells = layout.count;
        return 0;
    }
    void OpenCamera(const QString& camera, int streamType, int cell) override
    {
        shown[cell] = camera;
        log << QString("open %1 %2 %3").arg(cell).arg(camera).arg(streamType);
    }
    void OpenMap(qint64 mapId, int cell) override
    {
        shown[cell] = QString("map %1").arg(mapId);
        log << QString("map %1 %2").arg(cell).arg(mapId);
    }
    // A cell counts as a map by the text OpenMap stored for it. An empty cell yields an empty
    // string and so no listener.
    IAlarmEventListener* MapInCell(int cell) override { return shown.value(cell).startsWith("map") ? &map : nullptr; }
    std::optional<CellRecord> Record(int cell) override
    {
        if (!shown.contains(cell))
            return std::nullopt;
        // SwitchAudio never changes these audio flags, so each button press in a test starts from
        // the same state: audio off, recorder audio on.
        return CellRecord{cell, deviceType, audio, recorderAudio};
    }
    void SwitchAudio(int cell, bool on, bool recorder) override
    {
        log << QString("audio %1 %2 %3").arg(cell).arg(on).arg(recorder);
    }

    // The trailing space matches the entries of OpenCamera; maps are logged under another word and
    // are not counted.
    int OpenCount() const { return log.filter("open ").size(); }

    int cells = 9;
    int deviceType = DeviceType::Camera;
    bool audio = false;
    bool recorderAudio = true;
    QMap<int, QString> shown;
    QStringList log;
    MapListener map;
};

struct ScriptedPtz : KWX::IPtzComponent
{
    // Refuses every operation but the preset call, so asking for the wrong right shows up as a
    // preset that was not called.
    int CheckPtzRight(const char*, int operation) override { return operation == kGotoPreset ? answer : -1; }
    int GotoPreset(const char* camera, int preset, const char*) override
    {
        calls << QString("%1 %2").arg(camera).arg(preset);
        return 0;
    }
    int answer = 0;
    QStringList calls;
};

class LinkedCellsTest : public HostFixture
{
protected:
    LinkedCellsTest()
    {
        m_camera = AddCamera("Gate");
        g_ModuleManager.pKIVService37 = &m_ptz;
    }

    AlarmVideoWndInfo Link(int seconds = 20, int streamType = 1, int preset = -1) const
    {
        AlarmVideoWndInfo link;
        link.strLinkDevID = m_camera;
        link.StreamType = streamType;
        link.Preposition = preset;
        link.Time = seconds;
        return link;
    }

    LinkedCells Make(LinkedCells::Behaviour behaviour)
    {
        // The clock reads m_now at each call, so a test moves time for existing cells by changing
        // the member, in milliseconds.
        return LinkedCells(m_grid, behaviour, [this] { return m_now; });
    }

    qint64 m_now = 1000;
    QString m_camera;
    ScriptedGrid m_grid;
    ScriptedPtz m_ptz;
};

// Repeats a five-second link after four seconds. The log tells whether the camera was opened anew
// or simply kept playing.
TEST_F(LinkedCellsTest, TheSameLinkAgainKeepsPlayingInTheAlarmPopupAndReopensInTheAccessPopup)
{
    struct Case
    {
        const char* name;
        LinkedCells::Behaviour behaviour;
        int opens;
    };
    for (const Case& c : {Case{"alarm video popup", LinkedCells::AlarmVideoPopup(), 1},
                          Case{"access-control popup", LinkedCells::AccessEventPopup(), 2}}) {
        SCOPED_TRACE(c.name);
        m_grid.log.clear();
        LinkedCells cells = Make(c.behaviour);
        ASSERT_EQ(cells.Open(0, Link(5), false, nullptr), LinkedCells::kOpened);
        m_now += 4000;
        // Twenty ticks are four seconds at five ticks a second, which leaves the countdown one
        // second short of its end.
        for (int tick = 0; tick < 20 && c.behaviour.timing == LinkedCells::Timing::Countdown; ++tick)
            cells.Tick();
        ASSERT_EQ(cells.Open(0, Link(5), false, nullptr), LinkedCells::kOpened);
        EXPECT_EQ(m_grid.OpenCount(), c.opens);
        // Either way the second alarm gives the cell its whole time again.
        m_now += 4000;
        // On the clock this is 8000 ms after the first opening but 4000 ms after the second, so
        // the five-second link still runs only because the second alarm restarted it.
        EXPECT_TRUE(cells.Tick().isEmpty());
        EXPECT_TRUE(cells.IsRunning(0));
    }
}

// Covers the exact end of a link in both ways of timing. Tick returns the cells that ended, and
// the link itself remains available through Link.
TEST_F(LinkedCellsTest, ALinkEndsOnItsTimeAndStaysListed)
{
    LinkedCells popup = Make(LinkedCells::AlarmVideoPopup());
    popup.Open(2, Link(3), false, nullptr);
    m_now += 2999;
    EXPECT_TRUE(popup.Tick().isEmpty());
    // The limit is inclusive: a link of 3 seconds still runs at 2999 ms and ends at 3000 ms.
    m_now += 1;
    EXPECT_EQ(popup.Tick(), QList<int>{2});
    EXPECT_FALSE(m_grid.shown.contains(2));
    EXPECT_TRUE(popup.Link(2).has_value());
    EXPECT_FALSE(popup.HasTimedCells());

    // One second runs down on the fifth tick of the access-control popup.
    LinkedCells access = Make(LinkedCells::AccessEventPopup());
    access.Open(1, Link(1), false, nullptr);
    for (int tick = 1; tick < 5; ++tick)
        EXPECT_TRUE(access.Tick().isEmpty()) << tick;
    EXPECT_EQ(access.Tick(), QList<int>{1});
    EXPECT_FALSE(access.HasTimedCells());
    EXPECT_TRUE(access.Link(1).has_value());
}

TEST_F(LinkedCellsTest, RefusedLinksAndOfflineDevicesLeaveTheCellClosed)
{
    LinkedCells cells = Make(LinkedCells::AlarmVideoPopup());
    AlarmVideoWndInfo notByItself = Link();
    notByItself.bOpenVideo = false;
    // The grid has nine cells, so -1 and 9 are the first indexes outside the range 0 to 8.
    EXPECT_EQ(cells.Open(-1, Link(), false, nullptr), LinkedCells::kRefused);
    EXPECT_EQ(cells.Open(9, Link(), false, nullptr), LinkedCells::kRefused);
    // A time of zero is refused even when opened by hand, whereas bOpenVideo set to false only
    // stops the automatic opening.
    EXPECT_EQ(cells.Open(0, Link(0), true, nullptr), LinkedCells::kRefused);
    EXPECT_EQ(cells.Open(0, notByItself, false, nullptr), LinkedCells::kRefused);
    EXPECT_EQ(cells.Open(0, notByItself, true, nullptr), LinkedCells::kOpened);
    // Of the five attempts only the last reached the grid.
    EXPECT_EQ(m_grid.OpenCount(), 1);

    // The device id is the first field of the channel id.
    m_host.Devices().SetOnline(m_camera.section('$', 0, 0).toLongLong(), false);
    EXPECT_EQ(cells.Open(1, Link(), false, nullptr), LinkedCells::kDeviceOffline);
    EXPECT_FALSE(m_grid.shown.contains(1));
    EXPECT_FALSE(cells.IsRunning(1));
    // Unlike the picture, the link is kept for an offline device, so the cell is closed but still
    // listed.
    EXPECT_TRUE(cells.Link(1).has_value());

    // A link of no time cannot be opened by hand either: the cell is closed again.
    cells.Lay(
        [&] {
            AlarmVideoLinkInfo video;
            video.tSplitInfo.count = 4;
            video.mapWndVideo[3] = Link(0);
            // Keeps Lay from trying to open the cell, so the request below is the first attempt.
            video.mapWndVideo[3].bOpenVideo = false;
            return video;
        }(),
        nullptr);
    m_grid.log.clear();
    // True tells that the cell has a link, not that it opened. Cell 2 has none, so its request
    // returns false.
    EXPECT_TRUE(cells.Request(3, true));
    EXPECT_EQ(m_grid.log, QStringList{"close 3"});
    EXPECT_FALSE(cells.Request(2, true));
}

// Starts with all nine cells open and lays out four. Cell 0 opens, cell 1 is only listed, cells 2
// and 3 lose their old video for want of a link, and the link for cell 7 is dropped because the
// layout ends at cell 3.
TEST_F(LinkedCellsTest, LayingOutFreesTheCellsBeyondTheLayoutAndListsThoseThatDoNotOpenByThemselves)
{
    LinkedCells cells = Make(LinkedCells::AccessEventPopup());
    for (int cell = 0; cell < 9; ++cell)
        cells.Open(cell, Link(), false, nullptr);
    AlarmVideoLinkInfo video;
    video.tSplitInfo.count = 4;
    video.mapWndVideo[0] = Link();
    video.mapWndVideo[1] = Link();
    video.mapWndVideo[1].bOpenVideo = false;
    video.mapWndVideo[7] = Link();
    cells.Lay(video, nullptr);
    EXPECT_EQ(m_grid.cells, 4);
    EXPECT_EQ(cells.Links().keys(), (QList<int>{0, 1}));
    EXPECT_TRUE(cells.IsRunning(0));
    EXPECT_FALSE(cells.IsRunning(1));
    EXPECT_EQ(m_grid.shown.keys(), QList<int>{0});
}

// A link with stream type -2 goes to OpenMap instead of OpenCamera, with the map id 77 taken from
// the first field of the link's id.
TEST_F(LinkedCellsTest, AMapLinkShowsTheMapAndHandsItTheAlarmUnlessOpenedByHand)
{
    LinkedCells cells = Make(LinkedCells::AlarmVideoPopup());
    AlarmVideoWndInfo map;
    map.strLinkDevID = "77$0$0$0";
    map.StreamType = -2;
    AlarmEvent alarm;
    alarm.nUniqueID = 41;
    cells.Open(0, map, false, &alarm);
    // The alarm is passed here too, so its absence from the listener is due to the opening by
    // hand.
    cells.Open(1, map, true, &alarm);
    EXPECT_EQ(m_grid.log.filter("map"), (QStringList{"map 0 77", "map 1 77"}));
    EXPECT_EQ(m_grid.map.alarms, QList<int>{41});
}

// The first case meets every condition; each later one changes a single value, so a failure points
// to the stream type, the preset number or the answer of the rights check.
TEST_F(LinkedCellsTest, APresetIsCalledForSubStreamsWhenTheModuleAllows)
{
    struct Case
    {
        int streamType;
        int preset;
        int answer;
        bool called;
    };
    for (const Case& c : {Case{1, 3, 0, true}, Case{0, 3, 0, false}, Case{1, 0, 0, false}, Case{1, 3, -1, false}}) {
        SCOPED_TRACE(testing::Message() << c.streamType << " " << c.preset << " " << c.answer);
        m_ptz.calls.clear();
        m_ptz.answer = c.answer;
        // New cells for each case, since a link still running from the case before could count as
        // the same link again.
        LinkedCells cells = Make(LinkedCells::AccessEventPopup());
        cells.Open(0, Link(20, c.streamType, c.preset), false, nullptr);
        EXPECT_EQ(m_ptz.calls, c.called ? QStringList{m_camera + " 3"} : QStringList());
    }
}

// Both popups share one grid, so the log shows which of them acted. For a recorder the alarm popup
// turns the recorder audio off (on 0, recorder 1), while the access popup turns the ordinary audio
// on (on 1, recorder 0).
TEST_F(LinkedCellsTest, TheAudioButtonActsOnlyWhileTheLinkRunsAndTheCloseButtonEndsIt)
{
    m_grid.deviceType = DeviceType::NetworkRecorder;
    LinkedCells popup = Make(LinkedCells::AlarmVideoPopup());
    LinkedCells access = Make(LinkedCells::AccessEventPopup());
    popup.Open(0, Link(1), false, nullptr);
    EXPECT_FALSE(popup.OnCellButton(0, CellButton::Talk));
    access.OnCellButton(0, CellButton::Talk);
    // One entry after two presses: the access popup has no running link yet and stays silent,
    // although the cell shows a video.
    EXPECT_EQ(m_grid.log.filter("audio"), QStringList{"audio 0 0 1"});
    access.Open(0, Link(1), false, nullptr);
    access.OnCellButton(0, CellButton::Talk);
    EXPECT_EQ(m_grid.log.filter("audio").last(), "audio 0 1 0");

    EXPECT_TRUE(popup.OnCellButton(0, CellButton::CloseVideo));
    EXPECT_FALSE(popup.IsRunning(0));
    m_grid.log.clear();
    // With a picture in the cell Record has a value again, so the silence that follows comes from
    // the ended link and not from an empty cell.
    m_grid.shown[0] = m_camera; // the access popup's video
    popup.OnCellButton(0, CellButton::Talk);
    EXPECT_TRUE(m_grid.log.filter("audio").isEmpty());
}

} // namespace
