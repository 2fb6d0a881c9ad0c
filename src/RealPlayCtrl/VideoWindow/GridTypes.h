#pragma once

#include <cstdint>

// These numbers are stored in files and pass through exported operations: never renumber them.

/// Every grid has this many cells, shown or not.
inline constexpr int kGridCellCount = 64;

constexpr bool IsGridCell(long cell)
{
    return cell >= 0 && cell < kGridCellCount;
}

/// How a fisheye picture is dewarped into sub-views.
enum Fisheye_DisplayMode : int
{
    FishMode_Original = 0,
    FishMode_Panorama = 1,
    FishMode_PanoramaPlus1 = 2,  ///< A view above a band.
    FishMode_DoublePanorama = 3, ///< Top and bottom half.
    FishMode_OriginalPlus3 = 4,  ///< 2 x 2.
    FishMode_PanoramaPlus3 = 5,  ///< 2 x 2.
    FishMode_OriginalPlus2 = 6,  ///< Three columns.
    FishMode_OriginalPlus4 = 7,  ///< A column beside 2 x 2.
    FishMode_PanoramaPlus4 = 8,  ///< A column beside 2 x 2.
    FishMode_PanoramaPlus6 = 9,  ///< Two rows of three above a band.
    FishMode_OriginalPlus8 = 10, ///< 3 x 3.
    FishMode_PanoramaPlus8 = 11, ///< 3 x 3.
    FishMode_SideBySide = 12,
    FishMode_OriginalQuad = 13,
    FishMode_PanoramaQuad = 14,
    FishMode_None = 15
};

/// How a fisheye display mode divides a cell into sub-views, which count row by row from the top left.
enum class FisheyeShape
{
    Whole,
    TwoRows,
    TwoColumns,
    Quad,
    ThreeColumns,
    ColumnAndQuad,
    SixAndBand,
    Nine,
    Unknown ///< A value that is no display mode, `FishMode_None` among them.
};

constexpr FisheyeShape FisheyeShapeOf(int mode)
{
    switch (mode) {
    case FishMode_Original:
    case FishMode_Panorama:
        return FisheyeShape::Whole;
    case FishMode_PanoramaPlus1:
    case FishMode_DoublePanorama:
        return FisheyeShape::TwoRows;
    case FishMode_OriginalPlus3:
    case FishMode_PanoramaPlus3:
    case FishMode_OriginalQuad:
    case FishMode_PanoramaQuad:
        return FisheyeShape::Quad;
    case FishMode_OriginalPlus2:
        return FisheyeShape::ThreeColumns;
    case FishMode_OriginalPlus4:
    case FishMode_PanoramaPlus4:
        return FisheyeShape::ColumnAndQuad;
    case FishMode_PanoramaPlus6:
        return FisheyeShape::SixAndBand;
    case FishMode_OriginalPlus8:
    case FishMode_PanoramaPlus8:
        return FisheyeShape::Nine;
    case FishMode_SideBySide:
        return FisheyeShape::TwoColumns;
    default:
        return FisheyeShape::Unknown;
    }
}

/// One sub-view of a fisheye cell. The sub-views of a layout are consecutive, row by row.
enum Fisheye_NewSelWndIdx : int
{
    FishWnd_None = 0,

    FishWnd_Plus1Top = 1,
    FishWnd_Plus1Bottom,

    FishWnd_TopHalf = 3,
    FishWnd_BottomHalf,

    FishWnd_Plus2Left = 5,
    FishWnd_Plus2Middle,
    FishWnd_Plus2Right,

    FishWnd_QuadTopLeft = 8,
    FishWnd_QuadTopRight,
    FishWnd_QuadBottomLeft,
    FishWnd_QuadBottomRight,

    FishWnd_Plus4Main = 12,
    FishWnd_Plus4TopLeft,
    FishWnd_Plus4TopRight,
    FishWnd_Plus4BottomLeft,
    FishWnd_Plus4BottomRight,

