#pragma once

#include "VeskGUI/VeskWidgets.h"

namespace UICommonMdl {

/// The most important action of a form; the skins fill it with the accent colour.
class VeskImpPushButton : public VeskGUI::VeskPushButton
{
    Q_OBJECT
public:
    using VeskPushButton::VeskPushButton;
};

/// The line edit of name fields.
class VeskLineEditEx : public VeskGUI::VeskLineEdit
{
    Q_OBJECT
public:
    using VeskLineEdit::VeskLineEdit;
};

} // namespace UICommonMdl
