#include "Widgets/StyledViews.h"

void StyledListWidget::OnDealWithVScrollBarChanged(int)
{
    if (count() == 0)
        return;
    const int present = width();
    setFixedWidth(present - 1);
    setFixedWidth(present);
}

void StyledTableView::OnDealWithHScrollBarChanged(int)
{
    const int last = model() ? model()->columnCount() - 1 : -1;
    if (last < 0)
        return;
    const int present = columnWidth(last);
    setColumnWidth(last, present + 1);
    setColumnWidth(last, present);
}
