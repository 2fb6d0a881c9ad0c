#pragma once

#include "Common/ModuleManager.h"

#include <QCoreApplication>

namespace LiveEngine {

/// Shows a translated text as a notice.
inline void ShowPrompt(const QString& text)
{
    g_ModuleManager.AddNotification(QCoreApplication::translate("QRealPlayFunction", "Prompt"), text,
                                    NotificationType::Text);
}

} // namespace LiveEngine
