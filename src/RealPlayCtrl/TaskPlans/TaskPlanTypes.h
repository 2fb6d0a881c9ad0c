#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTime>

#include <array>
#include <string>

/// One channel that a window of a task shows in its turn.
struct ChnlInfo
{
    std::string strChnlId;  ///< "device$unitType$unitIndex$channel"; for an e-map the first field is the map id.
    int nStreamType = -1;   ///< -2 e-map, -1 not set, 0 multiplay, 1 main, 2 assist 1, 3 assist 2.
    bool bUserFlag = false; ///< The caller's; neither read nor stored here.
    int nTimeSpan = 10;     ///< Seconds the channel stays in its window.
    int nPrePosition = -1;  ///< Preset to call when it is shown; -1 for none.
    int nUserData = 0;      ///< The caller's; neither read nor stored here.
};

/// One screen of a tour.
struct TaskInfo
{
    TaskInfo()
    {
        stSplitInfo.row = -1;
        stSplitInfo.col = -1;
        stSplitInfo.count = 1;
    }

    QString strTaskName; ///< Unique within its plan.
    int nSpanTime = 10;
    int nWndCount = 1; ///< Only windows 0 to nWndCount - 1 are stored.
    tagSplitInfo stSplitInfo;
    QMap<int, QList<ChnlInfo>> mapWndChnls; ///< Window number to the channels it shows in turn.
};

/// A tour and the times at which it runs.
struct TaskPlanInfo
{
    QString strPlanName;                      ///< Unique in the store.
    QList<QTime> listDayTime;                 ///< Begin, end, begin, end, ...
    std::array<QList<QTime>, 7> listWeekTime; ///< The same per day of the week.
    QList<TaskInfo> listTask;                 ///< In tour order.
};

/// Told after every accepted change of the task-plan store, on the thread that made it.
class IMonitorPlanListener
{
public:
    virtual ~IMonitorPlanListener() = default;
    /// Its result is ignored.
    virtual int OnMonitorPlanChanged() = 0;
};

/// The answers of the task-plan store.
namespace TaskPlanCode {
constexpr int Success = 0;
constexpr int NoPlan = -12;
constexpr int NoTask = -13;
constexpr int PlanNameTaken = -14;
constexpr int TaskNameTaken = -15;
constexpr int TooManyPlans = -16;
constexpr int TooManyTasks = -17;
constexpr int InvalidArgument = -18;
constexpr int SaveFailed = -19;
constexpr int LoadFailed = -20;
} // namespace TaskPlanCode
