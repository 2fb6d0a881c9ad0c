#pragma once

#include "Common/Export.h"

#include <QEvent>

/// The message numbers that the library knows. The host and its plug-ins have more of their own.
namespace UiMessage {
/// To the main window. wParam: how the cut-out picture was saved.
constexpr quint32 SearchByPicture = 55;
/// wParam: window key; lParam: the address of a QRecoverSubWndBase*, which receives a record that the sender then owns.
constexpr quint32 SaveWindowState = 106;
/// wParam: device id.
constexpr quint32 ConfigureDevice = 112;
/// wParam: device id.
constexpr quint32 ConfigureDeviceEx = 113;
/// wParam: eModuleIndex; lParam: a value for the module's page.
constexpr quint32 GotoModule = 130;
/// wParam: eModuleIndex; lParam: sub-page, negative for none; extra: a value for the page.
constexpr quint32 WM_GOTO_MULTIMENU = 150;
} // namespace UiMessage

/// A numbered message between widgets; see QCommon::QtSendMessage. Receivers know it by its type alone.
class AMBREL_EXPORT QKIVUIEvent : public QEvent
{
public:
    static constexpr Type kType = static_cast<Type>(User + 1);

    QKIVUIEvent(quint32 number, qint64 first, qint64 second, qint64 third)
        : QEvent(kType)
        , message(number)
        , wParam(first)
        , lParam(second)
        , extra(third)
    {}

    quint32 message;
    qint64 wParam;
    qint64 lParam;
    qint64 extra;
};
