#pragma once

#include "RealPlayCtrl/Controls/QLiveViewWidget.h"

/// The exported live-view control that client modules place on their pages: a grid of live cells with its button
/// bar, opened and closed through one flat interface. GUI thread only; create it after `QSystem::InitAmbrel`.
///
/// The default button set carries instant replay, the wheel zooms only a cell that is digitally zoomed already, and
/// the record button always shows whether the cell records.
class AMBREL_EXPORT QRealPlayCtrl : public QLiveViewWidget
{
    Q_OBJECT

public:
    /// With `bSubWnd` explicit cell indexes resolve to the cells' second surfaces, and a first picture shows "no car".
    explicit QRealPlayCtrl(QWidget* parent = nullptr, bool bSubWnd = false, bool bFlag2 = false);
    ~QRealPlayCtrl() override;

    QVideoPlayDlg* GetVideoPlayDlg() const { return m_pVideoPlayDlg; }
    QVideoPlayDlg* GetVideoPlayWnd() const { return m_pVideoPlayDlg; }
};
