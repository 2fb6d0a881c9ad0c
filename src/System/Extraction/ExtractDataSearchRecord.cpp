#include "System/Extraction/ExtractDataSearchRecord.h"

#include "Common/FileUtil.h"
#include "Common/InterfaceSetManager.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "JorvSdk/IJORVSDKIntelligent.h"
#include "System/Extraction/private/IntelligentConversion.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace Ambrel {
namespace {

constexpr int kPageSize = 20;
constexpr int kProgressSteps = 20;

/// The find types of each record kind, in the order their finds are opened.
const std::vector<int>& FindTypesOf(DataSearchExtractRecordType kind)
{
    using namespace JorvSdk::FindType;
    static const std::vector<int> kTypes[] = {
        {IvsEvent},
        {VehicleDetection},
        {FaceRecognition, FaceDetection},
        {HumanDetection},
        {IvsEvent, VehicleDetection, FaceRecognition, FaceDetection, HumanDetection},
    };
    static const std::vector<int> kNone;
    return kind >= DataSearchExtract_Ivs && kind <= DataSearchExtract_All ? kTypes[kind] : kNone;
}

const char* EndTextOf(int findType)
{
    switch (findType) {
    case JorvSdk::FindType::FaceRecognition:
        return QT_TRANSLATE_NOOP("Ambrel::ExtractDataSearchRecord",
                                 "Had extracted attendance target recognition rec %1");
    case JorvSdk::FindType::VehicleDetection:
        return QT_TRANSLATE_NOOP("Ambrel::ExtractDataSearchRecord", "Had extracted vehicle detection rec %1");
    case JorvSdk::FindType::FaceDetection:
        return QT_TRANSLATE_NOOP("Ambrel::ExtractDataSearchRecord", "Had extracted attendance face detection rec %1");
    case JorvSdk::FindType::IvsEvent:
        return QT_TRANSLATE_NOOP("Ambrel::ExtractDataSearchRecord", "Had extracted line crossing and intrusion rec %1");
    case JorvSdk::FindType::HumanDetection:
        return QT_TRANSLATE_NOOP("Ambrel::ExtractDataSearchRecord", "Had extracted human detection rec %1");
    default:
        return nullptr;
    }
}

bool IsSearchedDevice(int type)
{
    // Cameras keep no records of their own to search; queued, they would never end.
    return type == DeviceType::NetworkRecorder || type == DeviceType::IntelligentServer;
}

JorvSdk::FindTime ToFindTime(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

} // namespace

ExtractDataSearchRecord::ExtractDataSearchRecord()
    : m_dtBegin(QDateTime::currentDateTime().addDays(-30))
    , m_dtEnd(QDateTime::currentDateTime())
{
    qRegisterMetaType<JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO*>("STRUCT_MEDIAFILE_FACERECOGNITION_INFO");
    qRegisterMetaType<int64_t>("int64_t");
    qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
    qRegisterMetaType<JorvSdk::FaceDetectionPage>();
    qRegisterMetaType<JorvSdk::HumanTraitPage>();
    qRegisterMetaType<JorvSdk::TrafficCarPage>();
    qRegisterMetaType<JorvSdk::IvsEventPage>();
    qRegisterMetaType<std::vector<ULVOModel::FaceFeatureData>>("std::vector<ULVOModel::FaceFeatureData_t>");
    qRegisterMetaType<std::vector<ULVOModel::BodyFeatureData>>("std::vector<ULVOModel::BodyFeatureData_t>");
    qRegisterMetaType<std::vector<ULVOModel::tagVehicleData>>("std::vector<ULVOModel::VehicleData_t>");
    qRegisterMetaType<std::vector<ULVOModel::tagBehaviorAnalysisData>>("std::vector<ULVOModel::BehaviorAnalysis_t>");

    using Self = ExtractDataSearchRecord;
    connect(this, &Self::sgnFindRecognition, this, &Self::OnFindRecognition);
    connect(this, &Self::sgnDoFindRecognition, this, &Self::OnDoFindRecognition);
    connect(this, &Self::sgnDoFindFaceDetection, this, &Self::OnDoFindFaceDetection);
    connect(this, &Self::sgnDoFindHumanDetection, this, &Self::OnDoFindHumanDetection);
    connect(this, &Self::sgnDoFindVehicleDetection, this, &Self::OnDoFindVehicleDetection);
    connect(this, &Self::sgnDoFindIvsAlarm, this, &Self::OnDoFindIvsAlarm);
    connect(this, &Self::SignalStopDrawCardRec, this, &Self::OnStopDrawCardRec, Qt::QueuedConnection);
    connect(this, &Self::SignalDrawCardRec, this, &Self::OnDrawInsertDBRec, Qt::QueuedConnection);
}

ExtractDataSearchRecord::~ExtractDataSearchRecord()
{
    CloseAll();
    RegisterCallback(nullptr);
}

void ExtractDataSearchRecord::RegisterCallback(JorvSdk::IJORVSDKIntelligent* intelligent)
{
    // Registered twice, every message would be handled twice.
    if (m_pIntelligent)
        m_pIntelligent->RemoveMessageCallback(&ExtractDataSearchRecord::fpDataSearchCallBack, this);
    m_pIntelligent = intelligent;
    if (m_pIntelligent)
        m_pIntelligent->AddMessageCallback(&ExtractDataSearchRecord::fpDataSearchCallBack, this);
}

void ExtractDataSearchRecord::InitPtrInterfaceManager(CInterfaceSetManager* services)
{
    m_pDeviceManager = services ? services->GetDeviceManager() : g_ModuleManager.pDeviceManager;
    RegisterCallback(JorvSdk::FindModule<JorvSdk::IJORVSDKIntelligent>(services ? services->GetJorvSdk()
                                                                                : g_ModuleManager.pJorvSdk));
    if (!services) {
        const kalp::DMutexGuard lock(m_mutexFind);
        m_mapFind.clear();
    }
}

void ExtractDataSearchRecord::SetExtractRecordType(DataSearchExtractRecordType type)
{
    m_eRecordType = type;
}

DataSearchExtractRecordType ExtractDataSearchRecord::GetExtractRecordType() const
{
    return m_eRecordType;
}

void ExtractDataSearchRecord::PreparePictureFolder()
{
    QString root = QGetPictureDirPath();
    if (!root.endsWith('/'))
        root += '/';
    const QString folder = root + "DataSearchPic";
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        KALP_LOG(Error, "Cannot create the picture folder %s", qUtf8Printable(folder));
    m_strPicDir = folder;
}

void ExtractDataSearchRecord::SetIsExtractPic(bool withPictures)
{
    m_bExtractPic = withPictures;
    if (withPictures)
        PreparePictureFolder();
}

bool ExtractDataSearchRecord::IsExtractPic() const
{
    return m_bExtractPic;
}

void ExtractDataSearchRecord::CloseAll()
{
    std::map<FindKey, FindState> open;
    {
        const kalp::DMutexGuard lock(m_mutexFind);
        open.swap(m_mapFind);
    }
    if (!m_pIntelligent)
        return;
    for (const auto& entry : open) {
        if (entry.second.findHandle != 0)
            m_pIntelligent->StopFindFaceFile(entry.second.findHandle);
    }
}

int ExtractDataSearchRecord::StartExtractRecordByDevID(QString& begin, QString& end, QVector<qint64> deviceIds)
{
    const QDateTime from = QDateTime::fromString(begin, Common::kLocalTimeFormat);
    const QDateTime to = QDateTime::fromString(end, Common::kLocalTimeFormat);
    if (!from.isValid() || !to.isValid()) {
        KALP_LOG(Error, "Search extraction refused: unreadable window [%s, %s]", qUtf8Printable(begin),
                 qUtf8Printable(end));
        return -1;
    }
    m_nFindTotal = m_nNextStart = m_nStepSize = m_nExtracted = 0;
    m_nProgressStep = 1;
    // Finds left open would page into this start.
    CloseAll();
    if (m_bExtractPic && m_strPicDir.isEmpty())
        PreparePictureFolder();
    m_vecDeviceID = deviceIds;
    m_dtBegin = from;
    m_dtEnd = to;
    if (!m_pDeviceManager || !m_pIntelligent)
        return -1;

    const kalp::DMutexGuard lock(m_mutexFind);
    for (qint64 deviceId : m_vecDeviceID) {
        if (!IsSearchedDevice(m_pDeviceManager->GetDeviceType(deviceId)))
            continue;
        for (int findType : FindTypesOf(m_eRecordType))
            m_mapFind.insert({FindKey{deviceId, findType}, FindState{}});
    }
    qint64 previous = 0;
    bool first = true;
    for (const auto& entry : std::map<FindKey, FindState>(m_mapFind)) {
        if (first || entry.first.deviceId != previous)
            SearchDeviceRecordInfo(entry.first.deviceId);
        previous = entry.first.deviceId;
        first = false;
    }
    return -1;
}

int ExtractDataSearchRecord::SearchDeviceRecordInfo(qint64 deviceId)
{
    KALP_LOG(Info, "search device:[%lld],start time:[%lld],end time:[%lld]", static_cast<long long>(deviceId),
             static_cast<long long>(m_dtBegin.toMSecsSinceEpoch()),
             static_cast<long long>(m_dtEnd.toMSecsSinceEpoch()));
    m_nFindTotal = 0;
    emit sgnExtractDataSearchTextNotify(tr("Device %1 start to extract").arg(DeviceName(deviceId)));
    QElapsedTimer timer;
    timer.start();
    for (int findType : FindTypesOf(m_eRecordType)) {
        switch (findType) {
        case JorvSdk::FindType::IvsEvent:
            SearchDeviceTripwireInfo(deviceId);
            break;
        case JorvSdk::FindType::VehicleDetection:
            SearchDeviceVehicleDetectionInfo(deviceId);
            break;
        case JorvSdk::FindType::FaceRecognition:
            SearchDeviceTargetRecognitionInfo(deviceId);
            break;
        case JorvSdk::FindType::FaceDetection:
            SearchDeviceFaceDetectionInfo(deviceId);
            break;
        case JorvSdk::FindType::HumanDetection:
            SearchDeviceHumanDetectionInfo(deviceId);
            break;
        }
    }
    if (m_eRecordType == DataSearchExtract_All)
        KALP_LOG(Info, "find data search total elapsed:%lfms", timer.nsecsElapsed() / 1e6);
    return 0;
}

namespace {

/// A condition of its layout's constants with the extraction's window in it.
template <class Condition>
Condition WindowCondition(const QDateTime& begin, const QDateTime& end)
{
    Condition condition;
    condition.begin = ToFindTime(begin);
    condition.end = ToFindTime(end);
    return condition;
}

} // namespace

int ExtractDataSearchRecord::SearchDeviceTargetRecognitionInfo(qint64 deviceId)
{
    const auto condition = WindowCondition<JorvSdk::FaceRecognitionFindCondition>(m_dtBegin, m_dtEnd);
    KeepRequest(deviceId, JorvSdk::FindType::FaceRecognition,
                m_pIntelligent->StartFindFaceRecognition(deviceId, &condition));
    return 0;
}

int ExtractDataSearchRecord::SearchDeviceFaceDetectionInfo(qint64 deviceId)
{
    const auto condition = WindowCondition<JorvSdk::FaceDetectionFindCondition>(m_dtBegin, m_dtEnd);
    KeepRequest(deviceId, JorvSdk::FindType::FaceDetection,
                m_pIntelligent->StartFindFaceDetection(deviceId, &condition));
    return 0;
}

int ExtractDataSearchRecord::SearchDeviceVehicleDetectionInfo(qint64 deviceId)
{
    const auto condition = WindowCondition<JorvSdk::VehicleDetectionFindCondition>(m_dtBegin, m_dtEnd);
    KeepRequest(deviceId, JorvSdk::FindType::VehicleDetection,
                m_pIntelligent->StartFindVehicleDetection(deviceId, &condition));
    return 0;
}

int ExtractDataSearchRecord::SearchDeviceHumanDetectionInfo(qint64 deviceId)
{
    const auto condition = WindowCondition<JorvSdk::HumanDetectionFindCondition>(m_dtBegin, m_dtEnd);
    KeepRequest(deviceId, JorvSdk::FindType::HumanDetection,
                m_pIntelligent->StartFindHumanDetection(deviceId, &condition));
    return 0;
}

int ExtractDataSearchRecord::SearchDeviceTripwireInfo(qint64 deviceId)
{
    const auto condition = WindowCondition<JorvSdk::IvsEventFindCondition>(m_dtBegin, m_dtEnd);
    KeepRequest(deviceId, JorvSdk::FindType::IvsEvent, m_pIntelligent->StartFindIvsEvent(deviceId, &condition));
    return 0;
}

void ExtractDataSearchRecord::KeepRequest(qint64 deviceId, int findType, int request)
{
    const auto found = m_mapFind.find({deviceId, findType});
    if (found != m_mapFind.end())
        found->second.request = request;
}

void ExtractDataSearchRecord::SetDofindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start,
                                                int count, int findType)
{
    if (m_pIntelligent)
        m_pIntelligent->DoFindFaceFile(deviceId, passThrough, findHandle, start, count, m_bExtractPic, findType);
}

