/*
 * Feeds density grids to the crowd map worker and collects the pictures it signals. A receiver
 * object claims each picture from the worker, notes its cell, size and first pixel, and frees it;
 * the tests wait on those notes. One test sends grids singly, the other sends them faster than
 * they need be drawn.
 */
#include "RealPlayCtrl/Engine/private/Crowd/CCreatCrowdMap.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bytes come from new[] and pass to the worker with the grid; nothing here frees them.
CrowdMapInput Grid(int cell, int width, int height, unsigned char density)
{
    auto* bytes = new unsigned char[size_t(width) * size_t(height)];
    std::memset(bytes, density, size_t(width) * size_t(height));
    return {cell, bytes, width, height};
}

/// The pictures of a worker, as the GUI thread receives them.
struct Pictures : QObject
{
    explicit Pictures(CCreatCrowdMap& worker)
    {
        // A queued signal needs its argument types registered by name; without this the pointer
        // could not be carried between threads.
        qRegisterMetaType<unsigned char*>("unsigned char*");
        connect(&worker, &CCreatCrowdMap::sgnCrowdMap, this,
                [this, &worker](int cell, unsigned char* buffer, int width, int height) {
                    // When the worker refuses the claim, the buffer is not the receiver's and must
                    // be neither read nor freed.
                    if (!worker.TakePicture(buffer))
                        return;
                    cells.push_back(cell);
                    sizes.push_back(width * height);
                    quint32 colour = 0;
                    // Copies the first four bytes as one pixel, which works whatever the alignment
                    // of the byte buffer.
                    std::memcpy(&colour, buffer, sizeof colour);
                    colours.push_back(colour);
                    delete[] buffer;
                });
    }

    std::vector<int> cells;
    std::vector<int> sizes;
    std::vector<quint32> colours;
};

} // namespace

TEST(CrowdWorker, EveryGridThatArrivesAfterTheLastOneIsDoneBecomesAPicture)
{
    CCreatCrowdMap worker(nullptr);
    const Pictures pictures(worker);
    // One grid at a time: each must be taken even if it comes while the thread is ending.
    for (int round = 0; round < 200; ++round) {
        worker.StartCreatMap(Grid(0, 3, 2, static_cast<unsigned char>(round)));
        ASSERT_TRUE(WaitUntil([&] { return int(pictures.colours.size()) == round + 1; }))
            << "grid " << round << " was lost";
        EXPECT_EQ(pictures.colours.back(), CCreatCrowdMap::ColourOf(static_cast<unsigned char>(round)));
        EXPECT_EQ(pictures.sizes.back(), 6);
    }
}

TEST(CrowdWorker, ABurstLeavesOnlyTheNewestAndUnreadableGridsGiveNoPicture)
{
    auto worker = std::make_unique<CCreatCrowdMap>(nullptr);
    const Pictures pictures(*worker);
    // Cell 1 is used only for the two unreadable grids, one without bytes and one of zero width,
    // so a picture for cell 1 would give them away.
    worker->StartCreatMap({1, nullptr, 4, 4});
    worker->StartCreatMap({1, new unsigned char[1], 0, 4});
    for (int density = 0; density < 20; ++density)
        worker->StartCreatMap(Grid(2, 2, 2, static_cast<unsigned char>(density)));
    ASSERT_TRUE(WaitUntil(
        [&] { return !pictures.colours.empty() && pictures.colours.back() == CCreatCrowdMap::ColourOf(19); }));
    // How many of the 20 grids get drawn depends on timing; only the upper limit and the last
    // picture are certain.
    EXPECT_LE(pictures.colours.size(), 20u);
    EXPECT_EQ(std::count(pictures.cells.begin(), pictures.cells.end(), 1), 0);

    // Destroyed with a grid waiting: it is freed, which the address sanitizer checks.
    worker->StartCreatMap(Grid(3, 2, 2, 1));
    worker.reset();
}
