#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskViews.h"

#include <QList>
#include <QPersistentModelIndex>

namespace Ambrel {

/// Draws the rows of the department tree, turns a left click on a row's check indicator into a new check state,
/// and offers the editor in which a department is renamed; it reports the edited name and never writes it into the
/// model. GUI thread only.
class AMBREL_EXPORT TreeItemDelegate : public VeskGUI::VeskBaseViewItemDelegate
{
    Q_OBJECT
public:
    /// The longest name, in bytes of UTF-8.
    static constexpr int kMaxNameBytes = 31;

    explicit TreeItemDelegate(QObject* parent);
    ~TreeItemDelegate() override;

    /// Whether rows draw a check indicator and react to it.
    void EnableCheckBox(bool enable) { m_checkBoxes = enable; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    /// The editor closed with `strNewText`; `strOldText` is what the row showed.
    void SignalEditFinished(QModelIndex iIndex, QString strNewText, QString strOldText);
    /// A click changed the row's check state; the receiver propagates it.
    void SignalChecked(QModelIndex iIndex, bool bCheck);
    /// True before a click writes a state, false after.
    void SignalDelayUpdate(bool bEnable);

public slots:
    /// Keeps the editor's text within its maximum length in bytes of UTF-8.
    void OnTextChanged(QString strText);

private:
    bool m_checkBoxes = false;
    /// Partly checked rows that were clicked once; the next click on one of them unchecks it.
    QList<QPersistentModelIndex>* m_partialClicks;
};

} // namespace Ambrel
