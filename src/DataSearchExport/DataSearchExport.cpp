#include "DataSearchExport/DataSearchExport.h"

#include "Common/ChannelId.h"
#include "DataSearch/DictionaryInfo.h"
#include "DataSearchExport/private/DictionaryText.h"
#include "DataSearchExport/private/ExportJob.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>

namespace Ambrel {
namespace {

#define EXPORT_TEXT(text) QT_TRANSLATE_NOOP("Ambrel::DataSearchExport", text)

constexpr int kPageSize = 10000;
constexpr int kProgressSteps = 20;
constexpr int kProgressPercentPerStep = 5;
constexpr int kQueryOk = 0;

namespace EventType {
constexpr int LineCrossing = 302;
constexpr int CrossRegion = 303;
constexpr int HumanMotion = 933;
constexpr int VehicleMotion = 934;
constexpr int TargetRecognition = 579;
constexpr int HumanDetection = 833;
constexpr int VehicleTrait = 4001;
} // namespace EventType

constexpr const char* kBehaviorTitles[] = {EXPORT_TEXT("No."),    EXPORT_TEXT("Event Type"),
                                           EXPORT_TEXT("Time"),   EXPORT_TEXT("Channel Name"),
                                           EXPORT_TEXT("Remark"), EXPORT_TEXT("Capture Picture")};
constexpr const char* kVehicleTitles[] = {EXPORT_TEXT("No."),           EXPORT_TEXT("Event Type"),
                                          EXPORT_TEXT("Time"),          EXPORT_TEXT("Channel Name"),
                                          EXPORT_TEXT("Vehicle Plate"), EXPORT_TEXT("Vehicle Color"),
                                          EXPORT_TEXT("Vehicle Type"),  EXPORT_TEXT("Vehicle Logo"),
                                          EXPORT_TEXT("Plate Color"),   EXPORT_TEXT("Car ScenePicture Picture"),
                                          EXPORT_TEXT("Car Picture")};
constexpr const char* kFaceTitles[] = {EXPORT_TEXT("No."),
                                       EXPORT_TEXT("Event Type"),
                                       EXPORT_TEXT("Capture Time"),
                                       EXPORT_TEXT("Channel Name"),
                                       EXPORT_TEXT("Age"),
                                       EXPORT_TEXT("Gender"),
                                       EXPORT_TEXT("beard"),
                                       EXPORT_TEXT("Mask"),
                                       EXPORT_TEXT("Glasses"),
                                       EXPORT_TEXT("Export Capture Image"),
                                       EXPORT_TEXT("Export Face Cutout Image")};
constexpr const char* kBodyTitles[] = {EXPORT_TEXT("No."),
                                       EXPORT_TEXT("Event Type"),
                                       EXPORT_TEXT("Capture Time"),
                                       EXPORT_TEXT("Channel Name"),
                                       EXPORT_TEXT("Gender"),
                                       EXPORT_TEXT("Hat"),
                                       EXPORT_TEXT("Bag"),
                                       EXPORT_TEXT("Upper Garment"),
                                       EXPORT_TEXT("Upper Garment Color"),
                                       EXPORT_TEXT("Lower Garment"),
                                       EXPORT_TEXT("Lower Garment Color"),
                                       EXPORT_TEXT("Export Capture Image"),
                                       EXPORT_TEXT("Export Human Body Cutout Image")};
constexpr char kSimilarityTitle[] = EXPORT_TEXT("Similarity");
constexpr char kUnknown[] = EXPORT_TEXT("Unknown");

/// The column after which the device exports put their similarity.
constexpr int kSimilarityAfter = 3;

template <size_t N>
QString Title(const char* const (&titles)[N], int column)
{
    return column >= 0 && size_t(column) < N ? DataSearchExport::tr(titles[column]) : QString();
}

QString GetBehaviorEventTypeStr(int type)
{
    switch (type) {
    case EventType::LineCrossing:
        return QObject::tr("Line Crossing");
    case EventType::CrossRegion:
        return QObject::tr("Cross Region");
    case EventType::HumanMotion:
        return QObject::tr("iMD(Human)");
    case EventType::VehicleMotion:
        return QObject::tr("iMD(Vehicle)");
    default:
        return {};
    }
}

struct GlassesText
{
    int code;
    const char* text;
};

constexpr GlassesText kDeviceGlasses[] = {{1, EXPORT_TEXT("NonGlasses")},
                                          {2, EXPORT_TEXT("General")},
                                          {3, EXPORT_TEXT("SunGlasses")},
                                          {4, EXPORT_TEXT("BlackGlasses")}};

QString DeviceGlassesText(int code)
{
    for (const GlassesText& entry : kDeviceGlasses)
        if (entry.code == code)
            return DataSearchExport::tr(entry.text);
    return DataSearchExport::tr(kUnknown);
}

/// A decimal id text as C's conversion reads it: leading blanks and a sign allowed, digits up to the first other
/// character, 0 without any; kept 64 bits wide.
qint64 DecimalId(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

int DecimalChannel(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value < INT_MIN || value > INT_MAX ? 0 : int(value);
}

/// Device and channel of a "device$unitType$unitIndex$channel" text, scanned as the SDK writes it; a value that the
/// text does not reach stays 0, so "12" is channel 0 of device 12 and "12abc" device 12 as well.
std::pair<qint64, int> DeviceAndChannel(const std::string& channelId)
{
    if (const auto id = ChannelId::ScanSdkText(channelId.c_str()))
        return {id->deviceId, id->ChannelNumber().value_or(0)};
    return {ChannelId::ScanSdkDevice(channelId.c_str()).value_or(0), 0};
}

using DictionaryLookup = int (DataSearch::CDictionaryInfo::*)(qint64, DataSearch::DictionaryInfo&) const;

std::string VehicleDictionaryText(DictionaryLookup lookup, int code)
{
    // A fresh entry for each lookup, so that an unknown code cannot show the previous column's text.
    DataSearch::DictionaryInfo entry;
    (DataSearch::CDictionaryInfo::GetInstance()->*lookup)(qint64(code), entry);
    return GetDictionaryTextByLanguage(entry).toStdString();
}

template <typename T>
const T* RecordOf(const T& record)
{
    return &record;
}

// Device records come as shared pointers, which may be empty.
template <typename T>
const T* RecordOf(const boost::shared_ptr<T>& record)
{
    return record.get();
}

template <typename Kind, typename Record>
void CopyPictures(ExportJob& job, const Record& record)
{
    for (const auto picture : Kind::kPictures)
        job.CopyPicture(record.*picture);
}

/// The cells of a record after its running number; the pictures come last, in the order they are copied.
template <typename Kind, typename Record>
void WriteCells(ExportJob& job, const Record& record)
{
    Kind::Cells(job, record);
    for (const auto picture : Kind::kPictures)
        job.Picture(record.*picture);
}

/// The number of matching records: from the count query where the kind has one, else from its first page.
template <typename Kind, typename Condition, typename Record>
int QueryTotal(Condition& condition, std::vector<Record>& records, int& total)
{
    auto* database = ULVOModel::DataSearchDBManager::GetInstance();
    if constexpr (std::is_invocable_v<decltype(Kind::kTotal), decltype(database), Condition&, int&>)
        return (database->*Kind::kTotal)(condition, total);
    else
        return (database->*Kind::kTotal)(condition, records, total);
}

template <typename Kind, typename Condition, typename Record>
int QueryPage(Condition& condition, std::vector<Record>& records)
{
    int count = 0;
    return (ULVOModel::DataSearchDBManager::GetInstance()->*Kind::kPage)(condition, records, count);
}

std::string Similarity(int percent)
{
    return std::to_string(percent) + "%";
}

/// 5, 10, ... 95 as the records pass, one step each count/20 records.
class Progress
{
public:
    Progress(DataSearchExport& owner, int count)
        : m_owner(owner)
        , m_step(count / kProgressSteps)
    {}

    void Before(int index)
    {
        if (index <= m_step * m_level)
            return;
        if (m_level < kProgressSteps)
            emit m_owner.SgnProgress(kProgressPercentPerStep * m_level);
        ++m_level;
    }

private:
    DataSearchExport& m_owner;
    int m_step;
    int m_level = 1;
};

} // namespace

struct DataSearchExport::Kinds
{
    // What each export reads of its records: its pictures, in the order they are copied, and its cells between the
    // running number and the pictures.

