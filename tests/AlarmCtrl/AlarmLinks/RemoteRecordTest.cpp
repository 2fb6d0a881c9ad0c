/*
 * Checks that the record download linkage listens to the download component while it exists, but
 * leaves no recording behind when alarms or download results arrive. It also checks that
 * initialising fails without its dependencies.
 */
#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmLinkRemoteRecord.h"
#include "Common/ModuleManager.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "host/media/DownloadComponent.h"
#include "host/media/MediaComponents.h"

#include <QDirIterator>

TEST_F(LinkActionFixture, RecordDownloadLinkageRegistersAndNeverDownloads)
{
    // The inner block ends the linkage's life before the final check that its listener is gone.
    host::media::DownloadComponent& downloads = m_host.Media().Downloads();
    {
        AlarmLinkRemoteRecord link;
        ASSERT_EQ(link.InitComponent(Events(), Schemes()), 0);
        EXPECT_EQ(downloads.ListenerCount(), 1);
        Arm(CameraSource(), 302, [](AlarmInfo&) {});
        link.OnEventOccur(Alarm(CameraSource(), 302));
        AlarmEvent gone = Alarm(CameraSource(), 302);
        gone.nAlarmStat = AlarmState::Disappearing;
        link.OnEventDisappear(gone);
        downloads.ReportResult(0, 17);
        // Runs the event loop for a moment, so a download started with delay could still leave a
        // file.
        QTest::qWait(100);
        const QString records = QSystem::GetInstance()->m_SystemSetting.m_strRecordPath;
        EXPECT_FALSE(QDirIterator(records, QDir::Files, QDirIterator::Subdirectories).hasNext());
    }
    EXPECT_EQ(downloads.ListenerCount(), 0);
}

TEST_F(LinkActionFixture, RecordDownloadLinkageNeedsTheDownloadComponent)
{
    KWX::IDownloadComponent* const kept = g_ModuleManager.pDownloadModule;
    g_ModuleManager.pDownloadModule = nullptr;
    AlarmLinkRemoteRecord link;
    EXPECT_EQ(link.InitComponent(Events(), Schemes()), -1);
    // Restored before the next call, so that the second failure comes from the null event manager
    // alone.
    g_ModuleManager.pDownloadModule = kept;
    EXPECT_EQ(link.InitComponent(nullptr, Schemes()), -1);
    EXPECT_EQ(m_host.Media().Downloads().ListenerCount(), 0);
}
