#pragma once

#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"

#include <QStringList>

#include <array>

class QAlarmEventView;

namespace viewer {

/// A width for each column of the alarm list, in the model's order.
using ColumnWidths = std::array<int, QAlarmEventModel::ColumnCount>;

/// What each column of the alarm list needs for its title, and what it asks for to show its texts whole; 0 for a
/// column left out.
struct ColumnPlan
{
    ColumnWidths least{};
    ColumnWidths wanted{};
};

/// Measures the columns by the view's style and fonts: the times whole, the names and alarm types (as the list writes
/// them) whole, and every title whole.
ColumnPlan PlanAlarmColumns(QAlarmEventView* view, const QAlarmEventModel& model, const QStringList& names,
                            const QStringList& types);
/// Shares the width out: what the view cannot give is taken from the names and the type, each keeping its title
/// whole; the remark, which a guard types, has the rest.
ColumnWidths ShareAlarmColumns(const ColumnPlan& plan, int available);
int TotalWidth(const ColumnWidths& widths);

} // namespace viewer
