#include "Widgets/CBottomGuide.h"
#include "Widgets/private/CGuideBar.h"
#include "Widgets/private/GuideGeometry.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QtWidgets>

#include <gtest/gtest.h>

using namespace Ambrel;

namespace {

QList<tagGuideBtn> Steps(const QVector<int>& numbers)
{
    QList<tagGuideBtn> steps;
    for (int number : numbers)
        steps.append({number, QString("Step %1 of the wizard").arg(number)});
    return steps;
}

QVector<int> OneTo(int last)
{
    QVector<int> numbers;
    for (int number = last; number >= 1; --number) // the bar sorts them
        numbers.append(number);
    return numbers;
}

struct Screen
{
    explicit Screen(const QVector<int>& steps)
    {
        window.resize(900, 600);
        tab = new CBottomGuide(Steps(steps), &window);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    CGuideBar* Bar() const { return window.findChild<CGuideBar*>(); }

    void Click(QWidget* widget) const { QTest::mouseClick(widget, Qt::LeftButton, {}, {5, widget->height() / 2}); }

    /// Waits for the bar to come to rest, in or out.
    bool Settled() const
    {
        const QPropertyAnimation* slide = Bar()->findChild<QPropertyAnimation*>();
        return WaitUntil([&] { return slide->state() == QAbstractAnimation::Stopped; });
    }

    QPushButton* Arrow(const char* side) const
    {
        for (QPushButton* button : Bar()->findChildren<QPushButton*>()) {
            if (!qobject_cast<CGuideButton*>(button) && button->objectName().isEmpty() &&
                (button->x() > 60) == (QString(side) == "next"))
                return button;
        }
        return nullptr;
    }

    QWidget window;
    CBottomGuide* tab;
};

} // namespace

TEST(GuideGeometry, WindowsOfFiveAndScaledPlaces)
{
    EXPECT_EQ(GuideGeometry::Window({1, 2, 3, 4, 5, 6, 7, 8}, 1), QVector<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(GuideGeometry::Window({1, 2, 3, 4, 5, 6, 7, 8}, 7), QVector<int>({4, 5, 6, 7, 8}));
    EXPECT_EQ(GuideGeometry::Window({1, 2, 3, 4, 5, 6, 7, 8}, 0), QVector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(GuideGeometry::Window({10, 20, 30, 40, 50, 60}, 10).isEmpty());
    EXPECT_EQ(GuideGeometry::ScaledY(400, 600, 300, 70), 200);
    EXPECT_EQ(GuideGeometry::ScaledY(550, 600, 300, 70), 230);
    EXPECT_EQ(GuideGeometry::ScaledY(0, 0, 300, 70), 230); // no earlier height to scale by
}

TEST(Guide, EightStepsOpenPageReportAndFollowResizing)
{
    ForEachSkin([] {
        Screen screen(OneTo(8));
        CBottomGuide& tab = *screen.tab;
        EXPECT_EQ(tab.geometry(), QRect(790, 530, 110, 70));
        QSignalSpy steps(&tab, &CBottomGuide::sgnStepBtnClicked);
        Snapshot(tab, "guidetab");

        tab.setCurStep(1);
        screen.Click(&tab);
        CGuideBar* bar = screen.Bar();
        ASSERT_TRUE(bar);
        EXPECT_FALSE(tab.isVisible());
        ASSERT_TRUE(screen.Settled());
        EXPECT_EQ(bar->pos(), QPoint(900 - bar->width(), 530));
        EXPECT_EQ(bar->VisibleSteps(), QVector<int>({1, 2, 3, 4, 5}));
        ASSERT_TRUE(screen.Arrow("next") && screen.Arrow("previous"));
        EXPECT_TRUE(screen.Arrow("next")->isVisible());
        EXPECT_FALSE(screen.Arrow("previous")->isVisible());
        Snapshot(*bar, "guidebar");

        QTest::mouseClick(screen.Arrow("next"), Qt::LeftButton);
        EXPECT_EQ(bar->VisibleSteps(), QVector<int>({2, 3, 4, 5, 6}));
        QTest::mouseClick(screen.Arrow("previous"), Qt::LeftButton);
        EXPECT_EQ(bar->VisibleSteps(), QVector<int>({1, 2, 3, 4, 5}));

        screen.window.resize(900, 300);
        EXPECT_EQ(bar->y(), 230);

        QList<CGuideButton*> buttons = bar->findChildren<CGuideButton*>();
        const auto third = std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->stepNum() == 3; });
        ASSERT_NE(third, buttons.end());
        QTest::mouseClick(*third, Qt::LeftButton);
        EXPECT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.value(0).value(0).toInt(), 3);
        ASSERT_TRUE(screen.Settled());
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(tab.isVisible());

        // The host marks the step, which the bar shows at its next opening.
        tab.setCurStep(7);
        tab.show();
        screen.Click(&tab);
        ASSERT_TRUE(screen.Settled());
        EXPECT_EQ(bar->VisibleSteps(), QVector<int>({4, 5, 6, 7, 8}));
        EXPECT_FALSE(screen.Arrow("next")->isVisible());
        screen.Click(bar->findChild<QPushButton*>("btnHide"));
        EXPECT_TRUE(tab.isVisible());
    });
}

