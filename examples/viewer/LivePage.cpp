#include "LivePage.h"

#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "KWX/Types.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/SimpleLive/QRealPlay.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "SplitLayout/QSplitControl.h"
#include "ULVOComponent/SplitToolBar.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOModel/GroupTreeModel.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "kalp/Log.h"

#include <QApplication>
#include <QChildEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStandardItem>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdint>

namespace viewer {

namespace {

constexpr int kDefaultProvider = 0;
constexpr int kTreeWidth = 200;
constexpr int kTreeMinimumWidth = 120;
constexpr int kSelectedCell = -1;
constexpr char kMapEntryAdded[] = "viewerMapEntry";

/// The edge between the tree and the grid: the skin gives it only a plain strip, so a column of dots in the middle
/// shows that it can be dragged, as the window's own grips do.
class GripHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QSplitterHandle::paintEvent(event);
        constexpr int kDots = 6;
        constexpr int kDot = 2;
        constexpr int kStep = 2 * kDot;
        QPainter painter(this);
        QColor dot = palette().color(QPalette::WindowText);
        // Between the ground and the text, so that it stands out as a control yet reads as less than a name.
        dot.setAlphaF(0.6);
        const int x = (width() - kDot) / 2;
        const int top = (height() - kDots * kStep + kDot) / 2;
        for (int index = 0; index < kDots; ++index)
            painter.fillRect(x, top + index * kStep, kDot, kDot, dot);
    }
};

class GripSplitter : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new GripHandle(orientation(), this); }
};

} // namespace

