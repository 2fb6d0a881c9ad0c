#include "Widgets/VorlaneStyle.h"

#include "Common/TextFixProperty.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace VORLANESTYLE {
namespace {

bool WantsFitting(const QWidget* widget)
{
    const bool hasCaption = qobject_cast<const QLabel*>(widget) || qobject_cast<const QPushButton*>(widget) ||
                            qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
    return hasCaption && !widget->property(Ambrel::kSkipTextFixProperty).toBool();
}

} // namespace

void VorlaneStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                                const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;

    QString shown = text;
    auto* widget = dynamic_cast<QWidget*>(painter->device());
    const bool singleLine = !text.contains('\n') && !(flags & (Qt::TextWrapAnywhere | Qt::TextWordWrap));
    if (singleLine && WantsFitting(widget)) {
        shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width(), flags | Qt::TextShowMnemonic);
        widget->setToolTip(shown == text ? QString() : text);
        if (qobject_cast<QAbstractButton*>(widget) && !shown.contains("&&"))
            shown.replace('&', "&&");
    }
    QCommonStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
}

} // namespace VORLANESTYLE
