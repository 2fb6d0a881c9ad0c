#pragma once

/// The jobs that QSystem runs by itself.
enum TimerMission_e
{
    Mission_SyncDeviceTime = 0,
    Mission_ExtractAttendance = 1,
    Mission_ExtractAccessControl = 2,
    Mission_ExtractBoth = 3,
    Mission_Backup = 4,
    Mission_ClearExpiredData = 5,
    Mission_AutoExtract = 6,
};
