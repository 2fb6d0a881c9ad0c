/*
 * Drives the skinned button, dialog, style and form widgets with synthetic mouse and key events,
 * then reads back pixels, geometry and text. Pictures are checked through grab(), which paints a
 * widget at once, so several tests never show a window. Bodies handed to ForEachSkin build their
 * widgets inside the body, so no state passes from one skin to the next. Within a test the steps
 * build on each other: a button keeps its highlight, and a dialog its position, for the checks
 * that follow.
 */
#include "UICommonMdl/CommonFun.h"
#include "Widgets/AddGroup.h"
#include "Widgets/CTableOperWidget.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QDlgSkin.h"
#include "Widgets/QLineEditWithDirButton.h"
#include "Widgets/QSplitLine.h"
#include "Widgets/QTextEditEx.h"
#include "Widgets/VorlaneStyle.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QtWidgets>

#include <gtest/gtest.h>

namespace {

QString SkinFile(const QString& file)
{
    return UICommonMdl::CommonFun::GetSkinPath("Ambrel", file);
}

class Dialog : public QDlgSkin
{
public:
    Dialog()
    {
        // The size text carries spaces around its numbers on purpose: the drag test expects
        // exactly 320 by 200, so the parsing has to tolerate them.
        setWndMoveable(this, true);
        SetWinTitle("Capture Picture");
        InitSkinSetting("png", SkinFile("background.png"), " 320, 200 ", "");
    }

    void Drag(const QPoint& from, const QPoint& by)
    {
        QTest::mousePress(this, Qt::LeftButton, {}, from);
        // The move is built by hand so that it reports the left button as held, and its global
        // position is computed before the window can move. The widget's own handler thus sees one
        // jump of the full distance.
        QMouseEvent move(QEvent::MouseMove, from + by, mapToGlobal(from + by), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(this, &move);
        QTest::mouseRelease(this, Qt::LeftButton, {}, from);
    }
};

} // namespace

TEST(PictureButton, ShowsThePictureOfItsState)
{
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::yellow};
    QPixmap strip(103, 20);
    // Five frames of 20 pixels take 100 of the 103, and the 3 left over must not widen a frame:
    // 103 / 5 is 20. Each fill is 23 wide, its surplus is painted over by the next one, and the
    // last covers 80 to 102.
    for (int state = 0; state < 5; ++state)
        QPainter(&strip).fillRect(state * 20, 0, 23, 20, colors[state]);
    QTemporaryDir folder;
    const QString file = folder.filePath("strip.png");
    ASSERT_TRUE(strip.save(file));

    PixmapButtonEx button(file, "", nullptr);
    button.AdapterSizeToPicture();
    EXPECT_EQ(button.size(), QSize(20, 20));
    // Grabs anew on each call, so it reports the frame for the state of that moment.
    const auto shown = [&] { return button.grab().toImage().pixelColor(10, 10); };
    QSignalSpy clicks(&button, &QPushButton::clicked);
    EXPECT_EQ(shown(), colors[0]);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(shown(), colors[2]);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(shown(), colors[1]);
    EXPECT_EQ(clicks.size(), 1);

    // The highlight frame wins over hovering, and being disabled wins over the highlight, which is
    // still set when frame 3 is expected.
    button.SetHighLight(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(shown(), colors[4]);
    button.setEnabled(false);
    EXPECT_EQ(shown(), colors[3]);

    // Without a picture for the unchecked look the button refuses to leave the checked state;
    // loadUnchk lifts that.
    button.setChecked(false);
    EXPECT_TRUE(button.isChecked()) << "there is no unchecked look yet";
    button.loadUnchk(file);
    button.setChecked(false);
    EXPECT_FALSE(button.isChecked());
}

TEST(PictureButton, ShrinkingThenGrowingKeepsThePicture)
{
    QWidget window;
    auto* button = new PixmapButtonEx(SkinFile("button.png"), "", &window);
    button->resize(90, 40);
    window.show();
    const QImage before = button->grab().toImage();
    EXPECT_NE(before.pixel(45, 0), before.pixel(45, 1)) << "the border stays one pixel thick";
    // At 2 by 2 nearly all detail is gone. If the button scaled its last result instead of the
    // source picture, growing back would give a blur and the images would differ.
    button->resize(2, 2);
    button->resize(90, 40);
    EXPECT_EQ(button->grab().toImage(), before);
}

TEST(SkinnedDialog, DragsMaximisesAndRestores)
{
    ForEachSkin([] {
        Dialog dialog;
        auto* button = new PixmapButtonEx(SkinFile("button.png"), "Maximise", &dialog);
        button->setGeometry(210, 160, 100, 28);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDlgSkin::OnSwitchSize);
        dialog._Show(false, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Snapshot(dialog, "dialog");

        const QPoint start = dialog.pos();
        // Neither drag may move the window: the first covers just 5 pixels each way, the second
        // starts 2 pixels from the left edge. The later drag by (6, 20) moves it by the full
        // distance, with nothing lost to a threshold.
        dialog.Drag({50, 15}, {5, 5});
        dialog.Drag({2, 15}, {30, 30});
        EXPECT_EQ(dialog.pos(), start);
        dialog.Drag({50, 15}, {6, 20});
        const QRect normal(start + QPoint(6, 20), QSize(320, 200));
        EXPECT_EQ(dialog.geometry(), normal);

        QTest::mouseClick(button, Qt::LeftButton);
        // Maximising what is already maximised must not store the full-screen rectangle as the
        // normal one, or the second click would have nothing to restore.
        dialog._ShowMaximized(false);
        dialog.Drag({50, 15}, {30, 30});
        EXPECT_EQ(dialog.geometry(), dialog.screen()->availableGeometry());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.geometry(), normal);

        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
    });
}

