#pragma once

#include "Common/Export.h"

#include <QPushButton>

#include <array>

/// A push button painted from one picture per state, with its text on top. A second set of pictures gives it an
/// unchecked look. Without a picture for its state it paints as a plain button. GUI thread only.
class AMBREL_EXPORT PixmapButtonEx : public QPushButton
{
    Q_OBJECT
public:
    enum Alignment
    {
        TextAlignCenter,
        TextAlignLeft,
        TextAlignRight,
        TextAlignBottom,
        TextAlignBottomLeft,
        TextAlignCustom
    };

    explicit PixmapButtonEx(QWidget* parent = nullptr);
    PixmapButtonEx(const QString& text, QWidget* parent);
    /// `picture` is a strip of five states.
    PixmapButtonEx(const QString& picture, const QString& text, QWidget* parent);

    /// Cuts a strip into normal, hover, pressed, disabled and highlighted; with a count of 4, hover serves as
    /// highlighted. Any other count, or an unreadable file, changes nothing.
    void load(const QString& file, int count);
    /// An empty path keeps that picture.
    void load(const QString& normal, const QString& hover, const QString& pressed, const QString& disabled,
              const QString& highlighted);
    /// Always true.
    bool load(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed, const QPixmap& disabled,
              const QPixmap& highlighted);
    /// The unchecked look, from a strip of five states.
    void loadUnchk(const QString& file);
    void loadUnchk(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed, const QPixmap& disabled,
                   const QPixmap& highlighted);
    /// Takes the size of the normal picture.
    void AdapterSizeToPicture();

    /// Chooses between the two sets of pictures, once there are two. Unrelated to QAbstractButton's checked state.
    void setChecked(bool checked);
    bool isChecked() const;

    void SetHighLight(bool on);
    bool IsHightLight() const;
    /// Whether the highlighted look stays while the pointer is over the button; it does at first.
    void SetHighIgnorChangeBk(bool keep);

    void setTextColor(const QColor& color);
    /// The text colour of every state but the normal one.
    void SetHighLightColor(const QColor& color);
    /// The position counts for TextAlignCustom only; -1 centres on that axis.
    void SetAlignment(Alignment alignment, int x = 0, int y = 0);

signals:
    void sgnRightClicked(QMouseEvent* event); ///< On the press.
    void sgnLeftClicked(QMouseEvent* event);  ///< On the press.
    void sgnReleased();
    void sgnEnter();
    void sgnLeave();
    void sgnMove(QMouseEvent* event); ///< While the left button is held.

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// In the order of a strip.
    enum State
    {
        Normal,
        Hover,
        Pressed,
        Disabled,
        Highlighted,
        StateCount
    };
    using Pictures = std::array<QPixmap, StateCount>;

    static Pictures CutStrip(const QPixmap& strip, int count);
    void SetPictures(const Pictures& pictures);
    void SetState(State state);
    QRect TextRect() const;
    void doPaintExtendImag(QPixmap& picture) const;
    void doCutImage(QPixmap& picture) const;

    Pictures m_originals;
    Pictures m_fitted; ///< m_originals at the size of the last resize
    Pictures m_unchecked;
    State m_state = Normal;
    bool m_checked = true;
    bool m_highlighted = false;
    bool m_keepsHighlightOnHover = true;
    QColor m_textColor;
    QColor m_highlightColor;
    Alignment m_alignment = TextAlignCenter;
    QPoint m_customPosition;
};
