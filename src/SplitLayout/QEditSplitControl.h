#pragma once

#include "Common/Export.h"
#include "SplitLayout/private/SplitEditModel.h"

#include <QColor>
#include <QWidget>

/// Shows one split layout as a grid of up to 8 x 8 cells and lets the user merge and split its windows with the
/// mouse; rows and columns are added and removed by calls. In thumbnail mode it only draws the layout's window
/// borders in two given colours and reports clicks: every miniature of a layout is one of these. GUI thread only.
class AMBREL_EXPORT QEditSplitControl : public QWidget
{
    Q_OBJECT
public:
    using CombineInfo = SplitLayout::SplitEditModel::CombineInfo;
    using DivideInfo = SplitLayout::SplitEditModel::DivideInfo;

    explicit QEditSplitControl(QWidget* parent = nullptr);
    ~QEditSplitControl() override;

    /// No repaint; the caller repaints.
    void SetThumbnailMode(bool on);
    void SetThumbnailBgColor(const QColor& color);
    void SetThumbnailLineColor(const QColor& color);

    /// Shows the layout and forgets the last change. A null layout, or one that is out of bounds or larger than
    /// 8 x 8, is ignored.
    void SetSplitInfo(const tagSplitInfo* pSplit);
    /// Writes the layout shown, slots beyond the grid zeroed; leaves `pSplit` untouched before a layout was shown.
    void GetSplitInfo(tagSplitInfo* pSplit) const;

    void AddRow();
    void SubRow();
    void AddCol();
    void SubCol();

    /// The editing state, for those who look at what is proposed.
    const SplitLayout::SplitEditModel& Model() const { return m_model; }

signals:
    void sgnThumbnailClicked();
    /// After every change of the windows; the number of windows.
    void sgnSplitCountChanged(int count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Changed(bool changed);

    bool m_bThumbnailMode = false;
    QColor m_clrThumbnailBg;
    QColor m_clrThumbnailLine;
    SplitLayout::SplitEditModel m_model;
};