TEST(Guide, TabDragsAlongTheEdgeOnly)
{
    Screen screen(OneTo(3));
    CBottomGuide& tab = *screen.tab;
    QSignalSpy clicks(&tab, &CBottomGuide::sgnClickedGuideWgt);
    const auto drag = [&](int dy) {
        const QPoint from(60, 35);
        QTest::mousePress(&tab, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(-30, dy), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&tab, &move);
        QTest::mouseRelease(&tab, Qt::LeftButton, {}, from + QPoint(-30, dy));
    };
    drag(-200);
    EXPECT_EQ(tab.pos(), QPoint(790, 330));
    drag(-1000);
    EXPECT_EQ(tab.pos(), QPoint(790, 0));
    drag(2000);
    EXPECT_EQ(tab.pos(), QPoint(790, 530));
    EXPECT_TRUE(clicks.isEmpty());

    drag(-130);
    screen.window.resize(900, 300);
    EXPECT_EQ(tab.pos(), QPoint(790, 200));
}

TEST(Guide, ThreeStepsShowAllAndMarkTheCurrentOne)
{
    Screen screen({1, 2, 3});
    screen.tab->setCurStep(2);
    screen.Click(screen.tab);
    CGuideBar* bar = screen.Bar();
    ASSERT_TRUE(screen.Settled());
    EXPECT_EQ(bar->VisibleSteps(), QVector<int>({1, 2, 3}));
    EXPECT_EQ(screen.Arrow("next"), nullptr);
    for (CGuideButton* button : bar->findChildren<CGuideButton*>()) {
        const QColor circle = button->grab().toImage().pixelColor(12, 35);
        EXPECT_EQ(circle == QColor("#3598DB"), button->stepNum() == 2) << button->stepNum();
    }
}

TEST(Guide, OddlyNumberedStepsAndAnEmptyParentAreHarmless)
{
    QWidget window; // never shown, so 0 high when the tab takes its place
    window.resize(0, 0);
    auto* tab = new CBottomGuide(Steps({10, 20, 30, 40, 50, 60}), &window);
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(tab->pos(), QPoint(690, 330));
    QTest::mouseClick(tab, Qt::LeftButton, {}, {60, 35});
    auto* bar = window.findChild<CGuideBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->VisibleSteps().isEmpty());
    for (QPushButton* button : bar->findChildren<QPushButton*>())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(bar->VisibleSteps().isEmpty());
}

TEST(Guide, BarIsDestroyedOnceWhoeverGoesFirst)
{
    for (bool tabFirst : {true, false}) {
        auto window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto* tab = new CBottomGuide(Steps(OneTo(3)), window.get());
        window->show();
        QTest::mouseClick(tab, Qt::LeftButton, {}, {60, 35});
        QPointer<CGuideBar> bar = window->findChild<CGuideBar*>();
        ASSERT_TRUE(bar);
        if (tabFirst) {
            delete tab;
            EXPECT_FALSE(bar);
        }
        window.reset(); // with the sanitizers, a second deletion would fail here
        EXPECT_FALSE(bar);
    }
}

TEST(Guide, SettingTheStepSlidesAShownBarOut)
{
    Screen screen(OneTo(8));
    screen.Click(screen.tab);
    ASSERT_TRUE(screen.Settled());
    CGuideBar* bar = screen.Bar();
    EXPECT_TRUE(bar->isVisible());
    screen.tab->setCurStep(8);
    ASSERT_TRUE(screen.Settled());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(screen.tab->isVisible());
    screen.tab->setCurStep(6); // a hidden bar stays hidden
    EXPECT_FALSE(bar->isVisible());
    screen.tab->show();
    screen.Click(screen.tab);
    ASSERT_TRUE(screen.Settled());
    EXPECT_EQ(bar->VisibleSteps(), QVector<int>({4, 5, 6, 7, 8}));
}