int ExtractDataSearchRecord::fpDataSearchCallBack(int, JorvSdk::JORVSDKCBMessage* message, void* user)
{
    if (!message || !user)
        return -1;
    return static_cast<ExtractDataSearchRecord*>(user)->DealWithFRMsg(message);
}

int ExtractDataSearchRecord::DealWithFRMsg(JorvSdk::JORVSDKCBMessage* message)
{
    const kalp::DMutexGuard lock(m_mutexFind);
    if (m_mapFind.empty())
        return 0;
    if (message->type == JorvSdk::MessageType::StartFindFaceFile) {
        const auto* opened = static_cast<const JorvSdk::StartFindFaceFileMsg*>(message);
        const FindKey key{opened->deviceId, opened->findType};
        const auto found = m_mapFind.find(key);
        if (found == m_mapFind.end() || found->second.ending) {
            KALP_LOG(Warning, "not find report devID[%lld], ignore notify!", static_cast<long long>(key.deviceId));
            return 0;
        }
        FindState& find = found->second;
        // Another extractor's find of the same device and kind answers all callbacks too.
        if (find.request > 0 && opened->sequence != find.request)
            return 0;
        if (opened->result != 0) {
            emit sgnExtractDataSearchTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(key.deviceId)));
            EndFind(key, find, true);
            return 0;
        }
        if (find.state != 0)
            return 0; // asking for the first page again would read its records twice
        {
            const QMutexLocker count(&m_mutexCount);
            m_nFindTotal += opened->total;
            find.state = 1;
            find.findHandle = opened->findHandle;
        }
        m_nStepSize = m_nFindTotal / kProgressSteps;
        KALP_LOG(Info, "find record devID[%lld],find handle:[%lld],current find count:[%d],find type:[%d]",
                 static_cast<long long>(key.deviceId), static_cast<long long>(opened->findHandle), opened->total,
                 key.findType);
        KALP_LOG(Info, "extract total num:[%d],one time count:[%d]", m_nFindTotal, m_nStepSize);
        emit sgnFindRecognition(key.deviceId, opened->findHandle, opened->total, key.findType);
        return 0;
    }
    if (message->type != JorvSdk::MessageType::DoFindFaceFile)
        return 0;

    const auto* page = static_cast<const JorvSdk::DoFindFaceFileMsg*>(message);
    const FindKey key{page->deviceId, page->findType};
    const auto found = m_mapFind.find(key);
    // Another extractor hears the same module: only a page of one of this extractor's own finds counts.
    if (found == m_mapFind.end() || found->second.ending || found->second.findHandle == 0 ||
        found->second.findHandle != page->findHandle)
        return 0;
    FindState& find = found->second;
    const int count = page->count;
    bool readable = page->result == 0 && count >= 0 && count <= kPageSize;
    const bool last = count < kPageSize;
    switch (key.findType) {
    case JorvSdk::FindType::FaceRecognition:
        readable = readable && (count == 0 || page->faceRecognition);
        if (readable) {
            auto* records = m_facePages.Copy(page->faceRecognition, count);
            emit sgnDoFindRecognition(key.deviceId, page->findHandle, page->passThrough, count, records,
                                      page->picturePaths, last, key.findType);
        }
        break;
    case JorvSdk::FindType::FaceDetection:
        readable = readable && page->faceDetection.size() == static_cast<size_t>(count);
        if (readable)
            emit sgnDoFindFaceDetection(key.deviceId, page->findHandle, page->passThrough, count, page->faceDetection,
                                        page->picturePaths, last, key.findType);
        break;
    case JorvSdk::FindType::HumanDetection:
        readable = readable && page->humanDetection.size() == static_cast<size_t>(count);
        if (readable)
            emit sgnDoFindHumanDetection(key.deviceId, page->findHandle, page->passThrough, count, page->humanDetection,
                                         page->picturePaths, last, key.findType);
        break;
    case JorvSdk::FindType::VehicleDetection:
        readable = readable && page->vehicleDetection.size() == static_cast<size_t>(count);
        if (readable)
            emit sgnDoFindVehicleDetection(key.deviceId, page->findHandle, page->passThrough, count,
                                           page->vehicleDetection, page->picturePaths, last, key.findType);
        break;
    case JorvSdk::FindType::IvsEvent:
        readable = readable && page->ivsEvents.size() == static_cast<size_t>(count);
        if (readable)
            emit sgnDoFindIvsAlarm(key.deviceId, page->findHandle, page->passThrough, count, page->ivsEvents,
                                   page->picturePaths, last, key.findType);
        break;
    default:
        return 0;
    }
    if (!readable) {
        emit sgnExtractDataSearchTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(key.deviceId)));
        EndFind(key, find, true);
    }
    return 0;
}

