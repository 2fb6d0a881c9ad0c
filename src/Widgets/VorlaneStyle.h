#pragma once

#include "Common/Export.h"

#include <QCommonStyle>

namespace VORLANESTYLE {

/// The application style. It elides the single-line texts of labels and buttons that do not fit, and takes over
/// their tool tip to show the full text. Widgets with the property "bSkipTextFix" are left alone.
class AMBREL_EXPORT VorlaneStyle : public QCommonStyle
{
    Q_OBJECT
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

} // namespace VORLANESTYLE
