#pragma once

#include "ULVOLogic/DeviceTypes.h"

#include <QtGlobal>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {

struct Channel
{
    static constexpr int kMainStream = 1;

    std::string name;
    int number = 0;
    int unitType = UnitType::Video;
    bool online = true;
    /// A video file or a stream address for each stream type. The main stream stands in for one that is missing.
    std::map<int, std::string> sources = {};
    std::set<std::string> cards = {}; ///< The cards that a lock knows.
    qint64 id = 0;                    ///< Given by the device manager.
    /// A folder of video files that have their local start time, yyyyMMddhhmmss, in their names.
    std::string recordings = {};
};

/// All that the host knows of a device.
struct Device
{
    /// A camera with one video channel, number 0, that has the camera's name.
    static Device Camera(const std::string& name, const std::string& source = {});

    /// Appends channels of a unit type, numbered from 0 and named "<prefix> 1", "<prefix> 2" and so on.
    Device& AddChannels(int unitType, int count, const std::string& prefix = "Channel");
    const Channel* FindChannel(int unitType, int number) const;
    int CountChannels(int unitType) const;

    std::string name;
    int type = DeviceType::Camera;
    qint64 id = 0; ///< 0 lets the device manager choose.
    qint64 parentId = 0;
    bool online = true;
    std::vector<Channel> channels = {};

    std::string address = "127.0.0.1";
    int port = 80;
    int loginType = 0;
    std::string userName = {};
    std::string password = {};

    std::string model = {};
    int deviceClass = 0;
    int acsGeneration = 1;
    int assistStreamCount = 1;
    bool supportsTrackSplit = false;
    /// A video device that keeps face-recognition records.
    bool faceRecognition = false;
};

} // namespace host
