#pragma once

class QLabel;
class QString;

namespace VeskGUI {
class VeskDialog;
}

namespace ExperienceDialogs {

/// Escape and the window manager's close run the dialog's OnCloseBtmClicked too, so every way out is the same.
void RouteClosingThroughSlot(VeskGUI::VeskDialog* dialog);
/// Loads the skin's "<object name>.qss" of the programme's dialogs, when it has one.
void LoadStyleSheet(VeskGUI::VeskDialog* dialog);
/// Shows the document's text in the label; nothing when it cannot be read.
void LoadDocument(QLabel* label, const QString& path, bool utf8);

} // namespace ExperienceDialogs
