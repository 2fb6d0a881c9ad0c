/*
 * Shows live video from a USB camera or a device channel and leaves the captured face picture in
 * m_result. exec() queues OnDelayInit, which sets up the widgets for the current mode; a change in
 * the type or camera box then closes the running video and opens the chosen one. The capture
 * button fits a frame to m_faceRect and accepts the dialog. A terminal's photo takes another path:
 * it arrives as an observer event and is passed on to the dialog's thread. Mode, device and
 * channel are kept in a static, so the next dialog starts with them.
 */
#include "CapturePhoto/CapturePhotoDlg.h"

#include "CapturePhoto/DeviceSelect.h"
#include "CapturePhoto/MovableRect.h"
#include "CapturePhoto/PhotoSource.h"
#include "CapturePhoto/private/FaceFit.h"
#include "CapturePhoto/private/UsbCameraSource.h"
#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKDevControl.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/ZelComboBox.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "kalp/Log.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Ambrel {
namespace {

constexpr QSize kDialogSize(642, 565);
constexpr QSize kVideoSize(640, 480);
constexpr QSize kFieldSize(150, 26);
constexpr QSize kButtonSize(20, 20);
constexpr int kOperationBarHeight = 50;
constexpr int kViewfinderMargin = 11;
constexpr int kStreamMain = 1;
constexpr int kSelectedCell = -1;
// The picture saver has to put its file in this folder below QGetPictureDirPath(), since
// TakeTerminalPhoto reads it back from there by name.
constexpr char kPhotoFolder[] = "PersonPic";

// Shared by all dialogs of the process. The mode doubles as the index in the type box, and -1
// stands for no device or channel chosen yet.
struct Remembered
{
    CapturePhotoMode mode = CapturePhoto_USB;
    qint64 deviceId = -1;
    int channel = -1;
};

Remembered& Choices()
{
    static Remembered choices;
    return choices;
}

// While this is empty, BuildForm creates a UsbCameraSource.
CCapturePhotoDlg::UsbSourceFactory& UsbFactory()
{
    static CCapturePhotoDlg::UsbSourceFactory factory;
    return factory;
}

// While this is empty, m_device stays null, so the device mode can be chosen but opens no video.
CCapturePhotoDlg::DeviceSourceFactory& DeviceFactory()
{
    static CCapturePhotoDlg::DeviceSourceFactory factory;
    return factory;
}

// While this is empty, a terminal's photo is not stored and the dialog closes with a null picture.
CCapturePhotoDlg::PictureSaver& Saver()
{
    static CCapturePhotoDlg::PictureSaver saver;
    return saver;
}

void Notify(const QString& text)
{
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(text);
}

JorvSdk::IJORVSDKDevControl* DeviceControl()
{
    return JorvSdk::FindModule<JorvSdk::IJORVSDKDevControl>(g_ModuleManager.pJorvSdk);
}

} // namespace

// Both source factories are read only while a dialog is being built, so set them before creating
// it. The saver is looked up when a photo arrives.
void CCapturePhotoDlg::SetDeviceSourceFactory(DeviceSourceFactory factory)
{
    DeviceFactory() = std::move(factory);
}

void CCapturePhotoDlg::SetUsbSourceFactory(UsbSourceFactory factory)
{
    UsbFactory() = std::move(factory);
}

void CCapturePhotoDlg::SetPictureSaver(PictureSaver saver)
{
    Saver() = std::move(saver);
}

void CCapturePhotoDlg::ResetRememberedChoices()
{
    Choices() = {};
}

