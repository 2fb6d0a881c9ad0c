#include "PlaybackPage.h"
#include "Cameras.h"
#include "KWX/RecordAccess.h"
#include "LivePage.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "Playback/PlayCtrlToolBar.h"
#include "Playback/QPlaybackPlayerControl.h"
#include "Playback/QRecordPlayer.h"
#include "Playback/TimeProgressBar.h"
#include "Playback/TimeProgressScene.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "host/media/Camera.h"
#include "host/media/Canvas.h"
#include "host/media/Context.h"
#include "host/media/Input.h"
#include "host/media/Port.h"
#include "host/media/Recordings.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/RandomDays.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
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
    // One playback goes on through them all.
    EXPECT_EQ(log.Hints(), (QStringList{"Playing from 08:00:00.", "The last recording of the day has ended."}));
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

TEST_F(PlaybackPageTest, ARecordingGoneSinceTheListCameIsPassedOverAndTheRestOfTheDayPlays)
{
    const QStringList paths = ShowNight({{0, {Qt::red, 2}}, {600, {Qt::blue, 2}}, {1200, {Qt::green, 2}}});
    ASSERT_EQ(paths.size(), 3);
    ASSERT_TRUE(QFile::remove(paths[1]));

    ASSERT_TRUE(m_page.PlayFrom(m_night));
    EXPECT_TRUE(Shows(Qt::green));
    EXPECT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(m_page.Hint());
    EXPECT_EQ(m_page.Playing(), -1);
    EXPECT_FALSE(m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause")->isChecked());
    // A click on it, still on the time line, plays the rest of the day.
    EXPECT_TRUE(m_page.PlayFrom(m_night.addSecs(601)));
    EXPECT_TRUE(Shows(Qt::green));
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

using host::media::kSecond;

/// Every picture that the host's ports take to show, by its time, in the order shown; told by the ports themselves, so
/// that none is missed however briefly it shows.
class ShownPictures
{
public:
    ShownPictures()
    {
        host::media::Canvas::SetShownHook([this](int port, qint64 time) {
            const std::lock_guard lock(m_mutex);
            m_pictures.emplace_back(port, time);
        });
    }
    ~ShownPictures() { host::media::Canvas::SetShownHook({}); }

    /// Those of the port and the ports opened after it, or of all of them.
    std::vector<qint64> Times(int port = 0) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<qint64> times;
        for (const auto& [from, time] : m_pictures) {
            if (from >= port)
                times.push_back(time);
        }
        return times;
    }
    /// The time of the last picture of the port and the ports opened after it.
    qint64 Last(int port = 0) const
    {
        const std::lock_guard lock(m_mutex);
        const auto last = std::find_if(m_pictures.rbegin(), m_pictures.rend(),
                                       [port](const auto& picture) { return picture.first >= port; });
        return last == m_pictures.rend() ? 0 : last->second;
    }
    size_t Count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_pictures.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, qint64>> m_pictures;
};

/// The pictures that the recordings in the folder hold from `from` on, by their time, in order, each once: a plain
/// count over the files as they stand, each read through, its start taken from its name.
std::vector<qint64> PicturesInFiles(const QString& folder, qint64 from)
{
    static const QRegularExpression digits(QStringLiteral(R"((?<!\d)\d{14}(?!\d))"));
    std::set<qint64> times;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch match = digits.match(file.fileName());
        const QDateTime start = QDateTime::fromString(match.captured(), host::media::kFileNameTime);
        host::media::Input input;
        if (!match.hasMatch() || !start.isValid() || input.OpenFile(file.filePath()) != 0)
            continue;
        for (host::media::Packet packet; input.Read(packet) == 0;) {
            if (const qint64 time = start.toSecsSinceEpoch() * kSecond + packet.data->pts;
                packet.IsVideo() && time >= from)
                times.insert(time);
        }
    }
    return {times.begin(), times.end()};
}

/// A step of the test, run on the GUI thread when the pictures shown reach its second; one that gives false is tried
/// again a moment later.
using Step = std::pair<int, std::function<bool()>>;

/// Runs each step once, when the pictures shown first reach its second.
class AtSecond
{
public:
    /// Of the pictures of the port and of those opened after it.
    AtSecond(const ShownPictures& shown, int port, qint64 origin, std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        m_poll.callOnTimeout([this, &shown, port, origin] {
            const qint64 last = shown.Last(port);
            for (auto& [second, step] : m_steps) {
                if (step && last >= (origin + second) * kSecond && step())
                    step = {};
            }
        });
        m_poll.start(2);
    }
    bool Done() const
    {
        return std::none_of(m_steps.begin(), m_steps.end(), [](const auto& step) { return bool(step.second); });
    }

private:
    QTimer m_poll;
    std::vector<Step> m_steps;
};

} // namespace

class PlaybackPageDays : public PlaybackPageTest
{
protected:
    /// A new camera whose recordings, made by the client in its day folder, are these, shown on the page.
    testing::AssertionResult ShowDay(const std::vector<Take>& takes)
    {
        m_gate = AddCamera("Gate");
        // Tests run one after another in a process find the folder of a device of the same id.
        QDir folder(Folder());
        if (!folder.removeRecursively() || !folder.mkpath("."))
            return testing::AssertionFailure() << "cannot clear " << qPrintable(folder.path());
        for (const Take& take : takes)
            Lay(take);
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.SetCameras({m_gate}, {"Gate"});
        if (!WaitUntil([&] { return shown.count() == 1; }))
            return testing::AssertionFailure() << "no list";
        return testing::AssertionSuccess();
    }

    /// Makes the recording in the camera's day folder; the path.
    QString Lay(const Take& take)
    {
        const QString path = ClientRecordingPath(m_host, m_gate, m_night.addSecs(take.second));
        if (take.frames == 0)
            WriteFile(path, {});
        else
            MakeClip({Qt::green, 0, {64, 48}, take.frames}, path);
        return path;
    }

    QString Folder() { return QFileInfo(ClientRecordingPath(m_host, m_gate, m_night)).path(); }

