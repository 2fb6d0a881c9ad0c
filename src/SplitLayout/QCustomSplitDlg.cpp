/*
 * Edits the custom layouts on a copy and writes them to the caller's table when the user confirms.
 * m_splitInfo holds the copy, but the latest state of the selected entry lives in the editor, so
 * it has to be fetched before another entry is loaded or the table is written. The spin boxes
 * change the editor line by line, and the editor's count signal refreshes the thumbnail of the
 * selected entry. Indexes passed in and out start at kFirstCustomIndex; without that offset they
 * are positions in the arrays.
 */
#include "SplitLayout/QCustomSplitDlg.h"

#include "Common/Paths.h"
#include "SplitLayout/QEditSplitControl.h"
#include "SplitLayout/QThumbSplitButton.h"
#include "SplitLayout/SplitPresets.h"
#include "UICommonMdl/CommonFun.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/PixmapButtonEx.h"
#include "kalp/Log.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>

#include <algorithm>
#include <array>

namespace {

// The editor model's own limit, so the spin boxes cannot ask for more lines than it handles.
constexpr int kMaxLines = SplitLayout::SplitEditModel::kMaxLines;

/// The entries of the column, in its order, by the window count of the normal layout at the same table position.
struct EntryName
{
    const char* objectName;
    void (QCustomSplitDlg::*select)();
    bool shown;
};

// The position in this array is also the position in the table and in Form::entries. The slot at k
// must therefore select kFirstCustomIndex + k: btnSplit_16 stands at 6, and OnSplit_16 selects
// kFirstCustomIndex + 6.
const std::array<EntryName, WndSplitInfo::kMaxLayouts> kEntries{{
    {"btnSplit_1", &QCustomSplitDlg::OnSplit_1, true},
    {"btnSplit_4", &QCustomSplitDlg::OnSplit_4, true},
    {"btnSplit_6", &QCustomSplitDlg::OnSplit_6, true},
    {"btnSplit_8", &QCustomSplitDlg::OnSplit_8, true},
    {"btnSplit_9", &QCustomSplitDlg::OnSplit_9, true},
    {"btnSplit_13", &QCustomSplitDlg::OnSplit_13, false},
    {"btnSplit_16", &QCustomSplitDlg::OnSplit_16, true},
    {"btnSplit_20", &QCustomSplitDlg::OnSplit_20, false},
    {"btnSplit_25", &QCustomSplitDlg::OnSplit_25, true},
    {"btnSplit_36", &QCustomSplitDlg::OnSplit_36, true},
    {"btnSplit_49", &QCustomSplitDlg::OnSplit_49, false},
    {"btnSplit_64", &QCustomSplitDlg::OnSplit_64, true},
}};

/// One window over one cell: what an entry without a layout is edited from, so that the spin boxes tell the truth.
tagSplitInfo SingleCell()
{
    // Starts from zeros, so the windows beyond the first hold no leftovers that would be copied
    // into the table.
    tagSplitInfo layout = tagSplitInfo::Zeroed();
    layout.row = layout.col = layout.count = 1;
    layout.wnd[0] = tagCustomWnd();
    return layout;
}

// Looks at the numbers only, not at the windows. A layout made by SingleCell is therefore not
// empty.
bool IsEmpty(const tagSplitInfo& layout)
{
    return layout.row < 1 || layout.col < 1 || layout.count < 1;
}

void Fix(QWidget* widget, QSize size)
{
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
}

QVBoxLayout* VerticalLayout(QWidget* on, const char* name, int spacing, int margins)
{
    auto* layout = new QVBoxLayout(on);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}

QHBoxLayout* HorizontalLayout(QWidget* on, const char* name, int spacing, int margins)
{
    auto* layout = new QHBoxLayout(on);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}

} // namespace

// The widgets of the dialog. The pointers own nothing: the widgets have Qt parents below the
// central widget and outlive this struct.
struct QCustomSplitDlg::Form
{
    explicit Form(QWidget* central);

    QEditSplitControl* pEditSplitCtrl;
    std::array<QThumbSplitButton*, WndSplitInfo::kMaxLayouts> entries{};
    PixmapButtonEx* btnEdit;
    PixmapButtonEx* btnDefault;
    QLabel* lblRow;
    VeskGUI::VeskSpinBox* spinRow;
    QLabel* lblCol;
    VeskGUI::VeskSpinBox* spinCol;
    VeskGUI::VeskPushButton* btnOK;
    VeskGUI::VeskSubPushButton* btnCancel;
};

