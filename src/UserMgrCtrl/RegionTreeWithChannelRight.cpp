#include "UserMgrCtrl/RegionTreeWithChannelRight.h"

#include "ULVOLogic/IDeviceManager.h"
#include "UserMgrCtrl/private/ChannelRightCore.h"

namespace Ambrel {
namespace {

const std::vector<std::pair<int, int>> kWatchedCodes = {{1002, 1002}, {1008, 1011}, {1019, 1022}, {1027, 1027},
                                                        {1031, 1031}, {1035, 1038}, {1041, 1043}};

std::unique_ptr<IChannelRightValidator> ValidatorOf(int mode)
{
    switch (mode) {
    case 0:
        return std::make_unique<RealPlayChnlValidator>();
    case 1:
        return std::make_unique<PlaybackChnlValidator>();
    default:
        return nullptr;
    }
}

} // namespace

RegionTreeWithChannelRight::RegionTreeWithChannelRight(QWidget* parent, int mode)
    : RegionTreeCtrl(parent)
    , m_mode(mode)
{
    Init();
}

void RegionTreeWithChannelRight::Init()
{
    m_admin = ChannelRightCore::AdministratorLoggedIn();
    m_core = std::make_unique<ChannelRightCore>(ValidatorOf(m_mode), kWatchedCodes);
    m_timer = ChannelRightCore::StartTree(*this);
    OnTimer();
}

RegionTreeWithChannelRight::~RegionTreeWithChannelRight()
{
    m_timer->stop();
    ChannelRightCore::Watch(*this, this, false);
    m_core.reset();
}

int RegionTreeWithChannelRight::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (m_core->TakeEvent(event, true))
        emit SignalNeedRefreshAsyn();
    return 0;
}

int RegionTreeWithChannelRight::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (m_core->TakeEvent(event, false))
        emit SignalNeedRefreshAsyn();
    return 0;
}

void RegionTreeWithChannelRight::OnRefreshView()
{
    ChannelRightCore::StartWait(*m_timer);
}

void RegionTreeWithChannelRight::Update()
{
    m_timer->stop();
    m_core->RequestFull();
    OnTimer();
}

void RegionTreeWithChannelRight::HideNode(QMap<qint64, RegionChnlRightInfo>& map, qint64 id, QString channelId,
                                          bool hide)
{
    ChannelRightCore::HideNode(map, id, channelId, hide);
}

void RegionTreeWithChannelRight::OnTimer()
{
    const ULVOLogic::IDeviceManager* manager = ChannelRightCore::DeviceManager();
    if (!manager || m_admin || !m_core->Validator())
        return;
    if (!m_core->Recompute(*manager, m_channels, nullptr))
        return;
    if (const auto hidden = ChannelRightCore::TakeChanges(m_channels))
        HideNodeChannel(*hidden);
}

} // namespace Ambrel
