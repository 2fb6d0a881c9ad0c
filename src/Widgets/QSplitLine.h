#pragma once

#include "Common/Export.h"

#include <QWidget>

/// A horizontal separator, two pixels high.
class AMBREL_EXPORT QSplitLine : public QWidget
{
    Q_OBJECT
public:
    explicit QSplitLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
