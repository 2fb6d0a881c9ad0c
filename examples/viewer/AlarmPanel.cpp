#include "AlarmPanel.h"
#include "AlarmColumns.h"
#include "AlarmRecordings.h"
#include "Cameras.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/ChannelId.h"
#include "JorvSdk/IJORVSDKEntity.h"
#include "JorvSdk/IJORVSDKRecord.h"
#include "KWX/Types.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "host/devices/DeviceManager.h"
#include "kalp/Log.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

namespace {

constexpr int kMotionDetection = 3;
/// The kind of recordings that the record module is asked about: those that the device keeps all day.
constexpr int kContinuousRecords = 1;
/// How far beyond the end of its span the Device Record tab asks the device for the recording.
constexpr int kDeviceRecordOverrun = 10;
// The alarms that the host's devices raise when they or their cameras go offline.
constexpr int kDeviceOffline = 28;
constexpr int kCameraOffline = 30;
constexpr int kTitleIndent = 4; ///< How far in the style writes the title of the dock around the panel.
/// The rows that show at least, however little room the window has: a guard sees the last few alarms at a glance.
constexpr int kLeastRows = 5;
/// The rows that show at most, so that the cameras keep the window.
constexpr int kMostRows = 7;
constexpr int kAlarmTypes[] = {kMotionDetection, kDeviceOffline, kCameraOffline};
constexpr int kMostLinked = 4; ///< The popup's grid: one cell, or two by two.
constexpr int kLinkSeconds = 20;
/// How long the client records a camera after its motion alarm; each further alarm starts the time again.
constexpr int kRecordSeconds = 30;

/// The popup of one camera's alarm: that camera in the first window and, in a grid of two by two, the cameras watched
/// after it, so that a guard sees the camera that alarmed first and its neighbours beside it.
AlarmVideoLinkInfo LinkedCameras(const QStringList& cameraIds, int alarmed)
{
    AlarmVideoLinkInfo video;
    const int side = cameraIds.size() > 1 ? 2 : 1;
    video.tSplitInfo.row = side;
    video.tSplitInfo.col = side;
    video.tSplitInfo.count = side * side;
    for (int i = 0; i < video.tSplitInfo.count; ++i)
        video.tSplitInfo.wnd[i] = {true, i, i % side, i / side, i % side + 1, i / side + 1};
    for (int i = 0; i < std::min<int>(cameraIds.size(), kMostLinked); ++i) {
        AlarmVideoWndInfo window;
        window.strLinkDevID = cameraIds[(alarmed + i) % cameraIds.size()];
        window.StreamType = 1;
        window.Time = kLinkSeconds;
        video.mapWndVideo.insert(i, window);
    }
    return video;
}

} // namespace

AlarmPanel::AlarmPanel(QWidget* parent)
    : QWidget(parent)
    , m_display(std::make_unique<AlarmEventDisplay>())
    , m_view(new QAlarmEventView(this))
    , m_page(new QLabel(this))
    , m_unhandled(new QLabel(this))
    , m_previous(new QPushButton(tr("Previous"), this))
    , m_next(new QPushButton(tr("Next"), this))
{
    setObjectName("AlarmPanel");
    UICommonMdl::CommonFun::SetStyleSheet(m_view, "", "QAlarmEventView.css", "Ambrel/AlarmCtrl");
    QAlarmEventModel* model = m_display->GetModel();
    model->SetRowsPerPage(kRowsPerPage);
    m_view->setModel(model);
    // The columns are fitted to the view's width whenever it changes; none is ever wider than the view.
    m_view->header()->setStretchLastSection(false);
    // Only access-control events have a detail, and the viewer raises none: the column would say "N/A" on every row.
    m_view->setColumnHidden(QAlarmEventModel::ColEventDetail, true);
    m_view->viewport()->installEventFilter(this);
    for (QPushButton* button : {m_previous, m_next})
        button->setMinimumWidth(button->sizeHint().width() + 16);

    auto* bar = new QHBoxLayout;
    // The count lines up under the dock's title rather than against the window's edge.
    bar->setContentsMargins(kTitleIndent, 0, 0, 0);
    bar->addWidget(m_unhandled);
    bar->addStretch();
    bar->addWidget(m_previous);
    bar->addWidget(m_page);
    bar->addWidget(m_next);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(bar);
    column->addWidget(m_view, 1);

    connect(m_previous, &QPushButton::clicked, this, [this, model] {
        model->SetCurPage(model->GetCurPage() - 1);
        ShowPage();
    });
    connect(m_next, &QPushButton::clicked, this, [this, model] {
        model->SetCurPage(model->GetCurPage() + 1);
        ShowPage();
    });
    connect(model, &QAlarmEventModel::SignalRowCountChanged, this, &AlarmPanel::ShowPage);
    connect(model, &QAlarmEventModel::SignalRowCountChanged, this, &AlarmPanel::FitRows);
    connect(m_display.get(), &AlarmEventDisplay::SignalAlarmCountChanged, this,
            [this](int unhandled) { m_unhandled->setText(tr("%n unhandled", nullptr, unhandled)); });
    connect(m_view, &QAlarmEventView::SignalOpenPlayer, this, &AlarmPanel::Replay);
    m_unhandled->setText(tr("%n unhandled", nullptr, 0));
    ShowPage();
    FitRows();
}

