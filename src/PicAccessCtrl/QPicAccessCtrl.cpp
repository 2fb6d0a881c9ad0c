/*
 * Takes single pictures and picture series of a video port, fills the form with a picture and its
 * texts, saves it and writes a record of it. CaptureSingle queues a job with the request's texts
 * per port; the answer comes back through OnCaptureResult from the picture component, or as a
 * render message that ends in OnSnapPicture, and takes the oldest job of its port. UseJob then
 * puts that job into the members, which ShowDlg, SaveAs and SaveDB read, so it has to run before
 * them. Answers cross to the object's thread through signals, with m_arrivedLock and
 * m_listenerLock guarding what is shared.
 */
#include "PicAccessCtrl/QPicAccessCtrl.h"

#include "Common/CurrentLogin.h"
#include "Common/FileUtil.h"
#include "Common/FontFit.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/QKIVUIEvent.h"
#include "Common/TextUtil.h"
#include "Common/qcommon.h"
#include "KWX/IClientInitComponent.h"
#include "KWX/Render.h"
#include "PicAccessCtrl/PicAccessForRecord.h"
#include "PicAccessCtrl/private/CaptureSaver.h"
#include "PicAccessCtrl/private/PictureNames.h"
#include "PicAccessCtrl/private/Ui_QPicAccessCtrl.h"
#include "ResourceManager/ResourceManager.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/CutPhotoDlgWithZoom.h"
#include "UICommonMdl/Skin.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QSkinCombox.h"
#include "Widgets/QTextEditEx.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

// Counted in QString units, so a character outside the basic plane takes two of the 60.
constexpr int kRemarkLimit = 60;
constexpr int kKeepDays = 30;
constexpr int kSnapshotQuality = 50;
constexpr int kSnapshotFormat = KWX::PicFormatJpeg;
// What CaptureSingle returns on the render route. It only says that the request was handled; the
// picture itself comes later, in OnSnapPicture.
constexpr int kSnapshotRequested = 1;
constexpr int kRenderSnapshotCopied = PicAccess::CaptureSaver::kSnapshotCopied;
constexpr int kNoFolder = PicAccess::CaptureSaver::kNoFolder;
constexpr int kFailed = PicAccess::CaptureSaver::kFailed;
constexpr int kNoRecordObject = -5;
// A single bit, 2 to the power of 41, so the mask has to stay a 64-bit value.
constexpr quint64 kDataSearchRight = 0x20000000000ULL;
constexpr int kButtonStates = 5;
/// The square view, in pixels, in which the user cuts a part out of a capture.
constexpr int kCutViewSize = 500;
constexpr char kSkinModule[] = "Ambrel";
const QString kPrompt = QStringLiteral("Prompt");
const QString kInformation = QStringLiteral("Information");

/// The search types that the data search takes a cut picture for.
bool IsSearchType(int type)
{
    return type == UICommonMdl::CCutPhotoDlgWithZoom::Face || type == UICommonMdl::CCutPhotoDlgWithZoom::Body ||
           type == UICommonMdl::CCutPhotoDlgWithZoom::Vehicle;
}

/// Keys that the remark refuses, because the picture records and their searches cannot hold them.
bool IsRefusedRemarkKey(int key)
{
    // These are codes of the resulting character, not of the physical key: on a US keyboard
    // Shift+2 arrives as Key_At and is refused, while a plain 2 passes.
    static const int kRefused[] = {Qt::Key_At,          Qt::Key_NumberSign,  Qt::Key_Dollar,       Qt::Key_Percent,
                                   Qt::Key_AsciiCircum, Qt::Key_Ampersand,   Qt::Key_Asterisk,     Qt::Key_Backslash,
                                   Qt::Key_Bar,         Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_BraceLeft,
                                   Qt::Key_BraceRight,  Qt::Key_QuoteLeft,   Qt::Key_AsciiTilde,   Qt::Key_Slash,
                                   Qt::Key_Apostrophe,  Qt::Key_QuoteDbl};
    return std::find(std::begin(kRefused), std::end(kRefused), key) != std::end(kRefused);
}

QString SnapshotFolder()
{
    return PictureNames::NormalFolder(QGetUserConfDirPath()) + QStringLiteral("/Capture/");
}

// One fixed file serves all snapshots: OnSnapPicture writes it, ShowDlg previews it and SaveAs
// hands it to the saver. The next snapshot replaces it, so it has to be used up before then.
QString SnapshotPath()
{
    return PictureNames::NormalFolder(QGetUserConfDirPath()) + QStringLiteral("/Capture/temp.jpg");
}

// A failure here is only logged, as the picture is already on disk and stays usable.
// InsertResource reports success with 0.
void Register(const QString& path, const char* operation)
{
    if (ResourceManager::CResourceManager::InsertResource(path.toUtf8().constData(), true, kKeepDays,
                                                          ResourceManager::AlarmTypeNone) != 0)
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", operation);
}

QString SkinPicture(const char* name)
{
    // The name is appended without a separator, so the skin path has to end with one.
    return UICommonMdl::CommonFun::GetSkinPath(kSkinModule, {}) + name;
}

