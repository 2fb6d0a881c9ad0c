#pragma once

#include "Widgets/CTableOperWidget.h"

#include <QMap>
#include <QPointer>

class QPushButton;

/// A centred row of operation widgets for one cell of a table, to which callers add their own buttons.
class AMBREL_EXPORT QTableOperateWidget : public CTableOperWidget
{
    Q_OBJECT
public:
    using CTableOperWidget::CTableOperWidget;
};

namespace Ambrel {

/// A cell row that makes its widgets itself from a fixed catalogue, at most one per type, and hands them back by
/// type. The owner connects their signals; it knows a click's row from the cell in which it placed the row.
class AMBREL_EXPORT QTableOperateItemWidget : public QTableOperateWidget
{
    Q_OBJECT
public:
    enum OpertorButtonType_e
    {
        BtnNone = 0,
        BtnEdit = 1,
        BtnDelete = 2,
        BtnCheck = 3, ///< a checkable push button without picture; reached through GetItem
        BtnUser = 4,
        BtnAgain = 5,
        BtnWriteUserCard = 6,
        BtnDetail = 7,
        BtnUp = 8,
        BtnDown = 9,
        DataTime = 10, ///< a date and time field; reached through GetItem
        BtnVideoView = 11,
        BtnPicView = 12,
    };
    /// What GetButtonType reports besides the type; always 0.
    enum OpertorButtonTypeState_e
    {
        BtnStateNone = 0,
    };

    /// The widgets are made with `parent` and then moved into the row.
    explicit QTableOperateItemWidget(QWidget* parent = nullptr);
    ~QTableOperateItemWidget() override;

    /// Nothing for BtnNone, an unknown type or one already added.
    void AddButton(OpertorButtonType_e type);
    /// Null for a type not added.
    QWidget* GetItem(OpertorButtonType_e type) const;
    /// The picture button of a type; null for BtnCheck, DataTime and a type not added.
    QPushButton* GetButton(OpertorButtonType_e type) const;
    /// The type whose object name is `key` (case-sensitive), or BtnNone.
    static OpertorButtonType_e GetButtonType(const QString& key, OpertorButtonTypeState_e& state);

private:
    /// Guarded, since the owner may delete a widget it was handed.
    QMap<OpertorButtonType_e, QPointer<QWidget>> m_widgets;
    QWidget* m_creationParent;
};

} // namespace Ambrel
