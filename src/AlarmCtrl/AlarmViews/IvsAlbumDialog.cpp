/*
 * Shows alarm pictures in a scrolling strip, fed by live alarms through AddAlarm and by the alarm
 * module's answer to QueryRecent. Both sources emit sgnOnIvsAlarmNotify, whose slot builds the
 * tooltip and adds the picture. In mode 0 live alarms are dropped during a query, while updating
 * is stopped, or when their camera is not registered; other modes accept them all. A derived
 * dialog creates the strip, passes it to Init before any layout happens, and calls UnInit in its
 * own destructor, because the module's callback reaches into the derived class.
 */
#include "AlarmCtrl/AlarmViews/IvsAlbumDialog.h"

#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/PixmapButtonEx.h"

#include <QDateTime>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

const QColor kBackground(219, 221, 225);
constexpr int kStateImages = 5;

struct ModeSize
{
    int width;
    int height;
};
// Indexed by the dialog's mode. LoadSkin clamps the mode to 0 to 2, so another row also needs a
// wider clamp.
constexpr ModeSize kAlarmSizes[] = {{770, 600}, {770, 590}, {480, 382}};

// The record's character fields may be filled to the last byte without a terminator, so the length
// is bounded by the field's size. Null gives an empty string.
QString Text(const char* text, int size)
{
    return text ? QString::fromUtf8(text, int(qstrnlen(text, size_t(size)))) : QString();
}

} // namespace

IvsAlbumDialog::IvsAlbumDialog(int mode, bool faces, QWidget* parent)
    : VeskGUI::VeskDialog(parent, Qt::WindowFlags(1))
    , m_btnContract(new PixmapButtonEx(this))
    , m_chkUpdate(new VeskGUI::VeskCheckBox(tr("Stop Update"), this))
    , m_btnExpand(new PixmapButtonEx(this))
    , m_nMode(mode)
    , m_bFaces(faces)
    , m_pQueryTimer(new QTimer(this))
{
    m_btnContract->setObjectName("btnContract");
    m_chkUpdate->setObjectName("chkUpdate");
    // Its place is fixed at 100 x 16 pixels, too small for the skin's ordinary font.
    m_chkUpdate->setStyleSheet(QStringLiteral("QCheckBox { font-size: 11px; spacing: 4px; }"));
    m_btnExpand->setObjectName("btnExpand");
    // The timeout only lifts the hold on live alarms; an answer that arrives later is still shown.
    m_pQueryTimer->setSingleShot(true);
    m_pQueryTimer->setInterval(kQueryTimeoutMs);
    // An answer that never comes must not hold back live alarms for good.
    connect(m_pQueryTimer, &QTimer::timeout, this, [this] { m_bQuerying = false; });
}

IvsAlbumDialog::~IvsAlbumDialog()
{
    // Does nothing when a derived destructor has already called it, since UnInit clears the module
    // pointer.
    UnInit();
}

void IvsAlbumDialog::Init(IvsAlbumStrip* strip)
{
    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = m_pScrollArea->palette();
    colours.setColor(QPalette::Window, kBackground);
    m_pScrollArea->setPalette(colours);
    m_pScrollArea->setAutoFillBackground(true);
    m_pScrollBar = m_pScrollArea->verticalScrollBar();
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &IvsAlbumDialog::OnScrollAreaChanged);
    // Set before the strip enters the scroll area: the scroll bar is already connected, and
    // OnScrollAreaChanged uses this pointer without a test.
    m_pAtlas = strip;
    m_pScrollArea->setWidget(strip);

    m_btnExpand->hide();
    m_btnContract->hide();
    // Only mode 0 offers the stop switch, as NeedUpdate ignores it in the others.
    if (m_nMode != 0)
        m_chkUpdate->hide();
    m_pAlarmModule = JorvSdk::FindModule<JorvSdk::IJORVSDKAlarm>(g_ModuleManager.pJorvSdk);
    if (m_pAlarmModule)
        m_pAlarmModule->AddMessageCallback(&IvsAlbumDialog::JORVSDKCallback, this);

    connect(m_chkUpdate, &QCheckBox::clicked, this, &IvsAlbumDialog::OnStopUpdate);
    connect(m_btnExpand, &PixmapButtonEx::clicked, this, &IvsAlbumDialog::OnExpand);
    connect(m_btnContract, &PixmapButtonEx::clicked, this, &IvsAlbumDialog::OnContract);
    // With the default connection type, an emit from another thread is queued to the dialog's
    // thread, so the strip is touched only there.
    connect(this, &IvsAlbumDialog::sgnOnIvsAlarmNotify, this, &IvsAlbumDialog::OnIvsAlarmNotify);
    connect(this, &IvsAlbumDialog::sgnOnUpdatePos, this, &IvsAlbumDialog::OnUpdatePos);
    connect(strip, &IvsAlbumStrip::sgnClicked, this, &IvsAlbumDialog::OnPicClicked);
    connect(strip, &IvsAlbumStrip::sgnDblClicked, this, &IvsAlbumDialog::OnPicDblClicked);
}

