#include "Common/TextFixProperty.h"
#include "Common/qcommon.h"

#include "Common/TextUtil.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

using TextInfo = QCommon::TextInfo;

namespace {

constexpr const char* kTextProperty = "text";
/// Tells the application's style to draw the text as it is.

bool SplitsPair(const QString& text, int position)
{
    return position > 0 && position < text.size() && text[position].isLowSurrogate();
}

Qt::TextElideMode ElideMode(int cutPos)
{
    if (cutPos == 0)
        return Qt::ElideMiddle;
    return cutPos < 0 ? Qt::ElideLeft : Qt::ElideRight;
}

/// Shortens the text for a widget of that width.
void Shorten(const TextInfo& info, int width)
{
    if (info.modifySource) {
        const QFontMetrics metrics(info.font);
        info.widget->setProperty(kTextProperty,
                                 metrics.elidedText(info.text, ElideMode(info.cutPos), width - info.preserved));
    }
    info.widget->setToolTip(info.text);
}

/// The width to give a widget that needs `needed` pixels. Shortens the text if it gets less.
int Grant(const TextInfo& info, int needed)
{
    if (needed > info.maxWidth)
        Shorten(info, info.maxWidth);
    return std::min(needed, info.maxWidth);
}

/// Calls `mend` with the width that the text needs, if that is more than `available`.
template <typename Mend>
int Fit(const TextInfo& info, int (QWidget::*available)() const, Mend mend)
{
    if (!info.widget)
        return ResultCode::Failed;
    info.widget->setProperty(Ambrel::kSkipTextFixProperty, true);
    const int needed = QFontMetrics(info.font).horizontalAdvance(info.text) + info.preserved;
    if (needed > (info.widget->*available)())
        mend(needed);
    return ResultCode::Ok;
}

} // namespace

QCommon::TextInfo::TextInfo(QWidget* target)
    : widget(target)
{
    if (!widget)
        return;
    text = widget->property(kTextProperty).toString();
    // Style sheets set the font only when the widget is polished.
    if (!widget->isVisible())
        widget->style()->polish(widget);
    font = widget->font();
}

TextInfo& QCommon::TextInfo::Text(QString value)
{
    text = std::move(value);
    return *this;
}

TextInfo& QCommon::TextInfo::Font(QFont value)
{
    font = std::move(value);
    return *this;
}

TextInfo& QCommon::TextInfo::MaxWidth(int value)
{
    maxWidth = value;
    return *this;
}

TextInfo& QCommon::TextInfo::ModifySource(bool value)
{
    modifySource = value;
    return *this;
}

TextInfo& QCommon::TextInfo::Preserved(int value)
{
    preserved = value;
    return *this;
}

TextInfo& QCommon::TextInfo::CutPos(int value)
{
    cutPos = value;
    return *this;
}

void QCommon::GetSuitableText(const QFontMetrics& metrics, int width, const QString& text, QString& result)
{
    if (metrics.horizontalAdvance(text) <= width) {
        result = text;
        return;
    }

    const QString ellipsis = QStringLiteral("...");
    const int room = width - metrics.horizontalAdvance(ellipsis);
    // The first half of a surrogate pair carries the width of both.
    const auto widthAt = [&](int index) {
        return SplitsPair(text, index) ? 0
                                       : metrics.horizontalAdvance(text.mid(index, 1 + SplitsPair(text, index + 1)));
    };

    // Each end is measured until it overflows, and then gives its last character back.
    int headLength = 0;
    int headWidth = 0;
    while (headWidth < room / 2 - 1 && headLength < text.size())
        headWidth += widthAt(headLength++);
    if (--headLength > 0)
        headWidth -= widthAt(headLength);

    int tailStart = text.size();
    for (int tailWidth = 0; tailWidth < room - headWidth - 1 && tailStart > 1;)
        tailWidth += widthAt(--tailStart);
    tailStart += SplitsPair(text, tailStart + 1) ? 2 : 1;

    result = Common::CutToLength(text, std::max(headLength, 0)) + ellipsis + text.mid(tailStart);
}

int QCommon::FixTextByWndWidth(const TextInfo& info)
{
    return Fit(info, &QWidget::width, [&](int) { Shorten(info, info.widget->width()); });
}

int QCommon::FixWndFixwidthByText(const TextInfo& info)
{
    return Fit(info, &QWidget::width, [&](int needed) { info.widget->setFixedWidth(Grant(info, needed)); });
}

int QCommon::FixWndMinwidthByText(const TextInfo& info)
{
    return Fit(info, &QWidget::minimumWidth, [&](int needed) {
        info.widget->setMinimumWidth(std::max(Grant(info, needed), info.widget->minimumWidth()));
    });
}

void QCommon::TextMaxCount(QTextEdit* edit, int maximum)
{
    if (!edit)
        return;
    maximum = std::max(maximum, 0);
    QString text = edit->toPlainText();
    const int excess = text.size() - maximum;
    if (excess <= 0)
        return;

    const int end = edit->textCursor().position();
    int start = std::max(end - excess, 0);
    if (SplitsPair(text, start))
        --start;
    // Where too little stands before the cursor, the rest goes from the end.
    edit->setPlainText(Common::CutToLength(text.remove(start, end - start), maximum));

    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    edit->setTextCursor(cursor);
}