LivePage::LivePage(const VeskPluginAPI::IMoudleManager& modules, QWidget* parent)
    : QWidget(parent)
    , m_splits(new QSplitControl(this))
    , m_tree(new Ambrel::GroupTreeWithChannelRight(this, Ambrel::GroupTreeWithChannelRight::kRealPlay))
    , m_ctrl(new QRealPlayCtrl(this))
    , m_capture(std::make_unique<QPicAccessCtrl>())
    , m_play(new QRealPlay(this))
{
    setObjectName("LivePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    // The user may widen the tree for long names; the grid takes the rest.
    auto* row = new GripSplitter(Qt::Horizontal, this);
    row->setObjectName("LiveSplitter");
    row->setChildrenCollapsible(false);
    m_tree->setObjectName("DeviceTree");
    m_tree->setMinimumWidth(kTreeMinimumWidth);
    row->addWidget(m_tree);
    row->addWidget(m_ctrl);
    row->setStretchFactor(1, 1);
    row->setSizes({kTreeWidth, QWIDGETSIZE_MAX});
    // Below the grid: the layout panel opens upwards from the selector.
    layout->addWidget(row, 1);
    layout->addWidget(m_splits);
    m_tree->expandAll();
    connect(m_tree, &Ambrel::GroupTreeWithChannelRight::SignalModelChanged, m_tree,
            &Ambrel::GroupTreeWithChannelRight::expandAll);
    connect(m_tree, &Ambrel::GroupTreeWithChannelRight::SignalDblClicked, this, [this](const QModelIndex& index) {
        const QString camera = CameraOf(index);
        if (camera.isEmpty())
            return;
        m_ctrl->OpenVideo(kDefaultProvider, qUtf8Printable(camera), KWX::StreamMain, kSelectedCell, false, false, false,
                          0, 0, false);
    });
    // A channel dragged onto a cell selects the cell and plays there.
    m_tree->viewport()->installEventFilter(this);
    connect(m_ctrl->GetVideoPlayDlg(), &QVideoPlayDlg::sgnAcceptDropEvent, this, [this](void* data, void* source) {
        int cell = -1;
        m_ctrl->GetVideoPlayDlg()->GetPlayCtrlIdxSelect(cell);
        if (reinterpret_cast<std::intptr_t>(source) == GridDrop::GroupTree && data && cell >= 0)
            OpenInCell(cell, QString::fromUtf8(*static_cast<const QByteArray*>(data)));
    });

    // The capture control is a widget, so it can be handed to the library only now that widgets can be made. It is
    // a window of its own, shown by each capture.
    m_capture->SetPicAccess(modules.pPicAccessModule);
    m_capture->SetClientInitComponent(modules.pLoginModule);
    g_ModuleManager.pPicAccessCtrl = m_capture.get();
    // The simple live page gives the cells their buttons, menu, recording, capture, zoom and instant replay.
    m_play->hide();
    m_play->SetRealPlayCtrl(m_ctrl);
    m_play->Init();
    // The page fixes one bar for every cell; a bar that follows each cell's content also offers instant replay.
    m_ctrl->AutoAdjustBtns(true);

    connect(m_splits, &QSplitControl::SignalChangeSplit, m_ctrl,
            [this](const SplitInfo_t& split) { m_ctrl->SetWndSplitInfo(&split); });
    // The control follows a cell dragged onto another with its stream; the request times follow too.
    connect(m_ctrl, &QRealPlayCtrl::sgnSwapOpenVideo, this, [this](long a, long b) {
        auto first = m_openedAt.extract(int(a));
        auto second = m_openedAt.extract(int(b));
        if (first)
            m_openedAt[int(b)] = first.mapped();
        if (second)
            m_openedAt[int(a)] = second.mapped();
    });
}

LivePage::~LivePage()
{
    // The page stops its recordings while the control still stands.
    delete m_play;
    g_ModuleManager.pPicAccessCtrl = nullptr;
    m_capture->DetachComponent();
}

int LivePage::FittingWindowCount(const WndSplitInfo& layouts, int cameras)
{
    int best = 0;
    for (const tagSplitInfo& layout : layouts.normal) {
        if (layout.count >= cameras && (best == 0 || layout.count < best))
            best = layout.count;
    }
    return best;
}

bool LivePage::Split(int windowCount)
{
    if (m_ctrl->SplitVideoClient(windowCount) != 0)
        return false;
    // Through the layout bar too, so that it shows the layout in use.
    m_splits->OnNormalSplit(windowCount);
    return true;
}

void LivePage::Open(const QStringList& cameraIds)
{
    const int cells = std::min<int>(cameraIds.size(), m_ctrl->GetSmartWndSplitNum());
    for (int cell = 0; cell < cells; ++cell)
        OpenInCell(cell, cameraIds.at(cell));
}

bool LivePage::OpenInCell(int cell, const QString& cameraId)
{
    m_openedAt[cell] = std::chrono::steady_clock::now();
    const int result = m_ctrl->OpenVideo(kDefaultProvider, qUtf8Printable(cameraId), KWX::StreamMain, cell, false,
                                         false, false, 0, 0, false);
    if (result != 0) {
        KALP_LOG(Warning, "Cell %d cannot ask for camera %s: %d", cell, qUtf8Printable(cameraId), result);
        m_openedAt.erase(cell);
    }
    return result == 0;
}

bool LivePage::ApplyLayout(const tagSplitInfo& layout)
{
    if (m_ctrl->SetWndSplitInfo(&layout) != 0)
        return false;
    m_splits->findChild<ULVOComponent::SplitToolBar*>()->ShowCurrent(layout.count);
    return true;
}

tagSplitInfo LivePage::Layout() const
{
    tagSplitInfo layout;
    m_ctrl->GetWndSplitInfo(&layout);
    return layout;
}

void LivePage::OfferMap(qint64 mapId)
{
    // The cells' menu is the simple live page's own; the map joins it as each menu comes up.
    if (m_mapId == kNoMap)
        m_play->installEventFilter(this);
    m_mapId = mapId;
}

bool LivePage::ShowMap(int cell)
{
    if (m_mapId == kNoMap)
        return false;
    const int result = m_ctrl->OpenEmap(m_mapId, cell, false);
    if (result != 0) {
        KALP_LOG(Warning, "Cell %d cannot show map %lld: %d", cell, m_mapId, result);
        return false;
    }
    // The cell no longer shows the camera it was asked for.
    m_openedAt.erase(cell);
    return true;
}

void LivePage::AddMapEntry(QMenu& menu)
{
    Play_Wnd_Info record;
    if (m_ctrl->GetSelectedWndInfo(&record) != 0 || record.nPlayState == PlayState::Emap)
        return;
    menu.addSeparator();
    QAction* entry = menu.addAction(tr("Show Map"));
    // After the menu is gone, so that the cell changes outside its event loop.
    const int cell = record.nWndIndex;
    connect(
        entry, &QAction::triggered, this, [this, cell] { ShowMap(cell); }, Qt::QueuedConnection);
}

std::map<int, QString> LivePage::CamerasByCell() const
{
    std::map<int, QString> cameras;
    for (const auto& [cell, requested] : m_openedAt) {
        Play_Wnd_Info record;
        if (m_ctrl->GetWndInfoByIndex(cell, &record) == 0 && !record.strCameraID.empty())
            cameras[cell] = QString::fromStdString(record.strCameraID);
    }
    return cameras;
}

QString LivePage::CameraOf(const QModelIndex& index) const
{
    const QStandardItem* item = m_tree->GetItem(index);
    // A door of an access controller is a channel of the tree too, but has no video.
    if (!item || item->data(ULVOModel::GroupTreeRole::Kind).toInt() != ULVOModel::GroupTreeNode::Channel ||
        item->data(ULVOModel::GroupTreeRole::UnitType).toInt() != UnitType::Video)
        return {};
    return Ambrel::ChannelId::Video(item->data(ULVOModel::GroupTreeRole::DeviceId).toLongLong(),
                                    item->data(ULVOModel::GroupTreeRole::Number).toInt())
        .ToText();
}

bool LivePage::eventFilter(QObject* watched, QEvent* event)
{
    // A menu is polished as it pops up, before it says that it is about to show: in time to add the map to it.
    if (watched == m_play && event->type() == QEvent::ChildPolished) {
        auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child());
        if (menu && !menu->property(kMapEntryAdded).toBool()) {
            menu->setProperty(kMapEntryAdded, true);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { AddMapEntry(*menu); });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_tree->viewport() && event->type() == QEvent::ToolTip)
        return ShowWholeName(*static_cast<QHelpEvent*>(event));
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched != m_tree->viewport() || !(press || event->type() == QEvent::MouseMove))
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (press) {
        if (mouse->button() == Qt::LeftButton)
            m_pressedAt = mouse->pos();
        return QWidget::eventFilter(watched, event);
    }
    if (!(mouse->buttons() & Qt::LeftButton) ||
        (mouse->pos() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return QWidget::eventFilter(watched, event);
    const QString camera = CameraOf(m_tree->indexAt(m_pressedAt));
    if (camera.isEmpty())
        return QWidget::eventFilter(watched, event);
    auto* data = new QMimeData;
    data->setData(GridDrop::kGroupTreeFormat, camera.toUtf8());
    auto* drag = new QDrag(m_tree);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    return true;
}

bool LivePage::ShowWholeName(const QHelpEvent& event)
{
    // A name too long for the tree ends in "…"; the mouse resting on it shows it whole.
    const QModelIndex index = m_tree->indexAt(event.pos());
    const QString name = index.data(Qt::DisplayRole).toString();
    if (name.isEmpty())
        QToolTip::hideText();
    else
        // A tooltip reads markup in what looks like it; a name is shown as it is written, on one line.
        QToolTip::showText(event.globalPos(), Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap), m_tree->viewport(),
                           m_tree->visualRect(index));
    return true;
}

void LivePage::CloseAll()
{
    m_ctrl->CloseAllWnd();
    m_openedAt.clear();
}

std::map<int, LivePage::Time> LivePage::OpenedCells() const
{
    return m_openedAt;
}

int LivePage::PortOf(int cell) const
{
    Play_Wnd_Info record;
    return m_ctrl->GetWndInfoByIndex(cell, &record) == 0 ? record.nPort : Play_Wnd_Info::kNoPort;
}

} // namespace viewer
