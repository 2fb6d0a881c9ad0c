/*
 * Runs the view store, its trees, dialogs and menus against real files in the user's configuration
 * folder. Tests write View.dat, ViewItem.dat or ViewGroup.dat with ViewsFile and GroupsFile, make
 * a tree, change it and compare the rows given by Shown or the bytes on disk. The trees share one
 * QViewCtrlManager, so a change made through one must appear in the others. Files have to be in
 * place before the first Tree or before Restart, since the store loads them when it is made. Later
 * tests drive modal dialogs and popup menus through timers set before the call that blocks.
 */
#include "Common/Paths.h"
#include "Views/QAddGroup.h"
#include "Views/QViewCtrlManager.h"
#include "Views/QViewListCtrl.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QString UserFile(const char* name)
{
    return QDir(QGetUserConfDirPath()).filePath(name);
}

// The count is written as given and does not decide how many slots follow; rows x columns does. A
// test can therefore make a file whose count does not fit its layout.
struct StoredView
{
    qint32 id;
    QString name;
    qint32 rows = 2;
    qint32 columns = 2;
    qint32 count = 4;
};

/// A views file in the documented form: count, then id, entries, name, columns, rows, count and the slots.
QByteArray ViewsFile(const std::vector<StoredView>& views)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(views.size());
    for (const StoredView& view : views) {
        // Writes one entry with the numbers 7, 8 and 9 and a text, then the name and the layout,
        // columns before rows.
        stream << view.id << qint32(1) << qint32(7) << qint32(8) << qint32(9) << QString("caller's text") << view.name
               << view.columns << view.rows << view.count;
        // The loop body runs for a positive product, so columns is not zero in the divisions. In a
        // 2 x 2 layout slot 3 gets x1 = 1, x2 = 2, y1 = 1 and y2 = 2.
        for (int slot = 0; slot < view.rows * view.columns; ++slot)
            stream << true << qint32(slot) << qint32(slot % view.columns) << qint32(slot % view.columns + 1)
                   << qint32(slot / view.columns) << qint32(slot / view.columns + 1);
    }
    return bytes;
}

QByteArray GroupsFile(const std::vector<std::tuple<qint32, QString, QList<qint32>>>& groups)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(groups.size());
    for (const auto& [id, name, views] : groups) {
        // The number of views comes before the name and their ids after it, so the count and the
        // list it belongs to are not adjacent.
        stream << id << qint32(views.size()) << name;
        for (const qint32 view : views)
            stream << view;
    }
    return bytes;
}

// Gives the tests a parent widget for the trees and control over the life of the shared store.
class ViewStore : public HostFixture
{
protected:
    ~ViewStore() override
    {
        // The trees go with their parent while the store they belong to still exists. Left to the
        // member's own destructor, they would be destroyed after UnInstance.
        m_parent.reset();
        QViewCtrlManager::UnInstance();
    }

    QViewListCtrl* Tree(eModuleIndex module = Module_Live)
    {
        return QViewCtrlManager::Instance()->CreateView(m_parent.get(), module);
    }

    /// Restarts the store from its files and gives a new tree.
    QViewListCtrl* Restart()
    {
        // Assigning the new widget deletes the old one and its trees before the store goes.
        // Pointers to trees or items obtained earlier are invalid after this call.
        m_parent = std::make_unique<QWidget>();
        QViewCtrlManager::UnInstance();
        return Tree();
    }

    /// The texts of the top-level items, each followed by those of its children.
    static QStringList Shown(const QViewListCtrl& tree)
    {
        QStringList texts;
        for (int group = 0; group < tree.topLevelItemCount(); ++group) {
            const QTreeWidgetItem* item = tree.topLevelItem(group);
            // Child rows get two leading spaces, which sets a view apart from a group of the same
            // name. The "New Group" entry is a top-level item too and appears in the list where
            // the tree has one.
            texts << item->text(0);
            for (int view = 0; view < item->childCount(); ++view)
                texts << "  " + item->child(view)->text(0);
        }
        return texts;
    }

