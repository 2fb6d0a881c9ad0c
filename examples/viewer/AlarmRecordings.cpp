/*
 * Looks the recording up on disk afresh at every call and keeps nothing in between. The folder
 * name narrows the search to a device and day, and the marks beside each video decide. The first
 * match is returned, the alarm's own day before the next and names in sorted order within a day.
 */
#include "AlarmRecordings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace viewer {

namespace {

constexpr char kMarksSuffix[] = ".marks";
/// A marks file holds a few thousand marks at most; one far larger is not one.
constexpr qint64 kMostMarksBytes = 16 * 1024 * 1024;

bool NamesAlarm(const QString& marksPath, const QString& channelId, int alarmType, qint64 alarmTime)
{
    QFile file(marksPath);
    // A missing file has size 0, so it passes the size test and is turned away by the failing
    // open.
    if (file.size() > kMostMarksBytes || !file.open(QIODevice::ReadOnly))
        return false;
    // Text that is not a JSON array gives an empty array here, so a damaged file simply names no
    // alarm.
    const QJsonArray marks = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& value : marks) {
        const QJsonObject mark = value.toObject();
        if (mark.value("type").toInt(-1) == alarmType && mark.value("time").toVariant().toLongLong() == alarmTime &&
            mark.value("source").toString() == channelId)
            return true;
    }
    return false;
}

} // namespace

QString LocalRecordingOf(const QString& recordFolder, qint64 deviceId, const QString& channelId, int alarmType,
                         qint64 alarmTime)
{
    if (recordFolder.isEmpty() || channelId.isEmpty())
        return {};
    const QDir root(recordFolder);
    // The day is taken in local time.
    const QDate day = QDateTime::fromSecsSinceEpoch(alarmTime).date();
    for (const QDate& folderDay : {day, day.addDays(1)}) {
        // The '@' keeps ids apart: "_20240301@2" does not match a folder ending in "_20240301@12".
        const QString suffix = QStringLiteral("_%1@%2").arg(folderDay.toString("yyyyMMdd")).arg(deviceId);
        for (const QString& folder : root.entryList({'*' + suffix}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir recordings(root.filePath(folder));
            for (const QString& marks : recordings.entryList({QString('*') + kMarksSuffix}, QDir::Files, QDir::Name)) {
                // "a.mp4.marks" leads to "a.mp4"; marks whose video is gone are skipped.
                const QString video = recordings.filePath(marks.chopped(int(qstrlen(kMarksSuffix))));
                if (QFileInfo(video).isFile() &&
                    NamesAlarm(recordings.filePath(marks), channelId, alarmType, alarmTime))
                    return video;
            }
        }
    }
    return {};
}

} // namespace viewer
