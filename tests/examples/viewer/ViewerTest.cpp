#include "LayoutMemory.h"

#include "Common/Sqlite.h"
#include "SplitLayout/SplitInfo.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <optional>

namespace {

/// Enough for a run of a few seconds under the sanitizers on a loaded machine, and far more than one frame.
constexpr int kMovingFrames = 20;
constexpr int kRunSeconds = 5;

struct Painted
{
    int cell = -1;
    qint64 frames = -1;
    qint64 firstFrameMs = -1;
};

/// The viewer, run in a data folder of its own on the test's display.
class Viewer : public testing::Test
{
protected:
    void Start(QStringList arguments)
    {
        m_process.setProgram(AMBREL_VIEWER);
        m_process.setArguments(QStringList{"--data", m_data} + arguments);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted());
    }

    /// The exit code; -1 if it crashed or did not end.
    int Finish()
    {
        constexpr int kMostMs = 120000;
        if (!m_process.waitForFinished(kMostMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_output = m_process.readAllStandardOutput();
        m_errors = m_process.readAllStandardError();
        return m_process.exitCode();
    }

    int Run(const QStringList& arguments)
    {
        Start(arguments);
        return Finish();
    }

    /// The report lines; a line in any other form fails the test.
    std::vector<Painted> Report() const
    {
        static const QRegularExpression form(R"(^cell=(\d+) frames=(\d+) first_frame_ms=(-?\d+)$)");
        std::vector<Painted> cells;
        for (const QByteArray& line : m_output.trimmed().split('\n')) {
            const QRegularExpressionMatch match = form.match(QString::fromUtf8(line));
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            if (match.hasMatch())
                cells.push_back(
                    {match.captured(1).toInt(), match.captured(2).toLongLong(), match.captured(3).toLongLong()});
        }
        return cells;
    }

    void ExpectMovingPictures(int cellCount) const
    {
        const std::vector<Painted> cells = Report();
        ASSERT_EQ(int(cells.size()), cellCount) << m_output.toStdString();
        for (int cell = 0; cell < cellCount; ++cell) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(cells[cell].cell, cell);
            EXPECT_GE(cells[cell].frames, kMovingFrames);
            EXPECT_GE(cells[cell].firstFrameMs, 0);
        }
    }

    QByteArray Log() const
    {
        QByteArray text;
        for (const QFileInfo& file : QDir(m_data + "/Log/client").entryInfoList({"*.log"}, QDir::Files, QDir::Time))
            text += ReadFile(file.filePath());
        return text;
    }

    const QString m_data = TempPath("data");
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

/// Where a colour lies in the picture: the middle of the pixels that look like it, or nothing when none does.
std::optional<QPointF> WhereColour(const QImage& picture, const QColor& colour)
{
    constexpr int kStep = 4;
    QPointF sum;
    int count = 0;
    for (int y = 0; y < picture.height(); y += kStep)
        for (int x = 0; x < picture.width(); x += kStep)
            if (LooksLike(picture.pixelColor(x, y), colour)) {
                sum += QPointF(x, y);
                ++count;
            }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

TEST_F(Viewer, PlaysFourGeneratedCamerasInEveryCellAndExitsCleanlyOnX11)
{
    ASSERT_EQ(Run({"--seconds", QString::number(kRunSeconds)}), 0) << m_errors.toStdString();
    ExpectMovingPictures(4);
    // The cells were closed in order, not torn down with the process.
    EXPECT_EQ(Log().count("Stop Play"), 4);
}

TEST_F(Viewer, AGuardsCellsPlayOnlyTheCamerasTheGuardMayWatchOnX11)
{
    ASSERT_EQ(Run({"--user", "guard:2,4", "--seconds", QString::number(kRunSeconds)}), 0) << m_errors.toStdString();
    // Cameras 1 and 3 would only have said that the guard may not watch them.
    ExpectMovingPictures(2);
}

TEST_F(Viewer, PlaysEachSourceInItsOwnCellOfAWindowThatFillsTheScreenOnX11)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QStringList sources;
    for (const QColor& colour : colours)
        sources << MakeClip({colour, 2});
    const QString screenshot = TempPath("viewer.png");

    ASSERT_EQ(Run(QStringList{"--split", "4", "--seconds", QString::number(kRunSeconds), "--screenshot", screenshot} +
                  sources),
              0)
        << m_errors.toStdString();
    ExpectMovingPictures(4);

    const QImage picture(screenshot);
    // The test's display is 1920 x 1080, and nothing else takes a part of it.
    EXPECT_EQ(picture.size(), QSize(1920, 1080));
    // The grid shares the window with the device tree and the panels, so each source is looked for by its colour:
    // the four must lie in two rows of two, in the order given.
    std::optional<QPointF> where[4];
    for (int cell = 0; cell < 4; ++cell) {
        where[cell] = WhereColour(picture, colours[cell]);
        ASSERT_TRUE(where[cell]) << "source " << cell << " is not in the picture";
    }
    const int rowGap = picture.height() / 8;
    EXPECT_LT(where[0]->x(), where[1]->x());
    EXPECT_LT(where[2]->x(), where[3]->x());
    EXPECT_NEAR(where[0]->y(), where[1]->y(), rowGap / 4);
    EXPECT_NEAR(where[2]->y(), where[3]->y(), rowGap / 4);
    EXPECT_GT(where[2]->y(), where[0]->y() + rowGap);
    EXPECT_NEAR(where[0]->x(), where[2]->x(), rowGap / 4);
}

TEST_F(Viewer, AReportedAlarmReachesTheAlarmLogWhileSixteenCellsPlayOnX11)
{
    constexpr int kCells = 16;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QStringList sources;
    for (int cell = 0; cell < kCells; ++cell)
        sources << MakeClip({colours[cell % std::size(colours)], 2});
    ASSERT_EQ(
        Run(QStringList{"--split", QString::number(kCells), "--seconds", QString::number(kRunSeconds), "--alarm"} +
            sources),
        0)
        << m_errors.toStdString();
    ExpectMovingPictures(kCells);
    EXPECT_TRUE(Log().contains("reported motion, alarm")) << "the alarm was not sent";

    const Common::SqliteConnection log = Common::OpenSqlite(m_data + "/Database/adm_log_alarm.db");
    ASSERT_TRUE(log);
    Common::SqliteStatement rows(log.get(),
                                 "SELECT DEVICE_CODE, CHANNEL_SEQ, ALARM_TYPE, ALARM_STAT FROM adm_log_alarm");
    ASSERT_TRUE(rows.Next()) << "no alarm in the log";
    EXPECT_EQ(rows.Text(0), "1") << "from the first camera";
    EXPECT_EQ(rows.Int(1), 0);
    EXPECT_EQ(rows.Int(2), 3) << "motion detection";
    EXPECT_EQ(rows.Int(3), 1) << "occurring";
    EXPECT_FALSE(rows.Next()) << "one alarm, stored once";
}

TEST_F(Viewer, ShowsTheSkinThatSkinNamesAndKeepsItForTheNextStartOnX11)
{
    // An empty stretch of the tab bar, right of the tabs: light in "White", dark in "Dark".
    const auto tabBarLightness = [this](const QStringList& arguments) {
        const QString screenshot = TempPath("skin.png");
        QFile::remove(screenshot);
        EXPECT_EQ(Run(QStringList{"--seconds", "1", "--split", "1", "--screenshot", screenshot} + arguments), 0)
            << m_errors.toStdString();
        const QImage picture(screenshot);
        return picture.isNull() ? -1 : picture.pixelColor(picture.width() / 2, 36).lightness();
    };
    constexpr int kHalf = 128;
    EXPECT_GT(tabBarLightness({}), kHalf) << "the default skin is the light one";
    const int dark = tabBarLightness({"--skin", "dark"});
    EXPECT_GE(dark, 0);
    EXPECT_LT(dark, kHalf);
    EXPECT_TRUE(ReadFile(m_data + "/ConfUser/Settings.ini").contains("Skin=Dark"));
    const int kept = tabBarLightness({});
    EXPECT_GE(kept, 0);
    EXPECT_LT(kept, kHalf) << "the skin was not kept";
}

TEST_F(Viewer, StopsInOrderOnSigtermOnX11)
{
    Start({"--seconds", "600"});
    ASSERT_TRUE(WaitUntil([&] { return Log().contains("Start Play [Camera 4]"); }, 60000));
    kill(pid_t(m_process.processId()), SIGTERM);

    ASSERT_EQ(Finish(), 0) << m_errors.toStdString();
    EXPECT_EQ(Report().size(), 4u);
    EXPECT_EQ(Log().count("Stop Play"), 4);
}

TEST_F(Viewer, StopsAtOnceOnSigtermWhileItsCameraIsAwayOnX11)
{
    RtspServer server("h264", MakeClip());
    ASSERT_TRUE(server.Start());
    server.Kill();
    Start({"--seconds", "600", "--split", "1", server.Address()});
    // Six tries, so that the stream waits the longest between two tries, which the stop must cut short.
    ASSERT_TRUE(WaitUntil([&] { return Log().count("No video from camera") >= 6; }, 60000));
    kill(pid_t(m_process.processId()), SIGTERM);

    constexpr int kPromptMs = 6000;
    ASSERT_TRUE(m_process.waitForFinished(kPromptMs));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
    EXPECT_EQ(Log().count("Stop Play"), 1);
}

TEST_F(Viewer, RefusesWhatItCannotUseInOneLineOnX11)
{
    WriteFile(TempPath("plain-file"), "not a folder");
    const QString clip = MakeClip();
    const struct
    {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--split"}, "needs a value"},
        {{"--split", "0"}, "whole number"},
        {{"--seconds", "soon"}, "whole number"},
        {{TempPath("missing.mp4")}, "neither an rtsp:// address nor a readable video file"},
        {{"--split", "1", clip, clip}, "leaves no cell"},
        {{"--split", "5"}, "no layout has 5 windows"},
        {QVector<QString>(65, clip).toList(), "no layout holds 65 cameras"},
        {{"--data", TempPath("plain-file/data")}, "cannot write to the data folder"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.arguments.join(' ').toStdString());
        const int code = Run(refused.arguments);
        EXPECT_GT(code, 0);
        const QList<QByteArray> lines = m_errors.trimmed().split('\n');
        EXPECT_EQ(lines.size(), 1) << m_errors.toStdString();
        EXPECT_TRUE(lines.front().startsWith("ambrel-viewer: ")) << m_errors.toStdString();
        EXPECT_TRUE(lines.front().contains(refused.reason)) << m_errors.toStdString();
        EXPECT_TRUE(m_output.isEmpty());
    }
}

TEST_F(Viewer, NeedsADisplayAndSaysSoInOneLine)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    m_process.setProcessEnvironment(environment);
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(m_errors.trimmed().split('\n').size(), 1) << m_errors.toStdString();
    EXPECT_TRUE(m_errors.startsWith("ambrel-viewer: no display")) << m_errors.toStdString();
}

TEST_F(Viewer, HelpDescribesEveryOption)
{
    ASSERT_EQ(Run({"--help"}), 0);
    for (const char* option :
         {"--data", "--split", "--seconds", "--screenshot", "--alarm", "--no-consent", "SOURCE", "cell=N frames=F"})
        EXPECT_TRUE(m_output.contains(option)) << option;
}

TEST_F(Viewer, TheNextStartRestoresTheLayoutAndItsCellsOnX11)
{
    ASSERT_EQ(Run({"--split", "9", "--seconds", "2"}), 0) << m_errors.toStdString();
    const auto left = viewer::LayoutMemory::Load(m_data + "/ConfUser/ViewerLayout.dat");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->layout->count, 9);
    EXPECT_EQ(left->cameras.values(), QStringList({"Camera 1", "Camera 2", "Camera 3", "Camera 4"}));

