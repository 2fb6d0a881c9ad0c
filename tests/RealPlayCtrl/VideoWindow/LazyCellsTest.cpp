#include "GridFixture.h"

#include <QLabel>
#include <QSignalSpy>

#include <tuple>

namespace {

constexpr int kUnusedCell = 40;

class LazyCells : public GridFixture
{
protected:
    int CreatedCells() const
    {
        const auto widgets = m_grid->findChildren<QWidget*>();
        return int(std::count_if(widgets.begin(), widgets.end(),
                                 [](const QWidget* widget) { return widget->inherits("QSinglePlayMnger"); }));
    }

    QVideoWindow& Window() const { return *m_grid->findChild<QVideoWindow*>(); }

    /// Everything that can be asked of a cell without taking one of its widgets: scale, monitor mode, fisheye mode,
    /// a splice point, crowd window, height and message.
    auto Answers(int cell) const
    {
        QVideoWindow::Video_Scale_e scale = QVideoWindow::Scale_9_64;
        m_grid->GetWndScale(cell, scale);
        return std::make_tuple(scale, m_grid->GetWndMonitorMode(cell), Window().GetFisheyeDisplayMode(cell),
                               m_grid->GetFisheyeSplicePoint(cell, FishMode_PanoramaPlus1), m_grid->GetCrowdHWND(cell),
                               Window().GetSinglePlayWinHeight(cell), m_grid->GetOutPutWndText(cell).toStdString());
    }
};

TEST_F(LazyCells, QuestionsAboutACellNeverUsedCreateNoneAndAnswerAsTheCellWill)
{
    const auto before = Answers(kUnusedCell);
    ASSERT_EQ(CreatedCells(), 4);

    // Taking its surface makes the cell without placing it.
    ASSERT_NE(m_grid->GetPlayCtrlVideoWidgetByID(kUnusedCell), nullptr);
    ASSERT_EQ(CreatedCells(), 5);
    EXPECT_EQ(Answers(kUnusedCell), before);

    for (const int outside : {-1, 64}) {
        EXPECT_EQ(Answers(outside), std::make_tuple(QVideoWindow::Scale_Fill, QVideoWindow::Monitor_Live, FishMode_None,
                                                    0.0f, quint64(0), 0, std::string()));
    }
    EXPECT_EQ(CreatedCells(), 5);
}

TEST_F(LazyCells, ChangesOfAllCellsReachThoseInUseAndCellsMadeLaterStartWithThem)
{
    QPixmap picture(4, 4);
    picture.fill(Qt::darkCyan);
    m_grid->SwitchScale(QVideoWindow::Scale_16_9);
    m_grid->SetAllWndMonitorMode(QVideoWindow::Monitor_Playback);
    m_grid->SetAllWndPixmap(picture, true);
    EXPECT_EQ(CreatedCells(), 4);

    EXPECT_NE(Surface(0)->size(), Rect(0).size()) << "the cells in use take the scale at once";
    EXPECT_EQ(Pixel(0, {1, 1}), Qt::darkCyan);
    EXPECT_EQ(std::get<1>(Answers(0)), QVideoWindow::Monitor_Playback);
    const auto unused = Answers(kUnusedCell);
    EXPECT_EQ(std::get<0>(unused), QVideoWindow::Scale_16_9);
    EXPECT_EQ(std::get<1>(unused), QVideoWindow::Monitor_Playback);
    EXPECT_EQ(CreatedCells(), 4);

    ASSERT_EQ(m_grid->SplitVideoClient(49), 0);
    EXPECT_EQ(CreatedCells(), 49);
    // The cell made now is as one that was in use at the time of the changes, but for its place.
    for (const int cell : {0, kUnusedCell}) {
        const QSize surface = Surface(cell)->size();
        EXPECT_EQ(surface.width(), Rect(cell).width()) << cell;
        EXPECT_NEAR(surface.height(), surface.width() * 9 / 16, 1) << cell;
    }
    auto answers = Answers(kUnusedCell);
    std::get<5>(answers) = std::get<5>(Answers(0));
    EXPECT_EQ(answers, Answers(0));
    EXPECT_EQ(Pixel(kUnusedCell, {1, 1}), Qt::darkCyan);
    m_grid->SetShowWndMonitorMode(kUnusedCell, true);
    const auto* badge = static_cast<QLabel*>(Visible("QLabel"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "Play");

    // A cell made by a change of its own, and hidden, is changed with the rest.
    constexpr int kHidden = 59;
    m_grid->SetWndScale(kHidden, QVideoWindow::Scale_4_3);
    EXPECT_EQ(std::get<0>(Answers(kHidden)), QVideoWindow::Scale_4_3);
    m_grid->SwitchScale(QVideoWindow::Scale_Fill);
    EXPECT_EQ(std::get<0>(Answers(kHidden)), QVideoWindow::Scale_Fill);
    EXPECT_EQ(CreatedCells(), 50);
}

TEST_F(LazyCells, AChangeOfAllScalesReportsEverySurfaceThatWouldChangeAsIfAllCellsWereMade)
{
    QSignalSpy sizes(&Window(), &QVideoWindow::sgnWndSizeChange);
    QSignalSpy layouts(&Window(), &QVideoWindow::sgnWndReSize);
    const auto reported = [&] {
        QList<int> cells;
        for (const QList<QVariant>& call : sizes)
            cells.append(call[0].toInt());
        sizes.clear();
        return cells;
    };
    QList<int> all;
    for (int cell = 0; cell < 64; ++cell)
        all.append(cell);

    // Every surface, placed or not, is fitted to the new ratio, in the order of the cells.
    m_grid->SwitchScale(QVideoWindow::Scale_16_9);
    EXPECT_EQ(reported(), all);
    ASSERT_EQ(layouts.count(), 1);
    EXPECT_EQ(layouts[0][0].toInt(), -1);
    EXPECT_EQ(CreatedCells(), 4);

    m_grid->SwitchScale(QVideoWindow::Scale_16_9);
    EXPECT_EQ(reported(), QList<int>()) << "no surface moved";
    // The original scale without a ratio of its own fills the cell, as the fill scale does.
    m_grid->SwitchScale(QVideoWindow::Scale_Original);
    EXPECT_EQ(reported(), all);
    m_grid->SwitchScale(QVideoWindow::Scale_Fill);
    EXPECT_EQ(reported(), QList<int>());

    // A cell made later has taken the scale on already and says nothing of it.
    m_grid->SwitchScale(QVideoWindow::Scale_4_3);
    reported();
    ASSERT_NE(m_grid->GetPlayCtrlVideoWidgetByID(kUnusedCell), nullptr);
    EXPECT_EQ(reported(), QList<int>());
    EXPECT_EQ(CreatedCells(), 5);
}

} // namespace
