#pragma once

#include <QPixmap>
#include <QWidget>

/// The eagle-eye panel over the lower part of a cell, in which the user drags a red rectangle. Its corner icons
/// switch it between small and large, and shrink it to a button. The cell places it.
class QWideViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QWideViewWidget(QWidget* parent);

    /// Takes the small (`bNormal`) or the large size for such a cell; while shrunk, on expanding.
    void SetWideViewSize(bool bNormal, int nCellWidth, int nCellHeight);

signals:
    void SignalPositionChanged(bool bShrink);
    void SignalAreaChanged(bool bNormal);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetShrunk(bool shrunk);

    const QPixmap m_pixArea;
    const QPixmap m_pixShrink;
    const QPixmap m_pixExpand;
    const QPixmap m_pixWide1;
    const QPixmap m_pixWide2;
    bool m_bShrink = false;
    bool m_bNormal = true;
    QSize m_fullSize{0, 0};
    QPoint m_ptPress;
    QRect m_rcArea;
};