void ExtractDataSearchRecord::OnFindRecognition(qint64 deviceId, qint64 findHandle, int, int findType)
{
    int start = 0;
    {
        const kalp::DMutexGuard lock(m_mutexFind);
        const auto found = m_mapFind.find({deviceId, findType});
        if (found == m_mapFind.end() || found->second.findHandle != findHandle)
            return;
        start = found->second.nextStart;
    }
    SetDofindFaceFile(deviceId, 0, findHandle, start, kPageSize, findType);
}

void ExtractDataSearchRecord::EndFind(const FindKey& key, FindState& find, bool failed)
{
    if (find.ending)
        return;
    find.ending = true;
    find.failed = find.failed || failed;
    emit SignalStopDrawCardRec(key.deviceId, key.findType);
}

void ExtractDataSearchRecord::FinishPage(qint64 deviceId, qint64 findHandle, int passThrough, int count, bool lastPage,
                                         int findType)
{
    m_nNextStart += count;
    m_nExtracted += count;
    if (m_nExtracted >= m_nStepSize * m_nProgressStep) {
        const QMutexLocker lock(&m_mutexCount);
        ++m_nProgressStep;
        if (m_nProgressStep <= kProgressSteps)
            emit sgnRefreshProgressBar(m_nProgressStep);
    }
    int nextStart = 0;
    {
        const kalp::DMutexGuard lock(m_mutexFind);
        const auto found = m_mapFind.find({deviceId, findType});
        if (found == m_mapFind.end())
            return;
        if (lastPage) {
            EndFind(found->first, found->second, false);
            return;
        }
        nextStart = found->second.nextStart;
    }
    SetDofindFaceFile(deviceId, passThrough, findHandle, nextStart, kPageSize, findType);
}

