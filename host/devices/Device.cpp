/*
 * Fills in device records and looks up their channels by unit type and number.
 */
#include "host/devices/Device.h"

#include <algorithm>

namespace host {

Device Device::Camera(const std::string& name, const std::string& source)
{
    Device camera{name};
    // The number 0 and the video unit type come from Channel's defaults.
    camera.channels.push_back({name});
    if (!source.empty())
        camera.channels.front().sources[Channel::kMainStream] = source;
    return camera;
}

Device& Device::AddChannels(int unitType, int count, const std::string& prefix)
{
    // Numbering restarts at 0 with each call, so one unit type should be added in one call:
    // FindChannel returns the first match only.
    for (int number = 0; number < count; ++number)
        channels.push_back({prefix + ' ' + std::to_string(number + 1), number, unitType});
    return *this;
}

const Channel* Device::FindChannel(int unitType, int number) const
{
    const auto found = std::find_if(channels.begin(), channels.end(), [=](const Channel& channel) {
        return channel.unitType == unitType && channel.number == number;
    });
    // The pointer leads into the channels vector and is valid only while the device lives and its
    // channels are not changed.
    return found == channels.end() ? nullptr : &*found;
}

int Device::CountChannels(int unitType) const
{
    return static_cast<int>(std::count_if(channels.begin(), channels.end(),
                                          [=](const Channel& channel) { return channel.unitType == unitType; }));
}

} // namespace host
