#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"
#include "VeskGUI/VeskDialog.h"

#include <QByteArray>
#include <QFrame>
#include <QList>

class PixmapButtonEx;
class QRealPlayCtrl;
class QSliceBar;
class QVBoxLayout;

namespace Ambrel {

/// The task view: a strip of up to four live cells over the bottom of the map, scrolled one camera at a time; the
/// focused cell's camera is highlighted on the map. A child of the map view; GUI thread only.
class AMBREL_EXPORT MapShowVideoWidget : public QFrame, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    static constexpr int kMaxCells = 4;

    MapShowVideoWidget(const QList<QByteArray>& cameras, QWidget* parent);
    ~MapShowVideoWidget() override;

    /// Opens the first cameras, one per cell.
    void openVideos();
    /// The camera of the focused cell; empty when no cell is focused.
    QByteArray currentCameraId() const;
    int firstIndex() const { return m_first; }
    int cellCount() const { return m_cells; }
    QRealPlayCtrl* control() const { return m_control; }
    PixmapButtonEx* nextButton() const { return m_next; }
    PixmapButtonEx* prevButton() const { return m_prev; }
    PixmapButtonEx* closeButton() const { return m_close; }

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void needClose();
    void highLight(QByteArray cameraId);
    void SignalDeviceStatusChanged(int64_t deviceId, bool online);
    void SignalDeviceRemove(int64_t deviceId);

public slots:
    void OnNextPage();
    void OnPrevPage();
    void OnChangeCurrentIndex(int oldCell, int newCell);
    void OnDeviceStatusChanged(int64_t deviceId, bool online);
    void OnDeviceRemove(int64_t deviceId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();
    void Open(int listIndex, int cell, bool selectNext);
    void SwapCells(int a, int b);

    int m_first = 0;
    int m_cells;
    QList<QByteArray> m_cameras;
    QRealPlayCtrl* m_control;
    PixmapButtonEx* m_close;
    PixmapButtonEx* m_prev;
    PixmapButtonEx* m_next;
};

/// The form of the TV wall.
struct Ui_MapTVWall
{
    QVBoxLayout* verticalLayout_4;
    QWidget* wgtAll;
    QVBoxLayout* verticalLayout_3;
    QWidget* wgtReal;
    QVBoxLayout* verticalLayout;
    QRealPlayCtrl* m_real;
    QWidget* wgtSlice;
    QVBoxLayout* verticalLayout_2;
    QSliceBar* m_slice;

    void setupUi(QWidget* widget);
};

/// The TV wall: a window of its own with a grid of up to 25 cells for the map's cameras, paged when they do not fit.
/// GUI thread only.
class AMBREL_EXPORT MapTVWall : public VeskGUI::VeskDialog, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    /// The map view is not made the window's parent.
    MapTVWall(const QList<QByteArray>& cameras, QWidget* mapView);
    ~MapTVWall() override;

    /// The cells for a number of cameras: 1, 4, 6, 8, 9, 16 or 25.
    static int WindowCount(int cameras);
    int windowCount() const { return m_windows; }
    Ui_MapTVWall& form() { return m_ui; }

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void needClose();
    void SignalDeviceStatusChanged(int64_t deviceId, bool online);
    void SignalDeviceRemove(int64_t deviceId);

public slots:
    void OnCloseBtmClicked() override;
    void onSliceCurrentWndPage(int page);
    void OnDeviceStatusChanged(int64_t deviceId, bool online);
    void OnDeviceRemove(int64_t deviceId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_MapTVWall m_ui;
    QList<QByteArray> m_cameras;
    int m_windows;
};

} // namespace Ambrel
