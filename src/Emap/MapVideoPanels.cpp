/*
 * Shows live video of the map's cameras in two forms: a strip of up to four cells over the bottom
 * of the map, and a separate window with a paged grid. Both give a QRealPlayCtrl the host's
 * modules and a cell layout before they open cameras by their position in m_cameras. The strip
 * finds a cell's camera through m_first, so paging has to move that index and the running videos
 * together. Both stay registered with the device manager from constructor to destructor;
 * ResponseEvent and NotifyEvent hand device events to RelayDeviceEvent, and the slots apply status
 * changes and removals to the control.
 */
#include "Emap/MapVideoPanels.h"

#include "Common/ModuleManager.h"
#include "Emap/RealPlayFormap.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Controls/QSliceBar.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "Widgets/PixmapButtonEx.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

constexpr int kProvider = 1;
constexpr int kSubStream = 2;
constexpr int kSideMargin = 36;
// Twice kSideMargin: Place adds this width for the margins that resizeEvent then takes off on both
// sides, so change the two together.
constexpr int kStripReserve = 72;
// One more than kMaxCells, as up to four cameras fit in the strip without paging.
constexpr int kPageButtonsFrom = 5;
constexpr int kButtonCount = 17;
const QSize kPageButton(24, 32);
const QSize kCloseSize(14, 14);

// Hands over the module pointers as they stand at the call; both constructors do this before a
// video is opened. `all` adds the talk, playback and query modules, which the TV wall gets and the
// strip does not.
void Give(QRealPlayCtrl& control, bool all)
{
    control.SetStreamModule(g_ModuleManager.pRealStreamModule);
    control.SetRenderModule(g_ModuleManager.pRenderModule);
    control.SetIvsDrawModule(g_ModuleManager.pIvsDrawModule);
    control.SetJorvSdk(g_ModuleManager.pJorvSdk);
    if (all) {
        control.SetTalkStreamModule(g_ModuleManager.pTalkStreamModule);
        control.SetPlaybackModule(g_ModuleManager.pPlaybackModule);
        control.SetQueryModule(g_ModuleManager.pQueryModule);
    }
}

// Does nothing without a device manager. Constructor and destructor call it as a pair, since the
// manager is given a bare pointer to the widget.
void Watch(ULVOLogic::IULVOLogicObserver* observer, bool add)
{
    if (ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager) {
        if (add)
            devices->AddObserver(observer);
        else
            devices->RemoveObserver(observer);
    }
}

// One subtraction is enough because the index stays below twice the size: m_first is below the
// size, and at most 3 is added once paging is possible, which takes five cameras. With six
// cameras, m_first 4 and cell 3 give 7, which wraps to 1.
int Wrapped(int index, int size)
{
    return index >= size ? index - size : index;
}

} // namespace

// An empty camera list still gets one cell. The control and the buttons are created before Place
// sets the geometry, because resizeEvent positions them.
MapShowVideoWidget::MapShowVideoWidget(const QList<QByteArray>& cameras, QWidget* parent)
    : QFrame(parent)
    , m_cells(qBound(1, cameras.size(), kMaxCells))
    , m_cameras(cameras)
    , m_control(new QRealPlayCtrl(this, false, false))
    , m_close(new PixmapButtonEx(this))
    , m_prev(new PixmapButtonEx(this))
    , m_next(new PixmapButtonEx(this))
{
    // Its buttons are drawn for a bar over video: on the bare map they would be light on light.
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, UICommonMdl::Skin::Color("video_bar"));
    setPalette(bar);
    m_control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_close->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "toolbar_close.png"), 4);
    m_close->setFixedSize(kCloseSize);
    const auto pictures = [](PixmapButtonEx* button, const char* side) {
        const auto picture = [side](const char* state) {
            return UICommonMdl::Skin::Picture(QString("Emap/%1_%2.png").arg(side, state));
        };
        button->load(picture("normal"), picture("hover"), picture("pressed"), picture("disable"), QPixmap());
        button->setFixedSize(kPageButton);
    };
    pictures(m_next, "right");
    pictures(m_prev, "left");
    connect(m_next, &PixmapButtonEx::clicked, this, &MapShowVideoWidget::OnNextPage);
    connect(m_prev, &PixmapButtonEx::clicked, this, &MapShowVideoWidget::OnPrevPage);
    if (cameras.size() < kPageButtonsFrom) {
        m_next->hide();
        m_prev->hide();
    }
    connect(m_close, &PixmapButtonEx::clicked, this, &MapShowVideoWidget::needClose);
    // The strip is not in a layout, so it watches the parent for resizes and places itself again.
    if (parent)
        parent->installEventFilter(this);
    Place();

    // One row with a column per cell; the layout is fixed here, and paging later changes what the
    // cells show, not their number.
    tagSplitInfo row = tagSplitInfo::Zeroed();
    row.row = 1;
    row.col = m_cells;
    row.count = m_cells;
    for (int i = 0; i < m_cells; ++i)
        row.wnd[i] = {true, i, i, 0, i + 1, 1};
    m_control->SetWndSplitInfo(&row);
    // Dragging a video to another cell would break the rule that cell c shows camera m_first + c,
    // on which highlighting and paging rely.
    for (int cell = 0; cell < kMaxCells; ++cell)
        m_control->GetVideoPlayDlg()->SetDragDropEnabled(cell, false);
    Give(*m_control, false);
    m_control->setAutoFillBackground(true);
    const int noButtons[kButtonCount] = {};
    m_control->GetVideoPlayDlg()->Init(noButtons, 0);
    m_control->AutoAdjustBtns(false);

    Watch(this, true);
    connect(this, &MapShowVideoWidget::SignalDeviceStatusChanged, this, &MapShowVideoWidget::OnDeviceStatusChanged);
    connect(this, &MapShowVideoWidget::SignalDeviceRemove, this, &MapShowVideoWidget::OnDeviceRemove);
    connect(m_control->GetVideoPlayDlg(), qOverload<int, int>(&QVideoPlayDlg::sgnScreenFoucsChanged), this,
            &MapShowVideoWidget::OnChangeCurrentIndex);
}

