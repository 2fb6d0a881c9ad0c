/*
 * Drives the playback toolbar and the record type combo through real Qt events, then checks the
 * signals, stored settings, window geometry and pixels that come out. The toolbar tests each build
 * their own bar, because the bar takes its favourite splits from the shared QSystem settings and a
 * test may change those first. The combo tests work on one fixture member and go through its
 * popup: open it, tick rows, read the mask and the signal, close it, read the summary text. Popups
 * and tooltips appear and vanish with a delay, so the helpers poll with WaitUntil where a state is
 * not reached at once.
 */
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Playback/PlayCtrlToolBar.h"
#include "Playback/QStreamComboBox.h"
#include "SplitLayout/CustomSplit.h"
#include "System/qsystem.h"
#include "UICommonMdl/IniFile.h"
#include "ULVOComponent/SplitToolBar.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// Finds a child by object name and type. The check is EXPECT because a gtest ASSERT cannot be used
// in a function that returns a value, so a missing child is logged by its name and null goes back
// to the caller.
template <typename T>
T* Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(name);
    EXPECT_TRUE(child) << name;
    return child;
}

// Sends press and release straight to the widget, at its centre in the widget's own coordinates.
// Qt drops mouse input for a disabled widget, which the stop button check relies on.
void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

class PlayToolBar : public HostFixture
{
protected:
    // Hands out a reference to the live settings object, so a change made by a test is what a bar
    // built afterwards starts from.
    static tagSystemSetting& Settings() { return QSystem::GetInstance()->m_SystemSetting; }

    // Opens the ini file afresh on each call, so it shows what the bar has written to disk and not
    // what is held in memory. Slots count from 1 here, while the favourites in the settings object
    // are a plain list: the first one is LikeSplite1.
    static QString StoredFavourite(int slot)
    {
        return UICommonMdl::CIniFile(QGetUserConfDirPath() + "SystemConfig.ini")
            .ReadValue("ACSConfig", QStringLiteral("LikeSplite%1").arg(slot))
            .toString();
    }

    /// The favourite buttons of the split bar, in order.
    static QList<int> Shown(const PlayCtrlToolBar& bar)
    {
        return Child<ULVOComponent::SplitToolBar>(bar, "wgtSplitBar")->ShownSplits();
    }
};

TEST_F(PlayToolBar, ButtonsReportTheirSignals)
{
    // The bar has to be shown before the visibility checks, since a child of a hidden window
    // reports itself as invisible whatever its own state is.
    PlayCtrlToolBar bar;
    bar.show();
    // The signals in the table take no arguments, so one member pointer type fits them and a new
    // button needs just one more row.
    struct Case
    {
        const char* button;
        void (PlayCtrlToolBar::*signal)();
    };
    const Case cases[] = {
        {"btnSyncPlay", &PlayCtrlToolBar::SignalSyncPlay},
        {"btnDaofang", &PlayCtrlToolBar::SignalPlaybackResverse},
        {"btnStop", &PlayCtrlToolBar::SignalStop},
        {"btnPreviousFrame", &PlayCtrlToolBar::SignalPreviousFrame},
        {"btnFullScreen", &PlayCtrlToolBar::SignalFullScreen},
        {"btnSmartSearch", &PlayCtrlToolBar::SignalBtnSSClick},
        {"btnCutCapture", &PlayCtrlToolBar::sgnOnCutCapture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh spy for each button starts at zero. Exactly one report is expected, so a button
        // connected twice fails as well as one not connected.
        QSignalSpy spy(&bar, c.signal);
        Click(Child<QPushButton>(bar, c.button));
        EXPECT_EQ(spy.count(), 1);
    }

    // The search buttons that start hidden still report when the owner shows them.
    for (const auto& [name, signal] : {std::pair{"btnModifySearch", &PlayCtrlToolBar::SignalBtnSSModifyClick},
                                       std::pair{"btnExitSearch", &PlayCtrlToolBar::SignalBtnExitSSClick}}) {
        QPushButton* button = Child<QPushButton>(bar, name);
        EXPECT_FALSE(button->isVisible()) << name;
        button->show();
        QSignalSpy spy(&bar, signal);
        Click(button);
        EXPECT_EQ(spy.count(), 1) << name;
    }

    auto* frameTypes = Child<QComboBox>(bar, "cbFramTypeMask");
    EXPECT_FALSE(frameTypes->isVisible());
    // Fatal on purpose: the lines below read entries 1 and 2.
    ASSERT_EQ(frameTypes->count(), 3);
    EXPECT_EQ(frameTypes->itemText(1), "Human");
    EXPECT_EQ(frameTypes->itemData(2).toInt(), 2);
    QSignalSpy changed(&bar, &PlayCtrlToolBar::SignalCbFramTypeMaskChanged);
    // The index is set from code because the box is hidden. A combo box signals an index change
    // only when the index really changes, so the count of 1 also shows that the box did not start
    // on entry 2.
    frameTypes->setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 1);

    bar.SetStopEnabled(false);
    bar.SetPlayPauseEnabled(false);
    // A second spy on the stop signal, created after the button was disabled, so the click made in
    // the loop above is not counted.
    QSignalSpy stop(&bar, &PlayCtrlToolBar::SignalStop);
    Click(Child<QPushButton>(bar, "btnStop"));
    EXPECT_EQ(stop.count(), 0) << "a disabled button reports nothing";
    EXPECT_FALSE(Child<QPushButton>(bar, "btnPalyPause")->isEnabled());
    // Without a focus policy the buttons take focus neither by click nor by Tab, so a key press
    // such as space keeps going to the widget that had it.
    for (const char* name : {"btnPalyPause", "btnNextFrame", "btnVoice", "btnFastPlay"})
        EXPECT_EQ(Child<QPushButton>(bar, name)->focusPolicy(), Qt::NoFocus) << name;
}

