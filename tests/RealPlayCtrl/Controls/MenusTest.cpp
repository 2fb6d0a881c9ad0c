/*
 * Shows the two fisheye menus, the split menu and the page bar as live widgets, drives them by
 * mouse click and by setter, and reads back the mode or page they signal, the highlighted buttons
 * and the visible ones. The helpers find buttons as direct children of a panel, in creation order,
 * so the tests rest on that order and on positions, not on names. The last tests cover the bar's
 * place inside its control and the look of the widgets under each skin.
 */
#include "RealPlayCtrl/Controls/QFisheyeMenus.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrlWithPageBar.h"
#include "RealPlayCtrl/Controls/QSliceBar.h"
#include "RealPlayCtrl/Controls/QSplitMenu.h"
#include "Widgets/PixmapButtonEx.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The panel's image buttons, in the order they were made.
QList<PixmapButtonEx*> Buttons(QWidget& panel)
{
    return panel.findChildren<PixmapButtonEx*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<PixmapButtonEx*> Visible(QWidget& panel)
{
    // A child counts as visible only while its panel is shown too, so a panel must be shown before
    // this list means anything.
    QList<PixmapButtonEx*> shown;
    for (PixmapButtonEx* button : Buttons(panel))
        if (button->isVisible())
            shown << button;
    return shown;
}

// Counts marks over hidden buttons as well, so a result of 1 also proves that the previous mark
// was taken away.
int Highlighted(QWidget& panel)
{
    int count = 0;
    for (PixmapButtonEx* button : Buttons(panel))
        count += button->IsHightLight();
    return count;
}

class Menus : public HostFixture
{
};

} // namespace

TEST_F(Menus, TheDisplayMenuOffersTheModesOfEachInstallMode)
{
    QFisheyeDisplayMenu menu;
    menu.show();
    QSignalSpy clicked(&menu, &QFisheyeDisplayMenu::sgnDisplayMenuClicked);
    EXPECT_EQ(menu.size(), QSize(166, 166));
    // Until an install mode is chosen the menu offers nothing.
    EXPECT_TRUE(Visible(menu).isEmpty());

    struct Case
    {
        Fisheye_FitMode install;
        int shown;
        // The number the signal must carry when the first button of the second row is clicked.
        int fourthMode;
    };
    for (const Case& c : {Case{FishFit_Top, 8, 6}, Case{FishFit_Wall, 5, 8}, Case{FishFit_Terra, 7, 4}}) {
        menu.ChangeMode(c.install);
        // Lets pending events run before visibility and positions are read.
        QCoreApplication::processEvents();
        const auto shown = Visible(menu);
        ASSERT_EQ(shown.size(), c.shown) << c.install;
        // Row by row, three to a row.
        PixmapButtonEx* fourth = nullptr;
        // Takes the leftmost button below the first row. With eight shown, a third row that starts
        // at the same x does not win, because the strict comparison keeps the button met first.
        for (PixmapButtonEx* button : shown)
            if (button->y() > shown[0]->y() && (!fourth || button->x() < fourth->x()))
                fourth = button;
        ASSERT_NE(fourth, nullptr);
        QTest::mouseClick(fourth, Qt::LeftButton);
        ASSERT_FALSE(clicked.isEmpty());
        // takeLast removes the record it reads, so the isEmpty check of the next round cannot pass
        // on an old click.
        EXPECT_EQ(clicked.takeLast()[0].toInt(), c.fourthMode) << c.install;
        EXPECT_EQ(fourth->size(), QSize(42, 42));
    }

    menu.ChangeMode(FishFit_Top);
    menu.SetFisheyeDisplayMode(FishMode_OriginalPlus2);
    EXPECT_EQ(Highlighted(menu), 1);
    menu.SetFisheyeDisplayMode(FishMode_Panorama); // not offered on a ceiling
    // A mode that this install mode does not offer clears the old mark instead of leaving it in
    // place.
    EXPECT_EQ(Highlighted(menu), 0);

    menu.SetFishBtnEnable(false);
    for (PixmapButtonEx* button : Buttons(menu))
        EXPECT_FALSE(button->isEnabled());
    // Hidden buttons count here: 20 is the sum of the 8, 5 and 7 offered in turn above.
    EXPECT_EQ(Buttons(menu).size(), 20);
    Snapshot(menu, "fisheye-display-menu");
}

