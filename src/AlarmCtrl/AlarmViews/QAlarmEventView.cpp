/*
 * Lays real widgets over the alarm table: a check-all box on the first header section, a status
 * button in each row, picture and play buttons for alarms still occurring, and a line editor for
 * remarks. The model's signals drive it: a new row count runs UpdateBtns, which brings the widgets
 * in line with the model, and changes in handling or selection set the buttons and the box. User
 * clicks go the other way, into setData or out as signals for the host to open a picture or
 * player. m_cells remembers each row's widgets, which belong to the view.
 */
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"

#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr char kStatusButton[] = "btnHandlingStatus";
constexpr char kPictureButton[] = "btnImg";
constexpr char kPlayButton[] = "btnPlay";
constexpr int kStatusSize = 16;
constexpr int kOperationSize = 18;
constexpr int kSpacing = 10;

QPushButton* FirstButton(QWidget* cell)
{
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

} // namespace

QAlarmEventView::QAlarmEventView(QWidget* parent)
    : VeskGUI::VeskTableView(parent)
    , m_pCheckAll(new VeskGUI::VeskCheckBox(tr("Check All")))
    , m_pCheckAllWidget(new QWidget(this))
{
    // Every row is one line: the view need not measure a thousand rows after each batch of alarms.
    setUniformRowHeights(true);
    auto* delegate = new QAlarmEventViewDelegate(this);
    setItemDelegate(delegate);
    m_pCheckAll->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(m_pCheckAllWidget);
    row->setContentsMargins(3, 0, 0, 0);
    row->addWidget(m_pCheckAll);
    row->addStretch();

    // Whatever can move or resize the first header section also moves the box, which is a child of
    // the view and not of the header.
    connect(header(), &QHeaderView::geometriesChanged, this, &QAlarmEventView::OnUpdateChkPos);
    connect(header(), &QHeaderView::sectionResized, this, &QAlarmEventView::OnUpdateChkPos);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &QAlarmEventView::OnUpdateChkPos);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &QAlarmEventView::OnUpdateChkPos);
    OnUpdateChkPos();
    header()->installEventFilter(this);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, &QAlarmEventView::OnCloseEditor);
    // clicked, not stateChanged: the box is also set from the model, and that must not check or
    // clear rows.
    connect(m_pCheckAll, &QCheckBox::clicked, this, &QAlarmEventView::OnCheckAllClicked);
}

QAlarmEventView::~QAlarmEventView()
{
    // The base view still moves its header and scroll bars while it goes, when this part is gone already.
    header()->disconnect(this);
    horizontalScrollBar()->disconnect(this);
    header()->removeEventFilter(this);
    if (QAbstractItemModel* model = this->model())
        model->disconnect(this);
}

void QAlarmEventView::setModel(QAbstractItemModel* model)
{
    if (auto* old = qobject_cast<QAlarmEventModel*>(this->model()))
        old->disconnect(this);
    VeskGUI::VeskTableView::setModel(model);
    if (auto* alarms = qobject_cast<QAlarmEventModel*>(model)) {
        connect(alarms, &QAlarmEventModel::SignalRowCountChanged, this, &QAlarmEventView::OnModelRowCountChanged);
        connect(alarms, &QAlarmEventModel::SignalAlarmEventHandled, this, &QAlarmEventView::OnAlarmEventHandeled);
        connect(alarms, &QAlarmEventModel::SignalSelectionChanged, this, &QAlarmEventView::OnSelectionStatusChanged);
    }
    OnModelRowCountChanged(model ? model->rowCount() : 0);
}

void QAlarmEventView::OnModelRowCountChanged(int rows)
{
    UpdateBtns(rows);
}

// The cell has no parent until setIndexWidget gives it to the view. clicked does not fire for
// setChecked, so bringing the button in line with the model is not taken for a click.
QWidget* QAlarmEventView::BuildStatusCell(bool handled)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    auto* button = new QPushButton(cell);
    button->setObjectName(kStatusButton);
    button->setFixedSize(kStatusSize, kStatusSize);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setChecked(handled);
    button->setToolTip(tr("Handling Status"));
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    connect(button, &QPushButton::clicked, this, &QAlarmEventView::OnBtnClicked);
    return cell;
}

QWidget* QAlarmEventView::BuildOperationCell(bool picture)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addStretch();
    for (const char* name : {kPictureButton, kPlayButton}) {
        auto* button = new QPushButton(cell);
        button->setObjectName(name);
        button->setFixedSize(kOperationSize, kOperationSize);
        button->setFocusPolicy(Qt::NoFocus);
        // Compares addresses, not text; this works because the loop takes its names from these
        // same arrays.
        button->setToolTip(name == kPlayButton ? tr("Play") : tr("Picture"));
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, &QAlarmEventView::OnBtnClicked);
    }
    row->addStretch();
    cell->findChild<QPushButton*>(kPictureButton)->setVisible(picture);
    return cell;
}