    struct Behavior
    {
        static constexpr auto kPackage = &DataSearchExport::PackageFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStrBehaviorAnalysis;
        static constexpr std::string ULVOModel::tagBehaviorAnalysisData::*kPictures[] = {
            &ULVOModel::tagBehaviorAnalysisData::strPicPath};
        static void Cells(ExportJob& job, const ULVOModel::tagBehaviorAnalysisData& r)
        {
            job.Text(GetBehaviorEventTypeStr(r.nEventType));
            job.Text(r.strTime);
            job.Text(job.ChannelName(DecimalId(r.strDeviceId), DecimalChannel(r.strChannelNo)));
            job.Text(r.strRemark);
        }
        static constexpr auto kTotal = &ULVOModel::DataSearchDBManager::QueryBehaviorAnalysisNum;
        static constexpr auto kPage = &ULVOModel::DataSearchDBManager::QueryBehaviorAnalysisData;
    };

    struct Vehicle
    {
        static constexpr auto kPackage = &DataSearchExport::PackageVehicleFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStrVehicle;
        static constexpr std::string ULVOModel::tagVehicleData::*kPictures[] = {
            &ULVOModel::tagVehicleData::strScenePicPath, &ULVOModel::tagVehicleData::strVehiclePicPath};
        static void Cells(ExportJob& job, const ULVOModel::tagVehicleData& r)
        {
            using Dictionary = DataSearch::CDictionaryInfo;
            job.Text(job.EventName(EventType::VehicleTrait));
            job.Text(r.strTime);
            job.Text(job.ChannelName(DecimalId(r.strDeviceId), DecimalChannel(r.strChannelNo)));
            job.Text(r.strPlateNumber);
            job.Text(VehicleDictionaryText(&Dictionary::GetCarColorDictionaryByCode, r.nVehicleColor));
            job.Text(VehicleDictionaryText(&Dictionary::GetCarTypeDictionaryByCode, r.nVehicleType));
            job.Text(VehicleDictionaryText(&Dictionary::GetCarBrandDictionaryByCode, r.nVehicleBrand));
            job.Text(VehicleDictionaryText(&Dictionary::GetCarNumColorDictionaryByCode, r.nPlateColor));
        }
        static constexpr auto kTotal = &ULVOModel::DataSearchDBManager::QueryVehicleNum;
        static constexpr auto kPage = &ULVOModel::DataSearchDBManager::QueryVehicleData;
    };