AlarmPanel::~AlarmPanel()
{
    if (m_records)
        m_records->RemoveMessageCallback(&AlarmPanel::OnRecordMessage, this);
    m_player.reset();
    m_display->UninitComponent();
    if (const auto manager = AlarmEventManager::Instance())
        manager->DetachComponent();
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
}

bool AlarmPanel::Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager& devices, const QStringList& cameraIds,
                        const QStringList& loggedOnlyIds)
{
    // The device and channel of each listed alarm are one of these cameras'. Where every camera's channel has its
    // device's name, as a camera of one channel has, the channel column would only say the device's name again.
    m_names = CameraNames(devices, cameraIds);
    bool channelsRepeatDevices = true;
    for (const QString& camera : cameraIds) {
        const auto id = Ambrel::ChannelId::ParseLenient(camera);
        const std::shared_ptr<const host::Device> device = id ? devices.Find(id->deviceId) : nullptr;
        const host::Channel* channel = device ? device->FindChannel(id->unitType, int(id->channel)) : nullptr;
        channelsRepeatDevices = channelsRepeatDevices && channel && channel->name == device->name;
    }
    m_channelsRepeatDevices = channelsRepeatDevices;
    FitColumns();
    if (!m_records && (m_records = JorvSdk::FindModule<JorvSdk::IJORVSDKRecord>(&sdk)))
        m_records->AddMessageCallback(&AlarmPanel::OnRecordMessage, this);
    AlarmSchemeMap schemes;
    // Kept in the log, but neither listed, popped up, flashed nor recorded.
    AlarmInfo logged;
    logged.bOpen = false;
    logged.bOnlySave = true;
    for (int index = 0; index < cameraIds.size(); ++index) {
        AlarmInfo armed;
        armed.bOpen = true;
        // The camera's point on the map flashes.
        armed.tNotify.bEmapTwinkle = true;
        armed.tVideoLink = LinkedCameras(cameraIds, index);
        // The client records the camera that saw motion itself; a camera offline has nothing to record.
        AlarmInfo recorded = armed;
        recorded.tNotify.bSaveRecord = true;
        recorded.tNotify.StreamType = KWX::StreamMain;
        recorded.tNotify.Time = kRecordSeconds;
        schemes.insert(AlarmTypeInfo(cameraIds[index], kMotionDetection), recorded);
        for (const int type : {kDeviceOffline, kCameraOffline})
            schemes.insert(AlarmTypeInfo(cameraIds[index], type), armed);
    }
    for (const QString& camera : loggedOnlyIds) {
        for (const int type : {kMotionDetection, kDeviceOffline, kCameraOffline})
            schemes.insert(AlarmTypeInfo(camera, type), logged);
    }
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);

    const auto manager = AlarmEventManager::Instance();
    if (manager->Init(&sdk) != 0) {
        KALP_LOG(Error, "The alarm intake cannot start");
        return false;
    }
    if (m_display->InitComponent(manager, AlarmSchemeManager::Instance()) != 0)
        return false;
    ShowLogged(cameraIds);
    if (AlarmLinkVideo* popup = manager->GetLinkVideo()) {
        popup->installEventFilter(this);
        manager->SetLinkWindow(true);
    }
    return true;
}

