#include "host/devices/DeviceObject.h"

#include "ULVOLogic/IDevice.h"
#include "host/devices/Device.h"

namespace host {
namespace {

class UnitObject final : public ULVOLogic::IUnit
{
public:
    explicit UnitObject(const Channel& channel)
        : m_name(channel.name)
    {}

    void Release() override { delete this; }
    std::string GetName() const override { return m_name; }

private:
    const std::string m_name;
};

template <class Interface>
class DeviceObject : public Interface
{
public:
    explicit DeviceObject(std::shared_ptr<const Device> device)
        : m_device(std::move(device))
    {}

    void Release() override { delete this; }

    int GetType() const override { return m_device->type; }
    int GetDeviceClass() const override { return m_device->deviceClass; }
    std::string GetName() const override { return m_device->name; }
    std::string GetModel() const override { return m_device->model; }
    std::string GetAddress() const override { return m_device->address; }
    int GetPort() const override { return m_device->port; }
    std::string GetUserName() const override { return m_device->userName; }
    std::string GetPassword() const override { return m_device->password; }
    bool IsOnline() const override { return m_device->online; }
    int GetACSGeneration() const override { return m_device->acsGeneration; }
    int GetUnitCount(int unitType) const override { return m_device->CountChannels(unitType); }

    ULVOLogic::IUnit* GetUnit(int unitType, int index) const override
    {
        for (const Channel& channel : m_device->channels) {
            if (channel.unitType == unitType && index-- == 0)
                return new UnitObject(channel);
        }
        return nullptr;
    }

    ULVOLogic::IUnit* GetChannel(int unitType, int number) const override
    {
        const Channel* channel = m_device->FindChannel(unitType, number);
        return channel ? new UnitObject(*channel) : nullptr;
    }

    bool IsSupportFaceRecognition() const override { return m_device->faceRecognition; }

    int GetChannelByCard(const std::string& cardNumber) const override
    {
        for (const Channel& channel : m_device->channels) {
            if (channel.cards.count(cardNumber))
                return channel.number;
        }
        return -1;
    }

protected:
    const std::shared_ptr<const Device> m_device;
};

class CameraObject final : public DeviceObject<ULVOLogic::IDeviceIPC>
{
public:
    using DeviceObject::DeviceObject;

    bool IsSupportTrackSplit() const override { return m_device->supportsTrackSplit; }
    int GetAssistStreamCount() const override { return m_device->assistStreamCount; }
};

} // namespace

ULVOLogic::IDevice* NewDeviceObject(std::shared_ptr<const Device> device)
{
    if (device->type == DeviceType::Camera)
        return new CameraObject(std::move(device));
    if (device->type == DeviceType::NetworkRecorder)
        return new DeviceObject<ULVOLogic::IDeviceNVR>(std::move(device));
    if (device->type == DeviceType::IntelligentServer)
        return new DeviceObject<ULVOLogic::IDeviceIVSS>(std::move(device));
    return new DeviceObject<ULVOLogic::IDevice>(std::move(device));
}

} // namespace host
