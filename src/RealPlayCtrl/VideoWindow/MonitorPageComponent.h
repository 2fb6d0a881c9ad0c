#pragma once

#include "Common/Export.h"

#include <QWidget>

class QLabel;
class QPushButton;

/// A small page selector: first, previous, next and last around "page/pages". The owner gives the number of
/// records and how many fit on a page; the bar keeps the current page and signals the page the user turns to.
/// GUI thread only.
class AMBREL_EXPORT MonitorPageComponent : public QWidget
{
    Q_OBJECT
public:
    explicit MonitorPageComponent(QWidget* parent = nullptr);

    /// Back to page 1 of as many pages as the records fill, without a signal. A page size below 1 is one page.
    void SetTotalCount(int total, int perPage);
    /// Only while no total is known.
    void SetPageCount(int count);
    /// Ignored outside 1 to the page count; no signal.
    void SetCurrentPage(int page);

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }

signals:
    void SignalOnPerPage(int iCount);
    void SignalOnPage(int iPage);

public slots:
    void OnPrev();
    void OnNext();
    void OnPageFirst();
    void OnPageEnd();

private:
    void Refresh();
    /// Moves to the page and tells the owner.
    void TurnTo(int page);

    QPushButton* m_first;
    QPushButton* m_previous;
    QLabel* m_label;
    QPushButton* m_next;
    QPushButton* m_last;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_total = -1;
};
