#include "Widgets/QPagingControl.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskMessageBox.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QSkinCombox.h"

#include <QLabel>
#include <QRegExpValidator>

using namespace UICommonMdl;

/// The child widgets of QPagingControl. Their places are replaced at every resize.
struct QPagingControlForm
{
    Q_DECLARE_TR_FUNCTIONS(QPagingControl)

public:
    void setupUi(QWidget* control)
    {
        control->resize(772, 60);
        lblPerPage = Label(control, "lblPerPage", {10, 20, 81, 21}, Qt::AlignRight | Qt::AlignVCenter);
        cmbPerPage = new QSkinCombox(control);
        cmbPerPage->setObjectName("cmbPerPage");
        cmbPerPage->setGeometry(90, 20, 74, 22);
        for (int index = 0; index < QPagingControl::kStripLength; ++index) {
            auto* button = Button(control, QString("btnPage_%1").arg(index + 1), {200 + 30 * index, 20, 34, 24});
            button->setFixedSize(34, 24);
            btnPage[size_t(index)] = button;
        }
        btnPrev = Button(control, "btnPrev", {170, 20, 24, 24});
        btnNext = Button(control, "btnNext", {500, 20, 24, 24});
        lblCurPage = Label(control, "lblCurPage", {530, 20, 31, 21}, Qt::AlignLeft | Qt::AlignVCenter);
        lblGoto = Label(control, "lblGoto", {560, 20, 46, 21}, Qt::AlignRight | Qt::AlignVCenter);
        edtGoto = new VeskGUI::VeskLineEdit(control);
        edtGoto->setObjectName("edtGoto");
        edtGoto->setGeometry(610, 20, 35, 20);
        lblPage = Label(control, "lblPage", {650, 20, 54, 21}, Qt::AlignLeft | Qt::AlignVCenter);
        btnGoto = Button(control, "btnGoto", {680, 20, 75, 23});
        lblPerPage->setText(tr("Num Per Page"));
        for (int index = 0; index < QPagingControl::kStripLength; ++index)
            btnPage[size_t(index)]->setText(QString::number(index + 1));
        lblCurPage->setText("1/10");
        lblGoto->setText(tr("Goto"));
        lblPage->setText(tr("Page"));
        btnGoto->setText(tr("GO"));
    }

    QLabel* lblPerPage;
    QSkinCombox* cmbPerPage;
    std::array<PixmapButtonEx*, QPagingControl::kStripLength> btnPage;
    PixmapButtonEx* btnPrev;
    PixmapButtonEx* btnNext;
    QLabel* lblCurPage;
    QLabel* lblGoto;
    VeskGUI::VeskLineEdit* edtGoto;
    QLabel* lblPage;
    PixmapButtonEx* btnGoto;

private:
    static QLabel* Label(QWidget* parent, const char* name, const QRect& geometry, Qt::Alignment alignment)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setAlignment(alignment);
        return label;
    }

    static PixmapButtonEx* Button(QWidget* parent, const QString& name, const QRect& geometry)
    {
        auto* button = new PixmapButtonEx(parent);
        button->setObjectName(name);
        button->setGeometry(geometry);
        return button;
    }
};

namespace {

constexpr int kDefaultSizes[] = {20, 50, 100};
constexpr int kOkButton = 16384;

// The picture atlas of the arrows and the page buttons.
constexpr char kAtlas[] = "addtask.png";
constexpr QSize kArrowPicture(9, 12);
constexpr int kPreviousRow = 0;
constexpr int kNextRow = 12;
constexpr QSize kPagePicture(24, 24);
constexpr int kFirstPagePicture = 114;

// The places from the right edge.
constexpr QSize kGotoButton(70, 24);
constexpr int kRowTop = 10;
constexpr int kTextTop = 12;
constexpr int kTextHeight = 20;
constexpr int kPageStep = 44;
constexpr int kArrowStep = 19;
constexpr int kArrowTop = 16;

void LoadArrow(PixmapButtonEx& button, const QPixmap& atlas, int row)
{
    const auto piece = [&](int index) {
        return atlas.copy(QRect({index * kArrowPicture.width(), row}, kArrowPicture));
    };
    button.load(piece(0), piece(1), piece(2), piece(3), QPixmap());
}

void LoadPage(PixmapButtonEx& button, const QPixmap& atlas)
{
    const auto piece = [&](int index) {
        return atlas.copy(QRect({kFirstPagePicture + index * kPagePicture.width(), 0}, kPagePicture));
    };
    button.load(piece(0), piece(1), piece(2), piece(3), piece(4));
}

} // namespace

