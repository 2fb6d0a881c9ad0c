#include "Widgets/QTextEditEx.h"

#include <QApplication>

QTextEditEx::QTextEditEx(QWidget* parent)
    : QTextEdit(parent)
{}

void QTextEditEx::focusOutEvent(QFocusEvent* event)
{
    if (QApplication::focusWidget() == this)
        return;
    QTextEdit::focusOutEvent(event);
    // Qt has already cleared its focus widget when the user merely switches to another window.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        moveCursor(QTextCursor::Start);
}
