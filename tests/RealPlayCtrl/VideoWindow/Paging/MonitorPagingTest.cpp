/*
 * Checks the paging bar: totals and page numbers go in, and the label, the four buttons' states
 * and the page signal come out. Page changes made through the buttons or their slots signal; those
 * set from code do not.
 */
#include "RealPlayCtrl/VideoWindow/MonitorPageComponent.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class MonitorPaging : public testing::Test
{
protected:
    QString Label() const { return m_bar.findChild<QLabel*>("lblCurAndTotal")->text(); }
    // One digit per button, first, previous, next, last: "0011" is the first of several pages,
    // "1100" the last.
    QString Enabled() const
    {
        QString state;
        for (const char* name : {"btnFirst", "btnPre", "btnNext", "btnLast"})
            state += m_bar.findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
        return state;
    }

    MonitorPageComponent m_bar;
    // Must follow m_bar, which it is connected to when it is constructed.
    QSignalSpy m_pages{&m_bar, &MonitorPageComponent::SignalOnPage};
};

TEST_F(MonitorPaging, PagesFollowTheTotalWithoutSignalling)
{
    EXPECT_EQ(Label(), "1/1");
    EXPECT_EQ(Enabled(), "0000");
    // A started page counts as a whole one: 51 items at 50 each make two pages, 120 make three. A
    // page size of 0 or less gives a single page.
    const struct
    {
        int total;
        int perPage;
        const char* label;
        const char* enabled;
    } cases[] = {{0, 50, "1/1", "0000"},   {50, 50, "1/1", "0000"}, {51, 50, "1/2", "0011"},
                 {120, 50, "1/3", "0011"}, {120, 0, "1/1", "0000"}, {7, -3, "1/1", "0000"}};
    for (const auto& check : cases) {
        m_bar.SetTotalCount(check.total, check.perPage);
        EXPECT_EQ(Label(), check.label) << check.total << '/' << check.perPage;
        EXPECT_EQ(Enabled(), check.enabled) << check.total << '/' << check.perPage;
    }
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(MonitorPaging, ButtonsTurnThePageAndSignalIt)
{
    m_bar.SetTotalCount(120, 50);
    m_bar.findChild<QPushButton*>("btnLast")->click();
    ASSERT_EQ(m_pages.size(), 1);
    EXPECT_EQ(m_pages[0][0].toInt(), 3);
    EXPECT_EQ(Label(), "3/3");
    EXPECT_EQ(Enabled(), "1100");

    // From page 3 to 2 and then to 1, one signal each. The next OnPrev is already on the first
    // page and stays silent.
    m_bar.OnPrev();
    m_bar.OnPageFirst();
    EXPECT_EQ(m_pages.size(), 3);
    EXPECT_EQ(m_pages.last()[0].toInt(), 1);
    m_bar.OnPrev();
    EXPECT_EQ(m_pages.size(), 3);

    m_bar.SetCurrentPage(3);
    // Setting a total goes back to page 1, even if the total is the same as before.
    m_bar.SetTotalCount(120, 50);
    EXPECT_EQ(Label(), "1/3");
    // 0 and 4 lie outside pages 1 to 3 and are ignored.
    m_bar.SetCurrentPage(0);
    m_bar.SetCurrentPage(4);
    EXPECT_EQ(Label(), "1/3");
    EXPECT_EQ(m_pages.size(), 3);

    // A page count given directly counts only while no total is known.
    m_bar.SetPageCount(9);
    EXPECT_EQ(Label(), "1/3");
    MonitorPageComponent fresh;
    // A bar has at least one page, so 0 becomes 1.
    fresh.SetPageCount(0);
    EXPECT_EQ(fresh.findChild<QLabel*>("lblCurAndTotal")->text(), "1/1");
    fresh.SetPageCount(4);
    EXPECT_EQ(fresh.findChild<QLabel*>("lblCurAndTotal")->text(), "1/4");
}

TEST_F(MonitorPaging, ButtonsShowTheirSkinIcons)
{
    // Without its sheet every button would look the same: the bar draws no text of its own.
    m_bar.SetTotalCount(120, 50);
    m_bar.show();
    const auto look = [&](const char* name) { return m_bar.findChild<QPushButton*>(name)->grab().toImage(); };
    EXPECT_NE(look("btnNext"), look("btnLast"));
    EXPECT_NE(look("btnFirst"), look("btnPre"));
    const QImage enabled = look("btnLast");
    // On the last page the button is disabled, which has to show in its icon.
    m_bar.OnPageEnd();
    EXPECT_NE(look("btnLast"), enabled);
}

} // namespace
