#pragma once

#include "Common/Sqlite.h"
#include "ULVOLogic/AccessRecords.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace host {

/// The records that simulated access controllers and attendance terminals keep, and the client's attendance and
/// access tables that extracted rows are written to (an SQLite database in memory). Callable from any thread.
class AccessRecordStore
{
public:
    /// How a simulated device answers a query.
    struct Behaviour
    {
        int batchSize = 8;
        bool refuseQuery = false; ///< The query is answered with a failure.
        int failAtBatch = -1;     ///< This batch (from 0) carries a failure, and no batch follows.
    };

    /// A stored row, as tests read it back.
    struct Row
    {
        qint64 deviceId = 0;
        int door = 0;
        qint64 time = 0; ///< Attendance: milliseconds since 1970. Access: 0.
        std::string timeText;
        std::string cardNo;
        quint64 personId = 0;
        int alarmType = 0;
        int direction = 0;
        qint64 doorUniqueId = 0;
    };

    AccessRecordStore();

    void AddRecords(qint64 deviceId, std::vector<ULVOLogic::tagAccessCardRec> records);
    void SetBehaviour(qint64 deviceId, const Behaviour& behaviour);
    Behaviour BehaviourOf(qint64 deviceId) const;
    /// A sub-controller of a central access controller keeps its records offline until they are synchronised into
    /// the controller's own; one that cannot be reached fails its synchronisation and keeps them.
    void AddSubControlRecords(qint64 deviceId, int subIndex, std::vector<ULVOLogic::tagAccessCardRec> records);
    void SetSubControlReachable(qint64 deviceId, int subIndex, bool reachable);
    /// Moves the sub-controller's offline records to the controller; false, moving nothing, when it is unreachable.
    bool SyncSubControl(qint64 deviceId, int subIndex);

    /// The records of a device whose times, taken as device time, lie in the window or up to a day around it.
    std::vector<ULVOLogic::tagAccessCardRec> RecordsAround(qint64 deviceId, qint64 begin, qint64 end) const;

    void SetAttendancePoints(std::vector<ULVOLogic::AttendancePoint> points);
    std::vector<ULVOLogic::AttendancePoint> AttendancePoints() const;
    qint64 LastExtractTime(qint64 deviceId) const;
    void SetLastExtractTime(qint64 deviceId, qint64 seconds);

    /// The next writes fail, as a full disk would make them.
    void SetWritesFail(bool fail);
    int InsertAttendance(const std::vector<ULVOLogic::tagAccessAttendanceData>& rows);
    int InsertAccess(const std::vector<ULVOLogic::tagAccessEventRecord>& rows);
    std::vector<Row> AttendanceRows() const;
    std::vector<Row> AccessRows() const;

private:
    mutable std::mutex m_mutex;
    std::map<qint64, std::vector<ULVOLogic::tagAccessCardRec>> m_records;
    std::map<qint64, Behaviour> m_behaviours;
    struct SubControl
    {
        std::vector<ULVOLogic::tagAccessCardRec> offline;
        bool reachable = true;
    };
    std::map<std::pair<qint64, int>, SubControl> m_subControls;
    std::vector<ULVOLogic::AttendancePoint> m_points;
    std::map<qint64, qint64> m_lastTimes;
    bool m_writesFail = false;
    Common::SqliteConnection m_db;
};

} // namespace host
