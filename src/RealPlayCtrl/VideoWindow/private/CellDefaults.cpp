/*
 * Passes the settings made for the whole grid on to a new cell, and works out the geometry of
 * cells not yet placed.
 */
#include "RealPlayCtrl/VideoWindow/private/CellDefaults.h"

#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"
#include "RealPlayCtrl/VideoWindow/private/QSinglePlayMnger.h"

QSize CellDefaults::UnplacedSize()
{
    // The size that Qt gives every child widget until it is placed.
    static const QSize size = [] {
        // Measured once, on the first call, which must come after the `QApplication` exists
        // because it constructs widgets.
        QWidget parent;
        return QWidget(&parent).size();
    }();
    return size;
}

QRect CellDefaults::UnplacedSurface(QVideoWindow::Video_Scale_e scale)
{
    return QSinglePlayMnger::SurfaceFor(scale, 0, 0, UnplacedSize());
}

void CellDefaults::ApplyTo(QSinglePlayMnger& cell) const
{
    if (m_scale)
        cell.SwitchScale(*m_scale);
    if (m_monitorMode)
        cell.SetWndMonitorMode(*m_monitorMode);
    if (m_pixmap)
        cell.GetPlayWnd()->SetPixmap(m_pixmap->pixmap, m_pixmap->bStretch);
}
