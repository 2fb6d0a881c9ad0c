#pragma once

#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"
#include "RealPlayCtrl/VideoWindow/private/CellPointer.h"

#include <QTimer>
#include <QWidget>

class CCrowdDistriWgt;
class QLabel;
class QPlayWnd;
class QRegionSelDlg;
class QWideViewWidget;

/// One cell of the grid: the video surface and what lies over it. It reports all that the user does in it through
/// `sgnChildActive`. A grid has 64, so whatever is not always seen is created on first use.
class QSinglePlayMnger : public QWidget, private CellPointer::Cell
{
    Q_OBJECT

public:
    static constexpr int kExtraMessageHeight = 26;

    QSinglePlayMnger(QWidget* parent, int nIndex, bool bSecondSurface, bool bExtraMessage);

    /// The position in the grid, which changes when cells are swapped.
    int Index() const { return m_nIndex; }
    void SetIndex(int index) { m_nIndex = index; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected) { m_bSelected = selected; }

    QPlayWnd* GetPlayWnd() const { return m_pPlayWnd; }
    /// These two are null in a grid that was built without them.
    QWidget* SecondSurface() const { return m_pSecondSurface; }
    QWidget* ExtraMessageWidget() const { return m_pExtraMessageWidget; }
    CellPointer& Pointer() { return m_pointer; }

    QVideoWindow::Video_Scale_e Scale() const { return m_eScale; }
    /// Places the surface; true if it moved or changed its size.
    bool SetWndScale(QVideoWindow::Video_Scale_e eScale, int nW, int nH);
    /// Where the surface of a cell of that size goes for a scale and a custom ratio.
    static QRect SurfaceFor(QVideoWindow::Video_Scale_e eScale, int nW, int nH, const QSize& cell);
    /// The same with the custom ratio that the cell already has.
    void SwitchScale(QVideoWindow::Video_Scale_e eScale) { SetWndScale(eScale, m_nScaleW, m_nScaleH); }
    /// Gives the cell a geometry and fits the surface into it.
    void Place(const QRect& rect);
    /// Places the second surface and the extra message widget, and has the surface painted again.
    void ArrangeChildren();

    QVideoWindow::Wnd_Monitor_Mode_e GetWndMonitorMode() const { return m_eMonitorMode; }
    void SetWndMonitorMode(QVideoWindow::Wnd_Monitor_Mode_e mode);
    void SetShowWndMonitorMode(bool show);

    void SetDragDropEnabled(bool enable) { m_bDragDropEnabled = enable; }
    void SetExchangeWindowEnable(bool enable) { m_bExchangeEnabled = enable; }

    void ShowWideViewWidget(bool show);
    void ResizeWideView();

    void SetCrowdPixmap(const QImage& image);
    void SetCrowdVisible(bool show);
    void RefreshCrowd();
    void CloseCrowd();
    quint64 GetCrowdHWND() const;

    void EmitChildActive(_ActiveType type, const QVariant& userData) override;

signals:
    /// Connect directly: some values are addresses on the stack.
    void sgnChildActive(QSinglePlayMnger* child, _ActiveType type, QVariant userData = {});
    void sgnShow(bool bShow);
    void sgnRreshCrowd();
    void sgnWndSizeChange(int nWndId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnTimerOut();
    void OnSignalPositionChanged(bool bShrink);
    void OnSignalAreaChanged(bool bNormal);
    void OnShow(bool bShow);
    void OnRreshCrowd();

private:
    QRect SurfaceGeometry() const override;
    void TrackBand(bool track) override;
    void HideBand() override;
    void ShowHandCursor() override;
    void StartCellDrag() override;

    void ReportCellDrop(const QObject& source, const QByteArray& payload);
    void UpdateBadge();
    CCrowdDistriWgt& Crowd();

    int m_nIndex;
    QPlayWnd* m_pPlayWnd;
    QWidget* m_pSecondSurface = nullptr;
    QWidget* m_pExtraMessageWidget = nullptr;
    QLabel* m_pModeLabel = nullptr;
    QRegionSelDlg* m_pRubberBand = nullptr;
    CCrowdDistriWgt* m_pCrowdWgt = nullptr;
    QWideViewWidget* m_pWideView = nullptr;

    CellPointer m_pointer{*this};
    QTimer m_timerBand;
    QVideoWindow::Video_Scale_e m_eScale = QVideoWindow::Scale_Original;
    int m_nScaleW = 0;
    int m_nScaleH = 0;
    QVideoWindow::Wnd_Monitor_Mode_e m_eMonitorMode = QVideoWindow::Monitor_Live;
    bool m_bShowMonitorMode = false;
    bool m_bSelected = false;
    bool m_bWideNormalArea = true;
    bool m_bDragDropEnabled = true;
    bool m_bExchangeEnabled = true;
};