    static ViewItemData View(const QString& name)
    {
        ViewItemData view;
        view.name = name;
        view.layout.row = view.layout.col = 1;
        view.layout.count = 1;
        view.entries.append({1, 2, 3, "entry"});
        return view;
    }

    /// As the new group dialog does.
    static void NewGroup(QViewListCtrl* tree, const QString& name)
    {
        // The assertion shows that the slot was found and called, not that the group was accepted;
        // a refused name or a full store passes here as well.
        ASSERT_TRUE(QMetaObject::invokeMethod(tree, "OnNewGroup", Q_ARG(QString, name)));
    }

    static int Add(QViewListCtrl* tree, const QString& name, const QString& group = {})
    {
        // ViewItem_Add writes the trimmed name back into the record it is given, so it needs a
        // variable. An empty group name puts the view in the default group. The result is a code,
        // with 0 for success, not the id of the new view.
        ViewItemData view = View(name);
        return tree->ViewItem_Add(view, group);
    }

    std::unique_ptr<QWidget> m_parent = std::make_unique<QWidget>();
};

TEST_F(ViewStore, AnOlderViewsFileMovesIntoTheDefaultGroupAndGoes)
{
    // The ids are out of order, so the checks below also show that the order of the file is kept
    // instead of being sorted by id.
    WriteFile(UserFile("View.dat"), ViewsFile({{4, "hall"}, {1, "gate"}, {6, "yard"}}));
    // This group file does not belong to the older views. It must be replaced by a default group
    // that lists 4, 1 and 6.
    WriteFile(UserFile("ViewGroup.dat"), GroupsFile({{3, "stale", {9}}}));
    QViewListCtrl* tree = Tree();

    EXPECT_FALSE(QFile::exists(UserFile("View.dat")));
    EXPECT_EQ(ReadFile(UserFile("ViewGroup.dat")), GroupsFile({{0, "Default Group", {4, 1, 6}}}));
    EXPECT_EQ(ReadFile(UserFile("ViewItem.dat")), ViewsFile({{4, "hall"}, {1, "gate"}, {6, "yard"}}));
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  hall", "  gate", "  yard", "New Group"}));

    ViewItemData record;
    ASSERT_TRUE(tree->GetViewItemInfoById(1, record));
    EXPECT_EQ(record.entries.value(0).text, "caller's text");
    EXPECT_EQ(record.layout.wnd[3].x2, 2);
}

TEST_F(ViewStore, TheOlderFileStaysUntilItsViewsAreWrittenAndADamagedOneIsSetAside)
{
    WriteFile(UserFile("View.dat"), ViewsFile({{0, "hall"}}));
    QDir().mkpath(UserFile("ViewItem.dat")); // cannot be replaced by a file
    LogCapture log;
    // The views are shown although they could not be written. View.dat is then the one copy on
    // disk and has to stay.
    EXPECT_EQ(Shown(*Tree()), (QStringList{"Default Group", "  hall", "New Group"}));
    EXPECT_TRUE(QFile::exists(UserFile("View.dat")));
    EXPECT_GE(log.Count("Cannot write"), 1);

    QDir(UserFile("ViewItem.dat")).removeRecursively();
    // Twenty bytes hold the view count, the id, the entry count and the first two of the entry's
    // three numbers, so the file ends inside the first view.
    WriteFile(UserFile("View.dat"), ViewsFile({{0, "hall"}}).left(20));
    // The files are read when the store is made, so the damaged one takes effect after a restart.
    EXPECT_EQ(Shown(*Restart()), (QStringList{"Default Group", "New Group"}));
    EXPECT_FALSE(QFile::exists(UserFile("View.dat")));
    EXPECT_EQ(ReadFile(UserFile("View.dat.damaged")), ViewsFile({{0, "hall"}}).left(20));
}

