#include "UserExperience/UI/private/DialogSupport.h"

#include "UICommonMdl/CommonFun.h"
#include "VeskGUI/VeskDialog.h"
#include "VeskGUI/VeskSkin.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTextStream>

namespace ExperienceDialogs {

namespace {

class ClosingFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (!escape && event->type() != QEvent::Close)
            return false;
        // Also called while the dialog is being built or taken down, when it is no dialog yet or any more.
        auto* dialog = qobject_cast<VeskGUI::VeskDialog*>(watched);
        if (!dialog || (!escape && !dialog->isVisible()))
            return false;
        dialog->OnCloseBtmClicked();
        return true;
    }
};

} // namespace

void RouteClosingThroughSlot(VeskGUI::VeskDialog* dialog)
{
    dialog->installEventFilter(new ClosingFilter(dialog));
}

void LoadStyleSheet(VeskGUI::VeskDialog* dialog)
{
    const QString folder =
        QString(":/%1/Ambrel/%2/Ambrel/UserExperience").arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
    const QString path = QString("%1/%2").arg(folder, dialog->objectName() + ".qss");
    QString text;
    if (UICommonMdl::CommonFun::loadStyleSheet(path, text))
        dialog->setStyleSheet(text);
}

void LoadDocument(QLabel* label, const QString& path, bool utf8)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        if (utf8)
            stream.setCodec("UTF-8");
        label->setText(stream.readAll());
    }
    label->setToolTip(QString());
}

} // namespace ExperienceDialogs
