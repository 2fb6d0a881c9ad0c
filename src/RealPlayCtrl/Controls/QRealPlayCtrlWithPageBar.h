#pragma once

#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"

#include <QPointer>

class QSliceBar;

/// A live-view control that carries a page bar along its bottom edge. GUI thread only.
class AMBREL_EXPORT QRealPlayCtrlWithPageBar : public QRealPlayCtrl
{
    Q_OBJECT

public:
    explicit QRealPlayCtrlWithPageBar(QWidget* parent = nullptr);
    ~QRealPlayCtrlWithPageBar() override;

    /// Makes the control the bar's parent, so that it goes with the control unless its owner takes it back.
    void SetSliceBar(QSliceBar* bar);

public slots:
    void ShowSliceBar(bool bShow);

protected:
    QRealPlayCtrlWithPageBar(QWidget* parent, bool bSubWnd);
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnTimeOut();

private:
    QPointer<QSliceBar> m_pSliceBar;
    QTimer* m_pTimer;
};

/// The same with the cells' second surfaces, as `QRealPlayCtrl` with its first flag set.
class AMBREL_EXPORT QRealPlayCtrlWithPageBarWithSubWnd : public QRealPlayCtrlWithPageBar
{
    Q_OBJECT

public:
    explicit QRealPlayCtrlWithPageBarWithSubWnd(QWidget* parent = nullptr);
    ~QRealPlayCtrlWithPageBarWithSubWnd() override;
};
