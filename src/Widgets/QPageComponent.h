#pragma once

#include "Common/Export.h"
#include "Widgets/PageState.h"

#include <QWidget>

#include <memory>

struct QPageComponentForm;

/// A bar for paging through records: page size, record count, current page over total, first, previous, next and
/// last buttons and a page-number input. It keeps only the paging state; its owner feeds it the record count and
/// learns of the user's choices through the two signals. GUI thread only.
class AMBREL_EXPORT QPageComponent : public QWidget
{
    Q_OBJECT
public:
    explicit QPageComponent(QWidget* parent = nullptr);
    ~QPageComponent() override;

    /// Recomputes the pages with the current page size; a negative count leaves one page without a count. Emits
    /// SignalOnPage when the current page had to move back.
    void SetCount(int count);
    /// Only while no count is set.
    void SetTotalPage(int pages);
    /// A page outside 1 to the total is ignored. Emits nothing.
    void SetCurPage(int page);
    /// Replaces the page sizes; sizes below 1 are dropped, and a list without any keeps the old ones. Emits
    /// SignalOnPerPage with 0 while the choices are replaced, then with the first new one. `hide` hides the choice.
    void SetNumPerPage(QList<int> values, bool hide);
    void SetGoToEmpty();
    int GetCurPage() const;
    /// 0 while there is no choice.
    int GetNumPerPage() const;

signals:
    /// The user chose another page size. The pages follow only when the owner calls SetCount again.
    void SignalOnPerPage(int iCount);
    void SignalOnPage(int iPage);

protected slots:
    void OnPerPageChanged(int iIndex);
    void OnPrev();
    void OnNext();
    void OnPageFirst();
    void OnPageEnd();
    void OnGoto();

protected:
    void Init();
    void UpdateBtns();
    /// A tool tip at the page-number input.
    void ShowMessage(QString message);

private:
    /// Refreshes and reports a page change made through the bar.
    void Moved(bool moved);

    std::unique_ptr<QPageComponentForm> m_form;
    Ambrel::PageState m_pages;
};