    FishWnd_Plus6TopLeft = 17,
    FishWnd_Plus6TopMiddle,
    FishWnd_Plus6TopRight,
    FishWnd_Plus6BottomLeft,
    FishWnd_Plus6BottomMiddle,
    FishWnd_Plus6BottomRight,
    FishWnd_Plus6Band,

    FishWnd_Plus8TopLeft = 24,
    FishWnd_Plus8Top,
    FishWnd_Plus8TopRight,
    FishWnd_Plus8Left,
    FishWnd_Plus8Centre,
    FishWnd_Plus8Right,
    FishWnd_Plus8BottomLeft,
    FishWnd_Plus8Bottom,
    FishWnd_Plus8BottomRight,

    FishWnd_LeftHalf = 33,
    FishWnd_RightHalf,

    FishWnd_WholeCell = 35 ///< Accepted by the drag check; no hit test answers it.
};

/// What a drag in a fisheye sub-view asks for.
enum Fisheye_FuncBtnType : int
{
    FishFunc_Up = 0,
    FishFunc_Down = 1,
    FishFunc_Left = 2,
    FishFunc_Right = 3,
    FishFunc_None = 24
};

namespace PtzFunc {

/// A PTZ direction.
enum FuncBtnType : int
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    LeftUp = 4,
    RightUp = 5,
    LeftDown = 6,
    RightDown = 7
};

} // namespace PtzFunc

/// How a split-track cell is divided into the whole picture and its enlarged regions.
enum Split_Mode : int
{
    SplitMode_None = 0,
    SplitMode_1Plus3 = 1,   ///< 2 x 2.
    SplitMode_1Plus5 = 2,   ///< The main window over the top-left 2 x 2 of 3 x 3.
    SplitMode_1Plus1UD = 7, ///< The main window above one sub-window, which is `SplitWnd_2`.
    SplitMode_1Plus3UD = 8  ///< The main window above `SplitWnd_2` to `SplitWnd_4`.
};

/// One window of a split-track cell, row by row.
enum Split_WndIdx : int
{
    SplitWnd_Main = 0,
    SplitWnd_1,
    SplitWnd_2,
    SplitWnd_3,
    SplitWnd_4,
    SplitWnd_5
};

/// The buttons of the bar over a cell, as `IPlayCtrlListener::OnBtnClick` reports them.
namespace CellButton {

enum Type : int
{
    LocalRecord = 0,
    Capture,
    PtzControl,
    Audio,
    ZoomIn,
    InstantReplay,
    CloseVideo,
    CancelBinding,
    Shout,
    Unlock,
    Play = 10,
    Pause,
    PlayFast,
    PlaySlow,
    OneFramePlay,
    OneFrameBack,
    PlayVolume,
    RecordList,
    PlayNext,
    PlayPrevious,
    PtzLeftUp = 20,
    PtzUp,
    PtzRightUp,
    PtzLeft,
    PtzRight,
    PtzLeftDown,
    PtzDown,
    PtzRightDown,
    Ptz3DSite,
    Talk = 29,
    StreamType,
    Audio1,
    Audio2,
    ReturnToParentMap = 42
};

inline constexpr int kTypeCount = 43;
inline constexpr int kMaxShown = 17;

} // namespace CellButton

/// One recorded stretch on a cell's instant-replay bar, in seconds since 1970.
struct tagInstantReplayInfo
{
    std::int32_t nStart = 0;
    std::int32_t nEnd = 0;
};

/// The drag-and-drop formats that a cell accepts.
namespace GridDrop {

inline constexpr char kCellFormat[] = "VideoWindow-Dragdrop";
inline constexpr char kGroupTreeFormat[] = "GroupTree-DragDrop";
inline constexpr char kRegionTreeFormat[] = "RegionTree-DragDrop";

/// The second value of a drop from a tree; the first is then the address of the dropped `QByteArray`.
enum Source : std::intptr_t
{
    GroupTree = 1,
    RegionTree = 2
};

} // namespace GridDrop