// Unregisters before the control is taken down, so the device manager is not left with a pointer
// to a widget that is going away.
MapShowVideoWidget::~MapShowVideoWidget()
{
    Watch(this, false);
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    m_control->CloseAllWnd();
    m_control->DetachComponent();
}

// Centres the strip on the parent's bottom edge. A cell is a quarter of the usable width, however
// many cells there are, so fewer cameras make a shorter strip and not larger pictures.
void MapShowVideoWidget::Place()
{
    if (!parentWidget())
        return;
    const QRect area = parentWidget()->contentsRect();
    const int usable = area.width() - kStripReserve;
    const int width = usable * m_cells / kMaxCells + kStripReserve;
    // A 16:9 cell that is usable / 4 wide is usable * 9 / 64 high. A parent 1352 wide leaves 1280,
    // so cells are 320 by 180; two of them make a strip of 640 + 72 = 712.
    const int height = usable * 9 / 64;
    // QRect's right() and bottom() are the last pixel inside the rectangle, hence the + 1 in both
    // coordinates.
    setGeometry((area.left() + area.right() - width + 1) / 2, area.bottom() - height + 1, width, height);
}

// An index outside the list opens nothing and leaves the cell as it is.
void MapShowVideoWidget::Open(int listIndex, int cell, bool selectNext)
{
    if (listIndex >= 0 && listIndex < m_cameras.size())
        m_control->OpenVideo(kProvider, m_cameras[listIndex].constData(), kSubStream, cell, selectNext, false, true, -1,
                             -1, true);
}

void MapShowVideoWidget::openVideos()
{
    for (int i = 0; i < m_cameras.size() && i < kMaxCells; ++i)
        Open(i, i, true);
}

// Adds m_first to the focused cell, so the answer stays right after paging. Without a grid or a
// focused cell the result is empty.
QByteArray MapShowVideoWidget::currentCameraId() const
{
    const QVideoWindow* grid = m_control->GetVideoPlayDlg()->GetVideoWindow();
    const int cell = grid ? grid->GetSelWndIndex() : -1;
    if (cell < 0 || m_cameras.isEmpty())
        return {};
    return m_cameras.value(Wrapped(cell + m_first, m_cameras.size()));
}

// The grid's window positions and the play function's records are both keyed by cell, so they must
// be swapped together or later calls by cell index would reach the wrong video.
void MapShowVideoWidget::SwapCells(int a, int b)
{
    if (QVideoWindow* grid = m_control->GetVideoPlayDlg()->GetVideoWindow())
        grid->SwapWndPos(a, b);
    m_control->GetRealPlayFunction()->ExchangePlayWndInfoByWndIndex(a, b);
}