// Brings the widgets of the first rows in line with the model, making those that are missing. It
// can run as often as needed: a row that is right already is left as it is.
void QAlarmEventView::UpdateBtns(int rows)
{
    QAbstractItemModel* model = this->model();
    if (!model)
        return;
    if (m_cells.size() < rows)
        m_cells.resize(rows);
    // isHidden equal to the wanted visibility means the two disagree, and just then is the widget
    // touched, which spares needless layout work.
    const auto show = [](QWidget* widget, bool visible) {
        if (widget->isHidden() == visible)
            widget->setVisible(visible);
    };
    for (int r = 0; r < rows; ++r) {
        RowCells& cells = m_cells[r];
        const QModelIndex type = model->index(r, QAlarmEventModel::ColEventType);
        const bool occurring = type.data(QAlarmEventModel::StateRole).toInt() == AlarmState::Occurring;
        const bool picture = type.data(QAlarmEventModel::PictureRole).toBool();
        const QModelIndex operation = model->index(r, QAlarmEventModel::ColOperation);
        // A reset of the model takes the cells away; they are made again.
        if (!cells.operation || indexWidget(operation) != cells.operation) {
            // The view's widgets move with their rows, so when rows are inserted above, entry r
            // may hold another row's widget. Reading it back from the view corrects that; null
            // means there is none, and one is made below if the row needs it.
            cells.operation = indexWidget(operation);
            cells.playButton = cells.operation ? cells.operation->findChild<QPushButton*>(kPlayButton) : nullptr;
            cells.pictureButton = cells.operation ? cells.operation->findChild<QPushButton*>(kPictureButton) : nullptr;
        }
        if (cells.operation) {
            // The buttons, not the cell: the view shows every cell in sight again whenever it lays them out.
            if (cells.playButton)
                show(cells.playButton, occurring);
            if (cells.pictureButton)
                show(cells.pictureButton, occurring && picture);
        } else if (occurring) {
            cells.operation = BuildOperationCell(picture);
            cells.playButton = cells.operation->findChild<QPushButton*>(kPlayButton);
            cells.pictureButton = cells.operation->findChild<QPushButton*>(kPictureButton);
            setIndexWidget(operation, cells.operation);
        }
        const QModelIndex status = model->index(r, QAlarmEventModel::ColHandleStatus);
        const bool handled = status.data(QAlarmEventModel::StateRole).toInt() == HandleState::Handled;
        if (!cells.status || indexWidget(status) != cells.status) {
            cells.status = indexWidget(status);
            cells.statusButton = FirstButton(cells.status);
        }
        if (cells.statusButton) {
            if (cells.statusButton->isChecked() != handled)
                cells.statusButton->setChecked(handled);
        } else {
            cells.status = BuildStatusCell(handled);
            cells.statusButton = FirstButton(cells.status);
            setIndexWidget(status, cells.status);
        }
    }
}

// Works out the row by looking for the cell in the two widget columns, since a button does not
// know its row and rows move. Needs sender(), so it has to be called through a signal.
void QAlarmEventView::OnBtnClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button || !model() || !button->parentWidget())
        return;
    // The cell's own index, not the one under its corner: a cell not laid out yet lies at the top.
    QWidget* cell = button->parentWidget();
    QModelIndex index;
    for (int row = 0; row < model()->rowCount() && !index.isValid(); ++row) {
        for (int column : {QAlarmEventModel::ColHandleStatus, QAlarmEventModel::ColOperation}) {
            if (indexWidget(model()->index(row, column)) == cell)
                index = model()->index(row, column);
        }
    }
    if (!index.isValid())
        return;
    const QString name = button->objectName();
    if (name == kStatusButton) {
        // Qt has flipped the button before this runs: checked now means it was unhandled when
        // clicked.
        if (button->isChecked()) {
            // The model's handled signal checks it once the row is handled.
            button->setChecked(false);
            model()->setData(model()->index(index.row(), QAlarmEventModel::ColHandleStatus), QVariant(),
                             QAlarmEventModel::StateRole);
        } else {
            // A click on a handled row changes nothing; handling is not undone here.
            button->setChecked(true);
        }
        UpdateBtns(model()->rowCount());
    } else if (name == kPictureButton) {
        emit SignalOpenImg(model()->index(index.row(), QAlarmEventModel::ColOperation));
    } else if (name == kPlayButton) {
        emit SignalOpenPlayer(model()->index(index.row(), QAlarmEventModel::ColOperation));
    }
}

