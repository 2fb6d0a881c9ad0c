#pragma once

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QMap>
#include <QRect>

#include <optional>

/// How one cell's picture is divided into sub-views, by a fisheye mode or by a splice (split-track) layout, which
/// takes precedence. Sub-views count from 0, row by row; all positions are surface coordinates.
class SubViewLayout
{
public:
    static constexpr int kNoSubView = -1;

    SubViewLayout();

    Fisheye_DisplayMode FishMode() const { return m_eFishMode; }
    void SetFishMode(Fisheye_DisplayMode mode) { m_eFishMode = mode; }
    bool HasFishLayout() const { return m_eFishMode != FishMode_Original && m_eFishMode != FishMode_None; }

    void SetSpliceMode(int mode) { m_nSpliceMode = mode; }
    bool HasSpliceLayout() const { return m_nSpliceMode != SplitMode_None; }

    /// The share of the width or height that the mode's first view or row takes; 0 for an unknown mode.
    float SplicePoint(Fisheye_DisplayMode mode) const { return m_mapSplicePoint.value(mode); }
    void SetSplicePoint(Fisheye_DisplayMode mode, float ratio) { m_mapSplicePoint.insert(mode, ratio); }

    /// The sub-view under a point; `kNoSubView` on most inner borders.
    int GetSubWndIndex(QSize surface, QPoint point) const;

    /// The whole surface for a mode without sub-views; a null rectangle for an index that the mode does not have.
    QRect GetFishSubWndRect(QSize surface, int index) const;

    /// The fisheye sub-view around a point; nothing on a border or without sub-views.
    std::optional<QRect> GetFishAreaRect(QSize surface, QPoint point) const;

    /// Pins the moving corner of a selection that began in sub-view `start` to `area`, on each axis on which the
    /// sub-view under the pointer, `current`, reaches beyond it.
    QRect LimitSelectRect(QRect selection, int start, int current, const QRect& area) const;

private:
    Fisheye_DisplayMode m_eFishMode = FishMode_None;
    int m_nSpliceMode = SplitMode_None;
    QMap<int, float> m_mapSplicePoint;
};
