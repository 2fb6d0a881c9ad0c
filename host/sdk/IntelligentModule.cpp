#include "host/sdk/IntelligentModule.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <tuple>

namespace host {
namespace {

QDateTime ToDateTime(const JorvSdk::FindTime& time)
{
    return {QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
}

template <class Page>
Page InWindow(const Page& page, const QDateTime& begin, const QDateTime& end)
{
    Page kept;
    for (const auto& record : page) {
        const QDateTime when = ToDateTime(record->time);
        if (when >= begin && when <= end)
            kept.push_back(record);
    }
    return kept;
}

template <class Page>
Page Slice(const Page& page, int first, int last)
{
    return Page(page.begin() + first, page.begin() + last);
}

// The picture paths of each kind of record.
auto PathsOf(const JorvSdk::__MEDIAFILE_FACERECOGNITION_INFO*)
{
    using R = JorvSdk::__MEDIAFILE_FACERECOGNITION_INFO;
    return std::make_tuple(&R::capturePath, &R::facePath);
}
auto PathsOf(const JorvSdk::__MEDIAFILE_FACE_DETECTION_INFO*)
{
    using R = JorvSdk::__MEDIAFILE_FACE_DETECTION_INFO;
    return std::make_tuple(&R::scenePath, &R::facePath);
}
auto PathsOf(const JorvSdk::__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO*)
{
    using R = JorvSdk::__STRUCT_MEDIAFILE_HUMAN_TRAIT_INFO;
    return std::make_tuple(&R::capturePath, &R::bodyPath);
}
auto PathsOf(const JorvSdk::__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX*)
{
    return std::make_tuple(&JorvSdk::__STRUCT_MEDIAFILE_TRAFFICCAR_INFO_EX::scenePath);
}
auto PathsOf(const JorvSdk::__MEDIAFILE_IVS_EVENT_INFO*)
{
    return std::make_tuple(&JorvSdk::__MEDIAFILE_IVS_EVENT_INFO::picturePath);
}

template <class Record, class See>
void ForEachPicture(Record& record, See see)
{
    std::apply([&](auto... path) { (see(record.*path), ...); }, PathsOf(static_cast<const Record*>(nullptr)));
}

/// Copies of the page's records that name no picture, as a device sends them when pictures are not wanted.
template <class Page>
Page WithoutPictures(const Page& page)
{
    Page bare;
    bare.reserve(page.size());
    for (const auto& record : page) {
        auto copy = boost::make_shared<typename Page::value_type::element_type>(*record);
        ForEachPicture(*copy, [](auto& path) { std::fill(std::begin(path), std::end(path), '\0'); });
        bare.push_back(copy);
    }
    return bare;
}

} // namespace

void IntelligentModule::SetPictureFolder(const QString& folder)
{
    QDir().mkpath(folder);
    const std::lock_guard lock(m_mutex);
    m_pictureFolder = folder;
}

std::string IntelligentModule::GetPictureFolder() const
{
    const std::lock_guard lock(m_mutex);
    return QFile::encodeName(m_pictureFolder).toStdString();
}

template <class Record>
void IntelligentModule::GivePictures(Record& record)
{
    if (m_pictureFolder.isEmpty())
        return;
    ForEachPicture(record, [this](auto& path) {
        if (path[0] != '\0')
            return;
        const int number = ++m_pictures;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(number * 37 % 360, 200, 220));
        QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, QString::number(number));
        const QString file = QString("%1/picture-%2.jpg").arg(m_pictureFolder).arg(number);
        const QByteArray local = file.toLocal8Bit();
        // A path that would not fit its field, or a picture that cannot be written, stays without one.
        if (local.size() < static_cast<int>(sizeof path) && picture.save(file, "JPG"))
            qstrncpy(path, local.constData(), sizeof path);
    });
}

int IntelligentModule::Find::Total() const
{
    switch (findType) {
    case JorvSdk::FindType::FaceDetection:
        return static_cast<int>(others.faceDetection.size());
    case JorvSdk::FindType::HumanDetection:
        return static_cast<int>(others.humanDetection.size());
    case JorvSdk::FindType::VehicleDetection:
        return static_cast<int>(others.vehicleDetection.size());
    case JorvSdk::FindType::IvsEvent:
        return static_cast<int>(others.ivsEvents.size());
    default:
        return static_cast<int>(records.size());
    }
}

void IntelligentModule::AddRecords(qint64 deviceId, JorvSdk::FaceDetectionPage records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_others[deviceId].faceDetection;
    for (const auto& record : records) {
        if (record)
            GivePictures(*record);
    }
    kept.insert(kept.end(), records.begin(), records.end());
}

void IntelligentModule::AddRecords(qint64 deviceId, JorvSdk::HumanTraitPage records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_others[deviceId].humanDetection;
    for (const auto& record : records) {
        if (record)
            GivePictures(*record);
    }
    kept.insert(kept.end(), records.begin(), records.end());
}

