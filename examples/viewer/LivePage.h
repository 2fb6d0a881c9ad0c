#pragma once

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <map>
#include <memory>

class QHelpEvent;
class QMenu;
class QPicAccessCtrl;
class QRealPlay;
class QRealPlayCtrl;
class QSplitControl;
struct WndSplitInfo;
struct tagSplitInfo;

namespace Ambrel {
class GroupTreeWithChannelRight;
}

namespace VeskPluginAPI {
struct IMoudleManager;
}

namespace viewer {

/// The live view: the library's live-view control on the host's media components, driven by its simple live page
/// (cell buttons, menu, recording, capture), above the split selector that chooses its layout, beside the device
/// tree of the channels that the logged-in user may watch; a double click on a channel plays it in the selected cell,
/// and a channel dragged onto a cell plays there. The user may widen the tree, whose names show whole as tooltips.
/// GUI thread only. The module record, filled by `QSystem::InitAmbrel`, outlives the page.
class LivePage : public QWidget
{
    Q_OBJECT

public:
    explicit LivePage(const VeskPluginAPI::IMoudleManager& modules, QWidget* parent = nullptr);
    /// Ends every stream, but leaves the cells as they are.
    ~LivePage() override;

    /// The fewest windows of a normal layout that hold `cameras` cells; 0 if none does.
    static int FittingWindowCount(const WndSplitInfo& layouts, int cameras);
    /// False if no normal layout has that many windows.
    bool Split(int windowCount);
    /// Asks for each camera's video in the cells from the first on. The grid must have been shown.
    void Open(const QStringList& cameraIds);
    /// Ends every stream of the page and leaves its cells empty.
    void CloseAll();
    /// Asks for the camera's video in the cell; false if the cell cannot ask for it.
    bool OpenInCell(int cell, const QString& cameraId);
    /// Lays the grid out as the layout says, and shows it in use on the layout bar; false if the grid refuses it.
    bool ApplyLayout(const tagSplitInfo& layout);
    /// The grid's layout now.
    tagSplitInfo Layout() const;
    /// Lets each cell's right-click menu offer to show the map in the cell.
    void OfferMap(qint64 mapId);
    /// Shows the map in the cell in place of what it had; false if the cell cannot show it.
    bool ShowMap(int cell);
    /// The camera of each cell whose video was asked for, by cell.
    std::map<int, QString> CamerasByCell() const;

    using Time = std::chrono::steady_clock::time_point;

    /// The cells whose video was asked for, with the time of the request.
    std::map<int, Time> OpenedCells() const;
    /// The render port on which the cell plays; 0 for none.
    int PortOf(int cell) const;

    QRealPlayCtrl* Control() const { return m_ctrl; }
    QSplitControl* SplitSelector() const { return m_splits; }
    Ambrel::GroupTreeWithChannelRight* DeviceTree() const { return m_tree; }

protected:
    /// Starts the drag of a channel of the tree, shows a name of the tree whole, and adds the map to the cells' menu.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The camera of a channel item of the tree; empty for any other item.
    QString CameraOf(const QModelIndex& index) const;
    /// Shows the whole name of the tree's item under the mouse as its tooltip; true, the event being handled.
    bool ShowWholeName(const QHelpEvent& event);
    /// Adds the map's entry to a menu of the selected cell as it comes up.
    void AddMapEntry(QMenu& menu);

    QSplitControl* m_splits = nullptr;
    Ambrel::GroupTreeWithChannelRight* m_tree = nullptr;
    QRealPlayCtrl* m_ctrl = nullptr;
    std::unique_ptr<QPicAccessCtrl> m_capture;
    QRealPlay* m_play = nullptr;
    std::map<int, Time> m_openedAt;
    QPoint m_pressedAt;
    static constexpr qint64 kNoMap = -1;
    qint64 m_mapId = kNoMap;
};

} // namespace viewer