void QAlarmEventView::OnAlarmEventHandeled(int row)
{
    if (!model())
        return;
    const QModelIndex status = model()->index(row, QAlarmEventModel::ColHandleStatus);
    if (QPushButton* button = FirstButton(indexWidget(status)))
        button->setChecked(status.data(QAlarmEventModel::StateRole).toInt() == HandleState::Handled);
}

void QAlarmEventView::OnCheckAllClicked()
{
    // With three states Qt steps 0, 1, 2, 0, so a click on the empty box can give 1. It is raised
    // to 2 here: a click checks all or clears all.
    if (m_pCheckAll->checkState() == Qt::PartiallyChecked)
        m_pCheckAll->setCheckState(Qt::Checked);
    const Qt::CheckState state = m_pCheckAll->checkState();
    QAbstractItemModel* model = this->model();
    if (!model || model->rowCount() == 0) {
        m_pCheckAll->setCheckState(Qt::Unchecked);
        return;
    }
    auto* alarms = qobject_cast<QAlarmEventModel*>(model);
    // Off during the loop: after the first of 20 rows the model may announce that some are
    // checked, which would turn the box to partial midway. The rows get the saved state, 2 or 0.
    if (alarms)
        disconnect(alarms, &QAlarmEventModel::SignalSelectionChanged, this, &QAlarmEventView::OnSelectionStatusChanged);
    for (int r = 0; r < model->rowCount(); ++r)
        model->setData(model->index(r, QAlarmEventModel::ColNumber), int(state), Qt::CheckStateRole);
    if (alarms)
        connect(alarms, &QAlarmEventModel::SignalSelectionChanged, this, &QAlarmEventView::OnSelectionStatusChanged);
}

// The signal's 0, 1 and 2 are the values of Qt::CheckState; others are clamped, so 3 becomes 2.
void QAlarmEventView::OnSelectionStatusChanged(int state)
{
    m_pCheckAll->setCheckState(static_cast<Qt::CheckState>(std::clamp(state, 0, 2)));
}

void QAlarmEventView::OnUpdateChkPos()
{
    QHeaderView* head = header();
    if (!head)
        return;
    // The position follows the horizontal scroll: scrolled by 30, the section starts at -30 and
    // the box moves out with it.
    m_pCheckAllWidget->setGeometry(head->sectionViewportPosition(0), 0, head->sectionSize(0), head->height());
    m_pCheckAllWidget->raise();
}

bool QAlarmEventView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header() && event->type() == QEvent::Resize)
        OnUpdateChkPos();
    return VeskGUI::VeskTableView::eventFilter(watched, event);
}

// One press opens the editor. AllEditTriggers makes Qt edit whatever triggers the view has set.
// The index is stored after edit because opening may close the previous editor, whose text still
// belongs to the old index.
void QAlarmEventView::mousePressEvent(QMouseEvent* event)
{
    VeskGUI::VeskTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && (index.flags() & Qt::ItemIsEditable)) {
        edit(index, AllEditTriggers, event);
        m_editIndex = index;
    }
}

void QAlarmEventView::mouseMoveEvent(QMouseEvent* event)
{
    VeskGUI::VeskTableView::mouseMoveEvent(event);
}

void QAlarmEventView::resizeEvent(QResizeEvent* event)
{
    VeskGUI::VeskTableView::resizeEvent(event);
    if (model() && header() && model()->columnCount() > 0)
        setColumnWidth(model()->columnCount() - 1, header()->defaultSectionSize());
}

// Stores the text when the editor closes without a hint, as on loss of focus; a close with
// RevertModelCache, Qt's hint for Escape, stores nothing. The index is persistent, so it follows
// its row if a batch is inserted above, and is invalid if the row is gone.
void QAlarmEventView::OnCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QPersistentModelIndex index = m_editIndex;
    // Cleared first, so that a second close caused by setData does not store again.
    m_editIndex = QPersistentModelIndex();
    if (!index.isValid() || hint != QAbstractItemDelegate::NoHint || !model() || !(index.flags() & Qt::ItemIsEditable))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model()->setData(index, line->text(), Qt::EditRole);
}

QAlarmEventViewDelegate::QAlarmEventViewDelegate(QObject* parent)
    : QNoFocusItemDelegate(parent)
{}

QAlarmEventViewDelegate::~QAlarmEventViewDelegate() = default;

QWidget* QAlarmEventViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    if (index.column() != QAlarmEventModel::ColHandleRemark)
        return QNoFocusItemDelegate::createEditor(parent, option, index);
    auto* editor = new VeskGUI::VeskLineEdit(parent);
    editor->setMaxLength(kMostRemark);
    editor->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^\\\\/:*?\"<>|]*"), Qt::CaseSensitive, QRegExp::RegExp), editor));
    return editor;
}

void QAlarmEventViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QNoFocusItemDelegate::setEditorData(editor, index);
}
