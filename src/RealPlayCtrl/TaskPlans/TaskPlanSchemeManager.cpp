/*
 * Holds the task plans in memory and keeps one XML file in step with them. LoadFile parses the
 * document into the plan list, removes repeated names and unusable channels, tells the listeners
 * and writes the result back. After that, each successful change ends in NotifyListeners, which
 * calls the listeners and then rebuilds and writes the whole document. Plans and tasks are
 * addressed by name, and the Locate methods turn names into list positions, so names have to stay
 * unique. A file that was damaged or had a foreign root is remembered by its path and set aside
 * before a save replaces it.
 */
#include "RealPlayCtrl/TaskPlans/TaskPlanSchemeManager.h"

#include "Common/XmlFile.h"
#include "SplitLayout/SplitXml.h"
#include "kalp/Log.h"

#include <algorithm>

using namespace TaskPlanCode;
using kalp::pugi::xml_node;

namespace {

constexpr char kRoot[] = "MonitorPlanScheme";
// Reading and writing share this format; after a change of it, times in existing files would read
// as invalid.
constexpr char kTimeFormat[] = "hh:mm:ss";
constexpr int kDaysOfWeek = 7;
// A window count from a file or a caller must not make a save write without end.
constexpr int kMaxWindows = tagSplitInfo::kMaxSlots;

// Gives the position of the first item with the name, or -1. The nameOf argument lets plans and
// tasks share one search.
template <typename Item, typename Name>
int IndexOf(const QList<Item>& items, const QString& name, Name nameOf)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return nameOf(item) == name; });
    return found == items.end() ? -1 : int(found - items.begin());
}

const QString& PlanName(const TaskPlanInfo& plan)
{
    return plan.strPlanName;
}

const QString& TaskName(const TaskInfo& task)
{
    return task.strTaskName;
}

// A missing or unreadable time becomes an invalid QTime, which WriteIntervals writes back as an
// empty text.
QTime ReadTime(const xml_node& element, const char* attribute)
{
    return QTime::fromString(QString::fromUtf8(element.attribute(attribute).as_string()), kTimeFormat);
}

// Appends two times per interval, the begin at an even position and the end at the odd one after
// it. Invalid times are kept as well, since leaving one out would shift all later pairs.
void ReadIntervals(const xml_node& parent, QList<QTime>& times)
{
    for (xml_node interval = parent.first_child(); interval; interval = interval.next_sibling()) {
        if (interval.type() != kalp::pugi::node_element)
            continue;
        times << ReadTime(interval, "BeginTime") << ReadTime(interval, "EndTime");
    }
}

void WriteIntervals(xml_node parent, const QList<QTime>& times)
{
    const auto text = [](const QTime& time) {
        return time.isValid() ? time.toString(kTimeFormat).toUtf8() : QByteArray();
    };
    // A begin without its end is left out, so 5 times give 2 intervals.
    for (int i = 0; i + 1 < times.size(); i += 2) {
        xml_node interval = parent.append_child("TimeInterval");
        // The byte array lives just until the end of the statement, which is enough because
        // pugixml copies the text on assignment.
        interval.append_attribute("BeginTime") = text(times[i]).constData();
        interval.append_attribute("EndTime") = text(times[i + 1]).constData();
    }
}

// Keeps the first of each name, in order.
template <typename Item, typename Name>
void DropRepeatedNames(QList<Item>& items, Name nameOf)
{
    QList<QString> seen;
    for (int i = 0; i < items.size();) {
        if (seen.contains(nameOf(items[i]))) {
            // The position stays the same after a removal, since the next item has moved into it.
            // With A, B, A, C the third goes and C is then looked at in its place.
            items.removeAt(i);
        } else {
            seen.append(nameOf(items[i]));
            ++i;
        }
    }
}

} // namespace

TaskPlanSchemeManager::TaskPlanSchemeManager() = default;

TaskPlanSchemeManager::~TaskPlanSchemeManager()
{
    // Saves without NotifyListeners, so no listener is called during destruction. If no path was
    // set, WriteDocument refuses and nothing is written.
    SaveFile(nullptr);
}

