#include "UserMgrCtrl/RegionTreeWithChannelRight.h"

#include "Common/CurrentLogin.h"
#include "Common/ModuleManager.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/IUserManager.h"
#include "UserMgrCtrl/private/ChannelRightCore.h"

#include <QTimer>

#include <cstring>

namespace Ambrel {
namespace {

constexpr int kRefreshDelayMs = 200;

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
    m_admin = std::strcmp(CurrentLogin().userName, ULVOLogic::IUserManager::kAdministrator) == 0;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_core = std::make_unique<ChannelRightCore>(ValidatorOf(m_mode), kWatchedCodes);
    connect(this, &RegionTreeWithChannelRight::SignalNeedRefreshAsyn, this, &RegionTreeWithChannelRight::OnRefreshView,
            Qt::QueuedConnection);
    connect(m_timer, &QTimer::timeout, this, &RegionTreeWithChannelRight::OnTimer);
    if (ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager) {
        SetDeviceManager(manager);
        manager->AddObserver(this);
    }
    OnTimer();
}

RegionTreeWithChannelRight::~RegionTreeWithChannelRight()
{
    m_timer->stop();
    if (ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager)
        manager->RemoveObserver(this);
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
    if (!m_timer->isActive())
        m_timer->start(kRefreshDelayMs);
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
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!manager || m_admin || !m_core->Validator())
        return;
    if (!m_core->Recompute(*manager, m_channels, nullptr))
        return;
    if (const auto hidden = ChannelRightCore::TakeChanges(m_channels))
        HideNodeChannel(*hidden);
}

} // namespace Ambrel
