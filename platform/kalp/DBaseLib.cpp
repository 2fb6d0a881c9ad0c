#include "kalp/DBaseLib.h"

#include "kalp/Log.h"

#include <QString>

#include <atomic>

namespace {

std::atomic<QtMessageHandler> g_previousHandler{nullptr};

void LogQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        KALP_LOG(Warning, "%s", qUtf8Printable(message));
    if (const QtMessageHandler previous = g_previousHandler)
        previous(type, context, message);
}

} // namespace

int kalp::DBaseLib::Init(const char* /*name*/)
{
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(&LogQtMessage);
    return 0;
}
