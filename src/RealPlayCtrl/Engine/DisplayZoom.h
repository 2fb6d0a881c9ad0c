#pragma once

#include "Common/Export.h"
#include "kalp/DMutex.h"

#include <QPointer>
#include <QRect>

#include <array>
#include <map>

class QVideoPlayDlg;

namespace KWX {
class IRenderComponent;
}

/// The zoom of one sub-view. Rectangles are in picture pixels, with `right()` and `bottom()` as the far edges.
struct WndZoomInfo
{
    using LevelTable = std::map<int, QRect>;

    static constexpr int kNeverZoomed = -1;

    int picWidth = 0;
    int picHeight = 0;
    int port = -1;
    QRect zoomRect;  ///< What the next step starts from; null while the whole picture shows.
    QRect shownRect; ///< What the last wheel step or drag showed.
    int level = kNeverZoomed;
    double scaleX = 1.0; ///< The share of the picture's width that is shown.
    double scaleY = 1.0;
    LevelTable levelSizes;
};

/// Digital zoom: turns wheel steps, selections and drags in a cell into the region that its render port shows.
///
/// A cell is named by the id of its surface and has the sub-views 1 to 4; all but the first are for fisheye views.
/// With `apply` false a region is only worked out, for the caller to read. An `int` result is 0, or -1 for a refusal.
/// Operations that take mouse positions belong on the GUI thread.
class AMBREL_EXPORT CDisplayZoom
{
public:
    CDisplayZoom();
    ~CDisplayZoom();

    /// Both are borrowed; null is refused.
    int SetRenderModule(KWX::IRenderComponent* render);
    void SetParentDlg(QVideoPlayDlg* grid);

    /// A window that is already known keeps its entry.
    int AddWndZoomInfo(quint64 window, int port);
    int DeleteWndZoomInfo(quint64 window);

    /// One level in or out around the cursor, which must be over the window.
    int ZoomWnd(quint64 window, int cell, bool zoomIn, int subView, bool apply);
    /// Zooms to a rectangle in window pixels. While zoomed it ends a drag instead, and (1, 1, 1, 1) cancels the zoom.
    int ZoomWndBySelRegion(quint64 window, int cell, int x1, int y1, int x2, int y2, bool, int subView, bool apply);
    /// Pans the first sub-view by a drag that began at (xStart, yStart).
    int DisplayRegionByMouseMove(quint64 window, int xStart, int yStart, int x, int y);
    /// Shows the whole picture; the next step starts from it.
    int RestoreWndZoomInfo(quint64 window);
    /// Resets all sub-views. With `apply` the result is the render component's.
    int CancelZoomWnd(quint64 window, bool apply);

    bool GetZoomInfo(quint64 window, int cell, QRect& region, QSize& pictureSize, int subView);
    /// The centre of the zoomed region and its share of the picture's width.
    int GetRowColumn(quint64 window, int subView, int& x, int& y, float& scale);

    /// Each level shows a tenth of the picture's width and height less than the one before.
    static void InitLevelSizeMap(int width, int height, WndZoomInfo::LevelTable& levels);
    /// The deepest level that is at least `width` wide.
    static int CheckLevel(const WndZoomInfo::LevelTable& levels, int width, int height);
    /// Whether a region is large enough to zoom to.
    static bool CheckZoom(int left, int right, int top, int bottom);

private:
    static constexpr int kSubViewCount = 4;

    WndZoomInfo* FindSubView(quint64 window, int subView);
    QSize PictureSize(const WndZoomInfo& view) const;
    bool Show(quint64 window, int port, const QRect& region, const QSize& picture);
    bool ZoomToSelection(WndZoomInfo& view, const QRect& selection, const QSize& span, const QSize& picture);
    void ShowFrame(int cell, int subView, bool apply, bool wholePicture);

    KWX::IRenderComponent* m_pRender = nullptr;
    std::map<quint64, std::array<WndZoomInfo, kSubViewCount>> m_mapZoom;
    kalp::DMutex m_mutex;
    QPointer<QVideoPlayDlg> m_pParentDlg;
};
