#include "host/media/Recordings.h"

#include "Common/FileUtil.h"
#include "Common/TextUtil.h"
#include "KWX/NetTime.h"
#include "host/media/Camera.h"
#include "host/media/Context.h"
#include "host/media/Input.h"
#include "host/media/Muxer.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>
#include <mutex>

namespace host::media {

namespace {

constexpr quint64 kLastSecond = quint64{1} << 40;
/// Two names and the rest must fit the 255 bytes of a file name.
constexpr int kMaxNameBytes = 100;
constexpr qint64 kKilobyte = 1024;

std::optional<qint64> StartInName(const QFileInfo& file)
{
    static const QRegularExpression digits(QStringLiteral(R"((?<!\d)\d{14}(?!\d))"));
    const QRegularExpressionMatch match = digits.match(file.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    // Read field by field: a folder holds thousands of names, and parsing by the format costs many times as much.
    const QStringView text = match.capturedView();
    const auto field = [&](int from, int length) { return text.mid(from, length).toInt(); };
    const QDateTime start(QDate(field(0, 4), field(4, 2), field(6, 2)), QTime(field(8, 2), field(10, 2), field(12, 2)));
    return start.isValid() ? std::optional(start.toSecsSinceEpoch() * kSecond) : std::nullopt;
}

/// The second that holds the time.
KWX::tagKIV_NET_TIME ToNetTime(qint64 time)
{
    return KWX::ToNetTime(QDateTime::fromSecsSinceEpoch(time / kSecond));
}

QString Shortened(const char* name)
{
    char text[kMaxNameBytes + 1] = {};
    Common::CopyText(text, name ? name : "");
    return QString::fromUtf8(text);
}

/// How FileStem begins for a channel. Cleaning replaces character by character, so the prefix of a clean name is the
/// clean prefix.
QString StemPrefix(const std::string& deviceName, const std::string& channelName)
{
    return Common::CleanFileName(Shortened(deviceName.c_str()) + '_' + Shortened(channelName.c_str()) + '_');
}

/// What probing found of the files of the folders searched, each kept while its file stays as it was: a file being
/// written grows, and is probed again. Only the files that a folder still holds are kept, and only the folders searched
/// last, since a day folder that is cleared away is never searched again. Callable from any thread.
class ProbeCache
{
public:
    static ProbeCache& Instance()
    {
        static ProbeCache cache;
        return cache;
    }

    /// `file` as it was found in `folder`; it is measured before it is probed, so that a change made during the probe
    /// shows at the next search. A file that grew since it was probed, without stating its length, is being written:
    /// it is read on from where the probe before got to.
    std::optional<Recording> Probe(const QString& folder, const QFileInfo& file)
    {
        const Stamp stamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
        Input::Mark mark;
        {
            const std::lock_guard lock(m_mutex);
            const auto& probed = m_folders[folder].files;
            if (const auto found = probed.find(file.filePath()); found != probed.end()) {
                if (found->second.stamp == stamp)
                    return found->second.recording;
                if (found->second.stamp.size <= stamp.size)
                    mark = found->second.mark;
            }
        }
        std::optional<Recording> recording = Recording::Probe(file.filePath(), &mark);
        const std::lock_guard lock(m_mutex);
        m_folders[folder].files.insert_or_assign(file.filePath(), Entry{stamp, recording, mark});
        return recording;
    }

    /// Forgets the folder's files that are not among these.
    void Keep(const QString& folder, const QFileInfoList& files)
    {
        QSet<QString> paths;
        for (const QFileInfo& file : files)
            paths.insert(file.filePath());
        const std::lock_guard lock(m_mutex);
        Folder& kept = m_folders[folder];
        kept.searched = ++m_searches;
        for (auto entry = kept.files.begin(); entry != kept.files.end();)
            entry = paths.contains(entry->first) ? std::next(entry) : kept.files.erase(entry);
        if (kept.files.empty())
            m_folders.erase(folder);
        if (m_folders.size() > kMostFolders)
            m_folders.erase(std::min_element(m_folders.begin(), m_folders.end(), [](const auto& a, const auto& b) {
                return a.second.searched < b.second.searched;
            }));
    }

    std::size_t FoldersKept()
    {
        const std::lock_guard lock(m_mutex);
        return m_folders.size();
    }

    static constexpr std::size_t kMostFolders = 256;

private:
    struct Stamp
    {
        qint64 size = 0;
        qint64 modified = 0;
        bool operator==(const Stamp& other) const { return size == other.size && modified == other.modified; }
    };
    struct Entry
    {
        Stamp stamp;
        std::optional<Recording> recording;
        Input::Mark mark; ///< Where reading it got to, if it does not state its length.
    };

    struct Folder
    {
        quint64 searched = 0;           ///< When it was last searched, counted in searches.
        std::map<QString, Entry> files; ///< By path.
    };

    std::mutex m_mutex;
    quint64 m_searches = 0;
    std::map<QString, Folder> m_folders;
};

} // namespace

std::size_t ProbedFoldersKept()
{
    return ProbeCache::Instance().FoldersKept();
}

std::size_t MostProbedFoldersKept()
{
    return ProbeCache::kMostFolders;
}

namespace {

/// The recordings of one folder that reach into the range, oldest first; only files whose names pass `belongs`. Those
/// that the context has written are marked so, and those of them that hold no picture yet are `coming`.
std::vector<Recording> FindInFolder(const Context& context, const QString& folder, quint64 start, quint64 end,
                                    const std::function<bool(const QString&)>& belongs, QStringList* coming)
{
    // A camera's recordings overlap (an alarm's inside a manual one, several begun in one second), so any file begun
    // before the range may reach into it, however many began between it and the range: each is measured, once while
    // it stays as it is, as the folder of a camera grows without limit.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    std::multimap<qint64, QFileInfo> byStart;
    for (const QFileInfo& file : files) {
        if (const auto time = StartInName(file); time && *time < ToMediaTime(end) && belongs(file.fileName()))
            byStart.emplace(*time, file);
    }
    ProbeCache& cache = ProbeCache::Instance();
    std::vector<Recording> found;
    for (const auto& [time, file] : byStart) {
        // Asked before the probe: a file finished meanwhile is then found whole, and not taken for one still written.
        const bool written = context.IsWritten(file.filePath());
        auto recording = cache.Probe(folder, file);
        if (recording && recording->end > ToMediaTime(start)) {
            recording->written = written && !recording->finished;
            found.push_back(std::move(*recording));
        } else if (!recording && written && coming) {
            coming->append(file.filePath());
        }
    }
    cache.Keep(folder, files);
    return found;
}

/// The client's day folders of the device that may hold part of the range: a recording begun the day before may run
/// into it.
QStringList ClientDayFolders(const QString& root, qint64 deviceId, quint64 start, quint64 end)
{
    static const QRegularExpression dayAndId(QStringLiteral(R"(_(\d{8})@(\d+)$)"));
    const QDate first = QDateTime::fromSecsSinceEpoch(qint64(std::min(start, kLastSecond))).date().addDays(-1);
    const QDate last = QDateTime::fromSecsSinceEpoch(qint64(std::min(end, kLastSecond))).date();
    QStringList folders;
    for (const QFileInfo& folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = dayAndId.match(folder.fileName());
        const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"));
        if (match.hasMatch() && match.captured(2).toLongLong() == deviceId && day.isValid() && day >= first &&
            day <= last)
            folders << folder.filePath();
    }
    return folders;
}

} // namespace

QString FileStem(const char* deviceName, const char* channelName, int streamType)
{
    const QString stream = streamType <= KWX::StreamMain ? QStringLiteral("main")
                                                         : QStringLiteral("sub%1").arg(streamType - KWX::StreamMain);
    const QString now = QDateTime::currentDateTime().toString(kFileNameTime);
    return Common::CleanFileName(QStringList{Shortened(deviceName), Shortened(channelName), stream, now}.join('_'));
}

std::optional<Recording> Recording::Probe(const QString& path, Input::Mark* mark)
{
    Input input;
    const bool opened = input.OpenFile(path) == 0;
    const bool finished = opened && input.StatesDuration();
    const qint64 duration = opened ? std::min(input.MeasureDuration(mark), ToMediaTime(kLastSecond)) : 0;
    if (duration <= 0)
        return std::nullopt;

    const QFileInfo file(path);
    const qint64 start = StartInName(file).value_or(file.lastModified().toSecsSinceEpoch() * kSecond - duration);
    return Recording{path, start, start + duration, finished};
}

KWX::RecordFileInfo Recording::Describe() const
{
    const QFileInfo file(path);
    KWX::RecordFileInfo info;
    Common::CopyText(info.fileName, file.fileName().toStdString());
    info.sizeKB = static_cast<quint32>((file.size() + kKilobyte - 1) / kKilobyte);
    info.startTime = ToNetTime(start);
    // The first whole second after the last picture, so that the seconds listed are those that hold pictures: a
    // recording shorter than a second still has one to be played from.
    info.endTime = ToNetTime(end + kSecond - 1);
    return info;
}

std::vector<Recording> FindRecordings(const Context& context, const std::string& cameraId, quint64 start, quint64 end,
                                      QStringList* coming)
{
    const Camera camera = Camera::Find(context.devices, cameraId);
    if (start >= end || !camera.channel)
        return {};

    std::vector<Recording> found;
    const auto add = [&found](std::vector<Recording> more) {
        found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    if (camera.State() == KWX::StreamOk && !camera.channel->recordings.empty())
        add(FindInFolder(
            context, QString::fromStdString(camera.channel->recordings), start, end,
            [](const QString&) { return true; }, coming));

    if (const QString root = context.ClientRecordFolder(); !root.isEmpty()) {
        const QString prefix = StemPrefix(camera.device->name, camera.channel->name);
        // The library names the files with its own view of the channel's name; a device of one channel needs none.
        const bool onlyChannel = camera.device->CountChannels(UnitType::Video) == 1;
        const auto belongs = [&](const QString& name) {
            return (onlyChannel || name.startsWith(prefix)) && name.endsWith(QLatin1String(Muxer::kExtension));
        };
        for (const QString& folder : ClientDayFolders(root, camera.device->id, start, end))
            add(FindInFolder(context, folder, start, end, belongs, coming));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Recording& a, const Recording& b) { return a.start < b.start; });
    return found;
}

qint64 ToMediaTime(quint64 seconds)
{
    return static_cast<qint64>(std::min(seconds, kLastSecond)) * kSecond;
}

} // namespace host::media
