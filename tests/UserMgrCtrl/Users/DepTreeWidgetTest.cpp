/*
 * Drives the department tree widget against a real SQLite store in the sandbox folder and checks
 * what a user would notice: row texts, notices, signals and check marks. The fixture fills the
 * store with five departments, and a test calls InitDepTreeDlg to load them before it looks up
 * rows. Tests then act through the widget's methods, a placed pointer or real mouse clicks. Some
 * changes are made in the store directly, either to see the rows follow or to make a later write
 * fail through a trigger. Notices are mostly waited for, as they may come after the call has
 * returned.
 */
#include "UserMgrCtrl/DepTreeWidget.h"
#include "Common/Sqlite.h"
#include "UICommonMdl/ZelAddGroup.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "ULVOModel/DepTreeModel.h"
#include "UserMgrCtrl/TreeItemDelegate.h"
#include "VeskGUI/VeskViews.h"
#include "support/Prompts.h"
#include "support/Sandbox.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using Ambrel::DepTreeWidget;
using ULVOModel::ACSUserDataManager;

namespace {

// Code and user ID share one text, so a test has to vary only a single value to get distinct
// persons.
ULVOModel::_PERSON Person(const QString& code, quint32 department)
{
    ULVOModel::_PERSON person;
    person.strCode = code;
    person.strUserId = code;
    person.strName = "Person " + code;
    person.nDepartmentId = static_cast<int>(department);
    return person;
}

/// Head office (1) holds Security (2) with Night shift (3), and Reception (4); Annex (5) stands alone.
class DepartmentTree : public testing::Test
{
protected:
    // The file is named after the running test, so tests do not see each other's departments.
    // Parents are added before their children because a child needs the ID its parent was given.
    DepartmentTree()
        : store(Sandbox::Folder() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")
    {
        head = store.AddDepartment(0, "Head office");
        security = store.AddDepartment(head, "Security");
        night = store.AddDepartment(security, "Night shift");
        reception = store.AddDepartment(head, "Reception");
        annex = store.AddDepartment(0, "Annex");
        // The remover is set on the class, not on one widget. This one only records the IDs and
        // reports success, so a test can tell whether links would have been removed.
        DepTreeWidget::SetDoorGroupLinkRemover([this](unsigned long id) {
            linksRemoved.push_back(id);
            return true;
        });
    }
    // The recorder captures this fixture, so it is replaced by an empty function before
    // linksRemoved is destroyed.
    ~DepartmentTree() override { DepTreeWidget::SetDoorGroupLinkRemover({}); }

    // The view shows a proxy, so the lookup goes to the source model behind it. A department that
    // has no row gives null. The casts are unchecked and rely on the view having its proxy model
    // already.
    QStandardItem* Item(quint32 id) const
    {
        auto* proxy = static_cast<QAbstractProxyModel*>(tree.TreeView()->model());
        return static_cast<ULVOModel::DepTreeModel*>(proxy->sourceModel())->GetItem(id);
    }
    // Item must find a row, as its result is used without a check. The index belongs to the proxy,
    // which is what the view expects.
    QModelIndex Index(quint32 id) const
    {
        auto* proxy = static_cast<QAbstractProxyModel*>(tree.TreeView()->model());
        return proxy->mapFromSource(Item(id)->index());
    }
    void MakeCurrent(quint32 id) { tree.TreeView()->setCurrentIndex(Index(id)); }
    /// Clicks the row with the pointer at x in the widget's coordinates.
    void ClickAt(quint32 id, int x)
    {
        // The widget judges a click by where the pointer is, so the pointer has to be moved before
        // OnClicked is called.
        QCursor::setPos(tree.mapToGlobal(QPoint(x, 5)));
        tree.OnClicked(Index(id), Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the widget goes before the store it displays.
    ACSUserDataManager store;
    quint32 head = 0, security = 0, night = 0, reception = 0, annex = 0;
    std::vector<unsigned long> linksRemoved;
    DepTreeWidget tree;
    NoticeRecorder notices;
};

} // namespace

TEST_F(DepartmentTree, ManagementTreeShowsCountsThatFollowPersons)
{
    store.AddPerson(Person("p1", night));
    // A name that itself ends in parentheses shows that the count is added to the name and not
    // mistaken for part of it.
    const quint32 odd = store.AddDepartment(reception, "A(B)");
    store.AddPerson(Person("p2", odd));
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    // Counts include the departments below: p1 in Night shift and p2 in A(B) are both under Head
    // office, which gives 2.
    EXPECT_EQ(Item(head)->text(), "Head office(2)");
    EXPECT_EQ(Item(odd)->text(), "A(B)(1)");
    EXPECT_TRUE(tree.TreeView()->isExpanded(Index(head)));

    QSignalSpy totals(&tree, &DepTreeWidget::SignalUpdatePersonSize);
    // One more person in Night shift raises each department on the path upwards: Night shift and
    // Security go from 1 to 2, Head office from 2 to 3.
    store.AddPerson(Person("p3", night));
    EXPECT_EQ(Item(night)->text(), "Night shift(2)");
    EXPECT_EQ(Item(security)->text(), "Security(2)");
    EXPECT_EQ(Item(head)->text(), "Head office(3)");
    // Three rows changed, yet the total is announced once.
    ASSERT_EQ(totals.count(), 1);
    EXPECT_EQ(totals.at(0).at(0).toULongLong(), 3u);

    // The select tree shows names alone, and a person moving there changes no total.
    DepTreeWidget plain;
    plain.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Select);
    QSignalSpy plainTotals(&plain, &DepTreeWidget::SignalUpdatePersonSize);
    store.AddPerson(Person("p4", annex));
    EXPECT_EQ(plainTotals.count(), 0);
}

TEST_F(DepartmentTree, AddsChildrenUpToTheFifthLevelAndRefusesDuplicates)
{
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    tree.OnAddDepartment(security, "Day shift");
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Add department successful!"); }));
    EXPECT_EQ(Item(security)->rowCount(), 2);

    // Names are compared without regard to letter case, so this equals the "Day shift" added above
    // and no row appears.
    tree.OnAddDepartment(security, "DAY SHIFT");
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("The department already exists."); }));
    EXPECT_EQ(Item(security)->rowCount(), 2);

    // Night shift is at level 3, below Head office and Security. The loop adds levels 4 and 5, and
    // parent ends up as the one at level 5.
    quint32 parent = night;
    for (int level = 4; level <= 5; ++level)
        parent = store.AddDepartment(parent, QString("Level %1").arg(level));
    // Loading again gives rows to the two departments that were added to the store directly.
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    tree.OnAddDepartment(parent, "Level 6");
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("The department level exceeds the maximum number!"); }));
    // This overload takes no name and would ask for one in the dialog. At level 5 it answers with
    // a notice of its own instead.
    tree.OnAddDepartment(Item(parent));
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("There are most 5 levels."); }));
    EXPECT_EQ(Item(parent)->rowCount(), 0);
}

