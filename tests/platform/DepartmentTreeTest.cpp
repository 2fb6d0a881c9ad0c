/*
 * Exercises a department tree built from rows that name their parents by id, with 0 for the top.
 * Bad parent links must still give a usable tree, person counts must add up along the path to the
 * top, and removing a department must take those below it. Small helpers make the rows and read
 * the levels.
 */
#include "ULVOModel/private/DepartmentTree.h"

#include <gtest/gtest.h>

using ULVOModel::DepartmentTree;

namespace {

DepartmentTree::Row Row(quint32 id, quint32 parent)
{
    DepartmentTree::Row row;
    row.record.id = id;
    row.record.name = QString::number(id);
    row.parentId = parent;
    return row;
}

// An unknown id gives -1, which stays distinct from the level 0 of departments in a loop.
int LevelOf(const DepartmentTree& tree, quint32 id)
{
    const auto* found = tree.Find(id);
    return found ? found->level : -1;
}

} // namespace

TEST(DepartmentTreeValue, StoredParentsThatAreMissingOwnOrLoopedStillGiveATree)
{
    DepartmentTree tree;
    // Given out of order; 3's parent is gone, 4 names itself, 5 and 6 name each other.
    tree.Build({Row(7, 2), Row(1, 0), Row(2, 1), Row(3, 99), Row(4, 4), Row(5, 6), Row(6, 5)});

    // 3 and 4 move up to the top, but the loop of 5 and 6 is not listed there.
    EXPECT_EQ(tree.Children(0), (std::vector<quint32>{1, 3, 4}));
    EXPECT_EQ(tree.Children(1), (std::vector<quint32>{2}));
    EXPECT_EQ(tree.Children(42), std::vector<quint32>{});
    EXPECT_EQ(LevelOf(tree, 1), 1);
    EXPECT_EQ(LevelOf(tree, 2), 2);
    EXPECT_EQ(LevelOf(tree, 7), 3);
    EXPECT_EQ(LevelOf(tree, 3), 1);
    EXPECT_EQ(LevelOf(tree, 4), 1);
    EXPECT_EQ(LevelOf(tree, 5), 0);
    EXPECT_EQ(tree.Subtree(1), (std::vector<quint32>{1, 2, 7}));

    // Counting round the loop ends.
    tree.Count(5, 1);
    EXPECT_EQ(tree.Total(), 1);
}

TEST(DepartmentTreeValue, CountsReachEveryDepartmentAboveAndRemovalTakesTheSubtree)
{
    DepartmentTree tree;
    tree.Build({Row(1, 0), Row(2, 1), Row(7, 2)});
    tree.Count(7, 2);
    tree.Count(1, 1);
    tree.Count(42, 5);
    // The 2 persons in 7 also count for 2 and 1, and 1 adds its own: 2 + 1 = 3. The 5 for the
    // unknown id 42 count nowhere.
    EXPECT_EQ(tree.AllPersons(1), 3);
    EXPECT_EQ(tree.AllPersons(2), 2);
    EXPECT_EQ(tree.AllPersons(7), 2);
    EXPECT_EQ(tree.Total(), 3);

    EXPECT_FALSE(tree.Add(8, 99, "lost"));
    ASSERT_TRUE(tree.Add(8, 1, "new"));
    EXPECT_EQ(LevelOf(tree, 8), 2);
    EXPECT_EQ(tree.Children(1), (std::vector<quint32>{2, 8}));

    tree.Count(7, -2);
    tree.Remove(2);
    EXPECT_EQ(tree.Children(1), std::vector<quint32>{8});
    EXPECT_EQ(tree.Find(2), nullptr);
    EXPECT_EQ(tree.Find(7), nullptr);
    EXPECT_EQ(tree.AllPersons(1), 1);
}