TEST_F(ViewStore, DamagedViewFilesAreSetAsideBeforeTheNextChange)
{
    // The first 58 bytes run up to the length of the first name, so a cut at 60 leaves just the
    // "h" of "hall".
    const QByteArray cut = ViewsFile({{0, "hall"}, {1, "gate"}}).left(60);
    // 9 x 9 needs 81 slots, more than the 64 a layout can hold. The next file has a layout that
    // fits, but its count of 65 does not.
    const QByteArray tooLarge = ViewsFile({{0, "hall", 9, 9, 81}});
    const QByteArray impossibleCount = ViewsFile({{0, "hall", 1, 1, 65}});
    for (const QByteArray& damaged : {cut, tooLarge, impossibleCount}) {
        // Removes the copy set aside in the round before, so the comparison at the end of the loop
        // can't pass on old bytes.
        QFile::remove(UserFile("ViewItem.dat.damaged"));
        WriteFile(UserFile("ViewItem.dat"), damaged);
        QViewListCtrl* tree = Restart();
        EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "New Group"}));
        // Adding writes a new ViewItem.dat, so the damaged bytes must have been moved away by then
        // or they would be lost.
        EXPECT_EQ(Add(tree, "new"), 0);
        EXPECT_EQ(ReadFile(UserFile("ViewItem.dat.damaged")), damaged);
    }
}

TEST_F(ViewStore, ALayoutOfTwoNegativeSizesStreamsTheSlotsOfTheirProduct)
{
    // Other clients stream rows x columns slots, which is six here.
    WriteFile(UserFile("ViewItem.dat"), ViewsFile({{0, "hall", -2, -3, 0}, {1, "gate"}}));
    WriteFile(UserFile("ViewGroup.dat"), GroupsFile({{0, "Default Group", {0, 1}}}));
    const QByteArray written = ReadFile(UserFile("ViewItem.dat"));
    QViewListCtrl* tree = Tree();
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  hall", "  gate", "New Group"}));
    ViewItemData hall;
    ASSERT_TRUE(tree->GetViewItemInfoById(0, hall));
    EXPECT_EQ(hall.layout.row, -2);
    // Integer division rounds towards zero, so 5 / -3 is -1 and y2 is 0. Slot 5 is the last of the
    // six, which shows that they were read in full and that "gate" starts at the right byte.
    EXPECT_EQ(hall.layout.wnd[5].y2, qint32(5 / -3 + 1));
    tree->ViewItem_Rename(0, 1, "gate 2");
    // The new name is two characters longer, and a QString takes two bytes for each. No other
    // growth or loss means that the six slots of the negative layout were written again.
    EXPECT_EQ(ReadFile(UserFile("ViewItem.dat")).size(), written.size() + 4);
    EXPECT_FALSE(QFile::exists(UserFile("ViewItem.dat.damaged")));
}

TEST_F(ViewStore, AddingTrimsTheNameAndRefusesTakenNamesAFullStoreAndFailedWrites)
{
    QViewListCtrl* tree = Tree();
    ViewItemData view = View(" lobby ");
    EXPECT_EQ(tree->ViewItem_Add(view, {}), 0);
    EXPECT_EQ(view.name, "lobby");
    // The name is trimmed before the comparison, so the trailing space does not make it a new
    // name.
    EXPECT_EQ(Add(tree, "lobby "), -2);
    EXPECT_EQ(Add(tree, "Lobby"), 0) << "names differ in case";
    ViewItemData tooLarge = View("too large");
    tooLarge.layout.row = tooLarge.layout.col = 9;
    EXPECT_EQ(tree->ViewItem_Add(tooLarge, {}), -3) << "it would read back as a damaged file";

    // A folder in place of the group file makes its write fail; the file has to go first, as a
    // folder can't be made over it.
    QFile::remove(UserFile("ViewGroup.dat"));
    QDir().mkpath(UserFile("ViewGroup.dat"));
    LogCapture log;
    // The view must be taken back when the group file can't be written. The tree shows this below,
    // and a leftover view would also make the store fill up before the loop ends.
    EXPECT_EQ(Add(tree, "porch"), -3);
    EXPECT_EQ(log.Count("Cannot write"), 1);
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  lobby", "  Lobby", "New Group"}));
    QDir(UserFile("ViewGroup.dat")).removeRecursively();

    // Starts at 2 because "lobby" and "Lobby" already take two places.
    for (int index = 2; index < QViewCtrlManager::kMaxViews; ++index)
        ASSERT_EQ(Add(tree, QString("view %1").arg(index)), 0);
    EXPECT_EQ(Add(tree, "one too many"), -1);
    // The two extra rows are the default group and the "New Group" entry.
    EXPECT_EQ(Shown(*Restart()).size(), 2 + QViewCtrlManager::kMaxViews);
}

