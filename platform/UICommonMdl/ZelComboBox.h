#pragma once

#include "VeskGUI/VeskWidgets.h"

namespace UICommonMdl {

/// A combo box that also reports presses, on itself or on its line edit, so that an owner can drop down a widget of
/// its own. GUI thread only.
class ZelComboBox : public VeskGUI::VeskComboBox
{
    Q_OBJECT
public:
    explicit ZelComboBox(QWidget* parent = nullptr);

    /// Also makes the line edit report presses.
    void setEditable(bool editable);

signals:
    void SignalMousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace UICommonMdl
