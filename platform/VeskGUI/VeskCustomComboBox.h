#pragma once

#include "VeskGUI/VeskWidgets.h"

#include <QPointer>

namespace VeskGUI {

/// Base of the drop-downs of VeskCustomComboBox: a pop-up window that Escape or a click outside closes.
class VeskComboBoxPopupContainer : public QWidget
{
    Q_OBJECT
public:
    explicit VeskComboBoxPopupContainer(QWidget* parent = nullptr);
};

/// A combo box that drops down a widget of the caller's choosing in place of its list.
class VeskCustomComboBox : public VeskComboBox
{
    Q_OBJECT
public:
    using VeskComboBox::VeskComboBox;

    /// The box becomes the container's parent.
    void SetPopupContainer(VeskComboBoxPopupContainer* container);

    void showPopup() override;
    void hidePopup() override;

private:
    QPointer<VeskComboBoxPopupContainer> m_container;
};

} // namespace VeskGUI
