/*
 * Sends SignalMousePress from two places, because in an editable box the line edit receives the
 * presses on the text itself.
 */
#include "UICommonMdl/ZelComboBox.h"

#include <QEvent>
#include <QLineEdit>

namespace UICommonMdl {

ZelComboBox::ZelComboBox(QWidget* parent)
    : VeskComboBox(parent)
{}

void ZelComboBox::setEditable(bool editable)
{
    VeskComboBox::setEditable(editable);
    // Repeated calls do not double the signal: Qt keeps an object only once among the filters.
    if (QLineEdit* edit = lineEdit())
        edit->installEventFilter(this);
}

void ZelComboBox::mousePressEvent(QMouseEvent* event)
{
    VeskComboBox::mousePressEvent(event);
    emit SignalMousePress();
}

bool ZelComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        emit SignalMousePress();
    return VeskComboBox::eventFilter(watched, event);
}

} // namespace UICommonMdl