TEST_F(DepartmentTree, RenamesTheCurrentRowAndRestoresARefusedOrFailedName)
{
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    // Renaming acts on the current row, so the row has to be chosen first.
    MakeCurrent(reception);
    QSignalSpy updates(&tree, &DepTreeWidget::sgnUpdateDep);
    tree.ModifyDeptName(annex, "Front desk"); // the id is not consulted
    ULVOModel::Department_NodeInfo_t record;
    ASSERT_TRUE(store.GetDepartmentByDepID(reception, record));
    EXPECT_EQ(record.name, "Front desk");
    // The store holds the bare name, while the row gets its count back after the rename.
    EXPECT_EQ(Item(reception)->text(), "Front desk(0)");
    EXPECT_EQ(updates.count(), 1);

    // A top-level department may not take any department's name, in any letter case.
    MakeCurrent(annex);
    // The name matches Night shift, which lies two levels down in another branch, so the check is
    // not limited to top-level departments.
    tree.ModifyDeptName(0, "night SHIFT");
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("The one level department already exists."); }));
    EXPECT_EQ(Item(annex)->text(), "Annex(0)");
    // The refusal swallows the next click.
    QSignalSpy clicks(&tree, &DepTreeWidget::sgnClickDepItem);
    // At x = 100 a click normally counts. The first one is lost to the refusal and the second gets
    // through, so the block lasts for one click.
    ClickAt(annex, 100);
    EXPECT_EQ(clicks.count(), 0);
    ClickAt(annex, 100);
    EXPECT_EQ(clicks.count(), 1);

    // The store refuses: the row keeps its old name.
    ASSERT_TRUE(Common::SqliteExecute(store.Database(), "CREATE TRIGGER keep BEFORE UPDATE ON ACS_DEPARTMENT BEGIN "
                                                        "SELECT RAISE(ABORT, 'kept'); END;"));
    MakeCurrent(security);
    // No department is called Guards, so only the trigger's abort can make this rename fail. The
    // count of updates stays at 1, from the first rename.
    tree.ModifyDeptName(0, "Guards");
    EXPECT_EQ(Item(security)->text(), "Security(0)");
    EXPECT_EQ(updates.count(), 1);
}

