/*
 * Exercises choosing, editing and saving split layouts through the dialog, the preset panel, the
 * selector and their buttons, using real widgets and simulated input. The dialog tests share the
 * one table behind g_ModuleManager.pSplitInfo, so they prepare it before building the dialog on
 * it. Edits stay inside the dialog until OK, which updates the table and the XML file and reports
 * the selection. Custom entries are reported as 100 plus their index in the table, while normal
 * presets go by their window count. Children are looked up by object name, so those names are part
 * of what the tests rely on.
 */
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "SplitLayout/CustomSplit.h"
#include "SplitLayout/QCustomSplitDlg.h"
#include "SplitLayout/QEditSplitControl.h"
#include "SplitLayout/QSplitControl.h"
#include "SplitLayout/QThumbSplitButton.h"
#include "System/qsystem.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOComponent/SplitToolBar.h"
#include "Widgets/PixmapButtonEx.h"
#include "host/layouts/SplitTable.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <type_traits>

namespace {

// The file name is appended without a separator, so the configuration path has to end in one
// already.
QString SplitFile()
{
    return QGetUserConfDirPath() + "WndSplit.xml";
}

class SplitChoice : public HostFixture
{
protected:
    // Returns a reference, so a change made here is what a dialog built on &Table() sees.
    WndSplitInfo& Table() const { return *g_ModuleManager.pSplitInfo; }

    // Looks a descendant up by type and object name. A function that returns a value cannot use
    // ASSERT_TRUE, so a missing child is reported by name and the null pointer goes back to the
    // caller.
    template <typename T>
    static T* Child(const QWidget& parent, const char* name)
    {
        T* child = parent.findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }

    // Asks the editor rather than the table, so it shows pending edits that OK has not stored yet.
    static tagSplitInfo Edited(const QCustomSplitDlg& dialog)
    {
        tagSplitInfo layout;
        Child<QEditSplitControl>(dialog, "pEditSplitCtrl")->GetSplitInfo(&layout);
        return layout;
    }

    // The point is in the widget's own coordinates. The default suits the wide entries of the
    // dialog; the other buttons are clicked at {5, 5}.
    static void Click(QWidget* widget, QPoint at = {100, 10}) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }
};

TEST_F(SplitChoice, OkSavesEveryEditedLayoutAndReportsTheSelection)
{
    // A count of 3 covers indexes 0 to 2, so the 25-window entry at index 8 lies past the stored
    // ones.
    Table().customCount = 3;
    QCustomSplitDlg dialog(&Table());
    dialog.show();
    QSignalSpy custom(&dialog, &QCustomSplitDlg::sgnOnCustomSplit);
    QSignalSpy ok(&dialog, &QCustomSplitDlg::sgnOnOK);

    Click(Child<QThumbSplitButton>(dialog, "btnSplit_25"));
    QSpinBox* rows = Child<QSpinBox>(dialog, "spinRow");
    EXPECT_EQ(rows->value(), 1) << "an entry beyond the stored ones";
    // Seven rows of the single column give 7 windows.
    rows->setValue(7);
    EXPECT_EQ(Edited(dialog).count, 7);
    Click(Child<QPushButton>(dialog, "btnOK"), {5, 5});

    ASSERT_EQ(custom.size(), 1);
    // 108 is 100 plus index 8. Storing that entry needs a count of at least 8 + 1 = 9, which the
    // table check below expects.
    EXPECT_EQ(custom[0][0].toInt(), 108);
    ASSERT_EQ(ok.size(), 1);
    EXPECT_EQ(Table().customCount, 9) << "raised to cover the edited entry";
    // A fresh table is filled from the file, so these checks cannot pass on what is merely in
    // memory.
    WndSplitInfo stored;
    ASSERT_TRUE(stored.Load(QFile::encodeName(SplitFile()).constData()));
    EXPECT_EQ(stored.customCount, 9);
    EXPECT_EQ(stored.custom[8].row, 7);
    EXPECT_EQ(stored.custom[8].count, 7);
}

