#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QObject>

namespace ULVOLogic {
class IDeviceManager;
}

/// Watches the device manager while it lives, and queues each access-control or attendance device that finishes an
/// update for automatic record extraction. Events arrive on the device manager's thread.
class AMBREL_EXPORT SystemNotify : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    SystemNotify();
    ~SystemNotify() override;

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

private:
    ULVOLogic::IDeviceManager* const m_devices; ///< Null if the host has none.
};
