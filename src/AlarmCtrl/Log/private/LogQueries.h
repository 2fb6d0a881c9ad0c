#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QVector>

#include <ctime>
#include <vector>

struct AlarmQueryCondition;
struct sqlite3;

namespace JorvSdk {
struct ADSAlarmInfo;
}

/// The searches of the alarm log. Each runs one statement with bound values and gives 0, or -1 if there is no
/// database, a list text is malformed, or the statement failed; rows read before a failure stay appended.
namespace Ambrel::AlarmLog::Queries {

int AlarmLog(sqlite3* db, const AlarmQueryCondition& condition, std::vector<JorvSdk::ADSAlarmInfo>& out);
int AlarmLogCount(sqlite3* db, const AlarmQueryCondition& condition, int& count);
int ExportTypes(sqlite3* db, const AlarmQueryCondition& condition, QSet<int>& out);
int HandleCounts(sqlite3* db, const AlarmQueryCondition& condition, QMap<int, QPair<int, int>>& out);
int TypeCounts(sqlite3* db, const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out);
int TypeTotal(sqlite3* db, const AlarmQueryCondition& condition, int type, int& count);
int StateTotal(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int type, int& count);
int Window(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int offset, int number, int type,
           QList<AlarmEventHandleInfo>& out);
int EarliestTen(sqlite3* db, const AlarmQueryCondition& condition, int handleState, int type,
                QList<AlarmEventHandleInfo>& out);
int ChannelAlarms(sqlite3* db, const AlarmQueryCondition& condition, int handleState, QList<AlarmEventHandleInfo>& out);
int AllTypes(sqlite3* db, QVector<int>& out);

/// Reads "yyyy-MM-dd hh:mm:ss" into the date and time fields; false, with every field 0, for any other text.
bool ReadTime(std::tm& time, const char* text);

} // namespace Ambrel::AlarmLog::Queries
