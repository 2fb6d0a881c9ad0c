/*
 * Tests the tool bar that offers window splits, and the small pictures drawn for its buttons.
 * Counts go in through ShowSplit, come back out as signals when the favourite buttons are clicked,
 * and decide which buttons are visible. The layout test repeats its measurements in the skins that
 * ForEachSkin applies. The picture test checks the grid chosen for a count first and then single
 * pixels of the drawing.
 */
#include "ULVOComponent/SplitToolBar.h"
#include "ULVOComponent/SplitPicture.h"
#include "support/Skins.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ULVOComponent;

namespace {

// Slots are numbered from 1 in the object names but from 0 in the returned list. A button that is
// not found stays in the list as null, which keeps the positions aligned and lets the caller
// assert on it.
QList<QToolButton*> Favourites(const SplitToolBar& bar)
{
    QList<QToolButton*> buttons;
    for (int slot = 1; slot <= SplitToolBar::kFavourites; ++slot)
        buttons.append(bar.findChild<QToolButton*>(QString("btnFavouriteSplit_%1").arg(slot)));
    return buttons;
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

TEST(SplitToolBar, FavouritesEmitTheirCountsAndButtonsBeyondTheCountsHide)
{
    QWidget window;
    auto* bar = new SplitToolBar(&window);
    (new QVBoxLayout(&window))->addWidget(bar);
    window.resize(900, 300);
    window.show();
    QSignalSpy splits(bar, &SplitToolBar::SignalSplit);
    QSignalSpy more(bar, &SplitToolBar::SignalCustom);

    // Four counts are given for three favourites, so the fourth, 9, is left out.
    bar->ShowSplit({25, 6, 64, 9});
    EXPECT_EQ(bar->ShownSplits(), (QList<int>{25, 6, 64}));
    for (QToolButton* button : Favourites(*bar)) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->icon().isNull());
        Click(button);
    }
    ASSERT_EQ(splits.count(), 3);
    EXPECT_EQ((QList<int>{splits[0][0].toInt(), splits[1][0].toInt(), splits[2][0].toInt()}), (QList<int>{25, 6, 64}));
    EXPECT_EQ(Favourites(*bar)[0]->toolTip(), "25 windows");

    bar->ShowSplit({1});
    const QList<QToolButton*> buttons = Favourites(*bar);
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_EQ(buttons[0]->text(), "1");
    EXPECT_EQ(buttons[0]->toolTip(), "1 window");
    EXPECT_FALSE(buttons[1]->isVisible());
    EXPECT_FALSE(buttons[2]->isVisible());
    bar->ShowSplit({});
    // The pointers fetched before this call are still used, since the bar hides and shows the same
    // buttons instead of making new ones.
    EXPECT_FALSE(buttons[0]->isVisible());

    Click(bar->findChild<QToolButton*>("btnCustomSplit"));
    EXPECT_EQ(more.count(), 1);
    // Neither ShowSplit nor the click on the custom button may add to the three splits recorded
    // above.
    EXPECT_EQ(splits.count(), 3) << "hidden buttons report nothing";
}

TEST(SplitToolBar, StaysLowAndGroupsItsButtonsAtTheRightEnd)
{
    ForEachSkin([] {
        QWidget window;
        auto* bar = new SplitToolBar(&window);
        bar->ShowSplit({4, 9, 16});
        (new QVBoxLayout(&window))->addWidget(bar);
        window.resize(900, 300);
        window.show();
        // The layout has to settle before positions and sizes are measured.
        QCoreApplication::processEvents();

        EXPECT_EQ(bar->height(), SplitToolBar::kMaxHeight);
        EXPECT_EQ(bar->sizeHint().height(), SplitToolBar::kMaxHeight);
        const QWidget* more = bar->findChild<QToolButton*>("btnCustomSplit");
        // QRect::right() is the last column inside the rectangle, so a button that touches the
        // bar's edge gives 1 here, not 0.
        const int fromRight = bar->width() - more->geometry().right();
        EXPECT_LT(fromRight, 12);
        // The first favourite is the leftmost of the group, so if it starts past the middle, the
        // whole group lies in the right half.
        EXPECT_GT(Favourites(*bar)[0]->x(), bar->width() / 2) << "the buttons keep together";
        // Nothing of a button is cut off.
        for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->objectName());
            EXPECT_EQ(button->height(), 28) << qPrintable(button->objectName());
            EXPECT_EQ(button->y(), (bar->height() - button->height()) / 2) << "centred";
        }
        // A lower row takes the buttons in whole.
        bar->setFixedHeight(bar->minimumSizeHint().height());
        QCoreApplication::processEvents();
        EXPECT_LT(bar->height(), 28);
        for (const QToolButton* button : bar->findChildren<QToolButton*>())
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << qPrintable(button->objectName());
        // setFixedHeight set both limits; they must be opened again or the resize to the size hint
        // could not restore the full height.
        bar->setMinimumHeight(0);
        bar->setMaximumHeight(SplitToolBar::kMaxHeight);

        bar->resize(bar->sizeHint());
        Snapshot(*bar, "splitbar");
    });
}

TEST(SplitPicture, DrawsOneLargeWindowWhereTheCountAsksForIt)
{
    // Each grid gives the cells per side and then the side of the large window in cells. For 6, a
    // grid of 3 has 9 cells, the large window takes 2 x 2 = 4, and the 5 left plus the large one
    // make 6. Likewise 8 is 16 - 9 + 1 and 13 is 16 - 4 + 1. A count of 20 gets a grid of 5, whose
    // 25 cells are more than it needs. 0 and 65 get a grid of 0, meaning no picture.
    const struct
    {
        int windows;
        SplitPictureGrid grid;
    } cases[] = {{1, {1, 1}},  {4, {2, 1}},  {6, {3, 2}},  {8, {4, 3}},  {9, {3, 1}}, {13, {4, 2}},
                 {16, {4, 1}}, {20, {5, 1}}, {49, {7, 1}}, {64, {8, 1}}, {0, {0, 1}}, {65, {0, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitPictureGridOf(c.windows), c.grid) << c.windows;

    // In 22 pixels, a grid of three leaves a gap at x = 7, which the large window of 6 covers.
    const QColor ink(200, 30, 40);
    const QImage nine = DrawSplitPicture(9, {22, 16}, ink, 1).toImage();
    const QImage six = DrawSplitPicture(6, {22, 16}, ink, 1).toImage();
    ASSERT_EQ(nine.size(), QSize(22, 16));
    EXPECT_EQ(nine.pixelColor(3, 2), ink);
    EXPECT_EQ(nine.pixelColor(7, 2).alpha(), 0);
    EXPECT_EQ(six.pixelColor(7, 2), ink);
    EXPECT_EQ(six.pixelColor(18, 2), ink) << "the small windows beside it";
    // The gap between the large window and the small column stays transparent.
    EXPECT_EQ(six.pixelColor(14, 2).alpha(), 0);

    // The last argument is the pixel ratio: at 2, the 22 x 16 picture has 44 x 32 real pixels.
    EXPECT_EQ(DrawSplitPicture(4, {22, 16}, ink, 2).size(), QSize(44, 32));
    EXPECT_TRUE(DrawSplitPicture(0, {22, 16}, ink, 1).isNull());
}