QPagingControl::QPagingControl(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<QPagingControlForm>())
{
    m_form->setupUi(this);
    setWindowFlags(Qt::SubWindow);

    for (int size : kDefaultSizes)
        m_form->cmbPerPage->addItem(QString::number(size), size);
    // The skins' field is light in the light skin, where white text would vanish.
    m_form->cmbPerPage->SetTextColor(Skin::IsLight() ? Skin::Color("text") : QColor(255, 255, 255, 255));
    m_pageButtons = m_form->btnPage;
    WriteButtonTexts();

    connect(m_form->cmbPerPage, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QPagingControl::OnPerPageChanged);
    connect(m_form->btnPrev, &QPushButton::clicked, this, &QPagingControl::OnPrev);
    connect(m_form->btnNext, &QPushButton::clicked, this, &QPagingControl::OnNext);
    connect(m_form->btnGoto, &QPushButton::clicked, this, &QPagingControl::OnGoto);
    connect(m_form->edtGoto, &QLineEdit::returnPressed, this, &QPagingControl::OnGoto);
    for (PixmapButtonEx* button : m_pageButtons)
        connect(button, &QPushButton::clicked, this, &QPagingControl::OnPage);

    const QString folder = CommonFun::GetSkinPath(Skin::kLibraryModule, QString());
    m_form->cmbPerPage->SetCmbTextImg(Skin::PictureAt(folder + "cmb_text.png"));
    m_form->cmbPerPage->SetCmbBtnImgFromOnePix(Skin::PictureAt(folder + "cmb_dropdown.png"));
    const QPixmap atlas = Skin::PictureAt(folder + kAtlas);
    LoadArrow(*m_form->btnPrev, atlas, kPreviousRow);
    LoadArrow(*m_form->btnNext, atlas, kNextRow);
    for (PixmapButtonEx* button : m_pageButtons)
        LoadPage(*button, atlas);
    m_form->btnGoto->load(folder + "button.png", 5);

    m_form->edtGoto->setValidator(new QRegExpValidator(QRegExp("^[0-9]*$"), m_form->edtGoto));
}

QPagingControl::~QPagingControl()
{
    // The children outlive this part of the object, and a combo box may still report a change while it goes.
    for (QObject* child : children())
        child->disconnect(this);
}

void QPagingControl::SetTotalPage(int pages)
{
    m_total = pages;
    m_current = 1;
    m_firstShown = 1;
    m_lastShown = qMin(pages, kStripLength);
    RefreshArrows();
    Highlight();
    WriteButtonTexts();
    WriteLabel();
    LayOut();
}

void QPagingControl::SetCurPage(int page)
{
    if (page < 1 || page > m_total)
        return;
    while (page - m_firstShown >= kStripLength)
        OnNext();
    if (page < m_firstShown) {
        m_firstShown = page;
        m_lastShown = page + kStripLength - 1;
        RefreshArrows();
        WriteButtonTexts();
    }
    m_current = page;
    Highlight();
    WriteLabel();
}

void QPagingControl::SetNumPerPage(QList<int> values)
{
    m_form->cmbPerPage->clear();
    for (int value : qAsConst(values))
        m_form->cmbPerPage->addItem(QString::number(value), value);
}

int QPagingControl::GetNumPerPage() const
{
    return m_form->cmbPerPage->currentData(Qt::UserRole).toInt();
}

int QPagingControl::GetCurPage() const
{
    return m_current;
}

void QPagingControl::SetGoToEmpty()
{
    m_form->edtGoto->clear();
}

void QPagingControl::OnPerPageChanged(int nIndex)
{
    emit sgnOnPerPage(m_form->cmbPerPage->itemData(nIndex, Qt::UserRole).toInt());
}

void QPagingControl::OnPrev()
{
    if (m_firstShown == 1)
        return;
    --m_firstShown;
    --m_lastShown;
    RefreshArrows();
    m_current = qMax(m_current - 1, 1);
    Highlight();
    WriteLabel();
    WriteButtonTexts();
    emit sgnOnPage(m_current);
}

void QPagingControl::OnNext()
{
    if (m_lastShown >= m_total)
        return;
    ++m_firstShown;
    ++m_lastShown;
    RefreshArrows();
    m_current = qMin(m_current + 1, m_total);
    Highlight();
    WriteLabel();
    WriteButtonTexts();
    emit sgnOnPage(m_current);
}

