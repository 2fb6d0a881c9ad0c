#include "Widgets/QPageComponent.h"

#include "UICommonMdl/CommonFun.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/private/QPageComponentForm.h"

#include <QLabel>
#include <QRegExpValidator>
#include <QToolTip>

#include <algorithm>

namespace {

const QList<int> kDefaultSizes = {20, 50, 100};
constexpr int kDefaultSizeIndex = 2;

} // namespace

QPageComponent::QPageComponent(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<QPageComponentForm>())
{
    m_form->setupUi(this);
    Init();
}

QPageComponent::~QPageComponent()
{
    // The children outlive the form, and a combo box may still report a change while it goes.
    for (QObject* child : m_form->wndBg->children())
        child->disconnect(this);
}

void QPageComponent::Init()
{
    setObjectName("QPageComponent");
    const QString folder =
        QString(":/%1/PageComponent/%2/PageComponent").arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
    QString sheet;
    if (UICommonMdl::CommonFun::loadStyleSheet(QString("%1/%2").arg(folder, objectName() + ".qss"), sheet))
        setStyleSheet(sheet);

    // Before the connections, so that building the bar emits nothing.
    SetNumPerPage(kDefaultSizes, false);
    m_form->comboBox->setCurrentIndex(kDefaultSizeIndex);

    connect(m_form->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &QPageComponent::OnPerPageChanged);
    connect(m_form->btnPre, &QPushButton::clicked, this, &QPageComponent::OnPrev);
    connect(m_form->btnNext, &QPushButton::clicked, this, &QPageComponent::OnNext);
    connect(m_form->btnFirst, &QPushButton::clicked, this, &QPageComponent::OnPageFirst);
    connect(m_form->btnLast, &QPushButton::clicked, this, &QPageComponent::OnPageEnd);
    connect(m_form->edtPageNum, &QLineEdit::returnPressed, this, &QPageComponent::OnGoto);
    connect(m_form->btnGoto, &QPushButton::clicked, this, &QPageComponent::OnGoto);

    m_form->btnFirst->setToolTip(tr("First Page"));
    m_form->btnPre->setToolTip(tr("Previous Page"));
    m_form->btnNext->setToolTip(tr("Next Page"));
    m_form->btnLast->setToolTip(tr("End Page"));
    UpdateBtns();
    m_form->edtPageNum->setValidator(new QRegExpValidator(QRegExp("^[0-9]*$"), m_form->edtPageNum));
}

void QPageComponent::SetCount(int count)
{
    if (m_pages.SetCount(count, GetNumPerPage()))
        emit SignalOnPage(m_pages.Current());
    UpdateBtns();
}

void QPageComponent::SetTotalPage(int pages)
{
    if (m_pages.HasCount())
        return;
    m_pages.SetTotal(pages);
    UpdateBtns();
}

void QPageComponent::SetCurPage(int page)
{
    if (!m_pages.Contains(page))
        return;
    m_pages.MoveTo(page);
    UpdateBtns();
}

void QPageComponent::SetNumPerPage(QList<int> values, bool hide)
{
    m_form->label->setHidden(hide);
    m_form->comboBox->setHidden(hide);
    values.erase(std::remove_if(values.begin(), values.end(), [](int value) { return value < 1; }), values.end());
    if (values.isEmpty())
        return;
    m_form->comboBox->clear();
    for (int value : qAsConst(values))
        m_form->comboBox->addItem(QString::number(value), value);
    m_form->comboBox->setCurrentIndex(0);
}

void QPageComponent::SetGoToEmpty()
{
    m_form->edtPageNum->clear();
}

int QPageComponent::GetCurPage() const
{
    return m_pages.Current();
}

int QPageComponent::GetNumPerPage() const
{
    return m_form->comboBox->currentData(Qt::UserRole).toInt();
}

void QPageComponent::OnPerPageChanged(int)
{
    emit SignalOnPerPage(GetNumPerPage());
}

void QPageComponent::OnPrev()
{
    Moved(m_pages.Previous());
}

void QPageComponent::OnNext()
{
    Moved(m_pages.Next());
}

void QPageComponent::OnPageFirst()
{
    Moved(m_pages.First());
}

void QPageComponent::OnPageEnd()
{
    Moved(m_pages.Last());
}

void QPageComponent::OnGoto()
{
    const QString text = m_form->edtPageNum->text().trimmed();
    if (text.isEmpty())
        return ShowMessage(tr("Please input the page number!"));
    const int page = text.toInt();
    if (!m_pages.Contains(page))
        return ShowMessage(tr("The number is beyond the range!"));
    Moved(m_pages.MoveTo(page));
}

void QPageComponent::UpdateBtns()
{
    const int current = m_pages.Current();
    const int total = m_pages.Total();
    m_form->btnFirst->setEnabled(current >= 2);
    m_form->btnPre->setEnabled(current >= 2);
    m_form->btnLast->setEnabled(current < total);
    m_form->btnNext->setEnabled(current < total);
    m_form->btnGoto->setEnabled(total >= 2);
    m_form->edtPageNum->setEnabled(total >= 2);
    if (!m_form->edtPageNum->isEnabled())
        m_form->edtPageNum->clear();
    m_form->lblCurAndTotal->setText(QString("%1/%2").arg(current).arg(total));
    m_form->lblCount->setVisible(m_pages.HasCount());
    if (m_pages.HasCount())
        m_form->lblCount->setText(
            tr("A total of %1 records.").arg(QString("<font color = #1259C3>%1</font>").arg(m_pages.Count())));
}

void QPageComponent::ShowMessage(QString message)
{
    QToolTip::showText(m_form->edtPageNum->mapToGlobal(QPoint()), message, m_form->edtPageNum);
}

void QPageComponent::Moved(bool moved)
{
    if (!moved)
        return;
    UpdateBtns();
    emit SignalOnPage(m_pages.Current());
}
