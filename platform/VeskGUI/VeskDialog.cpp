/*
 * Builds a frameless dialog as one column: title bar, central widget, size grip. VeskCustomDialog
 * appends a row of buttons to that column and sends each click through the virtual
 * OnButtonClicked, which turns it into a signal. Dragging runs over the three mouse handlers,
 * which share m_dragOffset: it is set only while a drag that began on the title bar lasts.
 */
#include "VeskGUI/VeskDialog.h"

#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QToolButton>

namespace VeskGUI {
namespace {

constexpr int kTitleBarHeight = 32;
constexpr int kButtonHeight = 26;

} // namespace

// Members are initialised in the order of their declaration, and m_title needs m_titleBar to exist
// as its parent.
VeskDialog::VeskDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::Dialog | Qt::FramelessWindowHint)
    , m_titleBar(new QWidget(this))
    , m_title(new QLabel(m_titleBar))
    , m_central(new QWidget(this))
    , m_grip(new QSizeGrip(this))
{
    m_titleBar->setObjectName("VeskTitleBar");
    m_titleBar->setFixedHeight(kTitleBarHeight);
    m_title->setObjectName("VeskTitle");
    // Shows markup in a title as typed instead of interpreting it.
    m_title->setTextFormat(Qt::PlainText);

    auto* closeButton = new QToolButton(m_titleBar);
    closeButton->setObjectName("VeskCloseButton");
    closeButton->setIcon(VeskGUI::Picture("close.png", "VeskGUI"));
    closeButton->setAccessibleName(tr("Close"));
    closeButton->setAutoRaise(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QToolButton::clicked, this, &VeskDialog::OnCloseBtmClicked);

    auto* titleRow = new QHBoxLayout(m_titleBar);
    titleRow->setContentsMargins(12, 0, 4, 0);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(closeButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1); // the skin's border
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addWidget(m_central, 1);
    m_grip->setObjectName("VeskSizeGrip");
    m_grip->hide();
    column->addWidget(m_grip, 0, Qt::AlignRight | Qt::AlignBottom);
}

void VeskDialog::SetResizable(bool resizable)
{
    m_grip->setVisible(resizable);
}

bool VeskDialog::IsResizable() const
{
    // isVisible would be false until the dialog itself is shown; isHidden reports what
    // SetResizable asked for even before that.
    return !m_grip->isHidden();
}

void VeskDialog::SetTitle(const QString& title)
{
    m_title->setText(title);
    // The label is the title drawn in the dialog; the window title is what the window system knows
    // it by.
    setWindowTitle(title);
}

void VeskDialog::SetTitleAlignment(Qt::Alignment alignment)
{
    m_title->setAlignment(alignment);
}

QWidget* VeskDialog::GetCentralWidget() const
{
    return m_central;
}

void VeskDialog::AddCentralWidget(QWidget* widget)
{
    // A layout that the caller has already set is kept and used.
    if (!m_central->layout())
        (new QVBoxLayout(m_central))->setContentsMargins({});
    m_central->layout()->addWidget(widget);
}

void VeskDialog::OnCloseBtmClicked()
{
    close();
}

void VeskDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_titleBar->geometry().contains(event->pos()))
        m_dragOffset = event->globalPos() - pos();
    else
        QDialog::mousePressEvent(event);
}

void VeskDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragOffset && event->buttons().testFlag(Qt::LeftButton))
        move(event->globalPos() - *m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void VeskDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragOffset.reset();
    QDialog::mouseReleaseEvent(event);
}

VeskCustomDialog::VeskCustomDialog(StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : VeskDialog(parent, flags)
{
    // Without buttons no row is added, so its margins take no space either.
    if (!buttons)
        return;

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 12);
    row->setSpacing(8);
    row->addStretch();
    // The cast holds because the base constructor has installed a QVBoxLayout. The row lands below
    // the size grip.
    static_cast<QBoxLayout*>(layout())->addLayout(row);

    // The order here is the order on screen and also picks the default button: `Ok | Cancel` makes
    // Ok the default, `No | Cancel` makes it No.
    const std::pair<StandardButton, QString> captions[] = {
        {Ok, tr("OK")},         {Yes, buttons.testFlag(No) ? tr("Yes") : tr("OK")},
        {No, tr("No")},         {Other, tr("Cancel")},
        {Cancel, tr("Cancel")},
    };
    for (const auto& [which, caption] : captions) {
        if (!buttons.testFlag(which))
            continue;
        auto* button = new VeskSubPushButton(caption, this);
        button->setMinimumHeight(kButtonHeight);
        button->setProperty("dialogButton", true);
        // The map is empty only for the first button made, so the insertion has to stay after
        // these two lines.
        button->setProperty("primary", m_buttons.isEmpty());
        button->setDefault(m_buttons.isEmpty());
        // The init-capture copies the value; C++17 does not let a lambda capture a structured
        // binding directly.
        connect(button, &QPushButton::clicked, this, [this, which = which] { OnButtonClicked(which); });
        row->addWidget(button);
        m_buttons.insert(which, button);
    }
}

QPushButton* VeskCustomDialog::GetButton(StandardButton button) const
{
    return m_buttons.value(button);
}

void VeskCustomDialog::SetButtonText(StandardButton button, const QString& text)
{
    if (QPushButton* widget = GetButton(button))
        widget->setText(text);
}

void VeskCustomDialog::OnButtonClicked(StandardButton button)
{
    if (button == Ok || button == Yes)
        emit SignalOkButtonClicked();
    else if (button == Other)
        emit SignalOtherButtonClicked();
    else
        emit SignalCancelButtonClicked();
}

} // namespace VeskGUI