TEST_F(Menus, TheInstallMenuReportsAndHighlightsTheMountAndCanOfferTheWallAlone)
{
    QFisheyeInstallMenu menu;
    menu.show();
    QSignalSpy clicked(&menu, &QFisheyeInstallMenu::sgnInstallMenuClicked);
    const auto buttons = Buttons(menu);
    ASSERT_EQ(buttons.size(), 3);
    for (const int expected : {1, 0, 2}) {
        // The number of clicks so far picks the button: counts 0, 1 and 2 press buttons 0, 1 and
        // 2, which report 1, 0 and 2. The cap at 2 keeps the index in range should one click
        // signal more than once.
        QTest::mouseClick(buttons[std::min(int(clicked.count()), 2)], Qt::LeftButton);
        EXPECT_EQ(clicked.last()[0].toInt(), expected);
    }
    menu.SetFisheyeInstallMode(FishFit_Terra);
    EXPECT_TRUE(buttons[2]->IsHightLight());
    EXPECT_EQ(Highlighted(menu), 1);
    // The buttons report 1, 0 and 2, so 5 matches none of them and the mark goes.
    menu.SetFisheyeInstallMode(Fisheye_FitMode(5));
    EXPECT_EQ(Highlighted(menu), 0);

    // Only the middle button, the one that reports 0, stays usable; switching the mode off must
    // give back the other two.
    menu.SetOnlyWallMode(true);
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    menu.SetOnlyWallMode(false);
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[2]->isEnabled());
    Snapshot(menu, "fisheye-install-menu");
}

TEST_F(Menus, TheSplitMenuReportsEachModeAndHighlightsTheCurrentOne)
{
    QSplitMenu menu;
    menu.show();
    QSignalSpy clicked(&menu, &QSplitMenu::sgnSplitMenuClicked);
    const auto buttons = Buttons(menu);
    ASSERT_EQ(buttons.size(), 5);
    QList<int> modes;
    for (PixmapButtonEx* button : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        modes << clicked.last()[0].toInt();
    }
    // The modes are listed in the order the buttons were made, which is not the order of their
    // numbers.
    EXPECT_EQ(modes, (QList<int>{0, 7, 8, 1, 2}));
    // buttons[3] is the one that reported 1 above.
    EXPECT_EQ(buttons[3]->pos().y(), buttons[0]->pos().y()) << "mode 1 is on the first row";

    menu.SetSplitMode(SplitMode_1Plus3UD);
    // buttons[2] reported 8 when clicked, so clicking and setting agree on which button stands for
    // the mode.
    EXPECT_TRUE(buttons[2]->IsHightLight());
    EXPECT_EQ(Highlighted(menu), 1);
    // No button reports 3, so nothing may stay highlighted.
    menu.SetSplitMode(Split_Mode(3));
    EXPECT_EQ(Highlighted(menu), 0);
    Snapshot(menu, "split-menu");
}

