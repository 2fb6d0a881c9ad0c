/*
 * Checks how texts are shortened to a width, how widgets grow to suit their text, and how a text
 * edit is held to a number of characters. The widget tests share a fixture with one label, and
 * measure with that label's font, so the expectations hold whatever font is installed. The width
 * functions change the label, so within a test the order of calls matters. The last test stands
 * apart and builds a new editor for each case.
 */
#include "Common/qcommon.h"
#include "support/Files.h"

#include <QLabel>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using TextInfo = QCommon::TextInfo;

class TextFitting : public testing::Test
{
protected:
    int WidthOf(const QString& text) const { return m_label.fontMetrics().horizontalAdvance(text); }

    QString Suitable(const QString& text, int width) const
    {
        QString result;
        QCommon::GetSuitableText(m_label.fontMetrics(), width, text, result);
        return result;
    }

    const QString m_text = "North entrance of the underground car park";
    QLabel m_label{m_text};
};

} // namespace

TEST_F(TextFitting, MiddleGivesWayToAnEllipsis)
{
    // A width equal to the text's own still counts as fitting. The ellipsis is the shortest
    // result, given even when it is wider than the space.
    EXPECT_EQ(Suitable(m_text, WidthOf(m_text)), m_text);
    EXPECT_EQ(Suitable(m_text, 1), "...");

    const QString shown = Suitable(m_text, WidthOf(m_text) / 2);
    EXPECT_TRUE(shown.startsWith("North") && shown.contains("...") && shown.endsWith("park")) << qPrintable(shown);
    EXPECT_LE(WidthOf(shown), WidthOf(m_text) / 2);
}

TEST_F(TextFitting, EllipsisSplitsNoSurrogatePair)
{
    // The emoji takes two UTF-16 units, and stepping the width pixel by pixel moves the cut across
    // many positions. Half a pair does not survive the trip through UTF-8, so the comparison would
    // fail.
    for (int width = 0; width < 120; ++width) {
        const QString shown = Suitable(QString("a😀").repeated(20), width);
        EXPECT_EQ(QString::fromUtf8(shown.toUtf8()), shown) << width;
    }
}

TEST_F(TextFitting, TextThatFitsIsLeftAloneAndNoWidgetIsRefused)
{
    // With room for the whole text, all three functions must leave label, tool tip and minimum
    // width as they are; a null widget gives -1.
    m_label.setMinimumWidth(1000);
    for (const auto fit : {QCommon::FixTextByWndWidth, QCommon::FixWndFixwidthByText, QCommon::FixWndMinwidthByText}) {
        EXPECT_EQ(fit(TextInfo(nullptr)), -1);
        EXPECT_EQ(fit(TextInfo(&m_label)), 0);
        EXPECT_EQ(m_label.text(), m_text);
        EXPECT_EQ(m_label.toolTip(), "");
        EXPECT_EQ(m_label.minimumWidth(), 1000);
    }
    EXPECT_TRUE(m_label.property("bSkipTextFix").toBool());
}

TEST_F(TextFitting, TextIsShortenedToTheWidget)
{
    m_label.resize(120, 20);
    // With ModifySource(false) the label keeps its full text, but the tool tip is set all the
    // same.
    QCommon::FixTextByWndWidth(TextInfo(&m_label).ModifySource(false));
    EXPECT_EQ(m_label.text(), m_text);
    EXPECT_EQ(m_label.toolTip(), m_text);

    // A cut position of -1 drops the beginning and keeps the end. Of the 120 pixels the text may
    // use 100, as 20 stay reserved.
    QCommon::FixTextByWndWidth(TextInfo(&m_label).CutPos(-1));
    EXPECT_TRUE(m_label.text().endsWith("park"));
    EXPECT_LE(WidthOf(m_label.text()), 100);
}

TEST_F(TextFitting, WidgetIsWidenedUpToTheMaximum)
{
    m_label.resize(50, 20);
    // Preserved(7) replaces the usual reserve of 20, so the width is that of the text plus 7.
    QCommon::FixWndFixwidthByText(TextInfo(&m_label).MaxWidth(1000).Preserved(7));
    EXPECT_EQ(m_label.maximumWidth(), WidthOf(m_text) + 7);
    EXPECT_EQ(m_label.text(), m_text);

    // The doubled text exceeds the default maximum of 140, so the widget stops there and the text
    // is cut to the 120 left after the reserve.
    QCommon::FixWndFixwidthByText(TextInfo(&m_label).Text(m_text + m_text));
    EXPECT_EQ(m_label.width(), 140);
    EXPECT_TRUE(m_label.text().startsWith("North"));
    EXPECT_LE(WidthOf(m_label.text()), 120);
}

TEST_F(TextFitting, MinimumWidthNeverShrinks)
{
    QCommon::FixWndMinwidthByText(TextInfo(&m_label));
    EXPECT_EQ(m_label.minimumWidth(), 140);
    // The maximum of 100 lies below the minimum of 140 already set, which must stay.
    QCommon::FixWndMinwidthByText(TextInfo(&m_label).Text(m_text).MaxWidth(100));
    EXPECT_EQ(m_label.minimumWidth(), 140);
}

TEST(TextLimit, DropsWhatWasJustTyped)
{
    // The limit is 10, and the surplus is taken from just before the cursor. "012ab3456789" with
    // the cursor at 5 is 2 too long, so "ab" goes and the cursor moves to 3. If too little stands
    // before the cursor, as in "a0123456789bc" at 1, "a" goes first and the rest comes off the
    // end. The emoji counts as 2, so a surplus of 1 removes it whole and leaves 9.
    const struct
    {
        const char* typed;
        int cursor;
        const char* kept;
        int cursorAfter;
    } cases[] = {
        {"0123456789", 4, "0123456789", 4},     {"0123456789ab", 12, "0123456789", 10},
        {"012ab3456789", 5, "0123456789", 3},   {"a0123456789bc", 1, "0123456789", 0},
        {"<b>hi</b>!ab", 12, "<b>hi</b>!", 10}, {"012345678😀", 11, "012345678", 9},
    };
    for (const auto& test : cases) {
        QTextEdit edit;
        edit.setPlainText(test.typed);
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(test.cursor);
        // textCursor() returns a copy, so the new position takes effect only once it is set again.
        edit.setTextCursor(cursor);

        QCommon::TextMaxCount(&edit, 10);
        EXPECT_EQ(edit.toPlainText(), test.kept);
        EXPECT_EQ(edit.textCursor().position(), test.cursorAfter) << test.typed;
    }
}
