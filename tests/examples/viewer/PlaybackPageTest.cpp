#include "PlaybackPage.h"
#include "Cameras.h"
#include "Playback/PlayCtrlToolBar.h"
#include "Playback/TimeProgressBar.h"
#include "Playback/TimeProgressScene.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QSignalSpy>

namespace {

class PlaybackPageTest : public HostFixture
{
protected:
    PlaybackPageTest()
    {
        m_page.resize(800, 600);
        m_page.show();
    }

    bool Shows(const QColor& colour) { return PageShows(m_page, colour); }

    static bool PageShows(viewer::PlaybackPage& page, const QColor& colour)
    {
        QWidget* video = page.findChild<QWidget*>("videoArea");
        return video && WaitUntil([&] {
                   const QImage picture = video->grab().toImage();
                   return LooksLike(picture.pixelColor(picture.rect().center()), colour);
               });
    }

    viewer::PlaybackPage m_page{m_host.Modules().pJorvSdk};
};

} // namespace

TEST_F(PlaybackPageTest, TheDaysRecordingsAreOnTheTimeLineAndAClickPlaysFromThere)
{
    const QString yard = AddCamera("Yard");
    const QString gate = AddCamera("Gate");
    const QDateTime morning(QDate::currentDate(), QTime(8, 0));
    AddRecording(m_host, gate, morning, {Qt::red, 3});
    AddRecording(m_host, gate, morning.addSecs(600), {Qt::blue, 3});

    QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.SetCameras({yard, gate}, viewer::CameraNames(m_host.Devices(), {yard, gate}));
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
    EXPECT_TRUE(m_page.Recordings().isEmpty()) << "the first camera has none";
    EXPECT_TRUE(m_page.Hint().startsWith("No recordings of Yard on ")) << qPrintable(m_page.Hint());
    EXPECT_FALSE(m_page.PlayFrom(morning));

    m_page.ShowDay(gate, QDate::currentDate());
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 2; }));
    const RecordSegmentList recordings = m_page.Recordings();
    ASSERT_EQ(recordings.size(), 2);
    EXPECT_EQ(recordings[0].start, morning.toSecsSinceEpoch());
    EXPECT_GE(recordings[0].end, recordings[0].start + 2);
    EXPECT_EQ(recordings[1].start, morning.addSecs(600).toSecsSinceEpoch());
    EXPECT_TRUE(m_page.Hint().startsWith("2 recordings on ")) << qPrintable(m_page.Hint());

    // A click on the time line, as the scene reports it.
    auto* timeLine = m_page.findChild<TimeProgressBar*>("TimeLine");
    ASSERT_TRUE(timeLine);
    EXPECT_EQ(timeLine->height(), TimeProgressScene::kHeight) << "the page's layout shows the scene whole";
    emit timeLine->SignalClicked(uint(morning.addSecs(601).toSecsSinceEpoch()));
    EXPECT_TRUE(Shows(Qt::blue));
    EXPECT_TRUE(m_page.Hint().startsWith("Playing from ")) << qPrintable(m_page.Hint());
    EXPECT_TRUE(m_page.PlayFrom(morning.addSecs(1)));
    EXPECT_TRUE(Shows(Qt::red));
    EXPECT_FALSE(m_page.PlayFrom(morning.addSecs(300))) << "between the recordings";

    // A day without recordings.
    m_page.ShowDay(gate, QDate::currentDate().addDays(-1));
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 3; }));
    EXPECT_TRUE(m_page.Recordings().isEmpty());

    ForEachSkin([&] {
        viewer::PlaybackPage page(m_host.Modules().pJorvSdk);
        page.resize(800, 600);
        page.show();
        QSignalSpy arrived(&page, &viewer::PlaybackPage::sgnRecordingsShown);
        page.SetCameras({gate}, {"Gate"});
        ASSERT_TRUE(WaitUntil([&] { return arrived.count() == 1; }));
        EXPECT_TRUE(page.PlayFrom(morning.addSecs(1)));
        EXPECT_TRUE(PageShows(page, Qt::red));
        // The picture keeps its 4:3 shape on the wider screen.
        QWidget* video = page.findChild<QWidget*>("videoArea");
        EXPECT_TRUE(WaitUntil([&] { return qAbs(video->width() * 3 - video->height() * 4) <= 4; }))
            << video->width() << "x" << video->height();
        Snapshot(page, "playback-page");
    });
}

TEST_F(PlaybackPageTest, TheToolBarPausesAloudAndTheListFollowsNewRecordings)
{
    const QString gate = AddCamera("Gate");
    const QDateTime morning(QDate::currentDate(), QTime(8, 0));
    AddRecording(m_host, gate, morning, {Qt::red, 20});
    QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.SetCameras({gate}, {"Gate"});
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
    ASSERT_EQ(m_page.Recordings().size(), 1);

    ASSERT_TRUE(m_page.PlayFrom(morning));
    EXPECT_TRUE(Shows(Qt::red));

    auto* playPause = m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause");
    ASSERT_TRUE(playPause && playPause->isVisible());
    playPause->click();
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint().startsWith("Paused."); })) << qPrintable(m_page.Hint());
    playPause->click();
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "Playing."; })) << qPrintable(m_page.Hint());

    // A recording made meanwhile shows without asking.
    AddRecording(m_host, gate, morning.addSecs(1200), {Qt::green, 2});
    EXPECT_TRUE(WaitUntil([&] { return m_page.Recordings().size() == 2; }));

    // Another day, by the date choice.
    auto* date = m_page.findChild<QDateEdit*>("PlaybackDate");
    ASSERT_TRUE(date);
    date->setDate(QDate::currentDate().addDays(-1));
    EXPECT_TRUE(WaitUntil([&] { return shown.count() >= 3 && m_page.Recordings().isEmpty(); }));
}

TEST_F(PlaybackPageTest, TheNextRecordingPlaysAtTheEndAndTheBarStepsAndChangesSpeed)
{
    const QString gate = AddCamera("Gate");
    const QDateTime morning(QDate::currentDate(), QTime(8, 0));
    AddRecording(m_host, gate, morning, {Qt::red, 2});
    AddRecording(m_host, gate, morning.addSecs(600), {Qt::blue, 3});
    QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.SetCameras({gate}, {"Gate"});
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));

    auto* speed = m_page.ToolBar()->findChild<QAbstractButton*>("btnFastPlay");
    auto* step = m_page.ToolBar()->findChild<QAbstractButton*>("btnNextFrame");
    ASSERT_TRUE(speed && step);
    EXPECT_TRUE(speed->isVisible() && step->isVisible());
    speed->click();
    EXPECT_EQ(speed->text(), "2X");

    ASSERT_TRUE(m_page.PlayFrom(morning));
    EXPECT_EQ(m_page.PlayPosition(), morning);
    EXPECT_TRUE(Shows(Qt::red));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Playing() == 1; })) << qPrintable(m_page.Hint());
    EXPECT_TRUE(WaitUntil([&] { return m_page.PlayPosition() > morning.addSecs(600); }))
        << "the time line follows what plays";
    EXPECT_TRUE(Shows(Qt::blue));
    step->click();
    EXPECT_TRUE(m_page.Hint().startsWith("Paused on a single picture")) << qPrintable(m_page.Hint());
    m_page.Pause(false);
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(m_page.Hint());
    EXPECT_EQ(m_page.Playing(), -1);
}