QCustomSplitDlg::Form::Form(QWidget* central)
{
    if (central->objectName().isEmpty())
        central->setObjectName("QCustomSplitDlg");
    central->resize(599, 468);
    central->setWindowTitle("QCustomSplitDlg");
    QVBoxLayout* verticalLayout_2 = VerticalLayout(central, "verticalLayout_2", 6, 11);

    auto* widget_4 = new QWidget(central);
    widget_4->setObjectName("widget_4");
    QHBoxLayout* horizontalLayout_2 = HorizontalLayout(widget_4, "horizontalLayout_2", 6, 0);

    auto* widget_3 = new QWidget(widget_4);
    widget_3->setObjectName("widget_3");
    QVBoxLayout* verticalLayout_3 = VerticalLayout(widget_3, "verticalLayout_3", 0, 0);
    pEditSplitCtrl = new QEditSplitControl(widget_3);
    pEditSplitCtrl->setObjectName("pEditSplitCtrl");
    pEditSplitCtrl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A fixed size, because the spacer below is meant to take up any spare height instead of the
    // editor.
    Fix(pEditSplitCtrl, {390, 306});
    verticalLayout_3->addWidget(pEditSplitCtrl);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_2->addWidget(widget_3);

    auto* widgetSplit = new QWidget(widget_4);
    widgetSplit->setObjectName("widgetSplit");
    widgetSplit->setMinimumSize(167, 0);
    widgetSplit->setMaximumSize(167, QWIDGETSIZE_MAX);
    QVBoxLayout* verticalLayout = VerticalLayout(widgetSplit, "verticalLayout", 0, 0);
    // All entries are created, also those the dialog hides, so the position in `entries` stays
    // equal to the position in the table.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k] = new QThumbSplitButton(widgetSplit);
        entries[k]->setObjectName(kEntries[k].objectName);
        Fix(entries[k], {165, 34});
        verticalLayout->addWidget(entries[k]);
    }
    auto* widget_2 = new QWidget(widgetSplit);
    widget_2->setObjectName("widget_2");
    // widget_2 has no layout, so its two buttons are placed by hand.
    btnEdit = new PixmapButtonEx(QCustomSplitDlg::tr("Edit"), widget_2);
    btnEdit->setObjectName("btnEdit");
    btnEdit->setGeometry(90, 30, 85, 23);
    btnDefault = new PixmapButtonEx(QCustomSplitDlg::tr("Default Value"), widget_2);
    btnDefault->setObjectName("btnDefault");
    btnDefault->setGeometry(0, 30, 85, 23);
    verticalLayout->addWidget(widget_2);
    horizontalLayout_2->addWidget(widgetSplit);
    verticalLayout_2->addWidget(widget_4);

    auto* widget = new QWidget(central);
    widget->setObjectName("widget");
    widget->setMinimumHeight(26);
    widget->setMaximumHeight(26);
    QHBoxLayout* horizontalLayout = HorizontalLayout(widget, "horizontalLayout", 6, 0);
    const auto spinBox = [&](const char* name) {
        auto* spin = new VeskGUI::VeskSpinBox(widget);
        spin->setObjectName(name);
        spin->setMinimumSize(65, 24);
        spin->setMaximumWidth(65);
        // The lower limit is 1 because a layout without rows or columns counts as empty.
        spin->setRange(1, kMaxLines);
        return spin;
    };
    const auto label = [&](const char* name, const QString& text, int width) {
        auto* lbl = new QLabel(text, widget);
        lbl->setObjectName(name);
        lbl->setFixedWidth(width);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return lbl;
    };
    lblRow = label("lblRow", QCustomSplitDlg::tr("Row"), 40);
    spinRow = spinBox("spinRow");
    lblCol = label("lblCol", QCustomSplitDlg::tr("Col"), 80);
    spinCol = spinBox("spinCol");
    btnOK = new VeskGUI::VeskPushButton(QCustomSplitDlg::tr("OK"), widget);
    btnOK->setObjectName("btnOK");
    btnOK->setMinimumSize(75, 25);
    btnCancel = new VeskGUI::VeskSubPushButton(QCustomSplitDlg::tr("Cancel"), widget);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setMinimumSize(75, 25);
    horizontalLayout->addWidget(lblRow);
    horizontalLayout->addWidget(spinRow);
    horizontalLayout->addWidget(lblCol);
    horizontalLayout->addWidget(spinCol);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(btnOK);
    horizontalLayout->addWidget(btnCancel);
    verticalLayout_2->addWidget(widget);
}

