#pragma once

#include "Common/Export.h"
#include "KWX/IClientLogComponent.h"

#include <QObject>

#include <string>

/// Writes the operation log: who did what, to which device and channel. The host's log module keeps the records.
/// Callable from any thread; DelInstance only after all use.
class AMBREL_EXPORT ClientLogCtrl : public QObject
{
    Q_OBJECT

public:
    static ClientLogCtrl* GetInstance();
    static void DelInstance();

    /// For CLIENTLOG_DELETE_DEVICE, `detail` is the name of the device, which may be unknown by now.
    void WriteClientOperateLog(KWX::clientlog_decrinfo_e kind, int deviceId, int channel, std::string detail);

private:
    ClientLogCtrl() = default;
    ~ClientLogCtrl() override = default;

    static QString GetOperateName(KWX::clientlog_decrinfo_e kind);

    static ClientLogCtrl* m_pClientLogCtrl;
};
