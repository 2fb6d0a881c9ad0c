#pragma once

#include "Common/Export.h"

#include <QListWidget>
#include <QTableView>

/// A list that can be made to lay itself out again when its scroll bar comes or goes.
class AMBREL_EXPORT StyledListWidget : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

public slots:
    /// Leaves a list that has rows fixed at its present width.
    void OnDealWithVScrollBarChanged(int);
};

/// A table that can be made to lay itself out again when its scroll bar comes or goes.
class AMBREL_EXPORT StyledTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

public slots:
    void OnDealWithHScrollBarChanged(int);
};
