#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"

#include <QStyledItemDelegate>

#include <array>

/// Makes every row of a drop-down list 20 pixels high.
class AMBREL_EXPORT QCmbSizeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// A combo box painted from a picture of its text area and one of its button per state; lacking either, it looks
/// like a plain one. Its list widens to the longest item. GUI thread only.
class AMBREL_EXPORT QSkinCombox : public VeskGUI::VeskComboBox
{
    Q_OBJECT
public:
    explicit QSkinCombox(QWidget* parent = nullptr);

    void SetCmbTextImg(const QPixmap& picture);
    /// A strip of five: normal, hover, pressed, disabled and one that is not used. A null strip changes nothing.
    void SetCmbBtnImgFromOnePix(const QPixmap& strip);
    void SetCmbBtnImgFromDivPix(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                                const QPixmap& disabled);
    /// The margin before the text, in pixels.
    void SetLeftSpace(int space);
    /// Until this is called the text has the palette's colour.
    void SetTextColor(const QColor& color);

    void showPopup() override;
    void hidePopup() override;

signals:
    void sgnMouseLeave();
    void sgnMousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum State
    {
        Normal,
        Hover,
        Pressed,
        Disabled,
        StateCount
    };

    void SetState(State state);
    bool IsListOpen() const;

    State m_state = Normal;
    std::array<QPixmap, StateCount> m_buttonPictures;
    QPixmap m_textPicture;
    QColor m_textColor;
    int m_leftSpace = 6;
};