TEST_F(SplitChoice, CellsMergedWithTheMouseAreStillMergedAfterARestart)
{
    QCustomSplitDlg dialog(&Table());
    dialog.show();
    // The mouse events below go to the native window handle, which must be on screen to receive
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QEditSplitControl* editor = Child<QEditSplitControl>(dialog, "pEditSplitCtrl");
    // Events sent to the window need window coordinates, so the editor's point is mapped to the
    // dialog first.
    const QPoint belowMiddleLine = editor->mapTo(&dialog, QPoint(60, 156));
    // The move comes before the click because pointing picks the line and the press then acts on
    // it.
    QTest::mouseMove(dialog.windowHandle(), belowMiddleLine);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, belowMiddleLine);
    EXPECT_EQ(Edited(dialog).count, 3);
    Click(Child<QPushButton>(dialog, "btnOK"), {5, 5});

    // Reading the table from the file again stands for the restart. Entry 1 is the 4-window layout
    // that the dialog opens on.
    const tagSplitInfo restarted = host::LoadSplitTable(SplitFile())->custom[1];
    EXPECT_EQ(restarted.count, 3);
    // In a grid of two columns the lower left cell is slot 1 * 2 + 0 = 2. After the merge it
    // refers to slot 0, whose window now reaches down to row 2.
    EXPECT_EQ(restarted.wnd[2].combine, 0);
    EXPECT_EQ(restarted.wnd[0].y2, 2);
}

TEST_F(SplitChoice, EditsSurviveSwitchingEntriesAndCancelDiscardsThem)
{
    // Must be a copy: a reference would compare the entry with itself at the end.
    const tagSplitInfo before = Table().custom[1];
    {
        // The inner block destroys the dialog before the final checks, so a late write from its
        // destructor would be noticed as well.
        QCustomSplitDlg dialog(&Table());
        dialog.show();
        Child<QSpinBox>(dialog, "spinCol")->setValue(4);
        // Switching to another entry and back has to bring up the 4 columns just set, both in the
        // editor and in the spin box.
        Click(Child<QThumbSplitButton>(dialog, "btnSplit_9"));
        EXPECT_EQ(Edited(dialog).count, 9);
        Click(Child<QThumbSplitButton>(dialog, "btnSplit_4"));
        EXPECT_EQ(Edited(dialog).col, 4);
        EXPECT_EQ(Child<QSpinBox>(dialog, "spinCol")->value(), 4);
        Click(Child<QPushButton>(dialog, "btnCancel"), {5, 5});
    }
    EXPECT_TRUE(SplitLayout::IsSame(Table().custom[1], before));
    EXPECT_FALSE(QFile::exists(SplitFile()));
}

TEST_F(SplitChoice, AnEntryWithoutALayoutIsEditedFromOneCell)
{
    Table().customCount = 11;
    // Index 11 lies just past a count of 11, and the entry has zero rows and columns. The dialog
    // must start from a 1 by 1 grid instead, which three columns then turn into 3 windows.
    Table().custom[11] = tagSplitInfo::Zeroed();
    QCustomSplitDlg dialog(&Table());
    dialog.show();
    dialog.OnSplit_64();
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinRow")->value(), 1);
    EXPECT_EQ(Edited(dialog).count, 1);

    Child<QSpinBox>(dialog, "spinCol")->setValue(3);
    const tagSplitInfo edited = Edited(dialog);
    EXPECT_EQ(edited.row, 1);
    EXPECT_EQ(edited.col, 3);
    EXPECT_EQ(edited.count, 3);
}

TEST_F(SplitChoice, AFailedSaveIsLoggedAndToldWhileTheLayoutStillApplies)
{
    // A directory at this path cannot be opened as a file for writing, which makes the save fail.
    QDir().mkpath(SplitFile()); // a folder where the file belongs
    LogCapture log;
    // Has to exist before OnOK runs, so that it can answer the message box the failed save brings
    // up.
    MessageBoxAnswerer answerer;
    QCustomSplitDlg dialog(&Table());
    dialog.show();
    QSignalSpy custom(&dialog, &QCustomSplitDlg::sgnOnCustomSplit);
    Child<QSpinBox>(dialog, "spinRow")->setValue(3);
    dialog.OnOK();

    EXPECT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(log.Count("Cannot save the custom layouts"), 1);
    // The failure does not hold back the choice: the signal still goes out once and the table in
    // memory takes the new row count.
    EXPECT_EQ(custom.size(), 1);
    EXPECT_EQ(Table().custom[1].row, 3);
}