// Fits the text to the label's present width, so it has to run again for each new text. ShowDlg
// puts the full text into the tooltip.
QString FitText(const QLabel* label, const QString& text)
{
    QString fitted;
    QCommon::GetSuitableText(label->fontMetrics(), label->width(), text, fitted);
    return fitted;
}

/// The reasons share the narrow value column, so the font shrinks until the longest shows whole.
void FitReasons(QSkinCombox& reasons)
{
    constexpr int kTextMargins = 7; // the combo box's margin before the text and the pixel after it
    QStringList texts;
    for (int index = 0; index < reasons.count(); ++index)
        texts << reasons.itemText(index);
    // The drop-down button is as wide as the box is high.
    const int room = reasons.width() - reasons.height() - kTextMargins;
    // A box 120 wide and 20 high, for example, leaves 120 - 20 - 7 = 93 pixels for the longest
    // reason.
    reasons.setFont(Common::FontFitting(reasons.font(), texts, room));
}

} // namespace

/// A capture result on its way to the GUI thread, with its own copy of the bytes.
struct QPicAccessCtrl::Arrived
{
    long port = 0;
    // Its data pointer is set to the bytes below, so it is valid only while this object lives.
    KWX::PicCapRetInfo info;
    QByteArray bytes;
};

QPicAccessCtrl::QPicAccessCtrl(QWidget* parent)
    : QDlgSkin(parent)
    , m_ui(std::make_unique<Ui_QPicAccessCtrl>())
{
    // Queued signals look up their argument types by name, so the vector is registered under both
    // spellings that a signature may use. Without this, a series result from another thread could
    // not be delivered.
    qRegisterMetaType<std::vector<KWX::PicCaptureInfo>>("std::vector<KWX::PicCaptureInfo_t>");
    qRegisterMetaType<std::vector<KWX::PicCaptureInfo>>("std::vector<KWX::PicCaptureInfo>");

    m_ui->setupUi(this);
    setWndMoveable(this, true);
    SetWinTitle(QObject::tr("Capture Picture"));
    InitSkinSetting("png", SkinPicture("background.png"), QStringLiteral("743,500"), QString());

    m_ui->m_comboReason->SetCmbTextImg(QPixmap(SkinPicture("cmb_text.png")));
    m_ui->m_comboReason->SetCmbBtnImgFromOnePix(QPixmap(SkinPicture("cmb_dropdown.png")));
    // The light skin's field is white too, so its text takes the palette's.
    m_ui->m_comboReason->SetTextColor(UICommonMdl::Skin::IsLight() ? UICommonMdl::Skin::Color("text")
                                                                   : QColor(Qt::white));
    m_ui->m_comboReason->addItem(tr("daily maintain"));
    m_ui->m_comboReason->addItem(tr("ararm")); // spelled as stored picture records have it
    m_ui->m_comboReason->addItem(tr("others"));
    m_ui->m_comboReason->setCurrentIndex(0);
    // Has to follow the addItem calls, because it measures every reason in the box.
    FitReasons(*m_ui->m_comboReason);
    for (QLabel* value : {m_ui->m_editDevName, m_ui->m_editChnName, m_ui->m_editCaptureDate, m_ui->m_editCaptureTime,
                          m_ui->m_editPictureSize, m_ui->m_editOperatorName})
        value->clear();
    m_ui->m_editCaptureRemark->clear();

    auto* close = new PixmapButtonEx(this);
    close->load(SkinPicture("close.png"), kButtonStates);
    close->setGeometry(width() - 25, 7, 15, 15);
    m_ui->m_btnSave->load(SkinPicture("button.png"), kButtonStates);
    m_ui->m_btnCancel->load(SkinPicture("button.png"), kButtonStates);

    connect(m_ui->m_btnSave, &QPushButton::clicked, this, [this] { OnbtnClickedSave(); });
    connect(m_ui->m_btnCancel, &QPushButton::clicked, this, &QPicAccessCtrl::OnbtnClickedCancle);
    connect(close, &QPushButton::clicked, this, &QPicAccessCtrl::OnbtnClickedCancle);
    connect(m_ui->m_editCaptureRemark, &QTextEdit::textChanged, this, &QPicAccessCtrl::OnTextChanged);
    // Key presses go to the remark editor and not to this dialog, so eventFilter has to watch the
    // editor itself.
    m_ui->m_editCaptureRemark->installEventFilter(this);

    // The default connection type matters here: a signal from a component's thread is queued to
    // this object's thread, while one from this thread runs its slot at once, inside the emit.
    connect(this, &QPicAccessCtrl::sgnCaptureResult, this, &QPicAccessCtrl::DealCaptureResult);
    connect(this, &QPicAccessCtrl::sgnMultiCaptureResult, this, &QPicAccessCtrl::DealMultiCaptureResult);
    connect(this, &QPicAccessCtrl::sgnVisibleDec, this, &QPicAccessCtrl::OnSnapPicture);
    connect(this, &QPicAccessCtrl::sgnNotifyPicPath, this, &QPicAccessCtrl::OnHandelPicture);

    // The component keeps the bare this pointer, which is why the destructor has to take the
    // callback back.
    if (KWX::IRenderComponent* render = g_ModuleManager.pRenderModule)
        render->SetRenderMsgCallback(RenderMsgCallback, this);
    // Owned as a QObject child, so it is deleted by the base class after this destructor's body
    // has run.
    m_pRecPicAccess = new PicAccessForRecord(this);
}

