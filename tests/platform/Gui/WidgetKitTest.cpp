/*
 * Tests the shared look and the common widgets: skin pictures and style sheets, message boxes,
 * notices and the navigation bar. Many cases run inside ForEachSkin and take a snapshot, so that
 * layout and colours are checked in more than one skin. Message boxes block their caller, so
 * answers come from a helper or from a timer queued before the call. Recorders and signal spies
 * gather what the widgets report, and the tests compare it at the end.
 */
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/NavigationBarCtrl.h"
#include "UICommonMdl/Skin.h"
#include "UICommonMdl/Widgets.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "support/Files.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QtWidgets>

#include <gtest/gtest.h>

#include <thread>

using namespace UICommonMdl;
using namespace VeskGUI;

TEST(Skin, BothFormsOfAPathGiveOneDecodedPicture)
{
    ForEachSkin([] {
        const QPixmap picture = Skin::Picture("button.png");
        ASSERT_FALSE(picture.isNull());
        // Equal cache keys mean that both calls share one pixmap, whereas the line below decodes
        // the file anew and can compare only the pixels.
        EXPECT_EQ(Skin::PictureAt(Skin::ResourcePath("button.png")).cacheKey(), picture.cacheKey());
        EXPECT_EQ(QPixmap(Skin::ResourcePath("button.png")).toImage(), picture.toImage());
        EXPECT_EQ(Skin::Color("window").lightness() > 128, Skin::IsLight());
    });
}

TEST(Skin, MissingPictureIsReportedAndMissingSheetChangesNothing)
{
    EXPECT_TRUE(Skin::Picture("absent.png").isNull());
    EXPECT_TRUE(Skin::PictureAt(TempPath("not-of-the-skin.png")).isNull());
    // Both lookups give a null picture, but just the one asked for by skin name is reported; the
    // path outside the skin is not.
    EXPECT_EQ(Skin::TakeMissingPictures(), QStringList{CommonFun::GetSkinPath("Ambrel", "absent.png")});

    QWidget widget;
    CommonFun::SetStyleSheet(&widget, "", "CPopLogo.qss", "Ambrel");
    // There is no sheet for this name, so the one set by the line before must stay.
    CommonFun::SetStyleSheet(&widget, "", "", "Absent");
    EXPECT_TRUE(widget.styleSheet().contains("wgtLogo"));
}

TEST(Skin, StylesPlainWidgets)
{
    ForEachSkin([] {
        VeskCustomDialog dialog(VeskCustomDialog::Ok | VeskCustomDialog::Cancel);
        dialog.SetTitle("Widget kit");
        auto* grid = new QGridLayout(dialog.GetCentralWidget());
        auto* combo = new VeskComboBox;
        combo->addItem("Main stream");
        auto* check = new VeskCheckBox("Sound");
        check->setChecked(true);
        auto* slider = new VeskSlider;
        slider->setFixedHeight(50);
        slider->SetUponShowType();
        slider->setValue(40);
        auto* progress = new VeskProgressBar;
        progress->setValue(60);
        auto* tree = new QTreeWidget;
        tree->setHeaderLabels({"Name", "State"});
        // The inner item is the parent: it becomes the top-level \"Site\" row, and \"Gate\" hangs
        // below it.
        new QTreeWidgetItem(new QTreeWidgetItem(tree, {"Site"}), {"Gate", "Online"});
        tree->expandAll();
        tree->setCurrentItem(tree->topLevelItem(0));
        const QList<QWidget*> widgets{new VeskImpPushButton("Save"),
                                      new VeskPushButton("Go to"),
                                      new VeskSubPushButton("Back"),
                                      new VeskLineEdit("Gate"),
                                      new VeskSearchEdit,
                                      combo,
                                      new VeskSpinBox,
                                      new VeskDateCalendar,
                                      check,
                                      new QRadioButton("Local"),
                                      slider,
                                      progress,
                                      tree,
                                      new QTextEdit("Remark")};
        // Three columns are filled row by row, so the 14 widgets take five rows; the tree, at
        // index 12, starts the last one.
        for (int i = 0; i < widgets.size(); ++i)
            grid->addWidget(widgets[i], i / 3, i % 3);
        dialog.show();

        const QImage picture = Snapshot(dialog, "kit");
        EXPECT_EQ(picture.pixelColor(dialog.width() / 2, 4), Skin::Color("header"));
        // The point lies near the left edge of the first button, away from its text, and is mapped
        // because the snapshot uses the dialog's coordinates.
        EXPECT_EQ(picture.pixelColor(widgets[0]->mapTo(&dialog, QPoint(4, 8))), Skin::Color("accent"));
    });
}

TEST(MessageBox, ReturnsThePressedButtonAndCountsClosingAsRefusal)
{
    const auto question = VeskMessageBox::Ok | VeskMessageBox::Other;
    MessageBoxAnswerer user(VeskMessageBox::Ok);
    // The plain number pins the value that callers receive, not just the name of the constant.
    EXPECT_EQ(VeskMessageBox::ShowInformation(nullptr, "Prompt", "Delete?", question), 0x400);
    // With NoButton the helper stands for a user who closes the box without choosing; the call
    // must still return a definite answer.
    user.answer = VeskMessageBox::NoButton;
    EXPECT_EQ(VeskMessageBox::ShowInformation(nullptr, "Prompt", "Really?", question), 0x2000);
    EXPECT_EQ(user.texts, (QStringList{"Delete?", "Really?"}));
}