void IvsAlbumDialog::UnInit()
{
    // Once this returns no callback runs, so the dialog may go.
    if (m_pAlarmModule)
        m_pAlarmModule->RemoveMessageCallback(&IvsAlbumDialog::JORVSDKCallback, this);
    m_pAlarmModule = nullptr;
}

void IvsAlbumDialog::AddCamera(int key, const char* cameraId)
{
    const std::lock_guard lock(m_camerasMutex);
    // A key already in use gets the new camera. A null id is stored as empty text.
    m_mapCameras[key] = cameraId ? cameraId : "";
}

void IvsAlbumDialog::DelCamera(int key)
{
    const std::lock_guard lock(m_camerasMutex);
    m_mapCameras.erase(key);
}

bool IvsAlbumDialog::NeedUpdate(const char* cameraId) const
{
    if (m_nMode != 0)
        return true;
    if (m_bQuerying || m_bStopUpdate || !cameraId)
        return false;
    const std::lock_guard lock(m_camerasMutex);
    // Ids are the map's values, not its keys, hence the scan. A camera registered under two keys
    // is accepted until both are deleted.
    for (const auto& camera : m_mapCameras) {
        if (camera.second == cameraId)
            return true;
    }
    return false;
}

void IvsAlbumDialog::AddAlarm(const char* cameraId, int alarmType, unsigned long long time, const char* source1,
                              const char* source2, const char* rulePath, const char* picturePath)
{
    if (!NeedUpdate(cameraId))
        return;
    emit sgnOnIvsAlarmNotify(alarmType, time,
                             QStringLiteral("%1 %2").arg(QString::fromUtf8(source1 ? source1 : ""),
                                                         QString::fromUtf8(source2 ? source2 : "")),
                             QString::fromUtf8(rulePath ? rulePath : ""),
                             QString::fromUtf8(picturePath ? picturePath : ""), true);
}

void IvsAlbumDialog::QueryRecent()
{
    // The ids are copied under the lock, which is released before the module is called, so the
    // request never runs with the camera list locked.
    std::vector<std::array<char, kCameraIdSize>> ids;
    {
        const std::lock_guard lock(m_camerasMutex);
        for (const auto& camera : m_mapCameras) {
            if (int(ids.size()) >= kMostCameras)
                break;
            std::array<char, kCameraIdSize> id{};
            // Cuts an id to kCameraIdSize - 1 characters and always terminates it.
            qstrncpy(id.data(), camera.second.c_str(), kCameraIdSize);
            ids.push_back(id);
        }
    }
    if (ids.empty() || !m_pAlarmModule)
        return;
    // Set before the request, because an answer could arrive before the call returns; setting it
    // afterwards would then block live alarms until the timeout.
    m_bQuerying = true;
    m_pQueryTimer->start();
    // The vector stores its arrays back to back, so the module can read them as rows of
    // kCameraIdSize characters.
    const auto* array = reinterpret_cast<const char(*)[kCameraIdSize]>(ids.data());
    const int asked = m_bFaces ? m_pAlarmModule->QueryRecentIvsFace(array, int(ids.size()), kMostAnswered)
                               : m_pAlarmModule->QueryRecentIvsAlarm(array, int(ids.size()), kMostAnswered);
    // A refused request lifts the hold at once instead of after kQueryTimeoutMs.
    if (asked != 0) {
        m_bQuerying = false;
        m_pQueryTimer->stop();
    }
}

int IvsAlbumDialog::JORVSDKCallback(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    auto* self = static_cast<IvsAlbumDialog*>(user);
    if (!message || !self)
        return 0;
    // Letting only the matching type through is what allows the derived class to downcast the
    // message without a check.
    const int wanted = self->m_bFaces ? JorvSdk::MessageType::RecentIvsFace : JorvSdk::MessageType::RecentIvsAlarm;
    if (message->type == wanted)
        self->OnRecentAnswer(message);
    return 0;
}

void IvsAlbumDialog::HandleQueryRecent(const JorvSdk::QueryRecentIvsMsgBase* message)
{
    if (message->result == 0 && message->pRecords) {
        // Runs backwards so that record 0 is added last: a count of 3 emits records 2, 1 and 0.
        // The false argument leaves positioning to the single update after the loop.
        for (int i = message->nCount - 1; i >= 0; --i) {
            const JorvSdk::RecentIvsRecord& record = message->pRecords[i];
            emit sgnOnIvsAlarmNotify(record.nAlarmType, record.nAlarmTime,
                                     QStringLiteral("%1 %2").arg(Text(record.szSource1, sizeof record.szSource1),
                                                                 Text(record.szSource2, sizeof record.szSource2)),
                                     Text(record.szRulePath, sizeof record.szRulePath),
                                     Text(record.szPicPath, sizeof record.szPicPath), false);
        }
    }
    // Emitted for a failed or empty answer too. The timer is left running; its timeout merely
    // clears the flag again, and the next query restarts it.
    emit sgnOnUpdatePos();
    m_bQuerying = false;
}

void IvsAlbumDialog::OnStopUpdate(bool bStop)
{
    m_bStopUpdate = bStop;
}

void IvsAlbumDialog::OnExpand() {}

