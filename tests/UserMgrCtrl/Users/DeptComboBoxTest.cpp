/*
 * Covers the field that lets a user pick a department from a tree in a popup. A choice can come
 * from code, by ID, or from a click in the tree, and the tests compare the stored choice, the text
 * in the field and the two change signals. The popup's position and drawing are checked as well.
 */
#include "UserMgrCtrl/DeptComboBox.h"
#include "UICommonMdl/ZelComboBox.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "UserMgrCtrl/DepTreeWidget.h"
#include "VeskGUI/VeskViews.h"
#include "support/Sandbox.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Ambrel::DeptComboBox;

namespace {

class DepartmentPicker : public testing::Test
{
protected:
    DepartmentPicker()
        : store(Sandbox::Folder() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")
    {
        head = store.AddDepartment(0, "Head office");
        security = store.AddDepartment(head, "Security");
        picker.resize(180, 26);
        picker.RefreshDep(&store, true);
    }

    // The store is declared first so that it outlives the picker that was filled from it.
    ULVOModel::ACSUserDataManager store;
    quint32 head = 0, security = 0;
    DeptComboBox picker;
};

} // namespace

TEST_F(DepartmentPicker, ChoosingAnIdShowsThatDepartmentWhateverRowIsCurrent)
{
    // The signal has two overloads, one with the name and one with the ID, so each spy has to name
    // the one it listens to.
    QSignalSpy texts(&picker, qOverload<QString>(&DeptComboBox::SignalDepartChange));
    QSignalSpy ids(&picker, qOverload<unsigned long>(&DeptComboBox::SignalDepartChange));
    // The pointer in the zone where a tree click is ignored does not matter to a chosen id.
    QCursor::setPos(picker.mapToGlobal(QPoint(10, 10)));
    picker.SetCurDepID(security, true);
    EXPECT_EQ(picker.GetCurSelDep(), "Security");
    EXPECT_EQ(picker.GetCurSelDepID(), security);
    EXPECT_EQ(picker.Field()->currentText(), "Security");
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), "Security");
    EXPECT_EQ(ids.at(0).at(0).toULongLong(), security);

    // With false only the ID changes: the name stays "Security" although Head office is now
    // chosen.
    picker.SetCurDepID(head, false);
    EXPECT_EQ(picker.GetCurSelDepID(), head);
    EXPECT_EQ(picker.GetCurSelDep(), "Security");

    // After a refresh the field is empty but the choice is kept.
    picker.RefreshDep(&store, false);
    EXPECT_TRUE(picker.Field()->currentText().isEmpty());
    EXPECT_EQ(picker.GetCurSelDep(), "Security");

    // With check boxes on, neither a chosen ID nor a tree click announces a change, so the count
    // of signals stays at 1.
    picker.EnableCheckBox(true);
    picker.SetCurDepID(security, true);
    picker.OnClickDepartTreeItem(head);
    EXPECT_EQ(texts.count(), 1);
    picker.ResetValue();
    EXPECT_EQ(picker.GetCurSelDepID(), 0u);
    EXPECT_TRUE(picker.GetCurSelDep().isEmpty());
}

TEST_F(DepartmentPicker, ATreeClickChoosesTheTreesCurrentDepartment)
{
    QSignalSpy ids(&picker, qOverload<unsigned long>(&DeptComboBox::SignalDepartChange));
    // Security has to be the tree's current row before the click, because the choice is taken from
    // there.
    picker.GetDepTreeCtrl()->SelectDepartment(security);
    // At x = 20 the pointer is in the strip where a click only opens or closes rows, so nothing is
    // chosen. At x = 60 the same call succeeds.
    QCursor::setPos(picker.mapToGlobal(QPoint(20, 10)));
    picker.OnClickDepartTreeItem(security);
    EXPECT_EQ(ids.count(), 0);
    QCursor::setPos(picker.mapToGlobal(QPoint(60, 10)));
    picker.OnClickDepartTreeItem(security);
    EXPECT_EQ(picker.GetCurSelDep(), "Security");
    EXPECT_EQ(ids.count(), 1);
}

TEST_F(DepartmentPicker, PopupHangsBelowTheFieldOnX11)
{
    picker.move(100, 100);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // A disabled picker must not open its popup, even when the handler is called directly.
    picker.setEnabled(false);
    picker.OnClickDepartCombox();
    EXPECT_FALSE(picker.Popup()->isVisible());
    picker.setEnabled(true);
    picker.OnClickDepartCombox();
    ASSERT_TRUE(WaitUntil([&] { return picker.Popup()->isVisible(); }));
    const QPoint corner = picker.Field()->mapToGlobal(picker.Field()->rect().bottomLeft());
    // QRect::bottomLeft is the last pixel row inside the field, so adding 5 leaves four free rows
    // in between. The popup is as wide as the picker, 180.
    EXPECT_EQ(picker.Popup()->geometry(), QRect(corner.x(), corner.y() + 5, 180, 210));
    // A further click while the popup is open closes it.
    picker.OnClickDepartCombox();
    EXPECT_FALSE(picker.Popup()->isVisible());
}

TEST_F(DepartmentPicker, ThePopupLooksRightInBothSkins)
{
    ForEachSkin([&] {
        DeptComboBox shown;
        shown.resize(200, 26);
        shown.RefreshDep(&store, false);
        shown.Popup()->resize(200, 210);
        shown.GetDepTreeCtrl()->TreeView()->expandAll();
        const QImage picture = Snapshot(*shown.Popup(), "DeptComboBoxPopup");
        // The size is asserted first because the pixels read below must lie inside the picture.
        ASSERT_EQ(picture.size(), QSize(200, 210));
        // The frame's border is drawn in its own colour, apart from the background inside.
        EXPECT_NE(picture.pixel(0, 100), picture.pixel(100, 200));
    });
}
