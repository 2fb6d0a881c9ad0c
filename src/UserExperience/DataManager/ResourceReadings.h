#pragma once

#include <QString>

#include <cstdint>

/// What the resource sampler reads of the machine. The real readings come from the system; tests give their own.
/// Called on the sampler's thread, and once on the constructing thread for the description.
class ResourceReadings
{
public:
    /// Cumulative system times in one unit; kernel time includes idle time.
    struct SystemTimes
    {
        double idle = 0;
        double kernel = 0;
        double user = 0;
    };

    virtual ~ResourceReadings() = default;
    virtual bool ReadSystemTimes(SystemTimes& times) = 0;
    /// Percent of physical memory in use, 0 to 100.
    virtual int MemoryLoad() = 0;
    /// This process over about a second, in percent of the whole machine; -1.0 when it cannot be measured.
    virtual double ProcessCpuLoad() = 0;
    /// Private memory in bytes, resident and swapped.
    virtual int64_t CommitCharge() = 0;
    virtual QString CpuName() = 0;
    virtual int64_t TotalMemoryBytes() = 0;
    /// Free space, in MiB, of the disk that holds the application.
    virtual int64_t DiskFreeMB() = 0;
};

/// The readings of this machine.
class SystemResourceReadings : public ResourceReadings
{
public:
    bool ReadSystemTimes(SystemTimes& times) override;
    int MemoryLoad() override;
    double ProcessCpuLoad() override;
    int64_t CommitCharge() override;
    QString CpuName() override;
    int64_t TotalMemoryBytes() override;
    int64_t DiskFreeMB() override;
};