// The tip is looked up from the button's text when the pointer enters, so changing the label is
// enough to change the tip. Spaces around the label are ignored, and a label that is not a known
// speed gives no tip.
TEST_F(PlayToolBar, SpeedButtonTipFollowsItsLabel)
{
    PlayCtrlToolBar bar;
    bar.show();
    QPushButton* speed = Child<QPushButton>(bar, "btnFastPlay");
    EXPECT_EQ(speed->text(), "1X");
    // The tips are compared character by character, including the space at the end of the one for
    // 1/2X.
    const std::pair<const char*, const char*> cases[] = {
        {"1X", "Normal playback speed"},
        {" 2X ", "2 times normal playback speed"},
        {"1/2X", "1/2 times normal playback speed "},
        {"1/8X", "1/8 times normal playback speed"},
        {"3X", ""},
    };
    for (const auto& [label, tip] : cases) {
        SCOPED_TRACE(label);
        // Qt takes a tooltip down after a short delay, not at once. Hiding the previous tip first
        // keeps it from being taken for the new one, and it is also why the case without a tip
        // polls for the tooltip to go.
        QToolTip::hideText();
        speed->setText(label);
        QEvent enter(QEvent::Enter);
        // sendEvent runs the handler before it returns, so the tip text can be read on the next
        // line without moving a real pointer.
        QApplication::sendEvent(speed, &enter);
        if (*tip)
            EXPECT_EQ(QToolTip::text(), tip);
        else
            EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    }
}