TEST_F(SplitChoice, DisabledEntriesAndOutOfRangeLimitsChangeNothing)
{
    QCustomSplitDlg dialog(&Table());
    dialog.show();
    // A pair with one bad value is refused as a whole. With (4, 9) the 4 would be valid, yet the
    // row maximum stays at 8; the pair (4, 4) is then accepted.
    dialog.SetMaxRowAndCol(0, 4);
    dialog.SetMaxRowAndCol(4, 9);
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinRow")->maximum(), 8);
    dialog.SetMaxRowAndCol(4, 4);
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinCol")->maximum(), 4);

    // 104 is the entry behind btnSplit_9. 99 lies below the first custom number and must be
    // ignored.
    dialog.EnableSplitButton(104, false);
    dialog.EnableSplitButton(99, false);
    Click(Child<QThumbSplitButton>(dialog, "btnSplit_9"));
    // Still the 4 windows of the entry selected at the start, as the click on the disabled one did
    // not switch.
    EXPECT_EQ(Edited(dialog).count, 4);
    dialog.EnableSplitButton(104, true);
    dialog.EnableSplitButton(104, true);
    QSignalSpy clicks(Child<QThumbSplitButton>(dialog, "btnSplit_9"), &QThumbSplitButton::sgnClicked);
    // Clicks the miniature inside the button, which the button has to pass on as its own click.
    // Enabling twice must not connect that relay twice, or one click would count as two.
    Click(Child<QEditSplitControl>(*Child<QThumbSplitButton>(dialog, "btnSplit_9"), ""), {5, 5});
    EXPECT_EQ(clicks.size(), 1) << "one relay after enabling twice";
    EXPECT_EQ(Edited(dialog).count, 9);
}

TEST(SplitButtons, BothKindsKeepTheirStatesAlikeAndDifferOnlyInColours)
{
    // The initialisers further down are positional, so the order of these fields matters: two
    // colours for the bar, then three for the miniature.
    struct Look
    {
        QColor barHighlighted;
        QColor bar;
        QColor highlighted;
        QColor normal;
        QColor disabled;
    };
    // Drives one button through its states: what its bar and its miniature show, and whether a click counts.
    const auto check = [](auto& button, QSize size, QPoint barPoint, const Look& look) {
        button.resize(size);
        button.show();
        // The button's type depends on the lambda's parameter, so the template keyword is needed
        // before findChild.
        auto* miniature = button.template findChild<QEditSplitControl*>();
        ASSERT_TRUE(miniature);
        const QPoint inside = miniature->geometry().center();
        // decltype(button) is a reference type here, and a member can be named only after the
        // reference is removed.
        QSignalSpy clicks(&button, &std::remove_reference_t<decltype(button)>::sgnClicked);
        // Takes the picture first, then clicks once on the miniature and once on the bar. The spy
        // is never cleared, so the expected total rises by 2 for an enabled button and stays put
        // for a disabled one: 2, 2, 4, 6.
        const auto expect = [&](const QColor& bar, const QColor& shown, int clicksAfter, const char* state) {
            const QImage picture = button.grab().toImage();
            EXPECT_EQ(picture.pixelColor(barPoint), bar) << state;
            EXPECT_EQ(picture.pixelColor(inside), shown) << state;
            QTest::mouseClick(miniature, Qt::LeftButton, {}, {3, 3});
            QTest::mouseClick(&button, Qt::LeftButton, {}, barPoint);
            EXPECT_EQ(clicks.size(), clicksAfter) << state;
        };

        button.SetHighLight(true);
        expect(look.barHighlighted, look.highlighted, 2, "highlighted");
        button.SetEnable(false);
        button.SetHighLight(false); // ignored while disabled
        expect(look.barHighlighted, look.disabled, 2, "disabled");
        button.SetEnable(true);
        // Highlighted again without a new call, because the request to clear it came while the
        // button was disabled.
        expect(look.barHighlighted, look.highlighted, 4, "enabled again");
        button.SetHighLight(false);
        expect(look.bar, look.normal, 6, "normal");
    };

    {
        SCOPED_TRACE("panel button");
        CustomSplitButton button;
        check(button, {60, 34}, {50, 30},
              {{34, 121, 195}, {219, 222, 226}, {24, 139, 214}, {36, 47, 67}, {189, 189, 189}});
    }
    {
        SCOPED_TRACE("dialog entry");
        QThumbSplitButton button;
        check(button, {130, 34}, {5, 31},
              {{34, 121, 195}, {34, 36, 41}, {222, 226, 229}, {123, 136, 160}, {189, 189, 189}});
    }
}

