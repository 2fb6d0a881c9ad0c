#pragma once

class QFont;
class QString;

/// Gives `font` the pixel size and the quoted family of the style sheet's first QWidget rule, each if it is there.
void ApplyStyleSheetFont(const QString& styleSheet, QFont& font);