// Two number ranges meet here. OnNormalSplit takes a count of windows and emits the index of that
// count in the split table, while OnCustomSplit takes an index and passes it on unchanged if it
// lies within 100 to 111.
TEST_F(PlayToolBar, SplitChoicesGiveTableIndexes)
{
    PlayCtrlToolBar bar;
    bar.show();
    QSignalSpy normal(&bar, &PlayCtrlToolBar::sgnOnNormalSplit);
    QSignalSpy custom(&bar, &PlayCtrlToolBar::sgnOnCustomSplit);

    // The default favourites 1, 4, 5 are the presets of 4, 9 and 16 windows.
    EXPECT_EQ(Shown(bar), (QList<int>{4, 9, 16}));
    auto buttons = Child<ULVOComponent::SplitToolBar>(bar, "wgtSplitBar")->findChildren<QToolButton*>();
    // The favourites come first among the split bar's buttons, so buttons[1] is the second
    // favourite, 9 windows. There may be more than three buttons, as the last one opens the popup.
    ASSERT_GE(buttons.size(), 3);
    Click(buttons[1]);
    ASSERT_EQ(normal.count(), 1);
    // takeFirst also empties the spy, so the loop below can again expect a count of 1 for each
    // step.
    EXPECT_EQ(normal.takeFirst().at(0).toInt(), 4) << "9 windows are entry 4";

    // Each pair is a window count and its table index. The indexes do not run on from one pair to
    // the next, because the table has entries in between: 9 windows are 4 and 16 windows are 6.
    const std::pair<int, int> counts[] = {{1, 0}, {9, 4}, {16, 6}, {25, 8}, {36, 9}, {64, 11}};
    for (const auto& [windows, index] : counts) {
        bar.OnNormalSplit(windows);
        ASSERT_EQ(normal.count(), 1) << windows;
        EXPECT_EQ(normal.takeFirst().at(0).toInt(), index) << windows;
    }
    for (const int windows : {13, 20, 0, -4})
        bar.OnNormalSplit(windows);
    // Counts without a table entry emit nothing, and that includes zero and negative ones.
    EXPECT_EQ(normal.count(), 0);

    // 99 and 112 lie just outside the range at either end. They are mixed with the valid 100 and
    // 111, so the count of 2 shows that both were dropped.
    for (const int index : {99, 112, 100, 111})
        bar.OnCustomSplit(index);
    ASSERT_EQ(custom.count(), 2);
    EXPECT_EQ(custom.at(0).at(0).toInt(), 100);
    EXPECT_EQ(custom.at(1).at(0).toInt(), 111);
}

// New favourites overwrite the three slots in a ring. As table indexes the slots go from 0,1,2 to
// 4,1,2, then 4,5,2, then 4,5,6, and with the wrap to the first slot 8,5,6.
TEST_F(PlayToolBar, NewFavouritesReplaceTheSlotsInTurn)
{
    // Must come before the bar is built, because its buttons are checked right after construction.
    Settings().SetFavouriteSplits({0, 1, 2}); // 1, 4 and 6 windows
    PlayCtrlToolBar bar;
    ASSERT_EQ(Shown(bar), (QList<int>{1, 4, 6}));

    bar.OnLikeSplit(4, 9);
    EXPECT_EQ(Shown(bar), (QList<int>{9, 4, 6}));
    // The table index is stored, not the window count: 9 windows are written as 4. The value is in
    // the file as soon as OnLikeSplit returns.
    EXPECT_EQ(StoredFavourite(1), "4");
    bar.OnLikeSplit(5, 16);
    EXPECT_EQ(Shown(bar), (QList<int>{9, 16, 6}));
    EXPECT_EQ(StoredFavourite(2), "5");

    // These duplicates must also leave the ring's position alone. If they moved it on by two, the
    // 25 windows added next would land in the second slot instead of the third.
    bar.OnLikeSplit(2, 6);
    bar.OnLikeSplit(4, 9);
    EXPECT_EQ(Shown(bar), (QList<int>{9, 16, 6})) << "a count already among them changes nothing";

    bar.OnLikeSplit(6, 25);
    bar.OnLikeSplit(8, 64);
    EXPECT_EQ(Shown(bar), (QList<int>{64, 16, 25})) << "the ring wraps to the first slot";
    // The settings object holds the same indexes as the buttons, so a bar built later starts with
    // the new favourites.
    EXPECT_EQ(Settings().GetFavouriteSplits(), (tagSystemSetting::FavouriteSplits{8, 5, 6}));
}