QPicAccessCtrl::~QPicAccessCtrl()
{
    // Afterwards neither component calls this control.
    if (KWX::IRenderComponent* render = g_ModuleManager.pRenderModule)
        render->RemoveRenderMsgCallback(RenderMsgCallback, this);
    DetachComponent();
}

int QPicAccessCtrl::SetPicAccess(KWX::IPicAccessComponent* component)
{
    // Null is refused, so a component set earlier stays in use. DetachComponent is the way to
    // clear it.
    if (!component)
        return kFailed;
    m_pPicAccess = component;
    return 0;
}

int QPicAccessCtrl::SetClientInitComponent(KWX::IClientInitComponent* component)
{
    if (!component)
        return kFailed;
    // GetClientInfo asks this component for the operator's name; until it is set, that call fails
    // and component captures get no new name.
    m_pClientInit = component;
    return 0;
}

int QPicAccessCtrl::SetCPicAccessCtrlListener(KWX::IPicAccessListener* listener)
{
    if (!listener)
        return kFailed;
    const std::lock_guard lock(m_listenerLock);
    // Duplicates are not filtered: a listener added twice is called twice per result and has to be
    // removed twice.
    m_listeners.push_back(listener);
    return 0;
}

int QPicAccessCtrl::DelCPicAccessCtrlListener(KWX::IPicAccessListener* listener)
{
    if (!listener)
        return kFailed;
    // Removes the first match only, and returns 0 also when the listener was not in the list.
    const std::lock_guard lock(m_listenerLock);
    if (const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener); found != m_listeners.end())
        m_listeners.erase(found);
    return 0;
}

// Destroys the shared picture component and clears the pointers to it, so that a later
// CaptureSingle or CaptureMulti returns kFailed and does not reach a destroyed object.
int QPicAccessCtrl::DetachComponent()
{
    KWX::CPicAccessImp::DestoryPicAccessComponent();
    m_pPicAccess = nullptr;
    m_pClientInit = nullptr;
    const std::lock_guard lock(m_listenerLock);
    m_listeners.clear();
    return 0;
}

int QPicAccessCtrl::SetCapMode(bool dialogMode)
{
    // With true, CapPicture goes through ShowDlg, and SaveDB stores the typed remark. With false,
    // the picture is saved without the form and its record has an empty remark.
    m_bDialogMode = dialogMode;
    return 0;
}

void QPicAccessCtrl::SetAutoCapture()
{
    // Holds for one request: TakeJob moves the flag into the next job. Such a picture goes to the
    // record folder and gets neither a record nor a message.
    m_bAutoCapture = true;
}

void QPicAccessCtrl::SetCapTime(QString cameraId, int count)
{
    // Counts add up: 2 and then 3 for the same camera make 5 quiet snapshots. OnSnapPicture counts
    // them down.
    m_quietCaptures[cameraId] += count;
}

// Sets the texts of the next request. Only extra may be null and then becomes empty; any other
// null is refused before a member changes, so the old texts stay whole.
int QPicAccessCtrl::SetDepInfo(const char* extra, const char* devId, const char* devName, const char* cameraId,
                               const char* chnName, int streamType, bool useGivenTime, const QDateTime& time)
{
    if (!devId || !devName || !cameraId || !chnName)
        return kFailed;
    m_strExtra = QString::fromUtf8(extra ? extra : "");
    m_strDevId = QString::fromUtf8(devId);
    m_strDevName = QString::fromUtf8(devName);
    m_strCameraId = QString::fromUtf8(cameraId);
    m_strChnName = QString::fromUtf8(chnName);
    m_nStreamType = streamType;
    m_bUseGivenTime = useGivenTime;
    m_givenTime = time;
    return 0;
}

// Copies the request's texts, because other requests may overwrite the members before the answer
// comes. The three one-time flags are moved out with std::exchange, so they apply to this job
// only.
CaptureJob QPicAccessCtrl::TakeJob(bool fromRenderer)
{
    CaptureJob job;
    job.extra = m_strExtra;
    job.deviceId = m_strDevId;
    job.deviceName = m_strDevName;
    job.cameraId = m_strCameraId;
    job.channelName = m_strChnName;
    job.streamType = m_nStreamType;
    job.useGivenTime = m_bUseGivenTime;
    job.givenTime = m_givenTime;
    job.fromRenderer = fromRenderer;
    job.autoCapture = std::exchange(m_bAutoCapture, false);
    job.notifyPicPath = std::exchange(m_bNotifyPicPath, false);
    job.notifyExportPath = std::exchange(m_bNotifyExportPath, false);
    return job;
}

// The reverse of TakeJob. Saving, form and record code read the members and not the job, so this
// has to come first when an answer arrives.
void QPicAccessCtrl::UseJob(const CaptureJob& job)
{
    m_strExtra = job.extra;
    m_strDevId = job.deviceId;
    m_strDevName = job.deviceName;
    m_strCameraId = job.cameraId;
    m_strChnName = job.channelName;
    m_nStreamType = job.streamType;
    m_bUseGivenTime = job.useGivenTime;
    m_givenTime = job.givenTime;
    m_bRenderCapture = job.fromRenderer;
    m_bAutoCapture = job.autoCapture;
    m_bNotifyPicPath = job.notifyPicPath;
    m_bNotifyExportPath = job.notifyExportPath;
}