// Drops all plans held before it reads, so a failed load leaves an empty list. The path is taken
// over even then, and later changes are saved to it.
int TaskPlanSchemeManager::LoadFile(const char* path)
{
    m_listPlan.clear();
    m_doc.reset();
    m_strFilePath = path ? path : "";

    switch (Common::LoadXml(QString::fromStdString(m_strFilePath), m_doc)) {
    case Common::XmlLoad::Missing:
        return LoadFailed;
    case Common::XmlLoad::Damaged:
        // Makes the next save to this path set the unreadable file aside instead of writing over
        // it.
        m_damagedPath = m_strFilePath;
        return LoadFailed;
    case Common::XmlLoad::Loaded:
        break;
    }
    // The repairs come before the listeners are told, because a listener may read the plans from
    // its callback. NotifyListeners also writes the repaired plans back; if that write fails it is
    // logged, and the load still answers Success.
    ParseXmlDoc();
    CheckTaskPlan();
    NotifyListeners();
    return Success;
}

// Null saves to the current path. Another path becomes the current one only after its write has
// succeeded, so a failed save leaves later saves going to the old file.
int TaskPlanSchemeManager::SaveFile(const char* path)
{
    // The document is rebuilt from the lists before each write, so changes belong in the lists and
    // not in m_doc.
    PacketXmlDoc();
    if (!path)
        return WriteDocument(m_strFilePath) ? Success : SaveFailed;
    if (!WriteDocument(path))
        return SaveFailed;
    m_strFilePath = path;
    return Success;
}

bool TaskPlanSchemeManager::WriteDocument(const std::string& path)
{
    if (path.empty())
        return false;
    // When the damaged file cannot be set aside, the save is refused and that file keeps its
    // content. The mark is cleared after the first success, or each later save would set aside the
    // file written just before.
    if (path == m_damagedPath) {
        if (!Common::SetDamagedFileAside(QString::fromStdString(path)))
            return false;
        m_damagedPath.clear();
    }
    return Common::SaveXml(QString::fromStdString(path), m_doc);
}

int TaskPlanSchemeManager::AppendTaskPlan(const TaskPlanInfo& plan)
{
    if (plan.strPlanName.isEmpty())
        return InvalidArgument;
    // The count is tested before the name, so a full list answers TooManyPlans even for a name it
    // already holds.
    if (!CheckPlanCount())
        return TooManyPlans;
    if (GetTaskPlanID(plan.strPlanName) >= 0)
        return PlanNameTaken;
    m_listPlan.append(plan);
    // The answer is that of the save: on SaveFailed the plan is in the list and the listeners know
    // of it, but the file does not hold it. The other changing methods that return this result
    // work the same way.
    return NotifyListeners();
}

int TaskPlanSchemeManager::ModifyTaskPlan(QString name, const TaskPlanInfo& plan)
{
    if (plan.strPlanName.isEmpty())
        return InvalidArgument;
    int index = -1;
    if (const int found = LocatePlan(name, index); found != Success)
        return found;
    const int other = GetTaskPlanID(plan.strPlanName);
    // Finding the plan itself is no clash, so it may keep its name. Renaming the plan at 0 to the
    // name of the one at 2 finds 2 and is refused.
    if (other >= 0 && other != index)
        return PlanNameTaken;
    m_listPlan[index] = plan;
    return NotifyListeners();
}

int TaskPlanSchemeManager::DeleteTaskPlan(QString name)
{
    int index = -1;
    if (const int found = LocatePlan(name, index); found != Success)
        return found;
    m_listPlan.removeAt(index);
    return NotifyListeners();
}