TEST_F(PlayToolBar, PopupOpensAboveTheRightEnd)
{
    PlayCtrlToolBar bar;
    bar.show();
    const int desktop = QGuiApplication::primaryScreen()->virtualGeometry().width();
    auto* popup = bar.findChild<CustomSplit*>();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());

    // Far enough from the right edge of the small test desktop for the bar at its narrowest.
    bar.move(20, 300);
    bar.resize(600, 50);
    // The last tool button of the split bar is the one that opens the popup. The popup is hidden
    // again afterwards, so that the direct call to OnCustom starts from a closed one.
    Click(Child<ULVOComponent::SplitToolBar>(bar, "wgtSplitBar")->findChildren<QToolButton*>().last());
    ASSERT_TRUE(popup->isVisible());
    popup->hide();

    const QPoint corner = bar.mapToGlobal(QPoint(bar.width(), 0));
    bar.OnCustom();
    // QRect::right() is the last pixel inside, so adding 1 gives the true edge. The popup ends 2
    // pixels left of the bar's right end and 2 pixels above its top: a corner at x 620 puts the
    // edge at 618.
    EXPECT_EQ(popup->geometry().right() + 1, corner.x() - 2);
    EXPECT_EQ(popup->geometry().bottom() + 1, corner.y() - 2);
    popup->hide();

    // The popup is kept on the desktop.
    bar.move(desktop - 100, 300);
    // The bar now starts 100 pixels before the desktop's edge and runs past it, so following the
    // bar's right end would push the popup off the screen. The popup stops 2 pixels before the
    // desktop's edge instead.
    bar.OnCustom();
    EXPECT_EQ(popup->geometry().right() + 1, desktop - 2);
    EXPECT_LE(popup->geometry().right() + 1, desktop);
}

TEST_F(PlayToolBar, TheSplitBarsButtonsFitInTheRow)
{
    PlayCtrlToolBar bar;
    bar.resize(934, 50);
    bar.show();
    // Lets the pending layout work run, so the geometry read below is the final one.
    QCoreApplication::processEvents();
    const auto* split = Child<ULVOComponent::SplitToolBar>(bar, "wgtSplitBar");
    // If the bar grew beyond the 50 pixels asked for, the buttons would fit for the wrong reason.
    ASSERT_EQ(bar.height(), 50);
    EXPECT_TRUE(bar.rect().contains(split->geometry()));
    for (const QToolButton* button : split->findChildren<QToolButton*>()) {
        ASSERT_TRUE(button->isVisible()) << qPrintable(button->objectName());
        // A button's geometry is relative to its parent, so it is compared with the split bar's
        // rect, which starts at 0,0.
        EXPECT_TRUE(split->rect().contains(button->geometry()))
            << "cut off: " << qPrintable(button->objectName()) << " in a bar " << split->height() << " high";
        // A layout can also make a button fit by squashing it. That would pass the check above, so
        // the height is held against the size hint as well.
        EXPECT_GE(button->height(), button->sizeHint().height()) << qPrintable(button->objectName());
    }
}

TEST_F(PlayToolBar, ShowsItsIconsInBothSkins)
{
    // The bar is built inside the callback, so each skin gets a new one that loads its icons while
    // that skin is active.
    ForEachSkin([] {
        PlayCtrlToolBar bar;
        bar.resize(934, 50);
        bar.show();
        const QImage shot = Snapshot(bar, "playback-toolbar");
        // Every button draws an icon: its area is not one flat colour.
        for (const char* name : {"btnDownloadDlg", "btnPalyPause", "btnStop", "btnVoice", "btnFullScreen"}) {
            const QRect area = Child<QPushButton>(bar, name)->geometry();
            QSet<QRgb> colours;
            // The snapshot may have more pixels than the widget has units, as on a scaled display,
            // so the coordinates are converted. In a shot twice as wide as the bar, x 100 reads
            // pixel 200.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    colours.insert(shot.pixel(x * shot.width() / bar.width(), y * shot.height() / bar.height()));
            // Two colours could be a plain fill and a border, so a drawn icon has to bring at
            // least a third.
            EXPECT_GT(colours.size(), 2) << name;
        }
    });
}

// Holds one shown combo for the tests. Its popup has three rows: 0 is "All Records", 1 is normal
// records and 2 is event records.
class StreamCombo : public HostFixture
{
protected:
    StreamCombo() { combo.show(); }

