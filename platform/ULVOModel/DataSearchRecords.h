#pragma once

#include <QPixmap>

#include <string>
#include <vector>

// The rows of the client's search database and the conditions of its searches. Texts are UTF-8; times are
// "yyyy-MM-dd hh:mm:ss" local texts; picture paths are "/"-separated. A row's QPixmap stays null off the GUI thread.
namespace ULVOModel {

/// One detected behaviour event.
struct tagBehaviorAnalysisData
{
    qint64 nId = -1;
    std::string strDeviceId;
    std::string strChannelNo;
    std::string strChannelName;
    std::string strTime;
    int nEventType = 0;
    int nSecondType = 0;
    std::string strRemark;
    int nState = 0;
    int nRuleId = -1;
    int nReserved[4] = {};
    std::string strPicPath;
    std::string strPicPath2;
    std::string strPicPath3;
    std::string strPicUrl;
    std::string strPicUrl2;
    std::string strPicUrl3;
    QPixmap pixmap;
};
using BehaviorAnalysis_t = tagBehaviorAnalysisData;

/// One passing vehicle.
struct tagVehicleData
{
    qint64 nId = -1;
    std::string strChannelNo;
    std::string strDeviceId;
    std::string strChannelName;
    std::string strTime;
    std::string strPlateNumber;
    int nVehicleType = 0;
    int nVehicleBrand = 0;
    int nVehicleColor = 99;
    int nPlateColor = 99;
    int nAttribute1 = 1;
    int nAttribute2 = 1;
    int nAttribute3 = 1;
    std::string strScenePicPath;
    std::string strVehiclePicPath;
    std::string strPicPath3;
    std::string strScenePicUrl;
    std::string strPicUrl2;
    std::string strPicUrl3;
    QPixmap pixmap;
};
using VehicleData_t = tagVehicleData;

/// One captured face.
struct FaceFeatureData
{
    std::string strChannelNo;
    std::string strDeviceId;
    std::string strChannelName;
    std::string strCaptureTime;
    int nEventType = 0;
    int nReserved[2] = {};
    int nSimilarity = 0;
    int nAge = 0;
    int nGender = 0;
    int nMask = 0;
    int nBeard = 0;
    int nGlasses = 0;
    int nAttribute = -1;
    std::string strScenePicPath;
    std::string strFacePicPath;
    std::string strPicPath3;
    std::string strScenePicUrl;
    std::string strFacePicUrl;
    std::string strPicUrl3;
};
using FaceFeatureData_t = FaceFeatureData;

/// One captured person.
struct BodyFeatureData
{
    std::string strChannelNo;
    std::string strDeviceId;
    int nEventType = 0;
    std::string strChannelName;
    std::string strCaptureTime;
    int nAttribute = 0;
    int nGender = 0;
    int nHat = 0;
    int nCoat = 0;
    int nTrousers = 0;
    int nBag = 0;
    int nCoatColor = 0;
    int nTrousersColor = -1;
    std::string strScenePicPath;
    std::string strBodyPicPath;
    std::string strPicPath3;
    std::string strScenePicUrl;
    std::string strBodyPicUrl;
    std::string strPicUrl3;
};
using BodyFeatureData_t = BodyFeatureData;

/// A channel that a search is limited to: the decimal device id and channel number.
struct SearchChannel
{
    std::string strDeviceId;
    std::string strChannelNo;
};

/// What every search has: the time span (empty: unbounded), the channels (none: all) and the page.
struct SearchCondition
{
    std::string strBeginTime;
    std::string strEndTime;
    std::vector<SearchChannel> vecChannels;
    int nPageNum = 1; ///< From 1.
    int nPageSize = 20;
};

struct BehaviorAnalysisParam : SearchCondition
{
    std::vector<int> vecEventTypes; ///< None: every type.
};

struct QueryVehicleDataParam : SearchCondition
{
    std::string strPlateNumber; ///< Part of the plate; empty: any.
};

struct tagFaceFeatureSearchCondition : SearchCondition
{
    int nGender = -1; ///< -1: any.
};

struct tagBodyFeatureSearchCondition : SearchCondition
{
    int nGender = -1; ///< -1: any.
};

} // namespace ULVOModel