int TaskPlanSchemeManager::AppendTask(QString planName, const TaskInfo& task)
{
    if (task.strTaskName.isEmpty())
        return InvalidArgument;
    int plan = -1;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    // The name is tested before the count here, while InsertTask does it the other way round, so a
    // full plan can answer the two calls differently.
    if (GetTaskID(plan, task.strTaskName) >= 0)
        return TaskNameTaken;
    if (!CheckTaskCount(plan))
        return TooManyTasks;
    m_listPlan[plan].listTask.append(task);
    return NotifyListeners();
}

int TaskPlanSchemeManager::AppendTaskList(QString planName, const QList<TaskInfo>& tasks)
{
    if (tasks.isEmpty())
        return InvalidArgument;
    int plan = -1;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    bool appended = false;
    for (const TaskInfo& task : tasks) {
        // Tasks with an empty or taken name are passed over without an error. A name that occurs
        // twice in the given list is caught too, as the first one is already in the plan when the
        // second is looked up.
        if (task.strTaskName.isEmpty() || GetTaskID(plan, task.strTaskName) >= 0)
            continue;
        if (!CheckTaskCount(plan)) {
            // The tasks appended before the limit was reached stay in the plan, so listeners and
            // file must learn of them although the answer is an error. With room for one task and
            // three new ones given, the first is kept.
            if (appended)
                NotifyListeners();
            return TooManyTasks;
        }
        m_listPlan[plan].listTask.append(task);
        appended = true;
    }
    return NotifyListeners();
}

int TaskPlanSchemeManager::InsertTask(QString planName, QString beforeName, const TaskInfo& task)
{
    if (beforeName.isEmpty() || task.strTaskName.isEmpty())
        return InvalidArgument;
    int plan = -1;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    if (!CheckTaskCount(plan))
        return TooManyTasks;
    if (GetTaskID(plan, task.strTaskName) >= 0)
        return TaskNameTaken;
    QList<TaskInfo>& list = m_listPlan[plan].listTask;
    const int before = GetTaskID(plan, beforeName);
    // An unknown beforeName puts the task at the end. With A, B, C and beforeName B the position
    // is 1, which gives A, the new task, B, C.
    list.insert(before < 0 ? list.size() : before, task);
    return NotifyListeners();
}

int TaskPlanSchemeManager::ModifyTask(QString planName, QString taskName, const TaskInfo& task)
{
    if (task.strTaskName.isEmpty())
        return InvalidArgument;
    int plan = -1;
    int index = -1;
    if (const int found = LocateTask(planName, taskName, plan, index); found != Success)
        return found;
    const int other = GetTaskID(plan, task.strTaskName);
    // As with plans, a task may keep its own name but not take that of another task in the same
    // plan.
    if (other >= 0 && other != index)
        return TaskNameTaken;
    m_listPlan[plan].listTask[index] = task;
    return NotifyListeners();
}

int TaskPlanSchemeManager::DeleteTask(QString planName, QString taskName)
{
    int plan = -1;
    int index = -1;
    if (const int found = LocateTask(planName, taskName, plan, index); found != Success)
        return found;
    m_listPlan[plan].listTask.removeAt(index);
    return NotifyListeners();
}

int TaskPlanSchemeManager::SwapTask(QString planName, QString taskA, QString taskB)
{
    if (taskA.isEmpty() || taskB.isEmpty() || taskA == taskB)
        return InvalidArgument;
    int plan = -1;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    const int a = GetTaskID(plan, taskA);
    const int b = GetTaskID(plan, taskB);
    if (a < 0 || b < 0)
        return NoTask;
    m_listPlan[plan].listTask.swapItemsAt(a, b);
    return NotifyListeners();
}

int TaskPlanSchemeManager::GetTaskPlanNames(QList<QString>* names)
{
    if (!names)
        return InvalidArgument;
    names->clear();
    for (const TaskPlanInfo& plan : qAsConst(m_listPlan))
        names->append(plan.strPlanName);
    return Success;
}

// Answers the number of plans, not of tasks.
int TaskPlanSchemeManager::GetTaskCount()
{
    return m_listPlan.size();
}

