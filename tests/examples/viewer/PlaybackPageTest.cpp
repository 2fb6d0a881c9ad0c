#include "PlaybackPage.h"
#include "Cameras.h"
#include "Playback/PlayCtrlToolBar.h"
#include "Playback/QRecordPlayer.h"
#include "Playback/TimeProgressBar.h"
#include "Playback/TimeProgressScene.h"
#include "host/media/Context.h"
#include "host/media/Port.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/RandomDays.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTimer>

#include <condition_variable>
#include <set>
#include <thread>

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

    /// A new camera "Gate" with a recording of each clip, at its second after the night's start, shown on the page;
    /// the recordings' paths, empty if the list did not come.
    QStringList ShowNight(const std::vector<std::pair<int, Clip>>& clips)
    {
        m_gate = AddCamera("Gate");
        QStringList paths;
        for (const auto& [second, clip] : clips)
            paths << AddRecording(m_host, m_gate, m_night.addSecs(second), clip);
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.SetCameras({m_gate}, {"Gate"});
        if (!WaitUntil([&] { return shown.count() == 1; }) || m_page.Recordings().size() != int(clips.size()))
            return {};
        return paths;
    }

    viewer::PlaybackPage m_page{m_host.Modules().pJorvSdk};
    const QDateTime m_night{QDate::currentDate(), QTime(8, 0)};
    QString m_gate;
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

namespace {

/// The hints that tell what plays, in the order shown, and the page's last word; polled, as a label has no signal.
class HintLog
{
public:
    explicit HintLog(viewer::PlaybackPage& page)
    {
        m_poll.callOnTimeout([this, &page] {
            const QString hint = page.Hint();
            if ((hint.startsWith("Playing from ") || hint.startsWith("The last recording")) &&
                (m_hints.isEmpty() || m_hints.last() != hint))
                m_hints << hint;
        });
        m_poll.start(5);
    }

    const QStringList& Hints() const { return m_hints; }

private:
    QTimer m_poll;
    QStringList m_hints;
};

} // namespace

TEST_F(PlaybackPageTest, BackToBackAndOverlappingRecordingsPlayThroughToTheDaysEndEachMomentOnce)
{
    // Files made one after the other, one of them overlapping the one before, and the last after a gap.
    ASSERT_FALSE(
        ShowNight({{0, {Qt::red, 3}}, {3, {Qt::green, 3}}, {5, {Qt::blue, 4}}, {30, {Qt::yellow, 2}}}).isEmpty());

    ASSERT_TRUE(m_page.SetSpeed(2));
    HintLog log(m_page);
    ASSERT_TRUE(m_page.PlayFrom(m_night.addSecs(0)));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(log.Hints().join(" | "));
    // Each goes on where the span before it ended, its first second having shown at the end of that span.
    EXPECT_EQ(log.Hints(), (QStringList{"Playing from 08:00:00.", "Playing from 08:00:04.", "Playing from 08:00:07.",
                                        "Playing from 08:00:30.", "The last recording of the day has ended."}));
    EXPECT_EQ(m_page.Playing(), -1);
}

TEST_F(PlaybackPageTest, AClickOnAJoinPlaysTheLaterRecording)
{
    ASSERT_FALSE(ShowNight({{0, {Qt::red, 3}}, {3, {Qt::green, 3}}, {30, {Qt::blue, 2}}}).isEmpty());

    const struct
    {
        int second;
        int playing;
        QColor colour;
    } clicks[] = {{2, 0, Qt::red}, {3, 1, Qt::green}, {5, 1, Qt::green}, {30, 2, Qt::blue}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.second);
        ASSERT_TRUE(m_page.PlayFrom(m_night.addSecs(click.second)));
        EXPECT_EQ(m_page.Playing(), click.playing);
        EXPECT_TRUE(Shows(click.colour));
    }
    // A recording's end second is the first after it.
    EXPECT_FALSE(m_page.PlayFrom(m_night.addSecs(6)));
    EXPECT_FALSE(m_page.PlayFrom(m_night.addSecs(32)));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(m_page.Hint());
}

