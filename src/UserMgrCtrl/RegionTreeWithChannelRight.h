#pragma once

#include "Common/Export.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOLogic/Events.h"

#include <QMap>

#include <memory>

class QTimer;

namespace Ambrel {

class ChannelRightCore;
struct ChnlRightInfo;

/// The region tree without the channels that the logged-in user may not use for the tree's purpose. It never
/// filters for the administrator. It follows the device manager, and recomputes at most once per 200 ms. GUI thread
/// only; the device manager may tell it of changes on any thread.
class AMBREL_EXPORT RegionTreeWithChannelRight : public ULVOComponent::RegionTreeCtrl,
                                                 public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    using RegionChnlRightInfo = ChnlRightInfo;

    /// Mode 0 live view, 1 playback; any other hides nothing.
    explicit RegionTreeWithChannelRight(QWidget* parent = nullptr, int mode = 2);
    ~RegionTreeWithChannelRight() override;

    void Update();

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void SignalNeedRefreshAsyn();

public slots:
    void OnRefreshView();
    void OnTimer();

protected:
    void HideNode(QMap<qint64, RegionChnlRightInfo>& map, qint64 id, QString channelId, bool hide);

private:
    void Init();

    int m_mode;
    bool m_admin = false;
    QTimer* m_timer = nullptr;
    std::unique_ptr<ChannelRightCore> m_core;
    QMap<qint64, RegionChnlRightInfo> m_channels;
};

} // namespace Ambrel