void IvsAlbumDialog::OnContract() {}

void IvsAlbumDialog::OnScrollAreaChanged(int)
{
    m_pAtlas->UpdatePos(m_pScrollArea);
}

void IvsAlbumDialog::OnUpdatePos()
{
    m_pAtlas->UpdatePos(m_pScrollArea);
}

void IvsAlbumDialog::OnIvsAlarmNotify(int nAlarmType, unsigned long long nTime, QString strSource, QString strRulePath,
                                      QString strPicPath, bool bShowPic)
{
    const QString tip =
        tr("Alarm Type") + QStringLiteral(": %1\n").arg(QCommon::GetAlarmNameByType(nAlarmType, 0)) + tr("Alarm Time") +
        QStringLiteral(": %1\n").arg(QDateTime::fromSecsSinceEpoch(quint32(nTime)).toString(Common::kLocalTimeFormat)) +
        tr("Source") + QStringLiteral(": %1").arg(strSource);
    m_pAtlas->AddPic(m_nNextIndex, strRulePath, strPicPath, tip);
    // Indexes run from 0 to kIndexes - 1 and then start over, so they stay bounded however many
    // alarms arrive.
    m_nNextIndex = (m_nNextIndex + 1) % kIndexes;
    if (bShowPic)
        m_pAtlas->UpdatePos(m_pScrollArea);
}

void IvsAlbumDialog::OnPicClicked(int) {}

void IvsAlbumDialog::OnPicDblClicked(int) {}

void IvsAlbumDialog::OnCloseBtmClicked()
{
    // Emptied on closing, so that old pictures are not there when the dialog is shown again.
    m_pAtlas->Clear();
    VeskGUI::VeskDialog::OnCloseBtmClicked();
}

void IvsAlbumDialog::PlaceCommon(int scrollHeight)
{
    const int w = width();
    // At a width of 770 the box spans 650 to 750 and so ends level with the scroll area, which
    // starts at 20 and is 730 wide.
    m_chkUpdate->setGeometry(w - 120, 40, 100, 16);
    m_pScrollArea->setGeometry(20, ScrollTop(), w - 40, scrollHeight);
    // Equal minimum and maximum pin the strip to the area's width, as there is no horizontal
    // scroll bar to reach anything wider.
    m_pAtlas->setMinimumWidth(m_pScrollArea->width());
    m_pAtlas->setMaximumWidth(m_pScrollArea->width());
    const int bottom = m_pScrollArea->geometry().bottom();
    m_btnExpand->setGeometry(w / 2 - 74, bottom + 2, 148, 16);
    m_btnContract->setGeometry(w / 2 - 74, bottom + 1, 148, 18);
    // The scroll area is created after the check box and would cover it wherever the two overlap.
    m_chkUpdate->raise();
}

QIvsAlarmAtlasDlg::QIvsAlarmAtlasDlg(int mode, QWidget* parent)
    : IvsAlbumDialog(mode, false, parent)
{
    setObjectName("QIvsAlarmAtlasDlg");
    SetTitle(tr("IVS Alarm"));
    Init(mode == kLargeMode ? new QIvsAlarmAtlas(true, kLargeCapacity, this)
                            : new QIvsAlarmAtlas(false, kStripCapacity, this));
    // Has to follow Init: the resize leads to PlaceCommon, which uses the scroll area and the
    // strip.
    LoadSkin();
}

QIvsAlarmAtlasDlg::~QIvsAlarmAtlasDlg()
{
    // Before this class goes: a callback that still ran would reach it.
    UnInit();
}

void QIvsAlarmAtlasDlg::OnRecentAnswer(JorvSdk::JORVSDKCBMessage* message)
{
    HandleQueryRecentIvsAlarm(static_cast<JorvSdk::QueryRecentIvsAlarmMsg*>(message));
}

void QIvsAlarmAtlasDlg::HandleQueryRecentIvsAlarm(JorvSdk::QueryRecentIvsAlarmMsg* message)
{
    HandleQueryRecent(message);
}

void QIvsAlarmAtlasDlg::InitDialog()
{
    // Assigned directly because setChecked does not emit clicked, so OnStopUpdate is not called.
    m_bStopUpdate = false;
    m_chkUpdate->setChecked(false);
    m_pAtlas->Clear();
    LoadSkin();
}

void QIvsAlarmAtlasDlg::LoadSkin()
{
    // A mode below 0 gets the first size and one above 2 the last; m_nMode itself stays as given.
    const ModeSize size = kAlarmSizes[std::clamp(m_nMode, 0, 2)];
    m_nBaseWidth = size.width;
    m_nBaseHeight = size.height;
    resize(m_nBaseWidth, m_nBaseHeight);
    m_btnExpand->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "") + "Ivs/Expand.png", kStateImages);
    m_btnContract->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "") + "Ivs/Contract.png", kStateImages);
}

void QIvsAlarmAtlasDlg::resizeEvent(QResizeEvent* event)
{
    IvsAlbumDialog::resizeEvent(event);
    // A dialog 600 high gives the scroll area 530; the other 70 pixels are left for what surrounds
    // it.
    PlaceCommon(height() - 70);
}
