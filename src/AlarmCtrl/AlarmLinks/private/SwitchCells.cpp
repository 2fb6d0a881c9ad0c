/*
 * Puts switches into table cells and finds them again by position or id. Each switch sits in a
 * holder widget whose stretches keep it centred at its own width, so At searches the holder's
 * children instead of casting the cell widget.
 */
#include "AlarmCtrl/AlarmLinks/private/SwitchCells.h"

#include "VeskGUI/VeskSwitchButton.h"

#include <QHBoxLayout>
#include <QTableWidget>

namespace Ambrel::AlarmLinks::SwitchCells {

// The caller still has to set kIdProperty on the returned switch, or SetEnabled cannot match it by
// id. The table takes ownership of the holder.
VeskGUI::VeskSwitchButton* Add(QTableWidget* table, int row, int column, int width)
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 7, 0, 0);
    auto* button = new VeskGUI::VeskSwitchButton;
    button->setFixedWidth(width);
    layout->addStretch();
    layout->addWidget(button);
    layout->addStretch();
    table->setCellWidget(row, column, cell);
    return button;
}

VeskGUI::VeskSwitchButton* At(QTableWidget* table, int row, int column)
{
    QWidget* cell = table->cellWidget(row, column);
    return cell ? cell->findChild<VeskGUI::VeskSwitchButton*>() : nullptr;
}

void SetEnabled(QTableWidget* table, int column, const QString& id, bool enabled)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        VeskGUI::VeskSwitchButton* button = At(table, row, column);
        if (!button || button->property(kIdProperty).toString() != id)
            continue;
        button->setEnabled(enabled);
        if (!enabled)
            button->setToggle(false);
        return;
    }
}

} // namespace Ambrel::AlarmLinks::SwitchCells
