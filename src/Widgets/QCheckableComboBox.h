#pragma once

#include "Common/Export.h"
#include "Widgets/QSkinCombox.h"

#include <QMap>

class QCheckBox;
class QListWidget;

/// A filter box in which any number of roles (an id with a name) are ticked; closed, it shows a summary.
/// It opens only with at least two roles. GUI thread only.
class AMBREL_EXPORT QCheckableComboBox : public QSkinCombox
{
    Q_OBJECT
public:
    explicit QCheckableComboBox(QWidget* parent = nullptr);

    /// Adding a role again renames it.
    void AddRole(int role, const QString& name);
    /// The role that has no check box and names the empty selection.
    void SetNoneRole(int role);
    /// The role whose check box ticks all others and follows them.
    void SetSelectAllRole(int role);
    void ClearAllRole();

    /// Shows the role's name; the selection stays.
    void SetCurrentRole(int role);
    /// The summary follows when the list next closes.
    void SetSelectedRoles(const QList<int>& roles);
    /// The selection, in the order it was made.
    void GetSelectedCheckBox(QList<int>& out) const;

    void showPopup() override;
    void hidePopup() override;

private slots:
    void OnChecked(bool checked);
    void OnBeginOper();
    void OnFinishOper();

private:
    void AddRow(int role);
    int RoleAt(int row) const;
    QCheckBox* BoxAt(int row) const;
    void Tick(int role, bool checked);
    bool IsOrdinary(int role) const;
    bool AreAllSelected() const;
    QString Summary() const;
    void ShowText(const QString& text);

    QListWidget* m_list;
    QMap<int, QString> m_names;
    QList<int> m_order;
    QList<int> m_selected;
    int m_noneRole = -1;
    int m_selectAllRole = -1;
};
