/*
 * Makes the folder given as first argument the data root and ends through qFatal unless the user
 * configuration path starts with it and the asset folder contains "Skin".
 */
#include "Common/GlobalDataCenter.h"
#include "Common/Paths.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QString root = QApplication::arguments().value(1);

    if (!Common::DataCenter().SetRootPath(root.toStdString()) || !QGetUserConfDirPath().startsWith(root))
        qFatal("The library does not see the folders that the host chose");
    if (!QDir(QString::fromStdString(Common::CGlobalDataCenter::GetAssetDirPath())).exists("Skin"))
        qFatal("The installed skins are not found");
    return 0;
}
