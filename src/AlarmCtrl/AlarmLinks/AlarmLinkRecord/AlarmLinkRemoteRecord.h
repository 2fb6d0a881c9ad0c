#pragma once

#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"
#include "KWX/Download.h"

#include <QObject>
#include <QSharedPointer>

class AlarmEventManager;
class AlarmSchemeManager;

/// The linkage that would copy a device's own recording of an alarm into the record folder. It registers with the
/// alarm manager and the host's download component, but no alarm starts a download: it takes no action. GUI thread;
/// the download component may call its listener from any thread, and the listener touches nothing.
class AlarmLinkRemoteRecord : public QObject, public IAlarmEventListener, public KWX::IDownloadListener
{
    Q_OBJECT

public:
    explicit AlarmLinkRemoteRecord(QObject* parent = nullptr);
    ~AlarmLinkRemoteRecord() override;

    /// -1, registering nothing, when a manager or the download component is missing; else 0.
    int InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                      QSharedPointer<AlarmSchemeManager> pSchemeManager);
    /// Withdraws both registrations. Always 0.
    int UninitComponent();

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;

    long OnDownloadResult(int result, int nCmd, long downloadid, void* user) override;
    long OnDownloadProgress(int progress, quint64 size, long downloadid, void* user) override;
    long OnCancelDownload(int progress, quint64 currentsize, long downloadid, void* user) override;
    long OnReDownLoadResult(int nOldDownLoadID, int nCurDownLoadid, void* user) override;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);
    void SignalEventDisappear(const AlarmEvent_t& event);

private slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnDealWithEventDisappear(const AlarmEvent_t& event);
    void OnDealWithDownloadRecordTimer();

private:
    QSharedPointer<AlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    KWX::IDownloadComponent* m_pDownloads = nullptr; ///< The component it registered with; borrowed.
};