// The caller gets a copy, so edits to it take effect only through ModifyTaskPlan.
int TaskPlanSchemeManager::GetTaskPlanInfo(QString name, TaskPlanInfo* plan)
{
    if (!plan)
        return InvalidArgument;
    int index = -1;
    if (const int found = LocatePlan(name, index); found != Success)
        return found;
    *plan = m_listPlan[index];
    return Success;
}

int TaskPlanSchemeManager::GetTaskNames(QString planName, QList<QString>* names)
{
    if (!names)
        return InvalidArgument;
    // Cleared before the lookup, so the caller is left with an empty list and no old names when
    // the plan does not exist.
    names->clear();
    int plan = -1;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    for (const TaskInfo& task : qAsConst(m_listPlan[plan].listTask))
        names->append(task.strTaskName);
    return Success;
}

int TaskPlanSchemeManager::GetTaskInfo(QString planName, QString taskName, TaskInfo* task)
{
    if (!task)
        return InvalidArgument;
    int plan = -1;
    int index = -1;
    if (const int found = LocateTask(planName, taskName, plan, index); found != Success)
        return found;
    *task = m_listPlan[plan].listTask[index];
    return Success;
}

bool TaskPlanSchemeManager::IsDayPlan()
{
    return !m_bWeekPlan;
}

int TaskPlanSchemeManager::SetDayPlan(bool dayPlan)
{
    m_bWeekPlan = !dayPlan;
    // The answer below carries the mode, so a failed write shows in the log alone.
    NotifyListeners();
    // Stored callers read the mode from this answer, not a result code.
    return m_bWeekPlan ? 0 : 1;
}

// The manager does not own the listener and calls it until DelListener removes it, so it has to be
// removed before it is destroyed. Registering it twice still gives one call per change.
int TaskPlanSchemeManager::AddListener(IMonitorPlanListener* listener)
{
    if (!listener)
        return InvalidArgument;
    if (!m_listListener.contains(listener))
        m_listListener.append(listener);
    return Success;
}

int TaskPlanSchemeManager::DelListener(IMonitorPlanListener* listener)
{
    if (!listener)
        return InvalidArgument;
    m_listListener.removeAll(listener);
    return Success;
}

int TaskPlanSchemeManager::GetTaskPlanID(QString name)
{
    return IndexOf(m_listPlan, name, PlanName);
}

int TaskPlanSchemeManager::GetTaskID(int planIndex, QString name)
{
    // The -2 tells a bad plan position from -1, a plan without such a task. Both are negative, so
    // callers that test the sign cover the two at once.
    if (planIndex < 0 || planIndex >= m_listPlan.size())
        return -2;
    return IndexOf(m_listPlan[planIndex].listTask, name, TaskName);
}

// Common first step of the methods that take a plan name. The position holds only until the plan
// list changes, so it is looked up for each call and not stored.
int TaskPlanSchemeManager::LocatePlan(const QString& name, int& plan)
{
    if (name.isEmpty())
        return InvalidArgument;
    plan = GetTaskPlanID(name);
    return plan < 0 ? NoPlan : Success;
}

int TaskPlanSchemeManager::LocateTask(const QString& planName, const QString& taskName, int& plan, int& task)
{
    // Both names are checked before any lookup, so an empty task name gives InvalidArgument even
    // when the plan is unknown.
    if (planName.isEmpty() || taskName.isEmpty())
        return InvalidArgument;
    if (const int found = LocatePlan(planName, plan); found != Success)
        return found;
    task = GetTaskID(plan, taskName);
    return task < 0 ? NoTask : Success;
}

bool TaskPlanSchemeManager::CheckPlanCount()
{
    return m_listPlan.size() < MaximumPlanCount();
}

// The index is not checked here, so it must come from a successful LocatePlan.
bool TaskPlanSchemeManager::CheckTaskCount(int planIndex)
{
    return m_listPlan[planIndex].listTask.size() < MaximumTaskCount();
}