// Starts one capture by either of two routes, each with its own queue per port, so that an answer
// of one route cannot take a job of the other. The result is StartCapture's own, kFailed, or
// kSnapshotRequested for the render route.
int QPicAccessCtrl::CaptureSingle(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType,
                                  bool useGivenTime, const QDateTime& time, bool fromRenderer)
{
    SetDepInfo(info.strExtra.c_str(), info.strDevId.c_str(), info.strDevName.c_str(), info.strCameraId.c_str(),
               info.strChnName.c_str(), streamType, useGivenTime, time);
    if (!fromRenderer) {
        if (!m_pPicAccess)
            return kFailed;
        // The result may arrive before StartCapture returns, so the job is queued first.
        m_pendingCaptures[port].enqueue(TakeJob(false));
        const int result = m_pPicAccess->StartCapture(this, port, format);
        // A refused request gets no answer, so its job must go, or the next answer would take the
        // wrong texts. It is the newest, hence the last: with A and B waiting and C refused, C is
        // dropped and the next answer still takes A. The queue can already be empty if an answer
        // came during the call.
        if (result < 0 && !m_pendingCaptures[port].isEmpty())
            m_pendingCaptures[port].removeLast();
        return result;
    }

    KWX::IRenderComponent* render = g_ModuleManager.pRenderModule;
    if (!render)
        return kFailed;
    m_pendingSnapshots[port].enqueue(TakeJob(true));
    // As above, a refused snapshot takes its job out of the queue again, from the end.
    if (render->CaptureVisibleFrame(static_cast<int>(port), 1) != KWX::kOk && !m_pendingSnapshots[port].isEmpty())
        m_pendingSnapshots[port].removeLast();
    // The snapshot follows as a render message.
    return kSnapshotRequested;
}

int QPicAccessCtrl::CaptureSingleWithTip(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType,
                                         bool useGivenTime, const QDateTime& time, bool fromRenderer,
                                         bool notifyPicPath, bool notifyExportPath)
{
    // Both flags have to be set before CaptureSingle, whose TakeJob moves them into the job. If
    // both are true, the export path wins in OnbtnClickedSave.
    m_bNotifyPicPath = notifyPicPath;
    m_bNotifyExportPath = notifyExportPath;
    return CaptureSingle(info, port, format, streamType, useGivenTime, time, fromRenderer);
}

// Starts a series. No job is queued: the component gets all texts with the call, and the results
// go to the listeners through DealMultiCaptureResult.
int QPicAccessCtrl::CaptureMulti(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType)
{
    const QString folder = PictureNames::NormalFolder(QSystem::GetInstance()->m_SystemSetting.m_strCapturePath);
    // The folder is created up front, because the component is given the path once, before the
    // series starts.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        g_ModuleManager.AddNotification(kPrompt, tr("Continue Capture failed!"), NotificationType::Text);
        return kFailed;
    }
    SetDepInfo(info.strExtra.c_str(), info.strDevId.c_str(), info.strDevName.c_str(), info.strCameraId.c_str(),
               info.strChnName.c_str(), streamType, false, QDateTime());
    if (!m_pPicAccess)
        return kFailed;
    m_pPicAccess->SetCapturePath(folder.toUtf8().constData());
    return m_pPicAccess->ContinueCapture(this, port, format, info.strExtra.c_str(), info.strDevId.c_str(),
                                         info.strCameraId.c_str(), info.strDevName.c_str(), info.strChnName.c_str(),
                                         m_nStreamType);
}

// May be called from a component's thread, so it copies the bytes and leaves the rest to
// DealCaptureResult. A null or empty result is passed on too: its job has to leave the queue, or
// the following answers on this port would be paired with the wrong requests.
int QPicAccessCtrl::OnCaptureResult(int port, KWX::PicCapRetInfo* result)
{
    auto arrived = std::make_unique<Arrived>();
    arrived->port = port;
    if (result) {
        arrived->info = *result;
        if (result->data && result->length > 0)
            arrived->bytes = QByteArray(result->data, result->length);
    }
    // The copied info still points to the component's buffer; from here on it points to the copy,
    // with the copy's length.
    arrived->info.data = arrived->bytes.isEmpty() ? nullptr : arrived->bytes.data();
    arrived->info.length = arrived->bytes.size();
    void* handle = arrived.get();
    {
        // Stored before the signal, as the slot may run inside the emit and looks the entry up.
        // The lock ends before the emit because the slot takes it too.
        const std::lock_guard lock(m_arrivedLock);
        m_arrived.push_back(std::move(arrived));
    }
    emit sgnCaptureResult(handle);
    return 0;
}

