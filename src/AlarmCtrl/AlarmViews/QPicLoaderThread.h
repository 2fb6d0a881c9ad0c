#pragma once

#include "kalp/DMutex.h"
#include "kalp/DThread.h"

#include <QImage>
#include <QString>

#include <deque>

/// Hears the pictures of a QPicLoaderThread, on the loader's thread.
class IPicLoaderListener
{
public:
    /// `image` is empty when nothing was decoded, and then `ok` is false.
    virtual void NotifyPicLoaded(const QString& path, const QImage& image, bool ok) = 0;
};

/// One queued picture: a whole file, or `length` bytes at `offset` of it.
struct PicLoadRequest
{
    QString path;
    bool bPart = false;
    int offset = 0;
    int length = 0;
};

/// Reads and decodes pictures off the GUI thread, one request at a time in the order they were added, and hands each
/// to its listener. Requests are added and cleared from any thread; the listener is borrowed and may be null.
class QPicLoaderThread : public kalp::DThread
{
public:
    explicit QPicLoaderThread(IPicLoaderListener* listener);
    ~QPicLoaderThread() override;

    void AddRequest(QString path);
    void AddPartRequest(QString path, int offset, int length);
    /// Drops what is still queued; a request being worked on is still delivered.
    void ClearRequests();
    int QueuedCount() const;

protected:
    /// 0 when a request was served or none was queued; -1 for a range that yielded no bytes (no callback).
    int ThreadBody() override;

private:
    void Add(PicLoadRequest request);

    IPicLoaderListener* m_listener;
    mutable kalp::DMutex m_mutex;
    std::deque<PicLoadRequest> m_requests;
};