// Copies the table, shows the first selection and only then connects the signals, so that filling
// the widgets does not look like an edit. `table` is kept and must stay valid until the dialog is
// confirmed; with null the dialog works on empty entries and stores nothing.
QCustomSplitDlg::QCustomSplitDlg(WndSplitInfo* table, QWidget* parent)
    : VeskCustomDialog(NoButton, parent)
    , m_pUi(std::make_unique<Form>(GetCentralWidget()))
    , m_pWndSplitInfo(table)
{
    std::fill(std::begin(m_splitInfo), std::end(m_splitInfo), tagSplitInfo());
    resize(581, 430);
    SetTitle(tr("Custom Layout"));
    // Entries 5, 7 and 10 are hidden, yet they are loaded below and written back by OnOK, so
    // accepted layouts stored there are kept.
    for (QWidget* hidden : {static_cast<QWidget*>(m_pUi->entries[5]), static_cast<QWidget*>(m_pUi->entries[7]),
                            static_cast<QWidget*>(m_pUi->entries[10]), static_cast<QWidget*>(m_pUi->btnDefault),
                            static_cast<QWidget*>(m_pUi->btnEdit)})
        hidden->hide();

    // The clamp keeps a wrong count in the table from reading past either array.
    const int stored = table ? std::clamp(table->customCount, 0, WndSplitInfo::kMaxLayouts) : 0;
    for (int k = 0; k < stored; ++k) {
        // The grid would refuse a layout that is out of bounds, so it is offered as empty.
        if (SplitLayout::SplitEditModel::Accepts(table->custom[k]))
            m_splitInfo[k] = table->custom[k];
    }
    for (std::size_t k = 0; k < m_pUi->entries.size(); ++k) {
        m_pUi->entries[k]->SetSplitInfo(&m_splitInfo[k]);
        m_pUi->entries[k]->SetSplitCount(m_splitInfo[k].count);
    }
    // Nothing may be stored yet: the editor holds no layout of this dialog, and fetching it would
    // overwrite the entry just copied from the table.
    Select(m_nSelIndex, false);

    for (std::size_t k = 0; k < m_pUi->entries.size(); ++k)
        connect(m_pUi->entries[k], &QThumbSplitButton::sgnClicked, this, kEntries[k].select);
    connect(m_pUi->btnDefault, &QPushButton::clicked, this, &QCustomSplitDlg::OnDefault);
    connect(m_pUi->btnEdit, &QPushButton::clicked, this, &QCustomSplitDlg::OnEdit);
    connect(m_pUi->btnOK, &QPushButton::clicked, this, &QCustomSplitDlg::OnOK);
    connect(m_pUi->btnCancel, &QPushButton::clicked, this, &QCustomSplitDlg::OnCancel);
    // Select has already connected the boxes when it loaded the editor. The repeated call adds
    // nothing, thanks to Qt::UniqueConnection.
    ConnectSpinBoxes(true);
    connect(m_pUi->pEditSplitCtrl, &QEditSplitControl::sgnSplitCountChanged, this,
            &QCustomSplitDlg::OnSplitCountChanged);

    const QString button = UICommonMdl::CommonFun::GetSkinPath("Ambrel", {}) + "button.png";
    m_pUi->btnDefault->load(button, 5);
    m_pUi->btnEdit->load(button, 5);
}

// The widgets are deleted by the base classes, after the members of this class are gone. A signal
// sent then must no longer reach its slots.
QCustomSplitDlg::~QCustomSplitDlg()
{
    ConnectSpinBoxes(false);
    disconnect(m_pUi->pEditSplitCtrl, nullptr, this, nullptr);
}

// Both limits are refused if one is out of range. A maximum below the current value makes the spin
// box lower its value and report it, which removes lines from the layout in the editor.
void QCustomSplitDlg::SetMaxRowAndCol(int rows, int cols)
{
    if (rows < 1 || rows > kMaxLines || cols < 1 || cols > kMaxLines)
        return;
    m_pUi->spinRow->setMaximum(rows);
    m_pUi->spinCol->setMaximum(cols);
}

// Hidden entries can be switched too; an index outside the table is ignored.
void QCustomSplitDlg::EnableSplitButton(int index, bool enable)
{
    if (QThumbSplitButton* entry = Entry(index))
        entry->SetEnable(enable);
}

