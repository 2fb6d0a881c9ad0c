#include "UserExperience/DataManager/ResourceReadings.h"

#include "Common/qcommon.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <thread>

#include <time.h>

// The figures of this machine from /proc and the process clock.

namespace {

constexpr int kMeasureWindowMs = 1000;
constexpr double kPercent = 100.0;
constexpr int64_t kKilobyte = 1024;

/// The kB value of one "Name: value kB" line of a /proc file; -1 when absent.
int64_t KilobyteField(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(name.toLatin1() + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

bool SystemResourceReadings::ReadSystemTimes(SystemTimes& times)
{
    QFile file("/proc/stat");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    if (fields.size() < 8 || fields[0] != "cpu")
        return false;
    const auto field = [&](int index) { return fields.value(index).toDouble(); };
    // user nice system idle iowait irq softirq steal: idle here is not part of the kernel's time, so add it.
    times.idle = field(4) + field(5);
    times.user = field(1) + field(2);
    times.kernel = field(3) + field(6) + field(7) + field(8) + times.idle;
    return true;
}

int SystemResourceReadings::MemoryLoad()
{
    const int64_t total = KilobyteField("/proc/meminfo", "MemTotal");
    const int64_t available = KilobyteField("/proc/meminfo", "MemAvailable");
    if (total <= 0 || available < 0)
        return 0;
    return int((total - available) * 100 / total);
}

double SystemResourceReadings::ProcessCpuLoad()
{
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const double process1 = Seconds(CLOCK_PROCESS_CPUTIME_ID) / processors;
    const double wall1 = Seconds(CLOCK_MONOTONIC);
    std::this_thread::sleep_for(std::chrono::milliseconds(kMeasureWindowMs));
    const double process2 = Seconds(CLOCK_PROCESS_CPUTIME_ID) / processors;
    const double wall2 = Seconds(CLOCK_MONOTONIC);
    if (wall2 <= wall1)
        return -1.0;
    return (process2 - process1) / (wall2 - wall1) * kPercent;
}

int64_t SystemResourceReadings::CommitCharge()
{
    const int64_t clean = KilobyteField("/proc/self/smaps_rollup", "Private_Clean");
    const int64_t dirty = KilobyteField("/proc/self/smaps_rollup", "Private_Dirty");
    const int64_t swapped = KilobyteField("/proc/self/smaps_rollup", "Swap");
    return (std::max<int64_t>(clean, 0) + std::max<int64_t>(dirty, 0) + std::max<int64_t>(swapped, 0)) * kKilobyte;
}

QString SystemResourceReadings::CpuName()
{
    QFile file("/proc/cpuinfo");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

int64_t SystemResourceReadings::TotalMemoryBytes()
{
    const int64_t total = KilobyteField("/proc/meminfo", "MemTotal");
    return total > 0 ? total * kKilobyte : 0;
}

int64_t SystemResourceReadings::DiskFreeMB()
{
    // The whole application folder: its first characters are no drive here.
    return QCommon::GetDiskFreeSpaceMB(QCoreApplication::applicationDirPath().toUtf8().toStdString());
}