bool AlarmPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize)
            FitColumns();
        return QWidget::eventFilter(watched, event);
    }
    auto* popup = qobject_cast<QWidget*>(watched);
    if (popup && event->type() == QEvent::Show && window()) {
        // Over the window, and whole on its screen: a small screen would leave the title bar, by which the popup is
        // dragged, above its top edge.
        QRect area = popup->geometry();
        if (const QScreen* screen = window()->screen()) {
            const QRect room = screen->availableGeometry();
            area.setSize(area.size().boundedTo(room.size()).expandedTo(popup->minimumSize()));
            area.moveCenter(window()->geometry().center());
            area.moveLeft(std::clamp(area.left(), room.left(), std::max(room.left(), room.right() - area.width() + 1)));
            area.moveTop(std::clamp(area.top(), room.top(), std::max(room.top(), room.bottom() - area.height() + 1)));
        } else {
            area.moveCenter(window()->geometry().center());
        }
        popup->setGeometry(area);
        // A question that holds every input, the consent at the first start say, must not end up hidden under it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != popup)
            QTimer::singleShot(0, modal, [modal] {
                modal->raise();
                modal->activateWindow();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void AlarmPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A skin brings fonts of its own.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        FitColumns();
        FitRows();
    }
}

void AlarmPanel::FitColumns()
{
    QStringList types;
    for (const int type : kAlarmTypes)
        for (const char* state : {"Occur", "Disappear"})
            types << AlarmSchemeCommon::GetAlarmNameByType(type) + '/' +
                         QCoreApplication::translate("QAlarmEventModel", state);
    const QAlarmEventModel& model = *m_display->GetModel();
    const int available = m_view->viewport()->width();
    // A channel column that only says the device's name again gives way where the window cannot show every column's
    // text whole.
    if (m_channelsRepeatDevices) {
        m_view->setColumnHidden(QAlarmEventModel::ColChannelName, false);
        m_view->setColumnHidden(QAlarmEventModel::ColChannelName,
                                TotalWidth(PlanAlarmColumns(m_view, model, m_names, types).wanted) > available);
    }
    const ColumnWidths widths = ShareAlarmColumns(PlanAlarmColumns(m_view, model, m_names, types), available);
    // The view gives its last column the header's default width whenever it is resized.
    m_view->header()->setDefaultSectionSize(widths[QAlarmEventModel::ColOperation]);
    for (int column = 0; column < QAlarmEventModel::ColumnCount; ++column) {
        if (!m_view->isColumnHidden(column))
            m_view->setColumnWidth(column, widths[column]);
    }
}

void AlarmPanel::FitRows()
{
    const QAlarmEventModel* model = m_display->GetModel();
    // The rows are alike; before the first alarm, one is as high as a line of the list's font with the buttons' room.
    const int row =
        model->rowCount() > 0 ? m_view->sizeHintForRow(0) : std::max(QFontMetrics(m_view->font()).height() + 8, 24);
    const int frame = 2 * m_view->frameWidth();
    const int bar =
        std::max({m_unhandled->sizeHint().height(), m_previous->sizeHint().height(), m_next->sizeHint().height()});
    const int header = m_view->header()->sizeHint().height();
    const int spacing = layout() ? layout()->spacing() : 0;
    m_view->setMinimumHeight(header + kLeastRows * row + frame);
    setMinimumHeight(bar + spacing + m_view->minimumHeight());
    setMaximumHeight(bar + spacing + header + kMostRows * row + frame);
}

int AlarmPanel::AlarmCount() const
{
    const QAlarmEventModel* model = m_display->GetModel();
    return model->GetHandledCount() + model->GetUnHandledCount();
}

void AlarmPanel::ShowPage()
{
    QAlarmEventModel* model = m_display->GetModel();
    const int rows = AlarmCount();
    const int pages = std::max(1, (rows + model->GetRowsPerPage() - 1) / model->GetRowsPerPage());
    m_page->setText(tr("%1 / %2").arg(model->GetCurPage() + 1).arg(pages));
    m_previous->setEnabled(model->GetCurPage() > 0);
    m_next->setEnabled(model->GetCurPage() + 1 < pages);
}

void AlarmPanel::ShowLogged(const QStringList& cameraIds)
{
    AlarmEventDBManager* log = AlarmEventManager::Instance()->GetEventDBManager();
    QStringList devices;
    for (const QString& camera : cameraIds) {
        if (const auto device = Ambrel::ChannelId::DeviceOf(camera);
            device && !devices.contains(QString::number(*device)))
            devices << QString::number(*device);
    }
    if (!log || devices.isEmpty())
        return;
    AlarmQueryCondition condition;
    condition.strDeviceList = ('(' + devices.join(',') + ')').toStdString();
    const QDateTime now = QDateTime::currentDateTime();
    condition.nStartTime = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
    condition.nEndTime = now.toSecsSinceEpoch();
    constexpr int kAnyType = -1;
    QList<AlarmEventHandleInfo> logged;
    for (const int state : {HandleState::NotHandled, HandleState::Handled}) {
        QList<AlarmEventHandleInfo> rows;
        if (log->QueryAlarmCurDayDate(condition, state, rows, 0, kRowsPerPage, kAnyType) != 0)
            KALP_LOG(Warning, "The alarm log cannot be read for the alarm panel");
        logged += rows;
    }
    // The newest page of both, oldest first, so that the newest ends on top as if they had come in now.
    std::sort(logged.begin(), logged.end(),
              [](const AlarmEventHandleInfo& a, const AlarmEventHandleInfo& b) { return a.nAlarmTime < b.nAlarmTime; });
    if (logged.size() > kRowsPerPage)
        logged.erase(logged.begin(), logged.end() - kRowsPerPage);
    QList<AlarmEvent> events;
    QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>> records;
    for (const AlarmEventHandleInfo& row : logged) {
        events << row;
        records[row.typeInfo] << row;
    }
    m_display->GetModel()->AddRows(events, records);
}

void AlarmPanel::Replay(const QModelIndex& index)
{
    const AlarmEventHandleInfo* alarm = m_display->GetModel()->GetHandledEvent(index.row());
    if (!alarm)
        return;
    PendingReplay replay;
    replay.cameraId = alarm->typeInfo.strEventSource;
    // The Local Record tab plays what the local recording linkage made of the alarm, once it has begun.
    const QString channel = alarm->strSdkChannelID.isEmpty() ? alarm->typeInfo.strEventSource : alarm->strSdkChannelID;
    replay.recording = LocalRecordingOf(RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath),
                                        Ambrel::ChannelId::DeviceOf(channel).value_or(0), channel,
                                        alarm->typeInfo.AlarmType, alarm->nAlarmTime);
    replay.alarmTime = alarm->dtAlarmTime;
    replay.title = m_display->GetModel()->index(index.row(), QAlarmEventModel::ColEventType).data().toString();
    // The span that the Device Record tab asks the device for.
    replay.channel = Ambrel::ChannelId::PlaybackText(replay.cameraId);
    replay.start = quint32(alarm->dtAlarmTime.toSecsSinceEpoch() - QAlarmEventPlayer::kBeforeAlarm);
    replay.end = quint32(alarm->dtAlarmTime.toSecsSinceEpoch() + QAlarmEventPlayer::kAfterAlarm + kDeviceRecordOverrun);
    // The device says first whether it holds a recording there; one that holds none is not waited for in a tab.
    if (m_records &&
        m_records->QueryRecord(replay.channel.toUtf8().constData(), JorvSdk::IJORVSDKRecord::kAnyRecordType,
                               replay.start, replay.end, kContinuousRecords, 0) == 0) {
        m_pendingReplay = replay;
        return;
    }
    OpenPlayer(replay, true);
}

