#include "AlarmColumns.h"

#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "Common/LocalTime.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <numeric>

namespace viewer {

namespace {
/// Room for the check-all box beside the first title's edge, where the view indents it.
constexpr int kCheckAllRoom = 8;
/// Room around a title: the skins pad a header's sections and draw a line between them.
constexpr int kTitlePadding = 18;
/// The columns that give way, each down to its title, where the view is too narrow.
constexpr int kShrinking[] = {QAlarmEventModel::ColEventType, QAlarmEventModel::ColDeviceName,
                              QAlarmEventModel::ColChannelName};
} // namespace

ColumnPlan PlanAlarmColumns(QAlarmEventView* view, const QAlarmEventModel& model, const QStringList& names,
                            const QStringList& types)
{
    QHeaderView* header = view->header();
    // As wide as the view needs a cell to be to show the text whole, by the style that draws it.
    const auto cellWidth = [view](const QString& text) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width();
    };
    const auto widestCell = [&](const QStringList& texts) {
        int most = 0;
        for (const QString& text : texts)
            most = std::max(most, cellWidth(text));
        return most;
    };
    // Each column is at least as wide as its title, and asks for room for what it shows; one left out has none. The
    // header's own measure leaves out the padding that the skins give its sections.
    const QFontMetrics titles(header->font());
    ColumnPlan plan;
    auto& least = plan.least;
    for (int column = 0; column < QAlarmEventModel::ColumnCount; ++column) {
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        least[column] = view->isColumnHidden(column) ? 0
                                                     : std::max(header->sectionSizeHint(column),
                                                                titles.horizontalAdvance(title) + kTitlePadding);
    }
    // The check-all box lies over the first title.
    if (const auto* checkAll = view->findChild<QCheckBox*>())
        least[QAlarmEventModel::ColNumber] =
            std::max(least[QAlarmEventModel::ColNumber], checkAll->sizeHint().width() + kCheckAllRoom);
    const int time = cellWidth(QDateTime::currentDateTime().toString(Common::kLocalTimeFormat));
    for (const int column : {QAlarmEventModel::ColOccurTime, QAlarmEventModel::ColHandleTime})
        least[column] = std::max(least[column], time);
    plan.wanted = least;
    auto& wanted = plan.wanted;
    for (const int column : kShrinking) {
        if (!view->isColumnHidden(column))
            wanted[column] =
                std::max(least[column], widestCell(column == QAlarmEventModel::ColEventType ? types : names));
    }
    return plan;
}

ColumnWidths ShareAlarmColumns(const ColumnPlan& plan, int available)
{
    const auto& least = plan.least;
    const auto& wanted = plan.wanted;
    const int missing = TotalWidth(wanted) - available;
    int slack = 0;
    for (const int column : kShrinking)
        slack += wanted[column] - least[column];
    ColumnWidths widths = wanted;
    if (missing > 0 && slack > 0) {
        const double kept = std::max(0.0, 1.0 - double(missing) / slack);
        for (const int column : kShrinking)
            widths[column] = least[column] + int((wanted[column] - least[column]) * kept);
    }
    widths[QAlarmEventModel::ColHandleRemark] += std::max(0, available - TotalWidth(widths));
    return widths;
}

int TotalWidth(const ColumnWidths& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

} // namespace viewer
