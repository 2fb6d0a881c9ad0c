#pragma once

#include <string>

/// The device texts of one capture, UTF-8.
struct CapPicDevInfo
{
    std::string strExtra; ///< free text for the picture record
    std::string strDevId; ///< decimal; read as a number in picture names (0 when it is none)
    std::string strDevName;
    std::string strCameraId; ///< "device$1$0$channel"
    std::string strChnName;
};
