#include "Widgets/CBottomGuide.h"

#include "UICommonMdl/CommonFun.h"
#include "Widgets/private/CGuideBar.h"
#include "Widgets/private/GuideGeometry.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

/// The children of CBottomGuide, under the object names that the skin's sheet styles.
struct CBottomGuideForm
{
    Q_DECLARE_TR_FUNCTIONS(CBottomGuide)

public:
    void setupUi(QWidget* tab)
    {
        tab->setObjectName("CBottomGuide");
        tab->resize(110, 70);
        gridLayout = new QGridLayout(tab);
        gridLayout->setObjectName("gridLayout");
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        wgtGuideBtn = new QWidget(tab);
        wgtGuideBtn->setObjectName("wgtGuideBtn");
        wgtGuideBtn->setFixedSize(110, 70);
        gridLayout->addWidget(wgtGuideBtn, 0, 0);

        gridLayout_2 = new QGridLayout(wgtGuideBtn);
        gridLayout_2->setObjectName("gridLayout_2");
        gridLayout_2->setSpacing(0);
        gridLayout_2->setContentsMargins(10, 0, 0, 0);
        btnClose = new QPushButton(wgtGuideBtn);
        btnClose->setObjectName("btnClose");
        btnClose->setFixedSize(20, 20);
        btnClose->setFocusPolicy(Qt::NoFocus);
        gridLayout_2->addWidget(btnClose, 0, 0);
        gridLayout_2->addItem(new QSpacerItem(17, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
        label = new QLabel(wgtGuideBtn);
        label->setObjectName("label");
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHorizontalStretch(60);
        policy.setVerticalStretch(60);
        label->setSizePolicy(policy);
        label->setFixedWidth(60);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        gridLayout_2->addWidget(label, 0, 2, 2, 1);
        gridLayout_2->addItem(new QSpacerItem(20, 34, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 1, 2);

        tab->setWindowTitle(tr("Form"));
        label->setText(tr("Quick Wizard"));
    }

    QGridLayout* gridLayout;
    QWidget* wgtGuideBtn;
    QGridLayout* gridLayout_2;
    QPushButton* btnClose;
    QLabel* label;
};

namespace {

constexpr char kSkinModule[] = "BottomGuide";

void WatchAncestors(QWidget* widget, QObject* watcher)
{
    for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        ancestor->installEventFilter(watcher);
}

/// Whether the event resizes the widget's parent or that one's parent.
bool ResizesParent(const QWidget& widget, const QObject* watched, const QEvent* event)
{
    const QWidget* parent = widget.parentWidget();
    return event->type() == QEvent::Resize && parent && (watched == parent || watched == parent->parentWidget());
}

} // namespace

CBottomGuide::CBottomGuide(const QList<tagGuideBtn>& steps, QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<CBottomGuideForm>())
    , m_steps(steps)
{
    m_form->setupUi(this);
    setWindowFlags(Qt::WindowStaysOnTopHint);
    initWgt();
    WatchAncestors(this, this);
    setObjectName("CBottomGuide");
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), kSkinModule);
}

CBottomGuide::~CBottomGuide()
{
    delete m_bar; // a no-op when the parent already destroyed it
}

void CBottomGuide::setCurStep(int step)
{
    m_currentStep = step;
    if (m_bar)
        m_bar->slideBar(false);
}

void CBottomGuide::setGuideBar() {}

void CBottomGuide::showAnimation(bool) {}

void CBottomGuide::onCloseBtnClicked()
{
    close();
}

void CBottomGuide::onGuideWgtClicked()
{
    if (!m_bar) {
        m_bar = new CGuideBar(m_steps, parentWidget());
        connect(m_bar, &CGuideBar::sgnHideClicked, this, &CBottomGuide::onGuideBarHideClicked);
        connect(m_bar, &CGuideBar::sgnBtnClicked, this, &CBottomGuide::sgnStepBtnClicked);
    }
    m_bar->showBar(m_startPosition, m_currentStep);
    close();
}

void CBottomGuide::onGuideBarHideClicked()
{
    show();
}

void CBottomGuide::initWgt()
{
    m_form->btnClose->setFocusPolicy(Qt::NoFocus);
    if (const QWidget* parent = parentWidget())
        move(parent->width() - width(), parent->height() - height());
    m_startPosition = pos();
    m_parentHeight = parentWidget() ? parentWidget()->height() : 0;
    connect(m_form->btnClose, &QPushButton::clicked, this, &CBottomGuide::onCloseBtnClicked);
    connect(this, &CBottomGuide::sgnClickedGuideWgt, this, &CBottomGuide::onGuideWgtClicked);
}

void CBottomGuide::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPosition = event->pos();
    m_pressed = true;
}

void CBottomGuide::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (pos() == m_startPosition)
        emit sgnClickedGuideWgt();
    else
        m_startPosition = pos();
}

void CBottomGuide::mouseMoveEvent(QMouseEvent* event)
{
    const QWidget* parent = parentWidget();
    if (!(event->buttons() & Qt::LeftButton) || !m_pressed || !parent)
        return;
    move(m_startPosition.x(), mapToParent(event->pos() - m_pressPosition).y());
    if (geometry().topRight().y() < 1)
        move(m_startPosition.x(), 0);
    if (geometry().bottomRight().y() >= parent->height())
        move(m_startPosition.x(), parent->height() - height());
}

bool CBottomGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (ResizesParent(*this, watched, event))
        updateWgtPos();
    return QWidget::eventFilter(watched, event);
}

void CBottomGuide::updateWgtPos()
{
    const QWidget* parent = parentWidget();
    const int y = Ambrel::GuideGeometry::ScaledY(m_startPosition.y(), m_parentHeight, parent->height(), height());
    move(parent->width() - width(), y);
    m_startPosition = pos();
    m_parentHeight = parent->height();
}
