#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskDialog.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <memory>

class QThumbSplitButton;

/// The "Custom Layout" dialog: the user edits the twelve custom layouts of the host's table, one at a time. OK writes
/// them back into the table, saves "WndSplit.xml" and reports the selected split index; Cancel leaves the table as it
/// was. GUI thread only; run modally.
class AMBREL_EXPORT QCustomSplitDlg : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    /// The table is borrowed and must outlive the dialog.
    QCustomSplitDlg(WndSplitInfo* table, QWidget* parent = nullptr);
    ~QCustomSplitDlg() override;

    /// Both in 1..8, or nothing changes.
    void SetMaxRowAndCol(int rows, int cols);
    /// For split indexes 100..111.
    void EnableSplitButton(int index, bool enable);

signals:
    void sgnOnCustomSplit(int index);
    void sgnOnOK(int index);

public slots:
    void OnSplit_1();
    void OnSplit_4();
    void OnSplit_6();
    void OnSplit_8();
    void OnSplit_9();
    void OnSplit_13();
    void OnSplit_16();
    void OnSplit_20();
    void OnSplit_25();
    void OnSplit_36();
    void OnSplit_49();
    void OnSplit_64();
    void OnDefault();
    void OnEdit();
    void OnOK();
    void OnCancel();
    void OnRowChanged(int rows);
    void OnColChanged(int cols);
    void OnSplitCountChanged(int count);

private:
    struct Form;

    void Select(int index, bool storeCurrent);
    void LoadIntoEditor(const tagSplitInfo& layout);
    void ConnectSpinBoxes(bool on);
    QThumbSplitButton* Entry(int index) const;

    std::unique_ptr<Form> m_pUi;
    WndSplitInfo* m_pWndSplitInfo;
    tagSplitInfo m_splitInfo[WndSplitInfo::kMaxLayouts];
    QThumbSplitButton* m_pSelButton = nullptr;
    int m_nSelIndex = 101;
    int m_nRow = 1;
    int m_nCol = 1;
};