TEST_F(ViewStore, TwoTreesFollowRenamesAndMovesAndTheFilesKeepThem)
{
    QViewListCtrl* first = Tree();
    QViewListCtrl* second = Tree(Module_Playback);
    // The views get the ids 0, 1 and 2, and "C" gets 3. The calls below use these ids, not
    // positions in the tree.
    for (const char* name : {"A", "x", "B"})
        ASSERT_EQ(Add(first, name), 0);
    NewGroup(first, " night ");
    ASSERT_EQ(Add(second, "C", "night"), 0);
    EXPECT_EQ(first->ViewItem_Rename(0, 2, " B2 "), 0);
    // A taken name gives -1 when renaming, while adding gives -2 for it.
    EXPECT_EQ(first->ViewItem_Rename(0, 2, "x"), -1);
    EXPECT_EQ(second->ViewGroup_Rename(1, "late night"), 0);

    // A view dropped on one further down its group lands after it, which turns A, x, B2 into x,
    // B2, A.
    first->MoveViewItemInGroup(0, 0, 2); // A onto B2
    EXPECT_EQ(Shown(*second), (QStringList{"Default Group", "  x", "  B2", "  A", "late night", "  C"}));
    first->MoveViewItemOutGroup(0, 1, 1, 3); // x after C
    second->MoveViewItem(0, 1, 0);           // A to the end of "late night"
    const QStringList expected{"Default Group", "  B2", "late night", "  C", "  x", "  A", "New Group"};
    EXPECT_EQ(Shown(*first), expected);
    QSet<QRgb> backgrounds;
    ForEachSkin([&] {
        // A tree takes the skin's colours when it is made, as trees are made after the skin is chosen.
        QViewListCtrl* shown = Tree();
        shown->expandAll();
        shown->resize(240, 220);
        // Samples a point near the bottom of the tree. The set keeps distinct colours, so two
        // skins with the same background would leave one entry.
        backgrounds.insert(Snapshot(*shown, "views-tree").pixel(200, 215));
        QViewCtrlManager::Instance()->ReleaseView(shown);
    });
    EXPECT_EQ(backgrounds.size(), 2) << "each skin has its own tree background";
    // The restart deletes both trees, so the new rows can come from the files alone.
    EXPECT_EQ(Shown(*Restart()), expected);
}

TEST_F(ViewStore, MovesFindTreeItemsByIdWhereAGroupListsAMissingView)
{
    WriteFile(UserFile("ViewItem.dat"), ViewsFile({{0, "A"}, {1, "B"}, {2, "C"}}));
    // No view has the id 99, so the group's list is one longer than the tree's children. A
    // position in that list would point one row too far in the tree: view 0 is second in the list
    // but first in the tree.
    WriteFile(UserFile("ViewGroup.dat"), GroupsFile({{0, "Default Group", {99, 0, 1, 2}}}));
    QViewListCtrl* tree = Tree();
    // Moving upwards puts the view before its target, and moving downwards puts it after. The list
    // thus goes from A, B, C to C, A, B and then back.
    tree->MoveViewItemInGroup(0, 2, 0); // C onto A, upwards
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  C", "  A", "  B", "New Group"}));
    tree->MoveViewItemInGroup(0, 2, 1); // C onto B, downwards
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  A", "  B", "  C", "New Group"}));
}

