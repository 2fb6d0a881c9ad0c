#pragma once

#include "RealPlayCtrl/Engine/private/Crowd/InFlightBuffers.h"

#include <QMutex>
#include <QThread>

class QRealPlayFunction;

/// One crowd density grid on its way to becoming a picture.
struct CrowdMapInput
{
    int nWndIndex = 0;
    unsigned char* pBuffer = nullptr; ///< width x height bytes, owned by the worker once handed over
    int nWidth = 0;
    int nHeight = 0;
};

/// Turns the newest crowd density grid into a picture, on a thread of its own that runs while grids keep coming.
/// Owned by its engine; created and fed on the GUI thread.
class CCreatCrowdMap : public QThread
{
    Q_OBJECT

public:
    explicit CCreatCrowdMap(QRealPlayFunction* engine);
    /// Waits for the thread, and frees the grid that waits.
    ~CCreatCrowdMap() override;

    /// Takes the grid over. A grid that is still waiting is replaced, so a burst leaves only the newest.
    void StartCreatMap(const CrowdMapInput& input);

    /// The colour of one density value in the picture.
    static quint32 ColourOf(unsigned char density);

    /// True if `buffer` is a picture of this worker's that was sent and not yet taken; the caller then owns it.
    /// Pictures still on their way when the worker is destroyed are freed with it.
    bool TakePicture(unsigned char* buffer) { return m_pictures.Take(buffer); }

signals:
    /// `buffer` holds width x height pixels of 32-bit ARGB, which the receiver takes over with TakePicture and frees
    /// with delete[].
    void sgnCrowdMap(int cell, unsigned char* buffer, int width, int height);

protected:
    void run() override;

private:
    LiveEngine::InFlightBuffers<unsigned char> m_pictures;
    QRealPlayFunction* m_pEngine;
    QMutex m_mutex;
    CrowdMapInput m_input;
    bool m_bPending = false;
    /// The thread has not yet decided to end; guarded by the mutex, so no grid is left waiting unseen.
    bool m_bActive = false;
};