TEST_F(SplitChoice, ThePanelKeepsOneSelectionOverBothRows)
{
    CustomSplit panel;
    panel.show();
    // -1 means that no custom entry is selected; the normal 4-window preset holds the highlight at
    // the start.
    EXPECT_EQ(panel.GetSelectIndex(), -1);
    EXPECT_TRUE(Child<CustomSplitButton>(panel, "btnSplit_4")->IsHighLight());
    QSignalSpy normal(&panel, &CustomSplit::SignalNormalSplit);
    QSignalSpy custom(&panel, &CustomSplit::SignalCustomSplit);

    // The two rows differ by name: btnCustomSplit_16 reports the custom number 106, whereas
    // btnSplit_25 below reports its window count, 25. Choosing in one row clears the selection of
    // the other.
    Click(Child<CustomSplitButton>(panel, "btnCustomSplit_16"), {5, 5});
    ASSERT_EQ(custom.size(), 1);
    EXPECT_EQ(custom[0][0].toInt(), 106);
    EXPECT_EQ(panel.GetSelectIndex(), 106);
    EXPECT_FALSE(Child<CustomSplitButton>(panel, "btnSplit_4")->IsHighLight());

    Click(Child<CustomSplitButton>(panel, "btnSplit_25"), {5, 5});
    ASSERT_EQ(normal.size(), 1);
    EXPECT_EQ(normal[0][0].toInt(), 25);
    EXPECT_EQ(panel.GetSelectIndex(), -1);

    panel.SetSelectIndex(110);
    EXPECT_EQ(panel.GetSelectIndex(), -1);

    panel.EnableSplitButton(106, false);
    Click(Child<CustomSplitButton>(panel, "btnCustomSplit_16"), {5, 5});
    EXPECT_EQ(custom.size(), 1) << "disabled";
    // Confirming an entry enables it again. Doing so twice must leave a single relay, so the next
    // click raises the total from 1 to 2.
    panel.OnOKSplit(106);
    panel.OnOKSplit(106);
    Click(Child<CustomSplitButton>(panel, "btnCustomSplit_16"), {5, 5});
    EXPECT_EQ(custom.size(), 2) << "one relay after two confirmations";
    // Index 1 stands for the 4-window preset, and an index that fits no preset, such as 42, falls
    // back to 4 as well.
    EXPECT_EQ(panel.GetLikeSplitNum(1), 4);
    EXPECT_EQ(panel.GetLikeSplitNum(42), 4);
}

TEST_F(SplitChoice, CustomEntriesBeyondTheStoredOnesShowNothingAndApplyNothing)
{
    Table().customCount = 2;
    QSplitControl selector;
    QSignalSpy changes(&selector, &QSplitControl::SignalChangeSplit);
    CustomSplit* panel = selector.Panel();
    panel->show();

    // Each check compares two pixels of the same picture, so it does not depend on the colours of
    // the current skin.
    const QImage stored = Child<CustomSplitButton>(*panel, "btnSplit_64")->grab().toImage();
    const QImage beyond = Child<CustomSplitButton>(*panel, "btnCustomSplit_64")->grab().toImage();
    EXPECT_NE(stored.pixelColor(15, 12), stored.pixelColor(2, 2)) << "an inner line of the 64-window miniature";
    EXPECT_EQ(beyond.pixelColor(15, 12), beyond.pixelColor(2, 2)) << "a blank miniature";

    // Neither a click on entry 111 nor a direct call with 110 may emit a layout, as a count of 2
    // covers just 100 and 101.
    Click(Child<CustomSplitButton>(*panel, "btnCustomSplit_64"), {5, 5});
    selector.OnCustomSplit(110);
    EXPECT_TRUE(changes.isEmpty());

    Click(Child<CustomSplitButton>(*panel, "btnCustomSplit_4"), {5, 5});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(SplitLayout::IsSame(changes[0][0].value<tagSplitInfo>(), Table().custom[1]));
    // 49 is not a normal preset and emits nothing, which is why the call with 9 brings the total
    // to exactly 2.
    selector.OnNormalSplit(49);
    QObject receiver;
    int queuedCount = 0;
    // A queued connection stores the argument until the event loop runs, which works only if Qt
    // knows the layout as a metatype. The wait below lets that loop run.
    QObject::connect(
        &selector, &QSplitControl::SignalChangeSplit, &receiver,
        [&](const SplitInfo_t& layout) { queuedCount = layout.count; }, Qt::QueuedConnection);
    selector.OnNormalSplit(9);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1][0].value<tagSplitInfo>().count, 9);
    EXPECT_TRUE(WaitUntil([&] { return queuedCount == 9; })) << "delivered through a queued connection";
}

