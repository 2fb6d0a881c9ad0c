#include "RealPlayCtrl/Controls/QSliceBar.h"

#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <algorithm>

namespace {

constexpr int kButtonSize = 40;
constexpr int kVisibleButtons = 10;
constexpr int kTop = 10;
constexpr char kPicture[] = "SliceBar_button.png";

} // namespace

QSliceBar::QSliceBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    const QPixmap strip = UICommonMdl::Skin::Picture(kPicture);
    QPixmap frames[4];
    for (int k = 0; k < 4; ++k)
        frames[k] = strip.copy(kButtonSize * k, 0, kButtonSize, kButtonSize);
    for (int i = 0; i < kMaxPages; ++i) {
        auto* button = new PixmapButtonEx(this);
        const QString number = QString("%1").arg(i + 1);
        button->setText(number);
        button->setToolTip(number);
        button->setGeometry(5 + kButtonSize * i, kTop, kButtonSize, kButtonSize);
        button->load(frames[0], frames[1], frames[2], frames[3], frames[2]);
        button->SetHighLightColor(Qt::white);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, &QSliceBar::OnBtnClicked);
        m_buttons[std::size_t(i)] = button;
    }
}

QSliceBar::~QSliceBar() = default;

void QSliceBar::Highlight(int page, bool on)
{
    if (page >= 0 && page < kMaxPages)
        m_buttons[std::size_t(page)]->SetHighLight(on);
}

void QSliceBar::SetCurrentBtnNum(int nPerPage, int nTotal)
{
    // A negative count would make a negative page, which has no button.
    if (nPerPage <= 0 || nTotal <= 0) {
        for (PixmapButtonEx* button : m_buttons)
            button->hide();
        m_pageCount = 0;
        Highlight(m_current, false);
        m_current = 0;
        emit sgnSliceCurrentWndPage(0);
        return;
    }
    const int count = nTotal / nPerPage + (nTotal % nPerPage ? 1 : 0);
    if (count != m_pageCount)
        m_firstShown = 0;
    m_pageCount = count;
    if (m_current >= count) {
        Highlight(m_current, false);
        m_current = count - 1;
        emit sgnSliceCurrentWndPage(m_current);
    }
    Highlight(m_current, true);
    CalculateBtnPos();
}

int QSliceBar::GetCurrentShowBtnNum() const
{
    return m_pageCount;
}

void QSliceBar::CalculateBtnPos()
{
    const int d = std::max(m_firstShown - m_pageCount, -kVisibleButtons);
    for (int i = 0; i < kMaxPages; ++i) {
        PixmapButtonEx* button = m_buttons[std::size_t(i)];
        const bool shown = m_firstShown <= i && i < m_pageCount && i - m_firstShown < kVisibleButtons;
        if (!shown) {
            button->hide();
            continue;
        }
        button->move(width() / 2 + (i + d / 2 - m_firstShown) * kButtonSize - kButtonSize / 2, kTop);
        button->show();
    }
}

void QSliceBar::resizeEvent(QResizeEvent*)
{
    CalculateBtnPos();
}

void QSliceBar::SetCurrentPage(int iPage)
{
    if (iPage < 0 || iPage > m_firstShown + m_pageCount || iPage >= kMaxPages)
        return;
    Highlight(m_current, false);
    Highlight(iPage, false);
    m_current = iPage;
    emit sgnSliceCurrentWndPage(iPage);
    Highlight(iPage, true);
}

void QSliceBar::OnBtnClicked()
{
    for (int i = 0; i < kMaxPages; ++i) {
        if (m_buttons[std::size_t(i)] == sender()) {
            emit sgnSliceCurrentWndPage(i);
            Highlight(m_current, false);
            m_current = i;
            Highlight(i, true);
        } else {
            Highlight(i, false);
        }
    }
}

void QSliceBar::OnBtnLeftClicked()
{
    m_firstShown -= kVisibleButtons;
    if (m_firstShown < 1)
        m_firstShown = 0;
    CalculateBtnPos();
}

void QSliceBar::OnBtnRightClicked()
{
    if (m_firstShown + 2 * kVisibleButtons >= m_pageCount) {
        m_firstShown = m_pageCount - kVisibleButtons;
        if (m_firstShown < 1)
            m_firstShown = 0;
    } else {
        m_firstShown += kVisibleButtons;
    }
    CalculateBtnPos();
}