namespace {

/// Converts a page of shared records with `convert(record, naming)`.
template <class Row, class Page, class Convert>
std::vector<Row> ConvertPage(const Page& page, IntelligentConversion::PictureNaming naming, Convert convert)
{
    std::vector<Row> rows;
    rows.reserve(page.size());
    for (const auto& record : page) {
        if (record)
            rows.push_back(convert(*record, naming));
        ++naming.pageIndex;
    }
    return rows;
}

} // namespace

#define AMBREL_PAGE_PROLOGUE                                                                                           \
    IntelligentConversion::PictureNaming naming{m_bExtractPic, m_strPicDir, deviceId, 0,                               \
                                                static_cast<int>(QDateTime::currentSecsSinceEpoch())};                 \
    {                                                                                                                  \
        const kalp::DMutexGuard lock(m_mutexFind);                                                                     \
        const auto found = m_mapFind.find({deviceId, findType});                                                       \
        if (found == m_mapFind.end() || found->second.ending || found->second.findHandle != findHandle)                \
            return;                                                                                                    \
        found->second.nextStart += count;                                                                              \
        found->second.extracted += count;                                                                              \
        m_batchFinds.push_back(found->first);                                                                          \
    }

void ExtractDataSearchRecord::OnDoFindRecognition(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                                  JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO* records,
                                                  const std::vector<std::string>&, bool lastPage, int findType)
{
    const auto owned = m_facePages.Take(records);
    AMBREL_PAGE_PROLOGUE
    std::vector<ULVOModel::FaceFeatureData> faces;
    for (int i = 0; i < count; ++i, ++naming.pageIndex) {
        if (records[i].valid != 0)
            faces.push_back(IntelligentConversion::FromFaceRecognition(records[i], naming));
    }
    emit SignalDrawCardRec(faces, {}, {}, {});
    FinishPage(deviceId, findHandle, passThrough, count, lastPage, findType);
}

