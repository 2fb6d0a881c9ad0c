#pragma once

#include <QColor>
#include <QMetaObject>

#include <functional>

class QEditSplitControl;
class QWidget;

namespace SplitLayout {

/// The colours of a layout button: its bar, and the miniature's background and lines in each state.
struct SplitButtonLook
{
    struct Miniature
    {
        QColor background;
        QColor lines;
    };
    Miniature highlighted;
    Miniature normal;
    Miniature disabled;
    QColor barHighlighted;
    QColor bar;
};

/// The custom layout panel's preset buttons.
extern const SplitButtonLook kPanelButtonLook;
/// The entries of the custom layout dialog's column.
extern const SplitButtonLook kDialogEntryLook;

/// What the layout buttons share: a click on the button or on its miniature is relayed while enabled, a highlight is
/// kept through a disabled spell, and the bar is painted in the look's colours. GUI thread only; it borrows the button
/// and the miniature, which outlive it.
class SplitButtonCore
{
public:
    SplitButtonCore(QWidget& button, QEditSplitControl& miniature, const SplitButtonLook& look,
                    std::function<void()> clicked);
    ~SplitButtonCore();
    SplitButtonCore(const SplitButtonCore&) = delete;
    SplitButtonCore& operator=(const SplitButtonCore&) = delete;

    /// Ignored while disabled.
    void SetHighLight(bool on);
    void SetEnable(bool on);
    bool IsHighLight() const { return m_highlighted; }
    bool IsEnabled() const { return m_enabled; }

    /// A mouse release on the button.
    void Released();
    /// Paints the bar over the whole button; call from its paint event.
    void PaintBar();

private:
    void Relay(bool on);
    void ShowMiniature(const SplitButtonLook::Miniature& colours);

    QWidget& m_button;
    QEditSplitControl& m_miniature;
    const SplitButtonLook& m_look;
    std::function<void()> m_clicked;
    bool m_highlighted = false;
    bool m_enabled = true;
    QMetaObject::Connection m_relay;
};

} // namespace SplitLayout
