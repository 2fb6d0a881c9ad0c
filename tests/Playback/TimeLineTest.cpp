/*
 * Checks the time line at three levels: the pure functions in TimeLine, which turn a View into
 * times, labels and ranges; TimeProgressScene, driven by synthetic mouse and wheel events; and
 * TimeProgressBar, which holds a scene and passes its signals on. The scene tests work from
 * outside: they send input at a column, then read the emitted signals, the reported ranges or the
 * colours of a grabbed image. Their fixture fixes the time zone, the width and the recorded
 * segments, so that columns convert to seconds by hand.
 */
#include "Playback/TimeProgressBar.h"
#include "Playback/TimeProgressScene.h"
#include "Playback/private/TimeLineMath.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <ctime>

namespace {

using TimeLine::View;

constexpr quint32 kDay = 86400;

TEST(TimeLineMath, PixelsAndTimesUseSixtyFourBitsAndNeedAWidth)
{
    // The fields are the limits of the whole line, the limits of the part shown, and the width in
    // pixels. Column 50000 times a span of 259200 seconds is 12,960,000,000, which overflows 32
    // bits, so the product must be formed in a wider type.
    const View view{0, 3 * kDay, 1000, 1000 + 3 * kDay, 100000};
    EXPECT_EQ(TimeLine::TimeAt(view, 50000), 1000 + 3 * kDay / 2);
    EXPECT_DOUBLE_EQ(TimeLine::XOf(view, 1000 + 3 * kDay / 2), 50000.0);
    // A width of 0 would be a divisor, so TimeAt answers 0 and Zoom gives no range at all.
    const View unsized{0, kDay, 0, kDay, 0};
    EXPECT_EQ(TimeLine::TimeAt(unsized, 30), 0u);
    EXPECT_FALSE(TimeLine::Zoom(unsized, 10, 120));
    // The offset counts from the shown start and is held between 0 and the shown span: 10 lies
    // before 1000 and gives 0, 2000 gives 2000 - 1000, and ten days stop at the span of three.
    EXPECT_EQ(TimeLine::ClampedOffset(view, 10), 0u);
    EXPECT_EQ(TimeLine::ClampedOffset(view, 2000), 1000u);
    EXPECT_EQ(TimeLine::ClampedOffset(view, 10 * kDay), 3 * kDay);
    // A type without a colour yields an empty result, not a default colour, which lets the caller
    // leave the segment out.
    EXPECT_FALSE(TimeLine::ColourOf(6));
    EXPECT_FALSE(TimeLine::ColourOf(-1));
    EXPECT_EQ(TimeLine::ColourOf(4), QColor(0, 255, 255));
}

TEST(TimeLineMath, ScaleAndLabelsFollowTheZoom)
{
    const struct
    {
        quint32 span;
        int level;
    } levels[] = {{kDay, 0}, {kDay / 2, 1}, {kDay / 4, 3}, {kDay / 10, 5}, {kDay / 100, 6}, {300, 7}};
    for (const auto& check : levels)
        EXPECT_EQ(TimeLine::StepFor({0, kDay, 0, check.span, 800}).level, check.level) << check.span;

    // A day from 01:30 at level 0: the first label is 02:00, and they run on past midnight.
    const View view{0, kDay, 5400, 5400 + kDay, 1440};
    const auto labels = TimeLine::Labels(view, TimeLine::StepFor(view), 5400);
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front().text, "02:00");
    // The first label is 7200 - 5400 = 1800 seconds in. At 60 seconds a pixel that is column 30,
    // and the text starts 13 pixels to the left of it, at 17.
    EXPECT_DOUBLE_EQ(labels.front().x, 1800.0 * 1440 / kDay - 13);
    // Labels are two hours apart, so index 11 is 22 hours after 02:00 and the clock text has to
    // wrap to 00:00.
    EXPECT_EQ(labels[11].text, "00:00");
}

TEST(TimeLineMath, RecordedSecondsCountOverlapsOnce)
{
    // The first two segments merge into 100 to 300, and with 400 to 500 that makes 300 seconds.
    // Type 6 counts here although it has no colour. Between 120 and 180 the clipped pieces are 60
    // and 30 seconds, but the shared 30 count once.
    const RecordSegmentList segments = {{100, 200, 0}, {150, 300, 1}, {400, 500, 6}};
    EXPECT_EQ(TimeLine::RecordedSeconds(segments, 0, 1000), 300u);
    EXPECT_EQ(TimeLine::RecordedSeconds(segments, 120, 180), 60u);
    EXPECT_TRUE(TimeLine::IsTimeInRecord(segments, 300));
    // A segment's end second still belongs to it: 300 is recorded and 301 is not.
    EXPECT_FALSE(TimeLine::IsTimeInRecord(segments, 301));
}