TEST_F(PlaybackPageTest, ThePlayButtonShowsWhatHappensAndStartsPausesAndResumesHoweverPlayingBegan)
{
    auto* button = m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause");
    ASSERT_TRUE(button);
    // The bar's style draws the pause picture on the checked button.
    const auto showsPause = [&] { return button->isChecked(); };
    ASSERT_FALSE(ShowNight({{0, {Qt::red, 2}}, {600, {Qt::blue, 20}}}).isEmpty());
    EXPECT_FALSE(showsPause()) << "nothing plays yet";
    EXPECT_TRUE(button->isEnabled());

    button->click();
    EXPECT_EQ(m_page.Playing(), 0) << "the first recording starts";
    EXPECT_TRUE(Shows(Qt::red));
    EXPECT_TRUE(showsPause());

    // On to the next by itself, then paused and resumed by the button.
    EXPECT_TRUE(WaitUntil([&] { return m_page.Playing() == 1; })) << qPrintable(m_page.Hint());
    EXPECT_TRUE(Shows(Qt::blue));
    EXPECT_TRUE(showsPause());
    for (const bool paused : {true, false, true, false}) {
        SCOPED_TRACE(paused);
        button->click();
        EXPECT_TRUE(WaitUntil([&] { return m_page.Hint().startsWith(paused ? "Paused." : "Playing."); }))
            << qPrintable(m_page.Hint());
        EXPECT_EQ(showsPause(), !paused);
    }
    const QDateTime before = m_page.PlayPosition();
    EXPECT_TRUE(WaitUntil([&] { return m_page.PlayPosition() > before; })) << "it plays on after the resume";

    // A click on the picture pauses it too, and the button follows.
    QWidget* video = m_page.findChild<QWidget*>("videoArea");
    ASSERT_TRUE(video);
    QTest::mouseClick(video, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !showsPause(); }));
    button->click();
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "Playing."; })) << qPrintable(m_page.Hint());
    EXPECT_TRUE(showsPause());

    // Stopped, it starts again from the day's first recording.
    m_page.Stop();
    EXPECT_FALSE(showsPause());
    button->click();
    EXPECT_EQ(m_page.Playing(), 0);
    EXPECT_TRUE(showsPause());

    // A day without recordings has nothing to play.
    QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.ShowDay(m_gate, QDate::currentDate().addDays(-1));
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
    EXPECT_FALSE(showsPause());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(PlaybackPageTest, ANextRecordingGoneSinceTheListCameSaysItCannotBePlayed)
{
    const QStringList paths = ShowNight({{0, {Qt::red, 2}}, {600, {Qt::blue, 2}}});
    ASSERT_EQ(paths.size(), 2);
    ASSERT_TRUE(QFile::remove(paths[1]));

    ASSERT_TRUE(m_page.PlayFrom(m_night));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The recording cannot be played."; }))
        << qPrintable(m_page.Hint());
    EXPECT_EQ(m_page.Playing(), -1);
    EXPECT_FALSE(m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause")->isChecked());
}

TEST_F(PlaybackPageTest, ARecordingChosenAsTheOneBeforeEndsIsNotPassedOver)
{
    ASSERT_FALSE(ShowNight({{0, {Qt::red, 20}}, {600, {Qt::green, 20}}, {1200, {Qt::blue, 20}}}).isEmpty());
    auto* player = m_page.findChild<Ambrel::QRecordPlayer*>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(m_page.PlayFrom(m_night));

    // The end of the first comes, and before the page hears of it the user clicks the second.
    emit player->SignalPlayFinish(true);
    ASSERT_TRUE(m_page.PlayFrom(m_night.addSecs(601)));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_page.Playing(), 1);
    EXPECT_TRUE(Shows(Qt::green));
    EXPECT_EQ(m_page.Hint().toStdString(), "Playing from 08:10:01.");
}