TEST_F(SplitChoice, FavouritesReachTheToolBarAndTheSettings)
{
    const auto shown = [](const QSplitControl& selector) {
        return selector.findChild<ULVOComponent::SplitToolBar*>()->ShownSplits();
    };
    tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    // Building the selector replaces this set as a whole with 1, 4 and 5, shown as 4, 9 and 16
    // windows, and writes the replacement back to the settings.
    settings.SetFavouriteSplits({2, 7, 11});
    {
        QSplitControl selector;
        EXPECT_EQ(shown(selector), (QList<int>{4, 9, 16}));
        EXPECT_EQ(settings.GetFavouriteSplits(), (tagSystemSetting::FavouriteSplits{1, 4, 5}));

        QSignalSpy changes(&selector, &QSplitControl::SignalChangeSplit);
        selector.findChild<QToolButton*>("btnFavouriteSplit_2")->click();
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes[0][0].value<tagSplitInfo>().count, 9);

        // The new favourite goes to the front and the last one drops out: 4, 9, 16 becomes 25, 4,
        // 9.
        selector.OnLikeSplit(6, 25);
        EXPECT_EQ(shown(selector), (QList<int>{25, 4, 9}));
    }
    EXPECT_EQ(settings.GetFavouriteSplits(), (tagSystemSetting::FavouriteSplits{6, 1, 4}));
    // Reads the file through its own reader to show that the favourites reached the disk and not
    // just the shared settings object.
    UICommonMdl::CIniFile file(QGetUserConfDirPath() + "SystemConfig.ini");
    EXPECT_EQ(file.ReadValue("ACSConfig", "LikeSplite1").toInt(), 6);
    // The second argument selects the numbering: 49 windows have no index under 1, while 36
    // windows have index 9 under 2.
    EXPECT_EQ(QSplitControl::TransferNumToDataIndex(49, 1), -1);
    EXPECT_EQ(QSplitControl::TransferNumToDataIndex(36, 2), 9);
    EXPECT_EQ(QSplitControl::TransferIndexToSplitNum(9), 4);
}

} // namespace

namespace {

TEST_F(SplitChoice, TheDialogAndThePanelDrawInEverySkin)
{
    ForEachSkin([&] {
        // Built anew for each skin, so that the widgets pick up the skin in force.
        QCustomSplitDlg dialog(&Table());
        dialog.show();
        const QImage shot = Snapshot(dialog, "custom-layout");
        const QWidget* selected = Child<QThumbSplitButton>(dialog, "btnSplit_4");
        EXPECT_EQ(shot.pixelColor(selected->mapTo(&dialog, QPoint(100, 2))), QColor(34, 121, 195));

        QSplitControl selector;
        CustomSplit* panel = selector.Panel();
        panel->show();
        const QImage picture = Snapshot(*panel, "layout-panel");
        // The panel takes the ground of the skin's pop-ups, with readable captions on it.
        const bool light = QApplication::palette().color(QPalette::Window).lightness() > 128;
        // Compares the side of mid-lightness rather than exact colours, which leaves each skin
        // free to choose its own shade.
        EXPECT_EQ(panel->palette().color(QPalette::Window).lightness() > 128, light);
        int favourites = 0;
        for (const PixmapButtonEx* mark : panel->findChildren<PixmapButtonEx*>())
            favourites += mark->isVisibleTo(panel) && mark->objectName().isEmpty();
        EXPECT_EQ(favourites, 3);
        // Direct children only, since their geometry is in the panel's coordinates and can be
        // compared with its rectangle.
        for (const QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(panel->rect().contains(child->geometry())) << "cut off: " << qPrintable(child->objectName());

        // The selected 4-window preset is a favourite too: its gold mark must not vanish in the highlight.
        const QWidget* four = Child<CustomSplitButton>(*panel, "btnSplit_4");
        // The square starts 12 pixels before the button's right edge and is 14 wide, so it reaches
        // 2 pixels past the button.
        const QRect mark(four->mapTo(panel, QPoint(four->width() - 12, 0)), QSize(14, 14));
        int gold = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x) {
                // The picture can have more pixels than the panel has units on a scaled screen. If
                // it is twice as wide, x = 40 reads column 80.
                const QColor colour =
                    picture.pixelColor(x * picture.width() / panel->width(), y * picture.height() / panel->height());
                // The highlight colour (34, 121, 195) fails both conditions, so it is never
                // counted as gold.
                gold += colour.red() > 150 && colour.blue() < 120;
            }
        EXPECT_GT(gold, 10);
    });
}

} // namespace

