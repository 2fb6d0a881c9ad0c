#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/QNoFocusItemDelegate.h"

/// The table of a task window's channels, with a cell of row buttons (play, up, down, delete) in its last column.
/// It only reports the buttons; the owner changes the rows. A single click starts editing a cell. GUI thread only.
class AMBREL_EXPORT QChnlView : public VeskGUI::VeskTableView
{
    Q_OBJECT

public:
    explicit QChnlView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

signals:
    void SignalPlayBtnClicked(int row);
    void SignalUpBtnClicked(int row);
    void SignalDownBtnClicked(int row);
    void SignalDelBtnClicked(int row);

public slots:
    /// Gives each row without one its cell of buttons.
    void OnModelRowCountChanged(int rowCount);
    void OnBtnClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

/// Combo boxes for the preset and stream cells, and a dwell-time spin box that names its range when left outside it.
class AMBREL_EXPORT QChnlViewDelegate : public QNoFocusItemDelegate
{
    Q_OBJECT

public:
    using QNoFocusItemDelegate::QNoFocusItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The edit value lists the choices, then the current one.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    /// A combo box left without a choice keeps the cell's value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

/// A spin box that shows its tip as a notification when it loses focus holding a typed value out of its range.
class AMBREL_EXPORT QSpinBoxWithTip : public VeskGUI::VeskSpinBox
{
    Q_OBJECT

public:
    explicit QSpinBoxWithTip(QWidget* parent = nullptr);
    void SetTipString(QString tip);

public slots:
    void OnTextChanged();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_strTip;
    QString m_strText;
};
