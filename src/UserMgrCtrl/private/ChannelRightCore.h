#pragma once

#include "UserMgrCtrl/ChannelRightValidators.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ULVOComponent {
class GroupTreeCtrl;
}
namespace ULVOLogic {
class IDeviceManager;
class IULVOLogicObserver;
struct ULVOLogicEvent;
} // namespace ULVOLogic

namespace Ambrel {

/// Whether one channel or device is shown, and whether that changed at the last recomputation.
struct ChnlRightInfo
{
    qint64 id = -1;
    QString channelId;
    bool visible = false;
    bool changed = false;
};
using ChnlRightMap = QMap<qint64, ChnlRightInfo>;

/// What the rights-filtered device trees share: the validator, the event codes that ask for a recomputation, the
/// devices that changed since the last one, and the recomputation of the visibility records.
class ChannelRightCore
{
public:
    static constexpr int kFirstCode = 1002;
    static constexpr int kLastCode = 1046;
    /// A failed answer of this code still asks for a recomputation.
    static constexpr int kAlwaysRefreshCode = 1002;

    /// `watched`: ranges of codes, both ends included, that ask for a recomputation.
    ChannelRightCore(std::unique_ptr<IChannelRightValidator> validator,
                     const std::vector<std::pair<int, int>>& watched);

    IChannelRightValidator* Validator() const { return m_validator.get(); }
    const QMap<int, bool>& WatchedCodes() const { return m_watched; }

    /// Callable from any thread. Whether the event asks for a recomputation; if so, it is noted for the next one.
    bool TakeEvent(const ULVOLogic::ULVOLogicEvent* event, bool response);
    /// The next recomputation looks at everything.
    void RequestFull();

    /// Recomputes the channels of the devices that changed since the last call, or of all devices; false, with
    /// nothing changed, when the device list cannot be read. `devices` also gets the devices' records when given.
    bool Recompute(const ULVOLogic::IDeviceManager& manager, ChnlRightMap& channels, ChnlRightMap* devices);

    static void HideNode(ChnlRightMap& map, qint64 id, const QString& channelId, bool hide);
    /// Whether the logged-in user is the built-in administrator.
    static bool AdministratorLoggedIn();
    static ULVOLogic::IDeviceManager* DeviceManager();

    /// Sets a rights tree up: its single-shot timer, the queued refresh, and its watch on the device manager.
    template <class Tree>
    static QTimer* StartTree(Tree& tree)
    {
        auto* timer = new QTimer(&tree);
        timer->setSingleShot(true);
        QObject::connect(&tree, &Tree::SignalNeedRefreshAsyn, &tree, &Tree::OnRefreshView, Qt::QueuedConnection);
        QObject::connect(timer, &QTimer::timeout, &tree, &Tree::OnTimer);
        Watch(tree, &tree, true);
        return timer;
    }
    /// Starts the wait that gathers a burst of changes into one recomputation, unless it runs already.
    static void StartWait(QTimer& timer);
    /// With a device manager, the tree shows its devices and hears of their changes, or stops hearing.
    static void Watch(ULVOComponent::GroupTreeCtrl& tree, ULVOLogic::IULVOLogicObserver* observer, bool watch);
    /// The ids of every record that is not visible, once any record changed; the changed marks are cleared.
    static std::optional<std::set<qint64>> TakeChanges(ChnlRightMap& map);

private:
    void CheckChannel(const ULVOLogic::IDeviceManager& manager, qint64 channelId, ChnlRightMap& channels);
    void CheckDevice(const ULVOLogic::IDeviceManager& manager, qint64 deviceId, const ChnlRightMap& channels,
                     ChnlRightMap& devices);

    std::unique_ptr<IChannelRightValidator> m_validator;
    QMap<int, bool> m_watched;
    std::mutex m_mutex;
    bool m_full = true;
    std::set<qint64> m_changedDevices;
};

} // namespace Ambrel
