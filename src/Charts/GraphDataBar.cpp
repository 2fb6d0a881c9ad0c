/*
 * Shows named quantities as rows of a name, a bar and a value in one or two scrolling columns, or
 * a notice when there are none. AddItems clears the old rows, builds one row per key in m_mapBars
 * and then places them all in key order. SetItemData refills the row of one key without laying the
 * list out again. Both fill rows through FillRow, so the texts and the bar follow the same rules.
 * The map owns the rows, and a row deletes its own widgets and layout.
 */
#include "Charts/GraphDataBar.h"

#include "Charts/private/Percent.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

/// The list's widgets, as its form lays them out.
struct Ui_GraphDataBar
{
    QVBoxLayout* verticalLayout;
    QWidget* wgtContain;
    QVBoxLayout* verticalLayout_2;
    QLabel* labNoData;
    QScrollArea* scrollAreaBar;
    QWidget* scrollAreaBarContents;
    QHBoxLayout* horizontalLayout_2;
    QVBoxLayout* leftLayout;
    QVBoxLayout* rightLayout;
    QWidget* wgtInfo;
    QHBoxLayout* horizontalLayout;
    QLabel* labTitle;

    void setupUi(QWidget* form)
    {
        // A name given by the owner is kept, so style rules that refer to it still match.
        if (form->objectName().isEmpty())
            form->setObjectName("GraphDataBar");
        form->resize(659, 299);
        form->setWindowTitle("GraphDataBar");
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        wgtContain = new QWidget(form);
        wgtContain->setObjectName("wgtContain");
        verticalLayout_2 = new QVBoxLayout(wgtContain);
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        labNoData = new QLabel(wgtContain);
        labNoData->setObjectName("labNoData");
        labNoData->setAlignment(Qt::AlignCenter);
        verticalLayout_2->addWidget(labNoData);
        scrollAreaBar = new QScrollArea(wgtContain);
        scrollAreaBar->setObjectName("scrollAreaBar");
        scrollAreaBar->setLineWidth(0);
        // The contents follow the size of the scroll area, so the two columns share whatever width
        // there is.
        scrollAreaBar->setWidgetResizable(true);
        // Created without a parent, because setWidget below hands it to the scroll area, which
        // then owns it.
        scrollAreaBarContents = new QWidget();
        scrollAreaBarContents->setObjectName("scrollAreaBarContents");
        scrollAreaBarContents->setGeometry(0, 0, 657, 253);
        horizontalLayout_2 = new QHBoxLayout(scrollAreaBarContents);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        leftLayout = Column("leftLayout");
        rightLayout = Column("rightLayout");
        horizontalLayout_2->addLayout(leftLayout);
        horizontalLayout_2->addLayout(rightLayout);
        scrollAreaBar->setWidget(scrollAreaBarContents);
        verticalLayout_2->addWidget(scrollAreaBar);
        verticalLayout->addWidget(wgtContain);
        wgtInfo = new QWidget(form);
        wgtInfo->setObjectName("wgtInfo");
        wgtInfo->setMinimumSize(0, 0);
        // The width is Qt's largest widget size, so only the height is really limited, to 36
        // pixels.
        wgtInfo->setMaximumSize(16777215, 36);
        horizontalLayout = new QHBoxLayout(wgtInfo);
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(0, 0, 0, 10);
        labTitle = new QLabel(wgtInfo);
        labTitle->setObjectName("labTitle");
        labTitle->setAlignment(Qt::AlignCenter);
        labTitle->setStyleSheet(QString());
        horizontalLayout->addWidget(labTitle);
        verticalLayout->addWidget(wgtInfo);
    }

    static QVBoxLayout* Column(const char* name)
    {
        auto* column = new QVBoxLayout();
        column->setObjectName(name);
        column->setSpacing(9);
        column->setContentsMargins(0, 9, 0, 6);
        // The stretching spacer stays last in the column, as rows are inserted before it, and
        // pushes them to the top.
        column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        return column;
    }
};