void IntelligentModule::AddRecords(qint64 deviceId, JorvSdk::TrafficCarPage records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_others[deviceId].vehicleDetection;
    for (const auto& record : records) {
        if (record)
            GivePictures(*record);
    }
    kept.insert(kept.end(), records.begin(), records.end());
}

void IntelligentModule::AddRecords(qint64 deviceId, JorvSdk::IvsEventPage records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_others[deviceId].ivsEvents;
    for (const auto& record : records) {
        if (record)
            GivePictures(*record);
    }
    kept.insert(kept.end(), records.begin(), records.end());
}

template <class Condition>
void IntelligentModule::KeepCondition(int findType, const Condition& condition)
{
    const std::lock_guard lock(m_mutex);
    m_conditions[findType] = QByteArray(reinterpret_cast<const char*>(&condition), sizeof condition);
}

QByteArray IntelligentModule::LastCondition(int findType) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_conditions.find(findType);
    return found == m_conditions.end() ? QByteArray() : found->second;
}

template <class Condition>
int IntelligentModule::StartFindOfKind(qint64 deviceId, int findType, const Condition* condition)
{
    if (!condition || condition->size != Condition::kSize)
        return -1;
    KeepCondition(findType, *condition);
    return StartFindRecords(deviceId, findType, condition->begin, condition->end);
}

int IntelligentModule::StartFindFaceDetection(qint64 deviceId, const JorvSdk::FaceDetectionFindCondition* condition)
{
    return StartFindOfKind(deviceId, JorvSdk::FindType::FaceDetection, condition);
}

int IntelligentModule::StartFindHumanDetection(qint64 deviceId, const JorvSdk::HumanDetectionFindCondition* condition)
{
    return StartFindOfKind(deviceId, JorvSdk::FindType::HumanDetection, condition);
}

int IntelligentModule::StartFindVehicleDetection(qint64 deviceId,
                                                 const JorvSdk::VehicleDetectionFindCondition* condition)
{
    return StartFindOfKind(deviceId, JorvSdk::FindType::VehicleDetection, condition);
}

int IntelligentModule::StartFindIvsEvent(qint64 deviceId, const JorvSdk::IvsEventFindCondition* condition)
{
    return StartFindOfKind(deviceId, JorvSdk::FindType::IvsEvent, condition);
}

int IntelligentModule::StartFindRecords(qint64 deviceId, int findType, const JorvSdk::FindTime& beginTime,
                                        const JorvSdk::FindTime& endTime)
{
    JorvSdk::StartFindFaceFileMsg answer;
    answer.deviceId = deviceId;
    answer.findType = findType;
    {
        const std::lock_guard lock(m_mutex);
        if (m_behaviours[deviceId].refuseFind) {
            answer.result = -1;
            answer.sequence = ++m_requests;
        } else {
            const QDateTime begin = ToDateTime(beginTime);
            const QDateTime end = ToDateTime(endTime);
            const Stored& stored = m_others[deviceId];
            Find find;
            find.deviceId = deviceId;
            find.findType = findType;
            find.others.faceDetection = InWindow(stored.faceDetection, begin, end);
            find.others.humanDetection = InWindow(stored.humanDetection, begin, end);
            find.others.vehicleDetection = InWindow(stored.vehicleDetection, begin, end);
            find.others.ivsEvents = InWindow(stored.ivsEvents, begin, end);
            answer.findHandle = m_nextHandle++;
            answer.sequence = ++m_requests;
            answer.total = find.Total();
            m_finds[answer.findHandle] = std::move(find);
        }
    }
    PostMessage(answer);
    return answer.sequence;
}

IntelligentModule::~IntelligentModule()
{
    StopAnswering();
}

int IntelligentModule::GetRuleInfo(const char* cameraId, int)
{
    return cameraId ? 0 : -1;
}

int IntelligentModule::LockTarget(const char* cameraId, int, int, int, int, int)
{
    return cameraId ? 0 : -1;
}

int IntelligentModule::TrackPoint(qint64, int, int)
{
    return 0;
}

int IntelligentModule::TrackObject(qint64, int)
{
    return 0;
}

void IntelligentModule::AddFaceRecords(qint64 deviceId, std::vector<FaceRecord> records)
{
    const std::lock_guard lock(m_mutex);
    auto& kept = m_faces[deviceId];
    for (FaceRecord& record : records) {
        GivePictures(record.info);
        if (record.picturePath.empty() && !m_pictureFolder.isEmpty())
            record.picturePath = record.info.facePath;
    }
    kept.insert(kept.end(), records.begin(), records.end());
}

void IntelligentModule::SetFaceBehaviour(qint64 deviceId, const FaceBehaviour& behaviour)
{
    const std::lock_guard lock(m_mutex);
    m_behaviours[deviceId] = behaviour;
}

int IntelligentModule::OpenFinds() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_finds.size());
}

