#include "KWX/IvsDraw.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include "Common/ModuleManager.h"

#include <QProcess>
#include <QWidget>

namespace {

/// One cell that plays a camera whose picture is red on the left and blue on the right, with the assist stream at
/// half the size of the main one, through the host's media components.
class SplitVideo : public HostFixture
{
protected:
    SplitVideo()
    {
        host::Device device = host::Device::Camera("Hall", Halves({640, 360}).toStdString());
        device.channels.front().sources[KWX::StreamAssist] = Halves({320, 180}).toStdString();
        m_camera = CameraId(m_host.Devices().Add(device));

        m_grid.SplitVideoClient(1);
        m_grid.resize(800, 600);
        m_grid.show();
        m_engine.SetStreamModule(&m_host.Media().Streams());
        m_engine.SetRenderModule(&m_host.Media().Render());
        m_engine.SetIvsDrawModule(m_host.Modules().pIvsDrawModule);
        m_engine.SetPlayCtrlDlg(&m_grid);
    }

    static QString Halves(QSize size)
    {
        const QString path = TempPath(QStringLiteral("halves%1.mkv").arg(size.width()));
        const QString filter = QStringLiteral("color=red:%1x%2:d=2,drawbox=%3:0:%3:%2:blue:fill")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(size.width() / 2);
        EXPECT_EQ(QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", filter, "-c:v",
                                               "libx264", "-pix_fmt", "yuv420p", path}),
                  0);
        return path;
    }

    Play_Wnd_Info Record() const
    {
        Play_Wnd_Info record;
        m_engine.GetPlayWndInfoByWndIndex(0, &record);
        return record;
    }

    /// Playing, with a picture of this width decoded: split mode takes its regions from the picture's size.
    bool Plays(int width)
    {
        return WaitUntil([&] {
            const Play_Wnd_Info record = Record();
            int pictureWidth = 0;
            int pictureHeight = 0;
            if (record.nPlayState != PlayState::Playing)
                return false;
            m_host.Media().Render().GetSourcePictureSize(record.nPort, &pictureWidth, &pictureHeight);
            return pictureWidth == width;
        });
    }

    /// Whether the point of the cell, as a fraction of its size, comes to show the colour.
    bool Shows(QPointF at, const QColor& colour) const
    {
        return WaitUntil([&] {
            QWidget* surface = QWidget::find(m_grid.GetPlayCtrlHWNDByID(0));
            if (!surface)
                return false;
            const QImage picture = surface->grab().toImage();
            const QPoint point(int(picture.width() * at.x()), int(picture.height() * at.y()));
            return LooksLike(picture.pixelColor(point), colour);
        });
    }

    QVideoPlayDlg m_grid;
    QRealPlayFunction m_engine;
    QString m_camera;
};

const QPointF kSubWindow0(0.75, 0.25);
const QPointF kPanoramaLeft(0.1, 0.1);

} // namespace

TEST_F(SplitVideo, ARegionDraggedAndZoomedShowsTheSameSceneOnTheSmallerStream)
{
    ASSERT_EQ(m_engine.OpenVideo(0, m_camera.toUtf8().constData(), KWX::StreamMain, 0, m_grid.GetPlayCtrlHWNDByID(0),
                                 false, false, -1, -1, true, false),
              0);
    ASSERT_TRUE(Plays(640));
    m_engine.StartSplitMode(0, SplitMode_1Plus3);
    ASSERT_EQ(Record().nSplitMode, SplitMode_1Plus3);

    // Region 0 starts in the middle of the picture; a drag takes it into the blue half.
    QRect cell;
    m_grid.GetVideoPlayRect(0, cell);
    const int drag = (80 * cell.width() + 639) / 640;
    ASSERT_LE(drag * 640 / cell.width(), 82);
    ASSERT_TRUE(m_engine.SetCurrentWndToControl(0, SplitMode_1Plus3, 0));
    ASSERT_TRUE(m_engine.ControlSplitMove(0, SplitMode_1Plus3, 0, Split_DragPanorama, 0, drag, 0));
    ASSERT_TRUE(m_engine.ControlSplitMove(0, SplitMode_1Plus3, 0, Split_ZoomIn, 5, 0, 0));
    EXPECT_TRUE(Shows(kSubWindow0, Qt::blue));
    EXPECT_TRUE(Shows(kPanoramaLeft, Qt::red));

    ASSERT_EQ(m_engine.ExchangeStreamType(0, KWX::StreamAssist, false), 0);
    ASSERT_TRUE(Plays(320));
    m_engine.StartSplitMode(0, SplitMode_1Plus3);
    EXPECT_TRUE(Shows(kSubWindow0, Qt::blue));
    // The regions fit the smaller picture, so they can still be moved.
    ASSERT_TRUE(m_engine.SetCurrentWndToControl(0, SplitMode_1Plus3, 1));
    EXPECT_TRUE(m_engine.ControlSplitMove(0, SplitMode_1Plus3, 1, Split_DragSubWindow, 0, 2, 2));
    EXPECT_TRUE(Shows(kSubWindow0, Qt::blue));

    EXPECT_EQ(m_engine.CloseAllWnd(), 0);
    EXPECT_EQ(Record().nPort, Play_Wnd_Info::kNoPort);
    EXPECT_EQ(Record().nSessionId, Play_Wnd_Info::kNoSession);
}