int AlarmPanel::OnRecordMessage(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    if (!message || message->type != JorvSdk::QueryRecordMsg::kType)
        return 0;
    const auto& answer = *static_cast<JorvSdk::QueryRecordMsg*>(message);
    // On the module's thread, during which removing the callback waits; Qt drops the queued call if the panel is gone.
    auto* panel = static_cast<AlarmPanel*>(user);
    QMetaObject::invokeMethod(
        panel,
        [panel, channel = QString::fromStdString(answer.channelId), start = answer.startTime, end = answer.endTime,
         recorded = answer.result == 0 && !answer.files.empty(), failed = answer.result != 0] {
            const std::optional<PendingReplay>& pending = panel->m_pendingReplay;
            // Other pages ask the same module about the same cameras, for other spans.
            if (!pending || pending->channel != channel || pending->start != start || pending->end != end)
                return;
            const PendingReplay replay = *pending;
            panel->m_pendingReplay.reset();
            // A question that went wrong says nothing about the recordings: the tab asks again itself.
            panel->OpenPlayer(replay, recorded || failed);
        },
        Qt::QueuedConnection);
    return 0;
}

void AlarmPanel::OpenPlayer(const PendingReplay& replay, bool deviceRecorded)
{
    // One player at a time: a new replay takes the place of the last.
    m_player = std::make_unique<QAlarmEventPlayer>(window());
    QString title = replay.title;
    int startTab = QAlarmEventPlayer::DeviceRecordTab;
    const bool clientRecorded = !replay.recording.isEmpty();
    // Without a recording the Local Record tab stays black and says nothing, so it is left out as well.
    if (!clientRecorded)
        m_player->DisableLocalRecord(true);
    if (!deviceRecorded) {
        // The device has said that it holds nothing of the alarm: the tab would only wait, so the player leaves it
        // out, and its title says why.
        m_player->DisableDevRecord(true);
        title = clientRecorded ? tr("%1 (no recording on the device)").arg(replay.title)
                               : tr("%1 (no recording on the device or the client)").arg(replay.title);
        startTab = clientRecorded ? QAlarmEventPlayer::LocalRecordTab : QAlarmEventPlayer::LiveTab;
    }
    m_player->InitConfig(replay.cameraId, replay.recording, replay.alarmTime, title, startTab, KWX::StreamMain);
    m_player->show();
}

} // namespace viewer
