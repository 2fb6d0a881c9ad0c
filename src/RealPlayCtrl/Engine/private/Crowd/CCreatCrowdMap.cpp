/*
 * Colours crowd density grids on a worker thread and sends each picture out in a signal. One slot,
 * m_input, holds the newest grid; m_bPending says that it still has to be drawn, and m_bActive
 * that the thread will look at the slot again. All three are guarded by m_mutex. The worker copies
 * the grid under the lock and colours the copy outside it, so a new grid can replace the slot
 * meanwhile.
 */
#include "RealPlayCtrl/Engine/private/Crowd/CCreatCrowdMap.h"

#include <QColor>

#include <cstring>
#include <memory>
#include <utility>

CCreatCrowdMap::CCreatCrowdMap(QRealPlayFunction* engine)
    : m_pEngine(engine)
{}

CCreatCrowdMap::~CCreatCrowdMap()
{
    {
        const QMutexLocker locker(&m_mutex);
        // Ends the loop after the picture in hand. The lock must be released before the wait,
        // since run() needs it to see the change.
        m_bPending = false;
    }
    wait();
    delete[] m_input.pBuffer;
}

void CCreatCrowdMap::StartCreatMap(const CrowdMapInput& input)
{
    bool start = false;
    {
        const QMutexLocker locker(&m_mutex);
        m_bPending = true;
        delete[] m_input.pBuffer;
        m_input = input;
        // Only a call that finds the thread inactive starts it; otherwise the running loop picks
        // the grid up.
        start = !std::exchange(m_bActive, true);
    }
    if (start) {
        // The thread has already left its loop, so this waits only for it to return.
        wait();
        QThread::start(QThread::InheritPriority);
    }
}

quint32 CCreatCrowdMap::ColourOf(unsigned char density)
{
    // From a clear blue for empty ground through green and yellow to red for the densest crowd.
    constexpr int kBlueHue = 240;
    // Density 0 gives hue 240 and alpha 96, 128 gives 120 and 160, and 255 gives 0 and 224.
    const int hue = kBlueHue - density * kBlueHue / 255;
    const int alpha = 96 + density * 128 / 255;
    return QColor::fromHsv(hue, 255, 255, alpha).rgba();
}

void CCreatCrowdMap::run()
{
    for (;;) {
        CrowdMapInput input;
        std::unique_ptr<unsigned char[]> grid;
        {
            const QMutexLocker locker(&m_mutex);
            if (!m_bPending) {
                m_bActive = false;
                return;
            }
            m_bPending = false;
            input = m_input;
            if (input.pBuffer && input.nWidth > 0 && input.nHeight > 0) {
                const size_t size = size_t(input.nWidth) * size_t(input.nHeight);
                grid = std::make_unique<unsigned char[]>(size);
                std::memcpy(grid.get(), input.pBuffer, size);
            }
        }
        if (!grid)
            continue;
        const size_t pixels = size_t(input.nWidth) * size_t(input.nHeight);
        auto* picture = new unsigned char[pixels * sizeof(quint32)];
        for (size_t pixel = 0; pixel < pixels; ++pixel) {
            const quint32 colour = ColourOf(grid[pixel]);
            std::memcpy(picture + pixel * sizeof colour, &colour, sizeof colour);
        }
        // Listed before the signal goes out, so that the receiver's TakePicture finds it.
        m_pictures.Add(picture);
        emit sgnCrowdMap(input.nWndIndex, picture, input.nWidth, input.nHeight);
    }
}