// Turns a custom index into its button, or null outside the table. Select relies on this check
// before it uses the same offset for m_splitInfo.
QThumbSplitButton* QCustomSplitDlg::Entry(int index) const
{
    const int k = index - SplitLayout::kFirstCustomIndex;
    return k >= 0 && k < WndSplitInfo::kMaxLayouts ? m_pUi->entries[k] : nullptr;
}

// This slot and those after it select a fixed entry and store the one edited so far. The offset is
// the position in kEntries, not the number in the name.
void QCustomSplitDlg::OnSplit_1()
{
    Select(SplitLayout::kFirstCustomIndex, true);
}
void QCustomSplitDlg::OnSplit_4()
{
    Select(SplitLayout::kFirstCustomIndex + 1, true);
}
void QCustomSplitDlg::OnSplit_6()
{
    Select(SplitLayout::kFirstCustomIndex + 2, true);
}
void QCustomSplitDlg::OnSplit_8()
{
    Select(SplitLayout::kFirstCustomIndex + 3, true);
}
void QCustomSplitDlg::OnSplit_9()
{
    Select(SplitLayout::kFirstCustomIndex + 4, true);
}
void QCustomSplitDlg::OnSplit_13()
{
    Select(SplitLayout::kFirstCustomIndex + 5, true);
}
void QCustomSplitDlg::OnSplit_16()
{
    Select(SplitLayout::kFirstCustomIndex + 6, true);
}
void QCustomSplitDlg::OnSplit_20()
{
    Select(SplitLayout::kFirstCustomIndex + 7, true);
}
void QCustomSplitDlg::OnSplit_25()
{
    Select(SplitLayout::kFirstCustomIndex + 8, true);
}
void QCustomSplitDlg::OnSplit_36()
{
    Select(SplitLayout::kFirstCustomIndex + 9, true);
}
void QCustomSplitDlg::OnSplit_49()
{
    Select(SplitLayout::kFirstCustomIndex + 10, true);
}
void QCustomSplitDlg::OnSplit_64()
{
    Select(SplitLayout::kFirstCustomIndex + 11, true);
}

void QCustomSplitDlg::OnDefault() {}

void QCustomSplitDlg::OnEdit() {}

// Makes an entry the edited one. With `storeCurrent`, the editor's content first goes back to the
// entry that is being left. An index outside the table changes nothing.
void QCustomSplitDlg::Select(int index, bool storeCurrent)
{
    QThumbSplitButton* entry = Entry(index);
    if (!entry)
        return;
    for (QThumbSplitButton* other : m_pUi->entries)
        other->SetHighLight(false);
    entry->SetHighLight(true);
    // m_nSelIndex still names the old entry here. If it were changed first, the old layout would
    // be stored under the new index.
    if (storeCurrent)
        m_pUi->pEditSplitCtrl->GetSplitInfo(&m_splitInfo[m_nSelIndex - SplitLayout::kFirstCustomIndex]);
    // Set before the editor is loaded, so that a count reported during loading would reach the
    // thumbnail of the new entry and not that of the old one.
    m_pSelButton = entry;
    m_nSelIndex = index;

    tagSplitInfo& layout = m_splitInfo[index - SplitLayout::kFirstCustomIndex];
    // Merely selecting an empty entry gives it a single cell. From then on it counts as used, and
    // OnOK includes it in customCount.
    if (IsEmpty(layout)) {
        layout = SingleCell();
        entry->SetSplitInfo(&layout);
        entry->SetSplitCount(layout.count);
    }
    LoadIntoEditor(layout);
}

// Shows a layout in the spin boxes and the editor without treating it as an edit.
void QCustomSplitDlg::LoadIntoEditor(const tagSplitInfo& layout)
{
    // A box whose maximum is below the layout's rows or columns takes a smaller value. If still
    // connected, it would make OnRowChanged or OnColChanged remove lines from the layout that the
    // editor is about to give up.
    ConnectSpinBoxes(false);
    // The starting point for OnRowChanged and OnColChanged, which work out their steps from these
    // numbers.
    m_nRow = layout.row;
    m_nCol = layout.col;
    m_pUi->spinRow->setValue(m_nRow);
    m_pUi->spinCol->setValue(m_nCol);
    m_pUi->pEditSplitCtrl->SetSplitInfo(&layout);
    ConnectSpinBoxes(true);
}