TEST(TimeLineMath, ZoomPanAndCutStayWithinTheDay)
{
    const View view{0, kDay, 0, kDay, 801};
    const auto centre = TimeLine::Zoom(view, 400, 120);
    ASSERT_TRUE(centre);
    // One notch at the centre takes about 50 pixels off each side. 50 * 86400 / 801 is cut to
    // 5393, and the end falls at 750/801 of the remaining 81007 seconds, near 81242.
    const quint32 step = quint32(50.0 * kDay / 801);
    EXPECT_NEAR(double(centre->first), step, 1);
    EXPECT_NEAR(double(centre->second), step + 750.0 * (kDay - step) / 801, 1);
    // Zooming out of the whole day returns the day unchanged, whereas zooming into a span of 300
    // seconds returns no range.
    EXPECT_EQ(TimeLine::Zoom(view, 400, -120), std::make_pair(0u, kDay));
    EXPECT_FALSE(TimeLine::Zoom({0, kDay, 0, 300, 800}, 400, 120));

    // Ten seconds a pixel. A positive distance moves the window to earlier times, and at either
    // limit the window stops with its length kept: 150 pixels would reach -500, so the result is 0
    // to 1000.
    const View middle{0, kDay, 1000, 2000, 100};
    EXPECT_EQ(TimeLine::Pan(middle, 50), std::make_pair(500u, 1500u));
    EXPECT_EQ(TimeLine::Pan(middle, 150), std::make_pair(0u, 1000u));
    EXPECT_EQ(TimeLine::Pan(middle, -5), std::make_pair(1050u, 2050u));
    EXPECT_EQ(TimeLine::Pan({0, kDay, kDay - 1000, kDay, 100}, -50), std::make_pair(kDay - 1000, kDay));

    // A cut is an hour long, 100 to 3700, unless the day ends first. Then it stops at the last
    // second, 86399, and with just 30 seconds left it collapses to start equal to end.
    EXPECT_EQ(TimeLine::CutRangeFrom(kDay - 30, kDay), std::make_pair(kDay - 30, kDay - 30));
    EXPECT_EQ(TimeLine::CutRangeFrom(kDay - 1800, kDay), std::make_pair(kDay - 1800, kDay - 1));
    EXPECT_EQ(TimeLine::CutRangeFrom(100, kDay), std::make_pair(100u, 3700u));
}

/// A day's time line, 864 pixels wide, so that a pixel is 100 seconds; in a zone with summer time.
class TimeLineScene : public testing::Test
{
protected:
    TimeLineScene()
    {
        // The C library rereads TZ on tzset, so the two calls belong together.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_scene.resize(864, 40);
        m_scene.show();
        // ASSERT macros return from the function and cannot be used in a constructor, so a failure
        // is recorded here and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_scene));
        // These fill columns 100 to 200, 300 to 400 and 500 to 600. Type 9 is the unknown one, and
        // the columns between are gaps.
        m_scene.SetRecordList({{At(10000), At(20000), 0}, {At(30000), At(40000), 9}, {At(50000), At(60000), 4}}, true);
    }

    ~TimeLineScene() override
    {
        // The environment belongs to the whole process; left set, the zone would carry over into
        // tests that run later.
        qunsetenv("TZ");
        tzset();
    }

    /// A real time `seconds` after the day's start, which is a summer midnight.
    quint32 At(int seconds) const { return quint32(kStart.toSecsSinceEpoch()) + seconds; }
    /// The column of a real time of the day. The scale says an hour later, but the window shifts with it.
    static int X(int seconds) { return seconds / 100; }

    /// A move with the left button held, which is all the scene hears without mouse tracking.
    void Drag(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_scene, &move);
    }

    // Finds the position marker by its pure blue in row 30, scanning from the left, and returns -1
    // when no pixel matches exactly.
    int BlueColumn()
    {
        const QImage image = m_scene.grab().toImage();
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, 30) == QColor(0, 0, 255))
                return x;
        }
        return -1;
    }

    // Members are built in this order: the scene takes its limits from kStart, and the spy needs a
    // finished scene to connect to.
    const QDateTime kStart{QDate(2024, 7, 1), QTime(0, 0)};
    TimeProgressScene m_scene{kStart, kStart.addDays(1)};
    QSignalSpy m_clicks{&m_scene, &TimeProgressScene::SignalClicked};
};

