/*
 * Tests the person and department store without any widget: the tree's levels, the person counts,
 * the rules for deletion and the opening of an older file. Each test works on its own database
 * file. Where persistence or an older table matters, the file is first written in an inner block
 * and then opened again by a new store.
 */
#include "Common/Sqlite.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "support/Sandbox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using ULVOModel::ACSUserDataManager;

namespace {

/// One file per test, as they may share a process.
QString StorePath()
{
    return Sandbox::Folder() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
}

ULVOModel::_PERSON Person(const QString& code, int department)
{
    ULVOModel::_PERSON person;
    person.strCode = code;
    person.strUserId = code;
    person.strName = "Person " + code;
    person.nDepartmentId = department;
    return person;
}

} // namespace

TEST(DepartmentStore, LevelsAndCountsFollowTheTreeAndSurviveReopening)
{
    // Declared outside the block because the IDs are compared again after the file is reopened.
    quint32 top = 0, middle = 0, leaf = 0;
    {
        ACSUserDataManager store(StorePath());
        top = store.AddDepartment(0, "Head office");
        middle = store.AddDepartment(top, "Security");
        leaf = store.AddDepartment(middle, "Night shift");
        // There is no department 999 to hang it under, so nothing is added and the returned ID is
        // 0.
        EXPECT_EQ(store.AddDepartment(999, "Nowhere"), 0u);
        QSignalSpy changes(&store, &ACSUserDataManager::SignalDepPersonChange);
        ASSERT_NE(store.AddPerson(Person("p1", static_cast<int>(leaf))), 0u);
        ASSERT_NE(store.AddPerson(Person("p2", static_cast<int>(middle))), 0u);
        EXPECT_EQ(changes.count(), 2);
        // The count covers the whole branch: p1 in Night shift and p2 in Security give 2 for Head
        // office, while Night shift alone has 1.
        EXPECT_EQ(store.GetPersonDepSzie(top), 2);
        EXPECT_EQ(store.GetPersonDepSzie(leaf), 1);
        // A caller that knows nothing of departments leaves the person where it is.
        ASSERT_NE(store.AddPerson(Person("p1", -1)), 0u);
        EXPECT_EQ(store.GetPersonDepSzie(leaf), 1);
        // Moving p1 one level up takes it from Night shift, 1 to 0, and brings Security to 2, as
        // Security itself now holds both persons.
        ASSERT_TRUE(store.SetPersonDepartment(store.GetPersonCode("p1"), middle));
        EXPECT_EQ(store.GetPersonDepSzie(leaf), 0);
        EXPECT_EQ(store.GetPersonDepSzie(middle), 2);
    }
    ACSUserDataManager store(StorePath());
    ULVOModel::Department_NodeInfo_t record;
    ASSERT_TRUE(store.GetDepartmentByDepID(leaf, record));
    EXPECT_EQ(record.name, "Night shift");
    // Levels start at 1 for a top-level department, so Night shift below Security below Head
    // office is at 3.
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(store.GetPersonDepSzie(top), 2);
    EXPECT_EQ(store.GetPersonCount(), 2);
    // Parent 0 stands for the top level, and only direct children are listed.
    EXPECT_EQ(store.GetChildDepartments(0), std::vector<quint32>{top});
}

TEST(DepartmentStore, DeletionIsRefusedWhilePersonsRemainBelow)
{
    ACSUserDataManager store(StorePath());
    const quint32 top = store.AddDepartment(0, "Head office");
    const quint32 middle = store.AddDepartment(top, "Security");
    const quint32 leaf = store.AddDepartment(middle, "Night shift");
    store.AddPerson(Person("p1", static_cast<int>(leaf)));
    EXPECT_FALSE(store.DeleteDepartment(top));
    // The person is in Night shift, so the question is answered for the departments below as well.
    EXPECT_TRUE(store.CheckPersonIsExist(middle));

    // Department 0 takes the person out of the branch, which lifts the block on deletion.
    store.SetPersonDepartment(store.GetPersonCode("p1"), 0);
    QSignalSpy removed(&store, &ACSUserDataManager::SignalRemoveDep);
    EXPECT_TRUE(store.DeleteDepartment(middle));
    // Night shift goes together with Security, yet only one removal is announced.
    EXPECT_EQ(removed.count(), 1);
    ULVOModel::Department_NodeInfo_t record;
    EXPECT_FALSE(store.GetDepartmentByDepID(leaf, record));
    EXPECT_TRUE(store.GetChildDepartments(top).empty());
}

TEST(DepartmentStore, AFileFromBeforeDepartmentsKeepsItsPersons)
{
    {
        // The connection is closed at the end of the block, before the store opens the same file.
        const Common::SqliteConnection old = Common::OpenSqlite(StorePath());
        ASSERT_TRUE(Common::SqliteExecute(
            old.get(), "CREATE TABLE ACS_PERSON(CODE INTEGER PRIMARY KEY, CODE_TEXT TEXT UNIQUE "
                       "NOT NULL, USER_ID TEXT NOT NULL, NAME TEXT NOT NULL);"
                       "INSERT INTO ACS_PERSON(CODE_TEXT, USER_ID, NAME) VALUES('7', 'u7', 'Ann');"));
    }
    ACSUserDataManager store(StorePath());
    ULVOModel::_PERSON person;
    ASSERT_TRUE(store.GetPersonByID(store.GetPersonCode("7"), person, false));
    EXPECT_EQ(person.strName, "Ann");
    const quint32 department = store.AddDepartment(0, "Lobby");
    // The old table has no department column, so a stored department shows that the file was
    // brought up to date while keeping its row.
    EXPECT_TRUE(store.SetPersonDepartment(person.nCode, department));
    EXPECT_EQ(store.GetPersonDepSzie(department), 1);
}