namespace {

TEST_F(SplitChoice, ADisabledEntryKeepsItsHighlightForLater)
{
    QThumbSplitButton entry;
    entry.resize(165, 34);
    // grab() renders the entry although it is never shown.
    const auto bar = [&entry] { return entry.grab().toImage().pixelColor(100, 2); };
    entry.SetHighLight(true);
    entry.SetEnable(false);
    entry.SetHighLight(false);
    EXPECT_EQ(bar(), QColor(34, 121, 195));
    QSignalSpy clicks(&entry, &QThumbSplitButton::sgnClicked);
    Click(&entry);
    EXPECT_TRUE(clicks.isEmpty());

    entry.SetEnable(true);
    EXPECT_EQ(bar(), QColor(34, 121, 195));
    entry.SetSplitCount(16);
    EXPECT_EQ(entry.findChild<QLabel*>()->text(), "16");
}

TEST_F(SplitChoice, ThePopupStaysOnTheScreen)
{
    QWidget window;
    // The virtual geometry spans all screens, so its edges are the outer ones.
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // The right edge falls on the last screen column: right - 300 + 301 - 1. Only about 60 pixels
    // remain below the window, which forces the popup to open above it.
    window.setGeometry(screen.right() - 300, screen.bottom() - 100, 301, 40);
    // Owned by the window, which deletes it at the end of the test.
    QSplitControl* selector = new QSplitControl(&window);
    selector->setGeometry(0, 0, 301, 40);
    window.show();
    selector->OnShowPopup();
    const QRect popup = selector->Panel()->frameGeometry();
    EXPECT_TRUE(selector->Panel()->isVisible());
    EXPECT_LE(popup.right(), screen.right());
    EXPECT_GT(popup.right(), screen.right() - 10) << "moved no further than it had to";
    EXPECT_LT(popup.bottom(), selector->mapToGlobal(QPoint()).y()) << "above the selector";
}

} // namespace

namespace {

TEST_F(SplitChoice, HoveringAPresetOffersItsMarkAndTheSelectionComesBack)
{
    CustomSplit panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* six = Child<CustomSplitButton>(panel, "btnSplit_6");
    auto* four = Child<CustomSplitButton>(panel, "btnSplit_4");
    const auto visibleMarks = [six] {
        int shown = 0;
        for (const PixmapButtonEx* mark : six->findChildren<PixmapButtonEx*>())
            shown += mark->isVisible();
        return shown;
    };
    EXPECT_EQ(visibleMarks(), 0);

    const QPoint inside(5, 12);
    // The event is sent by hand, with its position in button, window and screen coordinates, so
    // the test does not depend on where the real pointer is.
    QEnterEvent enter(inside, six->mapTo(&panel, inside), six->mapToGlobal(inside));
    QApplication::sendEvent(six, &enter);
    EXPECT_TRUE(six->IsHighLight());
    // Hovering borrows the highlight from the selected preset, although the selection itself has
    // not changed.
    EXPECT_FALSE(four->IsHighLight());
    EXPECT_EQ(visibleMarks(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(six, &leave);
    EXPECT_FALSE(four->IsHighLight()) << "until the leave timer ticks";
    // The selected preset gets its highlight back from a timer, so the event loop has to run
    // before the checks that follow.
    ASSERT_TRUE(WaitUntil([&] { return four->IsHighLight(); }));
    EXPECT_FALSE(six->IsHighLight());
    EXPECT_EQ(visibleMarks(), 0);
}

} // namespace
