// How issuing a door group scales: the time to issue 10,000 persons to 50 simulated controllers against that for
// 1,000, from the call until the task has ended and its marks are committed.

#include "ACSRightIssued/RightManagerAnalyse.h"
#include "Common/ModuleManager.h"
#include "Common/Sqlite.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

namespace {

// With four doors on each of the 50 devices, a group always has 200 door rows, so only the number
// of persons differs between the two runs.
constexpr int kDevices = 50;
constexpr int kDoorsPerDevice = 4;

bool Run(sqlite3* db, const QString& sql)
{
    return Common::SqliteExecute(db, sql.toUtf8().constData());
}

/// Fills a fresh door group of `persons` members, with doors on every device, and issues it.
double IssueMs(host::Host& host, const std::vector<qint64>& devices, unsigned long group, int persons)
{
    auto* engine = Ambrel::RightManagerAnalyse::GetInstance(); // creates the rights tables
    sqlite3* db = host.Persons().Database();
    // Both runs use the same person codes from 1 up, so the rows of the run before go first. The
    // second run then issues only its own group.
    Run(db, "DELETE FROM ACS_DOOR_GROUP_USER; DELETE FROM ACS_DOOR_GROUP_DOOR; DELETE FROM ACS_DOOR_GROUP; DELETE "
            "FROM ACM_owner; DELETE FROM ACS_OWNER_FACEDATA;");
    Run(db, QStringLiteral("INSERT INTO ACS_DOOR_GROUP(DoorGroupID, DoorGroupName, OperatorType) VALUES(%1, 'G', 1)")
                .arg(group));
    for (const qint64 device : devices) {
        for (int door = 0; door < kDoorsPerDevice; ++door)
            Run(db, QStringLiteral("INSERT INTO ACS_DOOR_GROUP_DOOR(DoorGroupID, DeviceID, DoorID, OperatorType) "
                                   "VALUES(%1, %2, %3, 1)")
                        .arg(group)
                        .arg(device)
                        .arg(door));
    }
    // Yields the numbers 1 to `persons`, one per row, so that each insert below is a single
    // statement. The text ends in a space because a SELECT follows it directly.
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ").arg(persons);
    Run(db,
        QStringLiteral("INSERT INTO ACM_owner(OWNER_CODE, OWNER_ID, OWNER_Name, CARD_NUMBER) %1 SELECT x, 'P' || x, "
                       "'Person ' || x, 'C' || x FROM n")
            .arg(numbers));
    Run(db, QStringLiteral("INSERT INTO ACS_OWNER_FACEDATA(UserCode, FaceData) %1 SELECT x, 'face' || x FROM n")
                .arg(numbers));
    // The first arg() puts in the number source, which holds no place markers of its own, so the
    // second can still fill %2 with the group.
    Run(db, QStringLiteral("INSERT INTO ACS_DOOR_GROUP_USER(UserID, DoorGroupID, OperatorType) %1 SELECT x, %2, 1 FROM "
                           "n")
                .arg(numbers)
                .arg(group));

    QEventLoop loop;
    bool success = false;
    // Connected before the issue starts, so that its end cannot be missed. With the loop as
    // context, the connection ends with this call, and the next run cannot reach these locals.
    QObject::connect(engine, &Ambrel::RightManagerAnalyse::SignalTaskFinished, &loop, [&](unsigned long, bool ok) {
        success = ok;
        loop.quit();
    });
    // Started only once the tables are filled, so the inserts are not part of the figure.
    QElapsedTimer timer;
    timer.start();
    engine->RightDataDownDoorGroup({group, 1});
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!success)
        std::fprintf(stderr, "the issue of %d persons failed\n", persons);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    QApplication application(argc, argv);
    double small = 0;
    double large = 0;
    {
        host::Host host;
        host.Users().LogIn(host::UserStore::kAdministrator);
        QSystem::GetInstance()->InitAmbrel(host.Modules());
        std::vector<qint64> devices;
        for (int index = 0; index < kDevices; ++index) {
            host::Device device;
            device.name = "Controller " + std::to_string(index);
            device.type = DeviceType::AccessController;
            devices.push_back(host.Devices().Add(device));
        }
        small = IssueMs(host, devices, 1, 1000);
        large = IssueMs(host, devices, 2, 10000);
        std::printf("devices=%d\n", int(host.Sdk().AccessControl().Persons(devices.back()).size()));
        // The engine and the system object go while the host they worked with still exists; the
        // host follows at the closing brace, ahead of the application.
        Ambrel::RightManagerAnalyse::UnInstance();
        QSystem::DelInstance();
        g_ModuleManager = {};
    }
    std::printf("issue_1000_ms=%.0f\nissue_10000_ms=%.0f\nratio=%.2f\n", small, large, large / small);
    // Ten times the persons may take at most ten times as long: after 120 ms for the small group,
    // 1200 ms passes and 1201 ms fails.
    return large <= 10 * small ? 0 : 1;
}
