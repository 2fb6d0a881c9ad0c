/*
 * Checks what the grid makes of mouse, wheel, keys and drag and drop. Input goes to the window,
 * and the order and coordinates of the listener calls are compared as text. A plain click is
 * press, click, release; a drag adds its own calls between these. The second group of tests runs
 * real drags, which block in their own event loop, and reads pixels from the screen.
 */
#include "GridFixture.h"

#include <QDrag>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

namespace {

using GridPointer = GridFixture;

TEST_F(GridPointer, ClicksReachListenersInSurfaceCoordinates)
{
    m_grid->SetParentDlg(this);
    QSignalSpy checks(m_grid.get(), &QVideoPlayDlg::sgnCheckSelVideoWindow);
    // At 64:9 a surface 399 pixels wide is about 56 high, so there is room above it in the cell
    // and y = -5 still hits cell 1.
    m_grid->SetWndScale(1, QVideoWindow::Scale_64_9);
    Click(At(1, {20, -5}));
    Click(At(2), Qt::RightButton);

    EXPECT_EQ(m_heard.Take(),
              (Calls{"press 1 20 -5", "click 1 20 -5", "release 1", "press 2 10 30", "right 2 10 30", "release 2"}));
    EXPECT_EQ(Selected(), 2);
    ASSERT_EQ(checks.size(), 1);
    // Both coordinates are packed into one number, x above the low 16 bits and y within them; -5
    // in 16 bits is 0xFFFB.
    EXPECT_EQ(checks[0][1].toLongLong(), 20 << 16 | 0xFFFB);
}

TEST_F(GridPointer, WheelAndKeysArePassedOn)
{
    QSignalSpy turns(m_grid.get(), &QVideoPlayDlg::sgnOnMouseWheel);
    // Qt counts 120 for a wheel notch, so -240 arrives as -2.
    QWheelEvent wheel({5, 5}, {}, {}, {0, -240}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Surface(3)->parentWidget(), &wheel);
    EXPECT_EQ(turns.value(0), (QVariantList{3, -2}));

    int key = 0;
    QObject::connect(m_grid.get(), &QVideoPlayDlg::sgnKeyPressed, [&](QKeyEvent* event) { key = event->key(); });
    QTest::keyClick(m_grid.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(key, Qt::Key_F4);
}

TEST_F(GridPointer, ListenersMayChangeTheListDuringACall)
{
    auto removed = std::make_unique<RecordingListener>();
    RecordingListener last;
    m_grid->SetListener(removed.get());
    m_grid->SetListener(&last);
    // The first listener removes itself and the one after it in the middle of a round. The removed
    // one must hear nothing more, while the last must not be skipped.
    m_heard.onCall = [&] {
        m_grid->RemoveListener(&m_heard);
        m_grid->RemoveListener(removed.get());
    };
    m_grid->PassRealStreamResult("camera", 2);
    EXPECT_EQ(removed->Take(), Calls{});
    EXPECT_EQ(last.Take(), Calls{"camera 2"});

    // One added twice hears twice, until one of its entries is removed.
    m_grid->SetListener(&last);
    m_grid->PassRealStreamResult("camera", 3);
    EXPECT_EQ(last.Take(), (Calls{"camera 3", "camera 3"}));
    m_grid->RemoveListener(&last);
    m_grid->PassRealStreamResult("camera", 4);
    EXPECT_EQ(last.Take(), Calls{"camera 4"});
}

TEST_F(GridPointer, RegionIsFramedAndClampedToTheSurface)
{
    m_grid->SetPaintRegionEnable(0, true, true);
    QCursor::setPos(m_grid->mapToGlobal(At(0)));
    QCoreApplication::processEvents();
    Press(At(0, {100, 100}));
    // The surface has 299 rows, so the drag and range end at 298, while the click keeps the raw
    // 400.
    Move(At(0, {150, 400}));
    // The frame is one pixel wide: column 100 is red and column 101 is not. It goes away on
    // release.
    EXPECT_EQ(Pixel(0, {100, 120}), Qt::red);
    EXPECT_NE(Pixel(0, {101, 120}), Qt::red);
    Release(At(0, {150, 400}));
    EXPECT_NE(Pixel(0, {100, 120}), Qt::red);
    EXPECT_EQ(m_heard.Take(), (Calls{"press 0 100 100", "drag 0 100 100 150 298", "click 0 150 400",
                                     "range 0 100 100 150 298", "release 0"}));

    m_grid->SetWndScale(0, QVideoWindow::Scale_64_9);
    // The press is above the flat surface. The drag is still reported, with raw coordinates, but
    // no range follows.
    Drag(At(0, {10, -20}), At(0, {50, 20}));
    EXPECT_EQ(m_heard.Take(), (Calls{"press 0 10 -20", "drag 0 10 -20 50 20", "click 0 50 20", "release 0"}));
}

TEST_F(GridPointer, FisheyeDragStaysInItsSubView)
{
    m_grid->SetPaintRegionEnable_NOPTZ(0, true);
    m_grid->setDrawLineFish(0, FishMode_PanoramaQuad);
    Drag(At(0, {20, 20}), At(0, {60, 50}));
    EXPECT_EQ(m_heard.Take(), (Calls{"press 0 20 20", "drag 0 20 20 60 50", "click 0 60 50", "release 0"}));
    // The pointer leaves the left half of the surface, so no drag is reported and the click's x is
    // held at 197.
    Drag(At(0, {20, 20}), At(0, {300, 50}));
    EXPECT_EQ(m_heard.Take(), (Calls{"press 0 20 20", "click 0 197 50", "release 0"}));
    EXPECT_EQ(m_grid->EnsureSelFishWndIdx(FishMode_PanoramaQuad, 0), FishWnd_QuadTopLeft);

    m_grid->setDrawLinkLine(0, true, false);
    Drag(At(0, {300, 200}), At(0, {10, 10}));
    // With the link line on, a range follows the click. It starts in the bottom right quarter and
    // stops at the middle of the 399 x 299 surface.
    EXPECT_EQ(m_heard.Take().at(3), "range 0 300 200 200 150");
}

TEST_F(GridPointer, SplitTrackDragIsReportedWithinOneSubWindow)
{
    m_grid->SetPaintRegionEnable_NOPTZ(0, true);
    m_grid->SetWndSpliceMode(0, SplitMode_1Plus3UD);
    Press(At(0, {150, 220}));
    // This move enters another sub-window and leaves no call; the next one returns to the first
    // and is reported.
    Move(At(0, {170, 50}));
    Move(At(0, {170, 240}));
    Release(At(0, {170, 240}));
    EXPECT_EQ(m_heard.Take(), (Calls{"press 0 150 220", "drag 0 150 220 170 240", "click 0 170 240",
                                     "range 0 150 220 170 240", "release 0"}));
    EXPECT_EQ(m_grid->EnsureSelSplitWndIdx(0, SplitMode_1Plus3UD), SplitWnd_3);
}

TEST_F(GridPointer, WideViewGrowsShrinksAndComesBack)
{
    m_grid->ShowWideViewWidget(0, true);
    const QWidget* panel = Visible("QWideViewWidget");
    // The panel changes size between clicks, so its corner is worked out anew for each one.
    const auto clickCorner = [&] { Click(At(panel, panel->rect().bottomRight() - QPoint(2, 2))); };
    EXPECT_EQ(panel->geometry(), QRect(200, 225, 199, 74));
    Drag(At(panel, {10, 30}), At(panel, {400, 50}));
    // The drag ended far outside the panel, but its frame stops at column 198, the panel's last.
    EXPECT_EQ(Pixel(0, panel->pos() + QPoint(198, 40)), Qt::red);

    Click(At(panel, {190, 5}));
    EXPECT_EQ(panel->geometry(), QRect(0, 150, 399, 149));
    // The same corner shrinks the panel to 20 x 20 and, clicked again, brings the large size back.
    // Both sizes end at (399, 299), the surface's corner.
    clickCorner();
    EXPECT_EQ(panel->geometry(), QRect(379, 279, 20, 20));
    clickCorner();
    EXPECT_EQ(panel->geometry(), QRect(0, 150, 399, 149));
    EXPECT_EQ(m_heard.Take(), Calls{});
}

class GridOnX11 : public GridFixture
{
protected:
    /// A drag runs an event loop of its own, from which the drop has to come.
    void DropLater(QPoint at)
    {
        // Queued and not called, because the drag that must receive these events has not begun
        // yet.
        QTimer::singleShot(0, m_grid.get(), [this, at] {
            Move(at + QPoint(1, 1));
            Move(at);
            Release(at);
        });
    }

    void DragCell(int from, int to)
    {
        Press(At(from));
        // One pixel short of starting the drag. If it began here it would wait for a drop that is
        // not yet planned.
        Move(At(from) + QPoint(29, 0));
        m_heard.Take();
        bool moving = true;
        QTimer drop;
        // Fires on each turn of the event loop until a QDrag exists, and the exchange lets it plan
        // one drop at most.
        drop.callOnTimeout([&] {
            // The move that starts the drag is delivered first.
            if (m_grid->findChild<QDrag*>() && std::exchange(moving, false))
                DropLater(At(to));
        });
        drop.start(0);
        // Starts the drag and returns after the drop.
        Move(At(from) + QPoint(30, 0));
        // Removes the finished QDrag now. If it lingered, the next DragCell would find it and drop
        // too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void DropFrom(QWidget& source, const char* format, const QByteArray& payload, int cell)
    {
        // Column 0 is the grid's outer line, so the button is down for the drag without a cell
        // reporting a press.
        Press({0, 1});
        auto* drag = new QDrag(&source);
        drag->setMimeData(new QMimeData);
        drag->mimeData()->setData(format, payload);
        DropLater(At(cell));
        drag->exec();
    }

    QColor OnScreen(QPoint at) const
    {
        // Reads the screen itself, since a widget's grab would not show how native windows are
        // combined.
        return m_grid->screen()->grabWindow(0).toImage().pixelColor(m_grid->mapToGlobal(at));
    }
};

TEST_F(GridOnX11, DraggedCellChangesPlacesWithItsReplayBar)
{
    m_grid->SplitVideoClient(6);
    const QRect large = Rect(0);
    const QRect small = Rect(2);
    const QWidget* surface = QWidget::find(m_grid->GetPlayCtrlHWNDByID(0));
    m_grid->ShowInstantReplayControl(0, true);

    DragCell(0, 2);
    EXPECT_EQ(m_heard.Take(), Calls{"switch 0 2"});
    // The widget itself moved to index 2, and the selection went with it.
    EXPECT_EQ(Surface(2), surface);
    EXPECT_EQ(Selected(), 2);
    // The replay bar takes its space from the cell: together they fill the place of the old small
    // cell.
    EXPECT_EQ(Rect(2) | Visible("QInstantReplayControl")->geometry(), small);
    EXPECT_EQ(Rect(0).topRight(), large.topRight());

    // First the target cell alone refuses the exchange, then the whole grid does.
    m_grid->SetExchangeWindowEnable(1, false);
    DragCell(2, 1);
    m_grid->SetCanChangeWnd(false);
    DragCell(2, 3);
    EXPECT_EQ(m_heard.Take(), Calls{});
    EXPECT_EQ(Surface(2), surface);
}

TEST_F(GridOnX11, DropSelectsTheCellAndPassesItsData)
{
    QWidget tree;
    QWidget sibling(m_grid->findChild<QVideoWindow*>());
    DropFrom(tree, GridDrop::kGroupTreeFormat, "gate", 1);
    EXPECT_EQ(Selected(), 1);
    DropFrom(tree, GridDrop::kRegionTreeFormat, "yard", 2);
    // The cell format counts when the source is a child of the video window; the same data from
    // the tree is ignored further down. Its two numbers arrive as the drop's data and source.
    DropFrom(sibling, GridDrop::kCellFormat, "7,9", 3);
    EXPECT_EQ(m_heard.Take(), (Calls{"drop gate 1", "drop yard 2", "drop 7 9"}));

    m_grid->SetDragDropEnabled(1, false);
    DropFrom(tree, GridDrop::kGroupTreeFormat, "gate", 1);
    DropFrom(tree, GridDrop::kCellFormat, "7,9", 2);
    EXPECT_EQ(m_heard.Take(), Calls{});
    EXPECT_EQ(Selected(), 3);
}

TEST_F(GridOnX11, OverlaysBlendWithANativeSurfaceWithoutACompositor)
{
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    m_grid->SetWndPixmap(0, picture, true);
    // Asking for the handle makes the surface a native window, the case this test is about.
    m_grid->GetPlayCtrlHWNDByID(0);
    m_grid->SetCrowdVisible(0, true);
    m_grid->ShowBtnDlg(true, 0);
    // Half of the red picture shows through the blue crowd overlay. The wait is needed because
    // painting reaches the screen some time after the call.
    EXPECT_TRUE(WaitUntil([&] { return OnScreen(At(0, {390, 290})) == QColor(128, 0, 127); }));
    EXPECT_TRUE(WaitUntil([&] { return OnScreen(At(0, {5, 5})) == QColor(94, 39, 39); }));

    const QWidget* crowd = QWidget::find(m_grid->GetCrowdHWND(0));
    EXPECT_EQ(crowd->geometry(), QRect(266, 200, 133, 99));
    QImage density(2, 2, QImage::Format_RGB32);
    density.fill(Qt::green);
    m_grid->SetCrowdPixmap(0, density);
    // The overlay takes the double click itself and grows to the whole cell, so listeners hear
    // nothing. It must also follow the resize.
    DoubleClick(At(0, {390, 290}));
    m_grid->resize(700, 500);
    EXPECT_TRUE(WaitUntil([&] { return crowd->size() == Rect(0).size() && OnScreen(At(0)) == Qt::green; }));
    EXPECT_EQ(m_heard.Take(), Calls{});

    m_grid->CloseCrowd(0);
    EXPECT_EQ(m_grid->GetCrowdHWND(0), 0u);
}

} // namespace
