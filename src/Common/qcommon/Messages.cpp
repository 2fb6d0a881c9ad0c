#include "Common/qcommon.h"

#include "Common/DeviceLookup.h"

#include <QCoreApplication>

void QCommon::QtSendMessage(QObject* receiver, quint32 message, qint64 wParam, qint64 lParam, qint64 extra)
{
    const bool configuresDevice = message == UiMessage::ConfigureDevice || message == UiMessage::ConfigureDeviceEx;
    if (configuresDevice && !SupportDevCfg(Ambrel::DeviceTypeOf(wParam))) {
        GotoDeviceConfigWeb(wParam);
    } else if (receiver) {
        QKIVUIEvent event(message, wParam, lParam, extra);
        QCoreApplication::sendEvent(receiver, &event);
    }
}

void QCommon::QtPostMessage(QObject* receiver, quint32 message, qint64 wParam, qint64 lParam, qint64 extra)
{
    QCoreApplication::postEvent(receiver, new QKIVUIEvent(message, wParam, lParam, extra));
}