TEST_F(DepartmentTree, DeletionKeepsLinksUnlessTheDepartmentGoes)
{
    store.AddPerson(Person("p1", night));
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    MakeCurrent(reception);
    {
        // The refusing answerer lives only in this block, so it is gone before the confirming one
        // below is created.
        MessageBoxAnswerer refuse(VeskGUI::VeskMessageBox::Other);
        tree.RemoveDepartment(reception);
    }
    EXPECT_NE(Item(reception), nullptr);

    MessageBoxAnswerer confirm(VeskGUI::VeskMessageBox::Ok);
    // Security has no person of its own, but p1 sits in Night shift below it, and that is enough
    // to block the deletion.
    tree.RemoveDepartment(security);
    ASSERT_TRUE(
        WaitUntil([&] { return notices.texts.contains("Can't delete the department because there are persons."); }));
    EXPECT_NE(Item(security), nullptr);

    ASSERT_TRUE(Common::SqliteExecute(store.Database(), "CREATE TRIGGER keep BEFORE DELETE ON ACS_DEPARTMENT BEGIN "
                                                        "SELECT RAISE(ABORT, 'kept'); END;"));
    // The user confirms, but the trigger makes the store's delete fail. The row stays and the link
    // remover has not been called.
    tree.RemoveDepartment(reception);
    EXPECT_NE(Item(reception), nullptr);
    EXPECT_TRUE(linksRemoved.empty());

    ASSERT_TRUE(Common::SqliteExecute(store.Database(), "DROP TRIGGER keep;"));
    QSignalSpy clicks(&tree, &DepTreeWidget::sgnClickDepItem);
    // Reception was made current earlier, so this shows that the ID passed in decides what is
    // deleted, unlike in ModifyDeptName.
    tree.RemoveDepartment(annex); // not the current row
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Delete department successful!"); }));
    EXPECT_EQ(Item(annex), nullptr);
    EXPECT_NE(Item(reception), nullptr);
    EXPECT_EQ(linksRemoved, std::vector<unsigned long>{annex});
    // A successful deletion sends the click signal once although nobody clicked a row.
    EXPECT_EQ(clicks.count(), 1);
    // The three questions are for Security, the failed attempt on Reception and Annex. The refused
    // one went to the earlier answerer.
    EXPECT_EQ(confirm.texts.count(), 3);
}