    /// Plays from the time to the day's end, running the steps as the playback reaches their seconds, and tells
    /// what went wrong: a refusal, a picture left out, shown twice or out of order, or a run that ends elsewhere than
    /// after the day's last picture, as the files stand at its end.
    testing::AssertionResult PlaysThroughFrom(qint64 from, std::vector<Step> steps = {}, bool everyStep = true)
    {
        if (!m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(from)))
            return testing::AssertionFailure() << "refused at " << from - m_night.toSecsSinceEpoch();
        const int port = NewestPort();
        AtSecond during(m_shown, port, m_night.toSecsSinceEpoch(), std::move(steps));
        const bool ended = WaitUntil([&] {
            return m_page.Hint() == "The last recording of the day has ended." ||
                   m_page.Hint() == "The recording cannot be played.";
        });
        return Judge(m_shown.Times(port), PicturesInFiles(Folder(), from * kSecond),
                     ended && (during.Done() || !everyStep));
    }

    /// The port that the page plays on, the last opened.
    int NewestPort()
    {
        int newest = 0;
        for (const auto& [id, port] : m_host.Media().Context().ports.All())
            newest = std::max(newest, int(id));
        return newest;
    }

    /// Runs `change` with how far the playback of the newest port has read the day's files, told by the host, while
    /// it cannot go on to another file; false while it plays none.
    bool WhileReadingStands(const std::function<void(const host::media::Reading&)>& change)
    {
        const host::media::Context& context = m_host.Media().Context();
        const auto port = context.ports.Find(NewestPort());
        const auto feed = port ? context.sessions.Find(port->Session()) : nullptr;
        if (!feed)
            return false;
        feed->WithReading(change);
        return true;
    }

    ShownPictures m_shown;

    testing::AssertionResult Judge(const std::vector<qint64>& shown, const std::vector<qint64>& expected, bool ended)
    {
        if (ended && m_page.Hint() == "The last recording of the day has ended." && shown == expected)
            return testing::AssertionSuccess();
        // What differs, briefly: the counts, pictures shown again or out of order, and the seconds shown.
        int again = 0;
        int backwards = 0;
        std::set<qint64> seen;
        for (size_t index = 0; index < shown.size(); ++index) {
            again += !seen.insert(shown[index]).second;
            backwards += index > 0 && shown[index] < shown[index - 1];
        }
        const auto seconds = [&](const std::vector<qint64>& times) {
            QStringList texts;
            for (const qint64 time : times) {
                const QString second = QString::number(time / kSecond - m_night.toSecsSinceEpoch());
                if (texts.isEmpty() || texts.last() != second)
                    texts << second;
            }
            return texts.join(' ').toStdString();
        };
        return testing::AssertionFailure()
               << qPrintable(m_page.Hint()) << (ended ? "" : " (still waiting)") << "; " << shown.size()
               << " pictures shown of " << expected.size() << ", " << again << " again, " << backwards
               << " out of order; seconds shown " << seconds(shown) << ", in the files " << seconds(expected);
    }

    /// Pauses what the port plays and steps it on, `atOnce` steps asked together: each step shows the next of the
    /// pictures expected, none again and none passed over, and the last stays. Tells the first step that went
    /// otherwise.
    testing::AssertionResult StepsThrough(int port, const std::vector<qint64>& expected, size_t atOnce = 1)
    {
        if (!m_page.Pause(true))
            return testing::AssertionFailure() << "no pause";
        // Whatever showed before the pause took hold is passed; from there on each step shows the next picture. A
        // picture already on its way when the pause came may still show; a loaded machine delays it.
        size_t count = 0;
        QElapsedTimer still;
        still.start();
        if (!WaitUntil([&] {
                const size_t now = m_shown.Times(port).size();
                if (std::exchange(count, now) != now)
                    still.restart();
                return still.elapsed() > 300;
            }))
            return testing::AssertionFailure() << "the pause did not hold";
        const auto shownSoFar = [&] {
            const std::vector<qint64> shown = m_shown.Times(port);
            return shown.size() <= expected.size() && std::equal(shown.begin(), shown.end(), expected.begin());
        };
        if (count == 0 || !shownSoFar())
            return testing::AssertionFailure() << count << " pictures before the pause, not the first expected";
        while (count < expected.size()) {
            if (m_shown.Times(port).size() != count)
                return testing::AssertionFailure() << "a picture came unasked before step " << count;
            const size_t steps = std::min(atOnce, expected.size() - count);
            for (size_t step = 0; step < steps; ++step) {
                if (!m_page.Step())
                    return testing::AssertionFailure() << "step " << count + step << " refused";
            }
            count += steps;
            if (!WaitUntil([&] { return m_shown.Times(port).size() >= count; }))
                return testing::AssertionFailure() << "of steps to " << count << " of " << expected.size() << ", "
                                                   << count - m_shown.Times(port).size() << " showed nothing";
            if (!shownSoFar())
                return testing::AssertionFailure() << "steps to " << count << " showed another picture";
            if (!m_page.Hint().startsWith("Paused on a single picture"))
                return testing::AssertionFailure() << "step " << count << ": " << qPrintable(m_page.Hint());
        }
        QTest::qWait(300);
        if (m_shown.Times(port) != expected || m_page.Playing() < 0)
            return testing::AssertionFailure() << "not held on the last picture";
        return testing::AssertionSuccess();
    }

    /// Whether the day has ended with these pictures of the port shown, nothing after them.
    testing::AssertionResult EndsWith(int port, const std::vector<qint64>& expected)
    {
        if (!WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
            return testing::AssertionFailure() << qPrintable(m_page.Hint());
        if (m_shown.Times(port) != expected)
            return testing::AssertionFailure() << "a picture shown after the last";
        return testing::AssertionSuccess();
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

    qint64 Night(int second) const { return m_night.toSecsSinceEpoch() + second; }
    static constexpr int kFps = 25;

    /// Seconds since 1970 of a second counted from today's first moment.
    qint64 Midnight(int second = 0) const { return QDateTime(m_night.date(), QTime(0, 0)).toSecsSinceEpoch() + second; }
    QString YesterdaysFolder() { return QFileInfo(ClientRecordingPath(m_host, m_gate, m_night.addDays(-1))).path(); }

    /// A new camera whose recordings are these, begun at seconds counted from today's first moment, in the day
    /// folders of yesterday and today; `day` is shown.
    testing::AssertionResult ShowAroundMidnight(const std::vector<Take>& takes, const QDate& day)
    {
        m_gate = AddCamera("Gate");
        for (QDir folder : {QDir(Folder()), QDir(YesterdaysFolder())}) {
            if (!folder.removeRecursively() || !folder.mkpath("."))
                return testing::AssertionFailure() << "cannot clear " << qPrintable(folder.path());
        }
        for (const Take& take : takes)
            Lay({int(Midnight(take.second) - Night(0)), take.frames});
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.SetCameras({m_gate}, {"Gate"});
        if (!WaitUntil([&] { return shown.count() == 1; }))
            return testing::AssertionFailure() << "no list";
        return ShowOnly(day);
    }
    testing::AssertionResult ShowOnly(const QDate& day)
    {
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.ShowDay(m_gate, day);
        if (!WaitUntil([&] { return shown.count() == 1; }))
            return testing::AssertionFailure() << "no list of " << qPrintable(day.toString());
        return testing::AssertionSuccess();
    }

    /// The pictures of both days' folders from `from` to before `to`, in microseconds since 1970.
    std::vector<qint64> PicturesBetween(qint64 from, qint64 to)
    {
        std::vector<qint64> times = PicturesInFiles(YesterdaysFolder(), from);
        const std::vector<qint64> today = PicturesInFiles(Folder(), from);
        times.insert(times.end(), today.begin(), today.end());
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        times.erase(std::lower_bound(times.begin(), times.end(), to), times.end());
        return times;
    }

    /// The recordings that a plain count over the files puts on the day: each that holds a picture in it, by its
    /// name's start, in seconds since 1970.
    std::vector<qint64> RecordingsWithPicturesOn(const QDate& day)
    {
        static const QRegularExpression digits(QStringLiteral(R"((?<!\d)\d{14}(?!\d))"));
        const qint64 first = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch() * kSecond;
        const qint64 last = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch() * kSecond;
        std::vector<qint64> starts;
        for (const QString& folder : {YesterdaysFolder(), Folder()}) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
                const QDateTime start =
                    QDateTime::fromString(digits.match(file.fileName()).captured(), host::media::kFileNameTime);
                host::media::Input input;
                if (!start.isValid() || input.OpenFile(file.filePath()) != 0)
                    continue;
                bool holds = false;
                for (host::media::Packet packet; !holds && input.Read(packet) == 0;) {
                    const qint64 time = start.toSecsSinceEpoch() * kSecond + packet.data->pts;
                    holds = packet.IsVideo() && time >= first && time < last;
                }
                if (holds)
                    starts.push_back(start.toSecsSinceEpoch());
            }
        }
        std::sort(starts.begin(), starts.end());
        return starts;
    }
    std::vector<qint64> ListedStarts() const
    {
        std::vector<qint64> starts;
        for (const RecordSegment& recording : m_page.Recordings())
            starts.push_back(recording.start);
        return starts;
    }

    /// Has the page play from the second until it ends, and tells what went wrong as PlaysThroughFrom does, against
    /// the pictures of both days before `to`.
    testing::AssertionResult PlaysUntil(qint64 from, qint64 to)
    {
        if (!m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(from)))
            return testing::AssertionFailure() << "refused at " << from - Midnight();
        const int port = NewestPort();
        const bool ended = WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; });
        return Judge(m_shown.Times(port), PicturesBetween(from * kSecond, to * kSecond), ended);
    }
};

