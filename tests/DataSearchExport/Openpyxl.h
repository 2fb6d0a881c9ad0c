#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

/// Runs a Python script that has openpyxl, with the path as its argument, and gives what it printed, trimmed.
QString ReadWithOpenpyxl(const QString& path, const QString& script);

/// The active sheet as openpyxl reads it: each row's cells as texts, "" for an empty cell, and "text -> target" for
/// a cell with a link.
QVector<QStringList> SheetRows(const QString& path);
