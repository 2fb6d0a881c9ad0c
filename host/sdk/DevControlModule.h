#pragma once

#include "JorvSdk/IJORVSDKDevControl.h"
#include "host/sdk/SdkModule.h"

#include <mutex>
#include <utility>
#include <vector>

namespace host {

class DeviceManager;
class LogicModule;

/// The device-control module of the host's SDK. A citizen ID-card terminal among the simulated devices takes a
/// photo on request: a drawn head, told to the logic module's observers as a citizen alarm.
class DevControlModule : public SdkModule<JorvSdk::IJORVSDKDevControl>
{
public:
    /// Both are borrowed and must outlive the module; without the logic module no photo is told.
    DevControlModule(DeviceManager* devices, LogicModule* logic);
    ~DevControlModule() override;

    void SetLogic(LogicModule* logic) { m_logic = logic; }

    int StartPersonCapture(qint64 deviceId, int channel) override;
    int ReportPersonInputResult(qint64 deviceId, const JorvSdk::tagPersonInputResult& result) override;

    /// The results reported so far, by device.
    std::vector<std::pair<qint64, JorvSdk::tagPersonInputResult>> Results() const;

private:
    DeviceManager* m_devices;
    LogicModule* m_logic;
    mutable std::mutex m_mutex;
    std::vector<std::pair<qint64, JorvSdk::tagPersonInputResult>> m_results;
};

} // namespace host