TEST_F(ViewStore, AMissingOrRemovedViewIsReportedAndItsItemFreed)
{
    QViewListCtrl* tree = Tree();
    ASSERT_EQ(Add(tree, "gate"), 0);
    tree->SetSelectedItem(0, 0);
    ViewItemData record = View("untouched");
    ASSERT_TRUE(tree->GetSelectItemInfo(record));
    EXPECT_EQ(record.name, "gate");

    MessageBoxAnswerer yes(VeskGUI::VeskMessageBox::Ok);
    tree->ViewItem_Remove(0, 0);
    EXPECT_EQ(yes.texts, QStringList{"Are you sure to delete this view?"});
    // Resets the name after the successful read, so the later check proves that none of the three
    // failed lookups wrote to the record.
    record.name = "untouched";
    EXPECT_FALSE(tree->GetSelectItemInfo(record));
    EXPECT_FALSE(tree->GetViewItemInfoById(0, record));
    EXPECT_FALSE(tree->GetViewItemInfoById(-1, record));
    EXPECT_EQ(record.name, "untouched");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

TEST_F(ViewStore, EveryViewStaysInAGroup)
{
    WriteFile(UserFile("ViewItem.dat"), ViewsFile({{0, "A"}, {1, "B"}}));
    // There is no group file here, so neither view belongs to a group on disk. Both are put in the
    // default group.
    QViewListCtrl* tree = Tree();
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  A", "  B", "New Group"}));

    NewGroup(tree, "side");
    // Takes view 1, which is B, from group 0 to group 1.
    tree->MoveViewItem(0, 1, 1);
    MessageBoxAnswerer yes(VeskGUI::VeskMessageBox::Ok);
    // Removing the default group has no effect. Removing "side" gives its view back to the default
    // group, at the end after A, instead of deleting it.
    tree->ViewGroup_Remove(0);
    tree->ViewGroup_Remove(1);
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "  A", "  B", "New Group"}));
    EXPECT_EQ(Shown(*Restart()), (QStringList{"Default Group", "  A", "  B", "New Group"}));
}

TEST_F(ViewStore, GroupsStopAtEightyAndNamesAreChecked)
{
    QViewListCtrl* tree = Tree();
    MessageBoxAnswerer answerer;
    // Starts at 1 because the default group counts towards the limit.
    for (int index = 1; index < QViewCtrlManager::kMaxGroups; ++index)
        NewGroup(tree, QString("group %1").arg(index));
    EXPECT_TRUE(answerer.texts.isEmpty());
    NewGroup(tree, "one too many");
    EXPECT_EQ(tree->GetViewGroupNames().size(), QViewCtrlManager::kMaxGroups);
    EXPECT_EQ(answerer.texts, QStringList{"No more groups can be added!"}) << "a refusal is not silent";
    // The second argument is the id of the group being renamed. Its own present name gives -2, the
    // name of another group gives -1 after trimming, and a name that differs in case is free.
    EXPECT_EQ(QViewCtrlManager::Instance()->CheckGroupName("group 5", 5), -2);
    EXPECT_EQ(QViewCtrlManager::Instance()->CheckGroupName(" group 6 ", 5), -1);
    EXPECT_EQ(QViewCtrlManager::Instance()->CheckGroupName("Group 5", 5), 0);
}

TEST_F(ViewStore, ATreeDestroyedByItsParentLeavesTheStore)
{
    auto parent = std::make_unique<QWidget>();
    QViewCtrlManager::Instance()->CreateView(parent.get(), Module_Live);
    QViewListCtrl* survivor = Tree(eModuleIndex(6));
    // Deleting the parent deletes its tree behind the manager's back. The add and the new group
    // that follow reach out to the registered trees and would use a dead pointer if that tree were
    // still listed.
    parent.reset();
    ASSERT_EQ(Add(survivor, "after"), 0);
    NewGroup(survivor, "later");
    // The tree made for this module has no "New Group" entry, unlike the trees of the other tests.
    EXPECT_EQ(Shown(*survivor), (QStringList{"Default Group", "  after", "later"}));
}

} // namespace

