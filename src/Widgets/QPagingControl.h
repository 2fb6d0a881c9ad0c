#pragma once

#include <QWidget>

#include <array>
#include <memory>

class PixmapButtonEx;
struct QPagingControlForm;

/// A paging bar of picture buttons: page size, a strip of up to ten numbered page buttons that two arrows slide,
/// current page over total and a page-number input. Its owner sets the number of pages. Every child is placed from
/// the right edge at each resize. GUI thread only.
class QPagingControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripLength = 10;

    explicit QPagingControl(QWidget* parent);
    ~QPagingControl() override;

    /// Back to page 1 with the strip at its start. Emits nothing.
    void SetTotalPage(int pages);
    /// Slides the strip until it shows the page: forward one page at a time, each step reported by sgnOnPage, or
    /// back at once. A page outside 1 to the total is ignored.
    void SetCurPage(int page);
    /// Replaces the page sizes, unfiltered; emits sgnOnPerPage with 0, then with the first value.
    void SetNumPerPage(QList<int> values);
    /// 0 while there is no choice.
    int GetNumPerPage() const;
    int GetCurPage() const;
    void SetGoToEmpty();

signals:
    void sgnOnPerPage(int nCount);
    /// Also when the user picks the page that is already current.
    void sgnOnPage(int nPage);

public slots:
    void OnPerPageChanged(int nIndex);
    /// Slides the strip back by one page, and the current page with it.
    void OnPrev();
    void OnNext();
    void OnPage();
    void OnGoto();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RefreshArrows();
    void Highlight();
    void WriteButtonTexts();
    void WriteLabel();
    void LayOut();
    void Prompt(const QString& text);

    std::unique_ptr<QPagingControlForm> m_form;
    std::array<PixmapButtonEx*, kStripLength> m_pageButtons;
    int m_total = 1;
    int m_current = 1;
    int m_firstShown = 1;
    int m_lastShown = 1;
};
