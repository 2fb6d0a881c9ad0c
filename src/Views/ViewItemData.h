#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QList>
#include <QPair>
#include <QString>

/// One entry that the caller who saves a view attaches to it; kept and streamed unchanged.
struct ViewWndEntry
{
    qint32 first = 0;
    qint32 second = 0;
    qint32 third = 0;
    QString text;
};

/// One saved view: its name (unique among the views), the grid's layout and the caller's entries.
class AMBREL_EXPORT ViewItemData
{
public:
    QString name;
    tagSplitInfo layout;
    QList<ViewWndEntry> entries;
};

/// One group of views: its name (unique among the groups) and the ids of its views in display order.
struct ViewGroupData
{
    QString name;
    QList<int> viewIds;
};

using ViewList = QList<QPair<int, ViewItemData>>;
using ViewGroupList = QList<QPair<int, ViewGroupData>>;

/// The roles and kinds of the items of a views tree.
namespace ViewTree {

enum Role
{
    IdRole = Qt::UserRole,
    KindRole = Qt::UserRole + 1,
    GroupRole = Qt::UserRole + 2 ///< of a view: its group's id
};

enum Kind
{
    GroupItem = 0,
    ViewItem = 1,
    NewGroupEntry = 2,
    DefaultGroupItem = 3
};

} // namespace ViewTree
