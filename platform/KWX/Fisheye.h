#pragma once

#include <QtGlobal>

/// The initial view of one fisheye sub-view.
struct FishInitParam
{
    qint32 x = 0;
    qint32 y = 0;
    qint32 hAngle = 0;
    qint32 vAngle = 0;
    qint32 available = 0; ///< 1 when the view is set
    qint32 reserved[3] = {};
};

/// The initial views of one display mode of one camera.
struct FisheyeInitModeInfo
{
    static constexpr int kViewCount = 9;

    FishInitParam views[kViewCount];
    qint32 circularOffset = 0;
    qint32 panoramaOffset = 0;
    qint32 useRegionParam = 0; ///< 1 once the views come from the render component
    qint32 reserved = 0;
};
static_assert(sizeof(FisheyeInitModeInfo) == 304);

namespace KWX {

/// Fisheye positions are in this many parts of a pane's width and height.
constexpr int kFisheyeUnits = 8192;
constexpr int kFisheyeCurvePoints = 160;

/// Which sub-view GetFisheyeParams is asked about.
struct FisheyeViewRequest
{
    int installMode = 0;
    int displayMode = 0;
    int position = 0;
    int inputType = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

/// What GetFisheyeParams tells of a sub-view.
struct FisheyeView
{
    int totalWidth = 0; ///< the four size values, in their order
    int totalHeight = 0;
    int paneWidth = 0;
    int paneHeight = 0;
    short curve[kFisheyeCurvePoints][2] = {}; ///< its outline in the source picture; (-1, -1) is no point
    int x = 0;
    int y = 0;
    int hAngle = 0;
    int vAngle = 0;
    int offset = 0;
};

/// The image circle of a fisheye picture.
struct FisheyeCircle
{
    int radius = 0; ///< in fisheye units of the picture's height
    int centreX = 0;
    int centreY = 0;
    int pictureWidth = 0; ///< in pixels
    int pictureHeight = 0;
};

// The records of fisheye-to-PTZ linkage. Points are in fisheye units, angles in tenths of a degree.

struct tagFBL_InitPARAM
{
    int installMode = 0;
    int ptzCount = 0;
};

struct tagFBL_CaliPARAM
{
    int x = 0;
    int y = 0;
    int pan = 0;
    int tilt = 0;
};

struct tagFBL_CaliPARAM_RESULT
{
    int pointCount = 0;
};

struct tagFBL_LocatePARAM
{
    int x = 0;
    int y = 0;
};

struct tagFBL_LocatePARAM_RESULT
{
    int pan = 0;
    int tilt = 0;
    int zoom = 0;
};

} // namespace KWX
