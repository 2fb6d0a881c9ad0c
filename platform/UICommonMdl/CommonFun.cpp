#include "UICommonMdl/CommonFun.h"

#include "VeskGUI/VeskSkin.h"

#include <QFile>
#include <QWidget>

namespace UICommonMdl::CommonFun {

QString GetSkinPath(const QString& module, const QString& file)
{
    return VeskGUI::GetSkinRoot() + VeskGUI::GetSkinVersion() + '/' + module + '/' + file;
}

void SetStyleSheet(QWidget* widget, const QString& subFolder, const QString& file, const QString& module)
{
    const QString folder = subFolder.isEmpty() ? module : module + '/' + subFolder;
    const QString name = file.isEmpty() ? module.section('/', -1) + ".css" : file;
    QString text;
    if (widget && loadStyleSheet(GetSkinPath(folder, name), text))
        widget->setStyleSheet(text);
}

bool loadStyleSheet(const QString& path, QString& text)
{
    VeskGUI::GetAppName(); // sheets name their pictures by resource path
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace UICommonMdl::CommonFun
