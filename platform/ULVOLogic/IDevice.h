#pragma once

#include <memory>
#include <string>

namespace ULVOLogic {

/// An object that the logic module hands out and its receiver gives back.
class IReleasable
{
public:
    virtual void Release() = 0;

protected:
    virtual ~IReleasable() = default;
};

struct Releaser
{
    void operator()(IReleasable* object) const { object->Release(); }
};

/// Releases on leaving the scope: `Held<IDevice> device(manager->GetDevice(id));`
template <typename T>
using Held = std::unique_ptr<T, Releaser>;

/// One channel of a device.
class IUnit : public IReleasable
{
public:
    virtual std::string GetName() const = 0;
};

/// A device as it was when the object was asked for. Texts are UTF-8.
class IDevice : public IReleasable
{
public:
    virtual int GetType() const = 0;
    /// The variant within the type; cameras of the classes 2 to 5 have several sensors.
    virtual int GetDeviceClass() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetModel() const = 0;
    virtual std::string GetAddress() const = 0;
    virtual int GetPort() const = 0;
    virtual std::string GetUserName() const = 0;
    virtual std::string GetPassword() const = 0;
    virtual bool IsOnline() const = 0;
    virtual int GetACSGeneration() const = 0;

    virtual int GetUnitCount(int unitType) const = 0;
    /// The unit at a position among those of its type, to be released; null if there is none.
    virtual IUnit* GetUnit(int unitType, int index) const = 0;
    /// The unit with a channel number, to be released; null if there is none.
    virtual IUnit* GetChannel(int unitType, int number) const = 0;
    /// The number of the lock that knows the card; -1 if none does.
    virtual int GetChannelByCard(const std::string& cardNumber) const = 0;
    /// Whether a video device keeps face-recognition records that can be searched.
    virtual bool IsSupportFaceRecognition() const { return false; }
};

/// What the object of a DeviceType::Camera can be cast to.
class IDeviceIPC : public IDevice
{
public:
    virtual bool IsSupportTrackSplit() const = 0;
    virtual int GetAssistStreamCount() const = 0;
};

/// What the object of a DeviceType::NetworkRecorder can be cast to.
class IDeviceNVR : public IDevice
{
};

/// What the object of a DeviceType::IntelligentServer can be cast to.
class IDeviceIVSS : public IDevice
{
};

} // namespace ULVOLogic
