// The department tree and the rights-filtered device tree at scale: 5,000 departments in 8 levels with 200,000
// persons, checked and unchecked at once and counted after one more person; 2,000 devices with 32,000 channels,
// recomputed after one device changed.

#include "Common/ClientLogCtrl.h"
#include "Common/ModuleManager.h"
#include "System/qsystem.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "ULVOModel/DepTreeModel.h"
#include "UserMgrCtrl/DepTreeWidget.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "VeskGUI/VeskViews.h"
#include "host/Host.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItem>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDepartments = 5000;
constexpr int kLevels = 8;
constexpr int kPersons = 200000;
constexpr int kDevices = 2000;
constexpr int kChannelsPerDevice = 16;
constexpr double kCheckBudgetMs = 200;
constexpr double kCountBudgetMs = 20;
constexpr double kDeviceBudgetMs = 100;

double Ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// Level by level, each department's children spread over the level above, until the count is reached.
std::vector<quint32> FillDepartments(ULVOModel::ACSUserDataManager& store)
{
    // `all` holds the departments in order of creation, so its last entry lies on the deepest
    // level; Departments() relies on that for its newcomer.
    std::vector<quint32> all{store.AddDepartment(0, "Company")};
    std::vector<quint32> level = all;
    // 4999 / 7 = 714 departments for each of levels 2 to 7.
    const int perLevel = (kDepartments - 1) / (kLevels - 1);
    for (int depth = 2; depth <= kLevels; ++depth) {
        std::vector<quint32> next;
        // The last level takes what the division left over: 5000 - (1 + 6 * 714) = 715, so that
        // the total is exactly kDepartments.
        const int count = depth == kLevels ? kDepartments - static_cast<int>(all.size()) : perLevel;
        // Parents are taken in turn. All of level 2 hangs under the company, levels 3 to 7 get one
        // child per parent, and on level 8 the first parent gets two.
        for (int i = 0; i < count; ++i)
            next.push_back(store.AddDepartment(level[i % level.size()], QString("Dept %1-%2").arg(depth).arg(i)));
        // Copied into `all` before `next` is moved from below.
        all.insert(all.end(), next.begin(), next.end());
        level = std::move(next);
    }
    std::vector<ULVOModel::_PERSON> persons(kPersons);
    for (int i = 0; i < kPersons; ++i) {
        persons[i].strCode = QString::number(i + 1);
        persons[i].strUserId = persons[i].strCode;
        persons[i].strName = "Person " + persons[i].strCode;
        // Dealt out in turn over every level, the company included: 200000 / 5000 = 40 persons in
        // each department.
        persons[i].nDepartmentId = static_cast<int>(all[i % all.size()]);
    }
    store.AddPersons(persons);
    return all;
}

// Times two widgets on one store: a picker that shows persons, checked and unchecked from the top,
// and a management tree whose head count must follow one more person. Filling the store and
// building the widgets stay outside the timings.
bool Departments()
{
    ULVOModel::ACSUserDataManager store(Sandbox::Folder() + "/departments.db");
    const std::vector<quint32> departments = FillDepartments(store);

    Ambrel::DepTreeWidget picker;
    picker.EnablePerson(true);
    picker.InitDepTreeDlg(&store, Ambrel::DepTreeWidget::DepTreeDlg_Select);
    picker.EnableCheckBox(true);
    const QModelIndex first = picker.TreeView()->model()->index(0, 0);
    QStandardItem* top = picker.GetItem(first);
    QElapsedTimer timer;
    timer.start();
    // The state is set on the item before OnChecked is called for it, and both count, as do the
    // events they leave behind.
    top->setCheckState(Qt::Checked);
    picker.OnChecked(first, true);
    QApplication::processEvents();
    const double checkMs = Ms(timer);
    std::vector<QStandardItem*> checked;
    // Collected between the two measurements: checkMs is already taken, and the timer restarts
    // afterwards.
    picker.GetAllCheckedItem(checked);
    timer.restart();
    picker.UncheckAllItem();
    QApplication::processEvents();
    const double uncheckMs = Ms(timer);

    Ambrel::DepTreeWidget counts;
    counts.InitDepTreeDlg(&store, Ambrel::DepTreeWidget::DepTreeDlg_Management);
    ULVOModel::_PERSON newcomer;
    newcomer.strCode = newcomer.strUserId = "newcomer";
    newcomer.strName = "Newcomer";
    // The newcomer goes into a department on the eighth level, so the new count has to climb the
    // whole depth of the tree to reach the top item.
    newcomer.nDepartmentId = static_cast<int>(departments.back());
    // The picker is still alive here, so whatever it does about the new person is part of this
    // time too.
    timer.restart();
    store.AddPerson(newcomer);
    QApplication::processEvents();
    const double countMs = Ms(timer);
    const QString topText = counts.GetItem(counts.TreeView()->model()->index(0, 0))->text();

    std::printf("departments=%d\npersons=%d\nchecked_items=%zu\n", kDepartments, kPersons, checked.size());
    std::printf("check_all_ms=%.1f\nuncheck_all_ms=%.1f\ncount_after_add_ms=%.1f\n", checkMs, uncheckMs, countMs);
    std::printf("top_department=%s\n", qUtf8Printable(topText));
    // Checking the top must have reached everything, 5000 + 200000 = 205000 items, and the top
    // label must end in "(200001)". A fast but incomplete answer therefore fails as well.
    return checkMs <= kCheckBudgetMs && uncheckMs <= kCheckBudgetMs && countMs <= kCountBudgetMs &&
           checked.size() == static_cast<size_t>(kDepartments + kPersons) &&
           topText.endsWith(QString("(%1)").arg(kPersons + 1));
}

