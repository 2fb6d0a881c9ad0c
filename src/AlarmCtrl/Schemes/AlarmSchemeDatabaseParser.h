#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"
#include "Common/Export.h"
#include "Common/Sqlite.h"

#include <memory>

namespace Ambrel {
class SchemeWriter;
}

/// The only reader and writer of "AlarmScheme.db". For one thread at a time; a routine ends on the thread that began
/// it.
///
/// Results are 0 or -1, and -1 throughout if the file could not be opened. A stored scheme is found by the source and
/// type of its key. Every write or deletion is done whole or not at all.
class AMBREL_EXPORT AlarmSchemeDatabaseParser
{
public:
    /// Opens or creates the file, and adds the tables and columns that it lacks.
    AlarmSchemeDatabaseParser();
    /// Rolls back an open routine.
    virtual ~AlarmSchemeDatabaseParser();
    Q_DISABLE_COPY(AlarmSchemeDatabaseParser)

    /// Gives every scheme, or fails with an empty map.
    int ReadAlarmScheme(AlarmSchemeMap* schemes);

    /// The six writes below.
    int WriteAlarmScheme(const AlarmTypeInfo& key, const AlarmInfo& info);
    int WriteBaseInfo(const AlarmTypeInfo& key, bool bOpen, bool bAttachPic, bool bOnlySave);
    int WriteNotify(const AlarmTypeInfo& key, const AlarmNotify& notify);
    int WriteVideoLink(const AlarmTypeInfo& key, const AlarmVideoLinkInfo& link);
    /// A door or an output that is listed twice keeps its first place and its last values.
    int WriteDoor(const AlarmTypeInfo& key, const std::list<AlarmDoorInfo>& doors);
    int WriteAlarmOut(const AlarmTypeInfo& key, const QList<AlarmOutInfo>& outputs);
    /// `days` points to seven lists.
    int WriteDefenceTime(const AlarmTypeInfo& key, const DefenceWindows* days);

    /// Fails for an empty list.
    int DeleteAlarmScheme(const QList<AlarmTypeInfo>& keys);
    /// Deletes all schemes but these.
    int DeleteOtherAlarmScheme(const QList<AlarmTypeInfo>& keys);

    /// Routines nest, and the outermost is one transaction. Each is to be ended, even if it failed to begin.
    int BeginRoutine();
    /// Fails if any statement has failed since the outermost began, which then rolls back.
    int CommitRoutine();
    /// Ends the whole nest.
    void RollBackRoutine();

private:
    template <typename Operation>
    int InRoutine(Operation operation);

    Common::SqliteConnection m_pDb;
    std::unique_ptr<Ambrel::SchemeWriter> m_writer; ///< Exists while a routine is open.
    int m_iRoutineDepth = 0;
};
