#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"
#include "VeskGUI/VeskDialog.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace UICommonMdl {
class ZelComboBox;
}

namespace Ambrel {

class DeviceSelect;
class IDevicePhotoSource;
class IUsbPhotoSource;
class MovableRect;

enum CapturePhotoMode : int
{
    CapturePhoto_USB = 0,   ///< a camera of this computer
    CapturePhoto_Device = 1 ///< a video channel of a managed device
};

/// The modal dialog in which a person's photo is taken: from a camera of this computer, from a device's video
/// channel, or by a citizen ID-card terminal itself. A capture fits the picture to the face box and accepts the
/// dialog; GetCutPhoto() then gives the photo. GUI thread only; the logic module may call the observer operations
/// on its own threads.
class AMBREL_EXPORT CCapturePhotoDlg : public VeskGUI::VeskDialog, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    using UsbSourceFactory = std::function<std::unique_ptr<IUsbPhotoSource>(QWidget* parent)>;
    using DeviceSourceFactory = std::function<std::unique_ptr<IDevicePhotoSource>(QWidget* parent)>;
    /// Stores a terminal's photo as the record extraction does; the file name alone, empty on failure.
    using PictureSaver = std::function<QString(const char* data, int length, const QString& prefix)>;

    /// Set once at start; a dialog made without a device source offers no device channels.
    static void SetDeviceSourceFactory(DeviceSourceFactory factory);
    /// By default the cameras of Qt Multimedia.
    static void SetUsbSourceFactory(UsbSourceFactory factory);
    static void SetPictureSaver(PictureSaver saver);
    /// Forgets the choices remembered from earlier dialogs.
    static void ResetRememberedChoices();

    explicit CCapturePhotoDlg(QWidget* parent = nullptr);
    ~CCapturePhotoDlg() override;

    /// Selects the remembered source in the list, which switches to it when that changes the selection.
    void Init();
    void UnInit();
    void SetCapturePhotoMode(CapturePhotoMode mode);
    CapturePhotoMode GetCapturePhotoMode() const { return m_mode; }
    QImage GetCutPhoto() const { return m_result; }
    /// The face box over the video area.
    QRect FaceRect() const { return m_faceRect; }
    MovableRect* FaceOverlay() const { return m_overlay; }
    DeviceSelect* Picker() const { return m_picker; }

    int exec() override;

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void sgnUpdate();
    void sgnDeleteArea();
    void sgnAreaChanged();
    void sgnDelayInit(bool bFirstOpen);
    void sgnCloseDlg();
    void SignalDelDevResponse(int iResult, qint64 iDevID);
    void SignalDeviceStatusChanged(qint64 iUniqueID, bool bOnline);

public slots:
    void OnOpenVideo();
    void OnBtnCaptureClicked();
    void OnBtnCaptureFaceClicked();
    void OnDeviceTypeChanage(int index);
    void OnDeviceChanage(const QString& strCameraName);
    void OnDelayInit(bool bFirstOpen = false);
    void OnCloseDlg();
    void OnInitDeviceInfo();
    void OnDealWithDelDevResponse(int iResult, qint64 iDevID);
    void OnDeviceStatusChanged(qint64 iUniqueID, bool bOnline);

private:
    void BuildForm();
    void InitCameraTypeUI();
    void InitWidget();
    void InitCameraNamesWithUSB();
    void InitCamerasUI();
    void PlaceFaceBox();
    void OnCloseVideo();
    bool OpenVideoByUSB();
    bool OpenVideoByDevice();
    void CloseVideoByUSB();
    void CloseVideoByDevice();
    void CaptureByUSB();
    void CaptureByDevice();
    /// On the logic module's thread: a photo that a terminal took on request.
    void TakeTerminalPhoto(const ULVOLogic::ULVOLogicEvent& event);

    QRect m_faceRect{0, 0, 0, 0};
    MovableRect* m_overlay = nullptr;
    QImage m_result;
    CapturePhotoMode m_mode = CapturePhoto_USB;
    QStringList m_cameraNames;
    QMap<QString, int> m_cameras; ///< display name to the source's camera index
    bool m_deviceVideoOpen = false;
    bool m_usbOpen = false;
    /// The device whose photo and person data are taken; -1 while no device channel is open.
    std::atomic<qint64> m_photoDevice{-1};

    std::unique_ptr<IUsbPhotoSource> m_usb;
    std::unique_ptr<IDevicePhotoSource> m_device;
    QWidget* m_video = nullptr;
    QWidget* m_play = nullptr;
    QWidget* m_playWnd = nullptr;
    QWidget* m_oper = nullptr;
    UICommonMdl::ZelComboBox* m_typeBox = nullptr;
    UICommonMdl::ZelComboBox* m_cameraBox = nullptr;
    DeviceSelect* m_picker = nullptr;
    QPushButton* m_capture = nullptr;
    QPushButton* m_captureFace = nullptr;
};

} // namespace Ambrel
