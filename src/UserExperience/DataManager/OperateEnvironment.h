#pragma once

#include "UserExperience/DataManager/ExperienceRecords.h"
#include "UserExperience/DataManager/ResourceReadings.h"

#include <QObject>

#include <memory>

class ExperienceThread;
class UserExperienceDBParser;

/// The resource sampler: describes the computer once, and every half hour measures the system's and this process's
/// load, keeping a warning when the system's CPU or memory load is 90 % or more. Warnings go to the store in batches
/// of eleven and at destruction. Lives on the controller's thread; samples on a thread of its own.
class OperateEnvironment : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSamplePeriodMs = 1800000;

    OperateEnvironment();
    /// With other readings and period, for tests.
    OperateEnvironment(std::unique_ptr<ResourceReadings> readings, int periodMs);
    ~OperateEnvironment() override;

    /// Borrowed; it must outlive the sampler.
    void SetDBParser(UserExperienceDBParser* store);
    void GetPCDeviceInfo(PCDeviceInfo& info) const;

    int GetSystemCpuUsage();
    int GetSystemMemoryUsage();
    double GetProcessCpuUsage();
    int64_t GetProcessMemory();
    QString GetSystemVersion() const;
    QString GetCpuName() const;
    int64_t GetTotalMemoryMB() const;

public slots:
    /// One sample, on the sampler's thread.
    void OnWarningThreadRun();

private:
    void InitPCDeviceInfo();
    void WriteWarnings();

    UserExperienceDBParser* m_store = nullptr;
    std::unique_ptr<ResourceReadings> m_readings;
    std::unique_ptr<ExperienceThread> m_thread;
    PCDeviceInfo m_device;
    ResourceReadings::SystemTimes m_previous;
    QVector<ResourcesWarningInfo> m_warnings;
};