    // An ASSERT leaves only this helper, not the test that calls it, so a popup that stays closed
    // is reported here and the test goes on.
    void Open()
    {
        Click(&combo);
        ASSERT_TRUE(WaitUntil([&] { return combo.view()->isVisible(); }));
    }

    // The popup's view is a list widget with a label widget set on each item. Null comes back if
    // either has another type.
    QColorLabel* Row(int row) const
    {
        auto* list = qobject_cast<QListWidget*>(combo.view());
        return list ? qobject_cast<QColorLabel*>(list->itemWidget(list->item(row))) : nullptr;
    }

    // A row without its label counts as unticked, so a broken popup fails the comparison instead
    // of crashing the test.
    std::vector<bool> Ticks() const
    {
        std::vector<bool> ticks;
        for (int row = 0; row < 3; ++row)
            ticks.push_back(Row(row) && Row(row)->IsChecked());
        return ticks;
    }

    /// Clicks the row's check box, as a user ticking it.
    void Tick(int row) { Click(Row(row)->findChild<QCheckBox*>()); }

    void Close()
    {
        combo.hidePopup();
        ASSERT_TRUE(WaitUntil([&] { return !combo.view()->isVisible(); }));
    }

    QStreamComboBox combo;
};

// The mask adds up from 1 for normal, 14 for event and 128 for card records, 143 in total. Card
// records have no row of their own and are reached only through "All Records".
TEST_F(StreamCombo, TicksBuildTheMaskAndTheSummary)
{
    EXPECT_EQ(combo.currentText(), "All Records");
    Open();
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
    QSignalSpy clicked(&combo, &QStreamComboBox::sgnCheckClicked);

    Tick(0);
    // Unticking "All Records" clears the whole mask, the card part too, and still sends a single
    // signal, with the new state of the clicked box.
    EXPECT_EQ(combo.RecordTypeMask(), 0);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false}));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.takeFirst().at(0).toBool());
    Close();
    EXPECT_EQ(combo.currentText(), "None");
    // The summary changes the text of the one entry the box has and adds no entries.
    EXPECT_EQ(combo.count(), 1);

    Open();
    Tick(2);
    EXPECT_EQ(combo.RecordTypeMask(), 14);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, true}));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.takeFirst().at(0).toBool());
    Tick(1);
    // 14 + 1 is 15, still without the 128 of card records. So "All Records" stays off although
    // both other rows are ticked.
    EXPECT_EQ(combo.RecordTypeMask(), 15) << "card records are not in the popup";
    EXPECT_FALSE(Row(0)->IsChecked());
    Close();
    EXPECT_EQ(combo.currentText(), "Normal;Event");
}

// Starting from 143, unticking event takes away 14 and leaves 129, which is normal plus card. "All
// Records" goes off, but card records survive although no row shows them.
TEST_F(StreamCombo, UntickingEventFromAllKeepsCardRecords)
{
    Open();
    QSignalSpy clicked(&combo, &QStreamComboBox::sgnCheckClicked);
    Tick(2);
    EXPECT_EQ(combo.RecordTypeMask(), 129);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false}));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.takeFirst().at(0).toBool());
    Close();
    EXPECT_EQ(combo.currentText(), "Normal;Card  Record");

    // Ticking everything again turns "All Records" on with it.
    Open();
    Tick(2);
    // 129 + 14 brings the mask back to 143, and the card part kept earlier is what makes it
    // complete.
    EXPECT_EQ(combo.RecordTypeMask(), 143);
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(clicked.takeFirst().at(0).toBool());
}

TEST_F(StreamCombo, ClickOnARowsTextTogglesItsBox)
{
    Open();
    QLabel* text = nullptr;
    for (QLabel* label : Row(1)->findChildren<QLabel*>())
        if (label->text() == "Normal")
            text = label;
    ASSERT_TRUE(text);
    QSignalSpy clicked(&combo, &QStreamComboBox::sgnCheckClicked);
    Click(text);
    EXPECT_FALSE(Row(1)->IsChecked());
    // 143 - 1. The single signal matters, because a click handled by both the row and its box
    // would toggle twice and end where it began.
    EXPECT_EQ(combo.RecordTypeMask(), 142);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(combo.view()->isVisible()) << "the popup stays open for the next choice";
}

