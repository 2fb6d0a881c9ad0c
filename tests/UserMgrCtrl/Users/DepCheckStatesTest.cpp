/*
 * Checks how a check mark spreads through a department tree: down to everything below the changed
 * row, then up, where the departments above are worked out again from their children. Each test
 * builds a fresh in-memory Tree, calls DepCheckStates on one item and reads the results straight
 * from the items. What varies is whether the children listed in hidden count, which depends on the
 * method called.
 */
#include "UserMgrCtrl/private/DepCheckStates.h"
#include "ULVOModel/DepTreeModel.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <set>

using Ambrel::DepCheckStates;

namespace {

/// Company holds Team A (persons a1, a2) and Team B (person b1).
struct Tree
{
    Tree()
    {
        company = Add(model.invisibleRootItem(), "Company", DepCheckStates::kDepartment);
        teamA = Add(company, "Team A", DepCheckStates::kDepartment);
        a1 = Add(teamA, "a1", DepCheckStates::kPerson);
        a2 = Add(teamA, "a2", DepCheckStates::kPerson);
        teamB = Add(company, "Team B", DepCheckStates::kDepartment);
        b1 = Add(teamB, "b1", DepCheckStates::kPerson);
    }
    // The new row belongs to its parent after appendRow, so the returned pointer stays valid as
    // long as the model does.
    static QStandardItem* Add(QStandardItem* parent, const QString& name, int kind)
    {
        auto* item = new QStandardItem(name);
        item->setData(kind, ULVOModel::DepTreeRole::LevelOrKind);
        item->setCheckState(Qt::Unchecked);
        parent->appendRow(item);
        return item;
    }
    // The predicate answers true for a shown item. It captures the tree by pointer, so changes to
    // hidden take effect at once, but the result must not outlive the Tree.
    DepCheckStates Checks() const
    {
        return DepCheckStates([this](const QStandardItem& item) { return !hidden.count(&item); });
    }

    QStandardItemModel model;
    QStandardItem *company, *teamA, *a1, *a2, *teamB, *b1;
    std::set<const QStandardItem*> hidden;
};

} // namespace

TEST(DepartmentChecks, CheckingADepartmentReachesHiddenChildrenAndRecomputesAbove)
{
    Tree tree;
    tree.hidden = {tree.a2};
    tree.teamA->setCheckState(Qt::Checked); // as the click wrote it
    tree.Checks().UpdateSelectedState(tree.teamA, true, true);
    EXPECT_EQ(tree.a1->checkState(), Qt::Checked);
    EXPECT_EQ(tree.a2->checkState(), Qt::Checked);
    // Team A is now checked and Team B is not, so Company shows the mixed state.
    EXPECT_EQ(tree.company->checkState(), Qt::PartiallyChecked);

    tree.teamB->setCheckState(Qt::Checked);
    tree.Checks().UpdateSelectedState(tree.teamB, true, true);
    EXPECT_EQ(tree.company->checkState(), Qt::Checked);
}

TEST(DepartmentChecks, APersonRecomputesEachDepartmentAboveFromTheShownChildren)
{
    struct Case
    {
        const char* name;
        bool hideA2;
        Qt::CheckState teamA;
        Qt::CheckState company;
    };
    // Unchecking a1 leaves a2 checked. With a2 shown Team A is mixed; with a2 hidden only a1
    // counts and Team A becomes unchecked. Team B keeps Company mixed in both cases.
    const Case cases[] = {
        {"the other person stays checked", false, Qt::PartiallyChecked, Qt::PartiallyChecked},
        {"the only shown person", true, Qt::Unchecked, Qt::PartiallyChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        for (QStandardItem* item : {tree.company, tree.teamA, tree.a1, tree.a2, tree.teamB, tree.b1})
            item->setCheckState(Qt::Checked);
        if (c.hideA2)
            tree.hidden = {tree.a2};
        // a1 is still checked here, so the call has to write the new state itself before it
        // recomputes the departments above.
        tree.Checks().UpdateSelectedState(tree.a1, false, false);
        EXPECT_EQ(tree.teamA->checkState(), c.teamA);
        EXPECT_EQ(tree.company->checkState(), c.company);
    }
}

TEST(DepartmentChecks, EmptyDepartmentsAreCheckedFromShownChildrenButUncheckedFromAll)
{
    Tree tree;
    tree.hidden = {tree.b1};
    // With b1 hidden no shown child is left, and this method then settles on checked even though
    // b1 itself is unchecked.
    tree.Checks().SetCheckState(tree.teamB);
    EXPECT_EQ(tree.teamB->checkState(), Qt::Checked);
    QStandardItem* empty = Tree::Add(tree.company, "Empty", DepCheckStates::kDepartment);
    // Starting from checked proves that the update really writes the unchecked state.
    empty->setCheckState(Qt::Checked);
    tree.Checks().UpdateDepCheckState(empty);
    EXPECT_EQ(empty->checkState(), Qt::Unchecked);
    // A partly checked child makes the department partly checked, from all children too.
    tree.teamA->setCheckState(Qt::PartiallyChecked);
    tree.Checks().UpdateDepCheckState(tree.company);
    EXPECT_EQ(tree.company->checkState(), Qt::PartiallyChecked);
}

TEST(DepartmentChecks, DownOnlyChangesNoDepartmentAbove)
{
    Tree tree;
    tree.Checks().UpdateSelectedStateEx(tree.teamA, true);
    EXPECT_EQ(tree.a1->checkState(), Qt::Checked);
    EXPECT_EQ(tree.a2->checkState(), Qt::Checked);
    EXPECT_EQ(tree.company->checkState(), Qt::Unchecked);
}