    struct Face
    {
        static constexpr auto kPackage = &DataSearchExport::PackageFaceFeatureFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStr_FaceFeature;
        static constexpr std::string ULVOModel::FaceFeatureData::*kPictures[] = {
            &ULVOModel::FaceFeatureData::strScenePicPath, &ULVOModel::FaceFeatureData::strFacePicPath};
        static void Cells(ExportJob& job, const ULVOModel::FaceFeatureData& r)
        {
            AiTextTranslator& texts = job.Translator();
            job.Text(job.EventName(r.nEventType));
            job.Text(r.strCaptureTime);
            job.Text(job.ChannelName(DecimalId(r.strDeviceId), DecimalChannel(r.strChannelNo)));
            job.Text(texts.TransAgeGroup(r.nAge));
            job.Text(texts.TransGender(r.nGender));
            job.Text(texts.TransBeard(r.nBeard));
            job.Text(texts.TransMask(r.nMask));
            job.Text(texts.TransGlasses(r.nGlasses));
        }
        // The face database has no count: the caller's own query gives the total.
        static constexpr auto kTotal = &ULVOModel::DataSearchDBManager::QueryFaceFeatureData;
        static constexpr auto kPage = &ULVOModel::DataSearchDBManager::QueryFaceFeatureData;
    };

