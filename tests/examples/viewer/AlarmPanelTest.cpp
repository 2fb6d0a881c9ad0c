#include "AlarmPanel.h"
#include "Cameras.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

namespace {

class AlarmPanelTest : public HostFixture
{
protected:
    QStringList Lines(const viewer::AlarmPanel& panel) const
    {
        QStringList lines;
        for (int row = 0; row < panel.count(); ++row)
            lines << panel.item(row)->text();
        return lines;
    }

    bool Shows(const viewer::AlarmPanel& panel, const QString& text) const
    {
        return WaitUntil([&] { return !Lines(panel).filter(text).isEmpty(); });
    }
};

} // namespace

TEST_F(AlarmPanelTest, OfflineAndOnlineCamerasRaiseAndEndTheirAlarms)
{
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {}, {}, {});
    m_host.Devices().Flush();
    viewer::AlarmPanel panel;
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), cameras));

    const qint64 device = cameras[1].section('$', 0, 0).toLongLong();
    ASSERT_TRUE(m_host.Devices().SetOnline(device, false));
    EXPECT_TRUE(Shows(panel, "Camera 2  Device Offline  began")) << Lines(panel).join('\n').toStdString();
    ASSERT_TRUE(m_host.Devices().SetOnline(device, true));
    EXPECT_TRUE(Shows(panel, "Camera 2  Device Offline  ended")) << Lines(panel).join('\n').toStdString();

    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), false);
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), false);
    EXPECT_TRUE(Shows(panel, "Camera 3  IPC Offline  began"));
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), true);
    EXPECT_TRUE(Shows(panel, "Camera 3  IPC Offline  ended"));
    EXPECT_EQ(Lines(panel).filter("IPC Offline").size(), 2) << "each change once";
}

TEST_F(AlarmPanelTest, ARestartedPanelShowsTheLoggedAlarmsNewestFirst)
{
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {}, {}, {});
    m_host.Devices().Flush();
    {
        viewer::AlarmPanel panel;
        ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), cameras));
        viewer::ReportMotion(m_host, cameras[0]);
        ASSERT_TRUE(Shows(panel, "Camera 1  Motion Detection  began"));
        viewer::ReportMotion(m_host, cameras[3]);
        ASSERT_TRUE(Shows(panel, "Camera 4  Motion Detection  began"));
        m_host.Sdk().Alarm().Flush();
        m_host.AlarmLog().Flush();
    }
    viewer::AlarmPanel again;
    ASSERT_TRUE(again.Listen(m_host.Sdk(), m_host.Devices(), cameras));
    const QStringList lines = Lines(again);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("Camera 4  Motion Detection  began")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].contains("Camera 1  Motion Detection  began")) << qPrintable(lines[1]);
}
