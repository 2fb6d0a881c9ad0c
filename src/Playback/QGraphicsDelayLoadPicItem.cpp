/*
 * Fetches thumbnail pictures in the background: an item hands its path to the loader of its kind,
 * whose worker reads and shrinks the file on a thread of its own. The loader keeps a map from each
 * pending path to the items waiting for it, and the worker's answer comes back as a queued signal
 * that fills those items. The map is touched on the GUI thread alone, so it has no lock; across
 * the threads go just signals and the worker's stop flag. An item that dies must leave the map
 * first, as it holds bare pointers.
 */
#include "Playback/QGraphicsDelayLoadPicItem.h"

#include <QFileInfo>
#include <QImage>

#include <array>

namespace {
std::array<PicLoadThread*, 2> g_threads = {};
}

QGraphicsDelayLoadPicItem::QGraphicsDelayLoadPicItem(int loaderKind, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
    , m_loaderKind(loaderKind)
{}

QGraphicsDelayLoadPicItem::~QGraphicsDelayLoadPicItem()
{
    // Emitted from the destructor's body, because the base class's own destroyed signal comes when
    // the object is no more than a QObject, and the cast in OnItemDestroyed would give null.
    emit SignalDestroyed(this);
}

int QGraphicsDelayLoadPicItem::SetPicFile(const QString& path)
{
    // Stored before the request, since OnPicLoaded fills an item only if its path still matches.
    const QString previous = std::exchange(m_path, path);
    PicLoadThread* loader = PicLoadThread::GetLoadThread(m_loaderKind);
    if (!loader)
        return -1;
    if (path == previous)
        return 0;
    return loader->RequestLoad(this, path, previous);
}

void QGraphicsDelayLoadPicItem::SetLoadedPixmap(const QPixmap& picture)
{
    setPixmap(picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

PicLoadWorker::PicLoadWorker(QObject* parent)
    : QObject(parent)
{
    // The connection type is settled at each emit: the worker has moved to the loader thread by
    // then, so a call from the GUI thread queues OnLoad over there.
    connect(this, &PicLoadWorker::SignalStartLoad, this, &PicLoadWorker::OnLoad);
}

int PicLoadWorker::StartLoad(const QString& path)
{
    emit SignalStartLoad(path);
    return 0;
}

void PicLoadWorker::OnLoad(QString path)
{
    if (m_stopped)
        return;
    if (!QFileInfo::exists(path)) {
        // A missing file is answered too, or its items would stay in the waiting map.
        emit SignalPicLoaded(path, nullptr, false);
        return;
    }
    auto image = QSharedPointer<QImage>::create();
    const bool loaded = image->load(path);
    // Scaled here, so that a page of large pictures costs the GUI thread only the conversion.
    if (loaded && !image->isNull())
        *image = image->scaled(QGraphicsDelayLoadPicItem::kWidth, QGraphicsDelayLoadPicItem::kHeight,
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!m_stopped)
        emit SignalPicLoaded(path, image, loaded);
}

PicLoadThread* PicLoadThread::GetLoadThread(int loaderKind)
{
    if (loaderKind < 0 || loaderKind >= int(g_threads.size()))
        return nullptr;
    if (!g_threads[loaderKind])
        g_threads[loaderKind] = new PicLoadThread;
    return g_threads[loaderKind];
}

void PicLoadThread::ReleaseLoadThreads()
{
    for (PicLoadThread*& thread : g_threads)
        delete std::exchange(thread, nullptr);
}

PicLoadThread::PicLoadThread(QObject* parent)
    : QThread(parent)
{
    qRegisterMetaType<QSharedPointer<QImage>>("QSharedPointer<QImage>");
    CreateWorker();
    start(QThread::InheritPriority);
}

PicLoadThread::~PicLoadThread()
{
    StopWorker();
    for (PicLoadThread*& thread : g_threads) {
        if (thread == this)
            thread = nullptr;
    }
}

void PicLoadThread::CreateWorker()
{
    if (m_worker)
        return;
    m_worker = new PicLoadWorker;
    // An object with a parent cannot be moved to another thread, so the worker has none and
    // StopWorker deletes it.
    m_worker->moveToThread(this);
    connect(m_worker, &PicLoadWorker::SignalPicLoaded, this, &PicLoadThread::OnPicLoaded, Qt::QueuedConnection);
}

// The flag makes queued loads return at once, quit ends the event loop, and wait lasts at most for
// the read in progress. Only then may the worker be deleted from this thread.
void PicLoadThread::StopWorker()
{
    if (m_worker)
        m_worker->Stop();
    quit();
    wait();
    delete std::exchange(m_worker, nullptr);
}

int PicLoadThread::RequestLoad(QGraphicsDelayLoadPicItem* item, const QString& newPath, const QString& oldPath)
{
    if (!item)
        return -1;
    if (newPath == oldPath)
        return 0;
    if (!oldPath.isEmpty()) {
        const auto old = m_waiting.find(oldPath);
        if (old != m_waiting.end()) {
            old->removeAll(item);
            disconnect(item, &QGraphicsDelayLoadPicItem::SignalDestroyed, this, &PicLoadThread::OnItemDestroyed);
            if (old->isEmpty())
                m_waiting.erase(old);
        }
    }
    if (newPath.isEmpty())
        return 0;
    // Direct, so that a dying item is forgotten before it is gone.
    connect(item, &QGraphicsDelayLoadPicItem::SignalDestroyed, this, &PicLoadThread::OnItemDestroyed,
            Qt::DirectConnection);
    // Asked before the append, which creates the entry.
    const bool isNew = !m_waiting.contains(newPath);
    m_waiting[newPath].append(item);
    // One read serves every item that asks for the same file while it is pending.
    if (isNew && m_worker)
        m_worker->StartLoad(newPath);
    return 0;
}

void PicLoadThread::OnPicLoaded(QString path, QSharedPointer<QImage> image, bool loaded)
{
    const auto found = m_waiting.find(path);
    if (found == m_waiting.end())
        return;
    // Qt's debug output is switched off in the product; these are for a developer's build.
    if (!loaded)
        qDebug("PicLoadThread::OnPicLoaded  Load file failed.");
    if (!image || image->isNull())
        qDebug("PicLoadThread::OnPicLoaded  Pic files is null!");
    const bool usable = image && !image->isNull() && loaded;
    const QPixmap picture = usable ? QPixmap::fromImage(*image) : QPixmap();
    // Copied, because erasing the entry destroys the list it holds.
    const QList<QGraphicsDelayLoadPicItem*> items = *found;
    m_waiting.erase(found);
    for (QGraphicsDelayLoadPicItem* item : items) {
        if (!item) {
            qDebug("PicLoadThread::OnPicLoaded  Null item!");
            continue;
        }
        disconnect(item, &QGraphicsDelayLoadPicItem::SignalDestroyed, this, &PicLoadThread::OnItemDestroyed);
        if (item->PicFile() != path) {
            qDebug("PicLoadThread::OnPicLoaded  Pic files are not same!");
            continue;
        }
        if (usable)
            item->SetLoadedPixmap(picture);
    }
}

void PicLoadThread::OnItemDestroyed(QObject* object)
{
    // Sent from the item's own destructor, where it is still a whole item.
    auto* item = qobject_cast<QGraphicsDelayLoadPicItem*>(object);
    if (!item)
        return;
    if (const auto waiting = m_waiting.find(item->PicFile()); waiting != m_waiting.end()) {
        waiting->removeAll(item);
        if (!waiting->isEmpty())
            return;
        m_waiting.erase(waiting);
    }
    if (!m_waiting.isEmpty())
        return;
    // Nobody waits any more: the reads still queued are dropped with the worker.
    StopWorker();
    // A stopped worker's flag is never cleared, so a new one is needed.
    CreateWorker();
    start(QThread::InheritPriority);
}