// The handle is only compared and never dereferenced, so an unknown or already used one is
// refused. The entry is moved out under the lock and handled outside it.
int QPicAccessCtrl::DealCaptureResult(void* handle)
{
    std::unique_ptr<Arrived> arrived;
    {
        const std::lock_guard lock(m_arrivedLock);
        const auto found =
            std::find_if(m_arrived.begin(), m_arrived.end(),
                         [handle](const std::unique_ptr<Arrived>& item) { return item.get() == handle; });
        if (found == m_arrived.end())
            return kFailed;
        arrived = std::move(*found);
        m_arrived.erase(found);
    }
    // Only results of captures this control asked for are taken, each with the texts of its own request.
    auto pending = m_pendingCaptures.find(arrived->port);
    if (pending == m_pendingCaptures.end() || pending->isEmpty())
        return kFailed;
    // Jobs leave in the order of their requests. This happens before CapPicture checks the bytes,
    // so a failed capture uses up its job as well.
    UseJob(pending->dequeue());
    return CapPicture(&arrived->info);
}

int QPicAccessCtrl::CapPicture(KWX::PicCapRetInfo* result)
{
    // A first byte of 0 counts as no picture, as does an empty result.
    if (!result || result->length <= 0 || !result->data || result->data[0] == 0)
        return kFailed;
    m_capture.format = result->format;
    m_capture.picture = QByteArray(result->data, result->length);
    m_capture.captureTime = m_bUseGivenTime ? m_givenTime : QDateTime::currentDateTime();
    KWX::Login_Info login;
    // On failure the name stays as ResetInfo left it, empty, and the picture is still saved.
    if (GetClientInfo(&login) == 0)
        m_capture.operatorName = QString::fromUtf8(Ambrel::UserNameOf(login));

    // Here 0 means that the form has taken the picture over; how the saving went is dealt with in
    // OnbtnClickedSave.
    if (m_bDialogMode) {
        ShowDlg();
        return 0;
    }
    // Without the form nobody sees a failure here, so only a saved picture gets a record.
    const bool autoCapture = m_bAutoCapture;
    // SaveAs chooses the folder by m_bAutoCapture, so the flag is cleared only after it. The local
    // copy then decides whether a record follows.
    const int saved = SaveAs();
    m_bAutoCapture = false;
    if (saved >= 0 && !autoCapture)
        SaveDB();
    else if (saved < 0)
        KALP_LOG(Error, "Capture picture failed (%d)", saved);
    ResetInfo();
    return saved >= 0 ? 0 : kFailed;
}

int QPicAccessCtrl::OnMultiCaptureResult(int port, KWX::PicAccess_Ret_e result,
                                         const std::vector<KWX::PicCaptureInfo>& pictures)
{
    emit sgnMultiCaptureResult(port, result, pictures);
    return 0;
}

void QPicAccessCtrl::DealMultiCaptureResult(int port, int result, std::vector<KWX::PicCaptureInfo> pictures)
{
    // The lock is held for the whole round, so removing a listener from another thread waits until
    // the round is over. A listener must not add or remove listeners from inside this call.
    const std::lock_guard lock(m_listenerLock);
    for (KWX::IPicAccessListener* listener : m_listeners)
        listener->OnMultiCaptureResult(port, static_cast<KWX::PicAccess_Ret_e>(result), pictures);
}

int QPicAccessCtrl::OnSavePicResult()
{
    return 0;
}

// A format outside the range from Bmp to Tiff is replaced by Bmp. Apart from kNoRecordObject,
// which is -5 and so differs from the record object's own codes 0 to -3, the result is that of
// PicAccessForRecord.
int QPicAccessCtrl::CapturePicForRecord(int window, QString cameraId, int streamType, KWX::pic_format_e format,
                                        QString text, bool flag)
{
    const KWX::pic_format_e mapped =
        (format >= KWX::PicFormatBmp && format <= KWX::PicFormatTiff) ? format : KWX::PicFormatBmp;
    if (!m_pRecPicAccess)
        return kNoRecordObject;
    return m_pRecPicAccess->CapturePicForRecord(window, cameraId, streamType, mapped, text, flag);
}

PicAccessForRecord* QPicAccessCtrl::GetRecPicAccessCtrl()
{
    return m_pRecPicAccess;
}

// Reads and clears: a second call gives type 0 and an empty path until another picture has been
// handled.
int QPicAccessCtrl::GetSearchTypeAndCatPicPath(int& type, QString& path)
{
    type = std::exchange(m_nSearchType, 0);
    path = std::exchange(m_strCutPicPath, QString());
    return 0;
}

// Static because the component takes a plain function; user is the this pointer registered in the
// constructor. Messages other than visible frames are passed over with 0.
int QPicAccessCtrl::RenderMsgCallback(int, KWX::RenderMsg* message, void* user)
{
    if (!message || !user)
        return kFailed;
    if (message->msgClass == KWX::RenderMsg::Notice && message->type == KWX::RenderMsg::VisibleFrame)
        static_cast<QPicAccessCtrl*>(user)->OnRenderCallBack_VisibleDec(
            message->port, message->frame, message->length, message->width, message->height, message->value);
    return 0;
}

void QPicAccessCtrl::OnRenderCallBack_VisibleDec(int port, char* frame, long length, long width, long height,
                                                 int pixelFormat)
{
    // Only the pointer travels, not the pixels. The frame has to stay valid until OnSnapPicture
    // gives it back with ReleaseFrame.
    emit sgnVisibleDec(port, frame, length, width, height, pixelFormat);
}