CCapturePhotoDlg::CCapturePhotoDlg(QWidget* parent)
    : VeskDialog(parent)
{
    BuildForm();
    SetTitle(tr("Capture Photo"));
    resize(kDialogSize);

    m_capture->setEnabled(false);
    m_capture->setToolTip(tr("Capture Photo"));
    connect(m_capture, &QPushButton::clicked, this, &CCapturePhotoDlg::OnBtnCaptureClicked);
    m_captureFace->hide();
    m_captureFace->setToolTip(tr("Device Capture Photo"));
    connect(m_captureFace, &QPushButton::clicked, this, &CCapturePhotoDlg::OnBtnCaptureFaceClicked);
    m_cameraBox->show();
    m_playWnd->show();
    m_picker->hide();
    if (m_device)
        m_device->View()->hide();

    m_overlay = new MovableRect(this);
    connect(this, &CCapturePhotoDlg::sgnUpdate, m_overlay, &MovableRect::sgnUpdate);
    connect(this, &CCapturePhotoDlg::sgnDeleteArea, m_overlay, &MovableRect::sgnDeleteArea);

    setObjectName(QStringLiteral("CCapturePhotoDlg"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QStringLiteral("CaptureUsbPhoto"), QString(), QStringLiteral("Ambrel"));

    // Runs before the boxes are connected, so that selecting the remembered mode does not start a
    // video in a half-built dialog.
    InitCameraTypeUI();
    connect(m_typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CCapturePhotoDlg::OnDeviceTypeChanage);
    connect(m_cameraBox, &QComboBox::currentTextChanged, this, &CCapturePhotoDlg::OnDeviceChanage);
    connect(m_picker, &DeviceSelect::currentTextChanged, this, &CCapturePhotoDlg::OnDeviceChanage);
    // Queued, so that the slot runs once the event loop of exec() turns and not while the signal
    // is being emitted.
    connect(this, &CCapturePhotoDlg::sgnDelayInit, this, &CCapturePhotoDlg::OnDelayInit, Qt::QueuedConnection);
    connect(this, &CCapturePhotoDlg::sgnCloseDlg, this, &CCapturePhotoDlg::OnCloseDlg);
    connect(this, &CCapturePhotoDlg::SignalDelDevResponse, this, &CCapturePhotoDlg::OnDealWithDelDevResponse);
    connect(this, &CCapturePhotoDlg::SignalDeviceStatusChanged, this, &CCapturePhotoDlg::OnDeviceStatusChanged);

    // Registered last, because an event may arrive from then on and needs the widgets and
    // connections above.
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->AddObserver(this);
    if (g_ModuleManager.pKIVService14)
        g_ModuleManager.pKIVService14->AddObserver(this);
}

CCapturePhotoDlg::~CCapturePhotoDlg()
{
    // The observers go first, so that no new event is sent to a dialog that is closing its
    // sources.
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->RemoveObserver(this);
    if (g_ModuleManager.pKIVService14)
        g_ModuleManager.pKIVService14->RemoveObserver(this);
    UnInit();
}

void CCapturePhotoDlg::BuildForm()
{
    QWidget* central = GetCentralWidget();
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_video = new QWidget(central);
    m_video->setObjectName(QStringLiteral("wgtVideo"));
    column->addWidget(m_video);
    auto* videoLayout = new QVBoxLayout(m_video);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    // The viewfinder and the device view are each as wide as this 640 pixel parent and share one
    // row, so only one may be visible at a time. InitWidget switches between them.
    m_play = new QWidget(m_video);
    m_play->setObjectName(QStringLiteral("wgtPlay"));
    m_play->setFixedSize(kVideoSize);
    videoLayout->addWidget(m_play);
    auto* playLayout = new QHBoxLayout(m_play);
    playLayout->setContentsMargins(0, 0, 0, 0);
    playLayout->setSpacing(0);
    m_playWnd = new QWidget(m_play);
    m_playWnd->setObjectName(QStringLiteral("m_pPlayWnd"));
    m_playWnd->setFixedSize(kVideoSize);
    auto* viewfinderLayout = new QGridLayout(m_playWnd);
    viewfinderLayout->setObjectName(QStringLiteral("gridLayout_3"));
    viewfinderLayout->setSpacing(6);
    viewfinderLayout->setContentsMargins(kViewfinderMargin, kViewfinderMargin, kViewfinderMargin, kViewfinderMargin);
    playLayout->addWidget(m_playWnd);

    // The result is used at once, so a USB factory must not return null. A device factory may, as
    // m_device is checked wherever it is used.
    m_usb = UsbFactory() ? UsbFactory()(m_playWnd) : std::make_unique<UsbCameraSource>(m_playWnd);
    viewfinderLayout->addWidget(m_usb->View(), 0, 0);
    if (DeviceFactory())
        m_device = DeviceFactory()(m_play);
    if (m_device) {
        QWidget* live = m_device->View();
        live->setObjectName(QStringLiteral("realPlayWidget"));
        live->setFixedSize(kVideoSize);
        playLayout->addWidget(live);
    }

    m_oper = new QWidget(central);
    m_oper->setObjectName(QStringLiteral("wgtOper"));
    m_oper->setFixedHeight(kOperationBarHeight);
    column->addWidget(m_oper);
    auto* bar = new QHBoxLayout(m_oper);
    const auto label = [&](const char* name, const QString& text) {
        auto* widget = new QLabel(text, m_oper);
        widget->setObjectName(QString::fromLatin1(name));
        bar->addWidget(widget);
    };
    const auto field = [&](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFixedSize(kFieldSize);
        bar->addWidget(widget);
    };
    label("labelDeviceType", tr("Device Type:"));
    m_typeBox = new UICommonMdl::ZelComboBox(m_oper);
    field(m_typeBox, "comboBoxDeviceType");
    label("labelDevice", tr("Device:"));
    m_cameraBox = new UICommonMdl::ZelComboBox(m_oper);
    field(m_cameraBox, "comboBoxDevice");
    m_picker = new DeviceSelect(m_oper);
    field(m_picker, "cmbDeviceSelect");
    m_capture = new QPushButton(m_oper);
    m_capture->setObjectName(QStringLiteral("m_btnCapture"));
    m_capture->setFixedSize(kButtonSize);
    m_capture->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bar->addWidget(m_capture);
    bar->addStretch();
    m_captureFace = new QPushButton(m_oper);
    m_captureFace->setObjectName(QStringLiteral("m_btnCaptureFace"));
    m_captureFace->setFixedSize(kButtonSize);
    m_captureFace->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bar->addWidget(m_captureFace);
}

void CCapturePhotoDlg::InitCameraTypeUI()
{
    // The order of the items must follow the values of CapturePhotoMode, because
    // OnDeviceTypeChanage casts the index to that type.
    m_typeBox->addItem(tr("USB Camera"));
    m_typeBox->addItem(tr("Device"));
    m_typeBox->setCurrentIndex(Choices().mode);
    // Set by hand, since the type box is not connected yet and its change reaches no slot.
    m_mode = Choices().mode;
    if (m_device)
        m_device->View()->setGeometry(m_playWnd->geometry());
    m_picker->InitDeviceTree();
}

// The type box is connected by now, so a different index restarts the video in the remembered
// mode, while the same index does nothing.
void CCapturePhotoDlg::Init()
{
    m_typeBox->setCurrentIndex(Choices().mode);
}

void CCapturePhotoDlg::UnInit()
{
    CloseVideoByUSB();
    CloseVideoByDevice();
    OnCloseVideo();
}

int CCapturePhotoDlg::exec()
{
    emit sgnDelayInit(true);
    return VeskDialog::exec();
}

// The face box is added on the first opening only; a change of mode passes false and keeps the one
// that exists. In USB mode no video is opened here directly: filling the camera box triggers
// OnDeviceChanage, which does it.
void CCapturePhotoDlg::OnDelayInit(bool bFirstOpen)
{
    InitWidget();
    if (m_mode == CapturePhoto_Device)
        OnInitDeviceInfo();
    else
        InitCamerasUI();
    if (bFirstOpen) {
        PlaceFaceBox();
        emit sgnUpdate();
    }
}

// The box on the screen and m_faceRect are computed from the same 640 by 480 area, so the captures
// are fitted to the face area that belongs to the box shown. Both captures depend on m_faceRect
// being set here.
void CCapturePhotoDlg::PlaceFaceBox()
{
    const QRect area = m_play->rect();
    m_overlay->setMargins(0, 0, area.width(), area.height());
    const QRectF box = FaceFit::FaceBox(area.size());
    m_faceRect = FaceFit::FaceRect(area.size());
    m_overlay->addRect(m_play, box.x(), box.y(), box.width(), box.height(), false, MovableRect::BigRect);
    m_overlay->SetBigRectMinSize(area.width(), area.height());
}

void CCapturePhotoDlg::InitWidget()
{
    // Cleared in both modes, so that no names from an earlier search remain when the user returns
    // to the USB camera.
    m_cameraNames.clear();
    m_cameras.clear();
    const bool usb = m_mode == CapturePhoto_USB;
    m_picker->setVisible(!usb);
    m_cameraBox->setVisible(usb);
    if (m_device)
        m_device->View()->setVisible(!usb);
    m_playWnd->setVisible(usb);
    if (!usb)
        return;
    InitCameraNamesWithUSB();
    if (m_cameraNames.isEmpty()) {
        KALP_LOG(Info, "CameraInit failed, no camera find");
        Notify(tr("USB camera init failed."));
    }
}

void CCapturePhotoDlg::InitCameraNamesWithUSB()
{
    const QStringList descriptions = m_usb->CameraDescriptions();
    for (int index = 0; index < descriptions.size(); ++index) {
        const QString description = descriptions[index].isEmpty() ? tr("Camera") : descriptions[index];
        // The number keeps names apart that would otherwise be equal keys in m_cameras: two
        // cameras called "Cam" become "Cam 1" and "Cam 2", and a third without a description
        // "Camera 3".
        const QString name = description + QStringLiteral(" %1").arg(index + 1);
        m_cameraNames.push_back(name);
        m_cameras.insert(name, index);
    }
}

void CCapturePhotoDlg::InitCamerasUI()
{
    disconnect(m_cameraBox, &QComboBox::currentTextChanged, this, &CCapturePhotoDlg::OnDeviceChanage);
    m_cameraBox->clear();
    // Must be connected again before the items are added. The first item put into an empty box
    // becomes current and emits the signal that opens the camera; setCurrentIndex(0) then changes
    // nothing.
    connect(m_cameraBox, &QComboBox::currentTextChanged, this, &CCapturePhotoDlg::OnDeviceChanage);
    m_cameraBox->addItems(m_cameraNames);
    m_cameraBox->setCurrentIndex(0);
}

void CCapturePhotoDlg::OnInitDeviceInfo()
{
    m_picker->SetDeviceInfo(Choices().deviceId, Choices().channel);
}

void CCapturePhotoDlg::OnDeviceTypeChanage(int index)
{
    if (index >= 0)
        SetCapturePhotoMode(static_cast<CapturePhotoMode>(index));
}

void CCapturePhotoDlg::SetCapturePhotoMode(CapturePhotoMode mode)
{
    // Must come before m_mode changes, because OnCloseVideo chooses the source by it. In a switch
    // from USB to device, the other order would leave the camera open.
    OnCloseVideo();
    update();
    m_mode = mode;
    Choices().mode = mode;
    OnDelayInit(false);
}

void CCapturePhotoDlg::OnDeviceChanage(const QString& strCameraName)
{
    // The text is empty when a box has lost its entries, and then there is nothing to open.
    if (strCameraName.isEmpty())
        return;
    OnCloseVideo();
    update();
    OnOpenVideo();
}

void CCapturePhotoDlg::OnCloseVideo()
{
    if (m_mode == CapturePhoto_USB)
        CloseVideoByUSB();
    else
        CloseVideoByDevice();
}

void CCapturePhotoDlg::CloseVideoByUSB()
{
    if (m_usbOpen)
        m_usb->Close();
    m_usbOpen = false;
}

// Close() is called even if no video is open, so a source has to accept that. Resetting
// m_photoDevice makes TakeTerminalPhoto refuse photos that arrive later.
void CCapturePhotoDlg::CloseVideoByDevice()
{
    if (!m_device)
        return;
    m_deviceVideoOpen = false;
    m_photoDevice = -1;
    m_device->Close();
}

void CCapturePhotoDlg::OnOpenVideo()
{
    if (m_mode == CapturePhoto_USB && m_cameraNames.isEmpty()) {
        KALP_LOG(Info, "CameraInit failed, no camera find");
        Notify(tr("USB camera init failed."));
        return;
    }
    // Hidden for each attempt; only OpenVideoByDevice shows it again, for an identity terminal.
    m_captureFace->hide();
    const bool opened = m_mode == CapturePhoto_USB ? OpenVideoByUSB() : OpenVideoByDevice();
    if (!opened)
        Notify(m_mode == CapturePhoto_USB ? tr("USB camera init failed.") : tr("Open Video failed."));
}

bool CCapturePhotoDlg::OpenVideoByUSB()
{
    // The box holds only display names, and m_cameras turns the chosen one back into the index
    // that the source expects.
    const auto camera = m_cameras.find(m_cameraBox->currentText());
    if (camera == m_cameras.end())
        return false;
    m_usbOpen = m_usb->Open(*camera);
    if (!m_usbOpen)
        return false;
    m_capture->setEnabled(true);
    update();
    return true;
}

bool CCapturePhotoDlg::OpenVideoByDevice()
{
    const qint64 deviceId = m_picker->GetDevID();
    const int channel = m_picker->GetChannelID();
    // Remembered before the attempt, so a channel that fails to open is still offered by the next
    // dialog.
    Choices().deviceId = deviceId;
    Choices().channel = channel;
    m_captureFace->setVisible(QCommon::GetDevType(deviceId) == DeviceType::IdentityTerminal);
    if (!m_device)
        return false;
    // Here 0 means success, unlike the bool that the USB source returns.
    if (m_device->Open(ChannelId::Video(deviceId, channel).ToText()) != 0)
        return false;
    m_deviceVideoOpen = true;
    // Set only once the channel is open; from now on a photo from this device is accepted.
    m_photoDevice = deviceId;
    m_capture->setEnabled(true);
    update();
    return true;
}

void CCapturePhotoDlg::OnBtnCaptureClicked()
{
    if (m_mode == CapturePhoto_USB)
        CaptureByUSB();
    else
        CaptureByDevice();
}

// The capture button stays enabled after a video closes, so the open state is checked here. A null
// frame leaves the dialog open for another try.
void CCapturePhotoDlg::CaptureByUSB()
{
    if (!m_usbOpen || !m_usb->IsActive())
        return;
    const QImage frame = m_usb->Capture();
    if (frame.isNull())
        return;
    // m_faceRect is measured in the coordinates of m_play, so the size of that widget goes along
    // to relate it to the frame.
    m_result = FaceFit::CutFrame(frame, m_play->size(), m_faceRect);
    CloseVideoByUSB();
    accept();
}

void CCapturePhotoDlg::CaptureByDevice()
{
    if (!m_deviceVideoOpen || !m_device)
        return;
    const QImage snapshot = m_device->Capture();
    if (snapshot.isNull())
        return;
    // The picture is taken and fitted before the source is closed, and accept() then ends exec().
    m_result = FaceFit::FitSnapshot(snapshot, m_faceRect);
    CloseVideoByDevice();
    accept();
}

// This only asks the terminal for a photo. The picture comes later as an alarm event, which
// NotifyEvent hands to TakeTerminalPhoto.
void CCapturePhotoDlg::OnBtnCaptureFaceClicked()
{
    if (JorvSdk::IJORVSDKDevControl* control = DeviceControl())
        control->StartPersonCapture(m_picker->GetDevID(), m_picker->GetChannelID());
}

int CCapturePhotoDlg::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // The values are copied into the signal, so the slot does not need the event, and an emission
    // from another thread is queued to the dialog's thread.
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        emit SignalDelDevResponse(event->result, event->deviceId);
    return 0;
}

