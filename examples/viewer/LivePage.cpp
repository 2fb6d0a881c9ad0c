#include "LivePage.h"

#include "KWX/Types.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "SplitLayout/QSplitControl.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "kalp/Log.h"

#include <QVBoxLayout>

namespace viewer {

namespace {

constexpr int kDefaultProvider = 0;

} // namespace

LivePage::LivePage(const VeskPluginAPI::IMoudleManager& modules, QWidget* parent)
    : QWidget(parent)
    , m_splits(new QSplitControl(this))
    , m_ctrl(new QRealPlayCtrl(this))
{
    setObjectName("LivePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_splits);
    layout->addWidget(m_ctrl, 1);

    // The platform SDK first: the query component takes it over as it is set then.
    if (modules.pJorvSdk)
        m_ctrl->SetJorvSdk(modules.pJorvSdk);
    m_ctrl->SetStreamModule(modules.pRealStreamModule);
    m_ctrl->SetTalkStreamModule(modules.pTalkStreamModule);
    m_ctrl->SetPlaybackModule(modules.pPlaybackModule);
    m_ctrl->SetQueryModule(modules.pQueryModule);
    m_ctrl->SetRenderModule(modules.pRenderModule);
    m_ctrl->SetIvsDrawModule(modules.pIvsDrawModule);

    connect(m_splits, &QSplitControl::SignalChangeSplit, m_ctrl,
            [this](const SplitInfo_t& split) { m_ctrl->SetWndSplitInfo(&split); });
    // The control follows a cell dragged onto another with its stream; the request times follow too.
    connect(m_ctrl, &QRealPlayCtrl::sgnSwapOpenVideo, this, [this](long a, long b) {
        auto first = m_openedAt.extract(int(a));
        auto second = m_openedAt.extract(int(b));
        if (first)
            m_openedAt[int(b)] = first.mapped();
        if (second)
            m_openedAt[int(a)] = second.mapped();
    });
}

LivePage::~LivePage() = default;

int LivePage::FittingWindowCount(const WndSplitInfo& layouts, int cameras)
{
    int best = 0;
    for (const tagSplitInfo& layout : layouts.normal) {
        if (layout.count >= cameras && (best == 0 || layout.count < best))
            best = layout.count;
    }
    return best;
}

bool LivePage::Split(int windowCount)
{
    return m_ctrl->SplitVideoClient(windowCount) == 0;
}

void LivePage::Open(const QStringList& cameraIds)
{
    const int cells = std::min<int>(cameraIds.size(), m_ctrl->GetSmartWndSplitNum());
    for (int cell = 0; cell < cells; ++cell) {
        m_openedAt[cell] = std::chrono::steady_clock::now();
        const int result = m_ctrl->OpenVideo(kDefaultProvider, qUtf8Printable(cameraIds.at(cell)), KWX::StreamMain,
                                             cell, false, false, false, 0, 0, false);
        if (result != 0)
            KALP_LOG(Warning, "Cell %d cannot ask for camera %s: %d", cell, qUtf8Printable(cameraIds.at(cell)), result);
    }
}

void LivePage::CloseAll()
{
    m_ctrl->CloseAllWnd();
    m_openedAt.clear();
}

std::map<int, LivePage::Time> LivePage::OpenedCells() const
{
    return m_openedAt;
}

int LivePage::PortOf(int cell) const
{
    Play_Wnd_Info record;
    return m_ctrl->GetWndInfoByIndex(cell, &record) == 0 ? record.nPort : Play_Wnd_Info::kNoPort;
}

} // namespace viewer
