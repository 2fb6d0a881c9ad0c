#pragma once

#include "Common/Export.h"

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QHBoxLayout;
class QLabel;
class QProgressBar;
struct Ui_GraphDataBar;

namespace Ambrel {

/// One row of the bar list.
struct SingleBarParam
{
    QString strName;
    /// Shown instead of "value/total(percent%)" when not empty.
    QString strValueText;
    /// Unique in one list; rows are shown in ascending key order.
    int iKey = 0;
    int iTotal = 0;
    int iValue = 0;
    bool bShowIndex = false;
    int iIndex = 0;
    int iNameWidth = 60;
    int iBarWidth = 190;
    int iValueWidth = 120;
};

/// A row and the widgets that show it; deleting it deletes them.
struct CustomGraphBar
{
    CustomGraphBar() = default;
    CustomGraphBar(const CustomGraphBar&) = delete;
    CustomGraphBar& operator=(const CustomGraphBar&) = delete;
    ~CustomGraphBar();

    SingleBarParam param;
    QProgressBar* pProgressBar = nullptr;
    QHBoxLayout* pLayout = nullptr;
    QLabel* pNameLabel = nullptr;
    QLabel* pValueLabel = nullptr;
    QLabel* pIndexLabel = nullptr;
};

enum LayoutType_e
{
    LayoutType_OneColumn = 0,
    /// The left column first, then the right.
    LayoutType_TwoColumns = 1
};

/// A list of named quantities as horizontal progress bars, in one or two columns, with a title under it and a notice
/// while it is empty. GUI thread only.
class AMBREL_EXPORT GraphDataBar : public QWidget
{
    Q_OBJECT

public:
    explicit GraphDataBar(QWidget* parent = nullptr);
    ~GraphDataBar() override;

    /// The row spacing of the next one-column AddItems.
    void SetLayoutSpace(int space);
    /// Replaces the whole list.
    void AddItems(std::vector<SingleBarParam> items, LayoutType_e type);
    /// Updates the row of that key; nothing while the list is empty.
    void SetItemData(const SingleBarParam& item);
    void SetTitle(QString title);

private slots:
    void OnValueChanged(int value);

private:
    void CreateSingleBar(CustomGraphBar& bar);
    void OperateLayout(bool add, LayoutType_e type);
    void ResetUI();
    /// What AddItems and SetItemData both show of a row.
    void FillRow(CustomGraphBar& bar, const SingleBarParam& item, bool setMyToolTip);

    Ui_GraphDataBar* ui;
    std::map<int, CustomGraphBar> m_mapBars;
    int m_iLayoutSpace = 9;
};

} // namespace Ambrel