int CCapturePhotoDlg::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event)
        return 0;
    if (event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        emit SignalDeviceStatusChanged(event->deviceId, event->online);
    else if (event->type == ULVOLogic::ULVOLOGIC_EVENT_NOTIFY_ALARM)
        TakeTerminalPhoto(*event);
    return 0;
}

void CCapturePhotoDlg::TakeTerminalPhoto(const ULVOLogic::ULVOLogicEvent& event)
{
    // The cast gives null for an event without an alarm as well as for one of another type, so one
    // check covers both.
    const auto* record = dynamic_cast<const ULVOLogic::AlarmCitizenCompare*>(event.alarm.get());
    if (!record || record->GetKind() != ULVOLogic::AlarmCitizenCompare::kKind ||
        record->captureKind != ULVOLogic::AlarmCitizenCompare::kCaptureOnRequest)
        return;
    // Only the terminal whose channel is open may fill in the person.
    if (event.deviceId <= 0 || event.deviceId != m_photoDevice)
        return;
    // Added in 64 bits, because a 32-bit sum could wrap: offset 4294967290 plus length 10 would
    // become 4 and pass the check. An end equal to the buffer size is still valid.
    const quint64 end = quint64{record->pictureOffset} + record->pictureLength;
    if (record->pictureLength == 0 || end > record->buffer.size()) {
        KALP_LOG(Warning, "Refused a photo of device %lld: %u bytes at %u of %zu",
                 static_cast<long long>(event.deviceId), record->pictureLength, record->pictureOffset,
                 record->buffer.size());
        return;
    }
    if (JorvSdk::IJORVSDKDevControl* control = DeviceControl())
        control->ReportPersonInputResult(event.deviceId, JorvSdk::tagPersonInputResult{});
    // The text comes with the event and becomes part of a file name, so it is cleaned first.
    const QString prefix = Common::CleanFileName(QString::fromLocal8Bit(record->text.c_str()));
    // The picture is saved during this call, while the event's buffer is at hand; the queued
    // lambda carries only the file name.
    const QString file = Saver() ? Saver()(record->buffer.data() + record->pictureOffset,
                                           static_cast<int>(record->pictureLength), prefix)
                                 : QString();
    // The result is written on the GUI thread, where a capture may be under way.
    QMetaObject::invokeMethod(
        this,
        [this, file] {
            // If saving failed, m_result becomes null, yet the dialog still closes. With `this` as
            // the context, the call is dropped if the dialog is destroyed first.
            m_result = file.isEmpty()
                           ? QImage()
                           : QImage(QGetPictureDirPath() + "/" + kPhotoFolder + "/" + Common::CleanFileName(file));
            emit sgnCloseDlg();
        },
        Qt::QueuedConnection);
}

void CCapturePhotoDlg::OnCloseDlg()
{
    CloseVideoByDevice();
    accept();
}

// Only a deletion that succeeded closes the device; after a failed one it still exists and its
// video may go on.
void CCapturePhotoDlg::OnDealWithDelDevResponse(int iResult, qint64 iDevID)
{
    if (iResult == ULVOLogic::ULVOLogicEvent::kSuccess && m_device)
        m_device->CloseDevice(iDevID);
}

void CCapturePhotoDlg::OnDeviceStatusChanged(qint64 iUniqueID, bool bOnline)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    // Status changes of devices whose type the manager does not know are ignored.
    if (manager && manager->GetDeviceType(iUniqueID) != DeviceType::Unknown && m_device)
        m_device->SetDeviceOnline(iUniqueID, bOnline);
}

} // namespace Ambrel
