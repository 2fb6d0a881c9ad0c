/*
 * Keeps an All box and a list of choices in step for drop-downs that tick several entries. A
 * subclass calls NewContent, builds its boxes there, links their state changes to Tick and finally
 * calls SetChoices. From then on Tick carries a change of All to the choices, or brings All in
 * line with them, and emits SignalTicksChanged once per call. The getters read the boxes
 * themselves, so no second copy of the state has to be kept up to date.
 */
#include "Widgets/private/TickPopup.h"

#include "UICommonMdl/CommonFun.h"
#include "VeskGUI/VeskSkin.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace Ambrel {
namespace {

void SetSilently(QCheckBox* box, bool checked)
{
    // Without the blocker, the changes Tick makes would come back to it through the boxes' own
    // signals.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

bool WouldOpen(const QComboBox& box, const QPoint& globalPosition)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_ComboBoxArrow;
    const QStyle::SubControl hit =
        box.style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, box.mapFromGlobal(globalPosition), &box);
    // An editable box opens from its arrow alone, as a press on its text places the cursor; any
    // other opens from all its parts.
    return box.isEditable() ? hit == QStyle::SC_ComboBoxArrow : hit != QStyle::SC_None;
}

} // namespace

QBoxLayout* Spaced(QBoxLayout* layout, int spacing, const QMargins& margins)
{
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

void ApplyStyle(QWidget* widget)
{
    // The file name comes from the object name, which must therefore be set before the call.
    const QString folder = QString(":/%1/Ambrel/%2/Ambrel").arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
    QString sheet;
    if (UICommonMdl::CommonFun::loadStyleSheet(QString("%1/%2").arg(folder, widget->objectName() + ".qss"), sheet))
        widget->setStyleSheet(sheet);
}

TickPopup::TickPopup(const QString& name, QWidget* parent)
    : VeskComboBoxPopupContainer(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* top = new QWidget(this);
    top->setObjectName("wgtTop");
    Spaced(new QVBoxLayout(this), 0)->addWidget(top);

    m_scrollArea = new QScrollArea(top);
    m_scrollArea->setObjectName("scrollArea");
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_topLayout = Spaced(new QVBoxLayout(top), 0);
    m_topLayout->addWidget(m_scrollArea);

    ApplyStyle(this);
}

void TickPopup::AttachTo(VeskGUI::VeskCustomComboBox* box, const QString& name)
{
    setObjectName(name);
    setFixedHeight(kFullHeight);
    box->SetPopupContainer(this);
}

void TickPopup::WriteClosedText(QComboBox& box) const
{
    QStringList names;
    GetCheckedNames(names);
    box.clear();
    box.addItem(names.join(','), QVariant());
}

void TickPopup::GetCheckedNames(QStringList& names) const
{
    // A ticked All box stands for the whole list, so the closed box reads "All" and not every
    // name.
    if (m_all && m_all->isChecked())
        return names.append(AllText());
    for (const Choice& choice : m_choices) {
        if (choice.box->isChecked())
            names.append(choice.name);
    }
}

void TickPopup::GetCheckedIds(QVector<int>& ids) const
{
    for (const Choice& choice : m_choices) {
        if (choice.box->isChecked())
            ids.append(choice.id);
    }
}

void TickPopup::SelectAll(bool checked)
{
    if (!m_all)
        return;
    // With only some boxes ticked the All box is already clear, so unticking it would leave them as they are.
    QVector<int> ticked;
    GetCheckedIds(ticked);
    // With one of three boxes ticked, All is clear and setChecked(false) would emit nothing, so
    // Tick is called as if All had just been unticked.
    if (!checked && !m_all->isChecked() && !ticked.isEmpty())
        Tick(m_all, Qt::Unchecked);
    else
        m_all->setChecked(checked);
}

void TickPopup::SetCheckedState(const QVector<int>& ids, bool checked)
{
    for (int id : ids) {
        for (int index = 0; index < m_choices.size(); ++index) { // a listener may replace the list
            if (m_choices[index].id == id)
                m_choices[index].box->setChecked(checked);
        }
    }
}

QString TickPopup::AllText()
{
    return QObject::tr("All");
}

QBoxLayout* TickPopup::TopLayout() const
{
    return m_topLayout;
}

QWidget* TickPopup::NewContent(const QString& name)
{
    // Setting the new widget deletes the old content and its boxes, so the pointers to them go
    // first. Until SetChoices runs, SelectAll does nothing.
    m_all = nullptr;
    m_choices.clear();
    auto* content = new QWidget;
    content->setObjectName(name);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_scrollArea->setWidget(content);
    return content;
}

void TickPopup::SetChoices(QCheckBox* all, const QVector<Choice>& choices)
{
    m_all = all;
    m_choices = choices;
    // Comes last because the state change leads to Tick, which needs both members to tick the
    // choices.
    all->setChecked(true);
}

void TickPopup::mousePressEvent(QMouseEvent* event)
{
    // The press on the box that closes the drop-down must not open it again.
    if (const auto* box = qobject_cast<QComboBox*>(parentWidget()); box && WouldOpen(*box, event->globalPos()))
        setAttribute(Qt::WA_NoMouseReplay);
    // QWidget closes a popup on a press outside it, so the attribute has to be set before this
    // call.
    QWidget::mousePressEvent(event);
}

// With A, B and C ticked, unticking B clears All silently and leaves A and C alone; ticking B
// again finds all three ticked and sets All. While m_all is null, a change touches no other box
// but is still announced.
void TickPopup::Tick(QCheckBox* sender, int state)
{
    if (!sender)
        return;
    if (sender == m_all) {
        for (const Choice& choice : qAsConst(m_choices))
            SetSilently(choice.box, state == Qt::Checked);
    } else if (m_all) {
        if (state == Qt::Unchecked && m_all->isChecked())
            SetSilently(m_all, false);
        else if (state == Qt::Checked && std::all_of(m_choices.cbegin(), m_choices.cend(),
                                                     [](const Choice& choice) { return choice.box->isChecked(); }))
            SetSilently(m_all, true);
    }
    emit SignalTicksChanged();
}

} // namespace Ambrel
