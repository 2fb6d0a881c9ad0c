#pragma once

#include "Common/Export.h"

#include <QTextEdit>

/// A text editor that returns to the start of its text when another widget takes the focus.
class AMBREL_EXPORT QTextEditEx : public QTextEdit
{
public:
    explicit QTextEditEx(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
