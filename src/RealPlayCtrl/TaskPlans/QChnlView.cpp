/*
 * Shows the channel table and turns clicks on its row buttons into signals that carry a row
 * number; whoever receives them changes the rows. The model's count signal leads to a cell of
 * buttons for each row that lacks one, and a click is traced back to its row by comparing cell
 * widgets. Editing runs through the delegate, which splits the model's edit value into choices and
 * current choice for a combo box, and gives the dwell time a spin box that reports values out of
 * range.
 */
#include "RealPlayCtrl/TaskPlans/QChnlView.h"

#include "Common/ModuleManager.h"
#include "RealPlayCtrl/TaskPlans/QChnlModel.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/QTableOperateWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kButtonSize = 18;
constexpr int kTextNotification = 1;
// Each name serves as object name, as picture file name and as the text OnBtnClicked compares, so
// a rename must reach all three. The array order is the order in which the buttons are added.
const char* const kRowButtons[] = {"btnPlay", "btnUp", "btnDown", "btnDel"};

bool IsChoiceColumn(int column)
{
    return column == QChnlModel::PresetColumn || column == QChnlModel::StreamColumn;
}

} // namespace

QChnlView::QChnlView(QWidget* parent)
    : VeskGUI::VeskTableView(parent)
{
    setItemDelegate(new QChnlViewDelegate(this));
}

void QChnlView::setModel(QAbstractItemModel* model)
{
    // A replaced model may live on, and its counts must no longer reach this view.
    if (auto* previous = qobject_cast<QChnlModel*>(this->model()))
        disconnect(previous, &QChnlModel::SignalRowCountChanged, this, &QChnlView::OnModelRowCountChanged);
    VeskGUI::VeskTableView::setModel(model);
    if (auto* channels = qobject_cast<QChnlModel*>(model))
        connect(channels, &QChnlModel::SignalRowCountChanged, this, &QChnlView::OnModelRowCountChanged);
    // Rows already in the model were announced before the connection was made, so their buttons
    // are built here.
    OnModelRowCountChanged(model ? model->rowCount() : 0);
}

void QChnlView::OnModelRowCountChanged(int rowCount)
{
    if (!model())
        return;
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex cell = model()->index(row, QChnlModel::OperationColumn);
        // Rows that have their buttons are left alone, so repeated calls just fill the gaps. A
        // count beyond the model's rows gives invalid cells, which are skipped.
        if (!cell.isValid() || indexWidget(cell))
            continue;
        auto* buttons = new QTableOperateWidget(this);
        for (const char* name : kRowButtons) {
            auto* button = new QPushButton(buttons);
            button->setObjectName(name);
            button->setFixedSize(kButtonSize, kButtonSize);
            // A click on a row button leaves the keyboard focus where it is.
            button->setFocusPolicy(Qt::NoFocus);
            button->setFlat(true);
            button->setIcon(UICommonMdl::Skin::Picture(QStringLiteral("TaskPlan/%1.png").arg(name)));
            connect(button, &QPushButton::clicked, this, &QChnlView::OnBtnClicked);
            buttons->AddItem(button);
        }
        // The view takes ownership of the cell widget, so nothing here deletes it.
        setIndexWidget(cell, buttons);
    }
}

void QChnlView::OnBtnClicked()
{
    // sender() is null when the slot is called directly, so it works only through a button's
    // signal.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !button->parentWidget() || !model())
        return;
    int row = -1;
    for (int candidate = 0; candidate < model()->rowCount(); ++candidate) {
        // The row is searched at click time, because moves and deletions shift rows after their
        // buttons were made. The match needs each button to be a direct child of its cell widget.
        if (indexWidget(model()->index(candidate, QChnlModel::OperationColumn)) == button->parentWidget()) {
            row = candidate;
            break;
        }
    }
    if (row < 0)
        return;
    const QString name = button->objectName();
    if (name == QLatin1String("btnDel"))
        emit SignalDelBtnClicked(row);
    else if (name == QLatin1String("btnDown"))
        emit SignalDownBtnClicked(row);
    else if (name == QLatin1String("btnUp"))
        emit SignalUpBtnClicked(row);
    else if (name == QLatin1String("btnPlay"))
        emit SignalPlayBtnClicked(row);
}

void QChnlView::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, so selection and current cell are settled before an
    // editor opens.
    VeskGUI::VeskTableView::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->pos());
    // AllEditTriggers opens the editor whatever triggers the view is set to; the view still
    // refuses cells without the editable flag.
    if (cell.isValid())
        edit(cell, QAbstractItemView::AllEditTriggers, nullptr);
}

QWidget* QChnlViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (IsChoiceColumn(index.column()))
        return new VeskGUI::VeskComboBox(parent);
    if (index.column() != QChnlModel::TimeColumn)
        return QNoFocusItemDelegate::createEditor(parent, option, index);

    auto* spin = new QSpinBoxWithTip(parent);
    spin->SetTipString(tr("Channel during time should be among %1 and %2 seconds.")
                           .arg(QChnlModel::MinimumTimeSpan)
                           .arg(QChnlModel::MaximumTimeSpan));
    spin->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    // The value of the spin box stays within this range even while the typed text does not.
    spin->setRange(QChnlModel::MinimumTimeSpan, QChnlModel::MaximumTimeSpan);
    spin->setToolTip(index.data(Qt::ToolTipRole).toString());
    spin->setStyleSheet(QStringLiteral("height: 30px;"));
    return spin;
}

void QChnlViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || !IsChoiceColumn(index.column()) || !index.data(Qt::DisplayRole).canConvert<QStringList>())
        return QNoFocusItemDelegate::setEditorData(editor, index);
    QStringList choices = index.data(Qt::EditRole).toStringList();
    if (choices.isEmpty())
        return QNoFocusItemDelegate::setEditorData(editor, index);
    // For preset 5 this takes the trailing 5 and leaves None and 1 to 128, so index 5 is selected.
    const QString current = choices.takeLast();
    combo->clear();
    combo->addItems(choices);
    // A current value outside the choices gives index -1 and no selection, as for a camera row on
    // the multiplay stream.
    combo->setCurrentIndex(choices.indexOf(current));
}

void QChnlViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    // An empty text passed on to setData would turn into preset -1 or stream -1.
    if (combo && combo->currentIndex() < 0)
        return;
    QNoFocusItemDelegate::setModelData(editor, model, index);
}

QSpinBoxWithTip::QSpinBoxWithTip(QWidget* parent)
    : VeskGUI::VeskSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &QSpinBoxWithTip::OnTextChanged);
}

void QSpinBoxWithTip::SetTipString(QString tip)
{
    m_strTip = std::move(tip);
}

void QSpinBoxWithTip::OnTextChanged()
{
    m_strText = lineEdit()->text();
}

void QSpinBoxWithTip::focusOutEvent(QFocusEvent* event)
{
    if (!m_strText.isNull()) {
        // Text that is no number reads as 0, which lies below the delegate's minimum of 5 and so
        // brings up the tip.
        const int typed = m_strText.toInt();
        if (typed < minimum() || typed > maximum())
            g_ModuleManager.AddNotification(QStringLiteral("Tip"), m_strTip, kTextNotification);
    }
    // Comes last, as a spin box may correct its text when it loses focus, and the value out of
    // range would then be gone.
    VeskGUI::VeskSpinBox::focusOutEvent(event);
}
