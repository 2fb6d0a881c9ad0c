#pragma once

#include "KWX/Fisheye.h"

/// How a fisheye camera is mounted. The numbers pass through exported operations: never renumber them.
enum Fisheye_FitMode : int
{
    FishFit_Wall = 0,
    FishFit_Top = 1,
    FishFit_Terra = 2
};

/// The area of the source picture that a sub-view shows, as x and y in `KWX::kFisheyeUnits` of the source pane.
/// (-1, -1) is no point, and may stand anywhere.
using FisheyeCurve = short[KWX::kFisheyeCurvePoints][2];

/// The curves of the sub-views in a separate fisheye window.
inline constexpr int kFishWndCurveCount = 4;
using FishWndCurves = FisheyeCurve[kFishWndCurveCount];
