#pragma once

#include "Common/Export.h"

#include <QWidget>

#include <array>

class PixmapButtonEx;

/// A bar of numbered page buttons, at most ten of them visible and centred, for pages of cells. GUI thread only.
class AMBREL_EXPORT QSliceBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxPages = 64;
    static constexpr int kHeight = 60;

    explicit QSliceBar(QWidget* parent = nullptr);
    ~QSliceBar() override;

    /// Pages enough for `nTotal` items, `nPerPage` on each; 0 or less in either hides them all and chooses page 0.
    void SetCurrentBtnNum(int nPerPage, int nTotal);
    /// The page count.
    int GetCurrentShowBtnNum() const;
    /// The first page whose button is visible.
    int FirstShownPage() const { return m_firstShown; }
    int CurrentPage() const { return m_current; }

public slots:
    void SetCurrentPage(int iPage);
    /// For the owner's arrow buttons: ten pages back or on.
    void OnBtnLeftClicked();
    void OnBtnRightClicked();

signals:
    void sgnSliceCurrentWndPage(int nPage);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnBtnClicked();

private:
    void CalculateBtnPos();
    void Highlight(int page, bool on);

    int m_pageCount = 0;
    int m_firstShown = 0;
    int m_current = 0;
    std::array<PixmapButtonEx*, kMaxPages> m_buttons;
};
