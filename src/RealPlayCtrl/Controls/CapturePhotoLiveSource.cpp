#include "RealPlayCtrl/Controls/CapturePhotoLiveSource.h"

#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/Types.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"

#include <QPixmap>

namespace Ambrel {
namespace {

constexpr int kProvider = 1;
constexpr int kMainStream = 1;
constexpr int kSelectedCell = -1;
constexpr int kCellCount = 64;

/// A live-view control that reads the split-track file, as the photo dialog's cell should show a split camera.
class PhotoLiveView : public QRealPlayCtrl
{
public:
    explicit PhotoLiveView(QWidget* parent)
        : QRealPlayCtrl(parent, false, false)
    {
        if (m_pRealPlayFunction)
            m_pRealPlayFunction->ReadSplitInfoFromXML();
    }
};

} // namespace

CapturePhotoLiveSource::CapturePhotoLiveSource(QWidget* parent)
    : m_live(new PhotoLiveView(parent))
{
    m_live->SplitVideoClient(1);
    const auto& modules = g_ModuleManager;
    if (modules.pJorvSdk)
        m_live->SetJorvSdk(modules.pJorvSdk);
    if (modules.pRealStreamModule)
        m_live->SetStreamModule(modules.pRealStreamModule);
    if (modules.pRenderModule)
        m_live->SetRenderModule(modules.pRenderModule);
    if (modules.pTalkStreamModule)
        m_live->SetTalkStreamModule(modules.pTalkStreamModule);
    if (modules.pPlaybackModule)
        m_live->SetPlaybackModule(modules.pPlaybackModule);
    if (modules.pQueryModule)
        m_live->SetQueryModule(modules.pQueryModule);
    if (modules.pIvsDrawModule)
        m_live->SetIvsDrawModule(modules.pIvsDrawModule);
    m_live->SetCanChangeWnd(false);
    m_live->AutoAdjustBtns(false);
}

CapturePhotoLiveSource::~CapturePhotoLiveSource()
{
    Close();
}

QWidget* CapturePhotoLiveSource::View()
{
    return m_live;
}

int CapturePhotoLiveSource::Open(const QString& cameraId)
{
    const int result = m_live->OpenVideo(kProvider, cameraId.toUtf8().constData(), kMainStream, kSelectedCell, false,
                                         false, false, -1, -1, false);
    m_open = result == 0;
    return result;
}

void CapturePhotoLiveSource::Close()
{
    m_open = false;
    m_live->CloseAllWnd();
}

QImage CapturePhotoLiveSource::Capture()
{
    QPixmap picture;
    if (!m_open || !m_live->Capture(0, KWX::PicFormatJpeg, &picture))
        return QImage();
    return picture.toImage();
}

void CapturePhotoLiveSource::CloseDevice(qint64 deviceId)
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        Play_Wnd_Info info;
        if (m_live->GetWndInfoByIndex(cell, &info) == 0 && !info.strCameraID.empty() &&
            QCommon::IsCameraIDBelongsDevice(info.strCameraID, deviceId))
            m_live->CloseVideoByWnd(cell, true);
    }
}

void CapturePhotoLiveSource::SetDeviceOnline(qint64 deviceId, bool online)
{
    const QByteArray text = QByteArray::number(deviceId);
    if (online)
        m_live->ReOpenByDevId(text.constData());
    else
        m_live->CloseVideoByDevID(text.constData(), Reopen_WhenOnline);
}

} // namespace Ambrel
