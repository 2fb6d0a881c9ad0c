/*
 * Lets the user type a picture's path or pick it in a file dialog, with the button laid over the
 * edit's right end and placed anew at each resize.
 */
#include "Widgets/QLineEditWithDirButton.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

namespace Ambrel {
namespace {
constexpr int kIconSide = 24;
}

QLineEditWithDirButton::QLineEditWithDirButton(QWidget* parent)
    : VeskLineEdit(parent)
    , m_button(new QToolButton(this))
{
    m_button->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_button->setStyleSheet("background:transparent;borderstyle:solid;");
    m_button->setAutoRaise(true);
    m_button->setIconSize({kIconSide, kIconSide});
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &QLineEditWithDirButton::onDirButtonClicked);
    // Keeps typed text from running under the button.
    setTextMargins(0, 0, kIconSide, 0);
}

void QLineEditWithDirButton::resizeEvent(QResizeEvent* event)
{
    VeskLineEdit::resizeEvent(event);
    // In an edit 200 wide and 30 high, x is 199 - 24 = 175 and y is 14 - 12 = 2.
    m_button->setGeometry(rect().right() - kIconSide, rect().center().y() - kIconSide / 2, kIconSide + 1,
                          kIconSide + 1);
}

void QLineEditWithDirButton::onDirButtonClicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select A Picture"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        "Image Files (*.png *.jpg *.bmp)");
    // Cancelling returns an empty path and leaves the text alone.
    if (!path.isEmpty())
        setText(path);
}

} // namespace Ambrel