TEST_F(TimeLineScene, ClicksChooseRecordedTimesAndGapsChangeNothing)
{
    QTest::mouseClick(&m_scene, Qt::LeftButton, {}, QPoint(X(15000), 30));
    ASSERT_EQ(m_clicks.size(), 1);
    EXPECT_EQ(m_clicks[0][0].toUInt(), At(15000));
    EXPECT_EQ(BlueColumn(), X(15000));

    // Segments of an unknown type are neither drawn nor chosen; a gap leaves the position where it was.
    QTest::mouseClick(&m_scene, Qt::LeftButton, {}, QPoint(X(35000), 30));
    // Column 350 was in the type 9 segment and 250 is in a gap, so neither click may add a signal
    // or move the marker from 150.
    QTest::mouseClick(&m_scene, Qt::LeftButton, {}, QPoint(X(25000), 30));
    EXPECT_EQ(m_clicks.size(), 1);
    EXPECT_EQ(BlueColumn(), X(15000));
    EXPECT_NE(m_scene.grab().toImage().pixelColor(X(35000), 35), QColor(58, 170, 36));
    EXPECT_EQ(m_scene.grab().toImage().pixelColor(X(55000), 35), QColor(0, 255, 255));

    // While the user holds the marker the player cannot move it.
    QTest::mousePress(&m_scene, Qt::LeftButton, {}, QPoint(X(52000), 30));
    m_scene.SetPlayPos(QDateTime::fromSecsSinceEpoch(At(12000)));
    QTest::mouseRelease(&m_scene, Qt::LeftButton, {}, QPoint(X(52000), 30));
    EXPECT_EQ(m_clicks.last()[0].toUInt(), At(52000));
    // The same call that was ignored during the press takes effect once the button is up.
    m_scene.SetPlayPos(QDateTime::fromSecsSinceEpoch(At(12000)));
    EXPECT_EQ(BlueColumn(), X(12000));
}

