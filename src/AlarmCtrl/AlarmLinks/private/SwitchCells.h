#pragma once

#include <QString>

class QTableWidget;

namespace VeskGUI {
class VeskSwitchButton;
}

namespace Ambrel::AlarmLinks {

/// The switch column of the linkage tables: one switch per row, centred in its cell, carrying the id text of what
/// it switches in the property "strId". GUI thread.
namespace SwitchCells {

inline constexpr char kIdProperty[] = "strId";

/// Puts a switch of that width into the cell and returns it, switched off.
VeskGUI::VeskSwitchButton* Add(QTableWidget* table, int row, int column, int width);
/// The switch of the cell; null for a row without one.
VeskGUI::VeskSwitchButton* At(QTableWidget* table, int row, int column);
/// Enables or disables the first switch of the column for the id; a disabled one is also switched off.
void SetEnabled(QTableWidget* table, int column, const QString& id, bool enabled);

} // namespace SwitchCells

} // namespace Ambrel::AlarmLinks