// Moves on by one camera and keeps three videos running: just the one leaving the strip is closed
// and one new one is opened. The list is a ring, so after the last camera comes the first.
void MapShowVideoWidget::OnNextPage()
{
    const int size = m_cameras.size();
    if (size < kPageButtonsFrom)
        return;
    m_first = (m_first + 1) % size;
    m_control->CloseVideoByWnd(0, false);
    // Carries the emptied cell 0 to the right end by neighbour swaps: _BCD becomes B_CD, BC_D and
    // then BCD_. The order matters, as each swap starts from the cell the last one emptied.
    for (int cell = 0; cell + 1 < kMaxCells; ++cell)
        SwapCells(cell, cell + 1);
    Open(Wrapped(m_first + 3, size), 3, false);
}

// The mirror of OnNextPage: cell 3 is closed, the gap is carried to cell 0, and the camera at the
// new m_first opens there. From index 0 of six cameras it goes to 5.
void MapShowVideoWidget::OnPrevPage()
{
    const int size = m_cameras.size();
    if (size < kPageButtonsFrom)
        return;
    m_first = m_first == 0 ? size - 1 : m_first - 1;
    m_control->CloseVideoByWnd(3, false);
    for (int cell = kMaxCells - 1; cell > 0; --cell)
        SwapCells(cell, cell - 1);
    Open(m_first, 0, false);
}

// Turns the focused cell into a camera for the map to highlight. A negative cell means no focus
// and leaves the last highlight alone.
void MapShowVideoWidget::OnChangeCurrentIndex(int, int newCell)
{
    if (newCell < 0 || m_cameras.isEmpty())
        return;
    emit highLight(m_cameras.value(Wrapped(newCell + m_first, m_cameras.size())));
}

void MapShowVideoWidget::OnDeviceStatusChanged(int64_t deviceId, bool online)
{
    FollowDevice(*m_control, deviceId, online);
}

void MapShowVideoWidget::OnDeviceRemove(int64_t deviceId)
{
    DropDevice(*m_control, deviceId);
}

// Passes on device deletions alone; connection changes come through NotifyEvent. The result is 0
// either way.
int MapShowVideoWidget::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        RelayDeviceEvent(*this, event);
    return 0;
}

int MapShowVideoWidget::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        RelayDeviceEvent(*this, event);
    return 0;
}

// Returns false so that the parent still handles its own resize.
bool MapShowVideoWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Place();
    return false;
}

// Mouse and wheel events are ignored here and in the next three handlers, so Qt offers them to the
// parent, the map view under the strip.
void MapShowVideoWidget::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void MapShowVideoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void MapShowVideoWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void MapShowVideoWidget::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

// Keeps the cells clear of the side margins, where the page buttons sit: at 24 pixels wide and 10
// from the left edge, the left one ends inside the 36 pixel margin.
void MapShowVideoWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect r = contentsRect();
    m_control->setGeometry(r.adjusted(kSideMargin, 0, -kSideMargin, 0));
    m_close->setGeometry(r.right() - 16, r.top(), kCloseSize.width(), kCloseSize.height());
    const int middle = r.center().y() - 16;
    m_prev->setGeometry(r.left() + 10, middle, kPageButton.width(), kPageButton.height());
    m_next->setGeometry(r.right() - 34, middle, kPageButton.width(), kPageButton.height());
    // The close button shares columns with the right page button and would overlap it in a strip
    // less than about 60 pixels high, so it is kept on top.
    m_close->raise();
}

// Stacks the video area over the page bar inside wgtAll. Every widget is made with a parent, so Qt
// deletes the form with the dialog and the struct owns nothing.
void Ui_MapTVWall::setupUi(QWidget* widget)
{
    widget->resize(500, 510);
    verticalLayout_4 = new QVBoxLayout(widget);
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    wgtAll = new QWidget(widget);
    wgtAll->setObjectName("wgtAll");
    verticalLayout_4->addWidget(wgtAll);
    verticalLayout_3 = new QVBoxLayout(wgtAll);
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(5, 0, 5, 5);
    wgtReal = new QWidget(wgtAll);
    wgtReal->setObjectName("wgtReal");
    verticalLayout_3->addWidget(wgtReal);
    verticalLayout = new QVBoxLayout(wgtReal);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_real = new QRealPlayCtrl(wgtReal, false, false);
    m_real->setObjectName("m_real");
    // Equal minimum and maximum pin the size, whatever the expanding policy below would allow.
    m_real->setMinimumSize(500, 450);
    m_real->setMaximumSize(500, 450);
    m_real->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    verticalLayout->addWidget(m_real);
    wgtSlice = new QWidget(wgtAll);
    wgtSlice->setObjectName("wgtSlice");
    wgtSlice->setFixedSize(500, 50);
    verticalLayout_3->addWidget(wgtSlice);
    verticalLayout_2 = new QVBoxLayout(wgtSlice);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_slice = new QSliceBar(wgtSlice);
    m_slice->setObjectName("m_slice");
    m_slice->setFixedSize(500, 50);
    m_slice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    verticalLayout_2->addWidget(m_slice);
}

