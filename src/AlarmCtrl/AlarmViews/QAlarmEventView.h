#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/QNoFocusItemDelegate.h"

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

class QPushButton;
class QWidget;

namespace VeskGUI {
class VeskCheckBox;
}

/// The table of a QAlarmEventModel: a "Check All" box over the first header section, a handling button on every row
/// and play and picture buttons on the rows of occurring alarms. A click on an unhandled row's remark cell opens the
/// remark editor, whose text handles the row. The play and picture buttons only emit signals. GUI thread only; the
/// model is borrowed.
class AMBREL_EXPORT QAlarmEventView : public VeskGUI::VeskTableView
{
    Q_OBJECT

public:
    explicit QAlarmEventView(QWidget* parent = nullptr);
    ~QAlarmEventView() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void setModel(QAbstractItemModel* model) override;

signals:
    /// The index is that of the row's operation cell (column 10).
    void SignalOpenImg(const QModelIndex& index);
    void SignalOpenPlayer(const QModelIndex& index);

public slots:
    void OnModelRowCountChanged(int rows);
    void OnAlarmEventHandeled(int row);
    void OnBtnClicked();
    void OnUpdateChkPos();
    void OnSelectionStatusChanged(int state);
    void OnCheckAllClicked();
    void OnCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateBtns(int rows);
    QWidget* BuildStatusCell(bool handled);
    QWidget* BuildOperationCell(bool picture);

    /// The cells of one page position, so that a burst of alarms does not search for them row by row.
    struct RowCells
    {
        QPointer<QWidget> status;
        QPushButton* statusButton = nullptr;
        QPointer<QWidget> operation;
        QPushButton* playButton = nullptr;
        QPushButton* pictureButton = nullptr;
    };

    VeskGUI::VeskCheckBox* m_pCheckAll;
    QWidget* m_pCheckAllWidget;
    /// Follows its record when alarms arrive, so that the editor's text handles the row it was opened on.
    QPersistentModelIndex m_editIndex;
    QVector<RowCells> m_cells;
};

/// The remark editor: a line edit that refuses \ / : * ? " < > | and more than 256 characters.
class AMBREL_EXPORT QAlarmEventViewDelegate : public QNoFocusItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kMostRemark = 256;

    explicit QAlarmEventViewDelegate(QObject* parent = nullptr);
    ~QAlarmEventViewDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};