    struct Body
    {
        static constexpr auto kPackage = &DataSearchExport::PackageBodyFeatureFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStr_BodyFeature;
        static constexpr std::string ULVOModel::BodyFeatureData::*kPictures[] = {
            &ULVOModel::BodyFeatureData::strScenePicPath, &ULVOModel::BodyFeatureData::strBodyPicPath};
        static void Cells(ExportJob& job, const ULVOModel::BodyFeatureData& r)
        {
            AiTextTranslator& texts = job.Translator();
            job.Text(job.EventName(r.nEventType));
            job.Text(r.strCaptureTime);
            job.Text(job.ChannelName(DecimalId(r.strDeviceId), DecimalChannel(r.strChannelNo)));
            job.Text(texts.TransGender(r.nGender));
            job.Text(texts.TransHat(r.nHat));
            job.Text(texts.TransBag(r.nBag));
            job.Text(texts.TransCoat(r.nCoat));
            job.Text(texts.TransCoatColor(r.nCoatColor));
            job.Text(texts.TransTrousers(r.nTrousers));
            job.Text(texts.TransTrousersColor(r.nTrousersColor));
        }
        static constexpr auto kTotal = &ULVOModel::DataSearchDBManager::QueryBodyFeatureData;
        static constexpr auto kPage = &ULVOModel::DataSearchDBManager::QueryBodyFeatureData;
    };

    struct DevFace
    {
        static constexpr auto kPackage = &DataSearchExport::PackageDevFaceFeatureFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStr_FaceFeature;
        static constexpr int kColumns[] = {0, 1, 2, 3, 4, 5, 8, 9, 10};
        static constexpr std::string JorvSdk::tagFaceData::*kPictures[] = {&JorvSdk::tagFaceData::strScenePicPath,
                                                                           &JorvSdk::tagFaceData::strFacePicPath};
        static void Cells(ExportJob& job, const JorvSdk::tagFaceData& r)
        {
            AiTextTranslator& texts = job.Translator();
            job.Text(job.EventName(EventType::TargetRecognition));
            job.Text(r.strCaptureTime);
            job.Text(job.ChannelName(r.nDeviceId, r.nChannel));
            job.Text(Similarity(r.nSimilarity));
            job.Text(texts.TransAgeGroup(r.nAge));
            job.Text(texts.TransGender(r.nGender));
            job.Text(DeviceGlassesText(r.nGlasses));
        }
    };

    struct DevVehicle
    {
        static constexpr auto kPackage = &DataSearchExport::PackageDevVehicleFeatureFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStrVehicle;
        static constexpr int kColumns[] = {0, 1, 2, 3, 9, 10};
        static constexpr std::string JorvSdk::tagJorvHistoryVehicle::*kPictures[] = {
            &JorvSdk::tagJorvHistoryVehicle::strScenePicPath, &JorvSdk::tagJorvHistoryVehicle::strVehiclePicPath};
        static void Cells(ExportJob& job, const JorvSdk::tagJorvHistoryVehicle& r)
        {
            const auto [deviceId, channel] = DeviceAndChannel(r.strChannelId);
            job.Text(job.EventName(EventType::VehicleTrait));
            job.Text(r.strCaptureTime);
            job.Text(job.ChannelName(deviceId, channel));
            job.Text(Similarity(r.nSimilarity));
        }
    };