TEST_F(PlaybackPageDays, OverlappingAndNestedRecordingsPlayEveryPictureOnceAndNoneIsRefused)
{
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
        EXPECT_TRUE(PlaysThroughFrom(Night(day.click))) << Listed();
    }
}

TEST_F(PlaybackPageDays, BackToBackRecordingsShowEachPictureOnceInOrderAtEverySpeed)
{
    // Joins of every kind: back to back, overlapping, and over a gap.
    ASSERT_TRUE(ShowDay({{0, 2 * kFps}, {2, 2 * kFps}, {3, 2 * kFps + 5}, {9, 1 * kFps}, {10, kFps / 2}}));
    for (const double speed : {1.0, 4.0, 8.0}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(m_page.SetSpeed(speed));
        EXPECT_TRUE(PlaysThroughFrom(Night(0))) << Listed();
    }
}

TEST_F(PlaybackPageDays, SteppingAcrossJoinsAndAGapShowsEachPictureOnceAndStaysPaused)
{
    // One inside another, and the last after a gap longer than the ten seconds that a player reads past its end.
    ASSERT_TRUE(ShowDay({{0, 30}, {1, 5}, {20, 25}}));
    const std::vector<qint64> expected = PicturesInFiles(Folder(), Night(0) * kSecond);
    ASSERT_EQ(expected.size(), 55u);
    ASSERT_TRUE(m_page.PlayFrom(m_night));
    const int port = NewestPort();
    ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(port) > 0; }));
    ASSERT_TRUE(StepsThrough(port, expected)) << Listed();
    EXPECT_TRUE(m_page.Pause(false));
    EXPECT_TRUE(EndsWith(port, expected));
}

TEST_F(PlaybackPageDays, EveryStepThroughADayShowsItsNextPictureNoneAgainAndNonePassedOver)
{
    // One plain recording, long enough for the player's queue to fill and hold its source while paused, then joins
    // back to back, overlapping and after a gap, then out of a nested one.
    ASSERT_TRUE(ShowDay({{0, 9 * kFps}, {9, kFps}, {10, 30}, {11, 20}, {14, 20}, {16, 40}, {17, 5}}));
    const std::vector<qint64> expected = PicturesInFiles(Folder(), Night(0) * kSecond);
    ASSERT_EQ(expected.size(), 355u);
    // Stepped one at a time, and as a guard may press before the picture comes, several steps at once.
    for (const size_t atOnce : {1, 4}) {
        SCOPED_TRACE(atOnce);
        ASSERT_TRUE(m_page.PlayFrom(m_night));
        const int port = NewestPort();
        ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(port) > 0; }));
        ASSERT_TRUE(StepsThrough(port, expected, atOnce)) << Listed();
        // The step after the last picture ends the day.
        EXPECT_TRUE(m_page.Step());
        EXPECT_TRUE(EndsWith(port, expected));
    }
}