TEST_F(Menus, ThePageBarCountsPagesAndPagesItsButtonsTenAtATime)
{
    QSliceBar bar;
    bar.resize(600, 60);
    bar.show();
    QSignalSpy chosen(&bar, &QSliceBar::sgnSliceCurrentWndPage);
    EXPECT_EQ(bar.GetCurrentShowBtnNum(), 0);

    struct Case
    {
        int perPage;
        int total;
        int pages;
    };
    // Pages are the total divided by the page size, rounded up: 33 items at 16 a page need 3
    // pages, 32 need 2. A page size of zero or less, or a negative total, gives no pages.
    for (const Case& c : {Case{16, 33, 3}, Case{16, 32, 2}, Case{0, 5, 0}, Case{-4, 5, 0}, Case{4, -1, 0}}) {
        bar.SetCurrentBtnNum(c.perPage, c.total);
        EXPECT_EQ(bar.GetCurrentShowBtnNum(), c.pages) << c.perPage << " " << c.total;
    }
    EXPECT_EQ(chosen.last()[0].toInt(), 0);
    EXPECT_TRUE(Visible(bar).isEmpty());

    bar.SetCurrentBtnNum(1, 3);
    // Pages count from 0, so 2 is the last of three.
    bar.SetCurrentPage(2);
    EXPECT_EQ(chosen.last()[0].toInt(), 2);
    // Shrinking to two pages leaves page 2 out of range; the bar falls back to page 1 and signals
    // the change.
    bar.SetCurrentBtnNum(1, 2);
    EXPECT_EQ(bar.CurrentPage(), 1) << "the last page once the third is gone";
    EXPECT_EQ(chosen.last()[0].toInt(), 1);
    // Neither request below names an existing page, so the number of signals must stay as it is
    // here.
    const int told = chosen.count();
    bar.SetCurrentPage(-1);
    bar.SetCurrentPage(64);
    EXPECT_EQ(chosen.count(), told);

    // With 25 pages the first step right goes from page 0 to 10. The next stops at 15, which is 25
    // - 10, so that ten buttons stay filled; a step left then goes back ten, to 5.
    bar.SetCurrentBtnNum(1, 25);
    EXPECT_EQ(Visible(bar).size(), 10);
    bar.OnBtnRightClicked();
    EXPECT_EQ(bar.FirstShownPage(), 10);
    bar.OnBtnRightClicked();
    EXPECT_EQ(bar.FirstShownPage(), 15);
    bar.OnBtnLeftClicked();
    EXPECT_EQ(bar.FirstShownPage(), 5);
    const auto shown = Visible(bar);
    ASSERT_EQ(shown.size(), 10);
    // Labels count from 1 while pages count from 0: page 5 reads "6", and the third button shown
    // is page 5 + 2 = 7.
    EXPECT_EQ(shown.first()->text(), "6");
    QTest::mouseClick(shown[2], Qt::LeftButton);
    EXPECT_EQ(chosen.last()[0].toInt(), 7);
    EXPECT_TRUE(shown[2]->IsHightLight());
    EXPECT_EQ(Highlighted(bar), 1);
}

TEST_F(Menus, ThePageBarFollowsTheBottomEdgeOfItsControl)
{
    QWidget page;
    page.resize(800, 600);
    auto* control = new QRealPlayCtrlWithPageBarWithSubWnd(&page);
    control->setGeometry(100, 50, 640, 480);
    auto* bar = new QSliceBar;
    control->SetSliceBar(bar);
    page.show();
    control->ShowSliceBar(true);
    EXPECT_EQ(bar->parentWidget(), control);
    EXPECT_TRUE(bar->isVisible());
    // The top is measured from the control's bottom row, which is 479 at a height of 480: 479 - 60
    // = 419.
    EXPECT_EQ(bar->geometry(), QRect(0, 479 - 60, 640, 60));
    control->resize(500, 300);
    // The bar may follow the new size only after events have run, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return bar->geometry() == QRect(0, 299 - 60, 500, 60); }));
    control->ShowSliceBar(false);
    EXPECT_FALSE(bar->isVisible());
    // QPointer turns null when its object is destroyed, so the bar's end can be checked without
    // touching freed memory.
    QPointer<QSliceBar> watched(bar);
    delete control;
    EXPECT_TRUE(watched.isNull()) << "the bar goes with its control";
}

TEST_F(Menus, EverySkinHasTheMenuSheets)
{
    // Distinct colours of a picture: a widget whose sheet is missing draws little more than its background.
    const auto colours = [](const QImage& picture) {
        QSet<QRgb> seen;
        // Dropping the alpha channel keeps pixels that differ only in transparency from counting
        // as separate colours.
        const QImage plain = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                seen.insert(plain.pixel(x, y));
        return seen.size();
    };
    ForEachSkin([&] {
        // The widgets are built inside the callback, so each skin is tested on new ones and not on
        // widgets styled under the skin before.
        QFisheyeDisplayMenu display;
        display.ChangeMode(FishFit_Wall);
        display.SetFisheyeDisplayMode(FishMode_PanoramaPlus3);
        QFisheyeInstallMenu install;
        install.SetFisheyeInstallMode(FishFit_Wall);
        QSplitMenu split;
        split.SetSplitMode(SplitMode_1Plus3);
        QSliceBar bar;
        bar.resize(480, 60);
        // 20 items at 4 a page make 5 pages, enough to put buttons on the bar.
        bar.SetCurrentBtnNum(4, 20);
        for (QWidget* widget : std::initializer_list<QWidget*>{&display, &install, &split, &bar}) {
            widget->show();
            EXPECT_GT(colours(Snapshot(*widget, widget->metaObject()->className())), 2)
                << widget->metaObject()->className();
        }
    });
}
