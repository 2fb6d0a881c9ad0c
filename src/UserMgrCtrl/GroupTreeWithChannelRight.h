#pragma once

#include "Common/Export.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOLogic/Events.h"

#include <QMap>

#include <memory>

class QTimer;

namespace Ambrel {

class ChannelRightCore;
class IChannelRightValidator;
struct ChnlRightInfo;

/// The device tree by device group, without the channels that the logged-in user may not use for the tree's
/// purpose, and without the devices that are left without such a channel. It follows the device manager, and
/// recomputes at most once per 200 ms. GUI thread only; the device manager may tell it of changes on any thread.
class AMBREL_EXPORT GroupTreeWithChannelRight : public ULVOComponent::GroupTreeCtrl,
                                                public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    /// The purposes: 0 live view, 1 playback, 2 user management; any other hides nothing.
    enum Mode
    {
        kRealPlay = 0,
        kPlayback = 1,
        kUserManagement = 2,
        kUnfiltered = 3
    };
    using GroupChnlRightInfo = ChnlRightInfo;

    explicit GroupTreeWithChannelRight(QWidget* parent = nullptr, int mode = kUnfiltered);
    ~GroupTreeWithChannelRight() override;

    /// Null in a mode without one; the tree keeps it.
    IChannelRightValidator* GetValidator() const;
    /// Recomputes everything now.
    void Update();

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void SignalNeedRefreshAsyn();

public slots:
    /// Starts the 200 ms wait unless it is running, so that a burst of changes gives one recomputation.
    void OnRefreshView();
    void OnTimer();

protected:
    void HideNode(QMap<qint64, GroupChnlRightInfo>& map, qint64 id, QString channelId, bool hide);

private:
    void Init();

    int m_mode;
    bool m_admin = false;
    QTimer* m_timer = nullptr;
    std::unique_ptr<ChannelRightCore> m_core;
    QMap<qint64, GroupChnlRightInfo> m_channels;
    QMap<qint64, GroupChnlRightInfo> m_devices;
};

} // namespace Ambrel