TEST_F(PlaybackPageDays, TheDaysEndIsWhereItsFilesEndWhenThePlaybackGetsThere)
{
    ASSERT_TRUE(m_page.SetSpeed(4));

    // The last recording listed at 3 s, grown to 8 s since.
    {
        ASSERT_TRUE(ShowDay({{0, 2 * kFps}, {1, 2 * kFps}}));
        Lay({1, 7 * kFps});
        EXPECT_TRUE(PlaysThroughFrom(Night(0))) << "grown since the list";
    }
    // One that appears during the playback, and one deleted and one no longer video before the playback gets there:
    // passed over, the rest of the day plays.
    {
        ASSERT_TRUE(ShowDay({{0, 3 * kFps}, {3, 2 * kFps}, {6, 2 * kFps}, {12, 1 * kFps}, {30, 1 * kFps}}));
        const QStringList paths = QDir(Folder()).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(paths.size(), 5);
        EXPECT_TRUE(PlaysThroughFrom(Night(0), {{1, [&] {
                                                     EXPECT_TRUE(QFile::remove(Folder() + '/' + paths[1]));
                                                     WriteFile(Folder() + '/' + paths[3], "no video");
                                                     Lay({20, 2 * kFps});
                                                     return true;
                                                 }}}));
    }
    // The next one deleted, or made no video, while the one before it plays, before the playback gets to it.
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "no longer video");
        ASSERT_TRUE(ShowDay({{0, 12 * kFps}, {12, 8 * kFps}, {30, 1 * kFps}}));
        const QString next = QDir(Folder()).entryInfoList(QDir::Files, QDir::Name).value(1).filePath();
        EXPECT_TRUE(PlaysThroughFrom(Night(0), {{2, [&] {
                                                     if (deleted)
                                                         EXPECT_TRUE(QFile::remove(next));
                                                     else
                                                         WriteFile(next, "no video");
                                                     return true;
                                                 }}}));
    }
    // Deleted after the list, the next more than ten seconds later.
    {
        ASSERT_TRUE(ShowDay({{0, 1 * kFps}, {5, 2 * kFps}, {40, 1 * kFps}}));
        ASSERT_TRUE(QFile::remove(QDir(Folder()).entryInfoList(QDir::Files, QDir::Name).value(1).filePath()));
        EXPECT_TRUE(PlaysThroughFrom(Night(0)));
    }
    // Written in steps during the playback, as a recorder writes it.
    {
        ASSERT_TRUE(ShowDay({}));
        GrowingClip growing(ClientRecordingPath(m_host, m_gate, m_night), {Qt::green, 0, {64, 48}});
        ASSERT_TRUE(growing.Add(kFps + 13));
        ASSERT_TRUE(PicturesInFiles(Folder(), 0).size() > 0) << "a second is there to be played";
        QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.ShowDay(m_gate, m_night.date());
        ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1 && m_page.Recordings().size() == 1; }));
        std::vector<Step> steps;
        for (int second = 0; second < 4; ++second)
            steps.emplace_back(second, [&, second] {
                EXPECT_TRUE(growing.Add(kFps));
                return second < 3 || growing.Finish();
            });
        EXPECT_TRUE(PlaysThroughFrom(Night(0), steps));
        EXPECT_EQ(growing.Frames(), 5 * kFps + 13);
    }
}

TEST_F(PlaybackPageDays, AContinuousRecordingStillWrittenGoesOnPastAnAlarmsThatItHoldsAndThatEndedLater)
{
    ASSERT_TRUE(m_page.SetSpeed(4));
    ASSERT_TRUE(ShowDay({}));
    // The continuous recording, still written, and an alarm's inside it begun a second later, finished, that ends
    // past what the continuous one holds yet: the playback gets to the alarm's end while the other is still written.
    GrowingClip continuous(ClientRecordingPath(m_host, m_gate, m_night), {Qt::green, 0, {64, 48}});
    ASSERT_TRUE(continuous.Add(2 * kFps));
    Lay({1, 2 * kFps});
    QSignalSpy listed(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.ShowDay(m_gate, m_night.date());
    ASSERT_TRUE(WaitUntil([&] { return listed.count() == 1 && m_page.Recordings().size() == 2; }));
    // It grows slower than it plays until the alarm's has been played, faster after, and is then finished.
    bool finished = false;
    QTimer writer;
    writer.callOnTimeout([&] {
        if (continuous.Frames() < 5 * kFps) {
            EXPECT_TRUE(continuous.Add(m_shown.Last() >= Night(3) * kSecond - kSecond / kFps ? kFps / 2 : 2));
        } else if (!finished) {
            finished = continuous.Finish();
            EXPECT_TRUE(finished);
        }
    });
    writer.start(100);
    EXPECT_TRUE(PlaysThroughFrom(Night(0), {}, false));
    ASSERT_TRUE(WaitUntil([&] { return finished; }));
    // As the files stand once the writer has finished: every picture of both, once.
    EXPECT_TRUE(Judge(m_shown.Times(NewestPort()), PicturesInFiles(Folder(), Night(0) * kSecond), true));
}

TEST_F(PlaybackPageDays, ARecordingDeletedOrNoLongerVideoWhileItPlaysIsLeftAndTheRestOfTheDayPlays)
{
    ASSERT_TRUE(m_page.SetSpeed(4));
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "no longer video");
        ASSERT_TRUE(ShowDay({{0, 20 * kFps}, {25, 2 * kFps}, {40, 1 * kFps}}));
        const QString playing = QDir(Folder()).entryInfoList(QDir::Files, QDir::Name).value(0).filePath();
        const std::vector<qint64> before = PicturesInFiles(Folder(), 0);
        ASSERT_TRUE(m_page.PlayFrom(m_night));
        const int port = NewestPort();
        AtSecond during(m_shown, port, Night(0), {{2, [&] {
                                                       if (deleted)
                                                           EXPECT_TRUE(QFile::remove(playing));
                                                       else
                                                           WriteFile(playing, "no video");
                                                       return true;
                                                   }}});
        ASSERT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
            << qPrintable(m_page.Hint());
        // Of the one that went, what had been read of it, from its start; then the rest of the day as it stands.
        const std::vector<qint64> times = m_shown.Times(port);
        const std::vector<qint64> rest = PicturesInFiles(Folder(), 0);
        const auto later = std::find_if(times.begin(), times.end(), [&](qint64 time) { return time >= rest.front(); });
        EXPECT_GE(later - times.begin(), 2 * kFps) << "it played until it went";
        EXPECT_TRUE(std::equal(times.begin(), later, before.begin())) << "from its start, each picture once";
        EXPECT_EQ(std::vector<qint64>(later, times.end()), rest);
    }
}

