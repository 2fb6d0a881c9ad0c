#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskCustomComboBox.h"

#include <QDialog>

namespace ULVOModel {
class ACSUserDataManager;
}
namespace UICommonMdl {
class ZelComboBox;
}

namespace Ambrel {

class DepTreeWidget;

/// The frameless pop-up that holds a department tree. GUI thread only.
class AMBREL_EXPORT DepTreeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DepTreeDlg(QWidget* parent = nullptr);

    DepTreeWidget* GetDepTreeCtrl() const { return m_tree; }

private:
    DepTreeWidget* m_tree;
};

/// A field that drops down the department tree and keeps the department chosen there. GUI thread only.
class AMBREL_EXPORT DeptComboBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPopupHeight = 210;
    static constexpr int kPopupGap = 5;

    explicit DeptComboBox(QWidget* parent = nullptr);
    ~DeptComboBox() override;

    /// Binds the tree to the store's departments and empties the field; the last choice is kept.
    void RefreshDep(ULVOModel::ACSUserDataManager* manager, bool showSearchBar);
    void ResetValue();
    /// Keeps the id; with `apply`, also chooses that department, as a click in the tree would.
    void SetCurDepID(unsigned long id, bool apply);
    QString GetCurSelDep() const { return m_text; }
    unsigned long GetCurSelDepID() const { return m_id; }
    void SetTreeVisble(bool visible);
    /// Check boxes in the tree; while they are on, clicks in the tree choose nothing.
    void EnableCheckBox(bool enable);
    void EnablePerson(bool show);
    DepTreeWidget* GetDepTreeCtrl() const;
    UICommonMdl::ZelComboBox* Field() const { return m_field; }
    DepTreeDlg* Popup() const { return m_popup; }

signals:
    void SignalDepartChange(QString strName);
    void SignalDepartChange(unsigned long uDepID);

public slots:
    void OnClickDepartCombox();
    void OnClickDepartTreeItem(unsigned long id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPopup();
    void Choose(unsigned long id, const QString& text);

    UICommonMdl::ZelComboBox* m_field;
    QString m_text;
    unsigned long m_id = 0;
    DepTreeDlg* m_popup;
    bool m_checkBoxMode = false;
};

/// A combo box whose pop-up can be opened and closed from outside.
class AMBREL_EXPORT CustomComboBox : public VeskGUI::VeskCustomComboBox
{
    Q_OBJECT
public:
    explicit CustomComboBox(QWidget* parent = nullptr);

    void showViewPopup() { showPopup(); }
    void hideViewPopup() { hidePopup(); }
};

} // namespace Ambrel
