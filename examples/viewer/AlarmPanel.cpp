#include "AlarmPanel.h"
#include "AlarmRecordings.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/ChannelId.h"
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
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

namespace {

constexpr int kMotionDetection = 3;
// The alarms that the host's devices raise when they or their cameras go offline.
constexpr int kDeviceOffline = 28;
constexpr int kCameraOffline = 30;
constexpr int kMostHeight = 240; ///< A few rows, so that the cameras keep the window.
constexpr int kTitleIndent = 4;  ///< How far in the style writes the title of the dock around the panel.

struct ColumnWidth
{
    int column;
    int width;
};
constexpr ColumnWidth kWidths[] = {{0, 110}, {1, 180}, {2, 210}, {3, 120}, {4, 120}, {5, 110},
                                   {6, 120}, {7, 150}, {8, 190}, {9, 110}, {10, 90}};
constexpr int kMostLinked = 4; ///< The popup's grid: one cell, or two by two.
constexpr int kLinkSeconds = 20;
/// How long the client records a camera after its motion alarm; each further alarm starts the time again.
constexpr int kRecordSeconds = 30;

/// The cameras in a grid of one cell, or of two by two.
AlarmVideoLinkInfo LinkedCameras(const QStringList& cameraIds)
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
        window.strLinkDevID = cameraIds[i];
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
    setMaximumHeight(kMostHeight);
    UICommonMdl::CommonFun::SetStyleSheet(m_view, "", "QAlarmEventView.css", "Ambrel/AlarmCtrl");
    QAlarmEventModel* model = m_display->GetModel();
    model->SetRowsPerPage(kRowsPerPage);
    m_view->setModel(model);
    // Wide enough for the title in the skin's font too.
    const QFontMetrics metrics(m_view->header()->font());
    for (const ColumnWidth& width : kWidths) {
        const QString title = model->headerData(width.column, Qt::Horizontal).toString();
        m_view->setColumnWidth(width.column, std::max(width.width, metrics.horizontalAdvance(title) + 28));
    }
    const int timeWidth = QFontMetrics(m_view->font()).horizontalAdvance("0000-00-00 00:00:00") + 28;
    for (int column : {QAlarmEventModel::ColOccurTime, QAlarmEventModel::ColHandleTime})
        m_view->setColumnWidth(column, std::max(m_view->columnWidth(column), timeWidth));
    // The spare width goes to the remark a guard types, not to the two buttons of the last column.
    QHeaderView* header = m_view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QAlarmEventModel::ColHandleRemark, QHeaderView::Stretch);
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
    connect(m_display.get(), &AlarmEventDisplay::SignalAlarmCountChanged, this,
            [this](int unhandled) { m_unhandled->setText(tr("%n unhandled", nullptr, unhandled)); });
    connect(m_view, &QAlarmEventView::SignalOpenPlayer, this, &AlarmPanel::Replay);
    m_unhandled->setText(tr("%n unhandled", nullptr, 0));
    ShowPage();
}

AlarmPanel::~AlarmPanel()
{
    m_player.reset();
    m_display->UninitComponent();
    if (const auto manager = AlarmEventManager::Instance())
        manager->DetachComponent();
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
}

bool AlarmPanel::Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager&, const QStringList& cameraIds,
                        const QStringList& loggedOnlyIds)
{
    AlarmSchemeMap schemes;
    AlarmInfo armed;
    armed.bOpen = true;
    // The camera's point on the map flashes.
    armed.tNotify.bEmapTwinkle = true;
    armed.tVideoLink = LinkedCameras(cameraIds);
    // The client records the camera that saw motion itself; a camera offline has nothing to record.
    AlarmInfo recorded = armed;
    recorded.tNotify.bSaveRecord = true;
    recorded.tNotify.StreamType = KWX::StreamMain;
    recorded.tNotify.Time = kRecordSeconds;
    // Kept in the log, but neither listed, popped up, flashed nor recorded.
    AlarmInfo logged;
    logged.bOpen = false;
    logged.bOnlySave = true;
    for (const QString& camera : cameraIds) {
        schemes.insert(AlarmTypeInfo(camera, kMotionDetection), recorded);
        for (const int type : {kDeviceOffline, kCameraOffline})
            schemes.insert(AlarmTypeInfo(camera, type), armed);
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
    auto* popup = qobject_cast<QWidget*>(watched);
    if (popup && event->type() == QEvent::Show && window()) {
        QRect area = popup->geometry();
        area.moveCenter(window()->geometry().center());
        popup->move(area.topLeft());
        // A question that holds every input, the consent at the first start say, must not end up hidden under it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != popup)
            QTimer::singleShot(0, modal, [modal] {
                modal->raise();
                modal->activateWindow();
            });
    }
    return QWidget::eventFilter(watched, event);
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
    // One player at a time: a new replay takes the place of the last.
    m_player = std::make_unique<QAlarmEventPlayer>(window());
    // The Local Record tab plays what the local recording linkage made of the alarm, once it has begun.
    const QString channel = alarm->strSdkChannelID.isEmpty() ? alarm->typeInfo.strEventSource : alarm->strSdkChannelID;
    const QString recording = LocalRecordingOf(
        RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath),
        Ambrel::ChannelId::DeviceOf(channel).value_or(0), channel, alarm->typeInfo.AlarmType, alarm->nAlarmTime);
    m_player->InitConfig(alarm->typeInfo.strEventSource, recording, alarm->dtAlarmTime,
                         m_display->GetModel()->index(index.row(), QAlarmEventModel::ColEventType).data().toString(),
                         QAlarmEventPlayer::DeviceRecordTab, KWX::StreamMain);
    m_player->show();
}

} // namespace viewer