TEST_F(PlaybackPageDays, ARecordingCutShortWhileItPlaysPlaysWhatItStillHoldsAndTheRestOfTheDay)
{
    ASSERT_TRUE(m_page.SetSpeed(4));
    ASSERT_TRUE(ShowDay({{0, 20 * kFps}, {25, 2 * kFps}, {40, 1 * kFps}}));
    const QString playing = QDir(Folder()).entryInfoList(QDir::Files, QDir::Name).value(0).filePath();
    const std::vector<qint64> before = PicturesInFiles(Folder(), 0);
    ASSERT_TRUE(m_page.PlayFrom(m_night));
    const int port = NewestPort();
    AtSecond during(m_shown, port, Night(0), {{2, [&] {
                                                   QFile file(playing);
                                                   EXPECT_TRUE(file.resize(file.size() * 2 / 5));
                                                   return true;
                                               }}});
    ASSERT_TRUE(WaitUntil([&] { return m_page.Hint() == "The last recording of the day has ended."; }))
        << qPrintable(m_page.Hint());
    ASSERT_TRUE(during.Done());
    // Each picture once, in order; every one the files hold now, and besides those only what the cut one held before,
    // read before it was cut.
    const std::vector<qint64> times = m_shown.Times(port);
    const std::vector<qint64> now = PicturesInFiles(Folder(), 0);
    ASSERT_LT(now.size(), before.size()) << "the file was cut";
    EXPECT_TRUE(std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) == times.end());
    EXPECT_TRUE(std::includes(times.begin(), times.end(), now.begin(), now.end()));
    EXPECT_TRUE(std::includes(before.begin(), before.end(), times.begin(), times.end()));
    EXPECT_EQ(times.back(), before.back()) << "the day played to its end";
}

TEST_F(PlaybackPageDays, RandomDaysPlayEveryPictureOfTheirRecordingsOnceInOrder)
{
    const quint32 seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "AMBREL_SEED=" << seed);
    QRandomGenerator random(seed);
    for (int day = 0; day < 4; ++day) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        ASSERT_TRUE(ShowDay(RandomDay(random)));
        // Now and then one still written, which grows while the playback has yet to get to it.
        std::unique_ptr<GrowingClip> growing;
        qint64 growingStart = 0;
        if (random.bounded(2) == 0) {
            growingStart = Night(random.bounded(16));
            growing = std::make_unique<GrowingClip>(
                ClientRecordingPath(m_host, m_gate, QDateTime::fromSecsSinceEpoch(growingStart)),
                Clip{Qt::green, 0, {64, 48}});
            ASSERT_TRUE(growing->Add(random.bounded(1, 2 * kFps)));
            QSignalSpy shown(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
            m_page.ShowDay(m_gate, m_night.date());
            ASSERT_TRUE(WaitUntil([&] { return shown.count() == 1; }));
        }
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
        ASSERT_TRUE(m_page.SetSpeed(std::array{1.0, 4.0, 8.0}[random.bounded(3)]));

        // While it plays, recordings appear, vanish, turn into bytes that are no video, and the one still written
        // grows, each only where the playback has not read yet, as the host tells it: a file that it has not opened,
        // the tail of the one that it reads, or moments from where it began that one on. So the files as they stand at
        // the end are those it found when it got to each, and the oracle counts over them.
        const auto same = [](const QString& one, const QString& other) {
            return QDir::cleanPath(QFileInfo(one).absoluteFilePath()) ==
                   QDir::cleanPath(QFileInfo(other).absoluteFilePath());
        };
        const auto opened = [&](const host::media::Reading& reading, const QString& path) {
            return std::any_of(reading.opened.begin(), reading.opened.end(),
                               [&](const QString& file) { return same(file, path); });
        };
        std::vector<Step> steps;
        const auto change = [&](int second, int kind) {
            const int length = random.bounded(1, 3 * kFps);
            const quint32 pick = random.generate();
            // Now and then the user holds the playback meanwhile.
            const bool holds = random.bounded(2) == 0;
            steps.emplace_back(second, [=, &growing, &growingStart, &same, &opened] {
                if (holds && !m_page.Pause(true))
                    return false;
                const bool ran = WhileReadingStands([&](const host::media::Reading& reading) {
                    if (reading.ended)
                        return;
                    QStringList unopened;
                    for (const QFileInfo& file : QDir(Folder()).entryInfoList(QDir::Files, QDir::Name)) {
                        if (!opened(reading, file.filePath()) && (!growing || !same(file.filePath(), growing->Path())))
                            unopened << file.filePath();
                    }
                    const QString chosen = unopened.isEmpty() ? QString() : unopened[int(pick % uint(unopened.size()))];
                    // The first whole second that the playback has not got to.
                    const qint64 unread = (reading.from + kSecond - 1) / kSecond;
                    if (kind == 0) {
                        Lay({int(unread + pick % 8 - m_night.toSecsSinceEpoch()), length});
                    } else if (kind == 1 && !chosen.isEmpty()) {
                        EXPECT_TRUE(QFile::remove(chosen));
                    } else if (kind == 2 && !chosen.isEmpty()) {
                        WriteFile(chosen, "no video");
                    } else if (kind == 3 && growing &&
                               (same(reading.current, growing->Path()) ||
                                (!opened(reading, growing->Path()) && growingStart >= unread))) {
                        EXPECT_TRUE(growing->Add(length));
                    }
                });
                if (holds)
                    m_page.Pause(false);
                return ran;
            });
        };
        for (int event = random.bounded(5); event > 0; --event)
            change(random.bounded(16), random.bounded(4));
        // The one still written is written on as the playback gets to it, and while it plays it.
        for (int event = growing ? random.bounded(1, 4) : 0; event > 0; --event)
            change(int(growingStart - m_night.toSecsSinceEpoch()) + event - 1, 3);
        // Those of seconds that the day does not reach are not done.
        EXPECT_TRUE(PlaysThroughFrom(first->start, steps, false));
    }
}