void QPagingControl::OnPage()
{
    const auto found = std::find(m_pageButtons.cbegin(), m_pageButtons.cend(), sender());
    if (found == m_pageButtons.cend())
        return;
    m_current = m_firstShown + int(found - m_pageButtons.cbegin());
    Highlight();
    WriteLabel();
    emit sgnOnPage(m_current);
}

void QPagingControl::OnGoto()
{
    const QString text = m_form->edtGoto->text().trimmed();
    if (text.isEmpty())
        return Prompt(tr("Please input the page number!"));
    const int page = text.toInt();
    if (page < 1 || page > m_total)
        return Prompt(tr("The number is beyond the range!"));
    m_current = page;
    if (page < m_firstShown) {
        m_firstShown = page;
        m_lastShown = page + kStripLength - 1;
    } else if (page > m_lastShown) {
        m_lastShown = page;
        m_firstShown = page - (kStripLength - 1);
    }
    RefreshArrows();
    Highlight();
    WriteButtonTexts();
    WriteLabel();
    emit sgnOnPage(m_current);
}

void QPagingControl::resizeEvent(QResizeEvent*)
{
    QLabel* perPage = m_form->lblPerPage;
    perPage->setGeometry(0, kTextTop, perPage->fontMetrics().horizontalAdvance(perPage->text()) + 1, kTextHeight);
    m_form->cmbPerPage->setGeometry(perPage->geometry().right() + 1 + 11, kTextTop, 60, kTextHeight);
    LayOut();
}

void QPagingControl::RefreshArrows()
{
    m_form->btnPrev->setEnabled(m_firstShown >= 2);
    m_form->btnNext->setEnabled(m_lastShown < m_total);
    if (!m_form->btnPrev->isEnabled() || !m_form->btnNext->isEnabled())
        m_form->edtGoto->clearFocus();
}

void QPagingControl::Highlight()
{
    for (PixmapButtonEx* button : m_pageButtons)
        button->SetHighLight(false);
    if (m_current >= m_firstShown && m_current <= m_lastShown && m_current - m_firstShown < kStripLength)
        m_pageButtons[size_t(m_current - m_firstShown)]->SetHighLight(true);
}

void QPagingControl::WriteButtonTexts()
{
    for (int index = 0; index < kStripLength; ++index)
        m_pageButtons[size_t(index)]->setText(QString::number(m_firstShown + index));
}

void QPagingControl::WriteLabel()
{
    m_form->lblCurPage->setText(QString("%1/%2").arg(m_current).arg(m_total));
}

void QPagingControl::LayOut()
{
    QPagingControlForm& form = *m_form;
    for (QWidget* widget : std::initializer_list<QWidget*>{form.btnPrev, form.btnNext, form.lblCurPage, form.lblGoto,
                                                           form.edtGoto, form.lblPage, form.btnGoto})
        widget->hide();
    for (PixmapButtonEx* button : m_pageButtons)
        button->hide();

    const int width = this->width();
    form.btnGoto->setGeometry({{width - kGotoButton.width(), kRowTop}, kGotoButton});
    form.lblPage->setGeometry(form.btnGoto->x() - 50, kTextTop, 45, kTextHeight);
    form.edtGoto->setGeometry(form.lblPage->x() - 45, kTextTop, 40, kTextHeight);
    form.lblGoto->setGeometry(form.edtGoto->x() - 80, kTextTop, 78, kTextHeight);
    form.lblCurPage->setGeometry(form.lblGoto->x() - 68, kTextTop, 68, kTextHeight);
    form.btnNext->setGeometry({{form.lblCurPage->x() - kArrowStep, kArrowTop}, kArrowPicture});

    const int shown = qMin(m_total, kStripLength);
    int left = form.btnNext->x();
    if (shown >= 2) {
        for (int index = shown - 1; index >= 0; --index) {
            left -= kPageStep;
            m_pageButtons[size_t(index)]->setGeometry(left, kRowTop, 34, 24);
            m_pageButtons[size_t(index)]->show();
        }
    }
    form.btnPrev->setGeometry({{m_pageButtons[0]->x() - kArrowStep, kArrowTop}, kArrowPicture});

    if (m_total > 1) {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{form.lblCurPage, form.lblGoto, form.edtGoto, form.lblPage, form.btnGoto})
            widget->show();
    }
    if (m_total > kStripLength) {
        form.btnPrev->show();
        form.btnNext->show();
    }
}

void QPagingControl::Prompt(const QString& text)
{
    VeskGUI::VeskMessageBox::ShowInformation(this, tr("Prompt"), text,
                                             VeskGUI::VeskMessageBox::StandardButtons(kOkButton));
}