void ExtractDataSearchRecord::OnDoFindFaceDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                                    JorvSdk::FaceDetectionPage records, const std::vector<std::string>&,
                                                    bool lastPage, int findType)
{
    AMBREL_PAGE_PROLOGUE
    emit SignalDrawCardRec(
        ConvertPage<ULVOModel::FaceFeatureData>(records, naming, &IntelligentConversion::FromFaceDetection), {}, {},
        {});
    FinishPage(deviceId, findHandle, passThrough, count, lastPage, findType);
}

void ExtractDataSearchRecord::OnDoFindHumanDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                                     JorvSdk::HumanTraitPage records, const std::vector<std::string>&,
                                                     bool lastPage, int findType)
{
    AMBREL_PAGE_PROLOGUE
    emit SignalDrawCardRec(
        {}, ConvertPage<ULVOModel::BodyFeatureData>(records, naming, &IntelligentConversion::FromHuman), {}, {});
    FinishPage(deviceId, findHandle, passThrough, count, lastPage, findType);
}

void ExtractDataSearchRecord::OnDoFindVehicleDetection(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                                       JorvSdk::TrafficCarPage records, const std::vector<std::string>&,
                                                       bool lastPage, int findType)
{
    AMBREL_PAGE_PROLOGUE
    emit SignalDrawCardRec(
        {}, {}, ConvertPage<ULVOModel::tagVehicleData>(records, naming, &IntelligentConversion::FromVehicle), {});
    FinishPage(deviceId, findHandle, passThrough, count, lastPage, findType);
}