TEST_F(TimeLineScene, PanAndZoomReportTheWindowInRealTime)
{
    QSignalSpy scales(&m_scene, &TimeProgressScene::SignalScaleChanged);
    QWheelEvent wheel(QPointF(432, 20), m_scene.mapToGlobal(QPoint(432, 20)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&m_scene, &wheel);
    ASSERT_EQ(scales.size(), 1);
    uint start = 0;
    uint end = 0;
    m_scene.GetShowRange(&start, &end);
    EXPECT_EQ(start, scales[0][0].toUInt());
    EXPECT_EQ(end, scales[0][1].toUInt());
    // Both ends must have moved inwards, which also leaves the drag below room to pan.
    EXPECT_GT(start, At(0));
    EXPECT_LT(end, At(kDay));

    // Row 2 lies in the part of the scene where a drag pans; the presses in row 30 act on the
    // marker or a handle instead.
    QTest::mousePress(&m_scene, Qt::LeftButton, {}, QPoint(400, 2));
    Drag(QPoint(300, 2));
    QTest::mouseRelease(&m_scene, Qt::LeftButton, {}, QPoint(300, 2));
    // The number of reports per drag is left open, so the last one is compared with the range.
    ASSERT_GE(scales.size(), 2);
    m_scene.GetShowRange(&start, &end);
    EXPECT_EQ(start, scales.last()[0].toUInt());
    EXPECT_EQ(end, scales.last()[1].toUInt());
    EXPECT_TRUE(m_clicks.isEmpty());
}

TEST_F(TimeLineScene, CutHandlesWorkOnlyInTheCutState)
{
    m_scene.SetPlayPos(QDateTime::fromSecsSinceEpoch(At(12000)));
    m_scene.SetCutState(true);
    m_scene.grab(); // lays out the handles
    TimeCutInfo cut;
    m_scene.GetCutRange(&cut);
    EXPECT_EQ(cut.start, At(12000));
    EXPECT_EQ(cut.end, At(15600));
    // The cut starts at the play position and runs an hour, to 15600. All of it lies in the
    // segment from 10000 to 20000, so all 3600 seconds are recorded.
    EXPECT_EQ(cut.recordedSeconds, 3600u);

    const int endX = X(15600);
    QTest::mousePress(&m_scene, Qt::LeftButton, {}, QPoint(endX, 30));
    Drag(QPoint(X(19000), 30));
    QTest::mouseRelease(&m_scene, Qt::LeftButton, {}, QPoint(X(19000), 30));
    m_scene.grab();
    m_scene.GetCutRange(&cut);
    EXPECT_EQ(cut.end, At(19000));
    EXPECT_EQ(cut.recordedSeconds, 7000u);
    EXPECT_TRUE(m_clicks.isEmpty());

    QSignalSpy exits(&m_scene, &TimeProgressScene::SignalExitCutState);
    // A right click is expected to announce the exit; the test then ends the state itself with
    // SetCutState(false).
    QTest::mouseClick(&m_scene, Qt::RightButton, {}, QPoint(X(50), 30));
    EXPECT_EQ(exits.size(), 1);
    m_scene.SetCutState(false);

    // Where the end handle stood, a click chooses a time again.
    QTest::mouseClick(&m_scene, Qt::LeftButton, {}, QPoint(X(19000), 30));
    ASSERT_EQ(m_clicks.size(), 1);
    EXPECT_EQ(m_clicks[0][0].toUInt(), At(19000));
}

TEST(TimeLineSceneUnsized, InputBeforeTheFirstResizeIsIgnored)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    TimeProgressScene scene(start, start.addDays(1));
    QSignalSpy clicks(&scene, &TimeProgressScene::SignalClicked);
    // The segment covers the scene's whole day, so a missing click signal cannot be put down to a
    // gap.
    scene.SetRecordList({{0, 4000000000u, 0}}, false);
    QTest::mouseClick(&scene, Qt::LeftButton, {}, QPoint(5, 30));
    QWheelEvent wheel(QPointF(5, 20), QPointF(5, 20), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&scene, &wheel);
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(TimeLineBar, KeepsItsSceneAlongTheTopAndRelays)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    TimeProgressBar bar(start, start.addDays(1));
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // after show().
    bar.resize(500, 80);
    bar.show();
    auto* scene = bar.findChild<TimeProgressScene*>();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->geometry(), QRect(0, 0, 500, 40));
    QSignalSpy clicks(&bar, &TimeProgressBar::SignalClicked);
    QSignalSpy exits(&bar, &TimeProgressBar::SignalExitCutState);
    emit scene->SignalClicked(7);
    emit scene->SignalExitCutState();
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(exits.size(), 1);

    // A bar built without times still relays clicks but keeps scale changes to itself.
    TimeProgressBar bare;
    auto* bareScene = bare.findChild<TimeProgressScene*>();
    QSignalSpy bareClicks(&bare, &TimeProgressBar::SignalClicked);
    QSignalSpy bareScales(&bare, &TimeProgressBar::SignalScaleChanged);
    emit bareScene->SignalClicked(7);
    emit bareScene->SignalScaleChanged(1, 2);
    EXPECT_EQ(bareClicks.size(), 1);
    EXPECT_TRUE(bareScales.isEmpty());
}

TEST(TimeLineBar, AnOrdinaryLayoutShowsItsSceneWhole)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* video = new QWidget;
    video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(video, 1);
    auto* bar = new TimeProgressBar(start, start.addDays(1));
    layout->addWidget(bar);
    page.show();
    const auto* scene = bar->findChild<TimeProgressScene*>();

    // However small the page gets, the layout keeps the scene's height and the room for the cut tip.
    for (const QSize size : {QSize(900, 400), layout->sizeHint(), QSize(1, 1)}) {
        SCOPED_TRACE(size.height());
        page.resize(size);
        // Layout requests are posted events; delivering them here settles the geometry before it
        // is measured.
        QApplication::sendPostedEvents();
        EXPECT_GE(bar->height(), TimeProgressScene::kHeight);
        EXPECT_GE(bar->width(), TimeProgressScene::kMinimumWidth);
        EXPECT_EQ(scene->geometry(), QRect(0, 0, bar->width(), TimeProgressScene::kHeight));
        EXPECT_TRUE(bar->rect().contains(scene->geometry()));
        EXPECT_TRUE(page.rect().contains(bar->geometry()));
    }
    page.resize(900, 400);
    QApplication::sendPostedEvents();
    EXPECT_EQ(bar->height(), TimeProgressScene::kHeight) << "the video takes the rest";
    // A day's twelve hour labels, each with its own room beside it.
    EXPECT_EQ(bar->sizeHint(), QSize(720, TimeProgressScene::kHeight));
}

} // namespace
