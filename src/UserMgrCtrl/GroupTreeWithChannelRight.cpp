#include "UserMgrCtrl/GroupTreeWithChannelRight.h"

#include "ULVOLogic/IDeviceManager.h"
#include "UserMgrCtrl/private/ChannelRightCore.h"

namespace Ambrel {
namespace {

const std::vector<std::pair<int, int>> kWatchedCodes = {{1002, 1002}, {1004, 1007}, {1019, 1022}, {1027, 1027},
                                                        {1031, 1031}, {1035, 1038}, {1041, 1043}};

std::unique_ptr<IChannelRightValidator> ValidatorOf(int mode)
{
    switch (mode) {
    case GroupTreeWithChannelRight::kRealPlay:
        return std::make_unique<RealPlayChnlValidator>();
    case GroupTreeWithChannelRight::kPlayback:
        return std::make_unique<PlaybackChnlValidator>();
    case GroupTreeWithChannelRight::kUserManagement:
        return std::make_unique<UsermgrChnlValidator>();
    default:
        return nullptr;
    }
}

} // namespace

GroupTreeWithChannelRight::GroupTreeWithChannelRight(QWidget* parent, int mode)
    : GroupTreeCtrl(parent)
    , m_mode(mode)
{
    Init();
}

void GroupTreeWithChannelRight::Init()
{
    m_admin = ChannelRightCore::AdministratorLoggedIn();
    m_core = std::make_unique<ChannelRightCore>(ValidatorOf(m_mode), kWatchedCodes);
    m_timer = ChannelRightCore::StartTree(*this);
    OnTimer();
}

GroupTreeWithChannelRight::~GroupTreeWithChannelRight()
{
    m_timer->stop();
    ChannelRightCore::Watch(*this, this, false);
}

IChannelRightValidator* GroupTreeWithChannelRight::GetValidator() const
{
    return m_core->Validator();
}

int GroupTreeWithChannelRight::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (m_core->TakeEvent(event, true))
        emit SignalNeedRefreshAsyn();
    return 0;
}

int GroupTreeWithChannelRight::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (m_core->TakeEvent(event, false))
        emit SignalNeedRefreshAsyn();
    return 0;
}

void GroupTreeWithChannelRight::OnRefreshView()
{
    ChannelRightCore::StartWait(*m_timer);
}

void GroupTreeWithChannelRight::Update()
{
    m_timer->stop();
    m_core->RequestFull();
    OnTimer();
}

void GroupTreeWithChannelRight::HideNode(QMap<qint64, GroupChnlRightInfo>& map, qint64 id, QString channelId, bool hide)
{
    ChannelRightCore::HideNode(map, id, channelId, hide);
}

void GroupTreeWithChannelRight::OnTimer()
{
    const ULVOLogic::IDeviceManager* manager = ChannelRightCore::DeviceManager();
    if (!manager || !m_core->Validator() || (m_admin && m_mode != kUserManagement))
        return;
    if (!m_core->Recompute(*manager, m_channels, &m_devices))
        return;
    if (const auto hidden = ChannelRightCore::TakeChanges(m_channels))
        HideNodeChannel(*hidden);
    if (const auto hidden = ChannelRightCore::TakeChanges(m_devices))
        HideNodeDevice(*hidden);
}

} // namespace Ambrel