void ExtractDataSearchRecord::OnDoFindIvsAlarm(qint64 deviceId, qint64 findHandle, int passThrough, int count,
                                               JorvSdk::IvsEventPage records, const std::vector<std::string>&,
                                               bool lastPage, int findType)
{
    AMBREL_PAGE_PROLOGUE
    const auto convert = [this](const JorvSdk::__MEDIAFILE_IVS_EVENT_INFO& record,
                                const IntelligentConversion::PictureNaming& naming) {
        static const char* const kObjects[] = {QT_TR_NOOP("Unknown"), QT_TR_NOOP("Other"), QT_TR_NOOP("Human"),
                                               QT_TR_NOOP("Vehicle"), QT_TR_NOOP("NonMotor")};
        const bool known = record.objectType >= 0 && record.objectType < 5;
        return IntelligentConversion::FromIvsEvent(record, naming, known ? tr(kObjects[record.objectType]) : QString());
    };
    emit SignalDrawCardRec({}, {}, {}, ConvertPage<ULVOModel::tagBehaviorAnalysisData>(records, naming, convert));
    FinishPage(deviceId, findHandle, passThrough, count, lastPage, findType);
}

#undef AMBREL_PAGE_PROLOGUE

namespace {

/// Where the copies take their pictures from: only the platform's own picture folder, since a record can name any
/// local file, which the exports would then pack.
class PictureSources
{
public:
    explicit PictureSources(const std::string& folder)
        : m_folder(folder.empty() ? QString() : QFileInfo(QFile::decodeName(folder.c_str())).canonicalFilePath())
    {}

