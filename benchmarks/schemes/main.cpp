// How saving and loading grow with the number of schemes, and what a lookup costs.

#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kFew = 1000;
constexpr int kMany = 10000;
// The larger set is ten times the smaller, so linear growth gives a ratio of 10; the rest is room
// for noise.
constexpr double kMostGrowth = 12;
constexpr int kRounds = 5;
constexpr int kChannelsPerDevice = 16;
constexpr int kMotion = 3;

// Channel numbers run on across devices, which keeps every key distinct: schemes 0 to 15 belong to
// device 1, and scheme 16 is channel 16 of device 2.
AlarmSchemeMap MakeSchemes(int count)
{
    AlarmSchemeMap schemes;
    for (int i = 0; i < count; ++i) {
        const int device = 1 + i / kChannelsPerDevice;
        const QString source = Ambrel::MakeChannelId(device, UnitType::Video, 0, i);
        AlarmInfo& scheme = schemes[{source, kMotion}];
        scheme.bOpen = true;
        tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
        layout.row = layout.col = 2;
        layout.count = 4;
        scheme.tVideoLink.mapWndVideo[0].strLinkDevID = source;
        scheme.listAlarmOut.append({Ambrel::MakeChannelId(device, UnitType::AlarmOutput, 0, 0)});
        scheme.listDoor.push_back({QString::number(device)});
    }
    return schemes;
}

template <typename Work>
double Milliseconds(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// The best of several rounds, in milliseconds.
struct Times
{
    // Starts at infinity so that the first round always replaces it; a zero would win every
    // std::min.
    double save = qInf();
    double saveAgain = qInf();
    double load = qInf();
};

// Creating the manager is not timed, but freeing it is, so work it leaves until then counts as
// saving. No instance remains afterwards.
double Save(const AlarmSchemeMap& schemes)
{
    AlarmSchemeManager::CreateInstance();
    return Milliseconds([&] {
        AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);
        AlarmSchemeManager::FreeInstance();
    });
}

/// False if the schemes did not all come back.
bool MeasureRound(const AlarmSchemeMap& schemes, Times& best)
{
    // The load that ends each round leaves a manager alive, so it is freed before its database is
    // removed.
    AlarmSchemeManager::FreeInstance();
    QFile::remove(QGetDatabaseDirPath() + "AlarmScheme.db");
    best.save = std::min(best.save, Save(schemes));
    // The same schemes again, this time onto the database the first save left.
    best.saveAgain = std::min(best.saveAgain, Save(schemes));
    // Loading is timed as the creation of the manager, which then stays for the check below.
    best.load = std::min(best.load, Milliseconds(&AlarmSchemeManager::CreateInstance));

    AlarmSchemeMap loaded;
    AlarmSchemeManager::Instance()->GetAlarmScheme(loaded);
    return loaded.size() == schemes.size();
}

bool PrintGrowth(const char* name, double few, double many)
{
    std::printf("%s_%d_ms=%.1f\n%s_%d_ms=%.1f\n%s_ratio=%.1f\n", name, kFew, few, name, kMany, many, name, many / few);
    return many / few <= kMostGrowth;
}

/// False if an armed scheme was not found active.
bool MeasureLookups(const QList<AlarmTypeInfo>& keys)
{
    constexpr int kThreads = 4;
    constexpr int kLookupsPerThread = 100000;
    const auto manager = AlarmSchemeManager::Instance();
    // Atomic because all four threads add to it.
    std::atomic<int> missed = 0;
    const double elapsed = Milliseconds([&] {
        std::vector<std::thread> threads(kThreads);
        for (std::thread& thread : threads) {
            thread = std::thread([&] {
                // Each thread walks the whole list from its start, ten times over for 10,000 keys.
                // The list must not be empty, as its size is the divisor.
                for (int i = 0; i < kLookupsPerThread; ++i)
                    missed += !manager->IsAlarmTypeActive(keys[i % keys.size()]);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    });
    // The time is in milliseconds, hence the factor: 400,000 lookups in 200 ms make 2,000,000 per
    // second.
    std::printf("lookups_per_s=%.0f\n", kThreads * kLookupsPerThread / elapsed * 1000);
    return missed == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);

    const AlarmSchemeMap fewSchemes = MakeSchemes(kFew);
    const AlarmSchemeMap manySchemes = MakeSchemes(kMany);
    Times few;
    Times many;
    bool passed = true;
    // The large set comes last in each round, so its manager is the one the lookups and the single
    // change below work on.
    for (int round = 0; round < kRounds; ++round)
        passed &= MeasureRound(fewSchemes, few) && MeasureRound(manySchemes, many);

    // Unlike &&, &= still calls the right-hand side after a failure, so every figure is printed.
    passed &= PrintGrowth("save", few.save, many.save);
    passed &= PrintGrowth("save_again", few.saveAgain, many.saveAgain);
    passed &= PrintGrowth("load", few.load, many.load);
    passed &= MeasureLookups(manySchemes.keys());
    const double changeOne = Milliseconds([&] {
        passed &= AlarmSchemeManager::Instance()->ModifyAlarmScheme(manySchemes.lastKey(), manySchemes.last()) == 0;
    });
    std::printf("change_one_ms=%.1f\n", changeOne);
    AlarmSchemeManager::FreeInstance();
    return passed ? 0 : 1;
}
