#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QPageComponent.h"
#include "Widgets/QPagingControl.h"
#include "support/Prompts.h"
#include "support/Skins.h"

#include <QSignalSpy>
#include <QTest>
#include <QtWidgets>

#include <gtest/gtest.h>

namespace {

QList<int> Ints(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& signal : spy)
        values.append(signal.at(0).toInt());
    return values;
}

template <typename Widget>
Widget* Child(QWidget& parent, const char* name)
{
    auto* child = parent.findChild<Widget*>(name);
    EXPECT_TRUE(child) << name;
    return child;
}

/// An owner that recounts its records whenever the page size changes, as hosts do.
struct RecountingOwner
{
    explicit RecountingOwner(QPageComponent& bar, int records)
    {
        QObject::connect(&bar, &QPageComponent::SignalOnPerPage, &bar, [&bar, records](int) { bar.SetCount(records); });
    }
};

} // namespace

TEST(RecordPagingBar, PagesFollowTheCountAndThePageSize)
{
    ForEachSkin([] {
        QPageComponent bar;
        bar.resize(760, 44);
        bar.show();
        QSignalSpy pages(&bar, &QPageComponent::SignalOnPage);
        EXPECT_EQ(bar.GetNumPerPage(), 100);

        bar.SetCount(0);
        auto* count = Child<QLabel>(bar, "lblCount");
        EXPECT_TRUE(count->isVisible());
        EXPECT_TRUE(count->text().contains(">0<"));
        for (const char* name : {"btnFirst", "btnPre", "btnNext", "btnLast", "btnGoto", "edtPageNum"})
            EXPECT_FALSE(Child<QWidget>(bar, name)->isEnabled()) << name;

        bar.SetCount(250);
        EXPECT_EQ(Child<QLabel>(bar, "lblCurAndTotal")->text(), "1/3");
        QTest::mouseClick(Child<QPushButton>(bar, "btnLast"), Qt::LeftButton);
        EXPECT_EQ(bar.GetCurPage(), 3);
        bar.SetCount(120);
        EXPECT_EQ(bar.GetCurPage(), 2);
        bar.SetCount(150); // still two pages
        EXPECT_EQ(Ints(pages), QList<int>({3, 2}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // as the event loop would
        Snapshot(bar, "pagecomponent");

        QTest::mouseClick(Child<QPushButton>(bar, "btnFirst"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(bar, "btnNext"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(bar, "btnPre"), Qt::LeftButton);
        EXPECT_EQ(Ints(pages), QList<int>({3, 2, 1, 2, 1}));
    });
}

TEST(RecordPagingBar, JumpsOnlyWithinRange)
{
    QPageComponent bar;
    bar.show();
    bar.SetCount(1000);
    QSignalSpy pages(&bar, &QPageComponent::SignalOnPage);
    auto* input = Child<QLineEdit>(bar, "edtPageNum");
    const auto jump = [&](const QString& text) {
        input->setText(text);
        QTest::keyClick(input, Qt::Key_Return);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(jump("7"), "");
    EXPECT_EQ(jump("7"), ""); // the current page
    EXPECT_EQ(jump("0"), "The number is beyond the range!");
    EXPECT_EQ(jump("11"), "The number is beyond the range!");
    EXPECT_EQ(jump(""), "Please input the page number!");
    QTest::keyClicks(input, "x-1");
    EXPECT_EQ(input->text(), "1");
    EXPECT_EQ(Ints(pages), QList<int>({7}));
    EXPECT_EQ(bar.GetCurPage(), 7);
}

TEST(RecordPagingBar, NewPageSizesWithAnOwnerThatRecounts)
{
    QPageComponent bar;
    RecountingOwner owner(bar, 95);
    QSignalSpy sizes(&bar, &QPageComponent::SignalOnPerPage);
    bar.SetNumPerPage({0, -5, 10, 30}, false);
    // The choices are empty for a moment; the owner's recount must survive it.
    EXPECT_EQ(Ints(sizes), QList<int>({0, 10}));
    EXPECT_EQ(Child<QLabel>(bar, "lblCurAndTotal")->text(), "1/10");
    bar.SetNumPerPage({0}, true);
    EXPECT_EQ(bar.GetNumPerPage(), 10);
    EXPECT_TRUE(Child<QWidget>(bar, "comboBox")->isHidden());
    bar.SetNumPerPage({-1}, false);
    EXPECT_FALSE(Child<QWidget>(bar, "comboBox")->isHidden());

    auto* choice = Child<QComboBox>(bar, "comboBox");
    QTest::keyClick(choice, Qt::Key_Down); // as a user picks the next size
    EXPECT_EQ(Ints(sizes), QList<int>({0, 10, 30}));
    EXPECT_EQ(Child<QLabel>(bar, "lblCurAndTotal")->text(), "1/4");
}

TEST(RecordPagingBar, TotalWithoutCountAndCurrentPage)
{
    QPageComponent bar;
    QSignalSpy pages(&bar, &QPageComponent::SignalOnPage);
    bar.SetTotalPage(0);
    EXPECT_EQ(Child<QLabel>(bar, "lblCurAndTotal")->text(), "1/1");
    bar.SetTotalPage(5);
    bar.SetCurPage(6);
    bar.SetCurPage(4);
    EXPECT_EQ(bar.GetCurPage(), 4);
    bar.SetCount(40);
    bar.SetTotalPage(5);
    EXPECT_EQ(Child<QLabel>(bar, "lblCurAndTotal")->text(), "1/1");
    EXPECT_EQ(Ints(pages), QList<int>({1}));
    EXPECT_TRUE(Child<QLineEdit>(bar, "edtPageNum")->text().isEmpty());
}

namespace {

struct Strip
{
    explicit Strip(QPagingControl& control)
        : control(control)
    {}

    QStringList Shown() const
    {
        QStringList numbers;
        for (int index = 1; index <= QPagingControl::kStripLength; ++index) {
            auto* button = control.findChild<PixmapButtonEx*>(QString("btnPage_%1").arg(index));
            if (button->isVisible())
                numbers.append(button->text() + (button->IsHightLight() ? "*" : ""));
        }
        return numbers;
    }

    QStringList Range(int first, int last, int current) const
    {
        QStringList numbers;
        for (int page = first; page <= last; ++page)
            numbers.append(QString::number(page) + (page == current ? "*" : ""));
        return numbers;
    }

    QPagingControl& control;
};

} // namespace

TEST(PagingControl, StripSlidesAndJumps)
{
    ForEachSkin([] {
        QPagingControl control(nullptr);
        control.resize(1000, 44);
        control.show();
        const Strip strip(control);
        QSignalSpy pages(&control, &QPagingControl::sgnOnPage);
        auto* previous = Child<QWidget>(control, "btnPrev");
        auto* next = Child<QWidget>(control, "btnNext");

        control.SetTotalPage(1);
        EXPECT_TRUE(strip.Shown().isEmpty());
        EXPECT_FALSE(Child<QWidget>(control, "btnGoto")->isVisible());
        EXPECT_TRUE(Child<QWidget>(control, "cmbPerPage")->isVisible());

        control.SetTotalPage(7);
        EXPECT_EQ(strip.Shown(), strip.Range(1, 7, 1));
        EXPECT_FALSE(previous->isVisible());
        EXPECT_EQ(Child<QLabel>(control, "lblCurPage")->text(), "1/7");

        control.SetTotalPage(25);
        EXPECT_FALSE(previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(strip.Shown(), strip.Range(2, 11, 2));
        Snapshot(control, "pagingcontrol");

        auto* input = Child<QLineEdit>(control, "edtGoto");
        input->setText("25");
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(strip.Shown(), strip.Range(16, 25, 25));
        EXPECT_FALSE(next->isEnabled());
        input->setText("3");
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(strip.Shown(), strip.Range(3, 12, 3));
        QTest::mouseClick(Child<QWidget>(control, "btnPage_1"), Qt::LeftButton);
        QTest::mouseClick(Child<QWidget>(control, "btnPage_1"), Qt::LeftButton);
        EXPECT_EQ(Ints(pages), QList<int>({2, 25, 3, 3, 3}));
    });
}

TEST(PagingControl, SetCurPageSlidesTheStripBothWays)
{
    QPagingControl control(nullptr);
    control.resize(1000, 44);
    control.show();
    const Strip strip(control);
    control.SetTotalPage(25);
    QSignalSpy pages(&control, &QPagingControl::sgnOnPage);
    control.SetCurPage(15);
    EXPECT_EQ(Ints(pages), QList<int>({2, 3, 4, 5, 6}));
    EXPECT_EQ(strip.Shown(), strip.Range(6, 15, 15));
    EXPECT_EQ(Child<QLabel>(control, "lblCurPage")->text(), "15/25");

    // Before the strip: the strip follows, so that the previous arrow never reaches page 0.
    control.SetCurPage(2);
    EXPECT_EQ(strip.Shown(), strip.Range(2, 11, 2));
    pages.clear();
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(Child<QWidget>(control, "btnPrev"), Qt::LeftButton);
    EXPECT_EQ(Ints(pages), QList<int>({1}));
    EXPECT_EQ(control.GetCurPage(), 1);
}

TEST(PagingControl, EmptyOrOutOfRangeJumpsArePrompted)
{
    QPagingControl control(nullptr);
    control.SetTotalPage(5);
    const MessageBoxAnswerer answerer;
    QSignalSpy pages(&control, &QPagingControl::sgnOnPage);
    auto* input = Child<QLineEdit>(control, "edtGoto");
    for (const char* text : {"", "9", "0"}) {
        input->setText(text);
        QMetaObject::invokeMethod(&control, &QPagingControl::OnGoto);
    }
    EXPECT_EQ(answerer.texts, QStringList({"Please input the page number!", "The number is beyond the range!",
                                           "The number is beyond the range!"}));
    EXPECT_TRUE(pages.isEmpty());
    QSignalSpy sizes(&control, &QPagingControl::sgnOnPerPage);
    QTest::keyClick(Child<QComboBox>(control, "cmbPerPage"), Qt::Key_Down);
    control.SetNumPerPage({15, 0});
    EXPECT_EQ(Ints(sizes), QList<int>({50, 0, 15}));
}