    /// The real path of a reported picture that lies inside the folder (links and ".." followed); empty for a missing
    /// file, and empty and logged for one outside.
    QString Accept(const QString& reported) const
    {
        const QFileInfo source(reported);
        if (!source.exists())
            return {};
        const QString real = source.canonicalFilePath();
        if (m_folder.isEmpty() || !real.startsWith(m_folder + '/')) {
            KALP_LOG(Warning, "The picture %s lies outside the SDK's picture folder and is not copied",
                     qUtf8Printable(reported));
            return {};
        }
        return QFileInfo(real).isFile() ? real : QString();
    }

private:
    QString m_folder;
};

/// Copies a picture to a free target; false, logged when the copy itself fails, when nothing was copied.
bool CopyPicture(const QString& source, const QString& target)
{
    if (source.isEmpty())
        return false;
    QFile file(source);
    if (file.copy(target))
        return true;
    KALP_LOG(Warning, "copy file failed: %s-> %s", qUtf8Printable(source), qUtf8Printable(target));
    return false;
}

/// Copies each picture of the rows from where the platform reported it to the row's local path, which the exports
/// read. `pictures` pairs each reported-path member with its local-path member. Records can have the same local
/// name, so a name that is taken gives way to a free one; a picture that is not copied leaves its row without a local
/// path, so that the row never names a file that a later picture of the same name is copied to.
template <class Row, size_t N>
void SavePictures(std::vector<Row>& rows, const std::pair<std::string Row::*, std::string Row::*> (&pictures)[N],
                  const PictureSources& sources)
{
    for (Row& row : rows) {
        for (const auto& [reported, local] : pictures) {
            if ((row.*reported).empty() || (row.*local).empty())
                continue;
            QString target = QString::fromLocal8Bit((row.*local).c_str());
            if (QFileInfo::exists(target)) {
                const QFileInfo taken(target);
                target = Common::FreeFilePath(taken.path() + "/" + taken.completeBaseName(), "." + taken.suffix());
            }
            const QString source = sources.Accept(QString::fromLocal8Bit((row.*reported).c_str()));
            row.*local = CopyPicture(source, target) ? target.toLocal8Bit().toStdString() : std::string();
        }
    }
}

} // namespace

