#include "Emap/private/ItemText.h"

#include "Common/qcommon.h"
#include "Emap/EmapItemDecor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace Ambrel::ItemText {
namespace {

constexpr int kLabelGap = 6;
constexpr char kLabelHtml[] = "<p align=\"center\"><span style=\" color:#ffffff;\">%1</span></p>";

} // namespace

void ShowName(TextItem& label, const QString& name, int pinHeight, bool keepEmpty)
{
    if (name.isEmpty() && !keepEmpty) {
        label.setHtml(QString());
        label.hide();
        return;
    }
    // Names come from devices and map files; they are text, never markup.
    label.setHtml(QString(kLabelHtml).arg(name.toHtmlEscaped()));
    label.adjustSize();
    const QRectF box = label.boundingRect();
    label.setPos(-box.width() / 2, -pinHeight - kLabelGap - box.height());
    label.show();
}

QLineEdit* OpenEditor(TextItem& label, const QString& name, QObject* watcher)
{
    QLineEdit* edit = label.startEdit(name);
    if (!edit)
        return nullptr;
    edit->setFocus(Qt::OtherFocusReason);
    edit->installEventFilter(watcher);
    return edit;
}

void CutWhileTyping(QLineEdit* edit, const QString& text)
{
    if (!edit)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(QCommon::GetValidByteLenString(text, kNameBytes));
    edit->setCursorPosition(cursor);
}

bool IsEditorKey(QEvent* event, bool& escape)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    escape = key == Qt::Key_Escape;
    return escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool LostFocus(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (event->type() != QEvent::FocusOut && !(event->type() == QEvent::Hide && widget->isWindow())))
        return false;
    QWidget* focus = QApplication::focusWidget();
    const bool stillInside = focus && (focus == widget || widget->isAncestorOf(focus)) && widget->isActiveWindow();
    return !stillInside;
}

} // namespace Ambrel::ItemText
