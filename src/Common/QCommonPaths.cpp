#include "Common/qcommon.h"

#include <QDir>

QString QCommon::PatchPath(QString folder, QString fileName)
{
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder + fileName;
}

int QCommon::MakeSureDirectoryExist(const char* path)
{
    const QString text = QString::fromUtf8(path).replace('\\', '/');
    const QString folder = text.left(text.lastIndexOf('/') + 1);
    return folder.isEmpty() || QDir().mkpath(folder) ? 0 : -1;
}