TEST_F(PlaybackPageTest, ARecordingShorterThanASecondIsListedWithItsSecondAndPlays)
{
    auto* button = m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause");
    ASSERT_TRUE(button);
    // A camera that restarted just after midnight left a file of a few pictures before the night's recording.
    const Clip blink{Qt::red, 0, {320, 240}, 5};
    ASSERT_FALSE(ShowNight({{0, blink}, {600, {Qt::blue, 20}}}).isEmpty());
    const RecordSegment first = m_page.Recordings().first();
    EXPECT_EQ(first.end, first.start + 1) << "the second that holds its pictures";

    HintLog log(m_page);
    button->click();
    EXPECT_EQ(m_page.Playing(), 0);
    EXPECT_TRUE(WaitUntil([&] { return m_page.Playing() == 1; })) << qPrintable(m_page.Hint());
    EXPECT_TRUE(Shows(Qt::blue));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(log.Hints().value(0), "Playing from 08:00:00.");

    // A day of such a recording alone plays it to the day's end.
    QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    AddRecording(m_host, m_gate, m_night.addDays(-1), blink);
    m_page.ShowDay(m_gate, m_night.date().addDays(-1));
    ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
    ASSERT_EQ(m_page.Recordings().size(), 1);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(Shows(Qt::red));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(m_page.Hint());
}

namespace {

/// The seconds of the pictures that the host's ports show, in the order shown, each told once however long it shows.
/// Read on a thread of its own, every millisecond, from the pictures as the player hands them to the window: a GUI
/// thread kept busy for a while by a loaded machine would otherwise miss a picture that shows for a few milliseconds
/// only, the one of a second that holds a single picture at a fast speed.
class ShownSeconds
{
public:
    explicit ShownSeconds(host::media::Context& context)
        : m_poll([this, &context] {
            for (std::unique_lock lock(m_mutex);
                 !m_changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_stopped; });) {
                for (const auto& [id, port] : context.ports.All()) {
                    // A port without a picture has no time.
                    if (const qint64 time = port->GetCanvas().PictureTime(); time > 0) {
                        const qint64 second = time / host::media::kSecond;
                        if (m_seconds.empty() || m_seconds.back() != second)
                            m_seconds.push_back(second);
                    }
                }
            }
        })
    {}

    ~ShownSeconds() { Stop(); }

    /// Stops looking, and gives what was seen.
    std::vector<qint64> Seconds()
    {
        Stop();
        return m_seconds;
    }

private:
    void Stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
            m_changed.notify_all();
        }
        if (m_poll.joinable())
            m_poll.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    std::vector<qint64> m_seconds;
    std::thread m_poll; ///< Last, so that it starts once the rest is there.
};

/// The seconds from `from` on that the day's list gives its recordings, by a plain count over the list.
std::vector<qint64> ListedSecondsFrom(const RecordSegmentList& recordings, qint64 from)
{
    std::set<qint64> seconds;
    for (const RecordSegment& recording : recordings) {
        for (qint64 second = std::max<qint64>(recording.start, from); second < recording.end; ++second)
            seconds.insert(second);
    }
    return {seconds.begin(), seconds.end()};
}

} // namespace

class PlaybackPageDays : public PlaybackPageTest
{
protected:
    /// A new camera whose recordings, made by the client in its day folder, are these, shown on the page.
    testing::AssertionResult ShowDay(const std::vector<Take>& takes)
    {
        m_gate = AddCamera("Gate");
        for (const Take& take : takes) {
            const QString path = ClientRecordingPath(m_host, m_gate, m_night.addSecs(take.second));
            if (take.frames == 0)
                WriteFile(path, {});
            else
                MakeClip({Qt::green, 0, {64, 48}, take.frames}, path);
        }
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.SetCameras({m_gate}, {"Gate"});
        if (!WaitUntil([&] { return shown.count() == 1; }))
            return testing::AssertionFailure() << "no list";
        return testing::AssertionSuccess();
    }