namespace {

using VeskGUI::VeskCustomDialog;

TEST_F(ViewStore, TheNewGroupDialogAddsGroupsAndRefusesBlankAndTakenNames)
{
    QViewListCtrl* tree = Tree();
    MessageBoxAnswerer answerer;
    QAddGroup dialog(tree);
    dialog.SetManager(QViewCtrlManager::Instance());
    // The dialog just emits the chosen name. This connection turns it into a group, so without it
    // no group would be added.
    QObject::connect(&dialog, qOverload<QString>(&QAddGroup::NewGroup), tree,
                     [tree](const QString& name) { NewGroup(tree, name); });
    dialog.show();
    QPushButton* saveAndContinue = dialog.GetButton(VeskCustomDialog::Other);

    // The text is made up of spaces, among them the wide U+3000, which trimming must remove too. A
    // blank name is refused without a message.
    dialog.NameField()->setText(QString::fromUtf8("  \u3000 "));
    saveAndContinue->click();
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_EQ(tree->GetViewGroupNames().size(), 1);
    dialog.NameField()->clear();
    for (const char* name : {"north", "south"}) {
        QTest::keyClicks(dialog.NameField(), name);
        // This button adds the group, empties the field and leaves the dialog open, so the next
        // name can be typed straight away.
        saveAndContinue->click();
        EXPECT_TRUE(dialog.NameField()->text().isEmpty());
    }
    // The spaces are trimmed before the check, so this is the taken name "north". The dialog must
    // stay open after the refusal.
    QTest::keyClicks(dialog.NameField(), " north ");
    dialog.GetButton(VeskCustomDialog::Ok)->click();
    EXPECT_EQ(answerer.texts, QStringList{"Group name is already exit!"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(tree->GetViewGroupNames(), (QList<QString>{"Default Group", "north", "south"}));

    dialog.NameField()->clear();
    // The characters arrive as separate key presses, and the field drops the last three as they
    // come.
    QTest::keyClicks(dialog.NameField(), "east#*/");
    EXPECT_EQ(dialog.NameField()->text(), "east") << "only the accepted characters";
    dialog.GetButton(VeskCustomDialog::Ok)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(tree->GetViewGroupNames().size(), 4);
}

TEST_F(ViewStore, TheNameEditorCapsNamesInBytesAndRefusesTakenOnes)
{
    QViewListCtrl* tree = Tree();
    ASSERT_EQ(Add(tree, "gate"), 0);
    ASSERT_EQ(Add(tree, "yard"), 0);
    m_parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
    QTreeWidgetItem* yard = tree->topLevelItem(0)->child(1);
    // The item must be editable before editItem will open an editor for it.
    yard->setFlags(yard->flags() | Qt::ItemIsEditable);
    tree->editItem(yard, 0);
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->clear();
    // The character takes three bytes in UTF-8, so ten of them make 30 and the eleventh, which
    // would make 33, is refused.
    for (int typed = 0; typed < 11; ++typed)
        editor->insert(QString::fromUtf8("\u4e2d"));
    EXPECT_EQ(editor->text().toUtf8().size(), 30);

    MessageBoxAnswerer answerer(VeskGUI::VeskMessageBox::Yes);
    editor->setText("gate");
    // Emitting the delegate's signal makes the tree take over the editor's text, without a key
    // press or a change of focus.
    emit tree->itemDelegate()->commitData(editor);
    EXPECT_EQ(answerer.texts, QStringList{"View name is already exit!"});
    EXPECT_EQ(yard->text(0), "yard");
    // The flag is cleared after a refused name too, so the item has to be made editable again
    // before the second edit.
    EXPECT_FALSE(yard->flags() & Qt::ItemIsEditable);

    yard->setFlags(yard->flags() | Qt::ItemIsEditable);
    tree->editItem(yard, 0);
    auto* second = tree->findChild<QLineEdit*>();
    ASSERT_TRUE(second);
    second->setText(" porch ");
    emit tree->itemDelegate()->commitData(second);
    EXPECT_EQ(yard->text(0), "porch");
    EXPECT_EQ(Shown(*Restart()), (QStringList{"Default Group", "  gate", "  porch", "New Group"}));
}

} // namespace

namespace {

/// Clicks the actions of a text path in the popup menus as they open; gives up after a while.
void ClickThrough(QStringList path, QStringList* seen, QMenu* previous = nullptr, int patience = 200)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The earlier menu may still be the active popup after its entry was clicked. Passing it as
    // previous makes this step wait for the submenu. With 200 tries 10 ms apart, the wait lasts
    // about two seconds.
    if (!menu || menu == previous) {
        if (patience > 0)
            QTimer::singleShot(10, [=] { ClickThrough(path, seen, previous, patience - 1); });
        return;
    }
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == path.first())
            chosen = action;
    if (!chosen) {
        // Closing the menu ends the call that opened it, so a missing entry shows up in the test's
        // later checks instead of leaving the menu open.
        menu->close();
        return;
    }
    // Lists the submenu of the first chosen entry; later steps pass a null pointer and leave the
    // list as it is.
    if (seen && chosen->menu())
        for (QAction* action : chosen->menu()->actions())
            seen->append(action->text());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    if (path.size() > 1)
        QTimer::singleShot(10, [=] { ClickThrough(path.mid(1), nullptr, menu, patience); });
}

/// Runs the call that opens a context menu while the path is clicked through it.
void ChooseFromMenu(const std::function<void()>& open, const QStringList& path, QStringList* seen = nullptr)
{
    // The timer has to be set first, because the opening call doesn't return until the menu
    // closes. It fires inside the menu's own event loop.
    QTimer::singleShot(0, [=] { ClickThrough(path, seen); });
    open();
}

TEST_F(ViewStore, ClickingTheNewGroupEntryAsksForTheName)
{
    QViewListCtrl* tree = Tree();
    m_parent->resize(300, 300);
    tree->resize(300, 300);
    m_parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
    // The click below opens a modal dialog and blocks, so its answer is queued beforehand. If no
    // dialog is active, the lambda does nothing and the final check fails for lack of "night".
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QAddGroup*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::keyClicks(dialog->NameField(), "night");
        dialog->GetButton(VeskGUI::VeskCustomDialog::Ok)->click();
    });
    // With the default group alone in the store, the entry for a new group is the second top-level
    // item.
    QTreeWidgetItem* entry = tree->topLevelItem(1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "night", "New Group"}));
}