namespace Ambrel {
namespace {

constexpr int kBarHeight = 12;
constexpr int kBadgeWidth = 16;
// The left column takes this many rows before the right one gets its first.
constexpr int kLeftRowsAtLeast = 6;
// Up to this many rows the left column stays at six; beyond it the additional rows are split
// between both columns.
constexpr int kBothColumnsFull = 12;
constexpr int kMostPercent = 100;

QString BarStyle()
{
    // Each skin's two rules, joined by eleven tabs as existing style files have them.
    static const char* const kLight[] = {
        "QProgressBar::chunk{background: qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0,stop:0 #d5deee,stop:1 "
        "#67a2f6);border-radius: 6px;border: none;}",
        "QProgressBar{background: #e4e7ec; color: transparent; border-radius: 6px;border: none;};"};
    static const char* const kDark[] = {
        "QProgressBar::chunk{background: qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0,stop:0 #454548,stop:1 "
        "#67a2f6);border-radius: 6px;border: none;}",
        "QProgressBar{background: #454548; color: transparent; border-radius: 6px;border: none;};"};
    const char* const* rules = UICommonMdl::Skin::IsLight() ? kLight : kDark;
    return QString(rules[0]) + QString(11, '\t') + QString(rules[1]);
}

} // namespace

// Deleting a layout does not delete the widgets in it, so each one is deleted here. The index
// label may be null, which delete accepts.
CustomGraphBar::~CustomGraphBar()
{
    delete std::exchange(pProgressBar, nullptr);
    delete std::exchange(pLayout, nullptr);
    delete std::exchange(pNameLabel, nullptr);
    delete std::exchange(pValueLabel, nullptr);
    delete std::exchange(pIndexLabel, nullptr);
}

GraphDataBar::GraphDataBar(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_GraphDataBar)
{
    ui->setupUi(this);
    UICommonMdl::CommonFun::SetStyleSheet(this, "CustomChart", QString(), "Ambrel");
    ui->labNoData->setText(tr("Temporarily no data"));
    // The list starts empty, so the notice shows and the scroll area waits for the first rows.
    ui->scrollAreaBar->hide();
}

GraphDataBar::~GraphDataBar()
{
    // Has to come before ui is deleted, because taking the rows out uses the columns that ui
    // points to.
    ResetUI();
    // Frees only the struct of pointers; the widgets are children of this form and go with it.
    delete ui;
}

void GraphDataBar::SetLayoutSpace(int space)
{
    m_iLayoutSpace = space;
}

void GraphDataBar::SetTitle(QString title)
{
    ui->labTitle->setText(title);
}

void GraphDataBar::OnValueChanged(int) {}

// Makes the widgets of a row but leaves its texts and value to FillRow. The widths and bShowIndex
// in bar.param must be set beforehand, as they decide the sizes and whether there is an index
// label. The style follows the skin in use at this moment.
void GraphDataBar::CreateSingleBar(CustomGraphBar& bar)
{
    bar.pProgressBar = new QProgressBar();
    bar.pProgressBar->setStyleSheet(BarStyle());
    bar.pProgressBar->setFixedHeight(kBarHeight);
    bar.pProgressBar->setFixedWidth(bar.param.iBarWidth);
    bar.pProgressBar->setRange(0, kMostPercent);
    bar.pProgressBar->setTextVisible(false);
    bar.pNameLabel = new QLabel();
    bar.pNameLabel->setFixedWidth(bar.param.iNameWidth);
    bar.pValueLabel = new QLabel();
    bar.pValueLabel->setFixedWidth(bar.param.iValueWidth);
    bar.pValueLabel->setStyleSheet("color: #b1b6bc;");
    // Has no parent until OperateLayout inserts it into a column.
    bar.pLayout = new QHBoxLayout();
    // Without an index the pointer stays null, which is how FillRow knows that there is nothing to
    // number.
    if (bar.param.bShowIndex) {
        bar.pIndexLabel = new QLabel();
        bar.pIndexLabel->setFixedWidth(kBadgeWidth);
        bar.pIndexLabel->setAlignment(Qt::AlignHCenter);
        bar.pIndexLabel->setStyleSheet(
            QString("background-color:%1;").arg(UICommonMdl::Skin::IsLight() ? "#E4E7EC" : "#35393E"));
        bar.pLayout->addWidget(bar.pIndexLabel);
    }
    bar.pLayout->addWidget(bar.pNameLabel);
    bar.pLayout->addWidget(bar.pProgressBar);
    bar.pLayout->addWidget(bar.pValueLabel);
    connect(bar.pProgressBar, &QProgressBar::valueChanged, this, &GraphDataBar::OnValueChanged);
}

void GraphDataBar::FillRow(CustomGraphBar& bar, const SingleBarParam& item, bool setMyToolTip)
{
    bar.param = item;
    QLabel* name = bar.pNameLabel;
    name->setText(item.strName);
    // The tooltip keeps the full name, since the label's own text may be shortened below.
    name->setToolTip(item.strName);
    if (setMyToolTip)
        name->setProperty("MyToolTip", item.strName);
    const QFontMetrics metrics = name->fontMetrics();
    // The label has a fixed width, so a longer name is cut to fit and ends in an ellipsis.
    if (metrics.horizontalAdvance(name->text()) > name->width())
        name->setText(metrics.elidedText(name->text(), Qt::ElideRight, name->width()));

    const int percent = Charts::Percent(item.iValue, item.iTotal);
    // A given text replaces the computed one. Otherwise value 3, total 12 and a percent of 25 read
    // as 3/12(25%).
    bar.pValueLabel->setText(item.strValueText.isEmpty()
                                 ? QString("%1/%2(%3%)").arg(item.iValue).arg(item.iTotal).arg(percent)
                                 : item.strValueText);
    if (bar.pIndexLabel) {
        bar.pIndexLabel->setText(QString::number(item.iIndex));
        bar.pIndexLabel->setToolTip(QString::number(item.iIndex));
    }
    // Above 100 % the text keeps the share; the bar is full.
    bar.pProgressBar->setValue(std::clamp(percent, 0, kMostPercent));
}

void GraphDataBar::AddItems(std::vector<SingleBarParam> items, LayoutType_e type)
{
    ui->scrollAreaBar->setVisible(!items.empty());
    ui->labNoData->setVisible(items.empty());
    // The old rows must go before the map is refilled, or their entries would mix with the new
    // ones.
    ResetUI();
    for (const SingleBarParam& item : items) {
        CustomGraphBar& bar = m_mapBars[item.iKey];
        // A second entry of the same key takes the row over.
        delete std::exchange(bar.pProgressBar, nullptr);
        delete std::exchange(bar.pLayout, nullptr);
        delete std::exchange(bar.pNameLabel, nullptr);
        delete std::exchange(bar.pValueLabel, nullptr);
        delete std::exchange(bar.pIndexLabel, nullptr);
        // CreateSingleBar reads just these four fields; FillRow then copies the whole item.
        bar.param.bShowIndex = item.bShowIndex;
        bar.param.iNameWidth = item.iNameWidth;
        bar.param.iBarWidth = item.iBarWidth;
        bar.param.iValueWidth = item.iValueWidth;
        CreateSingleBar(bar);
        FillRow(bar, item, true);
    }
    // Done once after the loop, because the split between the columns depends on the total number
    // of rows.
    OperateLayout(true, type);
}

void GraphDataBar::SetItemData(const SingleBarParam& item)
{
    if (m_mapBars.empty())
        return;
    if (ui->scrollAreaBar->isHidden()) {
        ui->scrollAreaBar->show();
        ui->labNoData->hide();
    }
    auto found = m_mapBars.find(item.iKey);
    if (found == m_mapBars.end()) {
        found = m_mapBars.try_emplace(item.iKey).first;
        CustomGraphBar& bar = found->second;
        bar.param.bShowIndex = item.bShowIndex;
        bar.param.iNameWidth = item.iNameWidth;
        bar.param.iBarWidth = item.iBarWidth;
        bar.param.iValueWidth = item.iValueWidth;
        CreateSingleBar(bar);
    }
    FillRow(found->second, item, false);
}

// Walks the rows in ascending key order and either inserts each layout into its column or takes it
// out.
void GraphDataBar::OperateLayout(bool add, LayoutType_e type)
{
    const int n = int(m_mapBars.size());
    const int extra = n - kBothColumnsFull;
    // Any surplus over twelve is halved, and the left column gets the odd row. 8 rows split into 6
    // and 2, 13 into 7 and 6, and 15 into 8 and 7, as 6 + 3 / 2 + 3 % 2 is 8.
    const int left = n <= kBothColumnsFull ? kLeftRowsAtLeast : kLeftRowsAtLeast + extra / 2 + extra % 2;
    // Only a one-column pass sets the spacing; a two-column pass leaves it as it is.
    if (type == LayoutType_OneColumn) {
        ui->leftLayout->setSpacing(m_iLayoutSpace);
        ui->rightLayout->setSpacing(m_iLayoutSpace);
    }
    int row = 0;
    // Each column counts its own rows, so that every insertion lands after the earlier rows and
    // above the spacer.
    int leftAt = 0;
    int rightAt = 0;
    for (auto& [key, bar] : m_mapBars) {
        const bool toLeft = row < left || type == LayoutType_OneColumn;
        QVBoxLayout* column = toLeft ? ui->leftLayout : ui->rightLayout;
        if (add) {
            // Placing the row's layout in the column gives its widgets the list as parent.
            column->insertLayout(toLeft ? leftAt++ : rightAt++, bar.pLayout, 0);
        } else {
            // Taking a layout out does not delete it; that is left to the row's destructor.
            column->removeItem(bar.pLayout);
        }
        ++row;
    }
}

void GraphDataBar::ResetUI()
{
    // Comes before the clearing, because the layouts to take out are found through the map, and
    // clearing it deletes them.
    OperateLayout(false, LayoutType_TwoColumns);
    m_mapBars.clear();
}

} // namespace Ambrel