void ExtractDataSearchRecord::OnDrawInsertDBRec(std::vector<ULVOModel::FaceFeatureData> faces,
                                                std::vector<ULVOModel::BodyFeatureData> bodies,
                                                std::vector<ULVOModel::tagVehicleData> vehicles,
                                                std::vector<ULVOModel::tagBehaviorAnalysisData> behaviours)
{
    using Face = ULVOModel::FaceFeatureData;
    using Body = ULVOModel::BodyFeatureData;
    using Vehicle = ULVOModel::tagVehicleData;
    using Behaviour = ULVOModel::tagBehaviorAnalysisData;
    static const std::pair<std::string Face::*, std::string Face::*> kFacePictures[] = {
        {&Face::strScenePicUrl, &Face::strScenePicPath}, {&Face::strFacePicUrl, &Face::strFacePicPath}};
    static const std::pair<std::string Body::*, std::string Body::*> kBodyPictures[] = {
        {&Body::strScenePicUrl, &Body::strScenePicPath}, {&Body::strBodyPicUrl, &Body::strBodyPicPath}};
    static const std::pair<std::string Vehicle::*, std::string Vehicle::*> kVehiclePictures[] = {
        {&Vehicle::strScenePicUrl, &Vehicle::strScenePicPath}};
    static const std::pair<std::string Behaviour::*, std::string Behaviour::*> kBehaviourPictures[] = {
        {&Behaviour::strPicUrl, &Behaviour::strPicPath}};
    const PictureSources sources(m_pIntelligent ? m_pIntelligent->GetPictureFolder() : std::string());
    SavePictures(faces, kFacePictures, sources);
    SavePictures(bodies, kBodyPictures, sources);
    SavePictures(vehicles, kVehiclePictures, sources);
    SavePictures(behaviours, kBehaviourPictures, sources);

    const int result =
        ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData(behaviours, vehicles, faces, bodies);
    const kalp::DMutexGuard lock(m_mutexFind);
    const FindKey key = m_batchFinds.empty() ? FindKey{} : m_batchFinds.front();
    if (!m_batchFinds.empty())
        m_batchFinds.pop_front();
    if (result != 0) {
        KALP_LOG(Error, "Writing the search records of device %lld failed", static_cast<long long>(key.deviceId));
        const auto found = m_mapFind.find(key);
        if (found != m_mapFind.end())
            found->second.writeFailed = true;
        return;
    }
    m_nInserted += static_cast<int>(faces.size() + bodies.size());
    KALP_LOG(Info, "insert db count %d", m_nInserted);
}

void ExtractDataSearchRecord::OnStopDrawCardRec(qint64 deviceId, int findType)
{
    if (!m_pIntelligent)
        return;
    FindState find;
    bool empty = false;
    {
        const kalp::DMutexGuard lock(m_mutexFind);
        const auto found = m_mapFind.find({deviceId, findType});
        // A stop left over from an earlier start finds its find not ending, or gone.
        if (found == m_mapFind.end() || !found->second.ending)
            return;
        find = found->second;
        m_mapFind.erase(found);
        empty = m_mapFind.empty();
    }
    if (find.findHandle != 0)
        m_pIntelligent->StopFindFaceFile(find.findHandle);
    // The find's pages were queued before its stop, so they are written by now. A refused find still tells how far
    // it came, after its failure text.
    const char* endText = EndTextOf(findType);
    if (!find.writeFailed && endText)
        emit sgnExtractDataSearchTextNotify(QString("%1:\n").arg(DeviceName(deviceId)) +
                                            tr(endText).arg(find.extracted));
    m_nInserted = 0;
    if (empty)
        emit sgnExtractFinish();
}

void ExtractDataSearchRecord::StopExtractRecord()
{
    if (!m_pIntelligent)
        return;
    CloseAll();
    emit sgnExtractFinish();
}

QString ExtractDataSearchRecord::DeviceName(qint64 deviceId) const
{
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0)
        return {};
    return QString::fromStdString(info.name);
}

} // namespace Ambrel