    /// Plays from the time to the day's end, and tells what went wrong: a refusal, a second left out, shown twice or
    /// out of order, or a run that ends elsewhere than after the day's last.
    testing::AssertionResult PlaysThroughFrom(qint64 from)
    {
        // What played before is ended by the new playback, so that only its pictures are looked at.
        if (!m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(from)))
            return testing::AssertionFailure() << "refused at " << from - m_night.toSecsSinceEpoch();
        ShownSeconds shown(m_host.Media().Context());
        const bool ended = WaitUntil([&] {
            return m_page.Hint() == "The last recording of the day has ended." ||
                   m_page.Hint() == "The recording cannot be played.";
        });
        const std::vector<qint64> seconds = shown.Seconds();
        const std::vector<qint64> expected = ListedSecondsFrom(m_page.Recordings(), from);
        if (ended && m_page.Hint() == "The last recording of the day has ended." && seconds == expected)
            return testing::AssertionSuccess();
        const auto since = [&](std::vector<qint64> times) {
            QStringList texts;
            for (const qint64 time : times)
                texts << QString::number(time - m_night.toSecsSinceEpoch());
            return texts.join(' ').toStdString();
        };
        return testing::AssertionFailure()
               << qPrintable(m_page.Hint()) << " shown " << since(seconds) << ", listed " << since(expected);
    }

    /// The list's recordings, by their seconds after the night's start.
    std::string Listed() const
    {
        QStringList texts;
        for (const RecordSegment& recording : m_page.Recordings())
            texts << QString("%1-%2")
                         .arg(recording.start - m_night.toSecsSinceEpoch())
                         .arg(recording.end - m_night.toSecsSinceEpoch());
        return texts.join(' ').toStdString();
    }
};

TEST_F(PlaybackPageDays, OverlappingAndNestedRecordingsPlayEverySecondOnceAndNoneIsRefused)
{
    constexpr int kFps = 25;
    const struct
    {
        const char* what;
        std::vector<Take> takes;
        int click;
    } days[] = {
        {"an alarm recording inside a manual one", {{0, 12 * kFps}, {3, 2 * kFps}}, 8},
        {"a short one begun after two longer", {{0, 6 * kFps}, {2, 14 * kFps}, {4, 2 * kFps}}, 10},
        {"three begun in one second", {{0, 2 * kFps}, {2, 1 * kFps}, {2, 6 * kFps}, {2, 3 * kFps}}, 6},
        {"a replay inside the second of three", {{12, 6 * kFps}, {15, 8 * kFps}, {17, 3 * kFps}}, 19},
        {"the day's last picture alone in its second", {{8, 10}, {9, 7 * kFps + 1}}, 12},
    };
    ASSERT_TRUE(m_page.SetSpeed(8));
    for (const auto& day : days) {
        SCOPED_TRACE(day.what);
        ASSERT_TRUE(ShowDay(day.takes));
        ASSERT_EQ(m_page.Recordings().size(), int(day.takes.size()));
        EXPECT_TRUE(PlaysThroughFrom(m_page.Recordings().first().start)) << Listed();
        EXPECT_TRUE(PlaysThroughFrom(m_night.addSecs(day.click).toSecsSinceEpoch())) << Listed();
    }
}

TEST_F(PlaybackPageDays, RandomDaysPlayEverySecondOfTheirRecordingsOnceInOrder)
{
    const quint32 seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "AMBREL_SEED=" << seed);
    QRandomGenerator random(seed);
    // Fast, yet slow enough that the poll sees every picture of a second that holds one only.
    ASSERT_TRUE(m_page.SetSpeed(2));
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        ASSERT_TRUE(ShowDay(RandomDay(random)));
        const RecordSegmentList recordings = m_page.Recordings();
        SCOPED_TRACE(Listed());
        // No listed recording that has a second is refused, wherever in it the click falls.
        for (const RecordSegment& recording : recordings) {
            if (recording.end > recording.start) {
                const qint64 click = recording.start + random.bounded(int(recording.end - recording.start));
                EXPECT_TRUE(m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(click)))
                    << click - m_night.toSecsSinceEpoch();
            }
        }
        const auto first = std::find_if(recordings.begin(), recordings.end(),
                                        [](const RecordSegment& recording) { return recording.end > recording.start; });
        if (first == recordings.end())
            continue;
        EXPECT_TRUE(PlaysThroughFrom(first->start));
        const std::vector<qint64> seconds = ListedSecondsFrom(recordings, 0);
        EXPECT_TRUE(PlaysThroughFrom(seconds[size_t(random.bounded(int(seconds.size())))]));
    }
}
