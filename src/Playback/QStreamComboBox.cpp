#include "Playback/QStreamComboBox.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

constexpr int kRowHeight = 24;
constexpr int kIconSize = 16;
constexpr int kValueRole = Qt::UserRole;

struct PopupRow
{
    const char* text;
    const char* icon; ///< a picture of the MonitorUI skin, or none
    int value;
};

constexpr PopupRow kRows[] = {
    {QT_TRANSLATE_NOOP("QStreamComboBox", "All Records"), nullptr, QStreamComboBox::kAll},
    {QT_TRANSLATE_NOOP("QStreamComboBox", "Normal"), "Normal.png", QStreamComboBox::kNormal},
    {QT_TRANSLATE_NOOP("QStreamComboBox", "Event"), "MotionDetect.png", QStreamComboBox::kEvent},
};

bool Holds(int mask, int value)
{
    return (mask & value) == value;
}

} // namespace

QColorLabel::QColorLabel(const QString& text, QWidget* parent, bool withIcon, const QPixmap& icon)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_pCheckBox = new VeskGUI::VeskCheckBox(this);
    m_pCheckBox->setFocusPolicy(Qt::NoFocus);
    m_pCheckBox->setFixedSize(18, 16);
    connect(m_pCheckBox, &QCheckBox::clicked, this, &QColorLabel::clicked);
    layout->addWidget(m_pCheckBox);

    if (withIcon) {
        m_pIconLabel = new QLabel(this);
        m_pIconLabel->setFixedSize(kIconSize, kIconSize);
        m_pIconLabel->setPixmap(icon.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        layout->addWidget(m_pIconLabel);
    }

    m_pTextLabel = new QLabel(text, this);
    m_pTextLabel->setFixedHeight(kRowHeight);
    layout->addWidget(m_pTextLabel);
}

QColorLabel::~QColorLabel()
{
    delete m_pCheckBox;
    m_pCheckBox = nullptr;
    delete m_pIconLabel;
    m_pIconLabel = nullptr;
    delete m_pTextLabel;
    m_pTextLabel = nullptr;
}

void QColorLabel::SetChecked(bool checked)
{
    m_pCheckBox->setChecked(checked);
}

bool QColorLabel::IsChecked() const
{
    return m_pCheckBox->isChecked();
}

void QColorLabel::mousePressEvent(QMouseEvent* event)
{
    m_pCheckBox->toggle();
    emit clicked(m_pCheckBox->isChecked());
    QWidget::mousePressEvent(event);
}

QStreamComboBox::QStreamComboBox(QWidget* parent)
    : VeskGUI::VeskComboBox(parent)
    , m_pList(new QListWidget(this))
{
    m_pList->setItemDelegate(new QStreamNoFocusItemDelegateEx(m_pList));
    setModel(m_pList->model());
    setView(m_pList);
    addItem(tr("All Records"));
}

QStreamComboBox::~QStreamComboBox() = default;

void QStreamComboBox::ResetRecordType(bool all)
{
    m_nRecordType = all ? kAll : kCard;
    OnFinishOper();
}

void QStreamComboBox::showPopup()
{
    OnBeginOper();
    QComboBox::showPopup();
}

void QStreamComboBox::hidePopup()
{
    OnFinishOper();
    QComboBox::hidePopup();
}

QColorLabel* QStreamComboBox::RowLabel(int row) const
{
    return qobject_cast<QColorLabel*>(m_pList->itemWidget(m_pList->item(row)));
}

void QStreamComboBox::OnBeginOper()
{
    clear();
    const QString skinFolder = UICommonMdl::CommonFun::GetSkinPath("MonitorUI", "");
    for (const PopupRow& row : kRows) {
        auto* item = new QListWidgetItem(m_pList);
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(QSize(width(), kRowHeight));
        item->setData(kValueRole, row.value);
        const QPixmap icon = row.icon ? UICommonMdl::Skin::PictureAt(skinFolder + row.icon) : QPixmap();
        auto* label = new QColorLabel(tr(row.text), this, row.icon != nullptr, icon);
        label->SetChecked(row.value == kAll ? m_nRecordType == kAll : Holds(m_nRecordType, row.value));
        connect(label, &QColorLabel::clicked, this, &QStreamComboBox::OnChecked);
        m_pList->setItemWidget(item, label);
    }
}

void QStreamComboBox::OnChecked(bool bChecked)
{
    int value = 0;
    for (int row = 0; row < m_pList->count(); ++row) {
        if (RowLabel(row) == sender())
            value = m_pList->item(row)->data(kValueRole).toInt();
    }
    m_nRecordType = bChecked ? m_nRecordType | value : m_nRecordType & ~value;

    const int rows = m_pList->count();
    if (m_nRecordType != kAll && m_nRecordType != 0) {
        if (QColorLabel* all = RowLabel(0))
            all->SetChecked(false);
        const QColorLabel* last = RowLabel(rows - 1);
        emit sgnCheckClicked(last && last->IsChecked());
        return;
    }
    for (int row = 0; row < rows; ++row) {
        if (QColorLabel* label = RowLabel(row)) {
            label->SetChecked(m_nRecordType == kAll);
            label->setEnabled(true);
        }
    }
    emit sgnCheckClicked(m_nRecordType != 0);
}

void QStreamComboBox::OnFinishOper()
{
    QString summary;
    if (m_nRecordType == 0) {
        summary = tr("None");
    } else if (m_nRecordType == kAll) {
        summary = tr("All Records");
    } else {
        QStringList parts;
        if (Holds(m_nRecordType, kNormal))
            parts << tr("Normal");
        if (Holds(m_nRecordType, kEvent))
            parts << tr("Event");
        // Spelled as the record filters of existing hosts have it.
        if (Holds(m_nRecordType, kCard))
            parts << tr("Card  Record");
        summary = parts.join(';');
    }
    clear();
    addItem(summary);
}
