#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/TaskPlans/TaskPlanTypes.h"
#include "kalp/Pugi.h"

#include <QList>
#include <QObject>

#include <string>

/// All task plans (tours of channels over the live grid) of the client, kept in memory and stored in one XML file
/// whose path the caller gives. Every accepted change tells the listeners and rewrites the file before it returns.
/// One thread at a time, in the client the GUI thread; listeners are borrowed.
///
/// Answers are the `TaskPlanCode` values: 0, or a negative code for a refused call. An accepted change whose file
/// could not be written answers -19 and is kept in memory.
class AMBREL_EXPORT TaskPlanSchemeManager : public QObject
{
    Q_OBJECT

public:
    static int MaximumPlanCount() { return 10; }
    static int MaximumTaskCount() { return 50; }
    /// For the editing screens; the store does not check it.
    static int MaximumChannelCount() { return 128; }
    static int MaximumPlanNameLength() { return 50; }
    static int MaximumTaskNameLength() { return 50; }

    TaskPlanSchemeManager();
    /// Writes the store once more to the remembered path.
    ~TaskPlanSchemeManager() override;

    /// Reads the file and remembers its path, even when it cannot be read (-20, store empty). A file that cannot be
    /// parsed, or has another root, is set aside before anything is written to its path.
    int LoadFile(const char* path);
    /// Writes to `path`, which then is remembered, or with null to the remembered path; -19 when it fails.
    int SaveFile(const char* path);

    int AppendTaskPlan(const TaskPlanInfo& plan);
    int ModifyTaskPlan(QString name, const TaskPlanInfo& plan);
    int DeleteTaskPlan(QString name);

    int AppendTask(QString planName, const TaskInfo& task);
    /// Skips tasks without a name or with a name already in the plan; -17, keeping those appended, at the limit.
    int AppendTaskList(QString planName, const QList<TaskInfo>& tasks);
    /// Before the task called `beforeName`, or at the end when there is none.
    int InsertTask(QString planName, QString beforeName, const TaskInfo& task);
    int ModifyTask(QString planName, QString taskName, const TaskInfo& task);
    int DeleteTask(QString planName, QString taskName);
    int SwapTask(QString planName, QString taskA, QString taskB);

    int GetTaskPlanNames(QList<QString>* names);
    /// The number of plans.
    int GetTaskCount();
    int GetTaskPlanInfo(QString name, TaskPlanInfo* plan);
    int GetTaskNames(QString planName, QList<QString>* names);
    int GetTaskInfo(QString planName, QString taskName, TaskInfo* task);

    bool IsDayPlan();
    /// 1 in day-plan mode, 0 in week-plan mode.
    int SetDayPlan(bool dayPlan);
    int AddListener(IMonitorPlanListener* listener);
    int DelListener(IMonitorPlanListener* listener);

protected:
    int GetTaskPlanID(QString name);
    int GetTaskID(int planIndex, QString name);
    bool CheckPlanCount();
    bool CheckTaskCount(int planIndex);
    /// Tells the listeners, then writes the file; the write's result.
    int NotifyListeners();
    /// Drops repeated names and empty channels, and mends dwell times below 1, after a load.
    void CheckTaskPlan();

    int ParseXmlDoc();
    int ParsePlanInfo(kalp::pugi::xml_node& root);
    int ParseWndInfo(kalp::pugi::xml_node& task, QMap<int, QList<ChnlInfo>>& channels);
    int PacketXmlDoc();

private:
    /// Writes the document to the path; a damaged file there is set aside first.
    bool WriteDocument(const std::string& path);
    /// Success with the plan's index, or the code for an empty or unknown name.
    int LocatePlan(const QString& name, int& plan);
    /// Success with both indexes, or the code for an empty or unknown plan or task.
    int LocateTask(const QString& planName, const QString& taskName, int& plan, int& task);

    QList<TaskPlanInfo> m_listPlan;
    bool m_bWeekPlan = false;
    QList<IMonitorPlanListener*> m_listListener;
    std::string m_strFilePath;
    kalp::pugi::xml_document m_doc;
    /// The path of a file that could not be understood, until it is set aside.
    std::string m_damagedPath;
};