TEST(ApplicationStyle, NarrowLabelsElideWithAToolTip)
{
    // The application takes ownership of the style and keeps it for whatever runs later in the
    // same process.
    QApplication::setStyle(new VORLANESTYLE::VorlaneStyle);
    ForEachSkin([] {
        QLabel label("The camera at the north gate");
        const auto tipAt = [&](int width) {
            label.setFixedSize(width, 20);
            // The tool tip is read after a forced paint, because the label is never shown.
            label.grab();
            return label.toolTip();
        };
        EXPECT_EQ(tipAt(50), label.text());
        EXPECT_EQ(tipAt(500), "");
        label.setProperty("bSkipTextFix", true);
        EXPECT_EQ(tipAt(50), "");
    });
}

TEST(FormWidgets, GroupNamesObeyTheRuleOfTheirKind)
{
    const std::tuple<Group_Type_e, QString, QString> cases[] = {
        {GroupType_Region, "Gate_1 (a/b)", "Gate_1 (ab)"},
        {GroupType_Group, QString(40, 'x'), QString(31, 'x')},
        {GroupType_Department, "a<b>:\"#\\", "ab#"},
        {GroupType_Organization, QString(40, 'x'), QString(20, 'x')},
        {Group_Type_e(9), "a#b", "ab"},
    };
    for (const auto& [type, typed, kept] : cases) {
        AddGroup dialog(nullptr, type);
        // Keys go in one at a time, so a refused character drops out and those after it still
        // arrive, as with "a/b" becoming "ab".
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), typed);
        EXPECT_EQ(dialog.GetName(), kept);
    }
}

TEST(FormWidgets, PlaceTheirChildren)
{
    ForEachSkin([] {
        AddGroup form(nullptr, GroupType_Region);
        Snapshot(form, "group");

        QWidget window;
        auto* edit = new Ambrel::QLineEditWithDirButton;
        edit->setFixedSize(200, 30);
        auto* operations = new CTableOperWidget;
        QWidget* items[] = {new QPushButton("Edit"), new QPushButton("Delete")};
        for (QWidget* item : items)
            operations->AddItem(item);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(new QSplitLine);
        layout->addWidget(operations);
        Snapshot(window, "form");
        // The button sits flush right, 200 - 25 = 175, and is centred with rounding down: (30 -
        // 25) / 2 = 2.
        EXPECT_EQ(edit->findChild<QToolButton*>()->geometry(), QRect(175, 2, 25, 25));
        EXPECT_EQ(operations->layout()->indexOf(items[0]), 1);
        EXPECT_EQ(operations->layout()->indexOf(items[1]), 2);
    });
}

TEST(FormWidgets, RemarkReturnsToItsStartOnlyForAnotherWidgetOfItsWindow)
{
    QWidget window;
    QWidget other;
    auto* remark = new QTextEditEx(&window);
    auto* line = new QLineEdit(&window);
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&window);
    remark->setFocus();
    QTest::keyClicks(remark, "seen");
    // Losing the focus to another window leaves the cursor after the four typed letters; only a
    // move to the line edit of the same window sends it back to 0.
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(remark->textCursor().position(), 4);
    QApplication::setActiveWindow(&window);
    line->setFocus();
    EXPECT_EQ(remark->textCursor().position(), 0);
}