TEST_F(PlaybackPageDays, ThePlayersBarShowsAndSeeksWithinTheRecordingThatShowsAndSaysWhereNothingIsRecorded)
{
    ASSERT_TRUE(ShowDay({{0, 20 * kFps}, {600, 20 * kFps}}));
    auto* bar = m_page.findChild<Ambrel::QPlaybackPlayerControl*>();
    auto* player = m_page.findChild<Ambrel::QRecordPlayer*>();
    auto* button = m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause");
    ASSERT_TRUE(bar && player && button);

    // Held a few seconds in, the bar shows the share of the recording's 20 s that has shown.
    ASSERT_TRUE(m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(Night(4))));
    ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(NewestPort()) >= Night(6) * kSecond; }));
    ASSERT_TRUE(m_page.Pause(true));
    ASSERT_TRUE(WaitUntil([&] { return m_page.Hint().startsWith("Paused."); }));
    const qint64 held = player->GetPlayTime().toSecsSinceEpoch();
    EXPECT_NEAR(bar->GetValue(), float(held - Night(0)) / 20, 0.06) << held - Night(0);

    // A click on the bar plays from its share of the recording that shows, to the day's end: the first picture is the
    // first that the files hold from that second on.
    QRandomGenerator random(TestSeed());
    const double somewhere = random.bounded(1.0);
    const struct
    {
        int playing; ///< Where the page plays from before the click.
        double at;   ///< Of the bar's width.
        int second;  ///< Where the click plays from.
    } clicks[] = {{4, 0.5, 10},    {4, 0, 0},        {2, 1, 19},
                  {601, 0.5, 610}, {601, 0.25, 605}, {7, somewhere, int(float(20) * float(somewhere))}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(testing::Message() << click.playing << " at " << click.at);
        ASSERT_TRUE(m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(Night(click.playing))));
        ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(NewestPort()) > 0; }));
        const int before = NewestPort();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(click.at * bar->width()), bar->height() / 2));
        ASSERT_TRUE(WaitUntil([&] { return NewestPort() > before && m_shown.Last(NewestPort()) > 0; }))
            << qPrintable(m_page.Hint());
        EXPECT_EQ(m_shown.Times(NewestPort()).front(),
                  PicturesInFiles(Folder(), Night(click.second) * kSecond).front());
        EXPECT_EQ(m_page.Hint(), "Playing.");
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(m_page.Playing(), click.playing < 600 ? 0 : 1);
    }

    // Stopped, the bar still plays where it is clicked, and the page tells what plays.
    ASSERT_TRUE(m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(Night(601))));
    ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(NewestPort()) > 0; }));
    m_page.Stop();
    const int stopped = NewestPort();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    // Before its first picture can show, what plays is the recording that the bar spanned.
    EXPECT_EQ(m_page.Playing(), 1);
    ASSERT_TRUE(WaitUntil([&] { return NewestPort() > stopped && m_shown.Last(NewestPort()) > 0; }));
    EXPECT_EQ(m_shown.Times(NewestPort()).front(), PicturesInFiles(Folder(), Night(610) * kSecond).front());
    EXPECT_EQ(m_page.Hint(), "Playing.");
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(m_page.Playing(), 1);

    // Another day shown, one without recordings, the bar plays nothing of the day before.
    {
        QSignalSpy listed(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
        m_page.ShowDay(m_gate, m_night.date().addDays(-1));
        ASSERT_TRUE(WaitUntil([&] { return listed.size() == 1; }));
        const QString hint = m_page.Hint();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
        EXPECT_EQ(m_page.Playing(), -1);
        EXPECT_EQ(m_page.Hint().toStdString(), hint.toStdString());
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(player->StepFrame(), -1) << "it plays on";
        m_page.ShowDay(m_gate, m_night.date());
        ASSERT_TRUE(WaitUntil([&] { return listed.size() == 2; }));
    }

    // Both files gone since the list came: the click finds nothing, and the page says so.
    for (const QFileInfo& file : QDir(Folder()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::remove(file.filePath()));
    // The page may have grown to fit the day's hint, and the bar with it.
    const int middle = bar->width() / 2;
    const QString from = m_night.addSecs(600 + int(float(20) * bar->PosToValue(middle))).toString("HH:mm:ss");
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() / 2));
    // A search that the host answers late is told as a failure of the playback.
    const auto saysSo = [&] {
        return m_page.Hint() == QString("Nothing is recorded from %1 on.").arg(from) ||
               m_page.Hint() == "The recording cannot be played.";
    };
    EXPECT_TRUE(WaitUntil(saysSo)) << qPrintable(m_page.Hint());
    EXPECT_EQ(m_page.Playing(), -1);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(player->GetPlayTime().isValid());
    QCoreApplication::processEvents();
    EXPECT_TRUE(saysSo()) << "nothing says it plays after all: " << qPrintable(m_page.Hint());

    // Nor does it speak of the day before on another day's page.
    QSignalSpy listed(&m_page, &viewer::PlaybackPage::sgnRecordingsShown);
    m_page.ShowDay(m_gate, m_night.date().addDays(-1));
    ASSERT_TRUE(WaitUntil([&] { return listed.size() == 1; }));
    const QString hint = m_page.Hint();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_page.Hint().toStdString(), hint.toStdString());
}

TEST_F(PlaybackPageDays, ADaysPlaybackShowsNothingOfTheNextDayPlayingPausedOrStepping)
{
    const QDate yesterday = m_night.date().addDays(-1);
    // One runs on past midnight, and one begins just after it, in the next day's folder.
    ASSERT_TRUE(ShowAroundMidnight({{-8, 12 * kFps}, {-3, 2 * kFps + 7}, {1, 3 * kFps}}, yesterday));
    for (const double speed : {1.0, 8.0}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(m_page.SetSpeed(speed));
        EXPECT_TRUE(PlaysUntil(Midnight(-2), Midnight())) << Listed();
    }

    // Paused in the day's last second, then stepped on: each step shows the next picture of the day, and the day
    // ends after its last one.
    ASSERT_TRUE(m_page.SetSpeed(1));
    ASSERT_TRUE(m_page.PlayFrom(QDateTime::fromSecsSinceEpoch(Midnight(-1))));
    const int port = NewestPort();
    ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(port) > 0; }));
    const std::vector<qint64> expected = PicturesBetween(m_shown.Times(port).front(), Midnight() * kSecond);
    ASSERT_TRUE(StepsThrough(port, expected));
    EXPECT_TRUE(m_page.Step());
    EXPECT_TRUE(EndsWith(port, expected)) << "a picture of the next day, or no end";
}