TEST_F(StreamCombo, CardRecordsOnlyAfterReset)
{
    combo.ResetRecordType(false);
    EXPECT_EQ(combo.currentText(), "Card  Record");
    Open();
    // Card records are selected, but with no row for them the popup shows nothing ticked.
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false}));
    Close();
    combo.ResetRecordType(true);
    EXPECT_EQ(combo.currentText(), "All Records");
}

TEST_F(StreamCombo, RowsShowIconsAndNoFocusFrame)
{
    Open();
    auto* list = qobject_cast<QListWidget*>(combo.view());
    ASSERT_TRUE(list);
    auto* delegate = qobject_cast<QStreamNoFocusItemDelegateEx*>(list->itemDelegate());
    ASSERT_TRUE(delegate);
    for (const int row : {1, 2}) {
        QImage icon;
        // A row has several labels. The one with a pixmap is the icon, and a label without one
        // returns a null pixmap here.
        for (QLabel* label : Row(row)->findChildren<QLabel*>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                icon = label->pixmap(Qt::ReturnByValue).toImage();
        }
        ASSERT_EQ(icon.size(), QSize(16, 16)) << row;
        // Two pixels near the middle are added up, since the drawing may leave one of them clear.
        // An empty icon gives 0 for both.
        EXPECT_GT(icon.pixelColor(8, 8).alpha() + icon.pixelColor(7, 7).alpha(), 0) << "the icon was found in the skin";
    }

    // Painting a focused row looks the same as painting it without focus.
    QListWidget plain;
    plain.addItem("Normal");
    QStyleOptionViewItem option;
    option.initFrom(&plain);
    option.rect = QRect(0, 0, 120, 24);
    // Calls the delegate directly with a list that has no part in the popup, so the two pictures
    // differ in nothing but the focus flag.
    const auto paint = [&](bool focus) {
        QImage image(120, 24, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so without the fill the comparison could fail by
        // chance.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem o = option;
        o.state |= QStyle::State_Enabled;
        if (focus)
            o.state |= QStyle::State_HasFocus;
        delegate->paint(&painter, o, plain.model()->index(0, 0));
        return image;
    };
    EXPECT_EQ(paint(true), paint(false));
}

TEST_F(StreamCombo, ShowsItsRowsInBothSkins)
{
    // The lightness of each skin's popup, and of the darkest and lightest pixel of each row: its text and background.
    QList<int> backgrounds;
    ForEachSkin([&] {
        QStreamComboBox box;
        box.resize(160, 24);
        box.show();
        box.showPopup();
        // Grabs the popup's whole window, not just the list inside it, so its frame is in the
        // picture.
        const QImage popup = Snapshot(*box.view()->window(), "stream-combo-popup");
        ASSERT_FALSE(popup.isNull());
        // Two pixels in from the right edge at half height, to meet background and not text.
        backgrounds << popup.pixelColor(popup.width() - 2, popup.height() / 2).lightness();
        auto* list = qobject_cast<QListWidget*>(box.view());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 3);
        for (int row = 0; row < list->count(); ++row) {
            QWidget* label = list->itemWidget(list->item(row));
            ASSERT_TRUE(label) << row;
            EXPECT_TRUE(label->isVisible()) << row;
            const QImage picture = label->grab().toImage();
            int darkest = 255;
            int lightest = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const int lightness = picture.pixelColor(x, y).lightness();
                    darkest = qMin(darkest, lightness);
                    lightest = qMax(lightest, lightness);
                }
            }
            // Lightness runs from 0 to 255. Text in nearly the colour of its background would
            // leave the two extremes close together.
            EXPECT_GT(lightest - darkest, 80) << "row " << row << " shows no readable text";
        }
        box.hidePopup();
    });
    // Guards the two reads below. The order is that of ForEachSkin, the dark skin first and the
    // light one second.
    ASSERT_EQ(backgrounds.size(), 2);
    EXPECT_LT(backgrounds[0], backgrounds[1]) << "the dark skin's popup is not darker than the light one's";
}

} // namespace
