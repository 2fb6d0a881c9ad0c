// How numbering the channels of the devices grows with the number of channels, and what resolving a number costs.

#include "System/DevChlNumDefinedManager.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kFew = 1000;
constexpr int kMany = 10000;
// The channels grow tenfold, so linear numbering gives a ratio near 10 and quadratic numbering one
// near 100; 15 leaves room for noise.
constexpr double kMostGrowth = 15;
constexpr int kDevices = 10;
constexpr int kRounds = 3;
constexpr int kLookups = 100000;

template <typename Work>
double Milliseconds(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Devices 1 .. kDevices with `channels` video channels in all.
void AddDevices(host::DeviceManager& devices, int channels)
{
    for (qint64 id = 1; id <= kDevices; ++id) {
        host::Device device{"Device"};
        device.id = id;
        // Integer division, so `channels` should be a multiple of kDevices: 1000 gives each device
        // 100 channels, 10000 gives 1000.
        device.AddChannels(UnitType::Video, channels / kDevices);
        devices.Add(device);
    }
    devices.Flush();
}

/// The best of several rounds of numbering every channel anew, in milliseconds; infinite if one went wrong.
double Number(host::DeviceManager& devices, int channels)
{
    AddDevices(devices, channels);
    double best = qInf();
    for (int round = 0; round < kRounds; ++round) {
        // Each round has a manager of its own, constructed outside the timed part.
        DevChlNumDefinedManager numbers;
        best = std::min(best, Milliseconds([&] {
                            for (qint64 id = 1; id <= kDevices; ++id)
                                emit numbers.SignalUpdateDeviceChlNum(id);
                        }));
        // The last channel of the last device stands for the rest. With 1000 channels the number
        // is 10 * 10000 + 100 = 100100 and must resolve to "10$1$0$99": numbers count from 1,
        // channel ids from 0.
        if (numbers.GetCaremaIDByDefinedNum(QString::number(kDevices * 10000 + channels / kDevices)) !=
            QString("%1$1$0$%2").arg(kDevices).arg(channels / kDevices - 1))
            return qInf();
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    host::Host host;
    QSystem::GetInstance()->InitAmbrel(host.Modules());

    const double few = Number(host.Devices(), kFew);
    const double many = Number(host.Devices(), kMany);
    std::printf("number_%d_ms=%.1f\nnumber_%d_ms=%.1f\nnumber_ratio=%.1f\n", kFew, few, kMany, many, many / few);

    // The managers inside Number are gone by now, so this one is numbered again, outside the
    // timing, from the larger set of channels.
    DevChlNumDefinedManager numbers;
    for (qint64 id = 1; id <= kDevices; ++id)
        emit numbers.SignalUpdateDeviceChlNum(id);
    int missed = 0;
    const double lookups = Milliseconds([&] {
        // Cycles through 10001 to 11000, the 1000 channels of device 1, a hundred times each. An
        // empty answer adds one to `missed`.
        for (int i = 0; i < kLookups; ++i)
            missed += numbers.GetCaremaIDByDefinedNum(QString::number(10001 + i % (kMany / kDevices))).isEmpty();
    });
    std::printf("lookups_per_s=%.0f\n", kLookups / lookups * 1000);

    // Released while `host`, whose modules it was given, still exists.
    QSystem::DelInstance();
    return many / few <= kMostGrowth && missed == 0 ? 0 : 1;
}
