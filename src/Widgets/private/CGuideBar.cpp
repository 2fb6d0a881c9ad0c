#include "Widgets/private/CGuideBar.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"
#include "Widgets/private/GuideGeometry.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

/// The children of CGuideBar, under the object names that the skin's sheet styles.
struct CGuideBarForm
{
    Q_DECLARE_TR_FUNCTIONS(CGuideBar)

public:
    void setupUi(QWidget* bar)
    {
        bar->resize(740, 70);
        gridLayout = new QGridLayout(bar);
        gridLayout->setObjectName("gridLayout");
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        wgtBatBack = new QWidget(bar);
        wgtBatBack->setObjectName("wgtBatBack");
        wgtBatBack->setFixedSize(760, 70);
        gridLayout->addWidget(wgtBatBack, 0, 0);

        horizontalLayout = new QHBoxLayout(wgtBatBack);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        btnHide = new QPushButton(wgtBatBack);
        btnHide->setObjectName("btnHide");
        btnHide->setFixedSize(40, 70);
        btnHide->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(btnHide);
        wgtBtnList = new QFrame(wgtBatBack);
        wgtBtnList->setObjectName("wgtBtnList");
        wgtBtnList->setFixedHeight(70);
        wgtBtnList->setFrameShape(QFrame::StyledPanel);
        wgtBtnList->setFrameShadow(QFrame::Raised);
        horizontalLayout->addWidget(wgtBtnList);
        bar->setWindowTitle(tr("Form"));
    }

    QGridLayout* gridLayout;
    QWidget* wgtBatBack;
    QHBoxLayout* horizontalLayout;
    QPushButton* btnHide;
    QFrame* wgtBtnList;
};

namespace {

constexpr QSize kStepSize(125, 70);
constexpr QSize kArrowSize(20, 60);
constexpr char kArrowSheet[] = "background-color:transparent; border:none;";
constexpr char kSkinModule[] = "BottomGuide";
constexpr int kSlideMs = 500;

constexpr QRect kCircle(10, 28, 14, 14);
constexpr QPoint kNumberOrigin(14, 39);
constexpr QRect kLabelRect(30, 0, 70, 70);
constexpr int kNumberPixels = 10;
constexpr int kLabelPixels = 12;

struct StepColours
{
    QColor outline; ///< also the number
    QColor fill;
    QColor label;
};

StepColours ColoursOf(bool current)
{
    if (current)
        return {QColor("#FFFFFF"), QColor("#3598DB"), QColor("#3598DB")};
    if (VeskGUI::GetSkinVersion().contains("White", Qt::CaseInsensitive))
        return {QColor("#4A4A4A"), QColor("#FFFFFF"), QColor("#4A4A4A")};
    return {QColor("#FFFFFF"), QColor("#232629"), QColor("#FFFFFF")};
}

QString Picture(const char* file)
{
    return QString(file).arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
}

} // namespace

CGuideButton::CGuideButton(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(kStepSize);
    setFocusPolicy(Qt::NoFocus);
}

void CGuideButton::setBtnInfo(int step, const QString& label, const QPixmap& background)
{
    m_step = step;
    m_label = label;
    m_background = background;
}

void CGuideButton::setStepNum(int step)
{
    m_step = step;
}

int CGuideButton::stepNum() const
{
    return m_step;
}

void CGuideButton::setBackground(const QPixmap& background)
{
    m_background = background;
}

void CGuideButton::paintEvent(QPaintEvent*)
{
    const StepColours colours = ColoursOf(isCheckable());
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawPixmap(QRect(QPoint(), kStepSize), m_background);

    QFont font;
    font.setPixelSize(kNumberPixels);
    painter.setFont(font);
    painter.setPen(colours.outline);
    painter.setBrush(colours.fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(kCircle);
    painter.drawText(kNumberOrigin, QString::number(m_step));

    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    painter.setPen(colours.label);
    painter.drawText(kLabelRect, Qt::AlignCenter | Qt::TextWordWrap, m_label);
}

CGuideBar::CGuideBar(const QList<tagGuideBtn>& steps, QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<CGuideBarForm>())
    , m_group(new QButtonGroup(this))
    , m_slide(new QPropertyAnimation(this, "pos", this))
{
    m_form->setupUi(this);
    setObjectName("CGuideBar");
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QPropertyAnimation::finished, this, &CGuideBar::onAnimFinished);
    m_form->btnHide->setFocusPolicy(Qt::NoFocus);
    connect(m_form->btnHide, &QPushButton::clicked, this, &CGuideBar::onHideBtnClicked);

    QList<tagGuideBtn> sorted = steps;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const tagGuideBtn& a, const tagGuideBtn& b) { return a.nStep < b.nStep; });
    if (sorted.size() > Ambrel::GuideGeometry::kWindowSize) {
        m_previous = MakeArrow(":/%1/BottomGuide/%2/BottomGuide/left.png");
        m_next = MakeArrow(":/%1/BottomGuide/%2/BottomGuide/right.png");
        connect(m_previous, &QPushButton::clicked, this, &CGuideBar::onBtnPreClicked);
        connect(m_next, &QPushButton::clicked, this, &CGuideBar::onBtnNextClicked);
    }

    auto* row = new QHBoxLayout(m_form->wgtBtnList);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_previous)
        row->addWidget(m_previous);
    const QPixmap background = UICommonMdl::Skin::PictureAt(Picture(":/%1/BottomGuide/%2/BottomGuide/step1_n.png"));
    for (const tagGuideBtn& step : qAsConst(sorted)) {
        auto* button = new CGuideButton(nullptr);
        button->hide();
        button->setBtnInfo(step.nStep, step.strName, background);
        row->addWidget(button);
        m_buttons.append(button);
        m_group->addButton(button, step.nStep);
    }
    if (m_next)
        row->addWidget(m_next);
    row->addStretch();
    connect(m_group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this, &CGuideBar::onBtnGroupClicked);

    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        ancestor->installEventFilter(this);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), kSkinModule);
}

