/*
 * Lets a combo box drop down a given widget in place of its list. The container is held by a
 * QPointer, which turns null when the widget is destroyed, so showPopup then falls back to the
 * ordinary list.
 */
#include "VeskGUI/VeskCustomComboBox.h"

#include <QScreen>

namespace VeskGUI {

VeskComboBoxPopupContainer::VeskComboBoxPopupContainer(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{}

void VeskCustomComboBox::SetPopupContainer(VeskComboBoxPopupContainer* container)
{
    m_container = container;
    // setParent without flags would make the container a plain child widget; passing its own keeps
    // it a pop-up window.
    if (container && container->parentWidget() != this)
        container->setParent(this, container->windowFlags());
}

void VeskCustomComboBox::showPopup()
{
    if (!m_container)
        return VeskComboBox::showPopup();

    m_container->resize(qMax(width(), m_container->sizeHint().width()), m_container->height());
    const QRect area = screen()->availableGeometry();
    QRect place(mapToGlobal(QPoint(0, height())), m_container->size());
    // Without room below, the container goes above the box: for a box 30 high with its top at 700,
    // a container 300 high moves from 730 to 400.
    if (place.bottom() > area.bottom())
        place.moveTop(qMax(area.top(), place.top() - height() - place.height()));
    if (place.right() > area.right())
        place.moveRight(area.right());
    m_container->move(place.topLeft());
    m_container->setAttribute(Qt::WA_NoMouseReplay, false);
    m_container->show();
}

void VeskCustomComboBox::hidePopup()
{
    if (m_container)
        m_container->hide();
    VeskComboBox::hidePopup();
}

} // namespace VeskGUI
