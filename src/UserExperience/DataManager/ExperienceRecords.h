#pragma once

#include <QString>
#include <QVector>

// The records of the experience store's four tables, the computer description and the network parameters of the
// usage reports. Times are local, as kExperienceTimeFormat texts.

/// The local time of a note, a sample or a feedback, to the millisecond, as the store and the reports hold it.
inline constexpr char kExperienceTimeFormat[] = "yyyy-MM-dd hh:mm:ss:zzz";

/// One row of the table UserOperateNote; `nNoteID` is filled only by reading.
struct OperateNoteInfo
{
    int nNoteID = 0;
    QString szUserName;
    QString szOperateTime;
    int nSolutionType = 0;
    QString szSolutionType;
    int nModuleType = 0;
    QString szModuleType;
    int nOperate = 0;
    QString szOperate;
    QString szNote;
};

/// One sample of high system load. Spelled as the table has it.
struct ResourcesWarningInfo
{
    QString szOuccerTime;
    int nSystemCpu = 0;
    int nSystemMemory = 0;
    /// -1 when it could not be measured.
    int nProcessCpu = 0;
    /// The process's commit charge in bytes, a multiple of 1024.
    int nProcessMemory = 0;
};

struct UserFeedbackAffixInfo
{
    int nAffixType = 0;
    QString szAffixPath;
    /// The file's bytes as Base64.
    QString szAffix;
};

struct UserFeedbackInfo
{
    QString szUserName;
    QString szOperateTime;
    int nSolutionType = 0;
    QString szMsg;
    int nContactType = 0;
    QString szContact;
    QVector<UserFeedbackAffixInfo> affixes;
};

/// The computer, as the device report describes it.
struct PCDeviceInfo
{
    QString szSystem;
    QString szCpu;
    qint64 nDiskFreeMB = 0;
    qint64 nMemoryMB = 0;
};

/// What CHttp::setTimeOut takes, in its order.
struct HttpNetWorkParam
{
    int nConnectTimeOut = 0; ///< Milliseconds.
    int nLowSpeedLimit = 0;  ///< Bytes per second.
    int nLowSpeedTime = 0;   ///< Seconds.
};
