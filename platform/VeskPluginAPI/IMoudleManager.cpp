#include "VeskPluginAPI/IMoudleManager.h"

#include "VeskGUI/VeskMessageNotify.h"

void VeskPluginAPI::IMoudleManager::AddNotification(const QString& first, const QString& second, int type) const
{
    VeskGUI::VeskMessageNotify* notifier = VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance();
    switch (type) {
    case NotificationType::Picture:
        return notifier->AddPictureNotification(first, second);
    case NotificationType::Record:
        return notifier->AddRecordNotification(first, second);
    case NotificationType::File:
        return notifier->AddFileNotification(first, second);
    default:
        return notifier->AddTextNotification(second);
    }
}
