#include "Playback/private/RecordDownload.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>

namespace Ambrel {

namespace {

constexpr int kFinishedPercent = 100;
constexpr quint64 kBytesPerKB = 1024;
constexpr quint64 kUnknownEstimate = std::numeric_limits<quint64>::max();

/// The percent of an estimate in KB; none when the estimate is 0 or its bytes pass 64 bits, as both come from the
/// device.
std::optional<int> PercentOf(quint64 downloaded, quint64 estimateKB)
{
    if (estimateKB == 0 || estimateKB > std::numeric_limits<quint64>::max() / kBytesPerKB)
        return std::nullopt;
    const quint64 bytes = estimateKB * kBytesPerKB;
    const quint64 percent =
        downloaded <= std::numeric_limits<quint64>::max() / 100 ? downloaded * 100 / bytes : downloaded / bytes * 100;
    return int(std::min<quint64>(percent, std::numeric_limits<int>::max()));
}

} // namespace

quint32 RecordDownload::NetTime2Time(const KWX::tagKIV_NET_TIME& time)
{
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1;
    return static_cast<quint32>(std::mktime(&local));
}

quint64 RecordDownload::EstimateKB(const std::vector<KWX::RecordFileInfo>& files, quint32 queryStart, quint32 queryEnd)
{
    if (files.empty())
        return 0;
    quint64 total = 0;
    for (const KWX::RecordFileInfo& file : files)
        total += file.sizeKB;
    quint32 span = NetTime2Time(files.back().endTime) - NetTime2Time(files.front().startTime);
    if (span == 0)
        span = 1;
    const quint32 querySpan = queryEnd - queryStart;
    const double estimate = double(querySpan) / double(span) * double(total) + 0.5;
    // 2^64 and beyond has no 64-bit value; such an estimate gives no percent.
    return estimate < 0x1p64 ? static_cast<quint64>(estimate) : kUnknownEstimate;
}

void RecordDownload::SetEstimate(quint64 kilobytes)
{
    const QMutexLocker lock(&m_mutex);
    m_estimateKB = kilobytes;
}

quint64 RecordDownload::Estimate() const
{
    const QMutexLocker lock(&m_mutex);
    return m_estimateKB;
}

bool RecordDownload::Begin(const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    if (m_state == Downloading)
        return false;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_state = Downloading;
    m_id.reset();
    m_earlyFailures.clear();
    m_downloaded = 0;
    m_lastPercent = 0;
    return true;
}

bool RecordDownload::SetId(int id)
{
    const QMutexLocker lock(&m_mutex);
    const std::vector<int> early = std::exchange(m_earlyFailures, {});
    if (m_state != Downloading)
        return false;
    m_id = id;
    if (id >= 0 && std::find(early.begin(), early.end(), id) == early.end())
        return false;
    EndFailed();
    return true;
}

RecordDownload::Progress RecordDownload::Chunk(std::optional<int> id, const char* data, int length)
{
    Progress progress;
    const QMutexLocker lock(&m_mutex);
    // A chunk may arrive before DownloadByTime has returned the id; any chunk of another id is late.
    if (m_state != Downloading || (id && m_id && *m_id != *id))
        return progress;

    if (length > 0 && data) {
        if (m_file.write(data, length) != length) {
            progress.failed = true;
            progress.path = m_file.fileName();
            progress.failedId = EndFailed();
            return progress;
        }
        m_downloaded += quint64(length);
    }

    int percent = m_lastPercent;
    if (length == 0) {
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
            progress.failed = true;
            progress.path = m_file.fileName();
            progress.failedId = EndFailed();
            return progress;
        }
        m_file.close();
        m_state = Finished;
        progress.finished = true;
        progress.path = m_file.fileName();
        percent = kFinishedPercent;
    } else if (const auto known = PercentOf(m_downloaded, m_estimateKB)) {
        percent = *known;
    }
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        progress.percent = percent;
    }
    return progress;
}

RecordDownload::Failure RecordDownload::Fail(int id)
{
    const QMutexLocker lock(&m_mutex);
    if (m_state != Downloading)
        return {};
    if (!m_id) {
        // The component may fail the download before DownloadByTime has returned its id.
        m_earlyFailures.push_back(id);
        return {Failure::Deferred, {}};
    }
    if (*m_id != id)
        return {};
    EndFailed();
    return {Failure::Ended, m_file.fileName()};
}

std::optional<int> RecordDownload::Stop(State next)
{
    const QMutexLocker lock(&m_mutex);
    const bool running = m_state == Downloading;
    const std::optional<int> id = running ? m_id : std::nullopt;
    m_file.close();
    if (running)
        m_file.remove();
    m_state = next;
    m_id.reset();
    return running ? std::optional<int>(id.value_or(-1)) : std::nullopt;
}

std::optional<int> RecordDownload::EndFailed()
{
    // An incomplete file would pass for the record; the user is told and may download again.
    m_file.close();
    m_file.remove();
    m_state = None;
    return std::exchange(m_id, std::nullopt);
}

RecordDownload::State RecordDownload::GetState() const
{
    const QMutexLocker lock(&m_mutex);
    return m_state;
}

void RecordDownload::Reset()
{
    const QMutexLocker lock(&m_mutex);
    if (m_state != Downloading) {
        m_state = None;
        m_downloaded = 0;
        m_lastPercent = 0;
    }
}

quint64 RecordDownload::Downloaded() const
{
    const QMutexLocker lock(&m_mutex);
    return m_downloaded;
}

} // namespace Ambrel
