/*
 * Turns each write or deletion of a stored scheme into a routine on one shared SchemeWriter.
 * Routines nest by a depth counter: the outermost creates the writer, inner ones reuse it, and the
 * last CommitRoutine lets it commit. A failed statement is remembered by the writer, so the result
 * of the outermost commit speaks for all that ran inside. Reading goes straight to the connection
 * and needs no routine.
 */
#include "AlarmCtrl/Schemes/AlarmSchemeDatabaseParser.h"

#include "AlarmCtrl/Schemes/private/SchemeReader.h"
#include "AlarmCtrl/Schemes/private/SchemeSchema.h"
#include "AlarmCtrl/Schemes/private/SchemeWriter.h"
#include "Common/Paths.h"
#include "Common/ResultCodes.h"

using Ambrel::SchemeWriter;

namespace {

int ResultOf(bool succeeded)
{
    return succeeded ? ResultCode::Ok : ResultCode::Failed;
}

} // namespace

AlarmSchemeDatabaseParser::AlarmSchemeDatabaseParser()
    : m_pDb(Ambrel::SchemeSchema::OpenDatabase(QGetAbsolutePath("AlarmScheme.db", QGetDatabaseDirPath())))
{}

// Defaulted here because the header knows SchemeWriter only by a forward declaration. m_writer is
// declared after m_pDb, so it is destroyed first, while the connection still exists.
AlarmSchemeDatabaseParser::~AlarmSchemeDatabaseParser() = default;

template <typename Operation>
int AlarmSchemeDatabaseParser::InRoutine(Operation operation)
{
    // A failed begin has raised the depth too, so the commit below runs in either case and keeps
    // the counter balanced.
    if (BeginRoutine() == ResultCode::Ok)
        operation(*m_writer);
    return CommitRoutine();
}

int AlarmSchemeDatabaseParser::ReadAlarmScheme(AlarmSchemeMap* schemes)
{
    if (!schemes)
        return ResultCode::Failed;
    const std::optional<AlarmSchemeMap> stored = Ambrel::ReadSchemes(m_pDb.get());
    *schemes = stored.value_or(AlarmSchemeMap());
    return ResultOf(stored.has_value());
}

int AlarmSchemeDatabaseParser::WriteAlarmScheme(const AlarmTypeInfo& key, const AlarmInfo& info)
{
    // Each part opens a nested routine, taking the depth from 1 to 2 and back. Their results can
    // be dropped, since the outer commit reports a failure of any of them.
    return InRoutine([&](SchemeWriter&) {
        WriteBaseInfo(key, info.bOpen, info.bAttachPic, info.bOnlySave);
        WriteNotify(key, info.tNotify);
        WriteVideoLink(key, info.tVideoLink);
        WriteDoor(key, info.listDoor);
        WriteAlarmOut(key, info.listAlarmOut);
        WriteDefenceTime(key, info.listDefenceTime);
    });
}

int AlarmSchemeDatabaseParser::WriteBaseInfo(const AlarmTypeInfo& key, bool bOpen, bool bAttachPic, bool bOnlySave)
{
    return InRoutine([&](SchemeWriter& writer) { writer.WriteFlags(key, bOpen, bAttachPic, bOnlySave); });
}

int AlarmSchemeDatabaseParser::WriteNotify(const AlarmTypeInfo& key, const AlarmNotify& notify)
{
    return InRoutine([&](SchemeWriter& writer) { writer.WriteNotify(key, notify); });
}

int AlarmSchemeDatabaseParser::WriteVideoLink(const AlarmTypeInfo& key, const AlarmVideoLinkInfo& link)
{
    return InRoutine([&](SchemeWriter& writer) {
        writer.WriteWndVideo(key, link.mapWndVideo);
        writer.WriteSplitInfo(key, link.tSplitInfo);
    });
}

int AlarmSchemeDatabaseParser::WriteDoor(const AlarmTypeInfo& key, const std::list<AlarmDoorInfo>& doors)
{
    return InRoutine([&](SchemeWriter& writer) { writer.WriteDoors(key, doors); });
}

int AlarmSchemeDatabaseParser::WriteAlarmOut(const AlarmTypeInfo& key, const QList<AlarmOutInfo>& outputs)
{
    return InRoutine([&](SchemeWriter& writer) { writer.WriteOutputs(key, outputs); });
}

int AlarmSchemeDatabaseParser::WriteDefenceTime(const AlarmTypeInfo& key, const DefenceWindows* days)
{
    if (!days)
        return ResultCode::Failed;
    return InRoutine([&](SchemeWriter& writer) { writer.WriteDefenceTime(key, days); });
}

int AlarmSchemeDatabaseParser::DeleteAlarmScheme(const QList<AlarmTypeInfo>& keys)
{
    if (keys.isEmpty())
        return ResultCode::Failed;
    return InRoutine([&](SchemeWriter& writer) { writer.Delete(SchemeWriter::Listed, keys); });
}

int AlarmSchemeDatabaseParser::DeleteOtherAlarmScheme(const QList<AlarmTypeInfo>& keys)
{
    // An empty list is passed on here, unlike in DeleteAlarmScheme: nothing is then listed, so
    // every scheme goes.
    return InRoutine([&](SchemeWriter& writer) { writer.Delete(SchemeWriter::Unlisted, keys); });
}

int AlarmSchemeDatabaseParser::BeginRoutine()
{
    if (m_iRoutineDepth++ == 0)
        m_writer = std::make_unique<SchemeWriter>(m_pDb.get());
    return ResultOf(!m_writer->Failed());
}

int AlarmSchemeDatabaseParser::CommitRoutine()
{
    // Reached by an outer level whose nest RollBackRoutine has already ended.
    if (m_iRoutineDepth == 0)
        return ResultCode::Failed;
    if (--m_iRoutineDepth > 0)
        return ResultOf(!m_writer->Failed());
    // The exchange empties m_writer before the commit, so the next BeginRoutine starts afresh
    // whatever the outcome.
    return ResultOf(std::exchange(m_writer, nullptr)->Commit());
}

void AlarmSchemeDatabaseParser::RollBackRoutine()
{
    m_iRoutineDepth = 0;
    m_writer.reset();
}