    struct DevBody
    {
        static constexpr auto kPackage = &DataSearchExport::PackageDevBodyFeatureFileNamePath;
        static constexpr auto kTitleOf = &DataSearchExport::GetInfoTypeStr_BodyFeature;
        static constexpr int kColumns[] = {0, 1, 2, 3, 11, 12};
        static constexpr std::string JorvSdk::tagJorvHistoryHuman::*kPictures[] = {
            &JorvSdk::tagJorvHistoryHuman::strScenePicPath, &JorvSdk::tagJorvHistoryHuman::strBodyPicPath};
        static void Cells(ExportJob& job, const JorvSdk::tagJorvHistoryHuman& r)
        {
            const auto [deviceId, channel] = DeviceAndChannel(r.strChannelId);
            job.Text(job.EventName(EventType::HumanDetection));
            job.Text(r.strCaptureTime);
            job.Text(job.ChannelName(deviceId, channel));
            job.Text(Similarity(r.nSimilarity));
        }
    };
};

DataSearchExport::DataSearchExport() = default;
DataSearchExport::~DataSearchExport() = default;

template <typename Kind, typename Condition, typename Record>
bool DataSearchExport::ExportFromPlatform(const QString& targetPath, Condition& condition, std::vector<Record>& records)
{
    ExportJob job(*this, targetPath);
    const bool fromDatabase = records.empty();
    int count = int(records.size());
    if (fromDatabase) {
        count = 0;
        if (QueryTotal<Kind>(condition, records, count) != kQueryOk) {
            KALP_LOG(Error, "ExportExcelFile_iCount: the search failed");
            return false;
        }
        if (count < 1) {
            KALP_LOG(Error, "ExportExcelFile_iCount:%d", count);
            return false;
        }
    }
    (this->*Kind::kPackage)(job, records);

    if (!job.OpenWorkbook(count))
        return false;
    QStringList titles;
    for (int column = 0; !(this->*Kind::kTitleOf)(column).isEmpty(); ++column)
        titles << (this->*Kind::kTitleOf)(column);
    job.WriteTitles(titles);

    Progress progress(*this, count);
    auto write = [&](const Record& record) {
        progress.Before(job.RecordCount());
        if (!job.BeginRecord())
            return false;
        WriteCells<Kind>(job, record);
        return true;
    };
    if (!fromDatabase) {
        for (const Record& record : records)
            if (!write(record))
                return false;
        return job.Finish();
    }

    const int pages = count / kPageSize + (count % kPageSize ? 1 : 0);
    for (int page = 1; page <= pages; ++page) {
        records.clear();
        condition.nPageNum = page;
        condition.nPageSize = kPageSize;
        if (QueryPage<Kind>(condition, records) != kQueryOk) {
            KALP_LOG(Error, "ExportExcelFile_QueryPage:%d, fail!", page);
            return false;
        }
        for (const Record& record : records) {
            CopyPictures<Kind>(job, record);
            if (!write(record))
                return false;
        }
    }
    return job.Finish();
}

template <typename Kind, typename Record>
bool DataSearchExport::ExportFromDevices(const QString& targetPath,
                                         const std::vector<boost::shared_ptr<Record>>& records)
{
    ExportJob job(*this, targetPath);
    (this->*Kind::kPackage)(job, records);
    const int count =
        int(std::count_if(records.begin(), records.end(), [](const auto& record) { return bool(record); }));
    if (count < 1) {
        KALP_LOG(Error, "ExportExcelFile:%d", count);
        return false;
    }
    if (!job.OpenWorkbook(count))
        return false;
    QStringList titles;
    for (int column : Kind::kColumns) {
        titles << (this->*Kind::kTitleOf)(column);
        if (column == kSimilarityAfter)
            titles << tr(kSimilarityTitle);
    }
    job.WriteTitles(titles);
    for (const boost::shared_ptr<Record>& record : records) {
        if (!record)
            continue;
        if (!job.BeginRecord())
            return false;
        WriteCells<Kind>(job, *record);
    }
    return job.Finish();
}

bool DataSearchExport::ExportBehaviorAnalysisExcelFile(QString targetPath, ULVOModel::BehaviorAnalysisParam condition,
                                                       std::vector<ULVOModel::tagBehaviorAnalysisData> records)
{
    return ExportFromPlatform<Kinds::Behavior>(targetPath, condition, records);
}

bool DataSearchExport::ExportVehicleExcelFile(QString targetPath, ULVOModel::QueryVehicleDataParam condition,
                                              std::vector<ULVOModel::tagVehicleData> records)
{
    return ExportFromPlatform<Kinds::Vehicle>(targetPath, condition, records);
}

bool DataSearchExport::ExportFaceFeatureExcelFile(QString targetPath,
                                                  ULVOModel::tagFaceFeatureSearchCondition condition,
                                                  std::vector<ULVOModel::FaceFeatureData> records)
{
    return ExportFromPlatform<Kinds::Face>(targetPath, condition, records);
}

bool DataSearchExport::ExportBodyFeatureExcelFile(QString targetPath,
                                                  ULVOModel::tagBodyFeatureSearchCondition condition,
                                                  std::vector<ULVOModel::BodyFeatureData> records)
{
    return ExportFromPlatform<Kinds::Body>(targetPath, condition, records);
}

bool DataSearchExport::ExportDevVehicleFeatureExcelFile(
    QString targetPath, std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryVehicle>> records)
{
    return ExportFromDevices<Kinds::DevVehicle>(targetPath, records);
}

bool DataSearchExport::ExportDevBodyFeatureExcelFile(
    QString targetPath, std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryHuman>> records)
{
    return ExportFromDevices<Kinds::DevBody>(targetPath, records);
}

bool DataSearchExport::ExportDevFaceFeatureExcelFile(QString targetPath,
                                                     std::vector<boost::shared_ptr<JorvSdk::tagFaceData>> records)
{
    return ExportFromDevices<Kinds::DevFace>(targetPath, records);
}

template <typename Kind, typename Records>
bool DataSearchExport::PackageRecords(ExportJob& job, const Records& records)
{
    if (!job.MakeFolder())
        return false;
    for (const auto& entry : records)
        if (const auto* record = RecordOf(entry))
            CopyPictures<Kind>(job, *record);
    return true;
}

bool DataSearchExport::PackageFileNamePath(ExportJob& job,
                                           const std::vector<ULVOModel::tagBehaviorAnalysisData>& records)
{
    return PackageRecords<Kinds::Behavior>(job, records);
}

bool DataSearchExport::PackageVehicleFileNamePath(ExportJob& job, const std::vector<ULVOModel::tagVehicleData>& records)
{
    return PackageRecords<Kinds::Vehicle>(job, records);
}

bool DataSearchExport::PackageFaceFeatureFileNamePath(ExportJob& job,
                                                      const std::vector<ULVOModel::FaceFeatureData>& records)
{
    return PackageRecords<Kinds::Face>(job, records);
}

bool DataSearchExport::PackageBodyFeatureFileNamePath(ExportJob& job,
                                                      const std::vector<ULVOModel::BodyFeatureData>& records)
{
    return PackageRecords<Kinds::Body>(job, records);
}

bool DataSearchExport::PackageDevFaceFeatureFileNamePath(
    ExportJob& job, const std::vector<boost::shared_ptr<JorvSdk::tagFaceData>>& records)
{
    return PackageRecords<Kinds::DevFace>(job, records);
}

bool DataSearchExport::PackageDevVehicleFeatureFileNamePath(
    ExportJob& job, const std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryVehicle>>& records)
{
    return PackageRecords<Kinds::DevVehicle>(job, records);
}

bool DataSearchExport::PackageDevBodyFeatureFileNamePath(
    ExportJob& job, const std::vector<boost::shared_ptr<JorvSdk::tagJorvHistoryHuman>>& records)
{
    return PackageRecords<Kinds::DevBody>(job, records);
}

bool DataSearchExport::CreateDir(const std::string& base, const std::string& name, QString& path)
{
    path = QString("%1/%2").arg(QString::fromStdString(base), QString::fromStdString(name));
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        KALP_LOG(Error, "[%s]create failed!", qUtf8Printable(path));
        return false;
    }
    if (QFileInfo(path).isDir())
        return true;
    KALP_LOG(Error, "Dir not exist!");
    return false;
}

QString DataSearchExport::GetInfoTypeStrBehaviorAnalysis(int column)
{
    return Title(kBehaviorTitles, column);
}

QString DataSearchExport::GetInfoTypeStrVehicle(int column)
{
    return Title(kVehicleTitles, column);
}

QString DataSearchExport::GetInfoTypeStr_FaceFeature(int column)
{
    return Title(kFaceTitles, column);
}

QString DataSearchExport::GetInfoTypeStr_BodyFeature(int column)
{
    return Title(kBodyTitles, column);
}

} // namespace Ambrel
