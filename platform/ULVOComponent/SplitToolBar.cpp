#include "ULVOComponent/SplitToolBar.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "ULVOComponent/SplitPicture.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QToolButton>

namespace ULVOComponent {
namespace {

constexpr char kModule[] = "ULVOComponent";
const QSize kPictureSize(22, 16);
// The picture leaves this much room before the count.
constexpr int kPictureGap = 4;
const QSize kMoreSize(16, 16);
constexpr int kButtonHeight = 28;
constexpr int kSideMargin = 6;
constexpr int kSpacing = 2;
const QSize kSeparatorSize(1, 16);
constexpr int kSeparatorGap = 4;

QSize IconSize()
{
    return kPictureSize + QSize(kPictureGap, 0);
}

/// The miniature in the skin's icon colours: at rest, under the pointer, and unusable.
QIcon LayoutIcon(int windows, qreal pixelRatio)
{
    QIcon icon;
    const std::pair<const char*, QIcon::Mode> looks[] = {
        {"icon", QIcon::Normal}, {"accent_text", QIcon::Active}, {"disabled", QIcon::Disabled}};
    for (const auto& [colour, mode] : looks) {
        QPixmap padded(IconSize() * pixelRatio);
        padded.setDevicePixelRatio(pixelRatio);
        padded.fill(Qt::transparent);
        QPainter(&padded).drawPixmap(
            0, 0, DrawSplitPicture(windows, kPictureSize, UICommonMdl::Skin::Color(colour), pixelRatio));
        icon.addPixmap(padded, mode);
    }
    return icon;
}

QToolButton* MakeButton(QWidget* bar, const QString& name)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // As high as the row allows, up to this: a host's row may be lower than the bar's own height.
    button->setMaximumHeight(kButtonHeight);
    return button;
}

} // namespace

SplitToolBar::SplitToolBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("SplitToolBar");
    setMaximumHeight(kMaxHeight);
    auto* layout = new QHBoxLayout(this);
    // No margin above or below: the buttons keep to their height and are centred in any higher row.
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(kSpacing);
    // Grouped at the right end, where the layout panel opens.
    layout->setAlignment(Qt::AlignRight);
    for (int index = 0; index < kFavourites; ++index) {
        QToolButton* button = MakeButton(this, QString("btnFavouriteSplit_%1").arg(index + 1));
        button->setIconSize(IconSize());
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, index] {
            if (index < m_counts.size())
                emit SignalSplit(m_counts[index]);
        });
        layout->addWidget(button);
        m_buttons.append(button);
    }

    auto* separator = new QFrame(this);
    separator->setObjectName("lineSplitBar");
    separator->setFixedSize(kSeparatorSize);
    layout->addSpacing(kSeparatorGap);
    layout->addWidget(separator);
    layout->addSpacing(kSeparatorGap);

    QToolButton* more = MakeButton(this, "btnCustomSplit");
    QIcon moreIcon;
    moreIcon.addPixmap(UICommonMdl::Skin::Picture("SplitToolBar/more.png", kModule), QIcon::Normal);
    moreIcon.addPixmap(UICommonMdl::Skin::Picture("SplitToolBar/more_hover.png", kModule), QIcon::Active);
    more->setIcon(moreIcon);
    more->setIconSize(kMoreSize);
    more->setText(tr("More"));
    more->setToolTip(tr("More layouts"));
    connect(more, &QToolButton::clicked, this, &SplitToolBar::SignalCustom);
    layout->addWidget(more);

    UICommonMdl::CommonFun::SetStyleSheet(this, "", "SplitToolBar.css", kModule);
}

QSize SplitToolBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kMaxHeight};
}

void SplitToolBar::ShowSplit(const QList<int>& counts)
{
    m_counts = counts.mid(0, kFavourites);
    for (int index = 0; index < kFavourites; ++index) {
        QToolButton* button = m_buttons[index];
        button->setVisible(index < m_counts.size());
        if (index >= m_counts.size())
            continue;
        const int windows = m_counts[index];
        button->setIcon(LayoutIcon(windows, devicePixelRatioF()));
        button->setText(QString::number(windows));
        button->setToolTip(windows == 1 ? tr("1 window") : tr("%1 windows").arg(windows));
    }
    ShowCurrent(m_current);
}

void SplitToolBar::ShowCurrent(int count)
{
    m_current = count;
    for (int index = 0; index < kFavourites; ++index) {
        m_buttons[index]->setCheckable(true);
        m_buttons[index]->setChecked(index < m_counts.size() && m_counts[index] == count);
    }
}

} // namespace ULVOComponent