void QPicAccessCtrl::OnSnapPicture(int port, char* frame, long length, long width, long height, int pixelFormat)
{
    // Every control hears every frame; it takes only those of the snapshots it asked for.
    auto pending = m_pendingSnapshots.find(port);
    // A frame that this control did not ask for is left alone and not released here, since it
    // belongs to the control that did.
    if (pending == m_pendingSnapshots.end() || pending->isEmpty())
        return;
    UseJob(pending->dequeue());

    KWX::IRenderComponent* render = g_ModuleManager.pRenderModule;
    const QString path = SnapshotPath();
    // An old file would pass for this snapshot if the new one could not be written.
    const bool ready = render && QDir().mkpath(SnapshotFolder()) && Common::RemoveFile(path);
    const bool written =
        ready && render->SaveFrameToFile(port, frame, length, width, height, pixelFormat, kSnapshotQuality,
                                         path.toUtf8().constData(), kSnapshotFormat) == KWX::kOk;
    // Has to come after SaveFrameToFile, which reads the frame, and before the failure branch, so
    // that the frame is given back in both cases.
    if (render)
        render->ReleaseFrame(frame);

    if (!written) {
        // Removes what a failed write may have left, so that no later step takes it for a finished
        // snapshot.
        Common::RemoveFile(path);
        Notify(tr("Capture picture failed!"));
        ResetInfo();
        return;
    }
    ShowDlg();
    // Runs after ShowDlg, because IsQuiet needs the old count: with 1 left, this snapshot is still
    // quiet and the next one is not. It needs the camera id too, which OnbtnClickedSave keeps
    // after a copied snapshot.
    if (const auto quiet = m_quietCaptures.find(m_strCameraId); quiet != m_quietCaptures.end() && *quiet > 0)
        --*quiet;
}

void QPicAccessCtrl::ReplaceNoApplyChar(QByteArray& text)
{
    Common::ReplaceForbiddenCharacters(text);
}

int QPicAccessCtrl::GetClientInfo(KWX::Login_Info* info)
{
    if (!m_pClientInit)
        return kFailed;
    const int result = m_pClientInit->GetLoginInfo(info);
    // Turns any result from 0 upwards into 0, so that callers can test for 0 alone.
    return result >= 0 ? 0 : result;
}

// Clears the finished picture's texts, flags and inputs. The file path, the times, the waiting
// jobs and the quiet counts stay, so captures still under way are not affected.
void QPicAccessCtrl::ResetInfo()
{
    m_capture.format = KWX::PicFormatJpeg;
    m_capture.picture.clear();
    m_capture.operatorName.clear();
    m_strCameraId.clear();
    m_strDevId.clear();
    m_strDevName.clear();
    m_strChnName.clear();
    m_strExtra.clear();
    m_bRenderCapture = false;
    m_bAutoCapture = false;
    m_bNotifyPicPath = false;
    m_bNotifyExportPath = false;
    m_ui->m_editCaptureRemark->clear();
    m_ui->m_comboReason->setCurrentIndex(0);
}

bool QPicAccessCtrl::IsQuiet() const
{
    // value() gives 0 for an unknown camera and does not add it to the map.
    return m_quietCaptures.value(m_strCameraId) > 0;
}

