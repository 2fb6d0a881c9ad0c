/*
 * Builds a list entry from a miniature and a count label, and leaves highlighting, clicks and
 * painting of the bar to a core object. Release and paint events are forwarded to that core, which
 * reports a click through a callback that emits `sgnClicked`.
 */
#include "SplitLayout/QThumbSplitButton.h"

#include "SplitLayout/QEditSplitControl.h"
#include "SplitLayout/private/SplitButtonCore.h"

#include <QLabel>

namespace {

const char kLabelStyle[] = "color: rgb(255,255,255);";
const char kDisabledLabelStyle[] = "color: rgb(136,136,136);";

const QRect kPictureRect(15, 5, 30, 24);
const QRect kLabelRect(110, 5, 15, 24);
constexpr int kCountPixelSize = 10;

} // namespace

// Members are initialised in declaration order, so `m_core` must stay declared after
// `m_pEditSplit`, which it takes by reference.
QThumbSplitButton::QThumbSplitButton(QWidget* parent)
    : QWidget(parent)
    , m_pEditSplit(new QEditSplitControl(this))
    , m_pLabel(new QLabel(this))
    , m_core(std::make_unique<SplitLayout::SplitButtonCore>(*this, *m_pEditSplit, SplitLayout::kDialogEntryLook,
                                                            [this] { emit sgnClicked(); }))
{
    m_pLabel->setAlignment(Qt::AlignCenter);
    // Two digits have to fit the label's narrow fixed width.
    QFont font = m_pLabel->font();
    font.setPixelSize(kCountPixelSize);
    m_pLabel->setFont(font);
    m_pLabel->setStyleSheet(kLabelStyle);
}

// Defined here because the header only forward-declares the core, and `unique_ptr` needs the
// complete type to delete it.
QThumbSplitButton::~QThumbSplitButton() = default;

void QThumbSplitButton::SetHighLight(bool on)
{
    m_core->SetHighLight(on);
}

void QThumbSplitButton::SetEnable(bool on)
{
    // The core is not given the label, so its colour is switched here.
    m_pLabel->setStyleSheet(on ? kLabelStyle : kDisabledLabelStyle);
    m_core->SetEnable(on);
}

void QThumbSplitButton::SetSplitInfo(const tagSplitInfo* pSplit)
{
    m_pEditSplit->SetSplitInfo(pSplit);
}

void QThumbSplitButton::SetSplitCount(int count)
{
    m_pLabel->setText(QString::number(count));
}

void QThumbSplitButton::mouseReleaseEvent(QMouseEvent*)
{
    m_core->Released();
}

void QThumbSplitButton::paintEvent(QPaintEvent*)
{
    m_core->PaintBar();
}

void QThumbSplitButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pEditSplit->setGeometry(kPictureRect);
    m_pLabel->setGeometry(kLabelRect);
}
