/*
 * Pictures, whole files or byte ranges of a file, are queued by callers and decoded one per
 * ThreadBody run. The mutex guards only the queue; loading and the listener call happen outside
 * it, so adding a request does not wait for a picture.
 */
#include "AlarmCtrl/AlarmViews/QPicLoaderThread.h"

#include "AlarmCtrl/AlarmViews/private/FileRange.h"

QPicLoaderThread::QPicLoaderThread(IPicLoaderListener* listener)
    : m_listener(listener)
{}

QPicLoaderThread::~QPicLoaderThread()
{
    // Stopped before the queue is cleared and the members are destroyed, since ThreadBody uses
    // them.
    Stop();
    ClearRequests();
}

void QPicLoaderThread::Add(PicLoadRequest request)
{
    {
        const kalp::DMutexGuard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    // Woken after the lock is released, so the thread does not run into a held mutex.
    Wake();
}

void QPicLoaderThread::AddRequest(QString path)
{
    Add({std::move(path), false, 0, 0});
}

void QPicLoaderThread::AddPartRequest(QString path, int offset, int length)
{
    Add({std::move(path), true, offset, length});
}

void QPicLoaderThread::ClearRequests()
{
    const kalp::DMutexGuard lock(m_mutex);
    m_requests.clear();
}

int QPicLoaderThread::QueuedCount() const
{
    const kalp::DMutexGuard lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

int QPicLoaderThread::ThreadBody()
{
    PicLoadRequest request;
    {
        const kalp::DMutexGuard lock(m_mutex);
        if (m_requests.empty())
            return 0;
        request = std::move(m_requests.front());
        m_requests.pop_front();
    }
    QImage image;
    bool ok = false;
    if (!request.bPart) {
        ok = image.load(request.path);
    } else {
        namespace Range = Ambrel::FileRange;
        const Range::Result range = Range::Read(request.path, request.offset, request.length);
        // This outcome ends the run without telling the listener; other failures are reported with
        // a null image and false.
        if (range.outcome == Range::Outcome::NothingRead)
            return -1;
        // Only the bytes that were read are decoded.
        if (range.outcome == Range::Outcome::Read)
            ok = image.loadFromData(range.bytes);
    }
    if (!ok)
        image = QImage();
    if (m_listener)
        m_listener->NotifyPicLoaded(request.path, image, ok);
    return 0;
}
