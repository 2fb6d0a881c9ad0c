#include "UserExperience/DataManager/OperateEnvironment.h"

#include "UserExperience/DataManager/ExperienceThread.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"

#include <QDateTime>
#include <QSysInfo>

#include <limits>

namespace {

constexpr int kHighLoad = 90;
constexpr int kBatchAbove = 10;
constexpr int kMegabyteShift = 20;
constexpr int64_t kKilobyte = 1024;
constexpr double kPercent = 100.0;

} // namespace

OperateEnvironment::OperateEnvironment()
    : OperateEnvironment(std::make_unique<SystemResourceReadings>(), kSamplePeriodMs)
{}

OperateEnvironment::OperateEnvironment(std::unique_ptr<ResourceReadings> readings, int periodMs)
    : m_readings(std::move(readings))
    , m_thread(std::make_unique<ExperienceThread>())
{
    connect(m_thread.get(), &ExperienceThread::SignalThreadRun, this, &OperateEnvironment::OnWarningThreadRun,
            Qt::DirectConnection);
    m_thread->StartThread(periodMs);
    InitPCDeviceInfo();
}

OperateEnvironment::~OperateEnvironment()
{
    m_thread->StopThread();
    if (!m_warnings.isEmpty())
        WriteWarnings();
}

void OperateEnvironment::SetDBParser(UserExperienceDBParser* store)
{
    m_store = store;
}

void OperateEnvironment::GetPCDeviceInfo(PCDeviceInfo& info) const
{
    info = m_device;
}

void OperateEnvironment::InitPCDeviceInfo()
{
    m_device.szSystem = GetSystemVersion();
    m_device.nDiskFreeMB = m_readings->DiskFreeMB();
    m_device.szCpu = GetCpuName();
    m_device.nMemoryMB = GetTotalMemoryMB();
}

QString OperateEnvironment::GetSystemVersion() const
{
    return QSysInfo::prettyProductName() + " 64" + tr("bit");
}

QString OperateEnvironment::GetCpuName() const
{
    return m_readings->CpuName();
}

int64_t OperateEnvironment::GetTotalMemoryMB() const
{
    return m_readings->TotalMemoryBytes() >> kMegabyteShift;
}

int OperateEnvironment::GetSystemCpuUsage()
{
    ResourceReadings::SystemTimes now;
    if (!m_readings->ReadSystemTimes(now))
        return 0;
    const double busyAndIdle = (now.kernel - m_previous.kernel) + (now.user - m_previous.user);
    const double idle = now.idle - m_previous.idle;
    m_previous = now;
    // Two readings in the same instant give no interval to judge.
    if (busyAndIdle <= 0)
        return 0;
    return int(kPercent - idle / busyAndIdle * kPercent);
}

int OperateEnvironment::GetSystemMemoryUsage()
{
    return m_readings->MemoryLoad();
}

double OperateEnvironment::GetProcessCpuUsage()
{
    return m_readings->ProcessCpuLoad();
}

int64_t OperateEnvironment::GetProcessMemory()
{
    return m_readings->CommitCharge() / kKilobyte * kKilobyte;
}

void OperateEnvironment::OnWarningThreadRun()
{
    const int systemCpu = GetSystemCpuUsage();
    const int memory = GetSystemMemoryUsage();
    const int processCpu = int(GetProcessCpuUsage());
    const int64_t processMemory = GetProcessMemory();
    if (systemCpu >= kHighLoad || memory >= kHighLoad) {
        // The column holds 32 bits: a larger charge is shown as the largest it can hold.
        const int storedMemory = int(std::min<int64_t>(processMemory, std::numeric_limits<int>::max()));
        m_warnings.append({QDateTime::currentDateTime().toString(kExperienceTimeFormat), systemCpu, memory, processCpu,
                           storedMemory});
    }
    if (m_warnings.size() > kBatchAbove)
        WriteWarnings();
}

void OperateEnvironment::WriteWarnings()
{
    if (m_store)
        m_store->InsertResourcesWarnings(m_warnings);
    m_warnings.clear();
}
