#pragma once

#include "ULVOModel/DataSearchRecords.h"

#include <vector>

struct sqlite3;

namespace ULVOModel {

/// The data-model library's searches over the client's databases: the alarm log that it is handed, and its own
/// search database "DataSearch.db" of the database folder with the stored behaviour, vehicle, face and body records.
/// Pages count from 1 and list the records by time, then in the order they were stored. Queries give 0, or a
/// negative value when the database or the query failed; a page size below 1 is a failure. Callable from any thread.
class DataSearchDBManager
{
public:
    static DataSearchDBManager* GetInstance();

    /// The alarm log to search, borrowed until replaced; null takes it back. Always 0.
    int SetAlarmLogDateBase(sqlite3* connection);
    /// The alarm log last handed over, or null.
    sqlite3* AlarmLogDateBase() const;

    /// Stores one batch, all or nothing. The pictures of the rows are not stored.
    int WriteDataSearchData(const std::vector<tagBehaviorAnalysisData>& behaviours,
                            const std::vector<tagVehicleData>& vehicles, const std::vector<FaceFeatureData>& faces,
                            const std::vector<BodyFeatureData>& bodies);

    /// The number of records that match, paging aside.
    int QueryBehaviorAnalysisNum(const BehaviorAnalysisParam& condition, int& total);
    int QueryVehicleNum(const QueryVehicleDataParam& condition, int& total);

    /// Replaces `records` by the condition's page; `total` gets the number of matching records of all pages.
    int QueryBehaviorAnalysisData(const BehaviorAnalysisParam& condition, std::vector<tagBehaviorAnalysisData>& records,
                                  int& total);
    int QueryVehicleData(const QueryVehicleDataParam& condition, std::vector<tagVehicleData>& records, int& total);
    int QueryFaceFeatureData(const tagFaceFeatureSearchCondition& condition, std::vector<FaceFeatureData>& records,
                             int& total);
    int QueryBodyFeatureData(const tagBodyFeatureSearchCondition& condition, std::vector<BodyFeatureData>& records,
                             int& total);

private:
    DataSearchDBManager() = default;
};

} // namespace ULVOModel