TEST_F(DepartmentTree, ClicksLeftOfTheTextOnlyOpenRows)
{
    tree.resize(300, 400);
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    QSignalSpy picked(&tree, &DepTreeWidget::sgnClickDepItem);
    QSignalSpy clicked(&tree, &DepTreeWidget::SignalClicked);
    MakeCurrent(annex);
    // On a top-level row x = 10 is still left of the text, so Annex stays current and neither
    // signal is sent; x = 21 below already counts as a click on the row.
    ClickAt(head, 10);
    EXPECT_EQ(tree.GetCurClickDepID(), annex);
    EXPECT_EQ(picked.count() + clicked.count(), 0);
    ClickAt(head, 21);
    EXPECT_EQ(tree.GetCurClickDepID(), head);
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    // On a second-level row a click at 10 selects it but tells no one.
    ClickAt(security, 10);
    EXPECT_EQ(tree.GetCurClickDepID(), security);
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(DepartmentTree, SearchShowsMatchesWithTheirParentsAndSelectionFallsBack)
{
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    tree.TreeView()->setCurrentIndex(QModelIndex());
    // With no current row the selection falls back to the first department, while the clicked
    // department is reported as 0.
    EXPECT_EQ(tree.GetCurSelDepID(), head);
    EXPECT_EQ(tree.GetCurClickDepID(), 0u);

    QSignalSpy cleared(&tree, &DepTreeWidget::SignalClearResult);
    QString keyword = "  NIGHT ";
    // The keyword is passed by reference and comes back trimmed but with its letter case kept; the
    // match itself ignores case.
    tree.OnClickDepartmentTreeSeartchBtn(keyword);
    EXPECT_EQ(keyword, "NIGHT");
    EXPECT_EQ(cleared.count(), 1);
    std::vector<QStandardItem*> shown;
    tree.GetAllVisibleItem(shown);
    // The match is Night shift, and its parents Head office and Security stay visible so that it
    // can be reached. Parents come first in the list, hence index 2 for the match.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], Item(night));
    // The count is no part of the name that is searched.
    QString count = "0";
    // There are no persons here, so each row ends in "(0)". Searching the full row text would
    // therefore match all five rows.
    tree.OnClickDepartmentTreeSeartchBtn(count);
    shown.clear();
    tree.GetAllVisibleItem(shown);
    EXPECT_TRUE(shown.empty());
    tree.OnClickClearTreeSeartchBtn();
    tree.GetAllVisibleItem(shown);
    EXPECT_EQ(shown.size(), 5u);
}

TEST_F(DepartmentTree, RowsLookRightInBothSkins)
{
    store.AddPerson(Person("p1", night));
    ForEachSkin([&] {
        DepTreeWidget shown;
        shown.resize(240, 220);
        shown.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
        shown.EnableCheckBox(true);
        shown.TreeView()->expandAll();
        const QImage picture = Snapshot(shown, "DepTreeWidget");
        EXPECT_FALSE(picture.isNull());
        // Some of the row's text is drawn: not every pixel of the first row has the background colour.
        const QRect row = shown.TreeView()->visualRect(shown.TreeView()->model()->index(0, 0));
        // visualRect is relative to the viewport but the picture covers the whole widget, so the
        // position has to be converted.
        const QPoint origin = shown.TreeView()->viewport()->mapTo(&shown, row.topLeft());
        // The pixel near the bottom right corner is taken as background, which relies on no row
        // text reaching that far.
        const QRgb background = picture.pixel(picture.width() - 2, picture.height() - 2);
        int inked = 0;
        // The scan follows the middle line of the first row. It also stops at the picture's edge,
        // because the row may be wider and pixel() needs coordinates inside the image.
        for (int x = origin.x(); x < origin.x() + row.width() && x < picture.width(); ++x)
            inked += picture.pixel(x, origin.y() + row.height() / 2) != background;
        EXPECT_GT(inked, 5);
        shown.AddDialog()->resize(360, 130);
        EXPECT_FALSE(Snapshot(*shown.AddDialog(), "DepartmentAddDialog").isNull());
    });
}

TEST(DepartmentNameEditor, KeepsNamesWithinThirtyOneBytesAndRefusesSpacesAndCommas)
{
    Ambrel::TreeItemDelegate delegate(nullptr);
    // Declared before the editor's pointer so that it is destroyed after it. The other way round
    // the parent would delete its child first and the pointer would delete it again.
    QWidget parent;
    std::unique_ptr<QWidget> widget(delegate.createEditor(&parent, {}, {}));
    auto* editor = qobject_cast<QLineEdit*>(widget.get());
    ASSERT_NE(editor, nullptr);
    // Typed as a user would, each character a key press of its own.
    const auto type = [&](const QString& text) {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(character), Qt::NoModifier);
    };
    // This character takes three bytes in UTF-8, so ten of them make 30. An eleventh would make
    // 33, above the limit of 31, and is dropped whole.
    type(QString::fromUtf8("安安安安安安安安安安"));
    EXPECT_EQ(editor->text().toUtf8().size(), 30);
    type(QString::fromUtf8("安"));
    EXPECT_EQ(editor->text().toUtf8().size(), 30);
    // The space and the comma are refused, while x takes one byte and fills the name to exactly
    // 31.
    type(" ,x");
    EXPECT_EQ(editor->text(), QString::fromUtf8("安安安安安安安安安安x"));
}

