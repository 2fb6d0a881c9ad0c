#include "host/sdk/IntelligentModule.h"

#include <QDateTime>

#include <algorithm>

namespace host {
namespace {

QDateTime ToDateTime(const JorvSdk::FindTime& time)
{
    return {QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second)};
}

} // namespace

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
    if (!condition)
        return -1;
    JorvSdk::StartFindFaceFileMsg answer;
    answer.deviceId = deviceId;
    answer.findType = JorvSdk::FindType::FaceRecognition;
    {
        const std::lock_guard lock(m_mutex);
        if (m_behaviours[deviceId].refuseFind) {
            answer.result = -1;
        } else {
            Find find;
            find.deviceId = deviceId;
            const QDateTime begin = ToDateTime(condition->begin);
            const QDateTime end = ToDateTime(condition->end);
            for (const FaceRecord& record : m_faces[deviceId]) {
                const QDateTime when = ToDateTime(record.info.time);
                if (when >= begin && when <= end)
                    find.records.push_back(record);
            }
            answer.findHandle = m_nextHandle++;
            answer.total = static_cast<int>(find.records.size());
            m_finds[answer.findHandle] = std::move(find);
        }
    }
    PostMessage(answer);
    return 0;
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
            const auto& all = found->second.records;
            const int first = std::clamp(start, 0, static_cast<int>(all.size()));
            const int last = std::clamp(start + std::max(0, count), first, static_cast<int>(all.size()));
            for (int i = first; i < last; ++i) {
                records->push_back(all[static_cast<size_t>(i)].info);
                page->picturePaths.push_back(withPictures ? all[static_cast<size_t>(i)].picturePath : std::string());
            }
        }
    }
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
