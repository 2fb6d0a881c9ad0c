#pragma once

#include <QList>
#include <QMap>
#include <QString>

/// One entry of "BackupFileConfig.xml".
struct tagFileInfo
{
    QString path;
    QString name;
};

/// The files that backups cover, by group name.
using BackupFileGroups = QMap<QString, QList<tagFileInfo>>;