namespace {

/// Clicks the check indicator of a department's row as a user would.
void ClickCheck(DepTreeWidget& tree, const QModelIndex& index)
{
    // The box's place is asked of the style, so the click lands correctly in whatever skin is
    // active. The row must be laid out and in view, as visualRect is empty for a row under a
    // collapsed parent.
    QStyleOptionViewItem option;
    option.initFrom(tree.TreeView());
    option.rect = tree.TreeView()->visualRect(index);
    // Without this flag the style would reserve no room for a check box and its rectangle would be
    // of no use.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        tree.TreeView()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree.TreeView());
    // An item view receives its mouse events on the viewport, and visualRect uses the viewport's
    // coordinates too.
    QTest::mouseClick(tree.TreeView()->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace

TEST_F(DepartmentTree, CheckClicksPropagateAndAPartlyCheckedRowAlternates)
{
    store.AddPerson(Person("p1", security));
    store.AddPerson(Person("p2", security));
    tree.resize(300, 400);
    // Persons get rows of their own in this tree, which the item count and the click on a person
    // below depend on.
    tree.EnablePerson(true);
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Select);
    tree.EnableCheckBox(true);
    tree.show();
    tree.TreeView()->expandAll();
    QSignalSpy checked(&tree, &DepTreeWidget::SignalChecked);

    // The first row passes its state down without recomputing anything.
    ClickCheck(tree, Index(head));
    std::vector<QStandardItem*> items;
    tree.GetAllCheckedItem(items);
    EXPECT_EQ(items.size(), 6u); // Head office, Security, two persons, Night shift, Reception
    EXPECT_EQ(checked.count(), 1);

    // Unchecking one person makes Security and Head office partly checked.
    const QModelIndex person = tree.TreeView()->model()->index(1, 0, Index(security));
    ClickCheck(tree, person);
    EXPECT_EQ(Item(security)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Item(head)->checkState(), Qt::PartiallyChecked);

    // A partly checked row becomes checked; when it is partly checked again, the next click unchecks it.
    ClickCheck(tree, Index(security));
    EXPECT_EQ(Item(security)->checkState(), Qt::Checked);
    // Checking Security has checked the person again, so this click unchecks it and makes Security
    // mixed a second time.
    ClickCheck(tree, person);
    ASSERT_EQ(Item(security)->checkState(), Qt::PartiallyChecked);
    ClickCheck(tree, Index(security));
    EXPECT_EQ(Item(security)->checkState(), Qt::Unchecked);

    // Without linkage a click changes its own row only. Security and Reception are now both
    // unchecked, so a recomputation would have unchecked Head office, yet it stays partly checked.
    tree.Enablelinkage(false);
    ClickCheck(tree, Index(reception));
    EXPECT_EQ(Item(reception)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Item(head)->checkState(), Qt::PartiallyChecked);
    // One signal for each click: Head office, the person, Security, the person, Security and
    // Reception.
    EXPECT_EQ(checked.count(), 6);

    tree.UncheckAllItem();
    items.clear();
    tree.GetAllCheckedItem(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(DepartmentTree, TheAddDialogStaysOpenUntilANameIsTaken)
{
    tree.InitDepTreeDlg(&store, DepTreeWidget::DepTreeDlg_Management);
    UICommonMdl::ZelAddGroup* dialog = tree.AddDialog();
    // Records whether the dialog is still visible after each press of Ok. The timer is set before
    // OnAddDepartment because that call returns only when the dialog is closed, so the typing has
    // to happen inside the dialog's own event loop.
    QStringList steps;
    // Typed into the dialog once it runs: a name that Security's children already have, then a new one.
    QTimer::singleShot(0, dialog, [&] {
        auto* name = dialog->findChild<QLineEdit*>();
        name->setText("night shift");
        dialog->GetButton(VeskGUI::VeskCustomDialog::Ok)->click();
        steps << (dialog->isVisible() ? "open" : "closed");
        name->setText("Day shift");
        dialog->GetButton(VeskGUI::VeskCustomDialog::Ok)->click();
        steps << (dialog->isVisible() ? "open" : "closed");
    });
    tree.OnAddDepartment(Item(security));
    EXPECT_EQ(steps, (QStringList{"open", "closed"}));
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Add department successful!"); }));
    EXPECT_TRUE(notices.texts.contains("The department already exists."));
    EXPECT_EQ(Item(security)->rowCount(), 2);

    // The top-level form checks the name against every department.
    tree.SetRootAdd(true);
    // Reception is a child of Head office, but its name is taken for the top level as well, so
    // only Head office and Annex remain there. Garage is new and becomes the third.
    tree.OnNewDepartment(0, "RECEPTION");
    EXPECT_EQ(tree.TreeView()->model()->rowCount(), 2);
    tree.OnNewDepartment(0, "Garage");
    EXPECT_EQ(tree.TreeView()->model()->rowCount(), 3);
}