    // Without --split the four cameras would get four cells; the layout left is taken instead.
    ASSERT_EQ(Run({"--seconds", QString::number(kRunSeconds)}), 0) << m_errors.toStdString();
    ExpectMovingPictures(4);
    const auto again = viewer::LayoutMemory::Load(m_data + "/ConfUser/ViewerLayout.dat");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->layout->count, 9);
    EXPECT_EQ(again->cameras, left->cameras);
}

TEST_F(Viewer, SourcesNewOnTheCommandLinePlayInTheRestoredLayoutOnX11)
{
    ASSERT_EQ(Run({"--seconds", "2"}), 0) << m_errors.toStdString();
    // The cameras left in the cells are gone; the new ones take free cells of the layout kept.
    ASSERT_EQ(Run({"--seconds", QString::number(kRunSeconds), "Gate=" + MakeClip({Qt::red, 4}),
                   "Yard=" + MakeClip({Qt::green, 4})}),
              0)
        << m_errors.toStdString();
    ExpectMovingPictures(2);
    const auto kept = viewer::LayoutMemory::Load(m_data + "/ConfUser/ViewerLayout.dat");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->layout->count, 4);
    EXPECT_EQ(kept->cameras.values(), QStringList({"Gate", "Yard"}));

    // Five cameras do not fit the four cells: the layout that holds them all is taken.
    QStringList five;
    for (int index = 0; index < 5; ++index)
        five << MakeClip({Qt::blue, 4});
    ASSERT_EQ(Run(QStringList{"--seconds", QString::number(kRunSeconds)} + five), 0) << m_errors.toStdString();
    ExpectMovingPictures(5);
}

} // namespace
