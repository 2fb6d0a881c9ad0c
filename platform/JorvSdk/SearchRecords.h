#pragma once

#include <QtGlobal>

#include <string>

// The records of a search on devices, as the client's search pages hold them. Texts are UTF-8; picture paths are
// local files, "/"-separated.
namespace JorvSdk {

/// One face that a recognition search found.
struct tagFaceData
{
    qint64 nDeviceId = 0;
    int nSimilarity = 0; ///< In percent.
    int nChannel = 0;
    std::string strCaptureTime;
    std::string strFacePicPath;
    std::string strScenePicPath;
    int nGender = 0;
    int nAge = 0;
    int nGlasses = 0;
};

/// One vehicle that a search found.
struct tagJorvHistoryVehicle
{
    std::string strChannelId; ///< "device$unitType$unitIndex$channel".
    std::string strCaptureTime;
    int nSimilarity = 0;
    std::string strVehiclePicPath;
    std::string strScenePicPath;
};

/// One person that a human-body search found.
struct tagJorvHistoryHuman
{
    std::string strChannelId; ///< "device$unitType$unitIndex$channel".
    std::string strCaptureTime;
    int nSimilarity = 0;
    std::string strBodyPicPath;
    std::string strScenePicPath;
};

} // namespace JorvSdk
