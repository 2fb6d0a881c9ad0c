#include "SplitLayout/QThumbSplitButton.h"

#include "SplitLayout/QEditSplitControl.h"

#include <QLabel>
#include <QPainter>

namespace {

const QColor kBarHighlighted(34, 121, 195);
const QColor kBar(34, 36, 41);

struct Look
{
    QColor background;
    QColor lines;
};

const Look kHighlighted{{222, 226, 229}, {174, 174, 174}};
const Look kNormal{{123, 136, 160}, {48, 49, 52}};
const Look kDisabled{{189, 189, 189}, {48, 49, 52}};

const char kLabelStyle[] = "color: rgb(255,255,255);";
const char kDisabledLabelStyle[] = "color: rgb(136,136,136);";

const QRect kPictureRect(15, 5, 30, 24);
const QRect kLabelRect(110, 5, 15, 24);
constexpr int kCountPixelSize = 10;

} // namespace

QThumbSplitButton::QThumbSplitButton(QWidget* parent)
    : QWidget(parent)
    , m_pEditSplit(new QEditSplitControl(this))
    , m_pLabel(new QLabel(this))
{
    m_pEditSplit->SetThumbnailMode(true);
    Relay(true);
    m_pLabel->setAlignment(Qt::AlignCenter);
    // Two digits have to fit the label's narrow fixed width.
    QFont font = m_pLabel->font();
    font.setPixelSize(kCountPixelSize);
    m_pLabel->setFont(font);
    m_pLabel->setStyleSheet(kLabelStyle);
}

QThumbSplitButton::~QThumbSplitButton()
{
    Relay(false);
}

void QThumbSplitButton::Relay(bool on)
{
    if (on && !m_relay)
        m_relay = connect(m_pEditSplit, &QEditSplitControl::sgnThumbnailClicked, this, &QThumbSplitButton::sgnClicked);
    else if (!on && m_relay)
        disconnect(std::exchange(m_relay, {}));
}

void QThumbSplitButton::SetHighLight(bool on)
{
    if (!m_bEnable)
        return;
    m_bHighLight = on;
    const Look& look = on ? kHighlighted : kNormal;
    m_pEditSplit->SetThumbnailBgColor(look.background);
    m_pEditSplit->SetThumbnailLineColor(look.lines);
    m_pEditSplit->update();
    update();
}

void QThumbSplitButton::SetEnable(bool on)
{
    m_bEnable = on;
    Relay(on);
    if (on) {
        m_pLabel->setStyleSheet(kLabelStyle);
        SetHighLight(m_bHighLight);
        return;
    }
    m_pEditSplit->SetThumbnailBgColor(kDisabled.background);
    m_pEditSplit->SetThumbnailLineColor(kDisabled.lines);
    m_pLabel->setStyleSheet(kDisabledLabelStyle);
    m_pEditSplit->update();
    update();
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
    if (m_bEnable)
        emit sgnClicked();
}

void QThumbSplitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor& bar = m_bHighLight ? kBarHighlighted : kBar;
    painter.setPen(QPen(bar, 1));
    painter.setBrush(bar);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void QThumbSplitButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pEditSplit->setGeometry(kPictureRect);
    m_pLabel->setGeometry(kLabelRect);
}
