#pragma once

#include "Views/ViewItemData.h"

#include <QByteArray>

#include <optional>

/// The data-stream forms of "ViewItem.dat" (also that of the older "View.dat") and "ViewGroup.dat", without files.
namespace ViewFiles {

/// Whether a view's layout can be written so that it reads back: at most 64 slots, numbers within bounds.
bool IsStorable(const tagSplitInfo& layout);

QByteArray EncodeViews(const ViewList& views);
/// Nothing for damaged data: an element that is cut short, a layout of more than 64 slots or one whose numbers
/// would index outside its arrays.
std::optional<ViewList> DecodeViews(const QByteArray& bytes);

QByteArray EncodeGroups(const ViewGroupList& groups);
/// Nothing for damaged data. View ids of -1 are dropped.
std::optional<ViewGroupList> DecodeGroups(const QByteArray& bytes);

enum class Read
{
    Missing,
    Loaded,
    Damaged ///< and set aside, so that the next write does not destroy it
};

/// Reads a file into `list`, which stays empty unless the file is intact.
Read LoadViews(const QString& path, ViewList& list);
Read LoadGroups(const QString& path, ViewGroupList& list);

/// Replaces the file in one step; a failure is logged.
bool Save(const QString& path, const QByteArray& bytes);

} // namespace ViewFiles