TEST_F(PlaybackPageDays, ARecordingBegunInTheDaysLastSecondIsListedOnItsDayAndTheNextOnlyIfItRunsOn)
{
    const QDate yesterday = m_night.date().addDays(-1);
    const QDate today = m_night.date();
    const struct
    {
        const char* what;
        std::vector<Take> takes;
    } nights[] = {
        {"all its pictures in the last second", {{-1, 10}}},
        {"the last second whole", {{-1, kFps}}},
        {"running on into the next day", {{-1, 3 * kFps}}},
        {"begun two seconds before, ending at midnight", {{-2, 2 * kFps}}},
        {"begun at midnight", {{0, kFps}}},
    };
    for (const auto& night : nights) {
        SCOPED_TRACE(night.what);
        ASSERT_TRUE(ShowAroundMidnight(night.takes, yesterday));
        EXPECT_EQ(ListedStarts(), RecordingsWithPicturesOn(yesterday)) << Listed();
        // What it holds of the day plays from its page.
        if (!m_page.Recordings().isEmpty()) {
            EXPECT_TRUE(PlaysUntil(m_page.Recordings().first().start, Midnight())) << Listed();
        }
        ASSERT_TRUE(ShowOnly(today));
        EXPECT_EQ(ListedStarts(), RecordingsWithPicturesOn(today)) << Listed();
    }
}

TEST_F(PlaybackPageDays, ThePlayButtonStartsTheDayAtItsFirstMomentWhenItsFirstRecordingBeganTheDayBefore)
{
    auto* button = m_page.ToolBar()->findChild<QAbstractButton*>("btnPalyPause");
    ASSERT_TRUE(button);
    ASSERT_TRUE(ShowAroundMidnight({{-2, 4 * kFps}, {600, kFps}}, m_night.date()));
    ASSERT_EQ(m_page.Recordings().size(), 2);
    button->click();
    EXPECT_EQ(m_page.Hint(), "Playing from 00:00:00.");
    ASSERT_TRUE(WaitUntil([&] { return m_shown.Last(NewestPort()) > 0; }));
    EXPECT_EQ(m_shown.Times(NewestPort()).front(), PicturesBetween(Midnight() * kSecond, Midnight(1) * kSecond).front())
        << "the day's first picture";
    EXPECT_EQ(m_page.Playing(), 0);
}

TEST_F(PlaybackPageDays, RandomNightsListAndPlayEachDaysPicturesOnceAndNothingOfTheOtherDay)
{
    const quint32 seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "AMBREL_SEED=" << seed);
    QRandomGenerator random(seed);
    const QDate yesterday = m_night.date().addDays(-1);
    for (int night = 0; night < 3; ++night) {
        SCOPED_TRACE(testing::Message() << "night " << night);
        // A random day's recordings, begun from six seconds before midnight on.
        std::vector<Take> takes = RandomDay(random, 8);
        for (Take& take : takes)
            take.second -= 6;
        const QDate day = random.bounded(2) == 0 ? yesterday : m_night.date();
        ASSERT_TRUE(ShowAroundMidnight(takes, day));
        SCOPED_TRACE(Listed());
        EXPECT_EQ(ListedStarts(), RecordingsWithPicturesOn(day));
        const qint64 dayStart = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 dayEnd = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
        ASSERT_TRUE(m_page.SetSpeed(std::array{1.0, 4.0, 8.0}[random.bounded(3)]));
        for (const RecordSegment& recording : m_page.Recordings()) {
            const qint64 from = std::max<qint64>(recording.start, dayStart);
            const qint64 to = std::min<qint64>(recording.end, dayEnd);
            if (to > from) {
                EXPECT_TRUE(PlaysUntil(from + random.bounded(int(to - from)), dayEnd));
                break;
            }
        }
    }
}

namespace {

/// A cell of the live page that records its camera while the playback page plays the camera's day.
class PlaybackWhileRecording : public HostFixture
{
protected:
    PlaybackWhileRecording()
    {
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_records;
        // As the viewer tells its host at start.
        m_host.Media().Context().SetClientRecordFolder(RecordFolder::Root(m_records));
        auto* layout = new QHBoxLayout(&m_window);
        layout->addWidget(&m_live);
        layout->addWidget(&m_playback);
        m_window.resize(1280, 520);
        m_window.show();
    }

    void Press(int button)
    {
        m_grid->SetSelectWnd(0);
        m_grid->SetBtnResponse(button);
    }

    const QString m_records = TempPath("records");
    QWidget m_window;
    viewer::LivePage m_live{m_host.Modules()};
    viewer::PlaybackPage m_playback{m_host.Modules().pJorvSdk};
    QVideoPlayDlg* m_grid = m_live.findChild<QVideoPlayDlg*>();
};

} // namespace