CGuideBar::~CGuideBar() = default;

void CGuideBar::showBar(const QPoint& anchor, int step)
{
    m_currentStep = step;
    m_anchor = anchor;
    m_parentHeight = parentWidget() ? parentWidget()->height() : 0;
    refreshBtns();
    slideBar(true);
}

void CGuideBar::slideBar(bool in)
{
    if (in == m_shown || !parentWidget())
        return;
    const QPoint outside(parentWidget()->width(), m_anchor.y());
    const QPoint inside(parentWidget()->width() - width(), m_anchor.y());
    // A reversal turns the running slide round without restarting it.
    m_slide->setStartValue(in ? outside : inside);
    m_slide->setEndValue(in ? inside : outside);
    show();
    raise();
    if (m_slide->state() != QAbstractAnimation::Running)
        m_slide->start();
    m_shown = in;
}

QVector<int> CGuideBar::VisibleSteps() const
{
    QVector<int> steps;
    for (const CGuideButton* button : m_visible)
        steps.append(button->stepNum());
    return steps;
}

void CGuideBar::onBtnPreClicked()
{
    if (m_visible.isEmpty() || m_buttons.size() < 2)
        return;
    // The step before the first one shown; from the first of all, the walk ends at the last button.
    int first = m_buttons.last()->stepNum();
    for (int index = 1; index < m_buttons.size(); ++index) {
        if (m_buttons[index] == m_visible.first()) {
            first = m_buttons[index - 1]->stepNum();
            break;
        }
    }
    showBtnWindow(first);
}

void CGuideBar::onBtnNextClicked()
{
    if (m_visible.size() >= 2)
        showBtnWindow(m_visible[1]->stepNum());
}

void CGuideBar::onHideBtnClicked()
{
    slideBar(false);
    emit sgnHideClicked();
}

void CGuideBar::onBtnGroupClicked(QAbstractButton* button)
{
    const auto* step = qobject_cast<CGuideButton*>(button);
    if (!step)
        return;
    for (CGuideButton* each : qAsConst(m_buttons))
        each->setCheckable(each->stepNum() == step->stepNum());
    slideBar(false);
    emit sgnBtnClicked(step->stepNum());
}

void CGuideBar::onAnimFinished()
{
    if (!m_shown)
        hide();
}

bool CGuideBar::eventFilter(QObject* watched, QEvent* event)
{
    const QWidget* parent = parentWidget();
    if (m_shown && event->type() == QEvent::Resize && parent &&
        (watched == parent || watched == parent->parentWidget()))
        updateBarPos();
    return QWidget::eventFilter(watched, event);
}

void CGuideBar::refreshBtns()
{
    if (m_buttons.size() > Ambrel::GuideGeometry::kWindowSize)
        return showBtnWindow(m_currentStep);
    m_visible = m_buttons;
    for (CGuideButton* button : qAsConst(m_buttons)) {
        button->setCheckable(button->stepNum() == m_currentStep);
        button->show();
    }
}

void CGuideBar::showBtnWindow(int first)
{
    QVector<int> steps;
    for (const CGuideButton* button : qAsConst(m_buttons))
        steps.append(button->stepNum());
    const QVector<int> window = Ambrel::GuideGeometry::Window(steps, first);
    m_visible.clear();
    for (CGuideButton* button : qAsConst(m_buttons)) {
        button->hide();
        button->setCheckable(false);
        if (window.contains(button->stepNum())) {
            button->setCheckable(button->stepNum() == m_currentStep);
            button->show();
            m_visible.append(button);
        }
    }
    updateArrowBtns();
}

void CGuideBar::updateArrowBtns()
{
    if (!m_previous || !m_next)
        return;
    // Steps not numbered 1 to n can leave the window empty.
    m_previous->setVisible(!m_visible.isEmpty() && m_visible.first()->stepNum() >= 2);
    m_next->setVisible(!m_visible.isEmpty() && m_visible.last() != m_buttons.last());
}

void CGuideBar::updateBarPos()
{
    const QWidget* parent = parentWidget();
    const int y = Ambrel::GuideGeometry::ScaledY(m_anchor.y(), m_parentHeight, parent->height(), height());
    m_slide->stop();
    move(parent->width() - width(), y);
    m_anchor.setY(y);
    m_parentHeight = parent->height();
}

QPushButton* CGuideBar::MakeArrow(const char* picture)
{
    auto* arrow = new QPushButton(m_form->wgtBtnList);
    arrow->setFixedSize(kArrowSize);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->hide();
    arrow->setStyleSheet(kArrowSheet);
    const QPixmap icon = UICommonMdl::Skin::PictureAt(Picture(picture));
    arrow->setIcon(icon);
    arrow->setIconSize(icon.size());
    return arrow;
}