void QCustomSplitDlg::ConnectSpinBoxes(bool on)
{
    using SpinChanged = void (QSpinBox::*)(int);
    // QSpinBox can have several valueChanged signals; the cast picks the one with the number.
    const auto changed = static_cast<SpinChanged>(&QSpinBox::valueChanged);
    if (on) {
        // Calls with `true` may be repeated, because a connection that exists is not made twice.
        connect(m_pUi->spinRow, changed, this, &QCustomSplitDlg::OnRowChanged, Qt::UniqueConnection);
        connect(m_pUi->spinCol, changed, this, &QCustomSplitDlg::OnColChanged, Qt::UniqueConnection);
    } else {
        disconnect(m_pUi->spinRow, changed, this, &QCustomSplitDlg::OnRowChanged);
        disconnect(m_pUi->spinCol, changed, this, &QCustomSplitDlg::OnColChanged);
    }
}

// The editor adds and removes single rows, while the box can jump when a number is typed. From 3
// to 5 the first loop adds two rows; from 5 to 2 the second removes three. m_nRow ends equal to
// `rows`, so the same value again does nothing.
void QCustomSplitDlg::OnRowChanged(int rows)
{
    QEditSplitControl* editor = m_pUi->pEditSplitCtrl;
    for (; m_nRow < rows; ++m_nRow)
        editor->AddRow();
    for (; m_nRow > rows; --m_nRow)
        editor->SubRow();
}

// Works like OnRowChanged, with m_nCol as the count reached so far.
void QCustomSplitDlg::OnColChanged(int cols)
{
    QEditSplitControl* editor = m_pUi->pEditSplitCtrl;
    for (; m_nCol < cols; ++m_nCol)
        editor->AddCol();
    for (; m_nCol > cols; --m_nCol)
        editor->SubCol();
}

// Refreshes only the thumbnail. m_splitInfo is left alone until Select or OnOK fetches the layout
// from the editor.
void QCustomSplitDlg::OnSplitCountChanged(int count)
{
    if (!m_pSelButton)
        return;
    tagSplitInfo layout = tagSplitInfo::Zeroed();
    m_pUi->pEditSplitCtrl->GetSplitInfo(&layout);
    m_pSelButton->SetSplitInfo(&layout);
    m_pSelButton->SetSplitCount(count);
}

// Stores the edits, saves the table if there is one, closes the dialog and reports the selected
// index. Without a table the last two steps still happen.
void QCustomSplitDlg::OnOK()
{
    // The latest edits of the selected entry exist only in the editor, so they must be fetched
    // before the copy below.
    m_pUi->pEditSplitCtrl->GetSplitInfo(&m_splitInfo[m_nSelIndex - SplitLayout::kFirstCustomIndex]);
    if (m_pWndSplitInfo) {
        std::copy(std::begin(m_splitInfo), std::end(m_splitInfo), m_pWndSplitInfo->custom.begin());
        // The file holds customCount entries, so it must reach the last one the user filled.
        const auto last = std::find_if(std::rbegin(m_splitInfo), std::rend(m_splitInfo),
                                       [](const tagSplitInfo& layout) { return !IsEmpty(layout); });
        // The reverse search stops at the last entry in use. If that is position 6, the distance
        // to the end is 7, which is the count needed to include it; with no entry in use it is 0.
        const int used = static_cast<int>(std::rend(m_splitInfo) - last);
        // The count can grow but not shrink: with 9 stored and 7 used it stays 9. The clamp
        // corrects a value outside the table first.
        m_pWndSplitInfo->customCount =
            std::max(std::clamp(m_pWndSplitInfo->customCount, 0, WndSplitInfo::kMaxLayouts), used);

        const QString path = QGetUserConfDirPath() + "WndSplit.xml";
        // A failed save does not undo the copy: the new layouts stay in the table in memory, which
        // is what the message tells the user, and the dialog goes on to close.
        if (!m_pWndSplitInfo->Save(QFile::encodeName(path).constData())) {
            KALP_LOG(Error, "Cannot save the custom layouts to %s", qUtf8Printable(path));
            VeskGUI::VeskMessageBox::ShowInformation(
                this, tr("Prompt"), tr("The layouts could not be saved. They apply until the client is closed."));
        }
    }
    close();
    // Sent after the table is updated, so receivers that read it find the new layouts. Both
    // signals carry the custom index, not the position.
    emit sgnOnCustomSplit(m_nSelIndex);
    emit sgnOnOK(m_nSelIndex);
}

// The caller's table needs no undoing, since edits stay in the copy and the editor until OnOK.
void QCustomSplitDlg::OnCancel()
{
    close();
}
