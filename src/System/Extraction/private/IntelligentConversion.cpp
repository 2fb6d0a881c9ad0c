#include "System/Extraction/private/IntelligentConversion.h"

#include "Common/LocalTime.h"
#include "Common/qcommon.h"
#include "DataSearch/DictionaryInfo.h"
#include "kalp/DTime.h"
#include "kalp/Log.h"

#include <QDateTime>

#include <cstring>

namespace IntelligentConversion {
namespace {

constexpr int kUnknownGender = 2;

int Gender(int code)
{
    return code == 1 ? 0 : code == 2 ? 1 : kUnknownGender;
}

int Mask(int code)
{
    return code == 2 ? 3 : code == 3 ? 2 : 1;
}

int Beard(int code)
{
    return code == 2 ? 3 : code == 3 ? 2 : 0;
}

/// Fills the common fields of a row.
template <class Row>
void Place(Row& row, qint64 deviceId, int channel, int nameChannel)
{
    row.strDeviceId = std::to_string(deviceId);
    row.strChannelNo = std::to_string(channel);
    row.strChannelName = QCommon::GetChannelName(deviceId, nameChannel, 1, -1);
}

/// The reported path and the local path of one picture; both empty for an empty path.
class Pictures
{
public:
    Pictures(const PictureNaming& naming, const JorvSdk::FindTime& time)
        : m_naming(naming)
        , m_time(time)
    {}