// Fills the form and saves at once, without waiting for the button. For a quiet camera the fields
// stay as they are, but the picture is saved all the same.
int QPicAccessCtrl::ShowDlg()
{
    if (!IsQuiet()) {
        QImage picture;
        if (!m_bRenderCapture) {
            picture.loadFromData(m_capture.picture);
        } else {
            if (!QDir().mkpath(SnapshotFolder()))
                return kFailed;
            if (QFileInfo::exists(SnapshotPath()))
                picture.load(SnapshotPath());
        }

        // CapPicture does not run for a render snapshot, so m_capture holds neither its time nor
        // its operator. Both are taken afresh here.
        const QDateTime shownTime = m_bRenderCapture ? QDateTime::currentDateTime() : m_capture.captureTime;
        m_ui->m_editCaptureDate->setText(shownTime.toString(QStringLiteral("yyyy-MM-dd")));
        m_ui->m_editCaptureTime->setText(shownTime.toString(QStringLiteral("hh:mm:ss")));

        QString operatorName = m_capture.operatorName;
        if (m_bRenderCapture) {
            KWX::Login_Info login;
            operatorName.clear();
            if (g_ModuleManager.pLoginModule && g_ModuleManager.pLoginModule->GetLoginInfo(&login) >= 0)
                operatorName = QString::fromUtf8(Ambrel::UserNameOf(login));
        }
        m_ui->m_editOperatorName->setText(FitText(m_ui->m_editOperatorName, operatorName));
        m_ui->m_editOperatorName->setToolTip(operatorName);

        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
            m_ui->m_editPictureSize->setText(QStringLiteral("%1 * %2").arg(picture.width()).arg(picture.height()));
            const QRect area = m_ui->m_lblBk->geometry();
            // Fits to the width first, then to the height if that is too much. In an area of 400
            // by 300, a 1920 by 1080 picture becomes 400 by 225 and sits 37 pixels down; a 1000 by
            // 1000 one would be 400 high, so it becomes 300 by 300 and sits 50 pixels in.
            int w = area.width();
            int h = picture.height() * w / picture.width();
            if (h > area.height()) {
                h = area.height();
                w = picture.width() * h / picture.height();
            }
            m_ui->m_stcPicDisplay->setGeometry(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w,
                                               h);
            // w and h already keep the picture's proportions, so ignoring the ratio does not
            // distort it. The scaling affects the preview only, not the saved file.
            m_ui->m_stcPicDisplay->setPixmap(
                QPixmap::fromImage(picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
            m_ui->m_stcPicDisplay->show();
        } else {
            m_ui->m_stcPicDisplay->hide();
        }

        m_ui->m_editChnName->setText(FitText(m_ui->m_editChnName, m_strChnName));
        m_ui->m_editChnName->setToolTip(m_strChnName);
        m_ui->m_editDevName->setText(FitText(m_ui->m_editDevName, m_strDevName));
        m_ui->m_editDevName->setToolTip(m_strDevName);
    }
    OnbtnSaveButNotClicked();
    return 0;
}

void QPicAccessCtrl::OnbtnSaveButNotClicked()
{
    // Same path as the button, but the dialog is not closed afterwards.
    OnbtnClickedSave(false);
}

void QPicAccessCtrl::Notify(const QString& text) const
{
    g_ModuleManager.AddNotification(kInformation, text, NotificationType::Text);
}

// Saves the file, writes the record and reports in one way only: export signal, picture signal or
// notification, in that order of preference.
void QPicAccessCtrl::OnbtnClickedSave(bool close)
{
    const int saved = SaveAs();
    // An automatic picture ends here, with no message, record or signal, whether or not it was
    // saved.
    if (m_bAutoCapture) {
        ResetInfo();
        return;
    }
    // Tested before the general failure so that the user is told to set another folder. Both
    // failures return without ResetInfo, so the texts and the remark stay for another try with the
    // button.
    if (saved == kNoFolder) {
        Notify(tr("Capture picture failed,there isn't the directory.Please set a directory again!"));
        return;
    }
    if (saved < 0) {
        Notify(tr("Capture picture failed!"));
        return;
    }

    // Has to run before ResetInfo, which clears the owner's texts, the reason and the remark that
    // go into the record.
    const int recorded = SaveDB();
    if (m_bNotifyExportPath) {
        m_bNotifyExportPath = false;
        emit sgnNotifyExportRecordPicPath(m_capture.filePath);
    } else if (m_bNotifyPicPath) {
        m_bNotifyPicPath = false;
        // Emitted on this thread, so OnHandelPicture runs inside this call, including its modal
        // cutting dialog. ResetInfo and the closing below wait until the user is done there.
        emit sgnNotifyPicPath(m_capture.filePath);
    } else if (recorded == kFailed) {
        Notify(tr("Capture picture succeed, save DB failed."));
    } else {
        g_ModuleManager.AddNotification(tr("Capture picture succeed"), m_capture.filePath, NotificationType::Picture);
        // Only this branch registers the picture here; after sgnNotifyPicPath, OnHandelPicture
        // does it.
        Register(m_capture.filePath, "OnbtnClickedSave");
    }
    // After a copied snapshot the members stay: OnSnapPicture still needs the camera id for its
    // quiet count, and the button can save the same snapshot again with a remark.
    if (saved != kRenderSnapshotCopied)
        ResetInfo();
    if (close)
        this->close();
}

void QPicAccessCtrl::OnbtnClickedCancle()
{
    // Drops the picture and its inputs only. Captures still waiting for an answer keep their jobs
    // and are handled when it comes.
    ResetInfo();
    close();
}

// Writes the picture in m_capture, or the snapshot file for a render capture, and returns the
// saver's code. An automatic picture goes to the record folder, the others to the capture folder.
int QPicAccessCtrl::SaveAs()
{
    const PicAccess::CaptureSaver saver(m_pPicAccess);
    const QString captureFolder = PictureNames::NormalFolder(QSystem::GetInstance()->m_SystemSetting.m_strCapturePath);
    if (m_bRenderCapture) {
        if (!m_pPicAccess)
            return kFailed;
        // Kept in a member because SaveDB passes the same time to the record; file and record
        // would otherwise differ by the time between the two calls.
        m_renderCaptureTime = QDateTime::currentDateTime();
        return saver.SaveSnapshot(SnapshotPath(), captureFolder, Owner(), m_renderCaptureTime, m_capture);
    }
    const QString folder = m_bAutoCapture
                               ? PictureNames::NormalFolder(QSystem::GetInstance()->m_SystemSetting.m_strRecordPath)
                               : captureFolder;
    const int saved = saver.SavePicture(folder, m_bAutoCapture, Owner(), m_capture);
    // This case gets its own message here, and callers then see it as kFailed.
    if (saved == PicAccess::CaptureSaver::kPathTooLong) {
        Notify(tr("Capture failed, the file path is too long! "));
        return kFailed;
    }
    return saved;
}

// Expects SaveAs to have run, since m_capture and, for a render snapshot, m_renderCaptureTime come
// from there. For other captures no separate time is passed; m_capture carries its own.
int QPicAccessCtrl::SaveDB()
{
    const QString reason = m_bDialogMode ? m_ui->m_comboReason->currentText()
                                         : m_ui->m_comboReason->itemText(m_ui->m_comboReason->currentIndex());
    const QString remark = m_bDialogMode ? m_ui->m_editCaptureRemark->toPlainText() : QString();
    return PicAccess::CaptureSaver(m_pPicAccess)
        .SaveRecord(m_capture, Owner(), reason, remark,
                    m_bRenderCapture ? std::optional(m_renderCaptureTime) : std::nullopt);
}

PicAccess::CaptureOwner QPicAccessCtrl::Owner() const
{
    // Filled by position, and five of the six values are strings, so a swap would still compile.
    // Note that the channel name comes before the camera id.
    return {m_strExtra, m_strDevId, m_strDevName, m_strChnName, m_strCameraId, m_nStreamType};
}

void QPicAccessCtrl::OnHandelPicture(QString path)
{
    Register(path, "OnHandelPicture");
    // Set to the whole picture first, so that GetSearchTypeAndCatPicPath still returns a usable
    // path if the user cancels or the cut cannot be saved.
    m_strCutPicPath = path;

    UICommonMdl::CCutPhotoDlgWithZoom cutter(this);
    cutter.SetPhotoResolution(kCutViewSize, kCutViewSize);
    cutter.SetSrcPhoto(path);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // move() sets the top left corner, so half the dialog is taken off the screen's centre. On a
    // 1920 by 1080 screen at the origin with a 600 by 400 dialog: (959, 539) - (299, 199) = (660,
    // 340).
    if (screen)
        cutter.move(screen->geometry().center() - cutter.rect().center());
    if (cutter.exec() != QDialog::Accepted)
        return;

    const int type = cutter.GetSavePictureType();
    const QImage cut = cutter.GetCutPhoto().toImage();
    const QString folder = PictureNames::NormalFolder(QGetPictureDirPath()) + QStringLiteral("/CutPicture");
    if (!QDir().mkpath(folder))
        return;
    // The cut keeps the source's file name in a folder of its own, so it does not replace the
    // source, but a later cut of the same picture replaces this one. QImage::save takes the format
    // from the name's suffix.
    const QString file = folder + '/' + QFileInfo(path).fileName();
    if (cut.isNull() || !cut.save(file)) {
        KALP_LOG(Warning, "Save Picture Failed!");
        return;
    }
    Register(file, "OnHandelPicture");
    m_strCutPicPath = file;
    // Type and path are both stored before the message goes out, so a receiver that asks for them
    // at once finds them.
    if (IsSearchType(type)) {
        m_nSearchType = type;
        LinkToDataSearchApply(type, file);
    }
}

// The message carries only the type; the path waits in m_strCutPicPath for
// GetSearchTypeAndCatPicPath. Without the right or without a main window, the user gets a
// notification and no search starts.
void QPicAccessCtrl::LinkToDataSearchApply(int type, QString)
{
    if (!QCommon::CheckMenuRight(kDataSearchRight)) {
        Notify(tr("The current user does not have Data Search permission!"));
    } else if (QObject* mainWindow = g_ModuleManager.pMainWindow) {
        QCommon::QtSendMessage(mainWindow, UiMessage::SearchByPicture, type, 0, 0);
    } else {
        Notify(tr("Get main widget failed!"));
    }
}

bool QPicAccessCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key, so the editor never sees it; with false the editor handles
    // it as usual.
    if (watched == m_ui->m_editCaptureRemark && event->type() == QEvent::KeyPress)
        return IsRefusedRemarkKey(static_cast<QKeyEvent*>(event)->key());
    return QDlgSkin::eventFilter(watched, event);
}