// Takes the first row that is large enough, so the rows must stay in ascending order. Five cameras
// get 6 windows, ten get 16, and from 17 on it is 25, with paging above that.
int MapTVWall::WindowCount(int cameras)
{
    static constexpr struct
    {
        int upTo;
        int windows;
    } kCounts[] = {{1, 1}, {4, 4}, {6, 6}, {8, 8}, {9, 9}, {16, 16}};
    for (const auto& row : kCounts)
        if (cameras <= row.upTo)
            return row.windows;
    return 25;
}

MapTVWall::MapTVWall(const QList<QByteArray>& cameras, QWidget*)
    : VeskDialog(nullptr, Qt::WindowFlags(1))
    , m_cameras(cameras)
    , m_windows(WindowCount(cameras.size()))
{
    m_ui.setupUi(GetCentralWidget());
    SetTitle(tr("TV Wall"));
    connect(m_ui.m_slice, &QSliceBar::sgnSliceCurrentWndPage, this, &MapTVWall::onSliceCurrentWndPage);
    // True from 26 cameras on, since smaller lists get at least as many windows as cameras. The
    // bar's container is hidden too, so the layout keeps no room for it.
    const bool paging = cameras.size() > m_windows;
    m_ui.m_slice->setVisible(paging);
    m_ui.wgtSlice->setVisible(paging);
    m_ui.m_slice->SetCurrentBtnNum(m_windows, cameras.size());

    QRealPlayCtrl& real = *m_ui.m_real;
    Give(real, true);
    real.SetParentDlg(m_ui.wgtReal);
    real.SetNeedPlayBar(true);
    real.SplitVideoClient(m_windows);
    real.SetLeaveHideEnable(false);
    real.GetVideoPlayDlg()->SetPaintRegionEnable(0, true, false);
    // The first entry is 4 and the other sixteen are zero.
    int buttons[kButtonCount] = {4};
    real.SetBtnMode(buttons, 0);
    real.AutoAdjustBtns(false);

    Watch(this, true);
    connect(this, &MapTVWall::SignalDeviceStatusChanged, this, &MapTVWall::OnDeviceStatusChanged);
    connect(this, &MapTVWall::SignalDeviceRemove, this, &MapTVWall::OnDeviceRemove);
    for (int i = 0; i < m_windows && i < cameras.size(); ++i)
        real.OpenVideo(kProvider, cameras[i].constData(), kSubStream, i, true, false, true, -1, -1, true);
    UICommonMdl::CommonFun::SetStyleSheet(this, "Emap", "MapTVWall.css", "Ambrel");
}

MapTVWall::~MapTVWall()
{
    Watch(this, false);
    m_ui.m_real->CloseAllWnd();
    m_ui.m_real->DetachComponent();
}

// The base class handles the click first; needClose then tells whoever listens that the wall was
// closed.
void MapTVWall::OnCloseBtmClicked()
{
    VeskDialog::OnCloseBtmClicked();
    emit needClose();
}

// Pages count from 0: with 25 windows and 30 cameras, page 1 shows indexes 25 to 29. Closing
// everything first keeps videos of the former page out of the windows a short last page leaves
// empty.
void MapTVWall::onSliceCurrentWndPage(int page)
{
    m_ui.m_real->CloseAllWnd();
    for (int i = 0; i < m_windows; ++i) {
        const int index = i + m_windows * page;
        if (index >= m_cameras.size())
            break;
        m_ui.m_real->OpenVideo(kProvider, m_cameras[index].constData(), kSubStream, i, true, false, true, -1, -1, true);
    }
}

void MapTVWall::OnDeviceStatusChanged(int64_t deviceId, bool online)
{
    FollowDevice(*m_ui.m_real, deviceId, online);
}

void MapTVWall::OnDeviceRemove(int64_t deviceId)
{
    DropDevice(*m_ui.m_real, deviceId);
}

int MapTVWall::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        RelayDeviceEvent(*this, event);
    return 0;
}

int MapTVWall::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_CONNECT_STATUS)
        RelayDeviceEvent(*this, event);
    return 0;
}

void MapTVWall::resizeEvent(QResizeEvent* event)
{
    VeskDialog::resizeEvent(event);
}

} // namespace Ambrel