    void Take(const char* path, size_t size, std::string& local, std::string& reported)
    {
        if (!m_naming.wanted)
            return;
        const QString trimmed = QString::fromLocal8Bit(BoundedText(path, size).c_str()).trimmed();
        if (trimmed.isEmpty())
            return;
        reported = trimmed.toLocal8Bit().toStdString();
        // Widths of 2 are space-padded as stored names are. Only IVS events name the record's place in its page;
        // the others can repeat a name, which the copy then makes unique.
        const long long device = m_naming.deviceId;
        const QString name =
            m_naming.withPageIndex
                ? QString::asprintf("/%lld_%4d%2d%2d%2d%2d%2d-%d-%d-%d.jpg", device, m_time.year, m_time.month,
                                    m_time.day, m_time.hour, m_time.minute, m_time.second, m_naming.nowSeconds,
                                    m_naming.pageIndex, m_counter)
                : QString::asprintf("/%lld_%4d%2d%2d%2d%2d%2d-%d-%d.jpg", device, m_time.year, m_time.month, m_time.day,
                                    m_time.hour, m_time.minute, m_time.second, m_naming.nowSeconds, m_counter);
        ++m_counter;
        local = (m_naming.folder + name).toLocal8Bit().toStdString();
    }

private:
    const PictureNaming& m_naming;
    const JorvSdk::FindTime& m_time;
    int m_counter = 0;
};

int ByInName(int (DataSearch::CDictionaryInfo::*lookup)(const std::string&, DataSearch::DictionaryInfo&) const,
             const std::string& name, int fallback, const char* logFormat)
{
    if (name.empty())
        return fallback;
    DataSearch::DictionaryInfo info;
    const int code = (DataSearch::CDictionaryInfo::GetInstance()->*lookup)(name, info) == 0 ? info.nCode : fallback;
    KALP_LOG(Trace, logFormat, name.c_str(), code);
    return code;
}

} // namespace

QString TimeText(const JorvSdk::FindTime& time)
{
    return QDateTime::fromMSecsSinceEpoch(
               kalp::DTime::MakeTime(time.year, time.month, time.day, time.hour, time.minute, time.second))
        .toString(Common::kLocalTimeFormat);
}

std::string BoundedText(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

ULVOModel::FaceFeatureData FromFaceRecognition(const JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO& record,
                                               const PictureNaming& naming)
{
    ULVOModel::FaceFeatureData row;
    Place(row, naming.deviceId, record.channel, record.nameChannel);
    row.strCaptureTime = TimeText(record.time).toStdString();
    row.nEventType = kFaceRecognitionEvent;
    row.nGender = Gender(record.gender);
    row.nAge = record.age;
    if (record.glasses <= 2)
        row.nGlasses = record.glasses + 1;
    row.nMask = Mask(record.mask);
    row.nBeard = Beard(record.beard);
    row.nSimilarity = record.recognition;
    row.nAttribute = record.attribute;
    Pictures pictures(naming, record.time);
    if (record.capturePresent != 0)
        pictures.Take(record.capturePath, sizeof record.capturePath, row.strScenePicPath, row.strScenePicUrl);
    pictures.Take(record.facePath, sizeof record.facePath, row.strFacePicPath, row.strFacePicUrl);
    if (naming.wanted && row.strFacePicUrl.empty())
        KALP_LOG(Error, "%s doFindFile picture path is empty", "Ambrel::ExtractDataSearchRecord::OnDoFindRecognition");
    return row;
}

ULVOModel::FaceFeatureData FromFaceDetection(const JorvSdk::__MEDIAFILE_FACE_DETECTION_INFO& record,
                                             const PictureNaming& naming)
{
    // Detection codes its glasses otherwise than recognition does.
    static constexpr int kGlasses[] = {1, 3, 2, 4, 5};
    ULVOModel::FaceFeatureData row;
    Place(row, naming.deviceId, record.channel, record.channel);
    row.strCaptureTime = TimeText(record.time).toStdString();
    row.nEventType = kFaceDetectionEvent;
    row.nGender = Gender(record.gender);
    row.nAge = record.age;
    if (record.glasses >= 0 && record.glasses <= 4)
        row.nGlasses = kGlasses[record.glasses];
    row.nMask = Mask(record.mask);
    row.nBeard = Beard(record.beard);
    row.nAttribute = record.attribute;
    Pictures pictures(naming, record.time);
    pictures.Take(record.scenePath, sizeof record.scenePath, row.strScenePicPath, row.strScenePicUrl);
    if (naming.wanted && row.strScenePicUrl.empty())
        KALP_LOG(Error, "%s doFindFile picture path is empty",
                 "Ambrel::ExtractDataSearchRecord::OnDoFindFaceDetection");
    pictures.Take(record.facePath, sizeof record.facePath, row.strFacePicPath, row.strFacePicUrl);
    if (naming.wanted && row.strFacePicUrl.empty())
        KALP_LOG(Error, "%s doFindFile picture path is empty",
                 "Ambrel::ExtractDataSearchRecord::OnDoFindFaceDetection");
    return row;
}

ULVOModel::BodyFeatureData FromHuman(const JorvSdk::__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO& record,
                                     const PictureNaming& naming)
{
    ULVOModel::BodyFeatureData row;
    Place(row, naming.deviceId, record.channel, record.channel);
    row.strCaptureTime = TimeText(record.time).toStdString();
    row.nEventType = kHumanDetectionEvent;
    row.nGender = Gender(record.gender);
    row.nHat = record.hat == 1 ? 2 : record.hat == 2 ? 3 : 0;
    row.nCoat = record.coat == 1 ? 2 : record.coat == 2 ? 3 : 0;
    row.nTrousers = record.trousers >= 1 && record.trousers <= 3 ? record.trousers + 1 : 0;
    row.nBag = record.bag == 1 ? 2 : record.bag == 2 ? 4 : 0;
    row.nCoatColor = record.coatColor >= 1 && record.coatColor <= 11 ? record.coatColor : 0;
    row.nTrousersColor = record.trousersColor >= 1 && record.trousersColor <= 11 ? record.trousersColor : -1;
    row.nAttribute = record.attribute;
    Pictures pictures(naming, record.time);
    pictures.Take(record.capturePath, sizeof record.capturePath, row.strScenePicPath, row.strScenePicUrl);
    pictures.Take(record.bodyPath, sizeof record.bodyPath, row.strBodyPicPath, row.strBodyPicUrl);
    return row;
}

ULVOModel::tagVehicleData FromVehicle(const JorvSdk::__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX& record,
                                      const PictureNaming& naming)
{
    using Dictionary = DataSearch::CDictionaryInfo;
    ULVOModel::tagVehicleData row;
    Place(row, naming.deviceId, record.channel, record.channel);
    row.strTime = TimeText(record.time).toStdString();
    row.strPlateNumber = BoundedText(record.plateNumber, sizeof record.plateNumber);
    row.nVehicleType =
        ByInName(&Dictionary::GetCarTypeDictionaryByInName, BoundedText(record.vehicleType, sizeof record.vehicleType),
                 row.nVehicleType, "stIn.pVehicleType = %s, stOut.nVehicleType = %d");
    row.nVehicleBrand = ByInName(&Dictionary::GetCarBrandDictionaryByInName,
                                 BoundedText(record.vehicleBrand, sizeof record.vehicleBrand), row.nVehicleBrand,
                                 "stIn.pColorLogo = %s, stOut.nColorLogoIndex = %d");
    row.nVehicleColor = ByInName(&Dictionary::GetCarColorDictionaryByInName,
                                 BoundedText(record.vehicleColor, sizeof record.vehicleColor), row.nVehicleColor,
                                 "stIn.pVehicleColor = %s, stOut.nVehicleColor = %d");
    row.nPlateColor = ByInName(&Dictionary::GetCarNumColorDictionaryByInName,
                               BoundedText(record.plateColor, sizeof record.plateColor), row.nPlateColor,
                               "stIn.pPlateColor = %s, stOut.nPlateColor = %d");
    if (record.listCount > 0 && record.listFirst >= 1 && record.listFirst <= 5)
        row.nAttribute1 = record.listFirst + 1;
    row.nAttribute2 = record.value;
    if (record.firstCoded == 1 || record.firstCoded == 2)
        row.nAttribute3 = record.firstCoded + 1;
    Pictures pictures(naming, record.time);
    pictures.Take(record.scenePath, sizeof record.scenePath, row.strScenePicPath, row.strScenePicUrl);
    return row;
}

ULVOModel::tagBehaviorAnalysisData FromIvsEvent(const JorvSdk::__MEDIAFILE_IVS_EVENT_INFO& record,
                                                const PictureNaming& naming, const QString& remark)
{
    ULVOModel::tagBehaviorAnalysisData row;
    Place(row, naming.deviceId, record.channel, record.channel);
    row.strTime = TimeText(record.time).toStdString();
    row.nEventType = record.ruleType + kIvsEventBase;
    row.strRemark = remark.toStdString();
    PictureNaming indexed = naming;
    indexed.withPageIndex = true;
    Pictures pictures(indexed, record.time);
    pictures.Take(record.picturePath, sizeof record.picturePath, row.strPicPath, row.strPicUrl);
    return row;
}

} // namespace IntelligentConversion