TEST_F(ViewStore, TheContextMenusMoveViewsAndKeepGroupsWithViews)
{
    QViewListCtrl* tree = Tree();
    NewGroup(tree, "side");
    ASSERT_EQ(Add(tree, "gate"), 0);
    m_parent->resize(300, 400);
    m_parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
    tree->resize(300, 400);
    // The view's row has a place on screen only while its group is expanded, and the menu is asked
    // for at that place.
    tree->expandAll();

    // The position is worked out at the moment of the call, because rows shift when a view moves.
    const auto at = [tree](const QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); };
    QTreeWidgetItem* gate = tree->topLevelItem(0)->child(0);
    QStringList offered;
    ChooseFromMenu([&] { emit tree->customContextMenuRequested(at(gate)); }, {"Move to Group", "side"}, &offered);
    EXPECT_EQ(offered, QStringList{"side"}) << "never the view's own group";
    EXPECT_EQ(Shown(*tree), (QStringList{"Default Group", "side", "  gate", "New Group"}));

    MessageBoxAnswerer answerer;
    ChooseFromMenu([&] { emit tree->customContextMenuRequested(at(tree->topLevelItem(1))); }, {"Delete Group"});
    EXPECT_EQ(answerer.texts, QStringList{"Can not delete the group! There are still view(s) in the group!"});
    // The three items are the default group, "side" and the entry for a new group, so the refused
    // deletion changed nothing.
    EXPECT_EQ(tree->topLevelItemCount(), 3);

    tree->SetMenuEnabled(false);
    // No click is queued here: with menus disabled the signal must return at once and leave no
    // popup open.
    emit tree->customContextMenuRequested(at(tree->topLevelItem(1)));
    EXPECT_FALSE(QApplication::activePopupWidget());
}

} // namespace
