#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace JorvSdk {

/// One calibration point between the master's picture and a slave's position.
struct MasterSlavePoint
{
    std::int32_t mx = 0;
    std::int32_t my = 0;
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    std::int32_t sz = 0;
    std::int32_t wx = 0;
    std::int32_t wy = 0;
    std::uint32_t sensorID = 0;
};

/// An indexed group of calibration points, used by the roles that calibrate per scene.
struct MasterSlavePointPair
{
    std::uint32_t index = 0;
    std::vector<MasterSlavePoint> points;
};

/// One slave camera of a master.
struct MasterSlaveSecondary
{
    std::string id; ///< Channel id text of the slave camera.
    std::string sn;
    std::string ip;
    std::string userName;
    std::string password;
    std::vector<MasterSlavePoint> points;
    std::vector<MasterSlavePointPair> pairs;
    std::uint8_t flags[3] = {};
    std::int32_t preset = 1;
    std::int32_t extra[7] = {};
};

/// The tracking settings of one master camera and its slaves.
struct MasterSlaveConfig
{
    std::uint32_t role = 8;
    std::int32_t wideView = 0;
    std::int32_t expectMul = 0;
    std::int32_t engleX = 0;
    std::int32_t engleY = 0;
    std::int32_t reserved1[4] = {};
    std::int32_t trackIdleTime = 0;
    std::int32_t trackTime[2] = {}; ///< Shortest, then longest tracking time.
    std::int32_t reserved2 = 0;
    std::uint32_t autoTrack = 0;
    std::uint32_t scenenum = 1;
    std::int32_t reserved3 = 0;
    std::int64_t reserved4 = 0;
    std::uint8_t block[256] = {};
    std::int64_t reserved5 = 0;
    std::string id; ///< Channel id text of the master camera.
    std::string sn;
    std::string name;
    std::vector<MasterSlaveSecondary> slaves;
};

} // namespace JorvSdk