host::Device Recorder(int index, qint64 id)
{
    host::Device recorder{"Recorder " + std::to_string(index), DeviceType::NetworkRecorder};
    recorder.id = id;
    recorder.AddChannels(UnitType::Video, kChannelsPerDevice, "Lane");
    return recorder;
}

// Builds the tree for a user with few rights, then takes the permitted channel from one device and
// times how long the tree needs to hide that device.
bool Devices()
{
    host::Host host;
    std::vector<qint64> ids;
    host::Rights rights{MenuRight::Live, {}, 0};
    for (int i = 0; i < kDevices; ++i) {
        // Recorder gets id 0 here; the id that counts from now on is the one Add returns, and the
        // rights are keyed by it.
        ids.push_back(host.Devices().Add(Recorder(i, 0)));
        // Every other device has one permitted channel.
        if (i % 2 == 0)
            rights.channels[QString("%1$1$0$3").arg(ids.back()).toStdString()] = ChannelRight::Live;
    }
    host.Devices().Flush();
    // Added only now, when the rights list is complete with its 1000 channels.
    host.Users().AddUser("guard", rights);
    host.Users().LogIn("guard");
    QSystem::GetInstance()->InitAmbrel(host.Modules());

    QElapsedTimer timer;
    timer.start();
    auto tree =
        std::make_unique<Ambrel::GroupTreeWithChannelRight>(nullptr, Ambrel::GroupTreeWithChannelRight::kRealPlay);
    const double firstMs = Ms(timer);
    const size_t hiddenDevices = tree->HiddenDevices().size();

    // One device loses its permitted channel: the recorder comes back with three lanes.
    host::Device smaller = Recorder(0, ids.front());
    // Channels 0 to 2 stay and channel 3 goes, the very one that the rights name. Device 0 has an
    // even index, so it was visible until now.
    smaller.channels.resize(3);
    host.Devices().Add(smaller);
    host.Devices().Flush();
    // Restarted after Add and Flush, so that the host's own work on the change is left out.
    timer.restart();
    QApplication::processEvents(); // the model takes the changed device, the tree notes it
    // Called directly, so that the figure holds the work of the refresh and no waiting for a
    // timer.
    tree->OnTimer();
    const double changeMs = Ms(timer);
    const bool gone = tree->HiddenDevices().count(ids.front()) == 1;

    std::printf("devices=%d\nchannels=%d\nfirst_filter_ms=%.1f\nhidden_devices=%zu\n", kDevices,
                kDevices * kChannelsPerDevice, firstMs, hiddenDevices);
    std::printf("refresh_after_device_change_ms=%.1f\n", changeMs);
    // The tree goes first, then the singletons, then the global module manager is emptied, all
    // before `host` is destroyed on return.
    tree.reset();
    QSystem::DelInstance();
    ClientLogCtrl::DelInstance();
    g_ModuleManager = {};
    // The 1000 devices with an odd index have no permitted channel and must be hidden. The time of
    // the first filter is printed but not judged.
    return gone && hiddenDevices == kDevices / 2 && changeMs <= kDeviceBudgetMs;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    // Both results are stored before they are combined, so that the second part runs and prints
    // its figures even if the first fails.
    const bool departments = Departments();
    const bool devices = Devices();
    return departments && devices ? 0 : 1;
}