int TaskPlanSchemeManager::NotifyListeners()
{
    // The size is read at every step: a listener may register or remove listeners from its callback.
    for (int i = 0; i < m_listListener.size(); ++i) {
        if (IMonitorPlanListener* listener = m_listListener[i])
            listener->OnMonitorPlanChanged();
    }
    // Written after the callbacks, so that changes a listener makes to the plans reach the file as
    // well. Such a change enters this method again from within the loop, so a listener that
    // changed the plans at every call would never let it end.
    const int result = SaveFile(nullptr);
    if (result != Success)
        KALP_LOG(Error, "Cannot write the task plans to %s", m_strFilePath.c_str());
    return result;
}

// Brings loaded plans to the rules the editing methods rely on, above all that a name occurs once.
// The first of several plans with one name wins, and the tasks of the others are lost with them.
void TaskPlanSchemeManager::CheckTaskPlan()
{
    DropRepeatedNames(m_listPlan, PlanName);
    for (TaskPlanInfo& plan : m_listPlan) {
        DropRepeatedNames(plan.listTask, TaskName);
        for (TaskInfo& task : plan.listTask) {
            for (auto window = task.mapWndChnls.begin(); window != task.mapWndChnls.end();) {
                QList<ChnlInfo>& channels = window.value();
                for (ChnlInfo& channel : channels) {
                    // A channel without a TimeSpan attribute is read as 0 and gets the default of
                    // a new ChnlInfo here.
                    if (channel.nTimeSpan < 1)
                        channel.nTimeSpan = ChnlInfo().nTimeSpan;
                }
                channels.erase(std::remove_if(channels.begin(), channels.end(),
                                              [](const ChnlInfo& channel) { return channel.strChnlId.empty(); }),
                               channels.end());
                // Erasing returns the following window, so the iterator never steps on from a
                // removed entry. A window whose last channel went away loses its map entry, which
                // reads the same as an empty list when the plan is saved.
                window = channels.isEmpty() ? task.mapWndChnls.erase(window) : std::next(window);
            }
        }
    }
}

int TaskPlanSchemeManager::ParseXmlDoc()
{
    xml_node root = m_doc.child(kRoot);
    if (!root) {
        // Written back at once, so the file with the foreign root goes aside first.
        m_bWeekPlan = false;
        m_damagedPath = m_strFilePath;
        // A foreign root counts as an empty set of plans in day mode and not as a failed load;
        // LoadFile has already cleared the list.
        return Success;
    }
    return ParsePlanInfo(root);
}

int TaskPlanSchemeManager::ParsePlanInfo(xml_node& root)
{
    // Without the attribute this is false, which means day mode.
    m_bWeekPlan = root.attribute("BeWeekPlan").as_bool();
    for (xml_node element : root.children()) {
        if (element.type() != kalp::pugi::node_element)
            continue;
        TaskPlanInfo plan;
        plan.strPlanName = QString::fromUtf8(element.attribute("planname").as_string());
        for (xml_node child : element.children()) {
            // The child's name picks the branch, so tasks and times may come in any order, and
            // elements with other names are ignored.
            const QLatin1String name(child.name());
            if (name == QLatin1String("Task")) {
                TaskInfo task;
                task.strTaskName = QString::fromUtf8(child.attribute("name").as_string());
                task.nWndCount = child.attribute("windows").as_int();
                task.nSpanTime = child.attribute("spantime").as_int();
                LoadSplitInfoXML(child, &task.stSplitInfo, 1);
                ParseWndInfo(child, task.mapWndChnls);
                plan.listTask.append(task);
            } else if (name == QLatin1String("DayPlan")) {
                ReadIntervals(child, plan.listDayTime);
            } else if (name == QLatin1String("WeekPlan")) {
                for (xml_node day : child.children()) {
                    if (day.type() != kalp::pugi::node_element)
                        continue;
                    const int index = day.attribute("DayInWeek").as_int();
                    // The number selects one of seven lists, so 0 to 6 are valid and it must be
                    // tested before it is used. A value outside ends the reading of this week.
                    if (index < 0 || index >= kDaysOfWeek)
                        break;
                    // Intervals are appended, so two Day elements with the same number add up in
                    // one list.
                    ReadIntervals(day, plan.listWeekTime[index]);
                }
            }
        }
        // Repeated names are let in at this point, and CheckTaskPlan drops them after the parsing.
        m_listPlan.append(plan);
    }
    return Success;
}