// Cuts the excess just before the cursor, which is what was entered last, and not the end of the
// text. With 60 characters and 5 more pasted at position 10, the text has 65 and the cursor is at
// 15: excess is 5, from is 10, and positions 10 to 14 go.
void QPicAccessCtrl::OnTextChanged()
{
    QTextEdit* remark = m_ui->m_editCaptureRemark;
    const QString text = remark->toPlainText();
    if (text.size() <= kRemarkLimit)
        return;
    QTextCursor cursor = remark->textCursor();
    const int excess = text.size() - kRemarkLimit;
    const int position = cursor.position();
    const int from = std::max(position - excess, 0);
    const QString kept = text.left(from) + text.mid(from + excess);
    // setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker blocker(remark);
    remark->setPlainText(kept);
    // setPlainText moves the cursor to the start, so it is fetched again and put back where the
    // cut was made.
    cursor = remark->textCursor();
    cursor.setPosition(std::min(from, int(kept.size())));
    remark->setTextCursor(cursor);
}

void QPicAccessCtrl::keyPressEvent(QKeyEvent* event)
{
    QDlgSkin::keyPressEvent(event);
    // The event lives only during this call, so a receiver has to be connected directly and must
    // not keep the pointer.
    emit sgnKeyPressed(event);
}

void QPicAccessCtrl::resizeEvent(QResizeEvent* event)
{
    QDlgSkin::resizeEvent(event);
    // The window's shape follows the background's transparent parts, so the mask is made anew for
    // each size. Without a background the window keeps its shape.
    if (!BackgroundSource().isNull())
        setMask(BackgroundSource().scaled(size()).mask());
}
