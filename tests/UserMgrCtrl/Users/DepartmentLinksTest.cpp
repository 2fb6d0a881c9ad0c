/*
 * Follows the deletion of two departments through to the table that links them to door groups. The
 * widget runs inside the host fixture on the host's own store, and the result is read back with
 * plain SQL. One deletion is made to fail, so its links must survive while those of the other go.
 */
#include "Common/Sqlite.h"
#include "UserMgrCtrl/DepTreeWidget.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"

#include <gtest/gtest.h>

using DepartmentLinks = HostFixture;

namespace {

// Gives -1 if the query yields no row, so a failed query cannot pass for a count of 0.
int LinkCount(sqlite3* database, quint32 department)
{
    Common::SqliteStatement query(database, "SELECT COUNT(*) FROM ACS_DOOR_GROUP_DEP WHERE DepID = ?");
    return query.Bind(department).Next() ? query.Int(0) : -1;
}

} // namespace

TEST_F(DepartmentLinks, DoorGroupLinksGoWithTheDepartmentOnly)
{
    ULVOModel::ACSUserDataManager& store = m_host.Persons();
    const quint32 kept = store.AddDepartment(0, "Kept");
    const quint32 doomed = store.AddDepartment(0, "Doomed");
    sqlite3* database = store.Database();
    ASSERT_TRUE(Common::SqliteExecute(database, "CREATE TABLE IF NOT EXISTS ACS_DOOR_GROUP_DEP(KeyID INTEGER PRIMARY "
                                                "KEY, DoorGroupID INTEGER NOT NULL, DepID INTEGER NOT NULL);"));
    // One prepared statement inserts both links, binding a new department each time.
    Common::SqliteStatement link(database, "INSERT INTO ACS_DOOR_GROUP_DEP(DoorGroupID, DepID) VALUES(3, ?)");
    ASSERT_TRUE(link.Bind(kept).Execute() && link.Bind(doomed).Execute());

    Ambrel::DepTreeWidget tree;
    tree.InitDepTreeDlg(&store, Ambrel::DepTreeWidget::DepTreeDlg_Management);
    const MessageBoxAnswerer confirm(VeskGUI::VeskMessageBox::Ok);
    // The trigger aborts only the deletion whose ID equals kept, so the same confirmed action
    // fails for one department and succeeds for the other.
    ASSERT_TRUE(Common::SqliteExecute(
        database, "CREATE TRIGGER keep BEFORE DELETE ON ACS_DEPARTMENT WHEN old.ID = " + QByteArray::number(kept) +
                      " BEGIN SELECT RAISE(ABORT, 'kept'); "
                      "END;"));
    tree.RemoveDepartment(kept);
    tree.RemoveDepartment(doomed);
    EXPECT_EQ(LinkCount(database, kept), 1);
    EXPECT_EQ(LinkCount(database, doomed), 0);
    ULVOModel::Department_NodeInfo_t record;
    EXPECT_TRUE(store.GetDepartmentByDepID(kept, record));
    EXPECT_FALSE(store.GetDepartmentByDepID(doomed, record));
}
