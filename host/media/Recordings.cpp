#include "host/media/Recordings.h"

#include "Common/FileUtil.h"
#include "Common/TextUtil.h"
#include "KWX/NetTime.h"
#include "host/media/Camera.h"
#include "host/media/Input.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

namespace host::media {

namespace {

constexpr quint64 kLastSecond = quint64{1} << 40;
/// Two names and the rest must fit the 255 bytes of a file name.
constexpr int kMaxNameBytes = 100;
constexpr qint64 kKilobyte = 1024;

std::optional<qint64> StartInName(const QFileInfo& file)
{
    static const QRegularExpression digits(QStringLiteral(R"((?<!\d)\d{14}(?!\d))"));
    const QDateTime start = QDateTime::fromString(digits.match(file.fileName()).captured(), kFileNameTime);
    return start.isValid() ? std::optional(start.toSecsSinceEpoch() * kSecond) : std::nullopt;
}

KWX::tagKIV_NET_TIME ToNetTime(qint64 time)
{
    return KWX::ToNetTime(QDateTime::fromSecsSinceEpoch((time + kSecond / 2) / kSecond));
}

} // namespace

QString FileStem(const char* deviceName, const char* channelName, int streamType)
{
    const auto shortened = [](const char* name) {
        char text[kMaxNameBytes + 1] = {};
        Common::CopyText(text, name ? name : "");
        return QString::fromUtf8(text);
    };
    const QString stream = streamType <= KWX::StreamMain ? QStringLiteral("main")
                                                         : QStringLiteral("sub%1").arg(streamType - KWX::StreamMain);
    const QString now = QDateTime::currentDateTime().toString(kFileNameTime);
    return Common::CleanFileName(QStringList{shortened(deviceName), shortened(channelName), stream, now}.join('_'));
}

std::optional<Recording> Recording::Probe(const QString& path)
{
    Input input;
    const qint64 duration = input.OpenFile(path) == 0 ? std::min(input.MeasureDuration(), ToMediaTime(kLastSecond)) : 0;
    if (duration <= 0)
        return std::nullopt;

    const QFileInfo file(path);
    const qint64 start = StartInName(file).value_or(file.lastModified().toSecsSinceEpoch() * kSecond - duration);
    return Recording{path, start, start + duration};
}

KWX::RecordFileInfo Recording::Describe() const
{
    const QFileInfo file(path);
    KWX::RecordFileInfo info;
    Common::CopyText(info.fileName, file.fileName().toStdString());
    info.sizeKB = static_cast<quint32>((file.size() + kKilobyte - 1) / kKilobyte);
    info.startTime = ToNetTime(start);
    info.endTime = ToNetTime(end);
    return info;
}

std::vector<Recording> FindRecordings(const DeviceManager& devices, const std::string& cameraId, quint64 start,
                                      quint64 end)
{
    const Camera camera = Camera::Find(devices, cameraId);
    if (start >= end || camera.State() != KWX::StreamOk || camera.channel->recordings.empty())
        return {};

    std::multimap<qint64, QString, std::greater<>> newestFirst;
    for (const QFileInfo& file : QDir(QString::fromStdString(camera.channel->recordings)).entryInfoList(QDir::Files)) {
        if (const auto time = StartInName(file); time && *time < ToMediaTime(end))
            newestFirst.emplace(*time, file.filePath());
    }

    // A camera makes one recording at a time, so the search ends with the first that began before the range.
    std::vector<Recording> found;
    for (const auto& [time, path] : newestFirst) {
        const auto recording = Recording::Probe(path);
        if (recording && recording->end > ToMediaTime(start))
            found.push_back(*recording);
        if (recording && time <= ToMediaTime(start))
            break;
    }
    return {found.rbegin(), found.rend()};
}

qint64 ToMediaTime(quint64 seconds)
{
    return static_cast<qint64>(std::min(seconds, kLastSecond)) * kSecond;
}

} // namespace host::media
