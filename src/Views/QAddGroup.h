#pragma once

#include "VeskGUI/VeskDialog.h"

#include <optional>

class QLineEdit;
class QViewCtrlManager;

/// The modal dialog in which the user names a new view group. "Save" adds it and closes; "Save and Continue" adds it
/// and stays open for the next name. GUI thread only.
class QAddGroup : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 31;

    explicit QAddGroup(QWidget* parent = nullptr);
    ~QAddGroup() override;

    /// Without a store the save buttons do nothing.
    void SetManager(QViewCtrlManager* store) { m_pManager = store; }
    void SetValue(int value) { m_value = value; }

    QLineEdit* NameField() const { return m_pEdtName; }

signals:
    void NewGroup(QString name, int value);
    void NewGroup(QString name);

public slots:
    void OnbtnSave();
    void OnbtnSaveAndNew();
    void OnClose();
    void OnLineEditTextChanged(const QString& text);

private:
    /// The name to add, or nothing when it is empty or taken.
    std::optional<QString> AcceptedName();

    QLineEdit* m_pEdtName;
    int m_value = -1;
    QViewCtrlManager* m_pManager = nullptr;
};
