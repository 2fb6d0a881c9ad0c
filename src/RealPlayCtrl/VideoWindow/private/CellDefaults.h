#pragma once

#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"

#include <QPixmap>
#include <QRect>
#include <QSize>

#include <optional>

class QSinglePlayMnger;

/// What the operations on all cells of a grid have set. Cells are created on first use, so these operations change
/// the cells there are and leave the rest here: a cell created later takes it on and starts as it would be had it
/// existed all along, and questions about a cell not yet created are answered from it. GUI thread only.
class CellDefaults
{
public:
    QVideoWindow::Video_Scale_e Scale() const { return m_scale.value_or(QVideoWindow::Scale_Original); }
    void SetScale(QVideoWindow::Video_Scale_e scale) { m_scale = scale; }

    QVideoWindow::Wnd_Monitor_Mode_e MonitorMode() const { return m_monitorMode.value_or(QVideoWindow::Monitor_Live); }
    void SetMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode) { m_monitorMode = mode; }

    void SetPixmap(const QPixmap& pixmap, bool bStretch) { m_pixmap = Picture{pixmap, bStretch}; }

    /// What a cell has before the grid places it.
    static QSize UnplacedSize();
    /// Where the surface of a cell not yet placed goes for a scale; such a cell has no custom ratio.
    static QRect UnplacedSurface(QVideoWindow::Video_Scale_e scale);

    /// Gives a new cell what was set.
    void ApplyTo(QSinglePlayMnger& cell) const;

private:
    struct Picture
    {
        QPixmap pixmap;
        bool bStretch;
    };

    // Only what was set is applied, so a new cell keeps the rest as its constructor made it.
    std::optional<QVideoWindow::Video_Scale_e> m_scale;
    std::optional<QVideoWindow::Wnd_Monitor_Mode_e> m_monitorMode;
    std::optional<Picture> m_pixmap;
};
