#pragma once

#include "Common/Export.h"

#include <QWidget>

class QHBoxLayout;

/// A centred row of operation widgets for one cell of a table.
class AMBREL_EXPORT CTableOperWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTableOperWidget(QWidget* parent = nullptr);

    /// Appends the widget and takes it over.
    void AddItem(QWidget* item);

private:
    QHBoxLayout* m_row;
};
