#pragma once

#include "UserExperience/DataManager/ExperienceRecords.h"
#include "kalp/DMutex.h"

#include <QObject>

#include <deque>
#include <memory>

class ExperienceThread;
class UserExperienceDBParser;

/// Collects operation notes: any thread queues one; once a second the collector's own thread writes what is queued
/// to the store as one batch. What is still queued at destruction is written then.
class UserOperateNote : public QObject
{
    Q_OBJECT

public:
    UserOperateNote();
    ~UserOperateNote() override;

    /// Borrowed; it must outlive the collector.
    void SetDBParser(UserExperienceDBParser* store);
    /// Any thread. The user's name and the time are added here.
    void AddOperateNote(int nSolutionType, int nModuleType, int nOperate, QString szNote);

public slots:
    /// On the collector's thread.
    void OnOperateThreadRun();

private:
    void WriteQueued();

    UserExperienceDBParser* m_store = nullptr;
    /// The time is formatted on the collector's thread, so that callers only copy.
    struct Queued
    {
        OperateNoteInfo note;
        qint64 msecsSinceEpoch;
    };
    std::deque<Queued> m_queue;
    std::unique_ptr<ExperienceThread> m_thread;
    kalp::DMutex m_queueMutex;
};
