/*
 * Checks that records written through DataSearchDBManager come back with the right fields, order,
 * page and total. Each test starts from cleared tables, stores its records with one
 * WriteDataSearchData call, which takes behaviours, vehicles, faces and bodies in that order, and
 * then queries them through the same singleton. The conditions are plain structs that tests change
 * between queries, so a filter stays in force until it is cleared or the struct is reset.
 */
#include "support/SearchTables.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/HostFixture.h"

namespace {

using ULVOModel::DataSearchDBManager;

// GoogleTest builds a new fixture for each test, so clearing in the constructor keeps one test's
// records out of the next one's totals. The base fixture is constructed first.
class SearchTablesTest : public HostFixture
{
protected:
    SearchTablesTest() { ClearSearchTables(); }
};

// Fills a record whose channel is fixed at 1 and whose picture path comes from the plate, so plate
// A gives /pictures/A.jpg; tests vary only the time, plate and device.
ULVOModel::tagVehicleData Vehicle(const std::string& time, const std::string& plate, const std::string& device = "7")
{
    ULVOModel::tagVehicleData row;
    row.strDeviceId = device;
    row.strChannelNo = "1";
    row.strTime = time;
    row.strPlateNumber = plate;
    row.nVehicleColor = 5;
    row.strScenePicPath = "/pictures/" + plate + ".jpg";
    return row;
}

std::vector<std::string> Plates(const std::vector<ULVOModel::tagVehicleData>& rows)
{
    std::vector<std::string> plates;
    for (const auto& row : rows)
        plates.push_back(row.strPlateNumber);
    return plates;
}

TEST_F(SearchTablesTest, PagesCountFromOneAndListRecordsByTimeThenStorageOrder)
{
    auto* db = DataSearchDBManager::GetInstance();
    // Stored out of time order, with two pairs sharing a second, so that both sort keys show: A
    // and B tie at 10:00:01 and C and D at 10:00:02, and each pair must keep the order it was
    // written in.
    ASSERT_EQ(db->WriteDataSearchData({},
                                      {Vehicle("2026-12-01 10:00:02", "C"), Vehicle("2026-12-01 10:00:01", "A"),
                                       Vehicle("2026-12-01 10:00:02", "D"), Vehicle("2026-12-01 10:00:01", "B"),
                                       Vehicle("2026-12-01 10:00:03", "E")},
                                      {}, {}),
              0);

    ULVOModel::QueryVehicleDataParam condition;
    int total = 0;
    ASSERT_EQ(db->QueryVehicleNum(condition, total), 0);
    EXPECT_EQ(total, 5);

    std::vector<ULVOModel::tagVehicleData> rows;
    condition.nPageSize = 2;
    // Five records in pages of two leave one on page 3. Page 4 lies past the end, which is a
    // success with no rows and the full total, not an error.
    const std::vector<std::vector<std::string>> pages = {{"A", "B"}, {"C", "D"}, {"E"}, {}};
    for (int page = 1; page <= 4; ++page) {
        condition.nPageNum = page;
        // Reset so that a total left over from the previous page cannot pass the check.
        total = 0;
        ASSERT_EQ(db->QueryVehicleData(condition, rows, total), 0);
        EXPECT_EQ(Plates(rows), pages[size_t(page - 1)]) << "page " << page;
        EXPECT_EQ(total, 5);
    }
    EXPECT_EQ(rows.size(), 0u);
    condition.nPageNum = 1;
    db->QueryVehicleData(condition, rows, total);
    EXPECT_EQ(rows[0].nVehicleColor, 5);
    EXPECT_EQ(rows[0].strScenePicPath, "/pictures/A.jpg");
    // The query gives the picture's path only; the pixmap stays null.
    EXPECT_TRUE(rows[0].pixmap.isNull());

    // A page size below one, or a page number of 0 further down, must give a negative result.
    for (int size : {0, -1}) {
        condition.nPageSize = size;
        EXPECT_LT(db->QueryVehicleData(condition, rows, total), 0) << size;
    }
    condition.nPageSize = 2;
    condition.nPageNum = 0;
    EXPECT_LT(db->QueryVehicleData(condition, rows, total), 0);
}

TEST_F(SearchTablesTest, ConditionsNarrowTheRecordsAndTheirValuesStayValues)
{
    auto* db = DataSearchDBManager::GetInstance();
    ASSERT_EQ(
        db->WriteDataSearchData({},
                                {Vehicle("2026-12-01 09:00:00", "X1'; DROP TABLE vehicle;--", "7"),
                                 Vehicle("2026-12-01 10:00:00", "X2", "8"), Vehicle("2026-12-01 11:00:00", "Y3", "7")},
                                {}, {}),
        0);
    ULVOModel::QueryVehicleDataParam condition;
    condition.strBeginTime = "2026-12-01 09:30:00";
    int total = 0;
    // Only the 10:00 and 11:00 records lie after the begin time of 09:30.
    db->QueryVehicleNum(condition, total);
    EXPECT_EQ(total, 2);
    condition.strBeginTime.clear();
    // A channel is a pair of device and channel number, so this keeps X1 and Y3 and drops X2,
    // which is on device 8.
    condition.vecChannels = {{"7", "1"}};
    db->QueryVehicleNum(condition, total);
    EXPECT_EQ(total, 2);
    // Matches part of a plate, with the channel filter still in force. The text is SQL on purpose:
    // it must be stored and searched as a value.
    condition.strPlateNumber = "DROP TABLE";
    db->QueryVehicleNum(condition, total);
    EXPECT_EQ(total, 1);
    // Back to no filters: a total of 3 shows that the table outlived the plate holding a DROP
    // statement.
    condition = {};
    db->QueryVehicleNum(condition, total);
    EXPECT_EQ(total, 3);
}

TEST_F(SearchTablesTest, EveryKindKeepsItsFields)
{
    ULVOModel::tagBehaviorAnalysisData behaviour;
    behaviour.strDeviceId = "1001";
    behaviour.strChannelNo = "3";
    behaviour.strTime = "2026-12-01 10:00:00";
    behaviour.nEventType = 302;
    behaviour.strRemark = "person";
    behaviour.strPicPath = "/p/ivs.jpg";
    ULVOModel::FaceFeatureData face;
    face.strDeviceId = "1001";
    face.nAge = 61;
    face.nMask = 3;
    face.nBeard = 2;
    face.strFacePicPath = "/p/face.jpg";
    ULVOModel::BodyFeatureData body;
    body.nHat = 2;
    body.nTrousersColor = 4;
    body.strBodyPicPath = "/p/body.jpg";
    auto* db = DataSearchDBManager::GetInstance();
    // The same face is given twice, and both copies must be stored as separate records.
    ASSERT_EQ(db->WriteDataSearchData({behaviour}, {}, {face, face}, {body}), 0);

    int total = 0;
    std::vector<ULVOModel::tagBehaviorAnalysisData> behaviours;
    ULVOModel::BehaviorAnalysisParam behaviourCondition;
    behaviourCondition.vecEventTypes = {303};
    db->QueryBehaviorAnalysisNum(behaviourCondition, total);
    EXPECT_EQ(total, 0);
    // One matching type in the list is enough, so the record of type 302 is found although none
    // has 933.
    behaviourCondition.vecEventTypes = {302, 933};
    ASSERT_EQ(db->QueryBehaviorAnalysisData(behaviourCondition, behaviours, total), 0);
    ASSERT_EQ(behaviours.size(), 1u);
    EXPECT_EQ(behaviours[0].strRemark, "person");
    EXPECT_EQ(behaviours[0].strChannelNo, "3");

    std::vector<ULVOModel::FaceFeatureData> faces;
    ULVOModel::tagFaceFeatureSearchCondition faceCondition;
    // With one row to a page, the two faces tell the row count apart from the total.
    faceCondition.nPageSize = 1;
    ASSERT_EQ(db->QueryFaceFeatureData(faceCondition, faces, total), 0);
    EXPECT_EQ(total, 2) << "the total counts every page";
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].nAge, 61);
    EXPECT_EQ(faces[0].nMask, 3);
    EXPECT_EQ(faces[0].nBeard, 2);
    EXPECT_EQ(faces[0].strFacePicPath, "/p/face.jpg");

    std::vector<ULVOModel::BodyFeatureData> bodies;
    ULVOModel::tagBodyFeatureSearchCondition bodyCondition;
    ASSERT_EQ(db->QueryBodyFeatureData(bodyCondition, bodies, total), 0);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].nHat, 2);
    EXPECT_EQ(bodies[0].nTrousersColor, 4);
    EXPECT_EQ(bodies[0].strBodyPicPath, "/p/body.jpg");
}

} // namespace
