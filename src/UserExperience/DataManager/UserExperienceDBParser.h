#pragma once

#include "UserExperience/DataManager/ExperienceRecords.h"

#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

/// The local store of the usage-report programme, "ExperiencePlan.db" in the database folder. Shared by the note
/// collector's, the sampler's and the report engine's threads and the GUI thread: each operation runs with its
/// transaction under the connection's lock, so no other thread's statement comes between. A store whose file would
/// not open stays closed, and its operations then change and return nothing.
class UserExperienceDBParser
{
public:
    /// Opens or creates the file and its tables.
    UserExperienceDBParser();
    virtual ~UserExperienceDBParser();
    UserExperienceDBParser(const UserExperienceDBParser&) = delete;
    UserExperienceDBParser& operator=(const UserExperienceDBParser&) = delete;

    void InitDB();
    /// An SQLite result code; 0 also when already open.
    int OpenDB(const QString& path);
    void CloseDB();
    /// 0, or -1 when closed.
    int CreateTables();
    /// An SQLite result code, or -1 when closed. A failing statement is logged.
    int ExecOnce(const QString& sql);
    /// Nested calls share the outermost transaction.
    void BeginRoutine();
    void CommitRoutine();
    int RollBackRoutine();
    /// Null when closed or when it does not prepare; the caller finalises it.
    sqlite3_stmt* PrepareSQL(const QString& sql);
    /// The integer at that column of the first row, or -1.
    int QueryInt(const QString& sql, int column, bool* found = nullptr);

    void InsertOperateNotes(QVector<OperateNoteInfo>& notes);
    /// Appends at most 100 notes stamped before `time`, oldest first.
    void SelectOperateNotes(QVector<OperateNoteInfo>& notes, const QString& time);
    /// Removes the notes stamped at or before `time`.
    void DeleteOperateNotes(const QString& time);
    /// Removes exactly these notes.
    void DeleteOperateNoteIDs(const QVector<int>& ids);
    void InsertResourcesWarnings(QVector<ResourcesWarningInfo>& warnings);
    void SelectResourcesWarnings(QVector<ResourcesWarningInfo>& warnings, const QString& time);
    /// Removes the warnings stamped before `time`.
    void DeleteResourcesWarnings(const QString& time);
    /// Each feedback with its attachments, which are linked to the row just stored.
    void InsertUserFeedbacks(QVector<UserFeedbackInfo>& feedbacks);
    void SelectUserFeedbacks(QVector<UserFeedbackInfo>& feedbacks, const QString& time);
    void DeleteUserFeedbacks(const QString& time);
    /// The earliest feedback stored with that time, or -1.
    int GetFeedbackID(const QString& time, bool* found = nullptr);
    void SelectFeedbackAffixes(QVector<UserFeedbackAffixInfo>& affixes, int feedbackId);

private:
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
};