TEST_F(PlaybackWhileRecording, ADayPlayedWhileItsCameraRecordsFollowsTheRecordingAndEndsWhenItEnds)
{
    // How long the cell records before the day is played from its start; longer for a look by eye.
    const int seconds = qEnvironmentVariableIntValue("AMBREL_RECORD_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("AMBREL_RECORD_SECONDS")
                            : 4;
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {});
    int skin = 0;
    ForEachSkin([&] {
        ASSERT_TRUE(m_live.Split(1));
        // A camera of its own in each skin, so that each day holds the one recording.
        const QString camera = cameras.value(skin++);
        m_live.Open({camera});
        const int live = m_live.PortOf(0);
        ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(live).frames > 0; }));
        QRealPlayCtrl* control = m_live.Control();
        ASSERT_TRUE(WaitUntil([&] {
            Play_Wnd_Info record;
            return control->GetWndInfoByIndex(0, &record) == 0 && record.nPlayState == PlayState::Playing;
        }));
        Press(CellButton::LocalRecord);
        const qint64 began = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(WaitUntil([&] { return QDateTime::currentSecsSinceEpoch() >= began + seconds; }, seconds * 2000));

        m_playback.SetCameras({camera}, {QString("Camera %1").arg(skin)});
        ASSERT_TRUE(WaitUntil([&] { return m_playback.Recordings().size() == 1; }));
        const RecordSegment recording = m_playback.Recordings().first();
        auto* player = m_playback.findChild<Ambrel::QRecordPlayer*>();
        ASSERT_TRUE(m_playback.SetSpeed(4));
        ASSERT_TRUE(m_playback.PlayFrom(QDateTime::fromSecsSinceEpoch(recording.start)));
        ASSERT_TRUE(WaitUntil([&] { return player->GetPlayTime().isValid(); }));
        Snapshot(m_window, "playback-while-recording-start");
        // It catches up with the camera and stays with it, a second or two behind, while the cell records.
        const auto behind = [&] {
            return QDateTime::currentSecsSinceEpoch() - player->GetPlayTime().toSecsSinceEpoch();
        };
        ASSERT_TRUE(WaitUntil([&] { return player->GetPlayTime().isValid() && behind() <= 3; }, 60000))
            << qPrintable(m_playback.Hint());
        const QDateTime caughtUp = player->GetPlayTime();
        ASSERT_TRUE(WaitUntil([&] { return player->GetPlayTime() >= caughtUp.addSecs(2); }));
        EXPECT_LE(behind(), 3);
        EXPECT_TRUE(m_playback.Hint().startsWith("Playing from ")) << qPrintable(m_playback.Hint());
        EXPECT_GE(m_playback.Playing(), 0);
        Snapshot(m_window, "playback-at-the-live-end");

        // The cell stops recording: the day ends where the recording ends.
        Press(CellButton::LocalRecord);
        EXPECT_TRUE(WaitUntil([&] { return m_playback.Hint() == "The last recording of the day has ended."; }))
            << qPrintable(m_playback.Hint());
        Snapshot(m_window, "playback-after-the-recording-ended");
        m_playback.Stop();
        m_live.CloseAll();
    });
}

TEST_F(PlaybackWhileRecording, TwoAlarmRecordingsBackToBackAreFollowedAtTheLiveEndEachPictureOnce)
{
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {});
    int skin = 0;
    ForEachSkin([&] {
        // A camera of its own in each skin, so that each day holds the two recordings only.
        const QString camera = cameras.value(skin++);
        ASSERT_TRUE(m_live.Split(1));
        m_live.Open({camera});
        const int live = m_live.PortOf(0);
        ASSERT_TRUE(WaitUntil([&] { return m_host.Media().Painted(live).frames > 0; }));
        const auto port = m_host.Media().Context().ports.Find(live);
        ASSERT_TRUE(port);
        // As the alarm linkage records a camera: an alarm recording of the cell's live session, in the client's
        // folder.
        KWX::IRecordAccessComponent& records = *m_host.Modules().pRecordAccessModule;
        const host::media::Camera names = host::media::Camera::Find(m_host.Devices(), camera.toStdString());
        ASSERT_TRUE(names.channel);
        const QString folder = QFileInfo(ClientRecordingPath(m_host, camera, QDateTime::currentDateTime())).path();
        constexpr int kMotion = 1;
        const auto alarm = [&] {
            const int id =
                records.CreateAlarmRecord(port->Session(), qPrintable(camera), KWX::StreamMain, kMotion,
                                          QDateTime::currentSecsSinceEpoch(), qPrintable(camera), qPrintable(folder),
                                          names.device->name.c_str(), names.channel->name.c_str(), nullptr, 0);
            EXPECT_EQ(records.StartLocalRecord(id, true), KWX::kOk);
            return id;
        };
        const auto seconds = [](const QDateTime& since) {
            return since.msecsTo(QDateTime::currentDateTime()) / 1000.0;
        };

        ShownPictures shown;
        const QDateTime firstBegan = QDateTime::currentDateTime();
        const int first = alarm();
        ASSERT_TRUE(WaitUntil([&] { return seconds(firstBegan) >= 1.5; }));
        m_playback.SetCameras({camera}, {QString("Camera %1").arg(skin)});
        ASSERT_TRUE(WaitUntil([&] { return m_playback.Recordings().size() == 1; }));
        ASSERT_TRUE(m_playback.SetSpeed(4));
        const qint64 from = m_playback.Recordings().first().start;
        ASSERT_TRUE(m_playback.PlayFrom(QDateTime::fromSecsSinceEpoch(from)));
        HintLog log(m_playback);
        int played = 0;
        for (const auto& [id, opened] : m_host.Media().Context().ports.All())
            played = std::max(played, int(id));

        // The second alarm's recording begins as the first closes; the page goes on into it, and ends with it.
        ASSERT_TRUE(WaitUntil([&] { return seconds(firstBegan) >= 3; }));
        Snapshot(m_window, "alarms-back-to-back-first");
        EXPECT_EQ(records.StopLocalRecord(first), KWX::kOk);
        const QDateTime secondBegan = QDateTime::currentDateTime();
        const int second = alarm();
        ASSERT_TRUE(WaitUntil([&] { return seconds(secondBegan) >= 3 || !log.Hints().filter("The last").isEmpty(); }));
        EXPECT_EQ(log.Hints().filter("The last"), QStringList()) << "ended while the second was recorded";
        Snapshot(m_window, "alarms-back-to-back-second");
        EXPECT_EQ(records.StopLocalRecord(second), KWX::kOk);
        EXPECT_TRUE(WaitUntil([&] { return m_playback.Hint() == "The last recording of the day has ended."; }))
            << qPrintable(m_playback.Hint());
        Snapshot(m_window, "alarms-back-to-back-ended");
        EXPECT_EQ(QDir(folder).entryList({"*.mkv"}, QDir::Files).size(), 2);
        // As the files stand at the end: every picture of both, once, in order.
        const std::vector<qint64> expected = PicturesInFiles(folder, from * kSecond);
        const std::vector<qint64> times = shown.Times(played);
        EXPECT_EQ(times.size(), expected.size());
        EXPECT_TRUE(times == expected) << "shown " << times.size() << " of " << expected.size();
        m_playback.Stop();
        m_live.CloseAll();
    });
}