std::vector<int> IntelligentModule::PageStarts() const
{
    const std::lock_guard lock(m_mutex);
    return m_pageStarts;
}

int IntelligentModule::StartFindFaceRecognition(qint64 deviceId, const JorvSdk::FaceRecognitionFindCondition* condition)
{
    if (!condition || condition->size != JorvSdk::FaceRecognitionFindCondition::kSize)
        return -1;
    KeepCondition(JorvSdk::FindType::FaceRecognition, *condition);
    JorvSdk::StartFindFaceFileMsg answer;
    answer.deviceId = deviceId;
    answer.findType = JorvSdk::FindType::FaceRecognition;
    {
        const std::lock_guard lock(m_mutex);
        if (m_behaviours[deviceId].refuseFind) {
            answer.result = -1;
            answer.sequence = ++m_requests;
        } else {
            Find find;
            find.deviceId = deviceId;
            find.findType = JorvSdk::FindType::FaceRecognition;
            const QDateTime begin = ToDateTime(condition->begin);
            const QDateTime end = ToDateTime(condition->end);
            for (const FaceRecord& record : m_faces[deviceId]) {
                const QDateTime when = ToDateTime(record.info.time);
                if (when >= begin && when <= end)
                    find.records.push_back(record);
            }
            answer.findHandle = m_nextHandle++;
            answer.sequence = ++m_requests;
            answer.total = static_cast<int>(find.records.size());
            m_finds[answer.findHandle] = std::move(find);
        }
    }
    PostMessage(answer);
    return answer.sequence;
}

int IntelligentModule::DoFindFaceFile(qint64 deviceId, int passThrough, qint64 findHandle, int start, int count,
                                      bool withPictures, int findType)
{
    auto page = std::make_shared<JorvSdk::DoFindFaceFileMsg>();
    page->deviceId = deviceId;
    page->passThrough = passThrough + 1;
    page->findHandle = findHandle;
    page->asked = count;
    page->findType = findType;
    auto records = std::make_shared<std::vector<JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO>>();
    {
        const std::lock_guard lock(m_mutex);
        m_pageStarts.push_back(start);
        const auto found = m_finds.find(findHandle);
        if (found == m_finds.end() || found->second.deviceId != deviceId ||
            found->second.pages++ == m_behaviours[deviceId].failPage) {
            page->result = -1;
        } else {
            const Find& find = found->second;
            page->findType = find.findType == JorvSdk::FindType::FaceRecognition ? findType : find.findType;
            const int total = find.Total();
            const int first = std::clamp(start, 0, total);
            const int last = std::clamp(start + std::max(0, count), first, total);
            for (int i = first; i < last && find.findType == JorvSdk::FindType::FaceRecognition; ++i) {
                records->push_back(find.records[static_cast<size_t>(i)].info);
                page->picturePaths.push_back(withPictures ? find.records[static_cast<size_t>(i)].picturePath
                                                          : std::string());
            }
            page->faceDetection =
                Slice(find.others.faceDetection, std::min(first, static_cast<int>(find.others.faceDetection.size())),
                      std::min(last, static_cast<int>(find.others.faceDetection.size())));
            page->humanDetection =
                Slice(find.others.humanDetection, std::min(first, static_cast<int>(find.others.humanDetection.size())),
                      std::min(last, static_cast<int>(find.others.humanDetection.size())));
            page->vehicleDetection = Slice(find.others.vehicleDetection,
                                           std::min(first, static_cast<int>(find.others.vehicleDetection.size())),
                                           std::min(last, static_cast<int>(find.others.vehicleDetection.size())));
            page->ivsEvents =
                Slice(find.others.ivsEvents, std::min(first, static_cast<int>(find.others.ivsEvents.size())),
                      std::min(last, static_cast<int>(find.others.ivsEvents.size())));
            if (!withPictures) {
                page->faceDetection = WithoutPictures(page->faceDetection);
                page->humanDetection = WithoutPictures(page->humanDetection);
                page->vehicleDetection = WithoutPictures(page->vehicleDetection);
                page->ivsEvents = WithoutPictures(page->ivsEvents);
                for (JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO& face : *records)
                    ForEachPicture(face, [](auto& path) { std::fill(std::begin(path), std::end(path), '\0'); });
            }
            if (find.findType != JorvSdk::FindType::FaceRecognition)
                page->count = last - first;
        }
    }
    if (page->findType == JorvSdk::FindType::FaceRecognition || page->findType == JorvSdk::FindType::Recognition)
        page->count = static_cast<int>(records->size());
    Post([this, page, records] {
        page->faceRecognition = records->empty() ? nullptr : records->data();
        Deliver(*page);
    });
    return 0;
}

int IntelligentModule::StopFindFaceFile(qint64 findHandle)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_finds.erase(findHandle))
            return -1;
    }
    JorvSdk::StopFindFaceFileMsg closed;
    closed.findHandle = findHandle;
    PostMessage(closed);
    return 0;
}

} // namespace host