TEST(MessageBox, SurvivesTheDeathOfItsParent)
{
    ForEachSkin([] {
        auto* parent = new QWidget;
        // Queued before ShowInformation blocks, this runs inside the box's event loop. The box is
        // a child of the parent, so the delete destroys it while its call is still waiting, and
        // the call must then return No without touching it.
        QTimer::singleShot(0, qApp, [parent] {
            Snapshot(*parent->findChild<VeskMessageBox*>(), "message");
            delete parent;
        });
        EXPECT_EQ(VeskMessageBox::ShowInformation(parent, "Prompt", "Are you sure to close all video windows?",
                                                  VeskMessageBox::Yes | VeskMessageBox::No),
                  VeskMessageBox::No);
    });
}

TEST(MessageBox, TakesTheSizeItsCallerSetsAndOtherwiseFitsItsTextWhole)
{
    // The box may hold other labels, so the message is found by its text; null means that no label
    // shows it in full.
    const auto textOf = [](VeskMessageBox& box) {
        QLabel* text = nullptr;
        for (QLabel* label : box.GetCentralWidget()->findChildren<QLabel*>())
            if (label->text() == box.GetText())
                text = label;
        return text;
    };
    // A wrapped label needs more height as it gets narrower, so its height is compared with what
    // its present width requires.
    const auto whole = [](const QLabel* text) { return text->height() >= text->heightForWidth(text->width()); };
    const QString texts[] = {"Are you sure to open the door?", "Delete?",
                             "The record folder D:/Records/Gate/2024-05-01 cannot be written. Free some space on its "
                             "disk or choose another folder in the settings, then try again."};
    ForEachSkin([&] {
        for (int i = 0; i < 3; ++i) {
            const QString& words = texts[i];
            SCOPED_TRACE(qPrintable(words));
            VeskMessageBox asked("Prompt", words, VeskMessageBox::Ok | VeskMessageBox::Other);
            // The size is set before show, which must not replace it, however long the text is.
            // Whether the text fits is not asked here.
            asked.resize(300, 164);
            asked.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(asked.size(), QSize(300, 164));

            VeskMessageBox plain("Prompt", words, VeskMessageBox::Ok);
            plain.show();
            QCoreApplication::processEvents();
            QLabel* text = textOf(plain);
            ASSERT_NE(text, nullptr);
            // Left to itself a box keeps the width that messages have always had.
            EXPECT_GE(text->width(), 300);
            EXPECT_TRUE(whole(text)) << text->height() << " < " << text->heightForWidth(text->width());
            Snapshot(plain, QString("message-plain%1").arg(i));
        }
        // For the short question the caller's size also has to leave room for the whole text.
        VeskMessageBox door("Prompt", texts[0], VeskMessageBox::Ok | VeskMessageBox::Other);
        door.resize(300, 164);
        door.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(whole(textOf(door)));
        Snapshot(door, "message-300x164");
    });
}

TEST(Notifier, ShowsNoticesFromAnyThreadAndLimitsTheirNumber)
{
    Skin::Apply("Dark");
    // The recorder exists before the thread starts, so that the first notices are not missed.
    const NoticeRecorder notices;
    std::thread([] {
        for (int i = 0; i < 8; ++i)
            VeskSingleton<VeskMessageNotify>::Instance()->AddRecordNotification("Saved", QString("/records/%1").arg(i));
    }).join();
    // The join only ends the calls; the notices may appear later on the GUI thread, hence the
    // wait.
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.size() == 8; }));
    EXPECT_EQ(notices.texts.last(), "/records/7");
    // All 8 notices were shown, yet at most 5 top-level widgets may remain, so older ones have to
    // give way.
    EXPECT_LE(QApplication::topLevelWidgets().size(), 5);
}

TEST(NavigationBar, OnlyClicksEmitAndSubItemsFold)
{
    ForEachSkin([] {
        CNavigationBarCtrl bar;
        bar.setFixedSize(60, 260);
        bar.AddItem(0, Skin::Picture("wizard.png", "VeskGUI"), "Live", true);
        bar.AddItem(1, Skin::Picture("wizard.png", "VeskGUI"), "Configuration", false);
        bar.AddSubItem(1, 7, {}, "Users");
        // Only items 0 and 1 exist, so a sub-item for 2 has no parent and is refused with -1.
        EXPECT_EQ(bar.AddSubItem(2, 0, {}, "Orphan"), -1);
        bar.show();
        // The signal has two overloads, one for items and one for sub-items, and qOverload picks
        // which one a spy listens to.
        QSignalSpy items(&bar, qOverload<int>(&CNavigationBarCtrl::SignalClickedItem));
        QSignalSpy subItems(&bar, qOverload<int, int>(&CNavigationBarCtrl::SignalClickedItem));
        auto* subItem = bar.findChild<QToolButton*>("NavigationSubItem");

        bar.SetCurrentIndex(0);
        // Item 1 is not current yet, so its sub-item stays folded until the click below opens it.
        EXPECT_FALSE(subItem->isVisible());
        QTest::mouseClick(bar.findChildren<QToolButton*>("NavigationItem").last(), Qt::LeftButton);
        EXPECT_TRUE(subItem->isVisible());
        QTest::mouseClick(subItem, Qt::LeftButton);
        // The list holds just the click on item 1: neither SetCurrentIndex(0) nor the click on the
        // sub-item adds to it. The sub-item reports its parent and its own id, 1 and 7, through
        // the other overload.
        EXPECT_EQ(items, (QList<QVariantList>{{1}}));
        EXPECT_EQ(subItems, (QList<QVariantList>{{1, 7}}));
        Snapshot(bar, "navigation");
    });
}
