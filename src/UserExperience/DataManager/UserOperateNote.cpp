#include "UserExperience/DataManager/UserOperateNote.h"

#include "UserExperience/DataManager/ExperienceThread.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserMgrCtrl/UserRoleCommon.h"

#include <QDateTime>

namespace {

constexpr int kWritePeriodMs = 1000;

} // namespace

UserOperateNote::UserOperateNote()
    : m_thread(std::make_unique<ExperienceThread>())
{
    connect(m_thread.get(), &ExperienceThread::SignalThreadRun, this, &UserOperateNote::OnOperateThreadRun,
            Qt::DirectConnection);
    m_thread->StartThread(kWritePeriodMs);
}

UserOperateNote::~UserOperateNote()
{
    m_thread->StopThread();
    // Notes given before the end are kept like any others.
    WriteQueued();
}

void UserOperateNote::SetDBParser(UserExperienceDBParser* store)
{
    const kalp::DMutexGuard lock(m_queueMutex);
    m_store = store;
}

void UserOperateNote::AddOperateNote(int nSolutionType, int nModuleType, int nOperate, QString szNote)
{
    Queued queued{{}, QDateTime::currentMSecsSinceEpoch()};
    OperateNoteInfo& note = queued.note;
    note.szUserName = UserRoleCommon::LogInUserName();
    note.nSolutionType = nSolutionType;
    note.nModuleType = nModuleType;
    note.nOperate = nOperate;
    note.szNote = std::move(szNote);
    const kalp::DMutexGuard lock(m_queueMutex);
    m_queue.push_back(std::move(queued));
}

void UserOperateNote::OnOperateThreadRun()
{
    WriteQueued();
}

void UserOperateNote::WriteQueued()
{
    QVector<OperateNoteInfo> batch;
    UserExperienceDBParser* store = nullptr;
    {
        const kalp::DMutexGuard lock(m_queueMutex);
        store = m_store;
        if (m_queue.empty() || !store)
            return;
        batch.reserve(int(m_queue.size()));
        for (; !m_queue.empty(); m_queue.pop_front()) {
            batch.append(std::move(m_queue.front().note));
            batch.last().szOperateTime =
                QDateTime::fromMSecsSinceEpoch(m_queue.front().msecsSinceEpoch).toString(kExperienceTimeFormat);
        }
    }
    store->InsertOperateNotes(batch);
}
