#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkRemoteRecord.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ModuleManager.h"
#include "VeskPluginAPI/IMoudleManager.h"

#include <QTimer>

namespace {
constexpr int kDownloadCheckMs = 1000;
}

AlarmLinkRemoteRecord::AlarmLinkRemoteRecord(QObject* parent)
    : QObject(parent)
{
    // The timer runs over download lists that no alarm fills, so it ticks without work.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AlarmLinkRemoteRecord::OnDealWithDownloadRecordTimer);
    timer->start(kDownloadCheckMs);
    connect(this, &AlarmLinkRemoteRecord::SignalEventOccur, this, &AlarmLinkRemoteRecord::OnDealWithEventOccur,
            Qt::QueuedConnection);
    connect(this, &AlarmLinkRemoteRecord::SignalEventDisappear, this, &AlarmLinkRemoteRecord::OnDealWithEventDisappear,
            Qt::QueuedConnection);
}

AlarmLinkRemoteRecord::~AlarmLinkRemoteRecord()
{
    UninitComponent();
}

int AlarmLinkRemoteRecord::InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                                         QSharedPointer<AlarmSchemeManager> pSchemeManager)
{
    KWX::IDownloadComponent* downloads = g_ModuleManager.pDownloadModule;
    if (!pEventManager || !pSchemeManager || !downloads)
        return -1;
    UninitComponent();
    m_pEventManager = std::move(pEventManager);
    m_pSchemeManager = std::move(pSchemeManager);
    m_pEventManager->AddListener(this);
    m_pDownloads = downloads;
    m_pDownloads->AddListener(this, nullptr);
    return 0;
}

int AlarmLinkRemoteRecord::UninitComponent()
{
    if (m_pEventManager)
        m_pEventManager->DelListener(this);
    if (m_pDownloads)
        m_pDownloads->RemoveListener(this);
    m_pDownloads = nullptr;
    m_pEventManager.reset();
    m_pSchemeManager.reset();
    return 0;
}

int AlarmLinkRemoteRecord::OnEventOccur(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkRemoteRecord::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

long AlarmLinkRemoteRecord::OnDownloadResult(int, int, long, void*)
{
    return 0;
}

long AlarmLinkRemoteRecord::OnDownloadProgress(int, quint64, long, void*)
{
    return 0;
}

long AlarmLinkRemoteRecord::OnCancelDownload(int, quint64, long, void*)
{
    return 0;
}

long AlarmLinkRemoteRecord::OnReDownLoadResult(int, int, void*)
{
    return 0;
}

void AlarmLinkRemoteRecord::OnDealWithEventOccur(const AlarmEvent_t&) {}

void AlarmLinkRemoteRecord::OnDealWithEventDisappear(const AlarmEvent_t&) {}

void AlarmLinkRemoteRecord::OnDealWithDownloadRecordTimer() {}
