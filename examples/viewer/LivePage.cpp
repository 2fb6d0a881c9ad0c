#include "LivePage.h"

#include "KWX/Types.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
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
    , m_grid(new QVideoPlayDlg(this))
    , m_engine(std::make_unique<QRealPlayFunction>())
{
    setObjectName("LivePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_grid);

    // The platform SDK first: the query component takes it over as it is set then.
    if (modules.pJorvSdk)
        m_engine->SetJorvSdk(modules.pJorvSdk);
    if (modules.pRealStreamModule)
        m_engine->SetStreamModule(modules.pRealStreamModule);
    if (modules.pTalkStreamModule)
        m_engine->SetTalkStreamModule(modules.pTalkStreamModule);
    if (modules.pPlaybackModule)
        m_engine->SetPlaybackModule(modules.pPlaybackModule);
    if (modules.pQueryModule)
        m_engine->SetQueryModule(modules.pQueryModule);
    if (modules.pRenderModule)
        m_engine->SetRenderModule(modules.pRenderModule);
    if (modules.pIvsDrawModule)
        m_engine->SetIvsDrawModule(modules.pIvsDrawModule);
    m_engine->SetPlayCtrlDlg(m_grid);

    // A cell dragged onto another takes its stream along, so the engine's records and ours follow.
    connect(m_grid, &QVideoPlayDlg::sgnExchangeVideoWindow, this, [this](long a, long b) {
        m_engine->ExchangePlayWndInfoByWndIndex(a, b);
        auto first = m_openedAt.extract(int(a));
        auto second = m_openedAt.extract(int(b));
        if (first)
            m_openedAt[int(b)] = first.mapped();
        if (second)
            m_openedAt[int(a)] = second.mapped();
    });
}

LivePage::~LivePage()
{
    // The grid may be half destroyed along with the window, so the engine ends the streams without touching it.
    m_engine->DetachComponent();
}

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
    return m_grid->SplitVideoClient(windowCount) == 0;
}

void LivePage::Open(const QStringList& cameraIds)
{
    const int cells = std::min<int>(cameraIds.size(), m_grid->GetCurrentSplitNum());
    for (int cell = 0; cell < cells; ++cell) {
        m_openedAt[cell] = std::chrono::steady_clock::now();
        const int result =
            m_engine->OpenVideo(kDefaultProvider, qUtf8Printable(cameraIds.at(cell)), KWX::StreamMain, cell,
                                m_grid->GetPlayCtrlHWNDByID(cell), false, false, 0, 0, false, false);
        if (result != 0)
            KALP_LOG(Warning, "Cell %d cannot ask for camera %s: %d", cell, qUtf8Printable(cameraIds.at(cell)), result);
    }
}

void LivePage::CloseAll()
{
    m_engine->CloseAllWnd();
    m_openedAt.clear();
}

std::map<int, LivePage::Time> LivePage::OpenedCells() const
{
    return m_openedAt;
}

int LivePage::PortOf(int cell) const
{
    Play_Wnd_Info record;
    return m_engine->GetPlayWndInfoByWndIndex(cell, &record) == 0 ? record.nPort : Play_Wnd_Info::kNoPort;
}

} // namespace viewer