int TaskPlanSchemeManager::ParseWndInfo(xml_node& task, QMap<int, QList<ChnlInfo>>& channels)
{
    // The walk starts at the first Window but then takes each later element whatever its name; one
    // without a Channel child adds nothing.
    for (xml_node window = task.child("Window"); window; window = window.next_sibling()) {
        if (window.type() != kalp::pugi::node_element)
            continue;
        const int number = window.attribute("WndNo").as_int();
        for (xml_node entry = window.child("Channel"); entry; entry = entry.next_sibling()) {
            if (entry.type() != kalp::pugi::node_element)
                continue;
            ChnlInfo channel;
            channel.strChnlId = entry.attribute("ChannelId").as_string();
            channel.nStreamType = entry.attribute("StreamType").as_int();
            channel.nTimeSpan = entry.attribute("TimeSpan").as_int();
            channel.nPrePosition = entry.attribute("PrePosition").as_int();
            // The map entry is created with the first channel, so a window without channels has
            // none. Two Window elements with the same number are joined in file order.
            channels[number].append(channel);
        }
    }
    return Success;
}

// Writes the element and attribute names that ParsePlanInfo and ParseWndInfo read. The names are
// spelled out on both sides, so a change here needs the same change there.
int TaskPlanSchemeManager::PacketXmlDoc()
{
    xml_node root = Common::StartXml(m_doc, kRoot);
    // ParsePlanInfo does not look at this value, so changing it does not alter how the plans are
    // read.
    root.append_attribute("version") = "2.0";
    root.append_attribute("BeWeekPlan") = m_bWeekPlan;
    for (const TaskPlanInfo& plan : qAsConst(m_listPlan)) {
        xml_node planElement = root.append_child("Plan");
        planElement.append_attribute("planname") = plan.strPlanName.toUtf8().constData();
        for (const TaskInfo& task : plan.listTask) {
            xml_node taskElement = planElement.append_child("Task");
            taskElement.append_attribute("name") = task.strTaskName.toUtf8().constData();
            taskElement.append_attribute("windows") = task.nWndCount;
            taskElement.append_attribute("spantime") = task.nSpanTime;
            SaveSplitInfoXML(taskElement, &task.stSplitInfo, 1);
            // Writes one element for each window number below the count, with or without channels,
            // and stops at kMaxWindows. With a count of 4, channels kept under window 6 are not
            // saved, and a count of 0 or less writes no window.
            for (int window = 0; window < std::min(task.nWndCount, kMaxWindows); ++window) {
                xml_node windowElement = taskElement.append_child("Window");
                windowElement.append_attribute("WndNo") = window;
                for (const ChnlInfo& channel : task.mapWndChnls.value(window)) {
                    xml_node entry = windowElement.append_child("Channel");
                    entry.append_attribute("ChannelId") = channel.strChnlId.c_str();
                    entry.append_attribute("StreamType") = channel.nStreamType;
                    entry.append_attribute("TimeSpan") = channel.nTimeSpan;
                    entry.append_attribute("PrePosition") = channel.nPrePosition;
                }
            }
        }
        // Day and week times are both written whatever the mode is, so switching with SetDayPlan
        // loses neither.
        WriteIntervals(planElement.append_child("DayPlan"), plan.listDayTime);
        xml_node week = planElement.append_child("WeekPlan");
        // All seven days get an element, even those without intervals, and the number written is
        // the list position that is read back.
        for (int day = 0; day < kDaysOfWeek; ++day) {
            xml_node dayElement = week.append_child("Day");
            dayElement.append_attribute("DayInWeek") = day;
            WriteIntervals(dayElement, plan.listWeekTime[size_t(day)]);
        }
    }
    return Success;
}
